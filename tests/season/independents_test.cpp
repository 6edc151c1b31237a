// The independents' phase on small worlds: their growth, the fill of the
// castles they can reach, the targets of a band alone and the groups of a
// province acting together.
#include <gtest/gtest.h>

#include <vector>

#include "season/independents.h"
#include "season_fixture.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// Province 0 held by the independents: castles 0..5 in a row 0-1-2-3-4-5,
// each band in its own castle.
class Independents : public ::testing::Test {
 protected:
  // Several tests call SetUp again inside their case loop, so it must rebuild the world from
  // nothing; bands left by the row before would otherwise stand in the castles.
  void SetUp() override {
    tw::blank_world();
    tw::set_runs({6, 3});
    st::install_recorders();
    GAME_END = 1;
    NENDO = 1560;
    // One call serves both directions: the band at castle 2 can later pick castle 1 as well as
    // castle 3.
    for (uint16_t s = 0; s < 5; ++s) tw::add_link(s, uint16_t(s + 1), 2);
    for (uint16_t s = 0; s < 6; ++s) {
      S[s].level = 5;
      S[s].level_max = 20;
      // Distinct band numbers make neighbouring castles foreign to each other, which is what stops
      // the fill; a test that wants two castles in one band sets the number itself.
      S[s].band = uint8_t(s);
    }
    K[0].plan_mark = 1;
  }
  // Forced draws outlive a test, so leftovers are dropped here before they can reach the next one.
  void TearDown() override { rnd_force({}); }
  // An independent corps at the castle whose generals hold these soldiers.
  uint16_t Band(uint16_t castle, std::initializer_list<uint16_t> soldiers, uint8_t status = 0) {
    // The list must hold one to four soldier counts. The corps is built from a braced list whose
    // length is fixed in the source, hence the switch, and its default branch reads gens[0] to
    // gens[3].
    std::vector<uint16_t> gens;
    for (uint16_t n : soldiers) gens.push_back(tw::add_general({.family = "野武士", .soldiers = n, .status = status}));
    uint16_t c = NONE16;
    switch (gens.size()) {
      case 1: c = tw::add_corps(NONE8, castle, {gens[0]}); break;
      case 2: c = tw::add_corps(NONE8, castle, {gens[0], gens[1]}); break;
      case 3: c = tw::add_corps(NONE8, castle, {gens[0], gens[1], gens[2]}); break;
      default: c = tw::add_corps(NONE8, castle, {gens[0], gens[1], gens[2], gens[3]}); break;
    }
    EXPECT_NE(c, NONE16);
    return c;
  }
  st::Flow flow;
};

// At level 0 the independents act in autumn and winter only, at level 2 in spring and summer too,
// and at level 1 a draw below 50 decides in those two seasons. The fixture starts with plan_mark
// 1, so the first row also shows that the step clears the mark.
TEST_F(Independents, TheActFlagFollowsSeasonAndDifficulty) {
  struct Case {
    uint8_t season, level;
    uint16_t draw;  // rnd(99) at level 1
    uint8_t acts;
  } cases[] = {
      {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 1}, {3, 0, 0, 1},
      {0, 1, 49, 1}, {0, 1, 50, 0}, {0, 2, 0, 1}, {1, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.season) * 10 + c.level);
    KISETU = c.season;
    GAME_LEVEL = c.level;
    // The rows that expect no draw force none; their draw column is not used.
    if (c.level == 1 && c.season < 2) rnd_force({c.draw});
    flow.Sequencer().Reset();
    flow.Sequencer().JumpNext(STEP_INDEPENDENTS);
    flow.BranchMainCommand();
    EXPECT_EQ(K[0].plan_mark, c.acts);
    EXPECT_EQ(PHASE, 5);
    rnd_force({});
  }
}

// The share is the independents' weight over the province's total in percent, and the mark is set
// at 40 or less and at 100. In the first row 0 + 2 stands against 1 + 2, so 2 of 5 gives 40; in
// the third 39 + 2 against 57 + 2 gives 41.
TEST_F(Independents, TheJointMarkComesWhereTheIndependentsAreWeakOrHoldAll) {
  // Provinces 2.. hold two castles each, the first independent, the second
  // clan 1's; a castle weighs its level + defence + 2 in the share.
  tw::set_runs({6, 3, 2, 2, 2, 2, 2, 2});
  tw::add_clan(1, tw::add_general({}));
  for (uint16_t s = 6; s <= 8; ++s) tw::own(s, 1);
  struct Case {
    const char* what;
    uint8_t indepLevel, clanLevel, clanDefence;
    bool clanCastle;  // false: both independent
    uint8_t before, mark;
  } cases[] = {
      {"2 of 5: 40 %", 0, 1, 0, true, 0, 1},
      {"the defence weighs too: 2 of 5", 0, 0, 1, true, 0, 1},
      {"41 of 100: 41 %", 39, 57, 0, true, 0, 0},
      {"200 of 202: 99 %", 198, 0, 0, true, 0, 0},
      {"both castles: 100 %", 5, 5, 0, false, 0, 1},
      {"a mark once set stays at 41 %", 39, 57, 0, true, 1, 1},
  };
  // Row i is played in province 2 + i, and one run of the step judges all rows at once. A new row
  // therefore needs another run of two castles in set_runs above.
  uint8_t p = 2;
  for (const Case& c : cases) {
    const uint16_t first = K[p].castle_first;
    S[first].level = c.indepLevel;
    S[first + 1].level = c.clanLevel;
    S[first + 1].defence = c.clanDefence;
    if (c.clanCastle) tw::own(uint16_t(first + 1), 1);
    K[p].indep_mark = c.before;
    ++p;
  }
  flow.Sequencer().Reset();
  flow.Sequencer().JumpNext(STEP_INDEPENDENTS);
  flow.BranchMainCommand();
  EXPECT_EQ(K[0].indep_mark, 1) << "all independent";
  EXPECT_EQ(K[1].indep_mark, 1) << "none independent: 0 % is at most 40 %";
  p = 2;
  // Walks the provinces in the same order as the loop that filled them, so row and province stay
  // paired.
  for (const Case& c : cases) EXPECT_EQ(K[p++].indep_mark, c.mark) << c.what;
}

// General a, with 40 soldiers, lies under half the cap of 100 and gains 10. General b is over that
// half, but 499 is still under 1000 x 50 / 100 = 500, and his growth is cut off there.
TEST_F(Independents, AnOrdinaryBandGrowsItsSoldiersGunsCastleAndProvisions) {
  K[0].koku = 1000;
  K[0].gun_level = 6;
  BUSYO_HEISI_MAX = 100;
  S[0].provisions = 50;
  const uint16_t c = Band(0, {40, 499});
  const uint16_t a = G[c].members[0], b = G[c].members[1];
  // With guns already in hand, b gets just the one gun that level 6 brings, while a also gets the
  // first gun of a general who has none.
  B[b].guns = 10;
  flow.phase_50(c);
  EXPECT_EQ(B[a].soldiers, 50) << "below half the cap";
  EXPECT_EQ(B[a].guns, 2) << "one for a band without guns, one more at level 6";
  EXPECT_EQ(B[b].soldiers, 500) << "below kokudaka x 50 / 100, then capped";
  EXPECT_EQ(B[b].guns, 11);
  EXPECT_EQ(S[0].level, 6);
  EXPECT_EQ(S[0].provisions, 55);
  // Once per castle and phase.
  flow.phase_50(c);
  EXPECT_EQ(S[0].level, 6);
  EXPECT_EQ(S[0].provisions, 55);
}

// The castle stands at its maximum of 0, so the usual step up, 5 to 6 in the test above, must not
// take it to 1.
TEST_F(Independents, ACastleWithoutAMaximumLevelDoesNotGrow) {
  S[0].level = 0;
  S[0].level_max = 0;
  const uint16_t c = Band(0, {10});
  flow.phase_50(c);
  EXPECT_EQ(S[0].level, 0);
}

TEST_F(Independents, TheFillStopsAtOtherBandsAndLeavesSeaRoutesAfterATyphoon) {
  // The sea link gives castle 0 a second way to castle 4, which by land lies behind the foreign
  // castles 2 and 3.
  tw::add_link(0, 4, 1, true);
  for (uint16_t s = 0; s < 6; ++s) Band(s, {10});
  S[1].band = 0;  // castle 1 belongs to the band of castle 0
  for (uint8_t typhoon : {0, 1}) {
    SCOPED_TRACE(typhoon);
    SYS_EVENT = typhoon ? SYS_EVENT_TYPHOON : 0;
    // A foreign castle next to the reached area is marked for attack and the fill does not pass
    // it. Castle 3 thus stays a plain castle of the province, and so does castle 4 once the
    // typhoon closes the sea link.
    doku_idou_set(0, 0);
    EXPECT_EQ(S[0].covert_mark, FILL_REACHED);
    EXPECT_EQ(S[1].covert_mark, FILL_REACHED);
    EXPECT_EQ(S[2].covert_mark, FILL_ATTACK);
    EXPECT_EQ(S[3].covert_mark, FILL_PROVINCE);
    EXPECT_EQ(S[4].covert_mark, typhoon ? FILL_PROVINCE : FILL_ATTACK);
    EXPECT_EQ(S[6].covert_mark, FILL_OUTSIDE);
  }
  SYS_EVENT = 0;
  // With 1 as the second argument other bands no longer stop the fill, so it runs along the whole
  // row to castle 5.
  doku_idou_set(0, 1);
  for (uint16_t s = 0; s < 6; ++s) EXPECT_EQ(S[s].covert_mark, FILL_REACHED) << s;
}

// Castle 1 would be marked for attack if the garrison of castle 0 were an ordinary one; status 9
// alone makes the difference.
TEST_F(Independents, ADormantGarrisonStartsNoAttack) {
  Band(0, {10}, 9);
  Band(1, {10});
  doku_idou_set(0, 0);
  EXPECT_EQ(S[1].covert_mark, FILL_PROVINCE);
}

TEST_F(Independents, ABandChoosesTheStrongestWeakerCastleAndNeedsOneHundredFiftySoldiers) {
  tw::add_clan(1, tw::add_general({}));
  // Castle 2 is the band's; castles 1 and 3 its neighbours.
  struct Case {
    // left is the garrison of castle 1 and right that of castle 3. The independents' soldiers
    // count one and a half times: 90 becomes 135, still under 150, so castle 3 wins over the 60 at
    // castle 1, while 250 becomes 375 and is too strong for 300.
    uint16_t own, left, right;
    uint16_t target;
  } cases[] = {
      {149, 10, 10, NONE16},  // too weak to attack at all
      {150, 60, 90, 3},       // both weaker: the stronger
      {300, 60, 250, 1},      // castle 3 (an unowned band's) counts 375
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    SetUp();
    const uint16_t me = Band(2, {c.own});
    Band(1, {c.left});
    Band(3, {c.right});
    tw::own(1, 1);  // a clan's castle counts its soldiers plainly
    flow.phase_51(me);
    EXPECT_EQ(G[me].target, c.target);
    // The acted flag goes with the target: a band that finds nothing to attack keeps its turn
    // open.
    EXPECT_EQ((G[me].flags & GF_ACTED) != 0, c.target != NONE16);
  }
}

// The ratio is the neighbour's strength in percent of the band's own, and the part above 100 is
// the chance. For 310 the ratio is 155, so even a draw of 0, which would win any chance, does not
// help.
TEST_F(Independents, AgainstOnlyStrongerCastlesABandTakesItsChanceByTheRatio) {
  // H = 200, the neighbour castle 3 (a clan's) holds 250: r = 125, taken when rnd(100) < 25.
  tw::add_clan(1, tw::add_general({}));
  struct Case {
    uint16_t neighbour, draw;
    bool attacks;
  } cases[] = {{250, 24, true}, {250, 25, false}, {310, 0, false}};  // 155 is beyond 150
  for (const Case& c : cases) {
    SCOPED_TRACE(c.neighbour * 100 + c.draw);
    SetUp();
    tw::add_clan(1, tw::add_general({}));
    const uint16_t me = Band(2, {200});
    Band(3, {c.neighbour});
    tw::own(3, 1);
    tw::own(1, 1);  // castle 1: a clan castle without soldiers
    S[1].level = S[1].defence = 0;
    rnd_force({c.draw});
    flow.phase_51(me);
    EXPECT_EQ(G[me].target, c.attacks ? 3 : NONE16);
    rnd_force({});
  }
}

TEST_F(Independents, SevenCorpsOfAJointProvinceFormGroupsOfThreeThreeAndOneBySoldiers) {
  K[0].indep_mark = 1;
  // Every castle of the province is the independents': nothing to attack,
  // so each group rallies on the weakest-built castle still free (0, 1, 2).
  std::vector<uint16_t> corps;
  const uint16_t soldiers[7] = {10, 70, 20, 60, 30, 50, 40};
  // i % 5 puts two corps into castles 0 and 1 and one into castles 2 to 4, so the groups have to
  // be gathered from several castles.
  for (int i = 0; i < 7; ++i) corps.push_back(Band(uint16_t(i % 5), {soldiers[i]}));
  // Rising levels make the order of the rallying castles certain: 0 is the weakest built, then 1,
  // then 2.
  for (uint16_t s = 0; s < 6; ++s) S[s].level = uint8_t(10 + s);
  for (uint16_t c : corps) G[c].flags = 0x02;
  flow.phase_52(corps[0]);
  // Regrouping moves generals between corps, so a corps number noted earlier says nothing
  // afterwards. The general is found by his soldiers instead, which works because the seven counts
  // differ.
  auto corps_of = [&](uint16_t n) {
    for (uint16_t c : corps)
      for (uint16_t g : G[c].members)
        if (g != NONE16 && B[g].soldiers == n) return c;
    return NONE16;
  };
  struct Group {
    std::vector<uint16_t> soldiers;
    uint16_t castle;
  } groups[] = {{{70, 60, 50}, 0}, {{40, 30, 20}, 1}, {{10}, 2}};
  for (const Group& g : groups) {
    SCOPED_TRACE(g.castle);
    const uint16_t c = corps_of(g.soldiers[0]);
    // Stops the test here, since NONE16 must not be used as an index into G below.
    ASSERT_NE(c, NONE16);
    for (uint16_t n : g.soldiers) EXPECT_EQ(corps_of(n), c) << n;
    EXPECT_EQ(G[c].castle, g.castle);
    EXPECT_EQ(G[c].flags & 0x03, GF_ACTED) << "an order taken, the joint mark spent";
    EXPECT_EQ(G[c].target, NONE16) << "rallying, not attacking";
  }
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Independents, AJointGroupStagesNextToItsTargetAndTheGarrisonMarchesTogether) {
  K[0].indep_mark = 1;
  const uint16_t lord = tw::add_general({.soldiers = 100});
  tw::add_clan(1, lord);
  tw::own(5, 1);
  ASSERT_NE(tw::add_corps(1, 5, {lord}), NONE16);
  const uint16_t a = Band(3, {120});
  const uint16_t b = Band(4, {90});
  // The generals are remembered rather than the corps, because regrouping may empty one of the two
  // corps.
  const uint16_t ga = G[a].members[0], gb = G[b].members[0];
  for (uint16_t c : {a, b}) G[c].flags = 0x02;
  flow.phase_52(a);
  // Together 210 against 100: castle 5, staged from castle 4, its only link;
  // there the two bands are regrouped into one corps.
  const uint16_t c = B[ga].corps;
  EXPECT_EQ(B[gb].corps, c);
  EXPECT_EQ(G[c].castle, 4);
  EXPECT_EQ(G[c].target, 5);
  EXPECT_EQ(G[c].flags & GF_ACTED, GF_ACTED);
  EXPECT_EQ(siro_gundan(3), 0);
  EXPECT_EQ(siro_gundan(4), 1);
  EXPECT_TRUE(tw::world_consistent());
}

// The six generals of both corps are sorted by soldiers, strongest first, and dealt out again. The
// first corps is filled to four before the second gets the remaining two.
TEST_F(Independents, RegroupingDealsTheGeneralsFourToACorpsByTheirSoldiers) {
  const uint16_t a = Band(0, {10, 50, 30});
  const uint16_t b = Band(0, {40, 20, 60});
  G[a].morale = 60;
  G[b].morale = 90;
  flow.phase_52a_sub(0);
  std::vector<uint16_t> first, second;
  for (uint16_t g : G[a].members)
    if (g != NONE16) first.push_back(B[g].soldiers);
  for (uint16_t g : G[b].members)
    if (g != NONE16) second.push_back(B[g].soldiers);
  EXPECT_EQ(first, (std::vector<uint16_t>{60, 50, 40, 30}));
  EXPECT_EQ(second, (std::vector<uint16_t>{20, 10}));
  // Morale weighted by soldiers: (60x90 + 50x60 + 40x90 + 30x60) / 180 = 76.
  EXPECT_EQ(G[a].morale, 76);
  EXPECT_EQ(G[b].morale, (20 * 90 + 10 * 60) / 30);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Independents, RegroupingDeletesACorpsLeftWithoutGenerals) {
  const uint16_t a = Band(0, {10, 50});
  const uint16_t b = Band(0, {40, 20});
  // Four generals fit into one corps, so a takes them all and b, left empty, must vanish from the
  // castle's garrison as well.
  flow.phase_52a_sub(0);
  EXPECT_EQ(G[b].members[0], NONE16);
  EXPECT_EQ(G[b].castle, NONE16);
  EXPECT_EQ(siro_gundan(0), 1);
  EXPECT_EQ(S[0].garrison[0], a);
  EXPECT_TRUE(tw::world_consistent());
}

// The weights add up to 0 here, so a weighted mean would divide by zero; the result is (40 + 80) /
// 2 = 60.
TEST_F(Independents, RegroupingOfGeneralsWithoutSoldiersTakesThePlainMeanOfMorale) {
  const uint16_t a = Band(0, {0});
  const uint16_t b = Band(0, {0});
  G[a].morale = 40;
  G[b].morale = 80;
  flow.phase_52a_sub(0);
  EXPECT_EQ(G[a].morale, 60);
}

}  // namespace
