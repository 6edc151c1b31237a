// The field battle's combat: the losses of attack, charge and guns on their
// edge cases, which commands a unit may use, and what a combat does to the
// units and the board.
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "world/queries.h"

namespace {

using sf::Member;

// The battle lives in globals such as BS, BT and TENKI, which SetUp rebuilds. The client is a
// member, so it is built before SetUp runs and stays the same object when a table test calls SetUp
// again for each case.
class FieldCombat : public ::testing::Test {
 protected:
  void SetUp() override {
    sf::world();
    ff::clear_board();
    // The strength of guns depends on the year: the same volley costs the enemy 4 soldiers in 1550
    // and 3 in 1600. A fixed year keeps the expected numbers of the tests stable.
    NENDO = 1550;
  }
  // An empty list drops forced rolls that a failed or shorter test left over, so that they don't
  // feed the next one.
  void TearDown() override { rnd_force({}); }
  BattleClient client{nullptr};
};

// One combat between a single unit of each side. The draws point to an array that lives as long as
// the table the case is built in, so a copy of a case must not outlive that table.
struct LossCase {
  const char* name;
  int command;
  uint8_t war;
  int spirit;
  uint16_t soldiers, guns;
  uint16_t esoldiers;
  int espirit;
  int unit, col;     // side 0's acting unit and its column
  int target, tcol;  // side 1's unit and its column
  uint8_t tenki;
  uint16_t year;
  // The forced rolls in the order the formula asks for them; their number is part of what is
  // tested.
  std::initializer_list<uint16_t> draws;
  FieldLoss want;  // own soldiers, own spirit, enemy soldiers, enemy spirit
};

// Checks the losses calc_battle returns. Losses stop at what the enemy has (5 soldiers and 40
// spirit for the destroyed unit), and a fight without any fighting soldiers still costs him 1 and
// 1. A command that cannot be carried out gives four zeros instead.
TEST_F(FieldCombat, LossesOfEachCommand) {
  const LossCase cases[] = {
      // K = (8 * 3 + 6) * 60 / 2 = 900 and 80 fighting soldiers: 7 200 000 x (roll + 50).
      {"attack", UC_ATTACK, 80, 60, 100, 20, 50, 40, 2, 4, 2, 3, TENKI_FAIR, 1550, {50, 50}, {0, 0, 3, 18}},
      {"attack on a unit it destroys", UC_ATTACK, 200, 200, 500, 0, 5, 40, 2, 4, 2, 3, TENKI_FAIR, 1550, {100},
       {0, 0, 5, 40}},
      {"guns beyond soldiers leave nobody to fight", UC_ATTACK, 80, 60, 1, 5, 50, 40, 2, 4, 2, 3, TENKI_FAIR, 1550,
       {50, 50}, {0, 0, 1, 1}},
      {"charge straight ahead", UC_CHARGE, 80, 60, 100, 20, 50, 40, 2, 4, 2, 3, TENKI_FAIR, 1550,
       {50, 50, 50, 50}, {1, 1, 4, 23}},
      {"charge with spirit 30 does nothing", UC_CHARGE, 80, 30, 100, 20, 50, 40, 2, 4, 2, 3, TENKI_FAIR, 1550,
       {50, 50, 50, 50}, {0, 0, 0, 0}},
      {"charge on another unit's enemy does nothing", UC_CHARGE, 80, 60, 100, 20, 50, 40, 2, 4, 1, 3, TENKI_FAIR,
       1550, {50, 50, 50, 50}, {0, 0, 0, 0}},
      {"a one-soldier charger loses nobody", UC_CHARGE, 80, 60, 1, 0, 50, 40, 2, 4, 2, 3, TENKI_FAIR, 1550,
       {50, 50, 50, 50}, {0, 1, 1, 1}},
      // G = 5 x (40 - 20) + 900 = 1000, P = 1000 x 13 x 60 = 780 000, three columns apart.
      {"guns in 1550", UC_GUNS, 80, 60, 100, 40, 50, 40, 2, 4, 2, 1, TENKI_FAIR, 1550, {50, 50}, {0, 0, 4, 11}},
      {"guns in 1600", UC_GUNS, 80, 60, 100, 40, 50, 40, 2, 4, 2, 1, TENKI_FAIR, 1600, {50, 50}, {0, 0, 3, 8}},
      {"guns in 1800 keep a factor of 30", UC_GUNS, 80, 60, 100, 40, 50, 40, 2, 4, 2, 1, TENKI_FAIR, 1800, {50, 50},
       {0, 0, 1, 1}},
      {"guns in fog are halved", UC_GUNS, 80, 60, 100, 40, 50, 40, 2, 4, 2, 1, TENKI_FOG, 1550, {50, 50},
       {0, 0, 2, 5}},
      {"guns in rain do nothing", UC_GUNS, 80, 60, 100, 40, 50, 40, 2, 4, 2, 1, TENKI_RAIN, 1550, {50, 50},
       {0, 0, 0, 0}},
      {"no guns, no volley", UC_GUNS, 80, 60, 100, 0, 50, 40, 2, 4, 2, 1, TENKI_FAIR, 1550, {50, 50}, {0, 0, 0, 0}},
      // Another row counts as two columns: 780 000 x 6 x 100.
      {"guns into another row", UC_GUNS, 80, 60, 100, 40, 50, 40, 2, 4, 1, 1, TENKI_FAIR, 1550, {50, 50},
       {0, 0, 5, 13}},
      // G = 905, P = 905 x 25 x 240 = 5 430 000; 150 x P x 7 = 5 701 500 000 does not fit 32 bits.
      {"a large volley is not cut short", UC_GUNS, 200, 240, 500, 21, 200, 100, 2, 4, 2, 3, TENKI_FAIR, 1550,
       {100, 100}, {0, 0, 79, 45}},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is set up once per test, not once per case, so each case clears the board
    // itself. This must come before the year and weather are set, because SetUp puts the year back
    // to 1550.
    SetUp();
    NENDO = c.year;
    TENKI = c.tenki;
    sf::group(0, 0, {Member{.soldiers = c.soldiers, .guns = c.guns, .war = c.war}});
    sf::group(1, 0, {Member{.soldiers = c.esoldiers, .guns = 0}});
    ff::put(0, c.unit, 0, c.col, c.spirit);
    ff::put(1, c.target, 0, c.tcol, c.espirit);
    rnd_force(c.draws);
    const FieldLoss got = client.calc_battle(c.command, 0, c.unit, 1, c.target);
    EXPECT_EQ(got.own_soldiers, c.want.own_soldiers);
    EXPECT_EQ(got.own_spirit, c.want.own_spirit);
    EXPECT_EQ(got.enemy_soldiers, c.want.enemy_soldiers);
    EXPECT_EQ(got.enemy_spirit, c.want.enemy_spirit);
    // Holds for the commands without effect too: a charge with spirit 30 returns zeros but still
    // uses up its four rolls. An early return before the rolls would shift the random sequence and
    // fail here.
    EXPECT_EQ(rnd_forced_left(), 0u) << "every roll of the formula was made";
  }
}

// One position of side 0's unit and the commands open to it. Side 0 advances towards column 0 and
// has its home edge at column 7.
struct AllowCase {
  const char* name;
  int col;          // side 0's unit 2 (row 3)
  // Rows count from 1 and units from 0, so row 3 is unit 2, the one facing side 0's unit. The test
  // subtracts 1 when it places the enemy.
  int enemyRow, enemyCol;  // side 1's unit, -1 none
  int spirit;
  uint16_t guns;
  uint8_t tenki;
  bool reserve;
  // A 1 forbids the command. "000100", for instance, leaves everything open except the advance,
  // whose way the enemy blocks.
  const char* want;  // attack, charge, guns, advance, back, swap: 0 allowed
};

TEST_F(FieldCombat, WhichCommandsAUnitMayUse) {
  const AllowCase cases[] = {
      {"enemy straight ahead", 4, 3, 3, 50, 5, TENKI_FAIR, true, "000100"},
      {"enemy only diagonally in front", 4, 2, 3, 50, 5, TENKI_FAIR, true, "010100"},
      {"no enemy in front", 4, -1, 0, 50, 5, TENKI_FAIR, true, "111000"},
      {"an enemy of the same number far off can be fired at", 4, 3, 0, 50, 5, TENKI_FAIR, true, "110000"},
      {"spirit 30 does not charge", 4, 3, 3, 30, 5, TENKI_FAIR, true, "010100"},
      {"in rain no guns", 4, 3, 3, 50, 5, TENKI_RAIN, true, "001100"},
      {"on the home edge no fall back and no swap", 7, 3, 6, 50, 0, TENKI_FAIR, true, "001111"},
      {"nobody in reserve, no swap", 4, -1, 0, 50, 0, TENKI_FAIR, false, "111001"},
      {"on the enemy's edge no advance", 0, -1, 0, 50, 0, TENKI_FAIR, true, "111100"},
  };
  for (const AllowCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TENKI = c.tenki;
    std::vector<Member> own{Member{.guns = c.guns}};
    // The second general is never put on the board, which makes him the reserve that a swap needs.
    if (c.reserve) own.push_back(Member{});
    sf::group(0, 0, own);
    sf::group(1, 0, {Member{}});
    if (c.reserve) BS[0][1].spirit = 40;
    ff::put(0, 2, 0, c.col, c.spirit);
    if (c.enemyRow >= 0) ff::put(1, c.enemyRow - 1, 0, c.enemyCol, 50);
    client.check_butai_com(unit_code(0, 2));
    std::string got;
    for (int i = 0; i < 6; ++i) got += char('0' + BCOM_FLG[i]);
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(FieldCombat, AUnitThatActedOrTheDetachedUnitMayDoLittle) {
  sf::group(0, 0, {Member{}, Member{}});
  sf::group(1, 0, {Member{}});
  ff::put(0, 2, 0, 4, 50);
  BS[0][0].acted = 1;
  client.check_butai_com(unit_code(0, 2));
  EXPECT_EQ(std::string(BCOM_FLG, BCOM_FLG + 6), std::string(6, '\1')) << "a unit acts once a move";
  // The other general takes the detached unit. He has not acted, so the mark on the first one does
  // not bind him.
  ff::put(0, UNIT_DETACHED, 1, 7, 50);
  client.check_butai_com(unit_code(0, UNIT_DETACHED));
  EXPECT_EQ(BCOM_FLG[UC_ADVANCE], 0);
  EXPECT_EQ(BCOM_FLG[UC_BACK], 1) << "it stands on its home edge";
  EXPECT_EQ(BCOM_FLG[UC_CHARGE], 1) << "nobody in its column";
  ff::put(1, 4, 0, 7, 50);
  client.check_butai_com(unit_code(0, UNIT_DETACHED));
  EXPECT_EQ(BCOM_FLG[UC_CHARGE], 0) << "an enemy in its column";
  // Each flag is 0 or 1, so a sum of 3 means that all three commands are forbidden, even with an
  // enemy in the column.
  EXPECT_EQ(BCOM_FLG[UC_ATTACK] + BCOM_FLG[UC_GUNS] + BCOM_FLG[UC_SWAP], 3);
}

// Plays the table's one-soldier charge through run_but_com2, which applies the losses: own 0 and 1
// turn 60 spirit into 59, and the enemy's 1 soldier turns 50 into 49.
TEST_F(FieldCombat, AOneSoldierChargerKeepsHisSoldier) {
  sf::group(0, 0, {Member{.soldiers = 1}});
  sf::group(1, 0, {Member{.soldiers = 50}});
  ff::put(0, 2, 0, 4, 60);
  ff::put(1, 2, 0, 3, 40);
  rnd_force({50, 50, 50, 50});
  client.run_but_com2(0, 2, 1, 2, UC_CHARGE);
  EXPECT_EQ(BS[0][0].soldiers, 1);
  EXPECT_EQ(BS[0][0].spirit, 59);
  EXPECT_EQ(BS[0][0].acted, 1);
  EXPECT_EQ(BS[1][0].soldiers, 49);
  EXPECT_TRUE(ff::grid_consistent());
}

TEST_F(FieldCombat, AUnitWithoutSpiritRoutsAndItsSideLosesHeart) {
  // The volley destroys the target's spirit: it leaves the board for the
  // reserve, and every other general of its side with 20 spirit or more loses
  // rnd(9) + 1 (its leader is neither head nor hurt).
  sf::group(0, 0, {Member{.soldiers = 100, .guns = 40, .war = 80}});
  // The 5 guns matter: a target without guns would be confused by the volley and take a second
  // one, which would use up the rolls meant for the wound and the rout.
  sf::group(1, 0, {Member{.soldiers = 50, .guns = 5}, Member{}, Member{}});
  ff::put(0, 2, 0, 4, 60);
  ff::put(1, 2, 0, 1, 10);
  BS[1][1].spirit = 30;
  BS[1][2].spirit = 19;
  // The volley takes 4 soldiers and 11 spirit, more than the 10 there are. The wound limit is 4 x
  // 400 / 50 = 32, less 5 and 5, so a roll of 22 just misses it. The last roll of 4 costs the
  // others 4 + 1 = 5.
  rnd_force({50, 50, 22, 4});  // the volley; no wound (22 of 119 needed below 22); the rout
  client.run_but_com2(0, 2, 1, 2, UC_GUNS);
  EXPECT_EQ(BS[1][0].spirit, 0);
  EXPECT_EQ(BS[1][0].soldiers, 46) << "50 less the 4 of the volley";
  EXPECT_EQ(BS[1][0].unit, UNIT_RESERVE);
  EXPECT_FALSE(unit_exists(1, 2));
  EXPECT_EQ(BS[1][1].spirit, 25);
  EXPECT_EQ(BS[1][2].spirit, 19) << "below 20, untouched";
  EXPECT_TRUE(ff::grid_consistent());
}

TEST_F(FieldCombat, AVolleyIntoAUnitWithoutGunsConfusesIt) {
  // 4 soldiers and 11 spirit from the first volley; the second (rolls 100)
  // would take 7 and 12, of which half: 3 and 6.
  sf::group(0, 0, {Member{.soldiers = 100, .guns = 40, .war = 80}});
  // With 60 spirit the target outlasts both volleys and no rout interferes: 200 - 4 - 3 leaves 193
  // soldiers and 60 - 11 - 6 leaves 43 spirit.
  sf::group(1, 0, {Member{.soldiers = 200, .guns = 0}});
  ff::put(0, 2, 0, 4, 60);
  ff::put(1, 2, 0, 1, 60);
  rnd_force({50, 50, 100, 100});
  client.run_but_com2(0, 2, 1, 2, UC_GUNS);
  EXPECT_EQ(ExOption[1][2], 2);
  EXPECT_EQ(BS[1][0].soldiers, 200 - 4 - 3);
  EXPECT_EQ(BS[1][0].spirit, 60 - 11 - 6);
}

TEST_F(FieldCombat, AMoveGoesOnlyIntoAnEmptyCellOfTheBoard) {
  sf::group(0, 0, {Member{}});
  sf::group(1, 0, {Member{}});
  ff::put(0, 2, 0, 4, 50);
  ff::put(1, 2, 0, 3, 50);
  client.run_but_com2(0, 2, 1, NO_TARGET, UC_ADVANCE);
  EXPECT_EQ(BT[0][2].col, 4) << "the cell ahead is taken";
  client.run_but_com2(0, 2, 1, NO_TARGET, UC_BACK);
  EXPECT_EQ(BT[0][2].col, 5);
  // Side 1 advances the other way, towards higher columns. Column 4 is free only because side 0
  // has just fallen back to 5, so the order of these moves matters.
  client.run_but_com2(1, 2, 0, NO_TARGET, UC_ADVANCE);
  EXPECT_EQ(BT[1][2].col, 4);
  ff::put(0, 0, 0, 7, 50);
  BS[0][0].unit = 0;
  client.run_but_com2(0, 0, 1, NO_TARGET, UC_BACK);
  EXPECT_EQ(BT[0][0].col, 7) << "no column 8";
}

// The first roll decides the wound, the second the fall, and a roll must be below its limit to
// count: 229 against 230 falls, 230 is only wounded. For the head the limit is 150 - 15 - 5 = 130,
// so a roll of 130 spares him.
TEST_F(FieldCombat, WoundsAndDeathsAfterALoss) {
  // 40 lost of 50: x = 40 x 400 / 50 = 320, less 5 and 5; a roll below 310
  // of 119 always wounds. The fall limit is 250 - 15 - 5 = 230 (150 - ... for the head).
  struct Case {
    const char* name;
    uint16_t left;
    uint8_t status;
    bool split;
    std::initializer_list<uint16_t> draws;
    uint8_t fate;
  } cases[] = {
      {"wounded", 10, 0, false, {0, 230}, 1},
      {"fallen", 10, 0, false, {0, 229}, 2},
      {"the head falls less readily", 10, 1, false, {0, 130}, 1},
      {"half his soldiers left: unhurt", 50, 0, false, {}, 0},
      {"a split half is never hurt", 10, 0, true, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    sf::group(1, 0, {Member{.soldiers = c.left, .war = 50, .intel = 50, .status = c.status}});
    ff::put(1, 2, 0, 3, 50);
    BS[1][0].split = c.split;
    rnd_force(c.draws);
    // The loss is passed in after it has been taken off: 10 soldiers left and 40 lost make the 50
    // he had before.
    client.fusyo_check(1, 2, 40);
    EXPECT_EQ(BS[1][0].fate, c.fate);
    EXPECT_EQ(rnd_forced_left(), 0u);
  }
}

}  // namespace
