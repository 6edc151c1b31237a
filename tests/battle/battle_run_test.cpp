// Whole battles: without the player every step runs in one call, without a
// window, and the world comes out sound on every path; a failing step is
// relayed to the caller.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/battle.h"
#include "battle/battle_client.h"
#include "battle_fixture.h"
#include "flow/command.h"
#include "platform/headless/headless.h"
#include "platform/mdi.h"
#include "ui/ui_hooks.h"
#include "world/file_access.h"

namespace {
using bt::BattleTest;
using bt::kCastle;

TEST_F(BattleTest, ABattleWithoutThePlayerRunsWholeInOneCall) {
  const bt::War w = bt::make_war();
  SIRO = kCastle;
  client->BranchBattleCommand();
  EXPECT_TRUE(client->closed);
  EXPECT_EQ(K_LEVEL, 0);
  EXPECT_TRUE(K_STATUS == KS_ATK_WITHDRAW || K_STATUS == KS_DEF_WITHDRAW || K_STATUS == KS_DEF_BEATEN ||
              K_STATUS == KS_SIEGE)
      << K_STATUS;
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps}));
}

TEST(BattleRun, EveryOutcomeLeavesTheWorldSound) {
  // Different seeds take the field and the siege down different paths; each
  // must end with the attacker slots empty, no march order left and a
  // consistent world.
  int fields = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const bt::War w = bt::make_war();
    // A second attacking corps and a stronger garrison for longer fights.
    const uint16_t more = tw::add_corps(1, 1, {tw::add_general({.soldiers = 200, .guns = 20})});
    tw::add_link(1, kCastle, 4);
    bt::march(more, kCastle);
    tw::add_corps(2, kCastle, {tw::add_general({.loyalty = uint8_t(seed * 5), .soldiers = 60})});
    KISETU = uint8_t(seed % 4);
    rnd_seed(seed * 7919u);
    TENKO = 255;
    battle_entry(kCastle);
    fields += TENKO != 255;
    EXPECT_EQ(AppQuitFlag, 1);
    EXPECT_EQ(Error.flag, 0);
    ASSERT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps, more}));
  }
  EXPECT_GT(fields, 0) << "some defenders took the field";
  EXPECT_LT(fields, 40) << "and some stayed in";
}

// Whether the player takes part, as the battle's first step decides it: by
// the clan holding the first attacker's home castle, then by the castle's.
TEST(BattleRun, ThePlayersPartFollowsTheAttackersHomeAndTheCastlesOwner) {
  const struct {
    uint8_t usr;
    int16_t part;
  } cases[] = {{NONE8, 0}, {1, 1}, {2, 2}, {9, 0}};
  for (const auto& c : cases) {
    bt::make_war(c.usr);
    EXPECT_EQ(player_part_in(kCastle), c.part) << int(c.usr);
    BattleClient client(nullptr, "合戦");
    SIRO = kCastle;
    client.phase_80();
    EXPECT_EQ(K_LEVEL, c.part) << int(c.usr);
  }
  bt::make_war(1);
  EXPECT_EQ(player_part_in(SIRO_MAX), 0);
}

// With the main screen up, a battle the player takes no part in is fought
// whole without a battle window.
TEST(BattleRun, ABattleWithoutThePlayerMakesNoWindowBesideTheMainScreen) {
  TestDriver d;
  auto* client = new TMDIClient;
  TMDIFrame frame("main", 0, *client);
  frame.Create();
  MainWin = client;
  const bt::War w = bt::make_war();
  const uint32_t made = WindowsMade();
  battle_entry(kCastle);
  MainWin = nullptr;
  EXPECT_EQ(WindowsMade(), made);
  EXPECT_EQ(Error.flag, 0);
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps}));
}

TEST(BattleRun, AFailingStepEndsTheBattleAndIsPassedOn) {
  bt::make_war();
  CommandScreen.kuni_put = [](int, int) { throw std::runtime_error("map"); };
  EXPECT_ANY_THROW(battle_entry(kCastle));
  CommandScreen.kuni_put = nullptr;
  EXPECT_EQ(Error.flag, 1);
  EXPECT_STREQ(Error.text, "error in Battle timer message");
  EXPECT_EQ(AppQuitFlag, 0) << "the game is going down";
  AppQuitFlag = 1;
  // The next battle starts clean.
  bt::make_war();
  battle_entry(kCastle);
  EXPECT_EQ(Error.flag, 0);
}

TEST(BattleState, ErrorTextIsKeptShortAndAnEmptyTextClearsTheFlag) {
  set_battle_error(std::string(200, 'x').c_str());
  EXPECT_EQ(Error.flag, 1);
  EXPECT_EQ(std::strlen(Error.text), 79u);
  set_battle_error("");
  EXPECT_EQ(Error.flag, 0);
  EXPECT_STREQ(Error.text, "");
}

TEST(BattleState, MessageColoursAndNames) {
  struct Case {
    uint8_t winCol;
    BattleRgb rgb;
  } cases[] = {{1, {0, 0, 128}}, {2, {128, 0, 0}}, {0, {128, 128, 0}}, {7, {128, 128, 0}}};
  for (const Case& c : cases) {
    const BattleRgb got = win_col_rgb(c.winCol);
    EXPECT_EQ(got.r, c.rgb.r);
    EXPECT_EQ(got.g, c.rgb.g);
    EXPECT_EQ(got.b, c.rgb.b);
  }
  EXPECT_STREQ(TENKO_NAME[6], " 雪 ");
  EXPECT_STREQ(JIN_NAME[0], " 横  陣 ");
  EXPECT_EQ(std::strlen(JIN_NAME[1]), 8u) << "two bytes a character";
}

TEST(BattleState, AGridCodeNamesItsGeneral) {
  clear_battle_sides();
  BS[1][3].general = 42;
  BT[1][2].entry = 3;
  EXPECT_EQ(bs_of_code(128 + 2), &BS[1][3]);
  EXPECT_EQ(bs_of_code(2), nullptr) << "side 0's unit 2 does not exist";
  EXPECT_EQ(bs_of_code(255), nullptr);
  EXPECT_EQ(bs_of_code(128 + 9), nullptr);
}

}  // namespace
