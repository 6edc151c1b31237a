// The siege commands: the assault, the encirclement and the betrayal plot,
// with the rolls laid down.
#include <gtest/gtest.h>

#include "battle/siege_rules.h"
#include "siege_fixture.h"
#include "world/queries.h"

namespace {

using sf::Member;

class SiegeCommands : public ::testing::Test {
 protected:
  void TearDown() override { rnd_force({}); }
  BattleClient client{nullptr};
};

TEST_F(SiegeCommands, AssaultLossesWillAndDamage) {
  struct Case {
    const char* name;
    bool defender;
    std::initializer_list<uint16_t> draws;
    uint16_t soldiers0, soldiers1;
    int16_t will;
    uint8_t level;
  };
  // Attackers: two generals of 100 soldiers and 50 guns, military and
  // intelligence 5, will 50. Walls: level 5 + terrain 3; quality 5.
  const Case cases[] = {
      // V = (4 × 5 + 30) / 10 + 240 = 245; L = 10 × 245 × 150 / 50000 = 7, dealt 4 and 3;
      // Lw = 2450 × 100 / 100000 = 2; C = 50 × 10 × 400 × 150 × 10 / 8e7 = 3.
      {"against a corps", true, {100, 50, 100}, 96, 97, 48, 2},
      // V = 240 and no defending intelligence: L = 5 × 240 × 50 / 50000 = 1,
      // Lw = 1200 × 50 / 100000 = 0; C = 50 × 10 × 400 × 50 × 10 / 8e7 = 1.
      {"against the walls only", false, {0, 0, 0}, 99, 100, 50, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    sf::group(ATK, 0, {{.soldiers = 100, .guns = 50}, {.soldiers = 100, .guns = 50}});
    if (c.defender) sf::group(DEF, 0, {{.soldiers = 30, .guns = 5}});
    rnd_force(c.draws);
    client.run_kojo_com0();
    EXPECT_EQ(BS[ATK][0].soldiers, c.soldiers0);
    EXPECT_EQ(BS[ATK][1].soldiers, c.soldiers1);
    EXPECT_EQ(BS[ATK][0].spirit, c.will);
    EXPECT_EQ(S[SIRO].level, c.level);
    if (c.defender) {
      EXPECT_EQ(BS[DEF][0].soldiers, 30) << "the garrison loses nothing to an assault";
    }
    rnd_force({});
  }
}

TEST_F(SiegeCommands, AssaultDamageOfAStrongGroupIsExactAndCappedAtTheLevel) {
  sf::world();
  // 50 × 40 × 3 × 2000 × 150 × 10 overflows 32 bits; the damage is still the
  // castle's whole level, not a wrapped remainder.
  sf::group(ATK, 0, {{.soldiers = 1000, .guns = 1000, .war = 200, .intel = 200}, {.soldiers = 1000, .guns = 1000}});
  rnd_force({0, 0, 100});
  client.run_kojo_com0();
  EXPECT_EQ(S[SIRO].level, 0);
}

TEST_F(SiegeCommands, AGroupWithoutSoldiersLosesItsWillAndDamagesNothing) {
  sf::world();
  // A group left with no soldier at all (as a charger left with none would be):
  // Lw = 10 x 245 x 100 / 500 = 490, as for a single soldier, takes its whole
  // will of 50; with no soldiers and no guns C = 0, and nobody falls.
  sf::group(ATK, 0, {{.soldiers = 0}});
  sf::group(DEF, 0, {{.soldiers = 30, .guns = 5}});
  rnd_force({100, 50, 100});
  client.run_kojo_com0();
  EXPECT_EQ(BS[ATK][0].soldiers, 0);
  EXPECT_EQ(BS[ATK][0].spirit, 0);
  EXPECT_EQ(BS[ATK][0].fate, 0);
  EXPECT_EQ(S[SIRO].level, 5);
  EXPECT_EQ(rnd_forced_left(), 0u);
  EXPECT_TRUE(sf::consistent());
}

TEST_F(SiegeCommands, TheLastSoldierOfAGeneral) {
  struct Case {
    const char* name;
    uint8_t status;
    uint16_t roll;
    bool falls;
  };
  const Case cases[] = {
      {"a retainer falls on 20 or less", 0, 20, true},
      {"a retainer holds on 21", 0, 21, false},
      {"a family general never falls to an assault", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    // L = 5 × 240 × 150 / 50000 = 3 hits: the first general, the second, the first.
    const uint16_t corps = sf::group(ATK, 0, {{.soldiers = 5}, {.soldiers = 1, .status = c.status}});
    const uint16_t second = sf::gen(ATK, 1);
    rnd_force({100, 0, 0, c.roll});
    client.run_kojo_com0();
    EXPECT_EQ(BS[ATK][0].soldiers, 3);
    EXPECT_EQ(BS[ATK][1].soldiers, c.falls ? 0 : 1);
    EXPECT_EQ(BS[ATK][1].fate, c.falls ? 2 : 0);
    EXPECT_EQ(G[corps].members[1], c.falls ? NONE16 : second);
    client.phase_885();
    EXPECT_EQ(G[corps].members[1], second) << "the fallen are back in their corps for the write-back";
    EXPECT_TRUE(sf::consistent());
    rnd_force({});
  }
}

TEST_F(SiegeCommands, AFallenGeneralGoesBackIntoHisOwnSlot) {
  sf::world();
  // The corps holds its generals in another order than the battle entries.
  const uint16_t corps = sf::group(ATK, 0, {{.soldiers = 5}, {.soldiers = 1}, {.soldiers = 1}});
  const uint16_t a = G[corps].members[1], b = G[corps].members[2];
  G[corps].members[1] = b;
  G[corps].members[2] = a;
  // Entry 1 (general a, slot 2) falls on the second hit.
  rnd_force({100, 0, 0, 0});
  client.run_kojo_com0();
  ASSERT_EQ(BS[ATK][1].fate, 2);
  ASSERT_EQ(G[corps].members[2], NONE16);
  client.phase_885();
  EXPECT_EQ(G[corps].members[1], b) << "the general still standing keeps his slot";
  EXPECT_EQ(G[corps].members[2], a);
  EXPECT_TRUE(sf::consistent());
}

TEST_F(SiegeCommands, AssaultOrderOfTheComputer) {
  sf::world();
  sf::group(ATK, 0, {{.soldiers = 100}}, 0);
  sf::group(ATK, 1, {{.soldiers = 100}});
  const int level = S[SIRO].level;
  client.run_kojo_com0();
  EXPECT_EQ(S[SIRO].level, level) << "with group 0 out of will nobody storms";
  EXPECT_EQ(BS[ATK][4].soldiers, 100);
}

TEST_F(SiegeCommands, Encirclement) {
  struct Case {
    const char* name;
    uint8_t atkClan;
    uint32_t money;
    uint8_t provisions;
    uint32_t moneyAfter;
    uint8_t provisionsAfter;
    int16_t will;
  };
  // Two attackers of 50 soldiers: P = 100 × 105; taken = 150 × P / 80000 + 1 = 20;
  // will lost (20 − 5) × 100 / 200 = 7; price 2 × level 2 / 2 ... = 2.
  const Case cases[] = {
      {"paid and made", 1, 1000, 60, 998, 40, 43},
      {"not affordable: nothing happens", 1, 1, 60, 1, 60, 50},
      {"the provisions never fall below 0", 1, 1000, 10, 998, 0, 43},
      {"independents encircle for nothing", NONE8, 0, 60, 0, 40, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world(c.atkClan);
    if (valid_clan(c.atkClan)) D[c.atkClan].money = c.money;
    sf::group(ATK, 0, {{.soldiers = 50}, {.soldiers = 50}});
    sf::group(DEF, 0, {{.soldiers = 30}});
    S[SIRO].provisions = c.provisions;
    rnd_force({100, 50});
    client.run_kojo_com1();
    EXPECT_EQ(side_money(ATK), c.moneyAfter);
    EXPECT_EQ(S[SIRO].provisions, c.provisionsAfter);
    EXPECT_EQ(BS[ATK][0].spirit, c.will);
    rnd_force({});
  }
}

TEST_F(SiegeCommands, Betrayal) {
  struct Case {
    const char* name;
    uint32_t money;
    uint8_t intel;
    std::initializer_list<uint16_t> draws;
    uint32_t moneyAfter;
    uint8_t provisions, level;
  };
  // Betrayal costs 40 + 40; with 81 the encirclement that follows (2) cannot be paid.
  const Case cases[] = {
      {"the chance is 20 at least: fails on 21", 81, 50, {21}, 1, 60, 5},
      {"succeeds on 20: the storehouse burns", 81, 50, {20, 39, 5}, 1, 60 - 15, 5},
      {"a keep falls", 81, 50, {20, 40, 2}, 1, 60, 5 - 3},
      {"both", 81, 50, {20, 80, 9, 2}, 1, 60 - 19, 5 - 3},
      {"a clever attacker: (40 − 5) × 2 = 70", 81, 200, {70, 79, 0}, 1, 60, 5 - 1},
      {"money short of the price becomes 0", 50, 50, {21}, 0, 60, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    D[1].money = c.money;
    sf::group(ATK, 0, {{.soldiers = 50, .war = c.intel, .intel = c.intel}, {.soldiers = 50}});
    sf::group(DEF, 0, {{.soldiers = 30}});
    rnd_force(c.draws);
    client.run_kojo_com2();
    EXPECT_EQ(uint32_t(D[1].money), c.moneyAfter);
    EXPECT_EQ(S[SIRO].provisions, c.provisions);
    EXPECT_EQ(S[SIRO].level, c.level);
    EXPECT_EQ(BS[ATK][0].spirit, 50) << "no encirclement followed";
    rnd_force({});
  }
}

TEST_F(SiegeCommands, BetrayalIsFollowedByAnEncirclement) {
  sf::world();
  D[1].money = 1000;
  sf::group(ATK, 0, {{.soldiers = 50}, {.soldiers = 50}});
  sf::group(DEF, 0, {{.soldiers = 30}});
  // The plot fails, then the encirclement of the test above.
  rnd_force({99, 100, 50});
  client.run_kojo_com2();
  EXPECT_EQ(uint32_t(D[1].money), 1000u - 80 - 2);
  EXPECT_EQ(S[SIRO].provisions, 40);
  EXPECT_EQ(BS[ATK][0].spirit, 43);
}

}  // namespace
