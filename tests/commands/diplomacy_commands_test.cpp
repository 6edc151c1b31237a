// Commands 33 and 36 to 39 as the player runs them: the envoy from the corps
// list, the clan in the command's grid, the question and the mission.
#include <cstring>

#include "flow/command_entries.h"
#include "policy_fixture.h"
#include "season/planner_common.h"
#include "world/queries.h"
#include "world/text.h"

namespace {

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
bool allied(uint8_t a, uint8_t b) {
  const uint16_t i = daimyo_domei(a, b);
  return i < PARTNERS_MAX && D[a].partner_kind[i] == PARTNER_ALLY;
}

class Diplomacy : public PolicyTest {
 protected:
  // Runs the command with corps1[1] as envoy against `clan`, the question
  // answered by `answers` in turn.
  void Mission(int command, const char* grid, uint8_t clan, std::initializer_list<int> answers) {
    Start(uint8_t(command));
    ASSERT_EQ(RunCommandNo, command);
    Choose(fx.corps1[1]);
    ASSERT_EQ(DaimListPalFlag, 1) << "no clan grid";
    ASSERT_EQ(GlobalVariable, 1);
    for (int a : answers) Answer(a);
    WatchMessages();
    ClickClan(grid, clan);
  }
  void ExpectEnded() {
    EXPECT_EQ(RunCommandNo, -1);
    EXPECT_EQ(ListPalFlag, 0);
    EXPECT_EQ(DaimListPalFlag, 0);
    EXPECT_TRUE(tw::world_consistent());
  }
};

TEST_F(Diplomacy, TheCommandsAreInstalledAndOfferedWhenTheirChecksAllow) {
  tw::make_vassal(1, 2);
  D[1].level = 3;
  K[0].koku = K[0].koku_max = 3000;
  tw::settle();
  com_check_3();
  for (int n : {33, 36, 37, 38, 39, 40, 41, 42}) EXPECT_NE(command_set().entry[n], nullptr) << n;
  EXPECT_EQ(COM_CHK[33], 0);
  EXPECT_EQ(COM_CHK[36], 0);
  EXPECT_EQ(planner_hooks().sinju_sub, &sinju_sub);
  EXPECT_EQ(planner_hooks().DownKanjo, &DownKanjo);
}

TEST_F(Diplomacy, AnEnvoyWhoActedOrServesTheHeadIsRefused) {
  Start(36);
  G[fx.corps1[1]].flags |= GF_ACTED;
  Choose(fx.corps1[1]);
  EXPECT_STREQ(Msg, "行動済みです");
  Choose(fx.corps1[0]);
  EXPECT_STREQ(Msg, "当主のいる軍団です");
  EXPECT_EQ(DaimListPalFlag, 0);
}

struct EnvoyCase {
  const char* name;
  uint16_t offerDraw;  // rnd(100) of the alliance offer
  int answer;          // to the offer, -1 when none is asked
  uint32_t money;
  bool allied;
  unsigned relation;
  uint32_t moneyAfter;
  const char* told;  // on the message line
};

// Relation 50, envoy politics rating 5, the head's politics 70, prestige 0:
// with rnd(30) = 0 the relation rises by (5 + 7 + 0) × 10 / 30 = 4 to 54.
// Clan 2 has no better friend and more kokudaka, so the offer comes when
// rnd(100) + 5 × 60 < 5 × (54 + 20), that is for a draw below 70. The
// mission and the alliance fee are each 30 + 20 = 50.
TEST_F(Diplomacy, AnEnvoyImprovesRelationsAndMayBringAnAlliance) {
  const EnvoyCase cases[] = {
      {"accepted and paid", 69, kYnOkId, 1000, true, 54, 900, "家と不戦同盟を結びました"},
      {"accepted, fee unpaid", 69, kYnOkId, 50, true, 54 - 15, 0, "家と不戦同盟を結びました"},
      {"declined", 69, kYnCancelId, 1000, false, 54 - 5, 950, "家との関係が、悪化しました"},
      {"no offer", 70, -1, 1000, false, 54, 950, "家との関係が、改善されました"},
  };
  for (const EnvoyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    D[1].money = c.money;
    D[1].relation[2] = D[2].relation[1] = 50;
    // v, the offer, then (after a fee unpaid or a refusal) the loss, then the envoy's training.
    if (c.answer == kYnOkId && c.money < 100)
      rnd_force({0, c.offerDraw, 0, 99, 99, 99});
    else if (c.answer == kYnCancelId)
      rnd_force({0, c.offerDraw, 0, 99, 99, 99});
    else
      rnd_force({0, c.offerDraw, 99, 99, 99});
    if (c.answer >= 0)
      Mission(36, "大名一覧(使者派遣)", 2, {kYnOkId, c.answer});
    else
      Mission(36, "大名一覧(使者派遣)", 2, {kYnOkId});
    ASSERT_FALSE(questions.empty());
    EXPECT_TRUE(has(questions[0], "家に使者を送ります(費用  50)")) << questions[0];
    if (c.answer >= 0) {
      ASSERT_EQ(questions.size(), 2u);
      EXPECT_TRUE(has(questions[1], "家が、不戦同盟を求めてきました")) << questions[1];
    }
    EXPECT_EQ(allied(1, 2), c.allied);
    EXPECT_EQ(allied(2, 1), c.allied);
    EXPECT_EQ(+D[1].relation[2], c.relation);
    EXPECT_EQ(+D[2].relation[1], c.relation);
    EXPECT_EQ(+D[1].money, c.moneyAfter);
    EXPECT_EQ(+D[1].cp, 9);
    EXPECT_EQ(+D[2].diplomacy_mark, 1);
    EXPECT_TRUE(G[fx.corps1[1]].flags & GF_ACTED);
    EXPECT_TRUE(Said(c.told));
    EXPECT_EQ(rnd_forced_left(), 0u);
    ExpectEnded();
  }
}

TEST_F(Diplomacy, AVassalThatAcceptsAnAllianceLeavesItsOverlord) {
  tw::make_vassal(3, 2);
  D[1].relation[2] = D[2].relation[1] = 100;
  D[2].relation[3] = 10;
  // a = 100 (clan 2 likes us more than its lord), so the offer needs
  // rnd(100) + 500 < 5 × (100 + b): any draw but 100 with b = 20.
  rnd_force({0, 99, 99, 99, 99});
  Mission(36, "大名一覧(使者派遣)", 2, {kYnOkId, kYnOkId});
  EXPECT_TRUE(allied(1, 2));
  EXPECT_EQ(+D[2].overlord, 2);
  EXPECT_EQ(daimyo_domei(3, 2), NONE16);
  ExpectEnded();
}

TEST_F(Diplomacy, DecliningTheQuestionKeepsTheGridForAnotherClan) {
  Mission(36, "大名一覧(使者派遣)", 2, {kYnCancelId});
  EXPECT_EQ(DaimListPalFlag, 1);
  EXPECT_TRUE(DaimListPal->IsWindowEnabled());
  EXPECT_EQ(+D[1].cp, 10);
  EXPECT_EQ(+D[2].diplomacy_mark, 0);
  EXPECT_EQ(LST[2].state & LST_CHOSEN, 0);
  // Closing the grid gives the corps list back for another envoy.
  delete DaimListPal;
  driver.Run();
  EXPECT_EQ(ListPalFlag, 1);
  EXPECT_TRUE(ListPal->IsWindowEnabled());
  EXPECT_EQ(RowOf(fx.corps1[1]) >= 0, true);
  EXPECT_EQ(RunCommandNo, 36);
}

TEST_F(Diplomacy, AVassalLendsItsStrongestCorpsLedByARetainer) {
  tw::make_vassal(1, 2);
  D[1].relation[2] = D[2].relation[1] = 50;
  const GUNDAN_DATA lent = G[fx.corps2[2]];  // 60 soldiers; corps2[0] is led by the head
  rnd_force({0});
  Mission(33, "大名一覧(援軍要請)", 2, {kYnOkId});
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(has(questions[0], "家に使者を送ります")) << questions[0];
  EXPECT_TRUE(Said("軍団を援軍として送りました")) << messages.size();
  EXPECT_EQ(daim_gund(2, fx.corps2[2]), NONE16);
  // The corps now stands in the head's castle in a record of the player's side.
  const uint16_t now = B[lent.members[0]].corps;
  ASSERT_TRUE(valid_corps(now));
  EXPECT_LE(now, PLAYER_CORPS_LAST);
  EXPECT_NE(daim_gund(1, now), NONE16);
  EXPECT_EQ(G[now].castle, 0);
  EXPECT_NE(sgund_pos(0, now), NONE16);
  EXPECT_EQ(G[now].home_clan, 2);
  EXPECT_EQ(G[now].morale, lent.morale);
  EXPECT_FALSE(G[now].flags & GF_ACTED);
  EXPECT_EQ(+D[1].relation[2], 45);
  EXPECT_EQ(+D[1].cp, 9);
  EXPECT_EQ(+D[1].money, 1000u);
  ExpectEnded();
}

TEST_F(Diplomacy, AVassalWithOnlyItsHeadsCorpsRefusesYetTheRequestCosts) {
  tw::make_vassal(1, 3);
  tw::add_link(1, 6, 5);  // clan 3 borders the player
  D[1].relation[3] = D[3].relation[1] = 50;
  rnd_force({5});
  Mission(33, "大名一覧(援軍要請)", 3, {kYnOkId});
  EXPECT_TRUE(Said("家は、援軍要請を断わりました")) << messages.size();
  EXPECT_EQ(gundan_su(3), 1);
  EXPECT_EQ(+D[1].relation[3], 40);
  EXPECT_EQ(+D[1].cp, 9);
  ExpectEnded();
}

// Relation 60 with an ally: the loss E = 30 drives every other loss.
TEST_F(Diplomacy, BreakingAnAllianceCostsPrestigeRelationsAndLoyalty) {
  tw::ally(1, 2);
  D[1].relation[2] = D[2].relation[1] = 60;
  D[1].relation[3] = D[3].relation[1] = 50;
  D[1].prestige = 5;
  siro_stat0_set(USR);
  std::vector<uint8_t> loyalty(BUSYO_MAX);
  for (int i = 0; i < BUSYO_MAX; ++i) loyalty[i] = B[i].loyalty;
  // prestige 30 / 20, the relation 60 × 10 / 15, clan 0's then clan 3's draw.
  rnd_force({0, 0, 0, 0});
  Mission(39, "大名一覧(同盟破棄)", 2, {kYnOkId});
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(has(questions[0], "家との同盟を破棄します(費用  30)")) << questions[0];
  EXPECT_FALSE(allied(1, 2));
  EXPECT_FALSE(allied(2, 1));
  EXPECT_EQ(+D[1].prestige, 4);
  EXPECT_EQ(+D[1].relation[2], 20);
  EXPECT_EQ(+D[1].relation[3], 48);  // (50 - 30) / 10
  EXPECT_EQ(+D[1].cp, 8);
  EXPECT_EQ(+D[1].money, 970u);
  // Every retainer of the player's corps loses 30 / (10..19) = 1 to 3, the
  // envoy's man perhaps one more; the head keeps his.
  for (uint16_t c : D[1].corps) {
    if (!corps_filled(c)) continue;
    for (uint16_t m : G[c].members) {
      if (!valid_general(m)) continue;
      const int lost = loyalty[m] - B[m].loyalty;
      if (B[m].status == 1) {
        EXPECT_EQ(lost, 0) << m;
      } else {
        EXPECT_GE(lost, 1) << m;
        EXPECT_LE(lost, c == fx.corps1[1] ? 4 : 3) << m;
      }
    }
  }
  ExpectEnded();
}

TEST_F(Diplomacy, BreakingABondAtLowRelationsCostsNoPrestigeOrLoyalty) {
  tw::make_vassal(1, 2);
  D[1].relation[2] = D[2].relation[1] = 30;
  D[1].prestige = 5;
  const uint8_t loyalty = B[G[fx.corps1[2]].members[0]].loyalty;
  Mission(39, "大名一覧(同盟破棄)", 2, {kYnOkId});
  EXPECT_EQ(+D[2].overlord, 2);
  EXPECT_EQ(daimyo_domei(1, 2), NONE16);
  EXPECT_EQ(+D[1].prestige, 5);
  EXPECT_EQ(B[G[fx.corps1[2]].members[0]].loyalty, loyalty);
  ExpectEnded();
}

// Kokudaka: the player about 2000, clan 3 about 20, so the greatest clan
// gives the factor 4 and the roll X stays below 340 whatever r is: only the
// relation decides.
struct SubmitCase {
  const char* name;
  bool ally;
  uint8_t relation;
  bool submits;
};

TEST_F(Diplomacy, MakingAClanSubmitNeedsTheRelationAboveItsFloor) {
  const SubmitCase cases[] = {
      {"ally at 61", true, 61, true},
      {"ally at 60", true, 60, false},
      {"no bond at 81", false, 81, true},
      {"no bond at 80", false, 80, false},
  };
  for (const SubmitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    tw::add_link(1, 6, 5);
    K[0].koku = K[0].koku_max = 3000;
    K[2].koku = 30;
    tw::ally(3, 2);  // clan 3's own ally, dropped when it submits
    if (c.ally) tw::ally(1, 3);
    tw::settle();
    siro_stat0_set(USR);
    D[1].relation[3] = D[3].relation[1] = c.relation;
    // r, the relation's loss, the prestige draw, the envoy's training.
    rnd_force({199, 0, 0, 99, 99, 99});
    Mission(37, "大名一覧(大名従属)", 3, {kYnOkId});
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(has(questions[0], "(費用  80)")) << questions[0];
    EXPECT_TRUE(Said(c.submits ? "家は、当家に従属しました" : "家は、従属しませんでした")) << messages.size();
    EXPECT_EQ(+D[3].overlord, c.submits ? 1 : 3);
    const uint16_t slot = daimyo_domei(1, 3);
    if (c.submits) {
      ASSERT_LT(slot, PARTNERS_MAX);
      EXPECT_EQ(+D[1].partner_kind[slot], PARTNER_VASSAL);
      EXPECT_EQ(daimyo_domei(3, 1), NONE16);  // the bond is kept on the overlord's side only
      EXPECT_EQ(daimyo_domei(2, 3), NONE16);
      EXPECT_EQ(daimyo_domei(3, 2), NONE16);
    }
    EXPECT_EQ(+D[1].relation[3], c.relation - 10);
    EXPECT_EQ(+D[1].prestige, 1);
    EXPECT_EQ(+D[1].money, 920u);
    ExpectEnded();
  }
}

TEST_F(Diplomacy, AVassalSubmitsWhollyAndItsClanIsGone) {
  tw::make_vassal(1, 3);
  tw::add_link(1, 6, 5);
  K[0].koku = K[0].koku_max = 3000;
  K[2].koku = 30;
  D[1].level = 3;
  tw::settle();
  siro_stat0_set(USR);
  D[1].relation[3] = D[3].relation[1] = 61;
  D[1].relation[2] = D[2].relation[1] = 50;
  const uint16_t head3 = fx.head3;  // military 99, intellect and politics 50, 40 soldiers
  Start(38);
  Choose(fx.corps1[1]);
  Answer(kYnOkId);
  WatchMessages();
  ClickClan("大名一覧(大名臣従)", 3);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(has(questions[0], "(費用 120)")) << questions[0];  // 100 + 20
  EXPECT_TRUE(Said("家は、臣従しました")) << messages.size();
  EXPECT_EQ(+D[3].head, NONE16);
  EXPECT_EQ(S[6].owner, 1);
  EXPECT_EQ(S[7].owner, 1);
  EXPECT_EQ(gundan_su(3), 0);
  const uint16_t now = B[head3].corps;
  ASSERT_TRUE(valid_corps(now));
  EXPECT_NE(daim_gund(1, now), NONE16);
  EXPECT_EQ(G[now].flags, GF_ACTED | GF_SUBMITTED);
  EXPECT_EQ(B[head3].status, 0);
  EXPECT_EQ(B[head3].stipend, 47);  // (99 + 50 + 50 + 40) × 4 / 20
  EXPECT_EQ(daimyo_domei(1, 3), NONE16);
  EXPECT_GE(+D[1].relation[2], 45);
  EXPECT_LE(+D[1].relation[2], 49);
  EXPECT_EQ(+D[1].relation[3], 1);
  ExpectEnded();
}

}  // namespace
