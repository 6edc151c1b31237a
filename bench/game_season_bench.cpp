// One season as the headless game plays it, every clan under the computer:
// the main frame with its client, the maps, the palettes and the message
// line; the update with its events; every clan's turn; every battle through
// the battle entry and its window, as the game runs them. The baseline is one
// copy of the world's tables.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/main_client.h"
#include "app/menu100.h"
#include "app/r7app.h"
#include "baseline.h"
#include "flow/command.h"
#include "flow/main_steps.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/sound_recording.h"
#include "platform/mdi.h"
#include "platform/sound.h"
#include "screen/countrymap.h"
#include "ui/ui_hooks.h"
#include "world/game_folders.h"
#include "world/paths.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kSeed = 1234;
constexpr long kPassLimit = 2000000;  // pump passes a season may take

int gScenario = 0;  // the scenario the new-game dialog picks

// The game's main client with nobody at the controls: the start dialog
// answers "new game" at once, and the end checks are left out (they would end
// a game without a player's clan at its first check).
class ComputerOnlyClient : public TR7MDIClient {
 public:
  int StartGame() override { return 0; }
  void end_check() override {}
  void phase_8(uint16_t castle) override {
    ++battles;
    TR7MDIClient::phase_8(castle);
  }
  int battles = 0;
};

// The program's windows as the application makes them, the new-game choices
// made without dialogs: the scenario, no clan, level 1, the fixed seed.
class PlayedGame {
 public:
  explicit PlayedGame(int scenario) {
    const fs::path user = fs::temp_directory_path() / ("orvane_bench_game_" + std::to_string(::getpid()));
    fs::remove_all(user);
    fs::create_directories(user);
    SetFileRoots(ORVANE_GAME_DIR, user);
    GetExePath(".\\");
    SetSoundBackend(std::make_unique<RecordingSoundBackend>());
    DeliverMciNoticesAsMessages();
    reset_game_state();
    reset_command_state();
    EnableMainCanClose = 0;
    fix_new_game_seed(kSeed);
    gScenario = scenario;
    client_ = new ComputerOnlyClient;
    MainWin = client_;
    GameFileHooks& h = game_file_hooks();
    h.run_new_game_dialog = [](const char* const*, int) { return 1000 + gScenario; };
    h.choose_clan = [] {
      if (MainMapC)
        for (int p = 0; p < KUNI_MAX; ++p) MainMapC->kuni_put(p, 4);
    };
    h.choose_level = [] { GAME_LEVEL = 1; };
    frame_ = std::make_unique<TDecoratedMDIFrame>(APP_TITLE, 0, *client_);
    frame_->Attr.X = 0, frame_->Attr.Y = 0, frame_->Attr.W = 1024, frame_->Attr.H = 768;
    register_menu100();
    frame_->SetMenuDescr(TMenuDescr(MENU_MAIN));
    frame_->Create();
  }
  ~PlayedGame() {
    frame_.reset();
    SetSoundBackend(nullptr);
  }
  PlayedGame(const PlayedGame&) = delete;
  PlayedGame& operator=(const PlayedGame&) = delete;

  const TestDriver& Driver() const { return driver_; }
  int Battles() const { return client_->battles; }
  int Season() const { return NENDO * 4 + KISETU; }
  bool At(uint32_t main) const { return (client_->Sequencer().GetNext() & 0xFF000000u) == main; }

  // One pass of the pump; when it has nothing to do, the virtual clock goes on
  // to the next timer. False when the program stopped or can go no further.
  bool Pass() {
    const PumpStep s = PumpOnce(true);
    if (s == PumpStep::Quit || !driver_.Failures().empty()) return false;
    if (s == PumpStep::Worked) return true;
    std::optional<uint32_t> next = NextTimerDeadline();
    if (const auto other = NextOtherDeadline(); other && (!next || int32_t(*other - *next) < 0)) next = other;
    if (!next) return false;  // nothing left that could ever move the game on
    if (int32_t(*next - driver_.Now()) > 0) driver_.Busy(*next - driver_.Now());
    return true;
  }
  // Passes until the next step is `main`.
  bool RunTo(uint32_t main) {
    for (long i = 0; i < kPassLimit; ++i) {
      if (At(main)) return true;
      if (!Pass()) return false;
    }
    return false;
  }
  // From one armament phase to the next: the three phases, the battles and
  // the next season's update. Out of line, so that callgrind can count it
  // alone (--toggle-collect='*RunGameSeason*').
  [[gnu::noinline]] bool RunGameSeason() {
    const int start = Season();
    for (long i = 0; i < kPassLimit && GAME_END == 1; ++i) {
      if (Season() != start && At(STEP_ARMAMENT)) return true;
      if (!Pass()) return false;
    }
    return false;
  }

 private:
  TestDriver driver_;  // the virtual clock: a wait takes no time
  ComputerOnlyClient* client_ = nullptr;  // owned by the frame
  std::unique_ptr<TDecoratedMDIFrame> frame_;
};

void BM_GameSeason(benchmark::State& state) {
  const int scenario = int(state.range(0));
  double seasonNs = 0;
  long battles = 0, windows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<PlayedGame>(scenario);
    if (!game->RunTo(STEP_ARMAMENT)) {
      state.SkipWithError(game->Driver().Failures().empty() ? "the first armament phase never came"
                                                            : game->Driver().Failures().front().c_str());
      break;
    }
    const int battlesBefore = game->Battles();
    const uint32_t windowsBefore = WindowsMade();
    state.ResumeTiming();
    const double start = bench::NowNanos();
    const bool done = game->RunGameSeason();
    seasonNs += bench::NowNanos() - start;
    state.PauseTiming();
    battles += game->Battles() - battlesBefore;
    windows += long(WindowsMade() - windowsBefore);
    const std::string failure = game->Driver().Failures().empty() ? "" : game->Driver().Failures().front();
    game.reset();
    state.ResumeTiming();
    if (!done) {
      state.SkipWithError(failure.empty() ? "the season did not end" : failure.c_str());
      break;
    }
  }
  if (state.iterations() == 0) return;
  state.counters["battles"] = double(battles) / double(state.iterations());
  state.counters["windows"] = double(windows) / double(state.iterations());
  bench::ReportRatio(state, seasonNs, bench::TablesCopyNanos());
}
BENCHMARK(BM_GameSeason)->DenseRange(0, 6)->ArgName("scenario")->Unit(benchmark::kMillisecond);

}  // namespace
