// The garrison's decisions: who leaves before the rounds, the attacker's
// answer to talks, and the starving castle's talks or last charge.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/siege_rules.h"
#include "siege_fixture.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using sf::Member;

class SiegeGarrison : public ::testing::Test {
 protected:
  void TearDown() override { rnd_force({}); }
  BattleClient client{nullptr};
};

struct LeaveCase {
  const char* name;
  uint16_t attackers;  // one attacking general; f = 1000 × soldiers / 24000
  uint8_t provisions;
  uint8_t leaderStatus[3];
  bool headLeads2;
  bool family0;
  int refugeFree;  // free garrison slots in the refuge
  uint16_t marks[3];
};

TEST_F(SiegeGarrison, TheComputerGarrisonLeavesBeforeTheRounds) {
  const LeaveCase cases[] = {
      {"a strong attacker: all may go, the ablest first", 100, 60, {0, 0, 0}, false, false, 3, {1, 1, 1}},
      {"a middling attacker: all but one", 50, 60, {0, 0, 0}, false, false, 3, {0, 1, 1}},
      {"a weak attacker and full stores: all stay", 10, 60, {0, 0, 0}, false, false, 3, {0, 0, 0}},
      {"a weak attacker and low stores: all but one", 10, 49, {0, 0, 0}, false, false, 3, {0, 1, 1}},
      {"the clan head first, then the ablest", 50, 60, {0, 0, 0}, true, false, 3, {0, 1, 1}},
      {"the family before the ablest", 50, 60, {0, 0, 0}, false, true, 3, {1, 1, 0}},
      {"generals of status 9 are never picked", 100, 60, {9, 0, 9}, false, false, 3, {0, 1, 0}},
      {"only status 9 leaders: nobody moves", 100, 60, {9, 9, 9}, false, false, 3, {0, 0, 0}},
      {"no room around the castle", 100, 60, {0, 0, 0}, false, false, 0, {0, 0, 0}},
      {"room for one", 100, 60, {0, 0, 0}, false, false, 1, {0, 1, 0}},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    S[SIRO].provisions = c.provisions;
    sf::group(ATK, 0, {{.soldiers = c.attackers}});
    // Group 1 is the ablest, group 2 the next.
    const uint8_t abilities[3] = {50, 200, 120};
    uint16_t corps[3];
    for (int g = 0; g < 3; ++g) {
      std::vector<Member> members{{.soldiers = 10, .war = abilities[g], .intel = abilities[g], .status = c.leaderStatus[g]},
                                  {.soldiers = 5}};
      if (g == 0 && c.family0) members[1].status = 1;
      corps[g] = sf::group(DEF, g, members);
    }
    if (c.headLeads2) {
      const uint16_t head = D[sf::kDefClan].head;
      const uint16_t old = G[corps[2]].members[0];
      G[corps[2]].members[0] = head;
      B[head].corps = corps[2];
      B[old].corps = NONE16;
      BS[DEF][8].general = head;
      // The head's group is the weakest now, yet it goes first.
      B[head].war = B[head].intel = 10;
      B[G[corps[2]].members[1]].war = B[G[corps[2]].members[1]].intel = 10;
    }
    for (int k = 0; k < 3 - c.refugeFree; ++k) {
      const uint16_t filler = tw::add_general();
      tw::add_corps(sf::kDefClan, sf::kRefuge, {filler});
    }
    const uint16_t before1 = B[BS[DEF][4].general].soldiers;
    client.phase_882();
    for (int g = 0; g < 3; ++g) {
      EXPECT_EQ(GSTAT[g], c.marks[g]) << "group " << g;
      const bool left = c.marks[g] == 1;
      EXPECT_EQ(G[corps[g]].castle, left ? sf::kRefuge : sf::kCastle) << "group " << g;
      EXPECT_EQ(group_present(DEF, g), !left) << "group " << g;
    }
    if (c.marks[1] == 1) {
      EXPECT_EQ(B[G[corps[1]].members[0]].soldiers, before1 + 10);
    }
    EXPECT_TRUE(sf::consistent());
  }
}

TEST_F(SiegeGarrison, ACastleGivenUpBeforeTheRoundsIsRecordedFallen) {
  // A strong attacker: the whole garrison leaves for the refuge, the castle is
  // the attacker's without a round fought, and the history says it fell. An
  // attacker who withdraws leaves it standing.
  for (bool strong : {true, false}) {
    SCOPED_TRACE(strong ? "given up" : "the attacker withdraws");
    sf::world();
    const uint16_t attacker = sf::group(ATK, 0, {{.soldiers = 100}});
    // On the march it has left its home castle's garrison.
    S[sf::kHome].garrison[sgund_pos(sf::kHome, attacker)] = NONE16;
    siro_gund_sort(sf::kHome);
    for (int g = 0; g < 3; ++g) sf::group(DEF, g, {{.soldiers = 10}});
    if (strong)
      client.phase_88();
    else
      K_STATUS = KS_ATK_WITHDRAW;
    ASSERT_EQ(K_STATUS, strong ? KS_DEF_WITHDRAW : KS_ATK_WITHDRAW);
    client.phase_8a();
    EXPECT_EQ(S[SIRO].owner, strong ? sf::kAtkClan : sf::kDefClan);
    EXPECT_EQ(BattleHistory.castle_fell, strong ? 1 : 0);
    EXPECT_TRUE(sf::consistent());
  }
}

// Only a garrison that was there and left gives the castle up before the
// rounds; a castle that had nobody in it stands its siege, which the attacker
// may lose: he withdraws, or the rounds run out. The town is halved after
// rounds that were fought.
TEST_F(SiegeGarrison, AnEmptyCastleIsBesiegedAndOnlyALeavingGarrisonGivesItUp) {
  struct Case {
    const char* what;
    bool garrison;       // three groups, which a strong attacker lets go
    uint16_t attackers;  // the attacking group's soldiers
    uint32_t money;      // of the attacking clan
    uint8_t level;
    uint8_t status;      // after the siege step
    uint8_t town;
    uint8_t owner;       // after the closing steps
  } cases[] = {
      {"the garrison leaves: given up", true, 100, 1000, 5, KS_DEF_WITHDRAW, 40, sf::kAtkClan},
      {"nobody in it, an attacker without soldiers withdraws", false, 0, 1000, 5, KS_ATK_WITHDRAW, 20,
       sf::kDefClan},
      {"nobody in it, a strong castle and an attacker without money", false, 100, 0, 10, KS_ATK_WITHDRAW, 20,
       sf::kDefClan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sf::world();
    D[sf::kAtkClan].money = c.money;
    S[SIRO].level = c.level;
    S[SIRO].level_max = std::max<uint8_t>(c.level, S[SIRO].level_max);
    const uint16_t attacker = sf::group(ATK, 0, {{.soldiers = c.attackers}, {.soldiers = 0}}, -1);
    S[sf::kHome].garrison[sgund_pos(sf::kHome, attacker)] = NONE16;
    siro_gund_sort(sf::kHome);
    if (c.garrison)
      for (int g = 0; g < 3; ++g) sf::group(DEF, g, {{.soldiers = 10}}, -1);
    client.phase_88();
    EXPECT_EQ(+K_STATUS, +c.status);
    EXPECT_EQ(+S[SIRO].town, +c.town);
    client.phase_8a();
    EXPECT_EQ(+S[SIRO].owner, +c.owner);
    EXPECT_TRUE(sf::consistent());
  }
}

TEST_F(SiegeGarrison, ALeavingCorpsGivesEachGeneralHisOwnSoldiers) {
  sf::world();
  sf::group(ATK, 0, {{.soldiers = 100}});
  const uint16_t corps = sf::group(DEF, 0, {{.soldiers = 10, .guns = 2}, {.soldiers = 30, .guns = 40}, {.soldiers = 20}});
  sf::group(DEF, 1, {{.soldiers = 10}});
  // The corps keeps its members in another order than the battle entries.
  std::swap(G[corps].members[1], G[corps].members[2]);
  const uint16_t second = sf::gen(DEF, 1), third = sf::gen(DEF, 2);
  client.phase_882();
  ASSERT_EQ(GSTAT[0], 1);
  EXPECT_EQ(B[second].soldiers, 30);
  EXPECT_EQ(B[second].guns, 30) << "guns never exceed the soldiers";
  EXPECT_EQ(B[third].soldiers, 20);
  EXPECT_EQ(S[sf::kRefuge].garrison[0], corps);
  EXPECT_EQ(sgund_pos(sf::kCastle, corps), NONE16);
  EXPECT_TRUE(sf::consistent());
}

struct TalkCase {
  const char* name;
  uint8_t level, levelMax;
  std::vector<uint16_t> defenders;
  std::vector<Member> attackers;
  uint16_t refuses;
};

TEST_F(SiegeGarrison, TheAttackersAnswerToTalks) {
  const Member plain{.soldiers = 5};                                   // 50 + 50 + 25: not notable
  const Member able{.soldiers = 25, .war = 80, .intel = 50, .politics = 0};  // 80 + 50 + 0 = 130
  const TalkCase cases[] = {
      {"a castle of level 10 is taken by talks", 10, 12, {90}, {able}, 0},
      {"a castle of maximum 20 likewise", 5, 20, {90}, {able}, 0},
      // Defenders' three strongest 90, 60, 30 average 60: a third is 20.
      {"the notable general is stronger: refused", 5, 8, {90, 60, 30, 10}, {plain, able}, 1},
      {"the notable general is no stronger: accepted", 5, 8, {90, 60, 30, 10}, {plain, {.soldiers = 20, .war = 80, .intel = 50, .politics = 0}}, 0},
      {"no notable general: 500 stands for him", 5, 8, {90, 60, 30}, {plain}, 1},
      {"a family general counts", 5, 8, {90, 60, 30}, {{.soldiers = 25, .status = 1}}, 1},
      {"a fallen notable general: accepted", 5, 8, {90, 60, 30}, {{.soldiers = 0, .status = 1}}, 0},
      {"politics counts half: 60 + 60 + 10", 5, 8, {90, 60, 30}, {{.soldiers = 20, .war = 60, .intel = 60, .politics = 20}}, 0},
      {"a garrison without soldiers: no division by zero", 5, 8, {0, 0}, {able}, 1},
  };
  for (const TalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    S[SIRO].level = c.level, S[SIRO].level_max = c.levelMax;
    sf::group(ATK, 0, c.attackers);
    std::vector<Member> def;
    for (uint16_t s : c.defenders) def.push_back({.soldiers = s});
    sf::group(DEF, 0, def);
    EXPECT_EQ(client.kosyo_check(), c.refuses);
  }
  sf::world();
  sf::group(ATK, 0, {able});
  sf::group(DEF, 0, {{.soldiers = 90}, {.soldiers = 60}, {.soldiers = 30}});
  B[sf::gen(ATK, 0)].soldiers = 1;  // the clan has more soldiers than its ceiling of 0
  ASSERT_GT(daim_heisi(sf::kAtkClan), daim_heisi_max(sf::kAtkClan));
  EXPECT_EQ(client.kosyo_check(), 0);
}

struct StarveCase {
  const char* name;
  uint8_t level, provisions;
  uint8_t levelMax;
  uint8_t status0;
  int refugeFree;
  int16_t statusAfter;
  uint8_t levelAfter;
};

TEST_F(SiegeGarrison, AStarvingCastleTalksOrCharges) {
  const StarveCase cases[] = {
      {"talks accepted: the garrison leaves", 3, 0, 20, 0, 3, KS_DEF_WITHDRAW, 3},
      {"talks refused: the last charge", 3, 0, 8, 0, 3, KS_DEF_BEATEN, 2},
      {"a castle with provisions left: nothing", 3, 5, 8, 0, 3, KS_DEF_BEATEN, 3},
      {"a castle of level 0 falls without talks", 0, 0, 8, 0, 3, KS_DEF_BEATEN, 0},
      {"a status 9 leader: no talks", 3, 0, 20, 9, 3, KS_DEF_BEATEN, 3},
      {"no room for both groups: no talks", 3, 0, 20, 0, 1, KS_DEF_BEATEN, 3},
  };
  for (const StarveCase& c : cases) {
    SCOPED_TRACE(c.name);
    sf::world();
    S[SIRO].level = c.level, S[SIRO].provisions = c.provisions, S[SIRO].level_max = c.levelMax;
    K_STATUS = KS_DEF_BEATEN;
    sf::group(ATK, 0, {{.soldiers = 5}, {.soldiers = 50, .status = 1}});
    sf::group(DEF, 0, {{.soldiers = 31, .status = c.status0}});
    sf::group(DEF, 1, {{.soldiers = 2}});
    for (int k = 0; k < 3 - c.refugeFree; ++k) tw::add_corps(sf::kDefClan, sf::kRefuge, {tw::add_general()});
    // Level-max fall 1 + 1; the first defender strikes the first attacker.
    rnd_force({1, 0});
    client.phase_884();
    EXPECT_EQ(K_STATUS, c.statusAfter);
    EXPECT_EQ(S[SIRO].level, c.levelAfter);
    rnd_force({});
  }
}

TEST_F(SiegeGarrison, TheLastCharge) {
  sf::world();
  S[SIRO].level = 3, S[SIRO].provisions = 0, S[SIRO].level_max = 8;
  const uint16_t corps = sf::group(ATK, 0, {{.soldiers = 5}, {.soldiers = 50, .status = 1}});
  sf::group(DEF, 0, {{.soldiers = 31, .guns = 20}});
  sf::group(DEF, 1, {{.soldiers = 2}});
  const uint16_t first = sf::gen(ATK, 0);
  rnd_force({1, 0});
  client.phase_884();
  EXPECT_EQ(K_STATUS, KS_DEF_BEATEN);
  EXPECT_EQ(S[SIRO].level, 2) << "(3 + 1) / 2";
  EXPECT_EQ(S[SIRO].level_max, 6);
  // (31 − 1) / 3 = 10, cut to the target's 5: he falls; the second defender,
  // with 2 soldiers, does no harm to the one attacker left.
  EXPECT_EQ(BS[ATK][0].soldiers, 0);
  EXPECT_EQ(BS[ATK][0].fate, 2);
  EXPECT_EQ(G[corps].members[0], NONE16);
  EXPECT_EQ(BS[ATK][1].soldiers, 50);
  EXPECT_EQ(BS[DEF][0].soldiers, 1);
  EXPECT_EQ(BS[DEF][0].guns, 1);
  EXPECT_EQ(BS[DEF][4].soldiers, 1);
  client.phase_885();
  EXPECT_EQ(G[corps].members[0], first);
  EXPECT_TRUE(sf::consistent());
}

}  // namespace
