// The computer's side of a field battle: the formation it takes, where it
// posts its generals, and how its units move.
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "world/queries.h"

namespace {

using sf::Member;

class FieldTactics : public ::testing::Test {
 protected:
  void SetUp() override {
    sf::world();
    ff::clear_board();
  }
  void TearDown() override { rnd_force({}); }
  // A side of generals of military 100 with these soldiers and spirits, in
  // groups of four from entry 0.
  void side(int s, std::initializer_list<std::pair<uint16_t, int16_t>> generals) {
    std::vector<Member> group;
    int g = 0;
    auto flush = [&] {
      if (group.empty()) return;
      sf::group(s, g++, group);
      group.clear();
    };
    for (const auto& [soldiers, spirit] : generals) {
      group.push_back(Member{.soldiers = soldiers, .war = 100});
      if (group.size() == 4) flush();
    }
    flush();
    int i = 0;
    for (const auto& [soldiers, spirit] : generals) {
      BS[s][i].spirit = BS[s][i].spirit_max = spirit;
      BS[s][i].recovery = 10;
      ++i;
    }
  }
  BattleClient client{nullptr};
};

TEST_F(FieldTactics, ADefenderWithOneStrongGeneralTakesASlantAndPutsHimFirst) {
  // Powers 10 x soldiers x spirit: 50 000 against four of 2 500.
  side(1, {{10, 50}, {10, 50}, {100, 50}, {10, 50}, {10, 50}});
  rnd_force({0});
  client.phase_8631(DEF);
  EXPECT_EQ(DW[DEF].formation, 3) << JIN_NAME[3];
  // Right slant for side 1: units 1 and 0 two columns back, unit 2 one, 3 and 4 in front.
  EXPECT_EQ(BT[1][1].entry, 2) << "the strongest leads unit 1";
  EXPECT_EQ(BT[1][1].row, 2);
  EXPECT_EQ(BT[1][1].col, 0);
  EXPECT_EQ(BT[1][3].entry, 1);
  EXPECT_EQ(BT[1][0].entry, 0);
  EXPECT_EQ(BT[1][2].entry, 3);
  EXPECT_EQ(BT[1][4].entry, 4);
  EXPECT_EQ(BT[1][4].col, 2);
  EXPECT_EQ(BS[1][2].unit, 1);
  EXPECT_TRUE(ff::grid_consistent());
}

TEST_F(FieldTactics, EvenGeneralsTakeOneOfTheFirstThreeFormations) {
  side(1, {{10, 50}, {10, 50}, {10, 50}, {10, 50}, {10, 50}, {10, 50}});
  rnd_force({1});
  client.phase_8631(DEF);
  EXPECT_EQ(DW[DEF].formation, 1) << JIN_NAME[1];
  EXPECT_EQ(BT[1][0].col, 2) << "the wings stand in front";
  EXPECT_EQ(BT[1][4].col, 2);
  EXPECT_EQ(BT[1][2].col, 0) << "the centre two columns back";
  int reserve = 0;
  for (const BS_DATA& e : BS[1]) reserve += e.general != BS_NONE && e.unit == UNIT_RESERVE;
  EXPECT_EQ(reserve, 1) << "the sixth general waits";
  EXPECT_TRUE(ff::grid_consistent());
}

TEST_F(FieldTactics, TheAttackerPostsOppositeTheDefendersStrongestOrWeakest) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<uint16_t, int16_t>> attackers;
    std::initializer_list<uint16_t> draws;
    uint8_t formation;
    uint8_t unitOf[3];  // the unit of attacker entries 0, 1, 2
  } cases[] = {
      // Defender powers: unit 1 9 000, unit 3 3 000, unit 2 1 000.
      {"an even attacker seeks the strongest", {{50, 10}, {40, 10}, {35, 10}}, {0, 0}, 0, {1, 3, 2}},
      {"an inferior one the weakest", {{50, 1}, {40, 1}, {35, 1}}, {0, 0}, 0, {2, 3, 1}},
      {"an inferior one with one strong general answers the defender", {{50, 1}, {10, 1}, {10, 1}}, {0}, 4,
       {2, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    side(1, {{90, 10}, {30, 10}, {10, 10}});
    side(0, c.attackers);
    rnd_force(c.draws);
    client.phase_8631(DEF);
    ASSERT_EQ(DW[DEF].formation, 3);
    client.phase_8631(ATK);
    EXPECT_EQ(DW[ATK].formation, c.formation);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(BS[0][i].unit, c.unitOf[i]) << "attacker " << i;
      EXPECT_EQ(BT[0][c.unitOf[i]].entry, i);
      EXPECT_EQ(BT[0][c.unitOf[i]].row, BT[1][c.unitOf[i]].row) << "face to face";
    }
    EXPECT_TRUE(ff::grid_consistent());
  }
}

TEST_F(FieldTactics, AnEnemyWithoutSpiritStillHoldsItsCell) {
  // The enemy unit straight ahead has no spirit left: the computer attacks
  // it (and routs it) rather than marching into its cell.
  side(0, {{50, 60}});
  side(1, {{50, 0}, {50, 50}});
  ff::put(0, 2, 0, 4, 60);
  ff::put(1, 2, 0, 3, 0);
  ff::put(1, 4, 1, 0, 50);
  client.phase_8642(ATK);
  EXPECT_FALSE(unit_exists(1, 2)) << "routed";
  EXPECT_EQ(BS[1][0].unit, UNIT_RESERVE);
  EXPECT_EQ(BT[0][2].col, 4);
  EXPECT_EQ(K_STATUS, KS_FIELD);
  EXPECT_TRUE(ff::grid_consistent());
}

TEST_F(FieldTactics, NoRefillNextToAnEnemyOnTheHomeColumns) {
  side(0, {{50, 60}, {50, 60}});
  side(1, {{50, 60}});
  ff::put(0, 0, 0, 4, 60);
  ff::put(1, 2, 0, 6, 60);  // beside the entry cells of units 1, 2 and 3
  client.phase_8642(ATK);
  for (int t : {1, 2, 3}) EXPECT_FALSE(unit_exists(0, t)) << t;
  ASSERT_TRUE(unit_exists(0, 4)) << "unit 4 is refilled";
  EXPECT_EQ(BT[0][4].entry, 1);
  EXPECT_EQ(BT[0][4].col, 7);
  EXPECT_TRUE(ff::grid_consistent());
}

TEST_F(FieldTactics, WithNoEnemyNearAUnitAdvancesInsteadOfResting) {
  // Spirit 30: it would fall back, but no enemy of its own or the neighbouring
  // numbers is on the field.
  side(0, {{50, 30}});
  side(1, {{50, 60}});
  ff::put(0, 0, 0, 4, 30);
  ff::put(1, 4, 0, 1, 60);
  client.phase_8642(ATK);
  EXPECT_EQ(BT[0][0].col, 3);
  EXPECT_TRUE(ff::grid_consistent());
}

TEST_F(FieldTactics, TheDetachedUnit) {
  struct Case {
    const char* name;
    uint8_t tenki;
    uint16_t enemySoldiers;
    int sent;       // the entry sent as the detached unit, -1 none
    bool bestKept;  // the best reserve marked as acted
  } cases[] = {
      {"not inferior: the second best goes", TENKI_FAIR, 50, 6, true},
      {"inferior: the best goes", TENKI_FAIR, 5000, 5, false},
      {"in fog nobody goes, the best is still held back", TENKI_FOG, 50, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TENKI = c.tenki;
    // Five front units and two reserves: the best (entry 5, spirit 60) and entry 6 (50).
    side(0, {{50, 50}, {50, 50}, {50, 50}, {50, 50}, {50, 50}, {50, 60}, {50, 50}});
    side(1, {{c.enemySoldiers, 50}, {50, 50}, {50, 50}, {50, 50}, {50, 50}});
    for (int k = 0; k < 5; ++k) ff::put(0, k, k, 5, 50), ff::put(1, k, k, 1, 50);
    BS[0][5].spirit_max = BS[0][6].spirit_max = 99;
    client.phase_8642(ATK);
    if (c.sent < 0) {
      EXPECT_FALSE(unit_exists(0, UNIT_DETACHED));
    } else {
      ASSERT_TRUE(unit_exists(0, UNIT_DETACHED));
      EXPECT_EQ(BT[0][UNIT_DETACHED].entry, c.sent);
      EXPECT_EQ(BT[0][UNIT_DETACHED].row, 0);
      EXPECT_EQ(BT[0][UNIT_DETACHED].col, 7);
    }
    EXPECT_EQ(BS[0][5].acted, c.bestKept ? 1 : 0);
    if (c.bestKept) {
      EXPECT_EQ(BS[0][5].spirit, 60) << "held back, he does not rest";
    }
    EXPECT_TRUE(ff::grid_consistent());
  }
}

TEST_F(FieldTactics, TheDetachedUnitChargesOnlyInItsColumnAndReturns) {
  side(0, {{50, 60}, {50, 60}});
  side(1, {{50, 30}, {50, 60}});
  ff::put(0, 0, 0, 6, 60);
  ff::put(0, UNIT_DETACHED, 1, 4, 60);
  ff::put(1, 3, 0, 3, 30);
  ff::put(1, 1, 1, 1, 60);
  client.phase_8642(ATK);
  EXPECT_EQ(BT[0][UNIT_DETACHED].col, 3) << "one column towards the weakest";
  EXPECT_EQ(BS[0][1].acted, 0);
  client.phase_8642(ATK);
  EXPECT_FALSE(unit_exists(0, UNIT_DETACHED)) << "it charged and went back";
  EXPECT_EQ(BS[0][1].unit, UNIT_RESERVE);
  EXPECT_LT(BS[1][0].soldiers, 50);
  EXPECT_TRUE(ff::grid_consistent());
}

}  // namespace
