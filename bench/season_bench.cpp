// One season of each scenario with every clan played by the computer, from a
// fixed seed: the rules alone (nothing drawn) and with the whole-country map
// coloured and painted as the clans take their turns. The baseline is one
// copy of the world's tables, the data a season's rules walk over.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "baseline.h"
#include "support/soak_run.h"
#include "flow/command.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "season/clan_services.h"
#include "season/season_flow.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kSeed = 1234;
constexpr int kPassLimit = 200000;  // idle passes a season may take

// The world's tables, as one season's rules read and write them.
double TablesCopyNanos() {
  static std::vector<unsigned char> copy(sizeof S + sizeof K + sizeof D + sizeof B + sizeof G);
  return bench::NanosPerCall([] {
    unsigned char* at = copy.data();
    for (auto [from, size] : {std::pair<const void*, size_t>{S, sizeof S}, {K, sizeof K}, {D, sizeof D},
                              {B, sizeof B}, {G, sizeof G}}) {
      std::memcpy(at, from, size);
      at += size;
    }
    benchmark::DoNotOptimize(copy.data());
  });
}

// The season loop with no player's clan: the end checks would end such a game
// at once (the player's clan holds no corps), so they are left out.
struct ComputerOnlyFlow : SeasonFlow {
  void end_check() override {}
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
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(scenario);
    auto map = drawn ? std::make_unique<soak::DrawnMap>() : nullptr;
    if (!game->RunTo(STEP_ARMAMENT, map.get())) {
      state.SkipWithError("the first armament phase never came");
      break;
    }
    state.ResumeTiming();
    const double start = bench::NowNanos();
    const bool done = game->RunSeason(map.get());
    seasonNs += bench::NowNanos() - start;
    state.PauseTiming();
    map.reset();
    game.reset();
    state.ResumeTiming();
    if (!done) {
      state.SkipWithError("the season did not end");
      break;
    }
  }
  bench::ReportRatio(state, seasonNs, TablesCopyNanos());
}
BENCHMARK(BM_Season)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"scenario", "drawn"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
