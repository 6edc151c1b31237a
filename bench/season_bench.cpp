// One season of each scenario with every clan played by the computer, from a
// fixed seed: the rules alone (nothing drawn) and with the whole-country map
// coloured and painted as the clans take their turns; the battles are fought
// through the game's battle entry. The baseline is one copy of the world's
// tables, the data a season's rules walk over.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "baseline.h"
#include "battle/battle.h"
#include "flow/command.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "season/clan_services.h"
#include "season/season_flow.h"
#include "support/soak_run.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kSeed = 1234;
constexpr int kPassLimit = 200000;  // idle passes a season may take

// The season loop with no player's clan: the end checks would end such a game
// at once (the player's clan holds no corps), so they are left out.
struct ComputerOnlyFlow : SeasonFlow {
  void end_check() override {}
  // Each battle through the game's battle entry; without a main window its
  // steps run one after the other, nothing drawn.
  void phase_8(uint16_t castle) override {
    ++battles;
    battle_entry(castle);
  }
  int battles = 0;
};

// A new game of the scenario with no player's clan, the flow at the consistency
// check where the season loop starts.
struct Game {
  ComputerOnlyFlow flow;
  TestDriver driver;  // the virtual clock: a wait takes no time
  explicit Game(int scenario) {
    const fs::path user = fs::temp_directory_path() / ("orvane_bench_" + std::to_string(::getpid()));
    fs::remove_all(user);
    fs::create_directories(user);
    SetFileRoots(ORVANE_GAME_DIR, user);
    reset_game_state();
    GameFileHooks& h = game_file_hooks();
    h = GameFileHooks{};
    h.shuffle_ambitions = [] {
      for (uint8_t c = 0; c < DAIMYO_MAX; ++c) yabou_change(c);
    };
    h.choose_level = [] { GAME_LEVEL = 1; };
    fix_new_game_seed(kSeed);
    load_data_sub(SCENARIO_FIRST + scenario);
    // The message line, its waits and the sounds are not the season's work.
    SeasonHooks& show = season_hooks();
    show.disp_msg = [](const char*) {};
    show.msg_wait = [](int) {};
    show.play_vbeep = [](int) {};
    flow.Sequencer().Reset();
    flow.Sequencer().JumpNext(STEP_DATA_CHECK);
    GAME_END = 1;
  }
  int Season() const { return NENDO * 4 + KISETU; }
  // Idle passes until the next step is `main`; false when it never comes.
  bool RunTo(uint32_t main, soak::DrawnMap* map) {
    for (int i = 0; i < kPassLimit && GAME_END == 1; ++i) {
      if ((flow.Sequencer().GetNext() & 0xFF000000u) == main) return true;
      flow.BranchMainCommand();
      if (map) soak::DrawnMap::Paint();
    }
    return false;
  }
  // From one armament phase to the next: the three phases, the battles and
  // the next season's update. Out of line, so that callgrind can count it
  // alone (--toggle-collect='*RunSeason*').
  [[gnu::noinline]] bool RunSeason(soak::DrawnMap* map) {
    const int start = Season();
    for (int i = 0; i < kPassLimit && GAME_END == 1; ++i) {
      if (Season() != start && (flow.Sequencer().GetNext() & 0xFF000000u) == STEP_ARMAMENT) return true;
      flow.BranchMainCommand();
      if (map) soak::DrawnMap::Paint();
    }
    return false;
  }
};

void BM_Season(benchmark::State& state) {
  const int scenario = int(state.range(0));
  const bool drawn = state.range(1) != 0;
  double seasonNs = 0;
  long battles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(scenario);
    auto map = drawn ? std::make_unique<soak::DrawnMap>() : nullptr;
    if (!game->RunTo(STEP_ARMAMENT, map.get())) {
      state.SkipWithError("the first armament phase never came");
      break;
    }
    state.ResumeTiming();
    const int battlesBefore = game->flow.battles;
    const double start = bench::NowNanos();
    const bool done = game->RunSeason(map.get());
    seasonNs += bench::NowNanos() - start;
    state.PauseTiming();
    battles += game->flow.battles - battlesBefore;
    map.reset();
    game.reset();
    state.ResumeTiming();
    if (!done) {
      state.SkipWithError("the season did not end");
      break;
    }
  }
  if (state.iterations() == 0) return;
  state.counters["battles"] = double(battles) / double(state.iterations());
  bench::ReportRatio(state, seasonNs, bench::TablesCopyNanos());
}
BENCHMARK(BM_Season)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"scenario", "drawn"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
