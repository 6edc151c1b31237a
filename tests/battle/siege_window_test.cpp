// The player's part in a siege: the retreat window's marks within the
// allowance, the siege command buttons and the choice of the assault order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/siege_retreat.h"
#include "battle/siege_rules.h"
#include "platform/headless/headless.h"
#include "siege_fixture.h"
#include "ui/controls.h"
#include "world/queries.h"

namespace {

using sf::Member;

bool disabled(const MButton* b) { return (b->Attr.Style & WS_DISABLED) != 0; }

// Tests that run several cases call SetUp again to get a fresh world for each. They also set
// K_LEVEL, 1 for a player who attacks and 2 for one who defends, so TearDown puts it back to 0.
class SiegeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    sf::world();
    // Groups 0 and 1 may leave, group 2 has lost its will.
    sf::group(DEF, 0, {{}});
    sf::group(DEF, 1, {{}});
    sf::group(DEF, 2, {{}}, 0);
    GSTAT[0] = GSTAT[1] = GSTAT_STAY;
    GSTAT[2] = GSTAT_NONE;
  }
  void TearDown() override {
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
    rnd_force({});
    K_LEVEL = 0;
  }
  TestDriver d;
};

TEST_F(SiegeWindow, RetreatMarksStayWithinTheAllowance) {
  Retreat w(nullptr, "退却選択");
  w.Set_d_root_su(1);
  std::string status, row0, row2;
  bool rowsEnabled = false;
  // The steps are queued here and run once Execute has opened the window. With an allowance of 1,
  // button 100 marks group 0, 101 is refused for want of room and 102 because group 2 has no will.
  for (int id : {100, 101, 102}) d.Then([&, id] { d.Press("退却選択", id); });
  d.Then([&] {
    status = w.StatusText();
    row0 = w.RowText(0);
    row2 = w.RowText(2);
    rowsEnabled = !disabled(w.Button(100)) && !disabled(w.Button(102));
    // Unmarking group 0 makes room for group 1.
    d.Press("退却選択", 100);
  });
  d.Then([&] { d.Press("退却選択", 101); });
  // Alt+F4 must leave the window open, or the next step would have no button 103 to press.
  d.Then([&] { d.Key("Alt+F4"); });
  d.Then([&] { d.Press("退却選択", 103); });
  EXPECT_EQ(w.Execute(), 0);
  EXPECT_EQ(GSTAT[0], GSTAT_STAY);
  EXPECT_EQ(GSTAT[1], GSTAT_LEAVE);
  EXPECT_EQ(GSTAT[2], GSTAT_NONE) << "a group without will cannot be marked";
  EXPECT_EQ(status, "１軍団退却できます");
  EXPECT_NE(row0.find("退却"), std::string::npos) << row0;
  EXPECT_NE(row2.find("－－"), std::string::npos) << row2;
  EXPECT_TRUE(rowsEnabled) << "a present group's row is enabled even without will";
}

TEST_F(SiegeWindow, RetreatWithoutRoomOnlyConfirms) {
  Retreat w(nullptr, "退却選択");
  w.Set_d_root_su(0);
  // Both start at the opposite of what is expected, so a step that did not run cannot pass.
  bool fixShown = true, confirmShown = false;
  d.Then([&] {
    fixShown = w.Button(103)->IsWindowVisible();
    confirmShown = w.Button(104)->IsWindowVisible();
    d.Press("退却選択", 100);
  });
  d.Then([&] { d.Press("退却選択", 104); });
  w.Execute();
  EXPECT_STREQ(w.StatusText(), "  退却できません");
  EXPECT_FALSE(fixShown);
  EXPECT_TRUE(confirmShown);
  EXPECT_EQ(GSTAT[0], GSTAT_STAY);
}

TEST_F(SiegeWindow, ThePlayerChoosesTheSiegeCommand) {
  struct Case {
    const char* name;
    int16_t will;
    uint32_t money;
    int pressed;
    bool assault, encircle, betray;
    const char* retreat;
  };
  const Case cases[] = {
      {"everything open", 50, 1000, 2, true, true, true, "退却"},
      {"only the assault affordable", 50, 1, 0, true, false, false, "退却"},
      {"no able group: confirm only", 0, 1000, 3, false, false, false, "確認"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    K_LEVEL = 1;
    D[1].money = c.money;
    sf::group(ATK, 0, {{}, {}}, c.will);
    BattleClient client(nullptr);
    bool a = false, e = false, b = false, r = false;
    std::string caption;
    d.Then([&] {
      a = !disabled(client.button(106));
      e = !disabled(client.button(108));
      b = !disabled(client.button(107));
      r = !disabled(client.button(109));
      caption = client.button(109)->GetCaption();
      // Setting kojo_com stands for the player's click and ends the wait in select_kojo_com, after
      // which all four buttons must be disabled again.
      client.kojo_com = c.pressed;
    });
    EXPECT_EQ(client.select_kojo_com(), c.pressed);
    EXPECT_EQ(a, c.assault);
    EXPECT_EQ(e, c.encircle);
    EXPECT_EQ(b, c.betray);
    EXPECT_TRUE(r);
    EXPECT_EQ(caption, c.retreat);
    for (int id : {106, 107, 108, 109}) EXPECT_TRUE(disabled(client.button(id))) << id;
  }
}

// Groups take places in the order clicked, and a place faces the defending group of the same
// number. Group 1 goes first and loses 180750 / 50000 = 3 to group 0. Group 0 comes second, where
// no general stands and walls of quality 0 do no harm.
TEST_F(SiegeWindow, ThePlayerOrdersTheAssault) {
  K_LEVEL = 1;
  K[0].quality = 0;  // the walls alone kill nobody
  BS[DEF][4].general = BS_NONE;  // nobody faces the second place
  sf::group(ATK, 0, {{.soldiers = 10}, {.soldiers = 10}});
  sf::group(ATK, 1, {{.soldiers = 10}, {.soldiers = 10}});
  sf::group(ATK, 2, {{.soldiers = 10}}, 0);
  BattleClient client(nullptr);
  // The coordinates are captured by value because the step runs after this call has returned.
  const auto click = [&](int x, int y) { d.Then([&, x, y] { client.lclick_pos = TPoint{x, y}; }); };
  click(5, 230);    // beside the panels
  click(20, 340);   // group 2 has no will
  click(20, 280);   // group 1 goes first, against the corps of defending group 0
  click(20, 285);   // already chosen
  click(366, 269);  // group 0, at the panel's last pixel
  // Losses against defending group 0: V = 10 / 10 + 240 = 241, L = 5 × 241 × 150 / 50000 = 3.
  rnd_force({100, 0, 0, 100, 0, 0});
  client.run_kojo_com0();
  EXPECT_EQ(BS[ATK][4].acted, 1);
  EXPECT_EQ(BS[ATK][0].acted, 1);
  // Group 2 could not be sent and carries 255 where the others carry 1.
  EXPECT_EQ(BS[ATK][8].acted, 255);
  EXPECT_EQ(BS[ATK][4].soldiers + BS[ATK][5].soldiers, 20 - 3);
  EXPECT_EQ(BS[ATK][0].soldiers + BS[ATK][1].soldiers, 20) << "the second place faces only the walls";
  EXPECT_EQ(client.lclick_flag, 0);
}

TEST_F(SiegeWindow, TheDefendingPlayerSendsCorpsAway) {
  K_LEVEL = 2;
  // The roles change their index, not their clans. ATK and DEF, the generals in BS and the sides
  // in DW must be swapped together, or an index would lead to the other side's data.
  ATK = 1, DEF = 0;
  std::swap(BS[0], BS[1]);
  std::swap(DW[0], DW[1]);
  sf::group(ATK, 0, {{.soldiers = 100}});
  // Read before the phase, because afterwards group 1 is no longer present to lead to its corps.
  const uint16_t leaving = B[BS[DEF][4].general].corps;
  BattleClient client(nullptr);
  d.Then([&] { d.Press("退却選択", 101); });
  d.Then([&] { d.Press("退却選択", 103); });
  client.phase_882();
  EXPECT_EQ(GSTAT[0], GSTAT_STAY);
  EXPECT_EQ(GSTAT[1], GSTAT_LEAVE);
  EXPECT_EQ(G[leaving].castle, sf::kRefuge);
  EXPECT_FALSE(group_present(DEF, 1));
  EXPECT_TRUE(group_present(DEF, 0));
  EXPECT_TRUE(sf::consistent());
}

// Answer 101 lets the defeat stand; 100 opens talks, which turn it into a withdrawal. The level
// stays 3 either way.
TEST_F(SiegeWindow, TheDefendingPlayerAsksForTalksOrNot) {
  struct Case {
    const char* name;
    int answer;
    int16_t status;
    uint8_t level;
  };
  const Case cases[] = {
      {"no talks: the castle falls as it stands", 101, KS_DEF_BEATEN, 3},
      {"talks, accepted by a castle of maximum 20", 100, KS_DEF_WITHDRAW, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Swapping the sides twice would put them back, so the world is rebuilt before each swap.
    SetUp();
    K_LEVEL = 2;
    ATK = 1, DEF = 0;
    std::swap(BS[0], BS[1]);
    std::swap(DW[0], DW[1]);
    sf::group(ATK, 0, {{.soldiers = 100}});
    S[SIRO].level = 3, S[SIRO].provisions = 0, S[SIRO].level_max = 20;
    K_STATUS = KS_DEF_BEATEN;
    BattleClient client(nullptr);
    d.Then([&] { d.Press("McSelectYN", c.answer); });
    client.phase_884();
    EXPECT_EQ(K_STATUS, c.status);
    EXPECT_EQ(S[SIRO].level, c.level);
  }
}

}  // namespace
