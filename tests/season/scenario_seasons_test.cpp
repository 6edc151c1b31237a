// The first scenario played season after season: the player ends each phase
// with the end button, the computer clans pass through their (still empty)
// planners, and the world stays consistent.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>

#include "flow/user_turn.h"
#include "platform/files.h"
#include "season/clan_services.h"
#include "season_fixture.h"
#include "world/game_folders.h"

namespace {

namespace fs = std::filesystem;

class FirstScenario : public st::ScenarioTest {
 protected:
  FirstScenario() : ScenarioTest("seasons", 1, 1234) {}
  // Into the player's next turn; the phase it is in.
  int NextTurn() {
    if (!flow.RunToTurn()) return 0;
    return PHASE;
  }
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
