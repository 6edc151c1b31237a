// Land development (28, 29, 30) and moves within the territory (32) on the
// standard fixture: province 0 holds the player's castles 0 and 1, corps1[0]
// (politics 7) and corps1[1] (politics 5) in castle 0; castle 3 of province 1
// is linked to castle 0.
#include <gtest/gtest.h>

#include <string>

#include "screen/palette_group.h"
#include "commands/commands.h"
#include "commands/develop_commands.h"
#include "commands/list_commands.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "platform/headless/headless.h"
#include "support/test_world.h"
#include "ui/message.h"
#include "ui/question.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

int g_develop_ends = 0;

class Develop : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
    D[1].cp = 5;
    D[1].money = 1000;
    K[0].sentiment = 50;
    ListPalFlag = ListPalFlag2 = 0;
    g_develop_ends = 0;
    CommandScreen.clear_message = [] { ++g_develop_ends; };
    install_list_windows();
    install_corps_commands();
  }
  void TearDown() override {
    rnd_force({});
    if (ListPalFlag && ListPal) delete ListPal;
    driver.Run(0);
    CommandScreen.clear_message = nullptr;
    command_set() = {};
    for (int n = 0; n < COM_MAX; ++n) list_ops(n) = {};
  }
  void start(int command) {
    RunCommandNo = command;
    command_set().entry[command]();
    ASSERT_EQ(ListPalFlag, 1);
  }
  CommandListClient* list() const { return static_cast<CommandListClient*>(ListPal->Client()); }
  // The next question is answered: confirm or cancel.
  void answer(bool yes) {
    driver.Then([this, yes] { driver.Press("McSelectYN", yes ? kYnOkId : kYnCancelId); });
  }
  TestDriver driver;
  tw::Fixture f{};
};

TEST_F(Develop, FloodControlRaisesKokudakaAndSentimentForMoneyAndTwoPoints) {
  start(28);
  ASSERT_EQ(LST[0].id, f.corps1[0]);
  rnd_force({10, 0});  // the gain's draw, then the sentiment's
  answer(true);
  list()->IncHandle(0);
  driver.Run(0);
  // (10 + 10) x 7 x 50 x 2 / 1000 = 14 on 100, at most half the maximum
  EXPECT_EQ(K[0].koku, 114);
  EXPECT_EQ(K[0].sentiment, 52);  // 10 x 14 / 100 + 1
  EXPECT_EQ(K[0].koku_dev_done, 1);
  EXPECT_EQ(uint32_t{D[1].money}, 950u);
  EXPECT_EQ(D[1].cp, 3);
  EXPECT_TRUE(G[f.corps1[0]].flags & GF_ACTED);
  EXPECT_EQ(ListPalFlag, 0);  // carried out: the list went and the command ended
  EXPECT_EQ(g_develop_ends, 1);
}

TEST_F(Develop, DecliningLeavesTheWorldAndTheListAsTheyWere) {
  start(28);
  answer(false);
  list()->IncHandle(0);
  driver.Run(0);
  EXPECT_EQ(K[0].koku, 100);
  EXPECT_EQ(D[1].cp, 5);
  EXPECT_EQ(CST1, 0);
  EXPECT_EQ(CST2, 0);
  EXPECT_EQ(ListPalFlag, 1);
  EXPECT_TRUE(ListPal->IsWindowEnabled());
}

TEST_F(Develop, TheTownCostsMoreTheMoreItOutgrowsThePolitics) {
  struct Case {
    uint8_t town;
    uint16_t cost;
  };
  // politics 7: a town of 35 or less costs 1, above it a third of the excess
  for (const Case& c : {Case{10, 1}, Case{36, 1}, Case{50, 5}}) {
    S[0].town = c.town;
    S[0].town_max = 99;
    start(29);
    EXPECT_EQ(com_29_inc(0), 0);
    EXPECT_EQ(CST1, c.cost) << int(c.town);
    delete ListPal;
    driver.Run(0);
  }
  S[0].town = S[0].town_max = 50;
  start(29);
  EXPECT_EQ(com_29_inc(0), 1);  // at its maximum
  EXPECT_EQ(CST1, 0);
}

TEST_F(Develop, AMineGainsAtLeastOneEvenWithoutPolitics) {
  for (uint16_t g : G[f.corps1[1]].members)
    if (valid_general(g)) B[g].politics = 0;
  K[0].mine = 0;
  K[0].mine_max = 10;
  start(30);
  ASSERT_EQ(LST[1].id, f.corps1[1]);
  ASSERT_EQ(LST[1].extra2, 0);
  rnd_force({20});
  answer(true);
  list()->IncHandle(1);
  driver.Run(0);
  EXPECT_EQ(K[0].mine, 1);
  EXPECT_EQ(uint32_t{D[1].money}, 980u);
  EXPECT_EQ(D[1].cp, 4);
}

class Move : public Develop {
 protected:
  uint16_t corps() const { return f.corps1[0]; }
  // The corps chosen, then castle c picked on the castle map.
  void move_to(uint16_t c, uint8_t cost = 0, uint8_t fatigue = 0, bool yes = true) {
    ASSERT_EQ(list()->AwaitingCorps(), true);
    list()->IncHandle(0);
    ASSERT_FALSE(list()->AwaitingCorps());
    if (cost) S[c].move_cost = cost;
    G[corps()].fatigue = fatigue;
    answer(yes);
    list()->SiroDataFromSenzyutu(c);
    driver.Run(0);
  }
};

TEST_F(Move, ACorpsGoesToTheNeighbouringProvincesCastle) {
  start(32);
  EXPECT_EQ(CST1, 3);  // the move's money at level 2
  move_to(3);
  EXPECT_EQ(G[corps()].castle, 3);
  EXPECT_EQ(S[3].garrison[1], corps());
  EXPECT_EQ(S[0].garrison[0], f.corps1[1]);
  EXPECT_EQ(G[corps()].fatigue, 8);  // the link's cost
  EXPECT_TRUE(G[corps()].flags & GF_ACTED);
  EXPECT_EQ(D[1].cp, 4);
  EXPECT_EQ(uint32_t{D[1].money}, 997u);
  EXPECT_EQ(KUNI_CSR0, 0);  // the cursor back on the province the command started in
  EXPECT_EQ(S[3].icon, 0);
  EXPECT_TRUE(list()->AwaitingCorps());
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Move, FatigueAndMarchCostMustStayBelowAHundred) {
  start(32);
  list()->IncHandle(0);
  S[3].move_cost = 60;
  G[corps()].fatigue = 40;
  EXPECT_EQ(com_32_select_siro(3), 1);
  EXPECT_NE(std::string(Msg).find("までの移動はできません"), std::string::npos) << Msg;
  EXPECT_EQ(G[corps()].castle, 0);
  EXPECT_EQ(S[3].icon, 0);  // the marks cleared with the refusal
  G[corps()].fatigue = 39;
  S[3].move_cost = 60;
  answer(true);
  EXPECT_EQ(com_32_select_siro(3), 0);
  EXPECT_EQ(G[corps()].castle, 3);
  EXPECT_EQ(G[corps()].fatigue, 99);
}

TEST_F(Move, NoMoveBySeaOutOfACastleTheTyphoonStruck) {
  // Castle 3 is reached from castle 0 by sea only; the typhoon struck castle 0.
  for (uint16_t s : {0, 3})
    for (int i = 0; i < CASTLE_LINKS; ++i) {
      const uint16_t l = S[s].links[i];
      if (l != NONE16 && siro_numb(l) == (s == 0 ? 3 : 0)) S[s].links[i] = uint16_t(l | LINK_SEA);
    }
  siro_stat0_set(1);
  S[0].struck = 1;
  SYS_EVENT |= SYS_EVENT_TYPHOON;
  start(32);
  list()->IncHandle(0);
  EXPECT_EQ(S[3].move_cost, MOVE_COST_SEA_CLOSED);
  EXPECT_EQ(com_32_select_siro(3), 1);
  SYS_EVENT = 0;
  EXPECT_STREQ(Msg, COM32_TYPHOON);
  EXPECT_EQ(G[corps()].castle, 0);
  EXPECT_EQ(D[1].cp, 5);
}

TEST_F(Move, TheLastPointSpentKeepsTheListAndEndsTheCommandOnlyWithIt) {
  D[1].cp = 1;
  start(32);
  move_to(3);
  ASSERT_EQ(G[corps()].castle, 3);
  EXPECT_EQ(g_develop_ends, 0);
  EXPECT_EQ(RunCommandNo, 32);
  EXPECT_EQ(ListPalFlag, 1);
  list()->IncHandle(0);
  EXPECT_STREQ(Msg, "ＣＰが、足りません");
  EXPECT_TRUE(list()->AwaitingCorps());
  delete ListPal;
  driver.Run(0);
  EXPECT_EQ(g_develop_ends, 1);
}

}  // namespace
