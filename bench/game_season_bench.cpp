// Seasons as the game plays them, on the headless machine over the generated
// game folder: a new game of the scenario with the player's clan picked on the
// map, then from his first armament turn on, season after season, everything
// the program does: the update with its events, the computer clans' turns,
// the player's three turns, each ended at once (with its automatic save), and
// every battle, the player's own answered as a cautious player answers them.
// The baseline is one copy of the world's tables.
//
// Under callgrind (--collect-atstart=no) only the seasons are counted.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "baseline.h"
#include "headless_program.h"

namespace {

using bench::HeadlessProgram;

// The menu command ファイル → シナリオ保存: it can be chosen in the player's
// turn with no command running.
constexpr UINT kSaveCommand = 55532;

// The three phase palettes and their 終了.
struct Turn {
  const char* palette;
  int end;
};
constexpr Turn kArmament{"軍備ｺﾏﾝﾄﾞ", 110};
constexpr Turn kTurns[] = {kArmament, {"政略ｺﾏﾝﾄﾞ", 112}, {"作戦ｺﾏﾝﾄﾞ", 105}};

// How a cautious player shuts what the game opens outside his turns: no field
// battle, the sieges left to run, questions cancelled (message boxes get
// cancel, no or OK from the driver itself).
const std::vector<TestDriver::Closer> kClosers = {
    {"McSelectYN", 101},   // a question of the game: 中止
    {"Phase840Win", 101},  // take the field? いいえ
    {"Phase840Win", 102},  // no field battle possible: 確認
    {"Phase850Win", 100},  // too few to take the field: 確認
    {"Retreat", 103},      // the retreat from a siege: 決定
    {"Retreat", 104},      // 確認
    {"ListPalette", 103},  // a list: 中止
    {"ListPalette", 104},  // a list with only its end: 終了
};

// Looks of the player before a season counts as stuck (each after the pump
// has run until only the player is awaited).
constexpr int kMaxLooks = 20000;

// A played game from its first armament turn through `seasons` seasons; only
// those are timed and counted.
class PlayedSeasons {
 public:
  PlayedSeasons(int scenario, int seasons) : seasons_(seasons) {
    program_.NewGame(scenario, bench::kClanOnMap, 1);
    // The player is looked at from the start: a question of the first update (a
    // scenario's visitor asking to serve) gets its cautious answer as later ones do.
    program_.Do([this] { Look(); });
  }
  // False when the program ended before the seasons were played.
  bool Run() { return program_.Run() && played_ == seasons_; }
  double Nanos() const { return ns_; }
  long Windows() const { return long(windows_); }
  long Boxes() const { return long(boxes_); }
  long Readings() const { return long(readings_); }
  std::string Failure() {
    if (!program_.Driver().Failures().empty()) return program_.Driver().Failures().front();
    return played_ < 0 ? "the first armament turn never came"
                       : "the game ended or stuck after " + std::to_string(played_) + " seasons";
  }

 private:
  TestDriver& Driver() { return program_.Driver(); }
  // The player's turn, when it is his: the palette whose 終了 he can press.
  const Turn* PlayersTurn() {
    if (!Driver().CanChoose(kSaveCommand)) return nullptr;
    for (const Turn& t : kTurns)
      if (Driver().Enabled(t.palette, t.end)) return &t;
    return nullptr;
  }
  // At each armament turn a season ends; the others are ended at once, and
  // whatever else stands open is shut.
  void Look() {
    if (const Turn* turn = PlayersTurn()) {
      looks_ = 0;
      if (turn == &kTurns[0] && !Season()) return;
      Driver().Press(turn->palette, turn->end);
    } else if (++looks_ > kMaxLooks || (played_ >= 0 && GAME_END != 1)) {
      Stop(true);
      return;
    } else {
      Driver().ShutInnermost(kClosers);
    }
    Driver().ThenNext([this] { Look(); });
    Driver().ThenNext([this] { Driver().Run(); });
  }
  // The start of an armament turn: the counted stretch begins or one more
  // season is done. False when the last has been played.
  bool Season() {
    const double now = bench::NowNanos();
    if (played_ < 0) {
      windowsBefore_ = WindowsMade();
      boxesBefore_ = Driver().Machine().Boxes().size();
      readingsBefore_ = files_detail::FolderReadings();
      ORVANE_COUNT_TOGGLE();
      start_ = now;
    }
    if (++played_ < seasons_) return true;
    Stop(false);
    return false;
  }
  void Stop(bool failed) {
    if (played_ >= 0) {
      ORVANE_COUNT_TOGGLE();
      ns_ = bench::NowNanos() - start_;
      windows_ = WindowsMade() - windowsBefore_;
      boxes_ = Driver().Machine().Boxes().size() - boxesBefore_;
      readings_ = files_detail::FolderReadings() - readingsBefore_;
    }
    program_.Quit(failed);
  }

  HeadlessProgram program_;
  const int seasons_;
  int played_ = -1;  // seasons played since the first armament turn
  int looks_ = 0;
  double start_ = 0, ns_ = 0;
  uint32_t windowsBefore_ = 0, windows_ = 0;
  size_t boxesBefore_ = 0, boxes_ = 0;
  uint64_t readingsBefore_ = 0, readings_ = 0;
};

// One played run of `seasons` seasons; the time and counters are per season.
void BM_GameSeason(benchmark::State& state) {
  const int scenario = int(state.range(0)), seasons = int(state.range(1));
  double ns = 0;
  long windows = 0, boxes = 0, readings = 0;
  for (auto _ : state) {
    PlayedSeasons game(scenario, seasons);
    if (!game.Run()) {
      state.SkipWithError(game.Failure().c_str());
      return;
    }
    ns += game.Nanos() / seasons;
    windows += game.Windows();
    boxes += game.Boxes();
    readings += game.Readings();
    state.SetIterationTime(game.Nanos() / 1e9 / seasons);
  }
  const double n = double(state.iterations()) * seasons;
  state.counters["windows"] = double(windows) / n;
  state.counters["boxes"] = double(boxes) / n;
  state.counters["readings"] = double(readings) / n;
  bench::ReportRatio(state, ns, bench::TablesCopyNanos());
}
BENCHMARK(BM_GameSeason)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {1}})
    ->Args({0, 20})
    ->ArgNames({"scenario", "seasons"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
