// The first scenario played season after season: the player ends each phase
// with the end button, the computer clans pass through their (still empty)
// planners, and the world stays consistent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "flow/user_turn.h"
#include "platform/files.h"
#include "season/clan_services.h"
#include "season_fixture.h"
#include "world/game_folders.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstScenario = 11;  // ".\DA\"

class FirstScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    user_ = fs::temp_directory_path() / ("orvane_seasons_" + std::to_string(::getpid()));
    fs::remove_all(user_);
    fs::create_directories(user_);
    SetFileRoots(ORVANE_GAME_DIR, user_);
    reset_game_state();
    GameFileHooks& h = game_file_hooks();
    saved_ = h;
    // The new game's choices: the first clan whose head leads a corps, the
    // middle difficulty.
    h.choose_clan = [] {
      for (uint8_t c = 0; c < DAIMYO_MAX && USR == NONE8; ++c)
        if (takes_part(c)) USR = c;
    };
    h.shuffle_ambitions = [] {
      for (uint8_t c = 0; c < DAIMYO_MAX; ++c) yabou_change(c);
    };
    h.choose_level = [] { GAME_LEVEL = 1; };
    h.clock_seconds = [] { return uint32_t(1234); };
    st::install_recorders();
  }
  void TearDown() override {
    game_file_hooks() = saved_;
    fs::remove_all(user_);
  }
  // Into the player's next turn; the phase it is in.
  int NextTurn() {
    if (!flow.RunToTurn()) return 0;
    return PHASE;
  }
  fs::path user_;
  GameFileHooks saved_;
  st::Walker flow;
};

TEST_F(FirstScenario, FourSeasonsOfPhasesEndedByThePlayerAdvanceTheYear) {
  load_data_sub(kFirstScenario);
  ASSERT_NE(USR, NONE8);
  ASSERT_EQ(PHASE, 6) << "a scenario starts before its first season's update";
  const uint16_t year = NENDO;
  const uint8_t season = KISETU;
  flow.Begin();
  for (int s = 1; s <= 4; ++s) {
    SCOPED_TRACE(s);
    for (int phase : {2, 3, 4}) {
      ASSERT_EQ(NextTurn(), phase);
      EXPECT_EQ(DAIMYO, USR);
      phase_end_command();
    }
    EXPECT_EQ((NENDO * 4 + KISETU) - (year * 4 + season), s);
    EXPECT_TRUE(tw::world_consistent());
  }
  EXPECT_EQ(NENDO, year + 1);
  // The year notice of the new spring was shown.
  bool spring = false;
  for (const std::string& m : st::messages()) spring |= m.find("年春になりました") != std::string::npos;
  EXPECT_TRUE(spring);
  // Every phase end wrote its automatic save.
  for (const char* folder : {"DP2", "DP3", "DP4"}) EXPECT_TRUE(fs::exists(user_ / folder / "SYSTEM.BIN")) << folder;
  // Every computer clan that takes part was handed to each planner once a season.
  int clans = 0;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) clans += c != USR && takes_part(c);
  EXPECT_GE(flow.acts.size(), size_t(3 * clans));
}

}  // namespace
