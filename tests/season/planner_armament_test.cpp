// The computer clans' armament turn: the planning mode, the reserves, the
// courted clans, the attackable castles, recruiting, guns and organisation.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "season/planner_armament.h"
#include "season/planner_common.h"
#include "season/season_flow.h"
#include "season/season_tables.h"
#include "season_fixture.h"
#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// Clan 2 of the standard fixture acts; the player is clan 1.
class Armament : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    DAIMYO = 2;
    SINKO = 1;
    KISETU = 0;
    NENDO = 1560;
  }
  void TearDown() override { rnd_force({}); }
  DAIMYO_DATA& d() { return D[2]; }
  tw::Fixture f;
};

struct ModeCase {
  uint16_t bhm;
  uint8_t season, rate, temperament, sinko;
  uint8_t mode;
};

TEST_F(Armament, PlanningModeFollowsTheArmyAgainstItsCeilings) {
  // Clan 2 has six generals with 180 soldier units; a large kokudaka keeps
  // the troop ceiling out of the way, so the generals' ceiling decides.
  const ModeCase cases[] = {
      {33, 0, 79, 0, 1, 0},   // above 90 %: spring follows the rate
      {33, 0, 80, 0, 1, 1},
      {33, 2, 50, 0, 1, 1},   // above 90 % in autumn
      {34, 0, 79, 0, 1, 0},   // at 90 % exactly is not above it: between the marks
      {34, 0, 80, 0, 1, 1},
      {100, 0, 50, 0, 1, 2},  // far below: a small army to rebuild
      {100, 0, 50, 0, 0, 0},  // ... but never in the first stage of the age
      {100, 3, 50, 0, 0, 1},
      {100, 3, 50, 0, 1, 1},
      {50, 0, 80, 2, 1, 1},   // temperament 2 puts the mark at half
      {100, 0, 80, 2, 1, 2},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "bhm " << c.bhm << " season " << int(c.season) << " rate " << int(c.rate)
                                    << " t " << int(c.temperament) << " sinko " << int(c.sinko));
    BUSYO_HEISI_MAX = c.bhm;
    KISETU = c.season;
    SINKO = c.sinko;
    d().koku = 60000;
    d().mobil_rate = c.rate;
    d().temperament = c.temperament;
    d().plan_mode = 9;
    phase_223();
    EXPECT_EQ(d().plan_mode, c.mode);
  }
}

struct DiplomacyCase {
  uint8_t sinko, temperament, cp;
  uint32_t money;
  uint8_t cp_reserve;
  int32_t money_reserve;
};

TEST_F(Armament, DiplomacyReserveTakesWhatCpAndMoneyAllow) {
  const DiplomacyCase cases[] = {
      {0, 0, 10, 1000, 0, 0},     // first stage, calm clan: nothing for diplomacy
      {0, 1, 10, 1000, 1, 50},
      {1, 2, 10, 250, 2, 200},    // the money allows two units of 100
      {2, 2, 3, 10000, 3, 600},   // the CP allows three
      {2, 0, 0, 10000, 0, 0},
  };
  for (const DiplomacyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.sinko) << "/" << int(c.temperament));
    phase_221();
    SINKO = c.sinko;
    d().temperament = c.temperament;
    d().cp = c.cp;
    d().money = c.money;
    phase_225();
    EXPECT_EQ(d().cp_reserve[2], c.cp_reserve);
    EXPECT_EQ(+d().reserve_diplomacy, c.money_reserve);
    EXPECT_EQ(d().cp, c.cp - c.cp_reserve);
    EXPECT_EQ(+d().money, c.money - uint32_t(c.money_reserve));
  }
}

TEST_F(Armament, ResetGrowsCpByAQuarterAndClearsTheSeasonsPlans) {
  d().cp = 240;
  d().courted[0] = 3;
  d().targets[0] = 1;
  d().cp_reserve[3] = 7;
  d().reserve_ops = 99;
  phase_221();
  EXPECT_EQ(d().cp, 255) << "the quarter is capped at the byte";
  EXPECT_EQ(d().courted[0], NONE8);
  EXPECT_EQ(d().targets[0], NONE8);
  EXPECT_EQ(d().cp_reserve[3], 0);
  EXPECT_EQ(+d().reserve_ops, 0);
  d().cp = 9;
  phase_221();
  EXPECT_EQ(d().cp, 11);
}

TEST_F(Armament, AClanWhoseHeadLeadsNoCorpsSitsTheTurnOut) {
  st::Flow flow;
  const uint16_t head = d().head;
  del_busyo(head);
  gund_busyo_sort(f.corps2[0]);
  d().head = head;
  d().cp = 20;
  d().money = 500;
  flow.phase_22();
  EXPECT_EQ(d().cp, 20);
  EXPECT_EQ(+d().money, 500u);
}

TEST_F(Armament, AFullTurnNeverOverdrawsAndReturnsTheArmamentReserve) {
  st::Flow flow;
  for (uint32_t money : {0u, 7u, 300u, 99999u})
    for (uint8_t cp : {0, 1, 5, 60, 200}) {
      SCOPED_TRACE(testing::Message() << "money " << money << " cp " << int(cp));
      f = tw::build_fixture();
      DAIMYO = 2;
      SINKO = 1;
      GAME_LEVEL = 2;
      d().cp = cp;
      d().money = money;
      const uint64_t before = money;
      flow.phase_22();
      EXPECT_EQ(d().cp_reserve[0], 0);
      EXPECT_LE(+d().money, before);
      const int total = d().cp + d().cp_reserve[1] + d().cp_reserve[2] + d().cp_reserve[3] + d().cp_reserve[4];
      EXPECT_LE(total, std::min(255, cp * 5 / 4));
      EXPECT_GE(+d().reserve_diplomacy, 0);
      EXPECT_GE(+d().reserve_move, 0);
      EXPECT_GE(+d().reserve_ops, 0);
      for (uint16_t g : d().corps)
        if (g != NONE16) {
          EXPECT_EQ(G[g].flags & GF_ACTED, 0);
        }
      EXPECT_TRUE(tw::world_consistent());
    }
}

TEST_F(Armament, CpSplitGivesTheLargerHalfToTheArmament) {
  for (uint8_t cp : {0, 1, 7, 10}) {
    d().cp = cp;
    phase_22c();
    EXPECT_EQ(d().cp_reserve[1], cp / 2);
    EXPECT_EQ(d().cp_reserve[0], cp - cp / 2);
    EXPECT_EQ(d().cp, 0);
  }
}

TEST_F(Armament, MoveAndOperationsReservesAreKeptOnlyOutsideTheRebuildMode) {
  d().koku = 1000;
  d().level = 1;  // two money a move
  d().temperament = 0;
  for (uint8_t mode : {1, 2}) {
    SCOPED_TRACE(int(mode));
    phase_221();
    d().plan_mode = mode;
    d().cp = 10;
    d().money = 1000;
    phase_227();
    phase_229();
    if (mode == 2) {
      EXPECT_EQ(d().cp_reserve[3], 0);
      EXPECT_EQ(+d().reserve_ops, 0);
      EXPECT_EQ(+d().money, 1000u);
    } else {
      // 1000 / 800 + 4 = 5, but only three corps.
      EXPECT_EQ(d().cp_reserve[3], 3);
      EXPECT_EQ(+d().reserve_move, 6);
      EXPECT_EQ(d().cp, 7);
      EXPECT_EQ(+d().money + uint32_t(+d().reserve_move + +d().reserve_ops), 1000u);
    }
  }
}

TEST_F(Armament, OperationsReservePassesOverCorpsItCannotAfford) {
  // Both corps of castle 2 are ready; the larger costs more than half the money.
  BUSYO_HEISI_MAX = 20;
  d().koku = 4000;
  d().level = 5;
  phase_221();
  d().plan_mode = 1;
  d().money = 5;  // the 80-unit corps costs 8, the 40-unit one 4
  phase_229();
  EXPECT_EQ(+d().reserve_ops, 0) << "neither may take more than half the money";
  d().money = 12;
  phase_229();
  // 80, 60 and 40 units cost 8, 6 and 4: the first is passed over, the
  // second paid, the third no longer affordable.
  EXPECT_EQ(+d().reserve_ops, 6);
  EXPECT_EQ(+d().money, 6u);
}

TEST_F(Armament, CourtedClansVassalsFirstThenByTheTierTable) {
  // Clan 2 (level 1) borders clans 1 and 3; clan 4 lives far away.
  tw::add_clan(4, tw::add_general({.family = "遠山", .status = 1}), 0);
  tw::own(30, 4);
  tw::add_corps(4, 30, {D[4].head});
  tw::make_vassal(2, 3);
  tw::settle();
  D[1].koku = 1000;  // far the largest: tier 1
  D[4].koku = 400;   // tier 3
  phase_221();
  d().rel_threshold = 70;
  d().temperament = 2;
  d().relation[1] = 60;
  d().relation[4] = 90;
  d().cp_reserve[2] = 3;
  phase_226();
  EXPECT_EQ(d().courted[0], 3) << "the vassal comes first";
  EXPECT_EQ(d().courted[1], 1) << "then the neighbour";
  EXPECT_EQ(d().courted[2], NONE8) << "a far clan is out of reach below level 4";
  // At level 4 the whole country is in reach.
  d().level = 4;
  phase_221();
  d().rel_threshold = 70;
  d().temperament = 2;
  d().cp_reserve[2] = 3;
  phase_226();
  EXPECT_NE(std::find(d().courted, d().courted + 10, 4), d().courted + 10);
  // Only as many as the reserve.
  phase_221();
  d().cp_reserve[2] = 1;
  phase_226();
  EXPECT_EQ(d().courted[0], 3);
  EXPECT_EQ(d().courted[1], NONE8);
}

TEST_F(Armament, AClanWithoutKokudakaCourtsOnlyItsVassals) {
  tw::make_vassal(2, 3);
  phase_221();
  d().koku = 0;
  d().cp_reserve[2] = 5;
  d().relation[1] = 99;
  phase_226();
  EXPECT_EQ(d().courted[0], 3);
  EXPECT_EQ(d().courted[1], NONE8);
}

TEST_F(Armament, AttackableCastlesSpareCourtedClansFriendsAndDormantBands) {
  phase_221();
  d().rel_threshold = 70;
  d().relation[1] = 70;
  d().relation[3] = 20;
  B[G[f.indep].members[0]].status = 9;  // castle 8 holds a dormant band
  S[9].owner = NONE8;                   // an empty castle
  phase_22x();
  EXPECT_EQ(S[0].may_attack, 0) << "the player's relation reaches the threshold";
  EXPECT_EQ(S[6].may_attack, 1);
  EXPECT_EQ(S[8].may_attack, 0);
  EXPECT_EQ(S[9].may_attack, 1);
  EXPECT_EQ(S[2].may_attack, 0) << "own castle";
  SINKO = 2;
  phase_22x();
  EXPECT_EQ(S[0].may_attack, 1) << "the last stage ignores the threshold";
  d().courted[0] = 1;
  phase_22x();
  EXPECT_EQ(S[0].may_attack, 0) << "a courted clan is never attacked";
}

TEST_F(Armament, RecruitsFillTheEmptiestGeneralsFirstAndCutWithTheMoney) {
  // Province 3 (castles 9..11) is clan 2's alone, with one corps of two.
  tw::own(9, 2);
  const uint16_t head = tw::add_general({.soldiers = 60});
  const uint16_t retainer = tw::add_general({.soldiers = 20});
  const uint16_t corps = tw::add_corps(2, 9, {head, retainer});
  K[3].koku = 100;
  K[3].koku_max = 100;
  tw::settle();
  K[0].sentiment = K[1].sentiment = 0;  // nothing to raise elsewhere
  d().cp = 5;
  d().money = 1;
  // One draw for each of provinces 0, 1 and 3, then the sentiment loss's:
  // recruits 100 % × 100 × 100 × 60 / 10^6 = 60 units in province 3.
  rnd_force({0, 0, 50, 0});
  phase_228();
  EXPECT_EQ(rnd_forced_left(), 0u);
  // One money buys ten units, all to the emptiest general.
  EXPECT_EQ(+d().money, 0u);
  EXPECT_EQ(B[retainer].soldiers, 30);
  EXPECT_EQ(B[head].soldiers, 60);
  EXPECT_EQ(d().cp, 4);
  EXPECT_EQ(K[3].koku, 94) << "charged for the sixty units called up, not the ten raised";
  EXPECT_EQ(K[3].sentiment, 53) << "60 - (20 x 60 / 10) x 60 / (100 x 10)";
  EXPECT_EQ(G[corps].morale, (80 * 80 + 10 * 50) / 90);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Armament, TheProvincePaysForTheWholeLevyWhateverThePurseRaises) {
  // Province 3: kokudaka 1000, sentiment 60, clan 2's alone, two corps of four
  // empty generals (room for 800 units). The levy is 100 % x 1000 x 100 x 60 /
  // 10^6 = 600 units; the sentiment loses (20 x 600 / 10) x 60 / (1000 x 10) = 7
  // and the kokudaka 600 / 10 = 60, however many of the men the money pays for.
  const struct {
    uint32_t money, money_left, raised;
  } cases[] = {
      {20, 0, 200},   // 60 money due: twenty pays for 200 units
      {60, 0, 600},   // exactly the cost: no cut
      {100, 40, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "money " << c.money);
    SetUp();
    tw::own(9, 2);
    const uint16_t a = tw::add_corps(2, 9, {tw::add_general(), tw::add_general(), tw::add_general(), tw::add_general()});
    const uint16_t b = tw::add_corps(2, 9, {tw::add_general(), tw::add_general(), tw::add_general(), tw::add_general()});
    K[3].koku = K[3].koku_max = 1000;
    tw::settle();
    K[0].sentiment = K[1].sentiment = 0;  // nothing to raise elsewhere
    d().cp = 1;
    d().money = c.money;
    rnd_force({0, 0, 50, 0});
    phase_228();
    EXPECT_EQ(rnd_forced_left(), 0u);
    EXPECT_EQ(K[3].sentiment, 53);
    EXPECT_EQ(K[3].koku, 940);
    EXPECT_EQ(+d().money, c.money_left);
    EXPECT_EQ(d().cp, 0);
    EXPECT_EQ(uint32_t(gundan_heisi(a)) + gundan_heisi(b), c.raised);
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Armament, UprisingLandsNeedMoreSentimentInTheirYears) {
  struct Case {
    uint16_t year;
    uint8_t province;
    unsigned level;
  } cases[] = {{1549, 15, 0}, {1550, 15, 0}, {1551, 15, 1}, {1566, 15, 4}, {1570, 15, 4}, {1571, 15, 3},
               {1585, 15, 1}, {1586, 15, 0}, {1566, 16, 3}, {1566, 14, 0}};
  for (const Case& c : cases) {
    NENDO = c.year;
    EXPECT_EQ(planner::uprising_level(c.province), c.level) << c.year << " " << int(c.province);
  }
}

TEST_F(Armament, GunsGoFirstToEveryUnarmedGeneralAndNeverPastTheSoldiers) {
  K[3].gun_level = 7;  // ten units on sale
  const uint16_t corps = f.corps2[0];
  // Clan 2's first corps alone in province 3.
  tw::own(9, 2);
  gundan_move(corps, 2, 9);
  const uint16_t head = G[corps].members[0], retainer = G[corps].members[1];
  B[retainer].soldiers = 0;
  d().cp = 10;
  d().money = 100;
  phase_22a();
  EXPECT_EQ(K[3].guns_bought, 1);
  EXPECT_EQ(B[retainer].guns, 0) << "no soldiers to carry guns";
  EXPECT_EQ(B[head].guns, 10);
  EXPECT_EQ(d().cp, 7);
  EXPECT_EQ(+d().money, 40u);
  for (uint16_t g : G[corps].members)
    if (g != NONE16) {
      EXPECT_LE(B[g].guns, B[g].soldiers);
    }
  // The province bought from is not bought from again in the turn.
  phase_22b();
  EXPECT_EQ(+d().money, 40u);
}

TEST_F(Armament, PoorGunProvincesAreNeverBoughtFrom) {
  K[1].gun_level = 1;
  d().cp = 50;
  d().money = 1000;
  phase_22a();
  EXPECT_EQ(+d().money, 1000u);
}

TEST_F(Armament, RegroupingFillsCorpsFourAtATimeAndDeletesTheEmptied) {
  // Castle 4 holds 3 generals in one corps; add two more corps of 1.
  const uint16_t a = tw::add_general({.war = 90, .soldiers = 10});
  const uint16_t b = tw::add_general({.war = 10, .soldiers = 10});
  S[4].garrison[1] = NONE16;
  const uint16_t c1 = tw::add_corps(2, 4, {a});
  const uint16_t c2 = tw::add_corps(2, 4, {b});
  ASSERT_NE(c1, NONE16);
  ASSERT_NE(c2, NONE16);
  phase_22e_sub(4);
  EXPECT_EQ(siro_gundan(4), 2);
  EXPECT_EQ(gund_busyo_su(S[4].garrison[0]), 4);
  EXPECT_EQ(gund_busyo_su(S[4].garrison[1]), 1);
  EXPECT_EQ(B[b].corps, S[4].garrison[1]) << "the weakest is left for the second corps";
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Armament, TheHeadAlwaysLeadsTheFirstCorpsOfHisCastle) {
  const uint16_t star = tw::add_general({.war = 200, .intel = 200, .loyalty = 150});
  S[2].garrison[2] = NONE16;
  tw::add_corps(2, 2, {star});
  phase_22e_sub(2);
  EXPECT_EQ(G[S[2].garrison[0]].members[0], d().head);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Armament, SubmittedCorpsAreLeftAlone) {
  G[f.corps2[1]].flags |= GF_SUBMITTED;
  const uint16_t only = G[f.corps2[1]].members[0];
  phase_22e_sub(2);
  EXPECT_EQ(G[f.corps2[1]].members[0], only);
  EXPECT_EQ(gund_busyo_su(f.corps2[1]), 1);
  EXPECT_TRUE(tw::world_consistent());
}

// Two corps lent to clan 4 stand with its head in castle 5. When the castle is
// clan 4's, its regrouping takes them apart with its head's corps, as any of its
// own: five generals fill the head's corps and one more, and the third corps is
// dissolved off clan 4's list. When it is clan 2's, clan 2 leaves them to their
// borrower (and the corps of clan 2 its head leads, a submitted one).
TEST_F(Armament, ARegroupingTakesApartOnlyTheCorpsItsClanLists) {
  for (uint8_t host : {tw::LentAbroad::kBorrower, uint8_t(2)}) {
    SCOPED_TRACE(int(host));
    f = tw::build_fixture();
    const tw::LentAbroad w = tw::lend_abroad(host, 5, 2);
    ASSERT_EQ(w.lent.size(), 2u);
    const std::vector<uint16_t> before[2] = {tw::members(w.lent[0]), tw::members(w.lent[1])};
    DAIMYO = host;
    phase_22e();
    if (host == tw::LentAbroad::kBorrower) {
      EXPECT_EQ(siro_gundan(5), 2);
      EXPECT_EQ(G[S[5].garrison[0]].members[0], w.head);
      EXPECT_EQ(siro_busyo(5), 5);
      EXPECT_EQ(G[w.lent[1]].members[0], NONE16);
      EXPECT_EQ(daim_gund(host, w.lent[1]), NONE16);
    } else {
      EXPECT_EQ(tw::members(w.lent[0]), before[0]);
      EXPECT_EQ(tw::members(w.lent[1]), before[1]);
      EXPECT_EQ(tw::garrison(5), (std::vector<uint16_t>{w.served, w.lent[0], w.lent[1]}));
    }
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Armament, CastleWorksStopAtTheLevelCapOfTheClan) {
  for (uint16_t s : {2, 4, 5}) S[s].provisions = 95;
  S[4].level = 13;  // above 6 × level 1 + 6
  S[4].level_max = 30;
  d().money = 100000;
  d().cp_reserve[0] = 10;
  const uint8_t before = S[4].level;
  phase_22f();
  EXPECT_EQ(S[4].level, before);
  EXPECT_GT(S[2].level + S[5].level, 10) << "the others are worked on";
}

TEST_F(Armament, MobilisationRateRisesOnlyByTheClansOwnStep) {
  d().cp_reserve[0] = 10;
  d().mobil_rate = 10;
  NENDO = 1580;
  d().reform_step = 0;
  phase_22g();
  EXPECT_EQ(d().mobil_rate, 10);
  d().reform_step = 7;
  phase_22g();
  EXPECT_EQ(d().mobil_rate, 17);
  EXPECT_EQ(d().cp_reserve[0], 5);
  d().koku = 0;  // no measure against the largest clan
  phase_22g();
  EXPECT_EQ(d().mobil_rate, 17);
}

TEST_F(Armament, StipendRaisesStopAt250) {
  const uint16_t g = G[f.corps2[1]].members[0];
  B[g].stipend = 248;
  B[g].loyalty = 50;
  B[g].vigour = 60;
  K[1].koku = 20000;  // the stipend stays within a twentieth of the kokudaka
  d().level = 5;
  d().cp_reserve[0] = 3;
  phase_22h();
  EXPECT_EQ(B[g].stipend, 250);
  EXPECT_GT(B[g].loyalty, 50);
}

TEST_F(Armament, RetirementSparesTheAbleRetainer) {
  const uint16_t able = G[f.corps2[1]].members[0];
  const uint16_t weak = G[f.corps2[2]].members[0];
  B[able].age = B[weak].age = 60;
  B[able].war = 75;
  B[able].intel = 30;
  B[able].politics = 10;  // 7 + 3 + 1 = 11
  B[weak].war = B[weak].intel = B[weak].politics = 30;
  char before[12];
  std::memcpy(before, B[able].family, 12);
  d().cp_reserve[0] = 5;
  phase_22i();
  EXPECT_EQ(std::memcmp(before, B[able].family, 12), 0);
  EXPECT_EQ(B[able].age, 60);
  EXPECT_NE(B[weak].age, 60) << "the weak one hands over to a successor";
}

}  // namespace

namespace {

TEST_F(Armament, TheAgeAdvancesWithTheLargestClanAndPrunesAmbitionsOnce) {
  SINKO = 0;
  K[2].koku = 3000;  // clan 3 now holds 2000
  d().aims[1] = 2;   // nothing of it is clan 2's
  d().aims[2] = 1;   // two thirds are
  sinko_advance();
  EXPECT_EQ(SINKO, 1);
  EXPECT_EQ(d().aims[1], NONE8);
  EXPECT_EQ(d().aims[2], 1);
  d().aims[3] = 2;
  sinko_advance();
  EXPECT_EQ(SINKO, 1);
  EXPECT_EQ(d().aims[3], 2) << "only the first step of the age prunes";
  K[2].koku = 9000;
  sinko_advance();
  EXPECT_EQ(SINKO, 2);
}

struct ShareCase {
  uint8_t temperament;
  uint32_t money;
  bool provisioned;
};

TEST_F(Armament, ACastleActionSpendsOnlyTheTempersShareOfTheMoney) {
  // Provisions for castle 4 (level 5, no bonus) cost 5 × (level 1 + 1) = 10.
  const ShareCase cases[] = {{0, 24, false}, {0, 25, true}, {2, 16, false}, {2, 17, true}};
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.temperament) << " " << c.money);
    f = tw::build_fixture();
    DAIMYO = 2;
    for (uint16_t s : {2, 4, 5}) {
      S[s].provisions = 95;
      S[s].level = S[s].level_max;
    }
    S[4].provisions = 50;
    S[4].level = S[4].level_max = 5;
    d().temperament = c.temperament;
    d().money = c.money;
    d().cp_reserve[0] = 1;
    phase_22f();
    EXPECT_EQ(S[4].provisions, c.provisioned ? 60 : 50);
    EXPECT_EQ(+d().money, c.provisioned ? c.money - 10 : c.money);
  }
}

TEST_F(Armament, ACastleFoughtOverLastSeasonIsWorkedOnFirst) {
  for (uint16_t s : {2, 4, 5}) S[s].provisions = 50;
  S[5].move_cost = 1;  // the battle mark
  d().money = 100000;
  d().cp_reserve[0] = 1;
  phase_22f();
  EXPECT_EQ(S[5].provisions, 60);
  EXPECT_EQ(S[4].provisions, 50);
}

}  // namespace
