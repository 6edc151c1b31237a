// The operations commands on the standard test world, started through the
// dispatcher and played through their list windows and questions: field
// operations (44), total mobilisation (48) and the three plots (52 to 54).
//
// The player's clan 1 (level 2) holds castles 0 and 1 of province 0 and castle
// 3; castle 1 (corps1[2], two generals of intellect 50 with 25 and 35 units)
// is linked to clan 2's castle 2 at march cost 6, castle 0 only to its own
// castles 1 and 3.
#include <cstring>
#include <string>
#include <vector>

#include "commands/check_reasons.h"
#include "commands/list_commands.h"
#include "commands/operations.h"
#include "info_fixture.h"
#include "ui/question.h"
#include "world/text.h"

namespace {

std::string castle_text(uint16_t castle) { return std::string(S[castle].name, strnlen(S[castle].name, 6)); }

class OperationCommands : public InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    if (IsSkipped()) return;
    install_list_windows();
    install_operations_commands();
    // The message line keeps the command's last words when it ends, for the
    // cases to read.
    CommandScreen.clear_message = [] {};
    Settle();
  }
  // The standard world in the operations phase, the clan with 10 points and
  // 1000 in money (a fresh world for each case of a table).
  void Rebuild() {
    NewWorld();
    Settle();
  }
  void Settle() {
    PHASE = 4;
    KISETU = 0;
    SYS_EVENT = 0;
    D[USR].cp = 10;
    D[USR].money = 1000;
    D[USR].mobil_rate = 30;  // march cost 6 becomes 6 × 90 / 30 = 18
  }
  void TearDown() override {
    if (ListPalFlag2 && ListPal) delete ListPal;
    if (ListPalFlag && ListPal) delete ListPal;
    driver.Run();
    for (int n : {44, 52, 53, 54}) list_ops(n) = {};
    SYS_EVENT = 0;
    InfoTest::TearDown();
  }
  CommandListClient* client() const { return static_cast<CommandListClient*>(ListPal->Client()); }
  // A click on a row (absolute) of the open list; the question that follows it
  // is answered with `answer` when one is given.
  void Click(uint16_t row, int answer = -1) {
    if (answer >= 0) driver.Then([this, answer] { driver.Press("McSelectYN", answer); });
    client()->IncHandle(row);
    driver.Run();
  }
  // The next question answered; its first line kept in `asked`.
  void Answer(int answer, std::string& asked) {
    driver.Then([this, answer, &asked] {
      if (auto* q = dynamic_cast<McSelectYN*>(driver.Find("McSelectYN"))) asked = q->LineText(0);
      driver.Press("McSelectYN", answer);
    });
  }
  // A castle picked on the castle map while command 44 waits for one.
  void Pick(uint16_t castle, int answer = -1) {
    if (answer >= 0) driver.Then([this, answer] { driver.Press("McSelectYN", answer); });
    client()->FromSenzyutuToList(castle);
    driver.Run();
  }
};

// ---- command 44 --------------------------------------------------------------------------

TEST_F(OperationCommands, FieldOperationsRefuseCorpsThatCannotGo) {
  Start(44);
  ASSERT_TRUE(ListPalFlag);
  EXPECT_EQ(RunCommandNo, 44);
  EXPECT_STREQ(MSG_HEAD, "［作戦：作戦行動］");
  EXPECT_STREQ(Msg, "どの軍団に命令しますか");
  ASSERT_EQ(LST[0].id, fx.corps1[0]);
  ASSERT_EQ(LST[2].id, fx.corps1[2]);

  // Castle 0 has no link to a castle of another owner.
  Click(0);
  EXPECT_STREQ(Msg, "攻撃可能な城に隣接していません");
  // The corps' price at level 2 is a tenth of its 60 units: 6, one more than the money.
  D[USR].money = 5;
  Click(2);
  EXPECT_STREQ(Msg, "残金が、足りません");
  D[USR].money = 1000;
  G[fx.corps1[2]].flags |= GF_ACTED;
  Click(2);
  EXPECT_STREQ(Msg, "行動済みです");
  EXPECT_TRUE(client()->AwaitingCorps());
  EXPECT_EQ(CST1, 0);
  for (const LstEntry& e : LST) EXPECT_EQ(e.state & LST_CHOSEN, 0);
}

TEST_F(OperationCommands, FieldOperationsCostsGoByClanLevel) {
  struct Case {
    uint8_t level;
    uint16_t units, cost;
  } cases[] = {{0, 200, 0}, {2, 200, 20}, {5, 200, 50}, {5, 3, 0}};
  const uint16_t a = G[fx.corps1[2]].members[0], b = G[fx.corps1[2]].members[1];
  Start(44);
  for (const Case& c : cases) {
    D[USR].level = c.level;
    B[a].soldiers = c.units;
    B[b].soldiers = 0;
    LST[2].state = 0;
    CST1 = 0;
    EXPECT_EQ(com_44_inc(2), 0) << int(c.level);
    EXPECT_EQ(CST1, c.cost) << int(c.level) << " " << c.units;
  }
}

TEST_F(OperationCommands, FieldOperationsRefuseCastlesInOrder) {
  struct Case {
    const char* what;
    void (*set)(const tw::Fixture&);
    uint16_t castle;
    std::string line;
  };
  const std::string two = castle_text(2);
  const std::vector<Case> cases = {
      {"own", [](const tw::Fixture&) {}, 0, castle_text(0) + "城は、我家の城です"},
      {"not linked", [](const tw::Fixture&) {}, 5, castle_text(5) + "城は、隣接している城ではありません"},
      {"ally", [](const tw::Fixture&) { S[2].relation = REL_ALLIED; }, 2, two + "城は、同盟大名の城です"},
      {"vassal", [](const tw::Fixture&) { S[2].relation = REL_VASSAL; }, 2, two + "城は、臣従大名の城です"},
      {"typhoon at sea",
       [](const tw::Fixture&) {
         S[1].links[1] |= LINK_SEA;
         SYS_EVENT = SYS_EVENT_TYPHOON;
         S[1].struck = 1;
       },
       2, "台風の為、海上を通る事ができません"},
      {"three corps", [](const tw::Fixture&) { S[2].phase_mark = 3; }, 2, two + "城は、すでに３軍団の目標です"},
      {"tired", [](const tw::Fixture& f) { G[f.corps1[2]].fatigue = 83; }, 2, "疲労が多すぎます（行軍疲労 18）"},
      {"tired at sea",
       [](const tw::Fixture& f) {
         S[1].links[1] |= LINK_SEA;
         G[f.corps1[2]].fatigue = 65;
       },
       2, "疲労が多すぎます（行軍疲労 36）"},
  };
  ASSERT_EQ(S[1].links[1] & LINK_CASTLE_MASK, 2);
  for (const Case& c : cases) {
    Rebuild();
    c.set(fx);
    Start(44);
    Click(2);
    ASSERT_FALSE(client()->AwaitingCorps()) << c.what;
    Pick(c.castle);
    EXPECT_EQ(std::string(Msg), c.line) << c.what;
    // Refused: nothing paid, nothing ordered, and the castle is still awaited.
    EXPECT_EQ(uint32_t(D[USR].money), 1000u) << c.what;
    EXPECT_EQ(G[fx.corps1[2]].flags & GF_ACTED, 0) << c.what;
    EXPECT_EQ(G[fx.corps1[2]].target, NONE16) << c.what;
    EXPECT_FALSE(client()->AwaitingCorps()) << c.what;
    delete ListPal;
    driver.Run();
    EXPECT_EQ(RunCommandNo, -1) << c.what;
  }
}

TEST_F(OperationCommands, FieldOperationsOrderCorpsOneAfterAnother) {
  // A second corps at castle 1 with 40 units costs 4.
  const uint16_t second =
      tw::add_corps(1, 1, {tw::add_general({.family = "家臣", .given = "某", .soldiers = 40})});
  ASSERT_NE(second, NONE16);
  D[USR].money = 10;
  G[fx.corps1[2]].fatigue = 82;  // 82 + 18 is just 100
  Start(44);
  ASSERT_EQ(LST[3].id, second);

  Click(2);
  EXPECT_EQ(CST1, 6);
  EXPECT_NE(LST[2].state & LST_CHOSEN, 0);
  // The map shows castle 1 and the enemy castle next to it; everything else is grey.
  EXPECT_EQ(S[1].icon, 0);
  EXPECT_EQ(S[2].icon, 0);
  EXPECT_EQ(S[0].icon, 1);
  EXPECT_EQ(S[5].icon, 1);
  const std::string ask = ConvertName(busyo_name(G[fx.corps1[2]].members[0])) + "軍団に、どの城を攻めさせますか";
  EXPECT_EQ(std::string(Msg), ask);

  // Declined: the castle is asked for again, nothing is paid.
  Pick(2, kYnCancelId);
  EXPECT_EQ(std::string(Msg), ask);
  EXPECT_EQ(uint32_t(D[USR].money), 10u);
  EXPECT_FALSE(client()->AwaitingCorps());

  Pick(2, kYnOkId);
  EXPECT_NE(G[fx.corps1[2]].flags & GF_ACTED, 0);
  EXPECT_EQ(G[fx.corps1[2]].target, 2);
  EXPECT_EQ(G[fx.corps1[2]].fatigue, 82);  // charged when the corps sets out
  EXPECT_EQ(S[2].phase_mark, 1);
  EXPECT_EQ(uint32_t(D[USR].money), 4u);
  EXPECT_EQ(CST1, 0);
  EXPECT_TRUE(client()->AwaitingCorps());
  EXPECT_STREQ(Msg, "どの軍団に命令しますか");
  for (const SIRO_DATA& s : S) ASSERT_EQ(s.icon, 0);

  // The ordered corps is done; the next one needs only its own 4.
  Click(2);
  EXPECT_STREQ(Msg, "行動済みです");
  Click(3);
  EXPECT_EQ(CST1, 4);
  // A right click drops it without cost, and the corps is asked for again.
  client()->DecHandle(3);
  driver.Run();
  EXPECT_EQ(CST1, 0);
  EXPECT_TRUE(client()->AwaitingCorps());
  EXPECT_EQ(LST[3].state & LST_CHOSEN, 0);
  EXPECT_EQ(S[5].icon, 0);
  Click(3);
  Pick(2, kYnOkId);
  EXPECT_EQ(uint32_t(D[USR].money), 0u);
  EXPECT_EQ(S[2].phase_mark, 2);
  EXPECT_EQ(G[second].target, 2);
  EXPECT_TRUE(tw::world_consistent());

  // The end button closes the list and ends the command; the orders stand.
  client()->EndClicked();
  driver.Run();
  EXPECT_FALSE(ListPalFlag);
  EXPECT_EQ(RunCommandNo, -1);
  EXPECT_EQ(G[second].target, 2);
}

TEST_F(OperationCommands, ACastleTargetedByThreeCorpsIsGrey) {
  S[2].phase_mark = 2;
  atk_siro_set(1);
  EXPECT_EQ(S[2].icon, 0);
  S[2].phase_mark = 3;
  atk_siro_set(1);
  EXPECT_EQ(S[2].icon, 1);
  EXPECT_EQ(S[1].icon, 0);
  atk_siro_reset();
  for (const SIRO_DATA& s : S) ASSERT_EQ(s.icon, 0);
  // Links by land and by sea.
  EXPECT_EQ(siro_neig(1, 2), 0);
  EXPECT_EQ(siro_neig(2, 1), 0);
  EXPECT_EQ(siro_neig(1, 5), 1);
  EXPECT_EQ(siro_kaido(1, 2), 1);
  EXPECT_EQ(siro_kaido(7, 8), 0);
  EXPECT_EQ(siro_kaido(7, 5), 1);
}

// ---- command 48 --------------------------------------------------------------------------

TEST_F(OperationCommands, TotalMobilisationTakesHarvestAndGoodwill) {
  // Level 0 at rate 0: 6 points; a loss of 20 in harvest where the clan holds
  // 80 % or more (province 0: 44 of 51 by castle weight), 10 elsewhere
  // (province 1: 7 of 21); province 2 is none of the clan's.
  S[0].level = S[1].level = 20;
  struct Case {
    uint8_t province, harvest, sentiment;
    uint8_t harvestAfter, sentimentAfter;
  } cases[] = {
      {0, 100, 60, 80, 58}, {0, 21, 3, 1, 1},  {0, 20, 2, 1, 1},  {0, 0, 0, 1, 1},
      {1, 100, 60, 90, 59}, {1, 11, 2, 1, 1},  {1, 10, 1, 1, 1},  {1, 0, 0, 1, 0},
      {2, 100, 60, 100, 60},
  };
  for (const Case& c : cases) {
    D[USR].level = 0, D[USR].mobil_rate = 0, D[USR].cp = 10, D[USR].mobilised_done = 0;
    K[c.province].harvest = c.harvest;
    K[c.province].sentiment = c.sentiment;
    std::string asked;
    Answer(kYnOkId, asked);
    Start(48);
    EXPECT_EQ(asked, "全兵力を動員しますか(CP 6)");
    EXPECT_EQ(K[c.province].harvest, c.harvestAfter) << int(c.province) << " " << int(c.harvest);
    EXPECT_EQ(K[c.province].sentiment, c.sentimentAfter) << int(c.province) << " " << int(c.sentiment);
    EXPECT_EQ(D[USR].cp, 4);
    EXPECT_EQ(RunCommandNo, -1);
  }
  // Once a season.
  D[USR].cp = 10;
  com_check_48();
  EXPECT_EQ(COM_CHK[48], 4);
}

TEST_F(OperationCommands, TotalMobilisationDeclinedChangesNothing) {
  D[USR].mobil_rate = 60;  // (117 - 60) / 18: 3 points
  SaveKSDGB();
  std::string asked;
  Answer(kYnCancelId, asked);
  Start(48);
  EXPECT_EQ(asked, "全兵力を動員しますか(CP 3)");
  EXPECT_EQ(RunCommandNo, -1);
  EXPECT_EQ(std::memcmp(K, SaveK, sizeof K), 0);
  EXPECT_EQ(std::memcmp(D, SaveD, sizeof D), 0);
}

// ---- commands 52 to 54 -------------------------------------------------------------------

class PlotCommands : public OperationCommands {
 protected:
  // The command up to its question on castle 2 for the corps of castle 1.
  void ToQuestion(uint8_t command) {
    Start(command);
    ASSERT_TRUE(ListPalFlag);
    ASSERT_EQ(LST[2].id, fx.corps1[2]);
    Click(2);
    ASSERT_EQ(ListPalFlag2, 1);
    ASSERT_EQ(client()->Kind(), ListKind::Castles);
    ASSERT_EQ(LST[0].id, 2);
  }
};

TEST_F(PlotCommands, TheFirstStageListsTheCorpsAndRefusesThoseWithoutATarget) {
  Start(52);
  ASSERT_TRUE(ListPalFlag);
  EXPECT_EQ(ListPal->GetCaption(), std::string("軍団一覧(城の破壊)"));
  EXPECT_STREQ(MSG_HEAD, "［作戦：城の破壊］");
  EXPECT_STREQ(Msg, "どの軍団に実行させますか");
  EXPECT_EQ(CST1, 60);  // (level 2 + 1) × 20
  EXPECT_EQ(CST2, 3);
  EXPECT_EQ(client()->Footer2(), std::string("        60"));
  Click(0);  // castle 0: no enemy castle linked
  EXPECT_STREQ(Msg, "謀略可能な敵城に隣接していません");
  G[fx.corps1[2]].flags |= GF_ACTED;
  Click(2);
  EXPECT_STREQ(Msg, "行動済みです");
  EXPECT_EQ(ListPalFlag2, 0);
  G[fx.corps1[2]].flags = 0;
  Click(2);
  ASSERT_EQ(ListPalFlag2, 1);
  EXPECT_EQ(ListPal->GetCaption(), std::string("城一覧(城の破壊)"));
  EXPECT_EQ(client()->GetMediation(), fx.corps1[2]);
  EXPECT_EQ(std::string(Msg), ConvertName(busyo_name(G[fx.corps1[2]].members[0])) + "軍団に、どの城を工作させますか");
}

TEST_F(PlotCommands, TheSecondStageRefusesCastlesThatAreNoTarget) {
  struct Case {
    uint8_t command;
    void (*set)();
    const char* line;
  } cases[] = {
      {52, [] { S[2].covert_mark = 1; }, "謀略済みです"},
      {53, [] { S[2].relation = REL_ALLIED; }, "この城は同盟大名の城です"},
      {53, [] { S[2].relation = REL_VASSAL; }, "この城は従属大名の城です"},
      {54,
       [] {
         // Its corps moved out: nobody left to confuse.
         gundan_move(S[2].garrison[1], 2, 5);
         gundan_move(S[2].garrison[0], 2, 5);
       },
       "敵軍団がいません"},
  };
  for (const Case& c : cases) {
    Rebuild();
    tw::add_link(1, 4, 5);  // a second target, so that the corps may plot at all
    c.set();
    ToQuestion(c.command);
    Click(0);
    EXPECT_STREQ(Msg, c.line) << int(c.command);
    EXPECT_EQ(LST[0].state & LST_CHOSEN, 0);
    EXPECT_EQ(ListPalFlag2, 1);
    EXPECT_EQ(D[USR].cp, 10);
    // As another command would cancel it: the second stage goes, then the first.
    delete ListPal;
    ASSERT_TRUE(ListPalFlag);
    delete ListPal;
    driver.Run();
    EXPECT_FALSE(ListPalFlag) << int(c.command);
    EXPECT_EQ(RunCommandNo, -1);
  }
}

TEST_F(PlotCommands, ADeclinedPlotKeepsTheCastleListAndItsCloseReturnsToTheCorps) {
  ToQuestion(53);
  Click(0, kYnCancelId);
  EXPECT_EQ(ListPalFlag2, 1);
  EXPECT_EQ(LST[0].state & LST_CHOSEN, 0);
  EXPECT_EQ(D[USR].cp, 10);
  EXPECT_EQ(S[2].covert_mark, 0);
  client()->EndClicked();
  driver.Run();
  EXPECT_EQ(ListPalFlag2, 0);
  ASSERT_TRUE(ListPalFlag);
  EXPECT_EQ(client()->Kind(), ListKind::Corps);
  EXPECT_EQ(RunCommandNo, 53);
  EXPECT_EQ(CST1, 60);
}

TEST_F(PlotCommands, EachPlotRollsAndStrikesAsItSays) {
  // The corps' intellect is (50 + 50) / 20 = 5: a roll of rnd(50) under 25 succeeds.
  const std::string two = castle_text(2);
  struct Case {
    const char* what;
    uint8_t command;
    uint8_t level, provisions;
    uint16_t draws[2];  // in the order the plot draws them
    bool success;
    uint8_t levelAfter, provisionsAfter;
    std::string lastLine;
  };
  const std::vector<Case> cases = {
      // 52: (5 + rnd(20)) / 6 levels, then rnd(50); never below level 1.
      {"wreck", 52, 5, 50, {19, 24}, true, 1, 50, two + "城のレベルは、 1 になりました"},
      {"wreck capped", 52, 3, 50, {19, 0}, true, 1, 50, two + "城のレベルは、 1 になりました"},
      {"wreck small", 52, 5, 50, {7, 0}, true, 3, 50, two + "城のレベルは、 3 になりました"},
      {"wreck level 1", 52, 1, 50, {19, 0}, false, 1, 50, two + "城の破壊に 失敗 しました"},
      {"wreck roll", 52, 5, 50, {19, 25}, false, 5, 50, two + "城の破壊に 失敗 しました"},
      {"wreck nothing", 52, 5, 50, {0, 0}, false, 5, 50, two + "城の破壊に 失敗 しました"},
      // 53: rnd(50), then (5 + rnd(20)) / 2 provisions; never empty.
      {"burn", 53, 5, 50, {24, 19}, true, 5, 38, two + "城の兵糧は、 38 になりました"},
      {"burn capped", 53, 5, 5, {0, 19}, true, 5, 1, two + "城の兵糧は、  1 になりました"},
      {"burn at 1", 53, 5, 1, {0, 19}, false, 5, 1, two + "城の兵糧減少に 失敗 しました"},
      {"burn roll", 53, 5, 50, {25, 19}, false, 5, 50, two + "城の兵糧減少に 失敗 しました"},
  };
  for (const Case& c : cases) {
    Rebuild();
    S[2].level = c.level;
    S[2].provisions = c.provisions;
    ToQuestion(c.command);
    rnd_force({c.draws[0], c.draws[1]});
    Click(0, kYnOkId);
    rnd_force({});
    EXPECT_EQ(S[2].level, c.levelAfter) << c.what;
    EXPECT_EQ(S[2].provisions, c.provisionsAfter) << c.what;
    EXPECT_EQ(std::string(Msg), c.lastLine) << c.what;
    // Paid and marked whether it worked or not; both lists gone, the command over.
    EXPECT_EQ(D[USR].cp, 7) << c.what;
    EXPECT_EQ(uint32_t(D[USR].money), 940u) << c.what;
    EXPECT_NE(G[fx.corps1[2]].flags & GF_ACTED, 0) << c.what;
    EXPECT_EQ(S[2].covert_mark, 1) << c.what;
    EXPECT_FALSE(ListPalFlag) << c.what;
    EXPECT_EQ(RunCommandNo, -1) << c.what;
    EXPECT_TRUE(tw::world_consistent()) << c.what;
  }
}

TEST_F(PlotCommands, ConfusionTiresEveryCorpsInTheCastle) {
  const uint16_t a = S[2].garrison[0], b = S[2].garrison[1];
  G[a].fatigue = 90;
  G[b].fatigue = 10;
  ToQuestion(54);
  // Success, then 5 + 19 and 5 + 3 more fatigue; the first stops at 99.
  rnd_force({24, 19, 3});
  Click(0, kYnOkId);
  rnd_force({});
  EXPECT_EQ(G[a].fatigue, 99);
  EXPECT_EQ(G[b].fatigue, 18);
  EXPECT_EQ(std::string(Msg), ConvertName(busyo_name(G[b].members[0])) + "軍団の疲労度が、 18 になりました");
  EXPECT_EQ(D[USR].cp, 7);

  // A failed confusion leaves them as they were, and the castle cannot be plotted again.
  Rebuild();
  G[S[2].garrison[0]].fatigue = 40;
  ToQuestion(54);
  rnd_force({25});
  Click(0, kYnOkId);
  rnd_force({});
  EXPECT_EQ(G[S[2].garrison[0]].fatigue, 40);
  EXPECT_EQ(std::string(Msg), castle_text(2) + "城の兵の混乱に 失敗 しました");
  EXPECT_EQ(S[2].covert_mark, 1);
  com_check_52();
  EXPECT_NE(COM_CHK[52], 0);
}

}  // namespace
