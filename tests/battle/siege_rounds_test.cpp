// The siege's rounds: prices, the will to fight, the length of the siege, the
// computer's choice of command, the end of a round and what the siege leaves.
#include <gtest/gtest.h>

#include "battle/siege_rules.h"
#include "battle/siege_screen.h"
#include "siege_fixture.h"
#include "world/queries.h"

namespace {

using sf::Member;

class SiegeRounds : public ::testing::Test {
 protected:
  // An empty list drops draws that a test forced but did not use, so they cannot reach the next
  // test.
  void TearDown() override { rnd_force({}); }
  BattleClient client{nullptr};
};

struct PriceCase {
  const char* name;
  uint8_t atkClan, defClan;
  uint8_t atkLevel, defLevel;
  int atkGenerals;
  uint16_t encircle, betray;
};

// Encirclement costs the attacker's level times half his generals, rounded down: level 2 with five
// gives 2 × 2 = 4, level 5 with one gives 5 × 0. Betrayal adds a part for each side, where levels
// 0 to 5 give 10, 20, 40, 60, 100 and 200 and a side without a clan gives 10.
TEST_F(SiegeRounds, PricesOfEncirclementAndBetrayal) {
  const PriceCase cases[] = {
      {"clan level 2 with five generals", 1, 2, 2, 3, 5, 4, 40 + 60},
      {"clan level 0 encircles for nothing", 1, 2, 0, 5, 4, 0, 10 + 200},
      {"one general pays nothing", 1, 2, 5, 0, 1, 0, 200 + 10},
      {"independents pay nothing", NONE8, 2, 0, 1, 4, 0, 10 + 20},
      {"against independents the defender's part is 10", 1, NONE8, 4, 0, 2, 4, 100 + 10},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world(c.atkClan, c.defClan);
    if (valid_clan(c.atkClan)) D[c.atkClan].level = c.atkLevel;
    if (valid_clan(c.defClan)) D[c.defClan].level = c.defLevel;
    // A group has four places, so a fifth general opens group 1. BS numbers the places straight
    // through: group g starts at BS[side][4 × g].
    sf::group(ATK, 0, std::vector<Member>(std::min(c.atkGenerals, 4)));
    if (c.atkGenerals > 4) sf::group(ATK, 1, std::vector<Member>(c.atkGenerals - 4));
    sf::group(DEF, 0, {{}});
    EXPECT_EQ(houi_hiyou(ATK), c.encircle);
    EXPECT_EQ(naio_hiyou(), c.betray);
  }
}

// phase_880 takes the fallen out of the corps records and sets the will from those left; phase_885
// puts them back. In between, a fallen general's record still names a corps that no longer lists
// him, so consistency is checked after the write-back.
TEST_F(SiegeRounds, WillToFightFromTheCorpsAndTheFallenTakenOut) {
  sf::world();
  const uint16_t corps = sf::group(ATK, 0, {{.war = 100, .intel = 60}, {}, {}}, -1);
  G[corps].morale = 100;
  G[corps].fatigue = 20;
  const uint16_t fallen = sf::gen(ATK, 1);
  // He is the middle one of three, so taking him out must leave a gap and not move the third
  // general up.
  BS[ATK][1].fate = 2;
  const uint16_t lost = sf::group(DEF, 1, {{}, {}}, -1);
  BS[DEF][4].fate = BS[DEF][5].fate = 2;

  client.phase_880();
  // Military (100 + 100) / 20 = 10, intelligence (60 + 60) / 20 = 6, with the
  // fallen general already gone from the corps.
  EXPECT_EQ(BS[ATK][0].spirit, (10 + 6 + 100) * 80 / 100);
  EXPECT_EQ(BS[ATK][0].spirit_max, BS[ATK][0].spirit);
  EXPECT_EQ(G[corps].members[1], NONE16);
  EXPECT_EQ(B[fallen].corps, corps);
  EXPECT_EQ(BS[DEF][4].spirit, 0) << "a group with no survivor has no will";
  EXPECT_EQ(G[lost].members[0], NONE16);

  // The write-back finds every fallen general in the slot he left.
  client.phase_885();
  EXPECT_EQ(G[corps].members[1], fallen);
  EXPECT_EQ(G[lost].members[0], sf::gen(DEF, 4));
  EXPECT_EQ(G[lost].members[1], sf::gen(DEF, 5));
  EXPECT_TRUE(sf::consistent());
}

struct RoundCase {
  const char* name;
  uint8_t atkClan;
  uint8_t rate, intel;
  uint16_t draw;
  int16_t rounds;
};

// At the longest, rate 100 gives 4, the fixed part 1 and the roll (100 + 20 × 20) / 40 = 12,
// together 17; intelligence counts as (200 + 200) / 20 = 20. Rate 50 gives 2.
TEST_F(SiegeRounds, LengthOfTheSiegeAndTheRelationItCosts) {
  const RoundCase cases[] = {
      {"shortest", 1, 0, 0, 0, 1},
      {"longest", 1, 100, 200, 100, 17},
      {"rate and roll", 1, 50, 50, 100, 2 + 1 + (100 + 20 * 5) / 40},
      {"independents have no rate", NONE8, 0, 100, 60, 1 + (60 + 20 * 10) / 40},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world(c.atkClan);
    if (valid_clan(c.atkClan)) D[c.atkClan].mobil_rate = c.rate;
    // Without will the attacker withdraws in the first round, so ROUND stays.
    sf::group(ATK, 0, {{.intel = c.intel}, {.intel = c.intel}}, 0);
    sf::group(DEF, 0, {{}, {}, {}});
    rnd_force({c.draw});
    client.phase_883();
    EXPECT_EQ(ROUND, c.rounds);
    EXPECT_EQ(K_STATUS, KS_ATK_WITHDRAW);
    if (valid_clan(c.atkClan)) {
      EXPECT_EQ(D[1].relation[2], 50 - 5);
      EXPECT_EQ(D[2].relation[1], 50 - 5);
    }
  }
  // From 4 the usual loss of 5 would give -1, so this pass meets the lower bound on both sides.
  sf::world();
  D[1].relation[2] = D[2].relation[1] = 4;
  sf::group(ATK, 0, {{}, {}}, 0);
  sf::group(DEF, 0, {{}, {}, {}});
  client.phase_883();
  EXPECT_EQ(D[1].relation[2], 1) << "the relation never falls below 1";
  EXPECT_EQ(D[2].relation[1], 1);
}

// The expected command is 0 for assault, 1 for encirclement, 2 for betrayal and 3 for withdrawal.
// The level is the castle's; the attacking clan's is fixed at 2.
struct ChoiceCase {
  const char* name;
  uint8_t atkClan;
  std::vector<uint16_t> soldiers;  // attacking group 0, one general each
  int16_t will;
  int16_t round;
  uint32_t money;
  uint8_t level;
  uint8_t expected;
};

// Against a weight of 37500, 50 soldiers stand between once and twice, 30 below and 100 at twice
// or more. Betrayal costs 40 + 40, more than the 50 in one case, while a lone general encircles
// for nothing. The cases with money 1 therefore use two generals, whose encirclement costs 2.
TEST_F(SiegeRounds, TheComputerAttackersCommand) {
  // Each general: military and intelligence 5 (50 + 50) / 20; morale 100; the
  // castle's weight D = level 5 × quality 5 × 1500 = 37500; stance 0.
  const ChoiceCase cases[] = {
      {"no will: withdraw", 1, {200}, 0, 1, 1000, 5, 3},
      {"the provisions would run out: encircle", 1, {10}, 50, 60, 1000, 5, 1},
      {"twice the castle's weight: assault", 1, {100}, 50, 1, 1000, 5, 0},
      {"weaker but rich: betrayal", 1, {50}, 50, 1, 1000, 5, 2},
      {"no money for betrayal: encircle at level 0", 1, {50}, 50, 1, 50, 5, 1},
      {"no money at all: assault above the weight", 1, {25, 25}, 50, 1, 1, 5, 0},
      {"no money at all, below the weight: withdraw", 1, {15, 15}, 50, 1, 1, 5, 3},
      {"a castle of level 10 is never stormed", 1, {50, 50}, 50, 1, 1, 10, 3},
      {"independents never plot and encircle for nothing", NONE8, {50}, 50, 1, 0, 5, 1},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world(c.atkClan);
    if (valid_clan(c.atkClan)) {
      D[c.atkClan].money = c.money;
      D[c.atkClan].temperament = 0;
      D[c.atkClan].level = 2;
    }
    std::vector<Member> members;
    for (uint16_t s : c.soldiers) members.push_back({.soldiers = s});
    sf::group(ATK, 0, members, c.will);
    sf::group(DEF, 0, {{.soldiers = 10}});
    S[SIRO].level = c.level;
    ROUND = c.round;
    EXPECT_EQ(client.select_kojo_com(), c.expected);
  }
}

TEST_F(SiegeRounds, EncirclementForecast) {
  sf::world();
  // P = 80 × (5 + 100) = 8400; E = 8400 / (2 × 8 × 5 × 10) + 1 = 11.
  sf::group(ATK, 0, {{.soldiers = 80}});
  sf::group(DEF, 0, {{.soldiers = 10}});
  S[SIRO].provisions = 60;
  // At 11 a round the provisions of 60 outlast five rounds (55) but not six (66). The result 0
  // means that they run out.
  for (auto [round, expected] : {std::pair{5, 1}, {6, 0}}) {
    ROUND = int16_t(round);
    EXPECT_EQ(client.com_houi_check(), expected) << "rounds " << round;
  }
  S[SIRO].level = 0;  // a castle of level 0 is no division by zero
  EXPECT_EQ(client.com_houi_check(), 0);
}

// A flag of 0 leaves a command open and 1 closes it, in the order assault, encirclement, betrayal,
// withdrawal. Money 79 is one short of 40 + 40, and 1 is one short of 2. Without will the first
// three close whatever the money.
TEST_F(SiegeRounds, ThePlayersCommandFlags) {
  struct Case {
    const char* name;
    int16_t will;
    uint32_t money;
    uint8_t flags[4];
  };
  // Two generals at level 2: encirclement 2, betrayal 40 + 40.
  const Case cases[] = {
      {"all open", 50, 1000, {0, 0, 0, 0}},
      {"betrayal too dear", 50, 79, {0, 0, 1, 0}},
      {"nothing affordable", 50, 1, {0, 1, 1, 0}},
      {"no able group: nothing but confirm", 0, 1000, {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    D[1].money = c.money;
    sf::group(ATK, 0, {{}, {}}, c.will);
    sf::group(DEF, 0, {{}});
    // No case expects 7, so a flag that set_kojo_flags failed to write would show.
    GCOM_FLG[3] = 7;
    set_kojo_flags();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GCOM_FLG[i], c.flags[i]) << "flag " << i;
  }
}

// Level 0 with code 0 is a storm: it leaves the defender 1 soldier and lowers the castle's
// maximum, by 3 for a draw of 2. With code 1 (starved) or 2 (a plot) the castle falls too, but
// soldiers and maximum stay as they were.
TEST_F(SiegeRounds, EndOfARound) {
  struct Case {
    const char* name;
    uint8_t level, provisions, levelMax;
    uint8_t code;
    uint16_t fallDraw;
    int16_t status;
    uint16_t defenderSoldiers;
    uint8_t levelMaxAfter;
  };
  const Case cases[] = {
      {"standing", 3, 20, 8, 0, 0, KS_SIEGE, 30, 8},
      {"stormed", 0, 20, 8, 0, 2, KS_DEF_BEATEN, 1, 8 - 3},
      {"stormed, the maximum never below 1", 0, 20, 2, 0, 2, KS_DEF_BEATEN, 1, 1},
      {"starved", 3, 0, 8, 1, 0, KS_DEF_BEATEN, 30, 8},
      {"breached by a plot", 0, 5, 8, 2, 0, KS_DEF_BEATEN, 30, 8},
      {"level and provisions gone together", 0, 0, 8, 1, 0, KS_DEF_BEATEN, 30, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    sf::group(ATK, 0, {{.soldiers = 10}});
    sf::group(ATK, 1, {{.soldiers = 0}, {.soldiers = 0}});
    sf::group(DEF, 0, {{.soldiers = 30, .guns = 10}});
    S[SIRO].level = c.level, S[SIRO].provisions = c.provisions, S[SIRO].level_max = c.levelMax;
    rnd_force({c.fallDraw});
    client.kojo_end_check(c.code);
    EXPECT_EQ(K_STATUS, c.status);
    EXPECT_EQ(BS[DEF][0].soldiers, c.defenderSoldiers);
    // The stormed defender drops to 1 soldier while holding 10 guns, so the guns must come down
    // too.
    EXPECT_LE(BS[DEF][0].guns, BS[DEF][0].soldiers);
    EXPECT_EQ(S[SIRO].level_max, c.levelMaxAfter);
    EXPECT_EQ(BS[ATK][0].spirit, 50);
    EXPECT_EQ(BS[ATK][4].spirit, 0) << "a group without soldiers loses its will";
    rnd_force({});
  }
}

// The draws lie on either side of their limits: the first succeeds below 25, the other two below
// 50. Success adds 1 to war and intelligence and takes 1 from loyalty, except for family. Morale
// rises by 2 whatever the draws, but not for the fallen.
TEST_F(SiegeRounds, ExperienceOfTheSurvivorsAndTheHalvedTown) {
  struct Case {
    const char* name;
    uint8_t status;
    uint8_t fate;
    std::initializer_list<uint16_t> draws;
    int war, intel, loyalty, morale;
  };
  const Case cases[] = {
      {"every roll succeeds", 0, 0, {24, 49, 49}, 51, 51, 79, 102},
      {"every roll fails", 0, 0, {25, 50, 50}, 50, 50, 80, 102},
      {"family keep their loyalty", 1, 0, {24, 49, 49}, 51, 51, 80, 102},
      {"the fallen learn nothing", 0, 2, {24, 49, 49}, 50, 50, 80, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    const uint16_t corps = sf::group(ATK, 0, {{.status = c.status}});
    BS[ATK][0].fate = c.fate;
    const uint16_t g = sf::gen(ATK, 0);
    B[g].loyalty = 80;
    rnd_force(c.draws);
    client.phase_886();
    EXPECT_EQ(B[g].war, c.war);
    EXPECT_EQ(B[g].intel, c.intel);
    EXPECT_EQ(B[g].loyalty, c.loyalty);
    EXPECT_EQ(G[corps].morale, c.morale);
    EXPECT_EQ(S[SIRO].town, 20);
    rnd_force({});
  }
}

}  // namespace
