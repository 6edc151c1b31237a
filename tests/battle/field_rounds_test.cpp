// The field battle's rounds: the weather and its changes, the split of a lone
// general, the end of the battle, and what the losing side suffers, the
// generals learn and the fallen leave behind.
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using sf::Member;

// Checks the field battle's phases one at a time: a test sets the shared globals (weather, board,
// battle sides, world tables), calls a single phase of the client or a rule function, and reads
// the same globals back. Chance is scripted through rnd_force, whose values are consumed in order,
// so the list must match the rolls the code makes. Several tests also check rnd_forced_left, which
// catches a roll too many or too few. Table tests that alter the sides call SetUp again for each
// case, because gtest runs it only once per test.
class FieldRounds : public ::testing::Test {
 protected:
  void SetUp() override {
    sf::world();
    ff::clear_board();
  }
  // Empties the forced draws, so values left over from a failed or short test cannot steer the
  // next one.
  void TearDown() override { rnd_force({}); }
  BattleClient client{nullptr};
};

TEST_F(FieldRounds, TheWeatherOfTheDay) {
  struct Case {
    const char* name;
    uint8_t season;
    uint16_t province;
    // The bounds are tested from both sides where it matters: 49 is still fair and 50 clouded, 79
    // is still clouded and 80 brings rain.
    int roll;  // -1: no roll is made
    uint8_t tenko, tenki;
  } cases[] = {
      {"winter in the snowy north", 3, 0, -1, 6, TENKI_SNOW},
      {"spring there is still snowy", 0, 0, -1, 6, TENKI_SNOW},
      {"spring in a province snowy in winter only", 0, 4, 10, 0, TENKI_FAIR},
      {"summer rolls", 1, 0, 49, 0, TENKI_FAIR},
      {"clouded", 1, 0, 50, 1, TENKI_FAIR},
      {"clouded to the last", 1, 0, 79, 1, TENKI_FAIR},
      {"rain", 1, 0, 80, 2, TENKI_RAIN},
      {"heavy rain", 3, 10, 85, 3, TENKI_RAIN},
      {"morning fog", 2, 0, 90, 4, TENKI_FOG},
      {"thick fog", 2, 0, 99, 5, TENKI_FOG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KISETU = c.season;
    KUNI = c.province;
    // Where no roll is expected, a single 77 is queued as a marker. It must still be there
    // afterwards, which shows that the season and province alone settled the weather.
    if (c.roll >= 0)
      rnd_force({uint16_t(c.roll)});
    else
      rnd_force({77});
    roll_weather();
    EXPECT_EQ(TENKO, c.tenko);
    EXPECT_EQ(TENKI, c.tenki);
    EXPECT_EQ(rnd_forced_left(), c.roll >= 0 ? 0u : 1u);
    // Drops the unused marker before the next case.
    rnd_force({});
  }
}

TEST_F(FieldRounds, TheWeatherTurnsBetweenRounds) {
  struct Case {
    const char* name;
    uint8_t tenko, tenki;
    // Each chance is probed at its edge: with 25 in 101, a draw of 24 turns the weather and 25
    // leaves it.
    int roll;  // -1: no roll
    uint8_t after;
  } cases[] = {
      {"clouds bring rain, 25 in 101", 1, TENKI_FAIR, 24, TENKI_RAIN},
      {"or not", 1, TENKI_FAIR, 25, TENKI_FAIR},
      {"rain from clouds stops, 50 in 101", 1, TENKI_RAIN, 49, TENKI_FAIR},
      {"a rainy day dries, 50 in 101", 2, TENKI_FAIR, 49, TENKI_RAIN},
      {"a rainy day's rain stops, 25 in 101", 2, TENKI_RAIN, 24, TENKI_FAIR},
      {"morning fog lifts, 10 in 101", 4, TENKI_FOG, 9, TENKI_FAIR},
      {"and does not come back", 4, TENKI_FAIR, -1, TENKI_FAIR},
      {"thick fog stays", 5, TENKI_FOG, -1, TENKI_FOG},
      {"a clear day stays clear", 0, TENKI_FAIR, -1, TENKI_FAIR},
      {"heavy rain stays", 3, TENKI_RAIN, -1, TENKI_RAIN},
      {"snow stays", 6, TENKI_SNOW, -1, TENKI_SNOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TENKO = c.tenko, TENKI = c.tenki;
    // A value is queued even when no roll is due, so that an unwanted roll shows up as an empty
    // queue below.
    rnd_force({uint16_t(c.roll < 0 ? 0 : c.roll)});
    // The return value tells whether TENKI changed. TENKO, the kind of day, must stay as it was,
    // since it decides which changes are possible in later rounds.
    EXPECT_EQ(change_weather(), c.after != c.tenki);
    EXPECT_EQ(TENKI, c.after);
    EXPECT_EQ(TENKO, c.tenko);
    EXPECT_EQ(rnd_forced_left(), c.roll >= 0 ? 0u : 1u);
    rnd_force({});
  }
}

// The odd counts show who gets the remainder: 11 soldiers split 6 and 5, and 5 guns split 3 and 2,
// the larger share staying with the original entry. Rejoining adds up what is left, 6 + 2 = 8
// soldiers and 3 + 2 = 5 guns, and empties the copy's entry.
TEST_F(FieldRounds, ALoneGeneralFightsAsTwoUnitsWhereverHeStands) {
  // The defender's only corps stands in its second group (entries 4..7).
  sf::group(1, 1, {Member{.soldiers = 11, .guns = 5}});
  sf::group(0, 0, {Member{.soldiers = 40}, Member{.soldiers = 40}});
  client.phase_862();
  EXPECT_EQ(DW[0].generals, 2) << "two generals are not split";
  EXPECT_EQ(DW[1].generals, 2);
  EXPECT_EQ(BS[1][0].general, BS_NONE) << "entry 0 stays empty";
  // Both halves carry the same general number; only the split mark tells the copy from the
  // original.
  EXPECT_EQ(BS[1][5].general, BS[1][4].general);
  EXPECT_EQ(BS[1][5].split, 1);
  EXPECT_EQ(BS[1][4].soldiers, 6);
  EXPECT_EQ(BS[1][5].soldiers, 5);
  EXPECT_EQ(BS[1][4].guns, 3);
  EXPECT_EQ(BS[1][5].guns, 2);
  BS[1][5].soldiers = 2;  // the half lost three units in the battle
  BS[1][5].fate = 1;
  client.phase_865();
  EXPECT_EQ(DW[1].generals, 1);
  EXPECT_EQ(BS[1][5].general, BS_NONE);
  EXPECT_EQ(BS[1][4].soldiers, 8);
  EXPECT_EQ(BS[1][4].guns, 5);
  EXPECT_EQ(BS[1][4].fate, 0) << "the half's wound is not his";
}

TEST_F(FieldRounds, TheEndOfTheBattle) {
  struct Unit {
    int side, unit, col;
  };
  struct Case {
    const char* name;
    std::vector<Unit> units;
    int16_t status;
  } cases[] = {
      {"both sides stand", {{0, 1, 4}, {1, 1, 3}}, KS_FIELD},
      {"the defender has no front unit", {{0, 1, 4}, {0, UNIT_DETACHED, 3}}, KS_DEF_BEATEN},
      {"the attacker has none", {{1, 1, 3}}, KS_ATK_ROUTED},
      {"both have none", {}, KS_ATK_ROUTED},
      {"side 0 broke through", {{0, 1, 0}, {1, 2, 3}}, KS_DEF_BEATEN},
      {"side 1 broke through", {{0, 1, 4}, {1, 2, 7}}, KS_ATK_ROUTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    sf::group(0, 0, {Member{}, Member{}});
    sf::group(1, 0, {Member{}, Member{}});
    // Hands out each side's entries in the order its units are listed, so every unit on the board
    // has its own general.
    int next[2] = {0, 0};
    for (const Unit& u : c.units) ff::put(u.side, u.unit, next[u.side]++, u.col, 50);
    // Set beforehand so the check below can see that a decided battle clears it and an undecided
    // one leaves it alone.
    COM_END = 1;
    client.kassen_end_check();
    EXPECT_EQ(K_STATUS, c.status);
    EXPECT_EQ(COM_END, c.status == KS_FIELD ? 1 : 0);
  }
  // With the player defending he is side 0: his breakthrough routs the attacker.
  SetUp();
  // The same breakthrough at column 0 beat the defender in the table above. Here side 0 is the
  // defender, so the outcome must follow ATK and DEF rather than the side number.
  ATK = 1, DEF = 0;
  sf::group(0, 0, {Member{}});
  sf::group(1, 0, {Member{}});
  ff::put(0, 1, 0, 0, 50);
  ff::put(1, 2, 0, 3, 50);
  client.kassen_end_check();
  EXPECT_EQ(K_STATUS, KS_ATK_ROUTED);
}

TEST_F(FieldRounds, TwentyRoundsWithoutADecisionEndInTheAttackersWithdrawal) {
  // Both sides without heart (spirit 30) and without guns: the attacker holds
  // his home column, the defender steps out of his and back again, and they
  // never come within reach of each other.
  sf::group(0, 0, {Member{.soldiers = 40}});
  sf::group(1, 0, {Member{.soldiers = 40}});
  ff::put(0, 2, 0, 7, 30);
  ff::put(1, 2, 0, 0, 30);
  // Twenty rounds may make many rolls, so a fixed seed is used instead of a list of draws.
  rnd_seed(11);
  client.phase_864();
  EXPECT_EQ(ROUND, 20);
  EXPECT_EQ(K_STATUS, KS_ATK_WITHDRAW);
  EXPECT_EQ(BT[0][2].col, 7);
  EXPECT_LE(BT[1][2].col, 1);
  EXPECT_EQ(BS[0][0].soldiers, 40);
  EXPECT_EQ(BS[1][0].soldiers, 40);
  EXPECT_TRUE(ff::grid_consistent());
}

struct RoundLossCase {
  const char* name;
  int16_t status;  // K_STATUS after the rounds
  uint16_t atkSoldiers, defSoldiers;
  uint8_t leaderStatus;
  // In the order they are used: on a rout the wound roll, then for a wounded general the fall
  // roll, then two rolls for the losses. An orderly withdrawal starts at the loss rolls, and a
  // general who falls makes none, so his entry keeps its 50 soldiers and 10 guns.
  std::initializer_list<uint16_t> draws;
  uint8_t fate;
  uint16_t soldiers, guns;
  int16_t statusAfter;
};

// The cases pin the edges: a first draw of 29 wounds an ordinary general but not one of the
// family, and 30 leaves the ordinary one unhurt. A second draw of 129 kills and 130 does not. For
// the odds, 10 against 50 is a rout, while 11 against 50 is orderly because 5 x 11 = 55 exceeds
// 50.
TEST_F(FieldRounds, TheLosingSideSuffers) {
  // The loser's general: military 50, intellect 50, 50 soldiers (or what is
  // given), 10 guns. Rout wound below 40 (30 for the family), fall below 130
  // (230 for the family); loss threshold 5 + 10 = 15.
  const RoundLossCase cases[] = {
      {"routed defender, wounded, survives", KS_DEF_BEATEN, 30, 50, 0, {29, 130, 9, 49}, 1, 49, 8, KS_DEF_BEATEN},
      {"routed defender, wounded, falls", KS_DEF_BEATEN, 30, 50, 0, {29, 129}, 2, 50, 10, KS_DEF_BEATEN},
      {"routed defender, unhurt", KS_DEF_BEATEN, 30, 50, 0, {30, 9, 49}, 0, 49, 8, KS_DEF_BEATEN},
      {"the family is hurt less readily", KS_DEF_BEATEN, 30, 50, 1, {29, 9, 49}, 0, 49, 8, KS_DEF_BEATEN},
      {"a heavy loss roll", KS_DEF_BEATEN, 30, 50, 0, {30, 99, 99}, 0, 50 - 21, 7, KS_DEF_BEATEN},
      // The attacker withdraws with 10 against 50: fivefold odds, a rout.
      {"withdrawal against fivefold odds", KS_ATK_WITHDRAW, 10, 50, 0, {29, 130, 9, 49}, 1, 9, 8, KS_ATK_WITHDRAW},
      {"an orderly withdrawal", KS_ATK_WITHDRAW, 11, 50, 0, {9, 49}, 0, 10, 8, KS_ATK_WITHDRAW},
      {"a withdrawing defender", KS_DEF_WITHDRAW, 30, 50, 0, {9, 49}, 0, 49, 8, KS_DEF_WITHDRAW},
      {"a single soldier stays", KS_ATK_WITHDRAW, 1, 2, 0, {99, 99}, 0, 1, 1, KS_ATK_WITHDRAW},
  };
  for (const RoundLossCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Only an attacker's withdrawal makes side 0 the loser here; in the other cases side 1
    // suffers. The loser alone is given guns and the leader status under test.
    const bool atkLoses = c.status == KS_ATK_WITHDRAW;
    const uint16_t guns = c.atkSoldiers == 1 ? 1 : 10;
    sf::group(0, 0, {Member{.soldiers = c.atkSoldiers, .guns = uint16_t(atkLoses ? guns : 0),
                            .status = uint8_t(atkLoses ? c.leaderStatus : 0)}});
    sf::group(1, 0, {Member{.soldiers = c.defSoldiers, .guns = uint16_t(atkLoses ? 0 : 10),
                            .status = uint8_t(atkLoses ? 0 : c.leaderStatus)}});
    K_STATUS = c.status;
    rnd_force(c.draws);
    client.phase_866();
    const BS_DATA& e = BS[atkLoses ? 0 : 1][0];
    EXPECT_EQ(e.fate, c.fate);
    EXPECT_EQ(e.soldiers, c.soldiers);
    EXPECT_EQ(e.guns, c.guns);
    EXPECT_EQ(K_STATUS, c.statusAfter);
    // An empty queue proves that exactly the listed rolls were made, for instance that the winner
    // rolled nothing.
    EXPECT_EQ(rnd_forced_left(), 0u);
    const BS_DATA& w = BS[atkLoses ? 1 : 0][0];
    EXPECT_EQ(w.soldiers, atkLoses ? c.defSoldiers : c.atkSoldiers) << "the winner loses nothing";
  }
}

TEST_F(FieldRounds, TheFallenOfTheFieldAreListedInTheRecord) {
  sf::group(0, 0, {Member{.soldiers = 30}});
  sf::group(1, 0, {Member{.soldiers = 50}});
  K_STATUS = KS_DEF_BEATEN;
  // 29 wounds him and 0 lets him fall; no loss rolls follow.
  rnd_force({29, 0});
  client.phase_866();
  EXPECT_EQ(BS[1][0].fate, 2);
  EXPECT_EQ(BattleHistory.defender.fallen, 1);
}

TEST_F(FieldRounds, GeneralsLearnFromTheBattle) {
  sf::group(0, 0, {Member{.war = 50, .intel = 200}, Member{.war = 200, .intel = 50}});
  const uint16_t corps = B[sf::gen(0, 0)].corps;
  G[corps].morale = 149;
  B[sf::gen(0, 0)].loyalty = 80;
  B[sf::gen(0, 1)].loyalty = 80;
  B[sf::gen(0, 1)].status = 1;
  BS[0][1].fate = 1;
  // Three draws for each general. 74 and 49 are the highest that still have an effect, as the
  // second call with 75 and 50 shows.
  rnd_force({74, 49, 49, 74, 49, 49});
  client.phase_867();
  EXPECT_EQ(B[sf::gen(0, 0)].war, 51);
  EXPECT_EQ(B[sf::gen(0, 0)].intel, 200) << "at most 200";
  EXPECT_EQ(B[sf::gen(0, 0)].loyalty, 79);
  EXPECT_EQ(B[sf::gen(0, 1)].war, 200);
  EXPECT_EQ(B[sf::gen(0, 1)].intel, 51) << "the wounded learn too";
  EXPECT_EQ(B[sf::gen(0, 1)].loyalty, 80) << "the family stays loyal";
  EXPECT_EQ(G[corps].morale, 150) << "the corps' first general lifts it, to at most 150";
  rnd_force({75, 50, 50});
  client.phase_867();
  EXPECT_EQ(B[sf::gen(0, 0)].war, 51) << "rolls of 75 and 50 teach nothing";
}

TEST_F(FieldRounds, TheFallenLeaveTheWorldAndTheSidesArePacked) {
  // The attacker's first corps loses its only general; the defender's corps
  // loses its leader and keeps the second.
  const uint16_t lost = sf::group(0, 0, {Member{}});
  sf::group(0, 1, {Member{}, Member{}});
  S[sf::kHome].garrison[sgund_pos(sf::kHome, lost)] = NONE16;  // it marched out of its castle
  siro_gund_sort(sf::kHome);
  const uint16_t kept = sf::group(1, 0, {Member{}, Member{}});
  // Noted before the phase runs, because packing moves them: the survivor goes from entry 1 to
  // entry 0, the second corps' leader from entry 4 to entry 0.
  const uint16_t survivor = sf::gen(1, 1), second = sf::gen(0, 4);
  BS[0][0].fate = 2;
  BS[1][0].fate = 2;
  client.phase_868();
  EXPECT_EQ(G[lost].members[0], NONE16) << "the emptied corps is gone";
  for (uint16_t a : S[sf::kCastle].attackers) EXPECT_NE(a, lost);
  EXPECT_EQ(BS[0][0].general, second) << "the second group moved up";
  EXPECT_EQ(BS[0][4].general, BS_NONE);
  EXPECT_EQ(G[kept].members[0], survivor);
  EXPECT_EQ(BS[1][0].general, survivor);
  EXPECT_TRUE(sf::consistent());
}

// Packing works in groups of four: generals close up inside their group, and an empty group is
// filled by the next one, but groups are never merged. So 1, 3, 8, 10 leaves 1 and 3 in the first
// group and moves 8 and 10 to entries 4 and 5, although all four would fit into one.
TEST_F(FieldRounds, PackingASide) {
  auto fill = [](std::initializer_list<int> entries) {
    for (BS_DATA& e : BS[0]) e.general = BS_NONE;
    // The general's number records the entry he started in, so the result shows where each one
    // came from.
    for (int i : entries) BS[0][i].general = uint16_t(100 + i);
  };
  auto generals = [] {
    std::vector<int> out;
    for (const BS_DATA& e : BS[0]) out.push_back(e.general == BS_NONE ? -1 : e.general - 100);
    return out;
  };
  fill({1, 3, 8, 10});
  client.bs_data_sort(0);
  EXPECT_EQ(generals(), (std::vector<int>{1, 3, -1, -1, 8, 10, -1, -1, -1, -1, -1, -1}));
  fill({4, 5, 6, 7, 11});
  client.bs_data_sort(0);
  EXPECT_EQ(generals(), (std::vector<int>{4, 5, 6, 7, 11, -1, -1, -1, -1, -1, -1, -1}));
  fill({});
  client.bs_data_sort(0);
  EXPECT_EQ(generals(), std::vector<int>(12, -1));
}

TEST_F(FieldRounds, FightingCoolsTheClansRelation) {
  sf::group(0, 0, {Member{}, Member{}});
  sf::group(1, 0, {Member{}, Member{}, Member{}});
  D[1].relation[2] = D[2].relation[1] = 50;
  client.phase_860();
  EXPECT_EQ(D[1].relation[2], 45);
  EXPECT_EQ(D[2].relation[1], 45);
  // Only one direction is lowered and the other stays at 45. Both must end at 1, so the new value
  // is worked out once, 5 - 5 raised to 1, and written to both clans.
  D[1].relation[2] = 5;
  client.phase_860();
  EXPECT_EQ(D[1].relation[2], 1) << "never below 1";
  EXPECT_EQ(D[2].relation[1], 1);
}

}  // namespace
