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
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORVANE_COUNT_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define ORVANE_COUNT_TOGGLE() \
  do {                        \
  } while (0)
#endif

#include "app/main_client.h"
#include "app/program_start.h"
#include "app/start_dialog.h"
#include "baseline.h"
#include "flow/command.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/sound_recording.h"
#include "platform/sound.h"
#include "ui/question.h"
#include "world/game_folders.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kSeed = 1234;
constexpr int kMaxPolls = 400;
constexpr const char* kArmamentCaption = "軍備ｺﾏﾝﾄﾞ";
// Where the first scenario's map shows a clan's province to pick.
constexpr TPoint kClanOnMap = {420, 320};

// One run of the program on the headless machine, driven by queued steps.
class HeadlessProgram {
 public:
  HeadlessProgram() {
    user_ = fs::temp_directory_path() / ("orvane_bench_start_" + std::to_string(::getpid()));
    fs::remove_all(user_);
    fs::create_directories(user_);
    SetFileRoots(ORVANE_GAME_DIR, user_);
    SetSoundBackend(std::make_unique<RecordingSoundBackend>());
    DeliverMciNoticesAsMessages();
    reset_game_state();
    reset_command_state();
    fix_new_game_seed(kSeed);
    EnableMainCanClose = 1;
  }
  ~HeadlessProgram() {
    SetSoundBackend(nullptr);
    fs::remove_all(user_);
  }
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  TestDriver& Driver() { return driver_; }
  // An action of the player, then the pump runs on.
  void Do(std::function<void()> action) {
    driver_.Then(std::move(action));
    driver_.Then([this] { driver_.Run(); });
  }
  // Waits (on the running clock) for a window of that title or class, then
  // runs `then`; a window that never comes ends the program.
  void Await(const std::string& window, std::function<void()> then) {
    driver_.Then([this, window, then] { Look(window, then, 0); });
  }
  // Waits for the window, then presses its control `id` and runs on.
  void Answer(const char* window, int id) {
    Await(window, [this, window, id] {
      driver_.Press(window, id);
      driver_.Run();
    });
  }
  // Runs the program as it starts for the player; answers whether every step
  // found what it looked for.
  bool Run() {
    char name[] = "orvane";
    char* argv[] = {name, nullptr};
    OrvaneMain(1, argv, nullptr);
    return ok_ && driver_.Failures().empty();
  }
  void Quit() {
    EnableMainCanClose = 0;
    PostQuitMessage(0);
  }

 private:
  void Look(const std::string& window, const std::function<void()>& then, int polls) {
    if (driver_.Expect(window)) {
      then();
      return;
    }
    if (polls >= kMaxPolls) {
      ok_ = false;
      Quit();
      return;
    }
    driver_.ThenNext([this, window, then, polls] { Look(window, then, polls + 1); });
    driver_.ThenNext([this] { driver_.Run(); });
  }

  TestDriver driver_;
  fs::path user_;
  bool ok_ = true;
};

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
      state, "StartDlg",
      [](HeadlessProgram& p) {
        p.Answer("StartDlg", START_NEW);
        p.Answer("NewDataDlg", 101);  // the first scenario
        p.Await("McMainMapClient", [&p] {
          p.Driver().ClickIn("McMainMapClient", kClanOnMap);
          p.Driver().Run();
        });
        p.Answer("SelDaimyou", 101);
        p.Answer("McSelectYN", kYnOkId);
        p.Answer("Level", 102);
      },
      kArmamentCaption, "the first armament turn never came");
}
BENCHMARK(BM_NewGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
