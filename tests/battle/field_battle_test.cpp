// Whole field battles between computer clans: the steps of the battle window
// in turn on a small war, and the battles of real seasons of the first
// scenario, season after season with nobody playing.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle.h"
#include "battle_fixture.h"
#include "field_fixture.h"
#include "season/season_fixture.h"
#include "season/season_flow.h"
#include "battle/battle_record.h"

namespace {
using bt::BattleTest;

TEST_F(BattleTest, AFieldBattleBetweenComputerClansStepByStep) {
  const bt::War w = bt::make_war();
  KISETU = 2;  // in autumn the attackers bring all their soldiers
  SIRO = bt::kCastle;
  ASSERT_TRUE(client->RunBattleStep(0x00000000u));
  ASSERT_TRUE(client->RunBattleStep(0x02000000u));
  ASSERT_EQ(K_LEVEL, 0);
  // What the generals left at home, and the relation before the field.
  uint16_t kept[2][BS_MAX];
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < BS_MAX; ++i) kept[s][i] = valid_general(BS[s][i].general) ? B[BS[s][i].general].soldiers : 0;
  const uint8_t relation = D[1].relation[2];
  K_STATUS = KS_FIELD;  // the defender takes the field
  rnd_seed(5);
  ASSERT_TRUE(client->RunBattleStep(0x05000000u));
  ASSERT_TRUE(client->RunBattleStep(0x06000000u));
  EXPECT_NE(TENKO, 255) << "the weather of the field was rolled";
  EXPECT_EQ(D[1].relation[2], relation - 4) << "four generals met in the field";
  EXPECT_EQ(D[2].relation[1], relation - 4);
  EXPECT_TRUE(K_STATUS == KS_ATK_WITHDRAW || K_STATUS == KS_DEF_WITHDRAW || K_STATUS == KS_DEF_BEATEN) << K_STATUS;
  EXPECT_TRUE(ff::grid_consistent());
  // What the field left: packed sides, nobody fallen still listed, soldiers within reason.
  for (int s = 0; s < 2; ++s)
    for (const BS_DATA& e : BS[s]) {
      if (e.general == BS_NONE) continue;
      EXPECT_NE(e.fate, 2);
      EXPECT_TRUE(valid_general(e.general));
      EXPECT_LE(e.guns, e.soldiers);
      EXPECT_EQ(e.split, 0);
    }
  const int16_t field = K_STATUS;
  uint16_t fought[2][BS_MAX], left[2][BS_MAX];
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < BS_MAX; ++i) {
      fought[s][i] = BS[s][i].general;
      left[s][i] = BS[s][i].soldiers;
    }
  ASSERT_TRUE(client->RunBattleStep(0x08000000u));  // the siege, when the defender was driven back
  ASSERT_TRUE(client->RunBattleStep(0x09000000u));
  if (field == KS_ATK_WITHDRAW) {
    // No siege: the write-back gives each survivor what he kept plus what he brought back.
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < BS_MAX; ++i) {
        const uint16_t g = fought[s][i];
        if (!valid_general(g) || B[g].corps == NONE16) continue;
        uint16_t before = 0;
        for (int j = 0; j < BS_MAX; ++j)
          if (BS[s][j].general == g) before = kept[s][j];
        EXPECT_EQ(B[g].soldiers, before + left[s][i]) << "side " << s << " entry " << i;
      }
  }
  ASSERT_TRUE(client->RunBattleStep(0x0A000000u));
  ASSERT_TRUE(client->RunBattleStep(0x0F000000u));
  EXPECT_FALSE(battle_record_marked()) << "a battle without the player is not kept in the history log";
  EXPECT_TRUE(bt::after_battle(bt::kCastle, {w.atkCorps, w.defCorps}));
}

// The season loop with the battle window's rules at every march: nobody
// plays; every battle leaves its castle's attacker slots empty, and every
// season starts with a consistent world.
struct BattleSeasons : SeasonFlow {
  int battles = 0, fields = 0;
  std::string findings;
  void end_check() override {}  // nobody plays, so the game never ends
  void phase_8(uint16_t castle) override {
    TENKO = 255;
    battle_entry(castle);
    ++battles;
    if (TENKO != 255) ++fields;
    for (uint16_t a : S[castle].attackers)
      if (a != NONE16 && findings.empty()) findings = std::to_string(NENDO) + ": corps left in the attacker slots";
  }
  void Begin() {
    MainCmd.Reset();
    MainCmd.JumpNext(STEP_DATA_CHECK);
    GAME_END = 1;
  }
  // Plays on until the year has come; false when the loop stopped on the way.
  bool RunUntil(uint16_t year) {
    int season = NENDO * 4 + KISETU;
    for (long i = 0; i < 2000000 && NENDO < year; ++i) {
      BranchMainCommand();
      if (MainCmd.GetStatus(6)) return false;  // nobody may be waited for
      // Each new season begins after the marches and battles of the last.
      if (NENDO * 4 + KISETU != season && findings.empty()) {
        season = NENDO * 4 + KISETU;
        const ::testing::AssertionResult ok = tw::world_consistent();
        if (!ok) findings = std::to_string(NENDO) + ": " + ok.message();
      }
    }
    return NENDO >= year;
  }
};

class ScenarioBattles : public st::ScenarioTest {
 protected:
  ScenarioBattles() : ScenarioTest("field", 1, 2468) {}
  void SetUp() override {
    ScenarioTest::SetUp();
    game_file_hooks().choose_clan = [] {};  // every clan is the computer's
  }
};

TEST_F(ScenarioBattles, DecadesOfMarchesFoughtInTheField) {
  load_data_sub(kFirstScenario);
  ASSERT_EQ(USR, NONE8);
  BattleSeasons flow;
  flow.Begin();
  rnd_seed(20240611u);
  const uint16_t until = uint16_t(NENDO + 30);
  ASSERT_TRUE(flow.RunUntil(until)) << NENDO;
  EXPECT_EQ(flow.findings, "");
  EXPECT_TRUE(tw::world_consistent());
  EXPECT_GT(flow.battles, 0);
  EXPECT_GT(flow.fields, 0) << "defenders took the field";
}

}  // namespace
