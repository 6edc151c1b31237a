// The computer clans' operations turn on small worlds: total mobilisation, the
// march orders it leaves for the march phase, and the plots at the hardest level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/planner_operations.h"
#include "season_fixture.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// Clan 2 plans; clan 3 holds castle 3 (province 1), the target province.
// Clan 2's castles 0, 1, 2 (province 0) and 4 (province 1) all link to
// castle 3 without march cost. Every general has war and intelligence 50.
class Operations : public ::testing::Test {
 protected:
  // The loops call this again for each row, so changes to the world belong after the call and not
  // before it.
  void SetUp() override {
    tw::blank_world();
    tw::set_runs({3, 3});
    st::install_recorders();
    KISETU = 2;  // autumn: every soldier counts
    GAME_LEVEL = 0;
    USR = 1;
    tw::add_clan(1, General(10));
    tw::own(5, 1);
    tw::add_corps(1, 5, {D[1].head});
    head2 = General(100);
    tw::add_clan(2, head2, 2);
    tw::add_clan(3, General(100), 0);
    for (uint16_t s : {0, 1, 2, 4}) {
      tw::own(s, 2);
      tw::add_link(s, 3, 0);
    }
    tw::own(3, 3);
    defender = tw::add_corps(3, 3, {D[3].head});
    // A relation of 10 under the threshold of 50 makes clan 3 an enemy, and its province is the
    // first target. With money in hand as well, an attack on castle 3 fails only through what a
    // test changes.
    D[2].relation[3] = 10;
    D[2].rel_threshold = 50;
    D[2].targets[0] = 1;
    D[2].plan_mode = 1;
    D[2].money = 1000;
    DAIMYO = 2;
  }
  void TearDown() override { rnd_force({}); }
  uint16_t General(uint16_t soldiers) {
    return tw::add_general({.family = "武者", .war = 50, .intel = 50, .soldiers = soldiers});
  }
  // A corps of clan 2 at the castle, led by a general with these soldiers,
  // marked by the policy turn as part of an attack group.
  uint16_t Attacker(uint16_t castle, uint16_t soldiers, uint16_t leader = NONE16) {
    const uint16_t c = tw::add_corps(2, castle, {leader == NONE16 ? General(soldiers) : leader});
    // Overwrites the count because a leader passed in, such as head2, still has his 100 soldiers
    // from SetUp.
    B[G[c].members[0]].soldiers = soldiers;
    // A target set here is a proposal: phase_42 keeps it when the attack is worth it and can be
    // paid, and resets it to NONE16 otherwise.
    G[c].target = 3;
    return c;
  }
  uint16_t head2 = NONE16, defender = NONE16;
  st::Flow flow;
};

// The attackers must be strictly above 100, 120 or 140 percent of the defenders for temperament 0,
// 1 and 2. Against 100 soldiers, 121 attack at temperament 1 and 120 do not.
TEST_F(Operations, TheTemperamentDecidesHowMuchStrongerTheAttackersMustBe) {
  // Strengths go with soldiers here: 100 soldiers defend.
  struct Case {
    uint8_t temperament;
    uint16_t soldiers;
    bool attacks;
  } cases[] = {
      {0, 101, true}, {0, 100, false}, {1, 121, true}, {1, 120, false}, {2, 141, true}, {2, 140, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temperament * 1000 + c.soldiers);
    SetUp();
    D[2].temperament = c.temperament;
    const uint16_t a = Attacker(0, c.soldiers, head2);
    flow.phase_42();
    EXPECT_EQ(G[a].target, c.attacks ? 3 : NONE16);
    // The cost goes by soldiers, per hundred and rounded down, and is taken only when the attack
    // is kept.
    const uint32_t cost = uint32_t(C44_HIYOU[2]) * c.soldiers / 100;
    EXPECT_EQ(uint32_t(D[2].money), c.attacks ? 1000 - cost : 1000u);
    EXPECT_EQ(G[a].flags & GF_ACTED, 0) << "the acted marks are cleared at the end";
  }
}

TEST_F(Operations, AnAttackNeedsMoreMoneyThanItsCost) {
  const uint16_t a = Attacker(0, 300, head2);
  // The clan owns exactly the cost, so a comparison that allows equality would let it march. With
  // 300 soldiers against 100, strength is not what stops it.
  D[2].money = uint32_t(C44_HIYOU[2]) * 300 / 100;
  flow.phase_42();
  EXPECT_EQ(G[a].target, NONE16);
  EXPECT_EQ(uint32_t(D[2].money), uint32_t(C44_HIYOU[2]) * 300 / 100);
}

TEST_F(Operations, AGroupWithoutAnAttackableNeighbourInATargetProvinceStaysWithItsWholeGarrison) {
  struct Case {
    const char* name;
    // Each change breaks one condition that SetUp had met, so it must run after SetUp and before
    // the phase.
    void (*change)();
  } cases[] = {
      {"not a target province", [] { D[2].targets[0] = 0; }},
      {"relations good enough", [] { D[2].relation[3] = 60; }},
      {"a courted clan", [] { D[2].courted[4] = 3; }},
      {"an ally", [] { tw::ally(2, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const uint16_t a = Attacker(0, 500, head2);
    const uint16_t b = tw::add_corps(2, 0, {General(500)});
    // The garrison is decided as a whole, so when its attack is dropped the old order of a corps
    // that proposed nothing is cleared too.
    G[b].target = 7;  // a stale order of the same castle's garrison
    c.change();
    flow.phase_42();
    EXPECT_EQ(G[a].target, NONE16);
    EXPECT_EQ(G[b].target, NONE16);
  }
}

TEST_F(Operations, AfterATyphoonNoGroupSetsOutBySeaFromAStruckCastle) {
  struct Case {
    bool sea, typhoon, struck, attacks;
  } cases[] = {
      {true, true, true, false},
      {true, true, false, true},   // the typhoon spared this castle
      {true, false, true, true},   // snow, not a typhoon: the sea is open
      {false, true, true, true},   // by land
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sea * 100 + c.typhoon * 10 + c.struck);
    SetUp();
    // Replaces castle 0's one link, so the rows differ in nothing but whether the way to castle 3
    // leads over the sea.
    S[0].links[0] = make_link(3, 0, c.sea);
    SYS_EVENT = c.typhoon ? SYS_EVENT_TYPHOON : 0;
    S[0].struck = c.struck;
    const uint16_t a = Attacker(0, 500, head2);
    flow.phase_42();
    EXPECT_EQ(G[a].target, c.attacks ? 3 : NONE16);
  }
  SYS_EVENT = 0;
}

TEST_F(Operations, TheWholeGarrisonOfAnAttackingCastleMarches) {
  const uint16_t a = Attacker(0, 500, head2);
  // This corps has no order of its own; it takes the target of the group in its castle.
  const uint16_t b = tw::add_corps(2, 0, {General(50)});
  flow.phase_42();
  EXPECT_EQ(G[a].target, 3);
  EXPECT_EQ(G[b].target, 3);
}

// Four castles propose the same target, and the phase charges all four before it sends the weakest
// home.
TEST_F(Operations, AtMostThreeCorpsMarchOnOneCastleAndTheWeakestGetsItsMoneyBack) {
  const uint16_t weakest = Attacker(0, 200, head2);
  const uint16_t others[] = {Attacker(1, 300), Attacker(2, 400), Attacker(4, 500)};
  flow.phase_42();
  for (uint16_t c : others) EXPECT_EQ(G[c].target, 3) << c;
  EXPECT_EQ(G[weakest].target, NONE16);
  const uint32_t c44 = C44_HIYOU[2];
  // Counts in full hundreds leave nothing to round: 14 times the rate is paid and 2 times comes
  // back, so 12 times remains spent.
  EXPECT_EQ(uint32_t(D[2].money), 1000 - c44 * (200 + 300 + 400 + 500) / 100 + c44 * 200 / 100);
}

// In mobilising mode, 0, the reserve is first moved into the command points and then the cost is
// checked. Rate 0 costs six, so 3 + 3 pays it exactly, while 2 + 0 does not and stays as two
// points.
TEST_F(Operations, TotalMobilisationCostsByRateAndBurdensTheProvinces) {
  struct Case {
    const char* name;
    uint8_t mode, reserve, cp, rate;
    bool marching;
    bool mobilised;
    uint8_t cp_after;
  } cases[] = {
      {"rate 79, level 5", 0, 2, 0, 79, true, true, 0},
      {"rate 0: six points", 0, 3, 3, 0, true, true, 0},
      {"too few points", 0, 2, 0, 0, true, false, 2},
      {"no reserve", 0, 0, 9, 0, true, false, 9},
      {"not in mobilising mode", 1, 2, 9, 0, true, false, 9},
      {"nobody marching", 0, 2, 0, 79, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    D[2].level = 5;
    D[2].plan_mode = c.mode;
    D[2].cp_reserve[4] = c.reserve;
    D[2].cp = c.cp;
    D[2].mobil_rate = c.rate;
    if (c.marching) Attacker(0, 10, head2);
    // Province 0 wholly the clan's, province 1 two castles of three.
    tw::own(3, 2);
    for (int p = 0; p < 2; ++p) {
      K[p].harvest = 50;
      K[p].sentiment = 50;
    }
    flow.phase_421();
    EXPECT_EQ(D[2].mobilised_done, c.mobilised ? 1 : 0);
    EXPECT_EQ(D[2].cp, c.cp_after);
    // The reserve is emptied even when the mobilisation fails, because the move comes before the
    // check; outside the mode it is not touched.
    EXPECT_EQ(D[2].cp_reserve[4], c.mode == 0 ? 0 : c.reserve);
    // Rate 79 gives 21 x 400 / 1000 = 8 and rate 0 gives 40. A province held only in part bears
    // half of it, so its harvest falls from 50 to 46 or 30.
    const unsigned m = (100u - c.rate) * 10 * 40 / 1000;
    EXPECT_EQ(K[0].harvest, c.mobilised ? 50 - m : 50);
    EXPECT_EQ(K[0].sentiment, c.mobilised ? 48 : 50);
    EXPECT_EQ(K[1].harvest, c.mobilised ? 50 - m / 2 : 50);
    EXPECT_EQ(K[1].sentiment, c.mobilised ? 49 : 50);
  }
}

TEST_F(Operations, AConfusionPlotTiresTheGarrisonToNinetyNineAtTheHardestLevelOnly) {
  for (uint8_t level : {1, 2}) {
    SCOPED_TRACE(level);
    SetUp();
    USR = 3;  // the player is the one plotted against
    GAME_LEVEL = level;
    D[2].cp = 5;
    Attacker(0, 100, head2);
    // The plot is laid by this corps, which has no march order, and it spends its turn on it.
    const uint16_t plotter = tw::add_corps(2, 1, {General(10)});
    // Close to the limit, so that even the smallest draw for the added fatigue has to be cut off
    // at 99.
    G[defender].fatigue = 95;
    rnd_force({0, 0});  // success, then the fatigue the plot brings
    flow.phase_423();
    EXPECT_EQ(G[defender].fatigue, level == 2 ? 99 : 95);
    EXPECT_EQ(D[2].cp, level == 2 ? 2 : 5);
    EXPECT_EQ(uint32_t(D[2].money), level == 2 ? 1000u - 60 : 1000u);
    EXPECT_EQ((G[plotter].flags & GF_ACTED) != 0, level == 2);
    bool told = false;
    for (const std::string& m : st::messages()) told |= m.find("城の軍団が混乱しました") != std::string::npos;
    EXPECT_EQ(told, level == 2);
    rnd_force({});
  }
}

// The three command points are spent before the outcome is known, so a failure leaves the clan
// with none, and the player as the target is told that the plot was foiled.
TEST_F(Operations, AFailedPlotStillCostsAndIsReportedAsFoiled) {
  USR = 3;
  GAME_LEVEL = 2;
  D[2].cp = 3;
  Attacker(0, 100, head2);
  tw::add_corps(2, 1, {General(10)});
  // A plotter of intelligence 10 succeeds only below 30.
  B[G[S[1].garrison[0]].members[0]].intel = 10;
  rnd_force({30});
  flow.phase_423();
  EXPECT_EQ(D[2].cp, 0);
  bool foiled = false;
  for (const std::string& m : st::messages()) foiled |= m.find("謀略を防ぎました") != std::string::npos;
  EXPECT_TRUE(foiled);
}

TEST_F(Operations, StrengthOfAGeneralFallsWithFatigueAndVanishesWhenSpent) {
  const uint16_t a = Attacker(0, 100, head2);
  const uint16_t g = G[a].members[0];
  const uint16_t fresh = busyo_hyoka(g, 100, 0);
  // Guards the comparisons below, which would hold for a strength of 0 without proving anything.
  EXPECT_GT(fresh, 0);
  EXPECT_EQ(busyo_hyoka(g, 100, 50), fresh / 2);
  EXPECT_EQ(busyo_hyoka(g, 100, 100), 0);
  G[a].fatigue = 60;
  // The last argument is added to the corps' own fatigue: 60 + 40 reaches 100, where no strength
  // is left.
  EXPECT_EQ(busyo_hyoka(g, 100, 40), 0);
}

TEST_F(Operations, ACastlesStrengthCountsSixGeneralsFullyAndTwoThirdsOfTheRest) {
  // Two corps of four generals at castle 4, all alike.
  std::vector<uint16_t> gens;
  for (int i = 0; i < 8; ++i) gens.push_back(General(100));
  tw::add_corps(2, 4, {gens[0], gens[1], gens[2], gens[3]});
  tw::add_corps(2, 4, {gens[4], gens[5], gens[6], gens[7]});
  const uint16_t one = busyo_hyoka(gens[0], 100, 0);
  // guns starts at 1 so that the 0 expected below must have been written by the call.
  uint16_t strength = 0, guns = 1;
  def_siro_hyoka(4, strength, guns);
  // The two thirds are rounded down for each general before they are added, so the sum must not be
  // scaled as a whole.
  EXPECT_EQ(strength, 6 * one + 2 * (one * 2 / 3));
  EXPECT_EQ(guns, 0);
}

}  // namespace
