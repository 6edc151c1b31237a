// The computer clans' policy turn: target provinces, ready corps, attack
// groups, diplomacy, development and covert actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "season/planner_common.h"
#include "season/planner_policy.h"
#include "season/season_flow.h"
#include "season_fixture.h"
#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

int answer = 1;  // what the player says: 0 yes

// Clan 2 of the standard fixture acts; the player is clan 1.
class Policy : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    DAIMYO = 2;
    SINKO = 1;
    NENDO = 1560;
    GAME_LEVEL = 2;
    st::install_recorders();
    hooks_ = planner_hooks();
    asked.clear();
    answer = 1;
    planner_hooks().select_yn = [](const char* text) {
      asked.push_back(text);
      return answer;
    };
    std::fill(std::begin(d().courted), std::end(d().courted), NONE8);
    std::fill(std::begin(d().targets), std::end(d().targets), NONE8);
  }
  void TearDown() override {
    rnd_force({});
    planner_hooks() = hooks_;
  }
  DAIMYO_DATA& d() { return D[2]; }
  // Every other clan's castles may be attacked.
  void open_hostilities() {
    d().rel_threshold = 90;
    phase_32x();
  }
  // Province 3 (castles 9..11) clan 2's alone, with one corps of the given
  // general; province 4 (castle 10) clan 3's, next to it.
  uint16_t second_front(const tw::NewGeneral& agent) {
    tw::own(9, 2);
    tw::own(10, 3);
    K[3].neighbours[0] = 4;
    K[4].neighbours[0] = 3;
    const uint16_t corps = tw::add_corps(2, 9, {tw::add_general(agent)});
    tw::settle();
    return corps;
  }
  static inline std::vector<std::string> asked;
  tw::Fixture f;
  PlannerHooks hooks_;
};

TEST_F(Policy, ControlWeighsCastlesAndVassalsCountOnlyBelowHalf) {
  siro_stat0_set(2);
  EXPECT_EQ(sihai_ritu2(1), 66) << "two of three equal castles";
  tw::make_vassal(2, 1);
  siro_stat0_set(2);
  EXPECT_EQ(sihai_ritu2(0), 33) << "the vassal's two thirds are not below half and are not counted";
  S[2].level = 20;  // own weight 22 of 36: the vassal's 14 is below half
  EXPECT_EQ(sihai_ritu2(0), 100);
}

TEST_F(Policy, FrontierCheckTellsWhetherAProvinceClosesAGap) {
  // A chain of provinces 3-4-5-6; clan 2 holds 3 and 5.
  for (int p : {3, 4, 5, 6}) std::fill(std::begin(K[p].neighbours), std::end(K[p].neighbours), NONE8);
  K[3].neighbours[0] = 4;
  K[4].neighbours[0] = 3;
  K[4].neighbours[1] = 5;
  K[5].neighbours[0] = 4;
  K[5].neighbours[1] = 6;
  K[6].neighbours[0] = 5;
  K[6].neighbours[1] = 7;
  tw::own(9, 2);   // province 3
  tw::own(11, 2);  // province 5
  EXPECT_EQ(renraku_chk(4, 2), 2) << "4 closes the gap between 3 and 5";
  EXPECT_EQ(renraku_chk(6, 2), 1) << "6 trades one frontier province for another";
  K[7].neighbours[0] = 8;
  K[6].neighbours[2] = 9;
  EXPECT_EQ(renraku_chk(6, 2), 0) << "with two new neighbours the frontier grows";
}

TEST_F(Policy, NoTargetsInTheRebuildMode) {
  open_hostilities();
  d().plan_mode = 2;
  phase_321();
  EXPECT_EQ(d().targets[0], NONE8);
}

TEST_F(Policy, TheHomeProvinceComesFirstInTheFirstStage) {
  open_hostilities();
  d().plan_mode = 1;
  SINKO = 0;
  d().aims[0] = 2;  // home province; the ambitions stay empty
  d().koku = 2000;  // room for three targets
  phase_321();
  EXPECT_EQ(d().targets[0], 2);
  // A level-1 clan takes every province it can reach, even its own where an
  // enemy castle stands.
  EXPECT_EQ(std::min(d().targets[1], d().targets[2]), 0);
  EXPECT_EQ(std::max(d().targets[1], d().targets[2]), 1);
  EXPECT_EQ(d().targets[3], NONE8);
}

TEST_F(Policy, WithoutAnyoneToAttackTheWeakestNeighbourFallsFromFavour) {
  d().rel_threshold = 0;  // everyone is a friend
  phase_32x();
  d().plan_mode = 1;
  d().temperament = 0;
  d().courted[0] = 1;
  d().courted[1] = 3;
  phase_321();
  EXPECT_EQ(d().targets[0], NONE8);
  // Clan 1 holds less than clan 2: (5 - 0) × (stage 1 + 1).
  EXPECT_EQ(d().relation[1], 40);
  EXPECT_EQ(D[1].relation[2], 40);
  EXPECT_EQ(d().courted[0], 3);
  EXPECT_EQ(d().courted[1], NONE8);
}

TEST_F(Policy, LentCorpsAreAlwaysReadyAndEmptyOnesNever) {
  BUSYO_HEISI_MAX = 200;
  G[f.corps2[2]].home_clan = 3;
  phase_323();
  EXPECT_NE(G[f.corps2[2]].flags & GF_READY, 0);
  EXPECT_EQ(G[f.corps2[1]].flags & GF_READY, 0);
}

struct AttackCase {
  uint8_t temperament;
  int kind;
  bool goes;
};

TEST_F(Policy, AttackGroupsGoOnlyWhenStrongEnoughForTheirTemper) {
  // Corps 2c (strength 58) stands in castle 5 next to clan 3's castle 6
  // (strength 43).
  const AttackCase cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, false}, {2, 1, true}, {2, 2, true}};
  for (const AttackCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << int(c.temperament) << " kind " << c.kind);
    f = tw::build_fixture();
    DAIMYO = 2;
    gundan_move(f.corps2[2], 4, 5);
    open_hostilities();
    S[5].covert_mark = 1;
    d().temperament = c.temperament;
    d().cp = 5;
    d().money = 100;
    EXPECT_EQ(phase_325_sub(6, c.kind), c.goes ? 1 : 0);
    EXPECT_EQ(G[f.corps2[2]].target, c.goes ? 6 : NONE16);
    EXPECT_EQ(d().cp, 5) << "a corps already in the front castle costs nothing";
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Policy, MovesNeverLiftFatiguePastAHundred) {
  G[f.corps2[2]].fatigue = 98;
  siro_stat0_set(2);
  siro_hirou_set(4, 2);
  uint8_t cp = 1;
  ASSERT_TRUE(planner::move_corps(f.corps2[2], 5, cp));
  EXPECT_EQ(G[f.corps2[2]].fatigue, 100);
  EXPECT_EQ(cp, 0);
  EXPECT_TRUE(tw::world_consistent());
}

struct BreakCase {
  uint8_t relation;
  uint16_t draw;
  bool broken;
};

TEST_F(Policy, AlliancesBreakAtLowRelationsAndHoldAboveFifty) {
  // Clan 3 holds 200 against clan 2's 166.
  const BreakCase cases[] = {{51, 0, false}, {30, 99, true}, {40, 0, true}, {40, 99, false}};
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(int(c.relation));
    f = tw::build_fixture();
    DAIMYO = 2;
    tw::ally(2, 3);
    D[2].relation[3] = D[3].relation[2] = c.relation;
    rnd_force({c.draw});
    phase_32d();
    rnd_force({});
    EXPECT_EQ(daimyo_domei(2, 3) == NONE16, c.broken);
    EXPECT_EQ(daimyo_domei(3, 2) == NONE16, c.broken);
    EXPECT_EQ(D[3].diplomacy_mark, c.broken ? 1 : 0);
  }
}

TEST_F(Policy, ComputerClansAllyAbove80AndThePlayerIsAskedAbove90) {
  d().courted[0] = 3;
  d().relation[3] = 80;
  phase_32a();
  EXPECT_EQ(daimyo_domei(2, 3), NONE16);
  d().relation[3] = 81;
  phase_32a();
  EXPECT_NE(daimyo_domei(2, 3), NONE16);
  EXPECT_NE(daimyo_domei(3, 2), NONE16);
  bool announced = false;
  for (const std::string& m : st::messages()) announced |= m.find("同盟を締結しました") != std::string::npos;
  EXPECT_TRUE(announced);

  d().courted[0] = 1;
  d().relation[1] = D[1].relation[2] = 90;
  phase_32a();
  EXPECT_TRUE(asked.empty()) << "not at 90";
  d().relation[1] = D[1].relation[2] = 95;
  rnd_force({3});
  phase_32a();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(daimyo_domei(2, 1), NONE16);
  EXPECT_EQ(d().relation[1], 87) << "a refusal costs 5 + the draw";
  EXPECT_EQ(D[1].relation[2], 87);
}

TEST_F(Policy, ASubmittedAllyLosesItsOtherAlliancesAndFreesItsVassals) {
  tw::add_clan(4, tw::add_general({.family = "遠山", .status = 1}), 0);
  tw::own(30, 4);
  tw::add_corps(4, 30, {D[4].head});
  tw::ally(2, 3);
  tw::ally(3, 1);
  tw::make_vassal(3, 4);
  D[2].relation[3] = D[3].relation[2] = 60;
  d().level = 2;
  d().koku = 5000;
  answer = 0;
  phase_32b();
  EXPECT_EQ(D[3].overlord, 2);
  EXPECT_EQ(d().partner_kind[daimyo_domei(2, 3)], PARTNER_VASSAL);
  EXPECT_EQ(daimyo_domei(3, 2), NONE16);
  EXPECT_EQ(daimyo_domei(1, 3), NONE16) << "the other ally lets go";
  EXPECT_EQ(daimyo_domei(3, 1), NONE16);
  EXPECT_EQ(D[4].overlord, 4) << "the ally's vassal is free";
  EXPECT_EQ(D[3].diplomacy_mark, 1);
}

TEST_F(Policy, AReinforcementRequestThePlayerDeclinesStillCostsRelation) {
  tw::make_vassal(2, 1);
  d().level = 2;
  d().plan_mode = 1;
  d().targets[0] = 2;
  d().courted[0] = 1;
  rnd_force({2});
  phase_322();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(d().relation[1], 43);
  EXPECT_EQ(siro_gundan(2), 2) << "nothing came";
}

TEST_F(Policy, AnAcceptedReinforcementJoinsTheHeadsCastleAsALentCorps) {
  tw::make_vassal(2, 1);
  d().level = 2;
  d().plan_mode = 1;
  d().targets[0] = 2;
  d().courted[0] = 1;
  answer = 0;
  phase_322();
  const uint16_t lent = S[2].garrison[2];
  ASSERT_NE(lent, NONE16);
  EXPECT_EQ(G[lent].home_clan, 1);
  EXPECT_GE(lent, CLAN_CORPS_FIRST);
  EXPECT_NE(daim_gund(2, lent), NONE16);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Policy, RiceLandGrowsOnlyUpToItsMaximum) {
  const uint16_t corps = second_front({.politics = 200});
  K[3].koku = 89;
  K[3].koku_max = 100;
  d().level = 2;
  d().cp_reserve[1] = 4;
  d().money = 100;
  rnd_force({19, 0, 99});
  phase_32e();
  EXPECT_EQ(K[3].koku, 100);
  EXPECT_NE(G[corps].flags & GF_ACTED, 0);
  EXPECT_EQ(+d().money, 50u);
  EXPECT_EQ(d().cp_reserve[1], 2);
}

TEST_F(Policy, ATownGrowsAtLeastOneAndNeverPastItsMaximum) {
  second_front({.politics = 0});
  S[9].town = 49;
  S[9].town_max = 50;
  for (uint16_t s : {2, 4, 5}) S[s].town = S[s].town_max;
  d().cp_reserve[1] = 5;
  d().money = 1000;
  phase_32f();
  EXPECT_EQ(S[9].town, 50);
  EXPECT_EQ(+d().money, 1000u - 16u) << "(49 - 0) / 3";
}

TEST_F(Policy, SubversionNeverPushesSentimentBelowThirty) {
  for (uint8_t start : {35, 30}) {
    SCOPED_TRACE(int(start));
    f = tw::build_fixture();
    DAIMYO = 2;
    second_front({.intel = 100});
    GAME_LEVEL = 2;
    d().level = 2;
    d().temperament = 2;
    d().relation[3] = 40;
    d().cp_reserve[1] = 2;
    d().money = 1000;
    K[4].sentiment = start;
    rnd_force({0, 99, 0, 19});
    phase_32i();
    rnd_force({});
    EXPECT_EQ(K[4].sentiment, 30);
    EXPECT_EQ(+d().money, start == 30 ? 1000u : 910u) << "a province at 30 is not chosen";
  }
}

TEST_F(Policy, ADefectingLeaderTakesHisWholeCorps) {
  const uint16_t agent = f.corps2[1];
  const uint16_t corps = f.corps1[1];
  const uint16_t y = G[corps].members[0];
  B[y].loyalty = 1;
  phase_32g_sub(agent, y);
  EXPECT_EQ(G[corps].members[0], NONE16) << "the old record is free";
  EXPECT_EQ(daim_gund(1, corps), NONE16);
  const uint16_t now = B[y].corps;
  ASSERT_NE(now, NONE16);
  EXPECT_EQ(G[now].castle, 2);
  EXPECT_EQ(G[now].target, NONE16);
  EXPECT_EQ(G[now].flags, GF_ACTED);
  EXPECT_EQ(S[2].garrison[2], now);
  EXPECT_LT(d().relation[1], 50);
  EXPECT_EQ(D[1].relation[2], d().relation[1]);
  bool told = false;
  for (const std::string& m : st::messages()) told |= m.find("引抜かれました") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_TRUE(tw::world_consistent());
}

// Clan 4's head serves in castle 5, and the corps lent to it stands there: the
// agent of greatest intelligence. In a castle of clan 4 it takes the player's
// general of castle 3 in, in a new corps in the castle's third slot; in clan 2's
// castle no new corps may stand, and nothing is tried.
TEST_F(Policy, APoachingAgentTakesTheGeneralInOnlyInACastleOfItsOwnClan) {
  struct Case {
    const char* what;
    uint8_t host;
    bool poaches;
  };
  for (const Case& c : {Case{"in a castle of its own clan", tw::LentAbroad::kBorrower, true},
                        Case{"in a castle of another clan", 2, false}}) {
    SCOPED_TRACE(c.what);
    f = tw::build_fixture();
    const tw::LentAbroad w = tw::lend_abroad(c.host, 5, 1);
    ASSERT_EQ(w.lent.size(), 1u);
    const uint16_t agent = w.lent[0];
    DAIMYO = tw::LentAbroad::kBorrower;
    GAME_LEVEL = 2;
    D[DAIMYO].cp_reserve[1] = 3;
    const uint16_t y = G[f.corps1[3]].members[0];
    B[y].loyalty = 1;  // he goes whenever asked
    phase_32g();
    if (c.poaches) {
      const uint16_t n = B[y].corps;
      ASSERT_NE(n, f.corps1[3]);
      EXPECT_NE(daim_gund(DAIMYO, n), NONE16);
      EXPECT_EQ(G[n].castle, 5);
      EXPECT_EQ(S[5].garrison[2], n);
      EXPECT_EQ(G[n].flags, GF_ACTED);
      EXPECT_TRUE(G[agent].flags & GF_ACTED);
      EXPECT_EQ(D[DAIMYO].cp_reserve[1], 0);
    } else {
      EXPECT_EQ(B[y].corps, f.corps1[3]);
      EXPECT_EQ(S[5].garrison[2], NONE16);
      EXPECT_FALSE(G[agent].flags & GF_ACTED);
      EXPECT_EQ(D[DAIMYO].cp_reserve[1], 3);
    }
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Policy, AFullPolicyTurnKeepsTheWorldWholeAndReturnsTheReserves) {
  st::Flow flow;
  for (uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE(int(mode));
    f = tw::build_fixture();
    DAIMYO = 2;
    d().plan_mode = mode;
    d().level = 3;
    d().rel_threshold = 90;
    d().cp = 3;
    d().cp_reserve[1] = 4;
    d().cp_reserve[2] = 2;
    d().cp_reserve[3] = 2;
    d().money = 500;
    d().reserve_move = 4;
    d().reserve_diplomacy = 100;
    flow.phase_32();
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(d().cp_reserve[i], 0);
    EXPECT_EQ(+d().reserve_move, 0);
    EXPECT_EQ(+d().reserve_diplomacy, 0);
    EXPECT_LE(+d().money, 604u);
    EXPECT_TRUE(tw::world_consistent());
  }
}

}  // namespace

namespace {

TEST_F(Policy, ABandLeaderWhoDefectsLeavesHisCastleEmpty) {
  DAIMYO = 3;
  const uint16_t y = G[f.indep].members[0];
  B[y].loyalty = 1;
  rnd_force({0, 99, 49});  // loyalty fall, no ability gain, the band's resistance draw at its top
  phase_32g_sub(f.corps3, y);
  rnd_force({});
  EXPECT_EQ(S[8].garrison[0], NONE16);
  EXPECT_NE(daim_gund(3, B[y].corps), NONE16);
  EXPECT_EQ(G[B[y].corps].castle, 6);
  EXPECT_TRUE(tw::world_consistent());
}

}  // namespace

namespace {

TEST_F(Policy, EnvoysPassOverClansAlreadyFondOfUs) {
  d().courted[0] = 3;
  d().courted[1] = 1;
  d().relation[3] = 85;
  d().cp = 2;
  d().money = 1000;
  phase_326();
  EXPECT_EQ(d().relation[3], 85);
  EXPECT_GT(d().relation[1], 50);
  EXPECT_EQ(D[1].relation[2], d().relation[1]);
  EXPECT_EQ(d().cp, 1);
  EXPECT_EQ(+d().money, 1000u - 20u - 30u) << "both clans' envoy prices";
  bool told = false;
  for (const std::string& m : st::messages()) told |= m.find("使者が来ました") != std::string::npos;
  EXPECT_TRUE(told) << "the player hears of the envoy";
}

uint8_t absorbed = NONE8;

TEST_F(Policy, AbsorptionNeedsTheCommandAndRoomForEveryCorps) {
  tw::make_vassal(2, 3);
  d().level = 3;
  d().koku = 5000;
  D[3].koku = 10;
  d().relation[3] = D[3].relation[2] = 60;
  absorbed = NONE8;
  phase_32c();
  EXPECT_EQ(D[3].diplomacy_mark, 0) << "without the absorption nothing is announced";
  planner_hooks().sinju_sub = [](uint8_t a, uint8_t b) { absorbed = uint8_t(a * 100 + b); };
  // Every clan record is taken: no room for the vassal's corps.
  std::vector<uint16_t> filler;
  for (uint16_t g = CLAN_CORPS_FIRST; g <= CLAN_CORPS_LAST; ++g)
    if (G[g].members[0] == NONE16) {
      G[g].members[0] = 0;
      filler.push_back(g);
    }
  phase_32c();
  EXPECT_EQ(absorbed, NONE8);
  for (uint16_t g : filler) G[g].members[0] = NONE16;
  phase_32c();
  EXPECT_EQ(absorbed, 203);
  EXPECT_EQ(D[3].diplomacy_mark, 1);
}

}  // namespace

namespace {

void set_link_cost(uint16_t a, uint16_t b, uint8_t cost) {
  for (uint16_t& l : S[a].links)
    if (siro_numb(l) == b) l = make_link(b, cost, link_sea(l));
  for (uint16_t& l : S[b].links)
    if (siro_numb(l) == a) l = make_link(a, cost, link_sea(l));
}

TEST_F(Policy, ACorpsGoesToTheBestGunProvinceItHelpsHoldByTheCheapestCastle) {
  // Gun levels: province 0 8 (clan 2 holds a third), province 1 7 (two
  // thirds), province 2 12 (none of it). The head's politics 75 / 10 + the
  // level-1 grant 2 = 9 must pass the level's gun CP (7: 3, 8: 3) + 5. Corps 2a
  // (80 soldiers) and 2b (40) in castle 2 are ready; from castle 2, castle 4
  // lies 10 away (by castle 5), castle 5 7.
  struct Case {
    const char* what;
    bool targetP0, armed2a;
    uint8_t politics;
    int moved;  // 0: 2a, 1: 2b, -1: nobody
  } cases[] = {
      {"the target province is passed over: 2a, the larger, to castle 5", true, false, 75, 0},
      {"2a has no unarmed general: 2b goes", true, true, 75, 1},
      {"a grant of 8 is not above 3 + 5", true, false, 60, -1},
      {"province 0 not a target: 2a is there already", false, false, 75, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f = tw::build_fixture();
    DAIMYO = 2;
    std::fill(std::begin(d().targets), std::end(d().targets), NONE8);
    if (c.targetP0) d().targets[0] = 0;
    K[0].gun_level = 8;
    K[1].gun_level = 7;
    K[2].gun_level = 12;
    B[f.head2].politics = c.politics;
    const uint16_t ready[2] = {f.corps2[0], f.corps2[1]};
    for (uint16_t g : ready) G[g].flags |= GF_READY;
    if (c.armed2a)
      for (uint16_t m : G[f.corps2[0]].members)
        if (m != NONE16) B[m].guns = 5;
    siro_stat0_set(2);
    d().cp = 5;
    d().money = 100;
    phase_324();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(G[ready[i]].castle, i == c.moved ? 5 : 2) << "corps " << i;
      EXPECT_EQ(G[ready[i]].fatigue, i == c.moved ? 7 : 0) << "corps " << i;
    }
    EXPECT_EQ(G[f.corps2[2]].castle, 4);
    EXPECT_EQ(d().cp, c.moved >= 0 ? 4 : 5);
    EXPECT_EQ(+d().money, c.moved >= 0 ? 98u : 100u) << "2 a move at level 1";
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Policy, ASpareCorpsGoesToTheRichestProvinceWithinTwoRingsThatNeedsIt) {
  // Spare corps 2b in castle 2 (province 0) is worth (100 + 100) / 20 twice +
  // 1 general = 21. Provinces in a chain 0-1-2-3 (3 only next to 2, unless
  // also next to 1); clan 2 holds two thirds of province 1 (koku 200: 132)
  // and all of province 3 (castle 9, koku 900), whose castle 9 lies 10 from
  // castle 2. In province 1 castle 5 has more room to grow (50) than castle 4
  // (40) and lies 7 away.
  struct Case {
    const char* what;
    bool p3NextTo1, strongIn9;
    uint16_t to;
    uint8_t fatigue;
  } cases[] = {
      {"province 3 is three steps away: province 1, castle 5", false, false, 5, 7},
      {"province 3 in the third ring", true, false, 9, 10},
      {"a corps worth 21 already holds province 3", true, true, 5, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f = tw::build_fixture();
    DAIMYO = 2;
    const uint16_t spare = f.corps2[1];
    const uint16_t b = G[spare].members[0];
    B[b].war = B[b].intel = 100;
    G[spare].flags |= GF_ASSIGNED;
    tw::own(9, 2);
    tw::add_link(5, 9, 3);
    K[3].koku = K[3].koku_max = 900;
    const uint8_t next[4][3] = {{1, NONE8, NONE8},
                                {0, 2, c.p3NextTo1 ? uint8_t(3) : NONE8},
                                {1, 3, NONE8},
                                {2, c.p3NextTo1 ? uint8_t(1) : NONE8, NONE8}};
    for (int p = 0; p < 4; ++p) std::copy(std::begin(next[p]), std::end(next[p]), K[p].neighbours);
    S[5].town_max = 60;
    if (c.strongIn9) tw::add_corps(2, 9, {tw::add_general({.war = 100, .intel = 100})});
    tw::settle();
    siro_stat0_set(2);
    d().cp_reserve[1] = 2;
    d().money = 100;
    phase_327();
    EXPECT_EQ(G[spare].castle, c.to);
    EXPECT_EQ(G[spare].fatigue, c.fatigue);
    EXPECT_EQ(d().cp_reserve[1], 1);
    EXPECT_EQ(+d().money, 98u);
    EXPECT_EQ(G[f.corps2[0]].castle, 2) << "not spare";
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Policy, TheBestAdministratorGoesToTheRichestProvinceStillToBeBuilt) {
  // Clan 2's provinces, held koku and possible koku (share × kokudaka and ×
  // maximum / 100): 0 33/33, 1 132/132, 3 150/150, 4 120/400, 5 125/125,
  // 6 301/301. The three most held: 6, 3, 1; the three most possible: 4, 6,
  // 3; so 0 and 5 are left out. Province 3 is built up (level 18 of 20: 90 %,
  // provisions 80) and drops out; corps 2c stands in province 1; so 4 (400)
  // comes before 6 (301). Corps 2a leads with politics 75 (2b 50): it goes to
  // castle 11, the stronger of province 4 (maximum level + defence 25 to 20),
  // 13 from castle 2, or, with province 4 out of reach, to castle 13, 10 away.
  for (bool reachable : {true, false}) {
    SCOPED_TRACE(reachable ? "province 4 reachable" : "province 4 out of reach");
    f = tw::build_fixture();
    DAIMYO = 2;
    tw::set_runs({3, 3, 3, 1, 2, 1, 1});
    for (uint16_t s : {9, 10, 11, 12, 13}) tw::own(s, 2);
    const uint16_t koku[7][2] = {{100, 100}, {200, 200}, {300, 300}, {150, 150}, {120, 400}, {125, 125}, {301, 301}};
    for (int p = 0; p < 7; ++p) K[p].koku = koku[p][0], K[p].koku_max = koku[p][1];
    S[9].level = 18;
    S[9].provisions = 80;
    S[11].defence = 5;
    tw::add_link(5, 13, 3);
    tw::add_link(13, 9, 3);
    tw::add_link(13, 12, 3);
    tw::add_link(10, 11, 3);
    if (reachable) tw::add_link(5, 10, 3);
    tw::settle();
    siro_stat0_set(2);
    d().cp_reserve[1] = 2;
    d().money = 100;
    phase_328();
    const uint8_t marks[7] = {0, 2, 0, 0, 1, 0, 1};
    for (int p = 0; p < 7; ++p) EXPECT_EQ(K[p].plan_mark, marks[p]) << "province " << p;
    EXPECT_EQ(G[f.corps2[0]].castle, reachable ? 11 : 13);
    EXPECT_EQ(G[f.corps2[0]].fatigue, reachable ? 13 : 10);
    EXPECT_EQ(G[f.corps2[1]].castle, 2);
    EXPECT_EQ(d().cp_reserve[1], 1);
    EXPECT_EQ(+d().money, 98u);
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Policy, FarReadyCorpsGatherTowardsTheFirstTargetButStopAtNoFarFront) {
  struct Case {
    uint8_t threshold;
    uint16_t castle;  // where corps 2b ends
  } cases[] = {{90, 2}, {0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.threshold));
    f = tw::build_fixture();
    DAIMYO = 2;
    set_link_cost(2, 5, 60);  // castle 2 lies 63 from the anchor, castle 4
    d().rel_threshold = c.threshold;
    phase_32x();
    d().targets[0] = 1;
    d().cp = 3;
    d().money = 100;
    G[f.corps2[1]].flags |= GF_READY;
    phase_329();
    EXPECT_EQ(G[f.corps2[1]].castle, c.castle);
    EXPECT_EQ(d().cp, c.castle == 2 ? 3 : 2);
    EXPECT_TRUE(tw::world_consistent());
  }
}

}  // namespace
