// Each benchmark here reports how many times a plain baseline its work costs,
// both measured in the same run: the counter "x_baseline".
#pragma once
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <utility>
#include <vector>

#include "world/tables.h"

namespace bench {

// This thread's processor time in nanoseconds: steadier than the wall clock
// on a busy machine (and <chrono> does not build with the game's Shift-JIS
// narrow strings).
inline double NowNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Nanoseconds one call of f takes, averaged over about 50 ms of calls.
template <class F>
double NanosPerCall(F&& f) {
  long calls = 0;
  const double start = NowNanos();
  double now = start;
  while (now - start < 50e6) {
    for (int i = 0; i < 16; ++i) f();
    calls += 16;
    now = NowNanos();
  }
  return (now - start) / double(calls);
}

// The work's own time per iteration (work_ns, summed by the caller over the
// timed parts) over the baseline's.
inline void ReportRatio(benchmark::State& state, double work_ns, double baseline_ns) {
  if (state.iterations() == 0 || baseline_ns <= 0) return;
  state.counters["x_baseline"] = work_ns / double(state.iterations()) / baseline_ns;
}

// One copy of the world's tables, the data a season's rules walk over.
inline double TablesCopyNanos() {
  static std::vector<unsigned char> copy(sizeof S + sizeof K + sizeof D + sizeof B + sizeof G);
  return NanosPerCall([] {
    unsigned char* at = copy.data();
    for (auto [from, size] : {std::pair<const void*, size_t>{S, sizeof S}, {K, sizeof K}, {D, sizeof D},
                              {B, sizeof B}, {G, sizeof G}}) {
      std::memcpy(at, from, size);
      at += size;
    }
    benchmark::DoNotOptimize(copy.data());
  });
}

}  // namespace bench
