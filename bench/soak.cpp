// `soak [YEARS [SEED]]`: every scenario played by the computer alone for YEARS
// years (50 unless given) from the new game's seed SEED (that of the soak test
// unless given), the world checked after every season and every automatic
// save a player could have written checked as a load checks it; one row
// each, then every finding. Exits 1 when something was found.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text_codes.h"
#include "support/soak_run.h"

namespace {
double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
}  // namespace

int main(int argc, char** argv) {
  soak::Options o;
  const long years = argc > 1 ? std::atol(argv[1]) : o.years;
  const long seed = argc > 2 ? std::atol(argv[2]) : o.seed;
  if (argc > 3 || years <= 0 || years > 1000 || seed < 0 || seed > 0xFFFF) {
    std::fprintf(stderr, "usage: soak [YEARS [SEED]]  (YEARS 1..1000, SEED 0..65535)\n");
    return 2;
  }
  o.years = int(years);
  o.seed = uint16_t(seed);
  std::printf("%-8s %7s %7s %6s %6s %11s %-8s %6s %8s %8s\n", "scenario", "seasons", "battles", "field", "taken",
              "clans", "end", "saves", "findings", "seconds");
  std::string found;
  for (int s = 0; s < soak::kScenarios; ++s) {
    const double start = now_seconds();
    o.scenario = s;
    const soak::Result r = soak::play(o, ORVANE_GAME_DIR);
    const double seconds = now_seconds() - start;
    const std::string clans = std::to_string(r.clans_at_start) + " -> " + std::to_string(r.clans);
    std::printf("%-8s %7d %7d %6d %6d %11s %-8s %6d %8zu %8.1f\n", soak::scenario_name(s), r.seasons, r.battles,
                r.field, r.falls, clans.c_str(), soak::end_name(r.end), r.saves, r.findings.size(), seconds);
    std::fflush(stdout);
    for (const soak::Finding& f : r.findings)
      found += std::string(soak::scenario_name(s)) + " " + SjisToUtf8(soak::describe(f)) + "\n";
  }
  std::fputs(found.c_str(), stdout);
  return found.empty() ? 0 : 1;
}
