// The program's start as the player meets it, on the headless machine over the
// generated game folder: from nothing to the start dialog on the screen
// (BM_StartUp), and from the start dialog's "new game" to the player's first
// armament turn of the first scenario (BM_NewGame: the scenario chosen, a
// clan picked on the map and confirmed, the level, then the season's update
// with its events and the computer clans before the player). The baseline is
// one composition of the whole screen.
//
// Under callgrind (--collect-atstart=no) only these two stretches are counted.
// One run each: the faces and pictures a run has read stay with the process,
// so only the first start is the player's.
#include <benchmark/benchmark.h>

#include <functional>

#include "baseline.h"
#include "headless_program.h"

namespace {

using bench::HeadlessProgram;

constexpr const char* kArmamentCaption = "軍備ｺﾏﾝﾄﾞ";

double ScreenComposeNanos() {
  static Surface screen;
  return bench::NanosPerCall([] {
    ComposeScreen(screen);
    benchmark::DoNotOptimize(screen.pixels.data());
  });
}

// Each iteration one run of the program, timed from the moment the window `from` comes
// (null: from the program's start) to the moment the window `to` comes, with what the
// player does in between queued by `between`; under callgrind only that stretch counts.
void TimeStretch(benchmark::State& state, const char* from, const std::function<void(HeadlessProgram&)>& between,
                 const char* to, const char* never) {
  double ns = 0, baseline = 0;
  for (auto _ : state) {
    HeadlessProgram p;
    double start = 0, took = 0;
    auto begin = [&start] {
      ORVANE_COUNT_TOGGLE();
      start = bench::NowNanos();
    };
    if (from) p.Await(from, begin);
    between(p);
    p.Await(to, [&] {
      took = bench::NowNanos() - start;
      ORVANE_COUNT_TOGGLE();
      if (baseline == 0) baseline = ScreenComposeNanos();
      p.Quit();
    });
    if (!from) begin();
    if (!p.Run()) {
      state.SkipWithError(never);
      break;
    }
    ns += took;
    state.SetIterationTime(took / 1e9);
  }
  bench::ReportRatio(state, ns, baseline);
}

// From nothing to the start dialog painted and waiting for the player.
void BM_StartUp(benchmark::State& state) {
  TimeStretch(state, nullptr, [](HeadlessProgram&) {}, "StartDlg", "the start dialog never came");
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// From the start dialog's "new game" to the player's first armament turn.
void BM_NewGame(benchmark::State& state) {
  TimeStretch(
      state, "StartDlg", [](HeadlessProgram& p) { p.NewGame(0, bench::kClanOnMap, 1); },
      kArmamentCaption, "the first armament turn never came");
}
BENCHMARK(BM_NewGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
