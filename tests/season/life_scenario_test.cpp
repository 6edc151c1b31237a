// The world-changing steps of the season update played on the first
// scenario for three years, with the world checked after every step. Some
// generals are made old so that deaths, successors and dissolved corps occur.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>
#include <utility>

#include "platform/files.h"
#include "season/clan_services.h"
#include "season/season_rules.h"
#include "season_fixture.h"
#include "world/game_folders.h"
#include "world/validate.h"

namespace {

namespace fs = std::filesystem;

class ScenarioSteps : public st::ScenarioTest {
 protected:
  ScenarioSteps() : ScenarioTest("steps", 1, 4321) {}
  void SetUp() override {
    ScenarioTest::SetUp();
    // The player takes on every other general offered.
    rule_screen().ask = [](const char*) {
      // The answers run 0, 1, 0, 1, where 0 takes the general on. The counter is static and lives
      // as long as the program, so a second test in this class would go on where the first
      // stopped.
      static int n = 0;
      return n++ % 2;
    };
  }
  void TearDown() override {
    reset_game_state();
    ScenarioTest::TearDown();
  }
  st::Walker flow;
};

TEST_F(ScenarioSteps, ThreeYearsOfStepsKeepTheWorldConsistent) {
  load_data_sub(kFirstScenario);
  ASSERT_NE(USR, NONE8);
  ASSERT_TRUE(tw::world_consistent());
  // Twelve seasons hold three springs, which bring 97 to 100, the age at which illness always
  // kills. Status 2 is left out because the illness step passes it over, and status 9 because it
  // does not age.
  for (uint16_t i = 0; i < BUSYO_MAX; i += 7)
    if (B[i].corps != NONE16 && B[i].status != 2 && B[i].status != 9) B[i].age = 97;
  using Step = void (SeasonFlow::*)();
  // The steps run in the order of this table, not of their phase names; the text beside each goes
  // into the trace of a failure.
  const std::pair<const char*, Step> steps[] = {
      {"calendar", &SeasonFlow::phase_1l}, {"growth", &SeasonFlow::phase_13},  {"levels", &SeasonFlow::phase_1d},
      {"life", &SeasonFlow::phase_16},     {"succession", &SeasonFlow::phase_1b}, {"income", &SeasonFlow::phase_14},
      {"upkeep", &SeasonFlow::phase_15},   {"harvest", &SeasonFlow::phase_1a},  {"points", &SeasonFlow::phase_18},
      {"relations", &SeasonFlow::phase_1f}, {"followers", &SeasonFlow::phase_1g}, {"training", &SeasonFlow::phase_1h},
      {"growth of the idle", &SeasonFlow::phase_1j}, {"turn order", &SeasonFlow::phase_1i},
      {"retainers", &SeasonFlow::phase_1k}, {"ceiling", &SeasonFlow::phase_1m},
  };
  bool died = false;
  for (int season = 0; season < 12; ++season) {
    for (const auto& [what, step] : steps) {
      SCOPED_TRACE(testing::Message() << "season " << season << ", " << what);
      (flow.*step)();
      const Findings found = check_world();
      // Stops at the first finding, so the trace names the season and step that broke the world
      // and not a later one that stumbled over it.
      ASSERT_TRUE(found.empty()) << describe(found);
      for (const DAIMYO_DATA& d : D) {
        // The unary plus hands the check a plain value instead of the field itself.
        EXPECT_LE(+d.money, 999999u);
        EXPECT_LE(d.level, 5);
      }
    }
    for (const std::string& m : st::messages()) died |= m.find("が病のため死亡しました") != std::string::npos;
  }
  // Without a death the run would pass and yet never have tried successors or dissolved corps.
  EXPECT_TRUE(died) << "the old were meant to die";
}

}  // namespace
