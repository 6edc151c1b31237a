// The battle's opening: sides, names, the forces taken out of the records, the
// penalty for attacking a friend and the sally decision.
#include <gtest/gtest.h>

#include "battle/battle_opening.h"
#include "battle_fixture.h"

namespace {
using bt::BattleTest;

// Checks how a battle is set up from the world's records and how the defender then decides to come
// out. The opening tests build a war with make_war, change the records, call Open and read the
// result from ATK, DEF, K_LEVEL, DW, BS and BT. Record changes belong between those two calls,
// because Open moves men and guns out of B into BS. The Sally fixture opens a battle of known
// strengths, so its tests change BS and DW and run single client phases that leave their verdict
// in K_STATUS.
TEST_F(BattleTest, SidesFollowWhoseCastleItIs) {
  struct Case {
    uint8_t usr;
    uint8_t atk, def;
    int16_t level;
  } cases[] = {
      {9, 0, 1, 0},  // two computer clans: the attacker is side 0
      {1, 0, 1, 1},  // the player attacks
      {2, 1, 0, 2},  // the player's castle is attacked: he is side 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.usr));
    bt::make_war(c.usr);
    Open();
    EXPECT_EQ(ATK, c.atk);
    EXPECT_EQ(DEF, c.def);
    EXPECT_EQ(K_LEVEL, c.level);
    // Clan 1 attacks clan 2 in each case. Only the side numbers move, so the sides are reached
    // through ATK and DEF.
    EXPECT_EQ(DW[ATK].clan, 1);
    EXPECT_EQ(DW[DEF].clan, 2);
    EXPECT_STREQ(DW[ATK].name, "  山田  軍");
    EXPECT_STREQ(DW[DEF].name, "  川村  軍");
  }
}

TEST_F(BattleTest, IndependentsAreNamedAsSuch) {
  bt::make_war();
  tw::own(bt::kCastle, NONE8);
  Open();
  EXPECT_EQ(DW[DEF].clan, NONE8);
  EXPECT_STREQ(DW[DEF].name, "独立勢力");
  // With nobody playing, independents are nobody's side: their castle is side 1
  // and the battle is fought unseen.
  bt::make_war(NONE8);
  // Player and castle owner are now both NONE8. Comparing them alone would make the castle the
  // player's, with K_LEVEL 2 as in the third case above.
  tw::own(bt::kCastle, NONE8);
  Open();
  EXPECT_EQ(ATK, 0);
  EXPECT_EQ(DEF, 1);
  EXPECT_EQ(K_LEVEL, 0);
}

TEST_F(BattleTest, AttackersBringTheirShareAndKeepTheRest) {
  // Shares round down: 30 % of 5 soldiers is 1, which leaves 4, and 30 % of 10 guns is 3. A share
  // of 2 soldiers rounds to 0 and is raised to 1.
  struct Case {
    const char* what;
    uint8_t season, mobilised, rate;
    uint16_t soldiers, guns;
    uint16_t brought, kept, gunsBrought;
  } cases[] = {
      {"spring at 30 %", 0, 0, 30, 5, 10, 1, 4, 3},
      {"a small unit brings one", 0, 0, 30, 2, 0, 1, 1, 0},
      {"nothing to bring: one unit all the same, the record stays at 0", 0, 0, 30, 0, 0, 1, 0, 0},
      {"autumn brings all", 2, 0, 30, 5, 10, 5, 0, 10},
      {"winter brings all", 3, 0, 10, 7, 0, 7, 0, 0},
      {"mobilised this season", 1, 1, 30, 5, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bt::War w = bt::make_war();
    KISETU = c.season;
    D[1].mobilised_done = c.mobilised;
    D[1].mobil_rate = c.rate;
    B[w.atkGeneral].soldiers = c.soldiers;
    B[w.atkGeneral].guns = c.guns;
    Open();
    const BS_DATA* e = nullptr;
    for (BS_DATA& x : BS[ATK])
      if (x.general == w.atkGeneral) e = &x;
    // Stops the test before the null pointer is used if the general was not taken into the side.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->soldiers, c.brought);
    EXPECT_EQ(B[w.atkGeneral].soldiers, c.kept);
    EXPECT_EQ(e->guns, c.gunsBrought);
    EXPECT_EQ(B[w.atkGeneral].guns, c.guns - c.gunsBrought);
  }
}

TEST_F(BattleTest, DefendersBringEverythingIntoTheirCorpsGroup) {
  const bt::War w = bt::make_war();
  Open();
  EXPECT_EQ(BS[DEF][0].general, w.head2);
  EXPECT_EQ(BS[DEF][1].general, w.defGeneral);
  EXPECT_EQ(BS[DEF][1].soldiers, 80);
  EXPECT_EQ(BS[DEF][1].guns, 10);
  EXPECT_EQ(B[w.defGeneral].soldiers, 0);
  // A free entry carries both marks, no general and no unit.
  EXPECT_EQ(BS[DEF][4].general, BS_NONE);
  EXPECT_EQ(BS[DEF][4].unit, BT_NONE);
  EXPECT_EQ(DW[DEF].generals, 2);
  EXPECT_EQ(DW[DEF].soldiers, 280);
  EXPECT_EQ(DW[DEF].guns, 30);
  for (const BT_DATA& u : BT[0]) EXPECT_EQ(u.entry, BT_NONE);
  for (int32_t x : ExOption[1]) EXPECT_EQ(x, -1);
}

TEST_F(BattleTest, SpiritAndRecoveryFromTheCorpsAndTheLevel) {
  // Level 0 gives the player's attacking side 10 spirit, level 2 gives 10 to each side he does not
  // lead, and level 1 gives nothing.
  struct Case {
    uint8_t gameLevel, usr;
    int16_t atkBonus, defBonus;
  } cases[] = {{1, 9, 0, 0}, {0, 1, 10, 0}, {0, 9, 0, 0}, {2, 1, 0, 10}, {2, 9, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << int(c.gameLevel) << " player " << int(c.usr));
    const bt::War w = bt::make_war(c.usr);
    GAME_LEVEL = c.gameLevel;
    G[w.atkCorps].fatigue = 25;
    G[w.atkCorps].morale = 70;
    Open();
    const BS_DATA& e = BS[ATK][1];
    ASSERT_EQ(e.general, w.atkGeneral);
    const int power = gund_gunji(w.atkCorps) + 60 / 10 + 40 / 10 + gund_chibou(w.atkCorps) + 70;
    EXPECT_EQ(e.power, uint8_t(power));
    // Fatigue 25 leaves 75 % of the power, and the bonus comes after the cut: a power of 100 would
    // give 75, or 85 with the bonus. Power is kept in one byte, hence the cast before the
    // percentage.
    EXPECT_EQ(e.spirit, uint8_t(power) * 75 / 100 + c.atkBonus);
    EXPECT_EQ(e.spirit_max, e.spirit);
    EXPECT_EQ(e.recovery, gund_chibou(w.atkCorps) + 40 / 10);  // attackers: no doubling
    EXPECT_EQ(e.unit, UNIT_RESERVE);
    const BS_DATA& d = BS[DEF][1];
    const int dpower = gund_gunji(w.defCorps) + 5 + 4 + gund_chibou(w.defCorps) + 80;
    EXPECT_EQ(d.spirit, uint8_t(dpower) + c.defBonus);
    // The defender's intellect share counts twice, 2 x 4, where the attacker's counts once.
    EXPECT_EQ(d.recovery, gund_chibou(w.defCorps) + 2 * 4);
  }
}

TEST_F(BattleTest, MarchOrdersEndWhenTheBattleOpens) {
  for (uint16_t atkSoldiers : {uint16_t(0), uint16_t(50)}) {
    SCOPED_TRACE(atkSoldiers);
    const bt::War w = bt::make_war();
    // The head marches alone.
    G[w.atkCorps].members[1] = NONE16;
    // Membership is recorded in the corps and in the general, so both ends are cut.
    B[w.atkGeneral].corps = NONE16;
    B[w.head1].soldiers = atkSoldiers;
    // In autumn the head brings all 50 soldiers. With 0 he still brings one unit, which is too few
    // to clear the garrison's orders.
    KISETU = 2;
    G[w.defCorps].flags |= GF_ACTED;
    G[w.defCorps].target = 0;
    Open();
    EXPECT_EQ(G[w.atkCorps].flags & GF_ACTED, 0);
    EXPECT_EQ(G[w.atkCorps].target, NONE16);
    // The garrison keeps its orders when the attackers bring next to nobody.
    const bool cleared = atkSoldiers != 0;
    EXPECT_EQ((G[w.defCorps].flags & GF_ACTED) == 0, cleared);
    EXPECT_EQ(G[w.defCorps].target == NONE16, cleared);
  }
}

TEST(BattleOpening, AttackingAFriendCoolsEveryRelationByAThird) {
  // Cooling starts above 60: 61 loses 61 / 3 = 20 and becomes 41, while 60 stays.
  struct Case {
    uint8_t towardsVictim;
    bool cools;
  } cases[] = {{0, false}, {60, false}, {61, true}, {100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.towardsVictim));
    tw::blank_world();
    for (uint8_t clan : {1, 2, 3}) tw::add_clan(clan, tw::add_general());
    for (int a = 0; a < DAIMYO_MAX; ++a) std::memset(D[a].relation, 90, sizeof D[a].relation);
    D[1].relation[2] = c.towardsVictim;
    // A third of 0 takes nothing away, yet the cooled relation comes out as 1, the lowest value
    // left.
    D[1].relation[3] = 0;
    D[1].relation[4] = 90;  // clan 4 is gone
    DownAllKanjo(1, 2);
    EXPECT_EQ(D[1].relation[2], c.cools ? c.towardsVictim - c.towardsVictim / 3 : c.towardsVictim);
    // The other clan receives the attacker's new figure. Its own 90 is overwritten, not reduced to
    // 60.
    EXPECT_EQ(D[2].relation[1], c.cools ? D[1].relation[2] : 90);
    EXPECT_EQ(D[1].relation[3], c.cools ? 1 : 0);
    EXPECT_EQ(D[3].relation[1], c.cools ? 1 : 90);
    EXPECT_EQ(D[1].relation[4], 90);
  }
  tw::blank_world();
  tw::add_clan(1, tw::add_general());
  D[1].relation[2] = 90;
  DownAllKanjo(1, NONE8);
  DownAllKanjo(NONE8, 1);
  EXPECT_EQ(D[1].relation[2], 90);
}

// Both sides of one strength per soldier: war and intellect 0, morale 100,
// fatigue 0, so each general counts soldiers / 10.
class Sally : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    w = bt::make_war();
    for (uint16_t g : {w.head1, w.head2, w.atkGeneral, w.defGeneral}) {
      B[g].war = B[g].intel = 0;
      B[g].guns = 0;
    }
    G[w.atkCorps].morale = G[w.defCorps].morale = 100;
    B[w.head1].soldiers = 1500;
    B[w.atkGeneral].soldiers = 0;  // brings the one unit: strength 0
    B[w.head2].soldiers = 1000;
    B[w.defGeneral].soldiers = 0;
    // Autumn brings the full 1500 soldiers, so the strength is 150 whatever the mobilisation rate.
    KISETU = 2;
    Open();
  }
  bt::War w;
};

TEST_F(Sally, PowerIsOnePlusTheStrengths) {
  EXPECT_EQ(side_power(ATK), 151u);
  EXPECT_EQ(side_power(DEF), 101u);
  // The seventh and later strengths count two thirds.
  for (int e = 0; e < BS_MAX; ++e) {
    // Twelve equal entries of strength 1 are made first. The strong one then goes to index 6,
    // which shows that the strengths are ranked before the weaker ones are cut.
    BS[DEF][e] = BS[DEF][0];
    BS[DEF][e].soldiers = 10;  // strength 1 each; a seventh of 1 gives 0
  }
  BS[DEF][6].soldiers = 30;  // strength 3
  EXPECT_EQ(side_power(DEF), 1u + 3 + 5 * 1 + (1 * 2 / 3) * 6);
}

TEST_F(Sally, TheDefenderComesOutWhenTheOddsAreBearable) {
  // A 151, D 101: ratio 149, compared with rnd(75) + 125.
  for (auto [draw, status] : {std::pair{23, KS_SIEGE}, std::pair{24, KS_FIELD}, std::pair{75, KS_FIELD}}) {
    SCOPED_TRACE(draw);
    // Draw 23 gives 148, below the ratio of 149, and the gate stays shut. Draw 24 gives 149, and
    // equality is enough to come out.
    rnd_force({uint16_t(draw)});
    client->phase_841();
    EXPECT_EQ(K_STATUS, status);
    EXPECT_EQ(rnd_forced_left(), 0u);
  }
}

TEST_F(Sally, NoRoomToWithdrawOrTooManySoldiersDoublesTheDefence) {
  // With the refuge full the defence counts twice: ratio 74, out at any draw.
  for (int i = 0; i < 3; ++i) tw::add_corps(2, bt::kRefuge, {tw::add_general()});
  // 151 x 100 / 202 is 74, below even the lowest threshold of 125.
  rnd_force({0});
  client->phase_841();
  EXPECT_EQ(K_STATUS, KS_FIELD);
}

TEST_F(Sally, AnEmptyCastleStaysShut) {
  for (BS_DATA& e : BS[DEF]) e.general = BS_NONE;
  DW[DEF].soldiers = 0;
  // With soldiers inside, this draw would set the threshold at 200 and bring the defender out.
  rnd_force({75});
  client->phase_841();
  EXPECT_EQ(K_STATUS, KS_SIEGE);
  EXPECT_EQ(rnd_forced_left(), 1u) << "no draw for a castle without soldiers";
}

TEST_F(Sally, AttackersTooFewToTakeTheFieldWithdraw) {
  for (auto [soldiers, status] : {std::pair{1, KS_ATK_WITHDRAW}, std::pair{2, KS_FIELD}}) {
    // Set again on each pass, because the phase overwrites it when the attackers withdraw.
    K_STATUS = KS_FIELD;
    DW[ATK].soldiers = uint16_t(soldiers);
    client->phase_85();
    EXPECT_EQ(K_STATUS, status) << soldiers;
  }
  K_STATUS = KS_SIEGE;
  DW[ATK].soldiers = 0;
  client->phase_85();
  EXPECT_EQ(K_STATUS, KS_SIEGE) << "nothing to decide when the defender stays inside";
}

}  // namespace
