// Every computer clan of the first scenario plans its armament and policy
// turns, season after season, and the world stays whole.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>

#include "platform/files.h"
#include "season/clan_services.h"
#include "season/planner_common.h"
#include "season_fixture.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/validate.h"

namespace {

namespace fs = std::filesystem;

class PlannedScenario : public st::ScenarioTest {
 protected:
  PlannedScenario() : ScenarioTest("planner", 2, 4321) {}
  void SetUp() override {
    ScenarioTest::SetUp();
    hooks_ = planner_hooks();
    // The player turns every proposal down; absorption is the command's own.
    planner_hooks().select_yn = [](const char*) { return 1; };
  }
  void TearDown() override {
    planner_hooks() = hooks_;
    ScenarioTest::TearDown();
  }
  PlannerHooks hooks_;
};

TEST_F(PlannedScenario, EveryClanPlansBothTurnsForAYearAndTheWorldStaysWhole) {
  load_data_sub(kFirstScenario);
  ASSERT_NE(USR, NONE8);
  st::Flow flow;
  for (int season = 0; season < 4; ++season) {
    KISETU = uint8_t(season);
    SINKO = uint8_t(season % 3);
    flow.phase_220();
    for (void (SeasonFlow::*planner)() : {&SeasonFlow::phase_22, &SeasonFlow::phase_32}) {
      for (uint8_t c : DAIM_JUN) {
        if (c == USR || !takes_part(c)) continue;
        SCOPED_TRACE(testing::Message() << "season " << season << " clan " << int(c));
        DAIMYO = c;
        (flow.*planner)();
        const DAIMYO_DATA& d = D[c];
        EXPECT_LE(uint32_t(d.money), 999999u);
        EXPECT_GE(int32_t(d.reserve_diplomacy), 0);
        EXPECT_GE(int32_t(d.reserve_move), 0);
        EXPECT_GE(int32_t(d.reserve_ops), 0);
        EXPECT_EQ(d.cp_reserve[0], 0) << "the armament reserve goes back to the clan";
        ASSERT_TRUE(tw::world_consistent());
      }
    }
  }
  // Attack groups were formed, and no corps is sent against its own clan's castle.
  bool ordered = false;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c)
    for (uint16_t g : D[c].corps) {
      if (g == NONE16 || G[g].target == NONE16) continue;
      ordered = true;
      EXPECT_NE(S[G[g].target].owner, c) << "corps " << g;
    }
  EXPECT_TRUE(ordered);
}

}  // namespace
