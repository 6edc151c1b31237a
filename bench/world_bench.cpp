// The move-cost search runs for every corps the computer clans consider each
// season; it must stay cheap on the full 431-castle country. The baseline is
// one copy of the castle table, the data the search walks over.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "baseline.h"

#include "world/tables.h"
#include "world/updates.h"

namespace {

// A country of castles in a 20-wide lattice, each linked to its right and
// lower neighbours and, every seventh castle, across the sea.
void BuildLattice() {
  reset_world();
  constexpr int kWide = 20;
  for (int c = 0; c < SIRO_MAX; ++c) {
    for (uint16_t& l : S[c].links) l = 0xFFFF;
    S[c].owner = uint8_t(c % 8);
    int n = 0;
    if ((c + 1) % kWide != 0 && c + 1 < SIRO_MAX) S[c].links[n++] = make_link(uint16_t(c + 1), 3 + c % 5, false);
    if (c + kWide < SIRO_MAX) S[c].links[n++] = make_link(uint16_t(c + kWide), 4 + c % 3, false);
    if (c % 7 == 0 && c + 97 < SIRO_MAX) S[c].links[n++] = make_link(uint16_t(c + 97), 12, true);
    if (c >= 1 && c % kWide != 0) S[c].links[n++] = make_link(uint16_t(c - 1), 3 + (c - 1) % 5, false);
    if (c >= kWide) S[c].links[n++] = make_link(uint16_t(c - kWide), 4 + (c - kWide) % 3, false);
  }
}

void BM_MoveCostsFromOneCastle(benchmark::State& state) {
  BuildLattice();
  uint16_t from = 0;
  double ns = 0;
  for (auto _ : state) {
    const double start = bench::NowNanos();
    siro_hirou_set(from, 1);
    benchmark::DoNotOptimize(S[SIRO_MAX - 1].move_cost);
    ns += bench::NowNanos() - start;
    from = uint16_t((from + 37) % SIRO_MAX);
  }
  static std::vector<unsigned char> copy(sizeof S);
  bench::ReportRatio(state, ns, bench::NanosPerCall([] {
                       std::memcpy(copy.data(), S, sizeof S);
                       benchmark::DoNotOptimize(copy.data());
                     }));
}
BENCHMARK(BM_MoveCostsFromOneCastle);

}  // namespace
