// The march phase on small worlds: who marches, how tired they arrive, which
// castles are fought over, and how lent corps go home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season_fixture.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

struct Battle {
  uint16_t castle;
  int attackers;
  uint8_t relation;  // the castle's relation byte when the battle began
};

// The march phase with every battle recorded, then the attackers sent home.
struct Marches : SeasonFlow {
  std::vector<Battle> battles;
  void phase_8(uint16_t castle) override {
    battles.push_back({castle, int((S[castle].attackers[0] != NONE16) +
                                   (S[castle].attackers[1] != NONE16) + (S[castle].attackers[2] != NONE16)),
                       S[castle].relation});
    tw::send_attackers_home(castle);
  }
  std::vector<uint16_t> Castles() const {
    std::vector<uint16_t> out;
    for (const Battle& b : battles) out.push_back(b.castle);
    return out;
  }
};

class March : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void Fresh() {
    f = tw::build_fixture();
    st::install_recorders();
    GAME_END = 1;
    st::turn_order({});
    flow.battles.clear();
  }
  void TearDown() override { rnd_force({}); }
  uint16_t General(uint16_t soldiers = 30) { return tw::add_general({.family = "兵", .soldiers = soldiers}); }
  // Clan 3 is gone: no castle, no corps, no head.
  static void ClanThreeGone() {
    for (uint16_t& corps : D[3].corps) {
      if (corps == NONE16) continue;
      const uint16_t castle = G[corps].castle;
      for (uint16_t m : G[corps].members) del_busyo(m);
      del_gundan(3, corps, castle);
      siro_gund_sort(castle);
    }
    D[3].head = NONE16;
    tw::own(6, NONE8);
    tw::own(7, NONE8);
  }
  bool AnyMessageHas(const std::string& part) const {
    for (const std::string& m : st::messages())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  tw::Fixture f;
  Marches flow;
};

// An independent band alone: it marches only when it arrives no more tired than 100.
TEST_F(March, AnIndependentBandMarchesOnlyWhenItsFatigueStaysWithinOneHundred) {
  struct Case {
    uint8_t fatigue, link_cost;
    bool struck, marches;
    uint8_t after;
  } cases[] = {
      {90, 3, false, false, 90},   // 90 + 12 is too much
      {88, 3, false, true, 100},   // arrives with exactly 100
      {0, 2, false, true, 8},
      {0, 1, true, true, 12},      // snow or typhoon triples the link
      {70, 3, true, false, 70},    // 70 + 36
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.fatigue) * 100 + c.link_cost);
    Fresh();
    K[2].indep_mark = 0;
    S[8].links[0] = make_link(7, c.link_cost, false);
    S[8].struck = c.struck;
    G[f.indep].fatigue = c.fatigue;
    G[f.indep].target = 7;
    G[f.indep].flags = GF_ACTED;
    flow.phase_7();
    EXPECT_EQ(G[f.indep].fatigue, c.after);
    EXPECT_EQ(G[f.indep].target, NONE16) << "the order is spent either way";
    EXPECT_EQ(G[f.indep].flags & GF_ACTED, 0);
    EXPECT_EQ(flow.Castles(), c.marches ? std::vector<uint16_t>{7} : std::vector<uint16_t>{});
    EXPECT_EQ(S[7].move_cost, c.marches ? 1 : 0);
    EXPECT_EQ(sgund_pos(8, f.indep), 0) << "home again, or never gone";
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(March, IndependentsOfAJointProvinceFightOneBattleTogetherElseOneEach) {
  for (uint8_t joint : {0, 1}) {
    SCOPED_TRACE(joint);
    Fresh();
    const uint16_t second = tw::add_corps(NONE8, 8, {General()});
    ASSERT_NE(second, NONE16);
    K[2].indep_mark = joint;
    for (uint16_t c : {f.indep, second}) {
      G[c].target = 7;
      G[c].flags = GF_ACTED;
    }
    flow.phase_7();
    if (joint) {
      ASSERT_EQ(flow.battles.size(), 1u);
      EXPECT_EQ(flow.battles[0].attackers, 2);
    } else {
      ASSERT_EQ(flow.battles.size(), 2u);
      EXPECT_EQ(flow.battles[0].attackers, 1);
      EXPECT_EQ(flow.battles[1].attackers, 1);
    }
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(March, AClanCorpsMarchesOnlyOnACastleStillHostileAndArrivesAtMostAtOneHundred) {
  struct Case {
    const char* name;
    bool allied;
    uint8_t fatigue;
    bool marches;
    uint8_t after;
  } cases[] = {
      {"hostile", false, 10, true, 26},     // link 4 at rate 0: 16
      {"nearly spent", false, 95, true, 100},
      {"allied since", true, 10, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.allied) tw::ally(1, 2);
    const uint16_t corps = f.corps2[2];  // at castle 4, next to the player's castle 3
    G[corps].fatigue = c.fatigue;
    G[corps].target = 3;
    flow.phase_7();
    EXPECT_EQ(G[corps].fatigue, c.after);
    EXPECT_EQ(G[corps].target, NONE16);
    EXPECT_EQ(flow.Castles(), c.marches ? std::vector<uint16_t>{3} : std::vector<uint16_t>{});
    EXPECT_EQ(G[corps].castle, 4);
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(March, APlayersCastleIsFoughtWithThePlayersRelationsAndTheMarchersAreRestoredAfter) {
  G[f.corps2[2]].target = 3;
  G[f.corps2[0]].target = 1;  // from castle 2; the player's castle 1 comes first
  flow.phase_71(2);
  ASSERT_EQ(flow.Castles(), (std::vector<uint16_t>{1, 3}));
  for (const Battle& b : flow.battles) {
    EXPECT_EQ(b.relation, REL_OWN) << b.castle;
  }
  EXPECT_EQ(S[3].relation, REL_OTHER) << "seen by clan 2 again";
  EXPECT_EQ(S[4].relation, REL_OWN);
}

TEST_F(March, BattleMarksStandOnEveryFoughtCastleAndNowhereElse) {
  S[5].move_cost = 7;  // left over from the policy phase
  G[f.corps2[2]].target = 3;
  G[f.corps2[0]].target = 1;
  flow.phase_7();
  for (uint16_t s = 0; s < SIRO_MAX; ++s) {
    EXPECT_EQ(S[s].move_cost, (s == 1 || s == 3) ? 1 : 0) << s;
  }
}

TEST_F(March, AFourthCorpsAgainstOneCastleStaysHomeInsteadOfTakingAnotherSlot) {
  const uint16_t fourth = tw::add_corps(2, 5, {General()});
  ASSERT_NE(fourth, NONE16);
  for (uint16_t c : {f.corps2[0], f.corps2[1], f.corps2[2], fourth}) G[c].target = 3;
  flow.phase_7();
  ASSERT_EQ(flow.battles.size(), 1u);
  EXPECT_EQ(flow.battles[0].attackers, 3);
  EXPECT_EQ(G[fourth].target, NONE16);
  EXPECT_EQ(G[fourth].castle, 5);
  EXPECT_NE(sgund_pos(5, fourth), NONE16);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(March, ALentCorpsGoesHomeNextToTheBorrowerAndTakesANumberOfItsOwnClan) {
  const uint16_t g = General(40);
  const uint16_t lent = tw::add_corps(1, 1, {g});  // a corps of clan 2 serving the player
  ASSERT_NE(lent, NONE16);
  G[lent].home_clan = 2;
  flow.phase_7();
  // The player's castle of highest index next to clan 2 is castle 3; its link leads to castle 4.
  const uint16_t now = B[g].corps;
  ASSERT_NE(now, lent);
  EXPECT_GE(now, CLAN_CORPS_FIRST);
  EXPECT_LE(now, CLAN_CORPS_LAST);
  EXPECT_EQ(G[now].castle, 4);
  EXPECT_NE(sgund_pos(4, now), NONE16);
  EXPECT_EQ(sgund_pos(1, lent), NONE16);
  EXPECT_NE(daim_gund(2, now), NONE16);
  EXPECT_EQ(daim_gund(1, lent), NONE16);
  EXPECT_EQ(G[now].home_clan, NONE8);
  EXPECT_EQ(G[lent].members[0], NONE16) << "the old number is a free record";
  EXPECT_TRUE(AnyMessageHas("軍団は、"));
  EXPECT_TRUE(AnyMessageHas("家に戻りました"));
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(March, ALentCorpsFallsBackToTheHomeClansStrongestCastleWithRoom) {
  // No castle of clan 2 next to the player's: castle 4 is full, and castle 2 holds two corps.
  tw::add_corps(2, 4, {General()});
  tw::add_corps(2, 4, {General()});
  tw::add_corps(2, 2, {General()});
  S[5].level = 9;  // the only castle of clan 2 with room
  const uint16_t g = General(40);
  const uint16_t lent = tw::add_corps(1, 1, {g});
  G[lent].home_clan = 2;
  flow.phase_72(1);
  EXPECT_EQ(G[B[g].corps].castle, 5);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(March, ALentCorpsWithNoHomeLeftStaysWithTheBorrowerForGood) {
  struct Case {
    const char* name;
    uint8_t borrower, home;
    const char* notice;
  } cases[] = {
      {"home clan destroyed", 1, 3, "当家の軍団になりました"},
      {"back to the player", 2, 1, "当家に戻りました"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.home == 3) {
      ClanThreeGone();
    }
    const uint16_t g = General(40);
    const uint16_t lent = tw::add_corps(c.borrower, c.borrower == 1 ? 1 : 2, {g});
    ASSERT_NE(lent, NONE16);
    G[lent].home_clan = c.home;
    flow.phase_72(c.borrower);
    EXPECT_EQ(G[B[g].corps].home_clan, NONE8);
    EXPECT_TRUE(AnyMessageHas(c.notice));
    if (c.home == 1) {
      EXPECT_LE(B[g].corps, PLAYER_CORPS_LAST);
      EXPECT_NE(daim_gund(1, B[g].corps), NONE16);
    } else {
      EXPECT_EQ(B[g].corps, lent);
      EXPECT_NE(daim_gund(1, lent), NONE16);
    }
    EXPECT_TRUE(tw::world_consistent());
  }
}

// A corps lent to clan 2 joined its head serving in the player's castle 1; its
// home clan is gone. Kept for good, it leaves the player's castle for clan 2's
// strongest castle with room; with none it stays lent where it is.
TEST_F(March, ALentCorpsKeptForGoodInAnotherClansCastleMovesIntoOneOfTheBorrowers) {
  for (const bool room : {true, false}) {
    SCOPED_TRACE(room ? "room at castle 5" : "clan 2's castles full");
    Fresh();
    ClanThreeGone();
    S[5].level = 9;
    for (uint16_t castle : {2, 4, 5}) {
      while (!room && S[castle].garrison[2] == NONE16) {
        ASSERT_NE(tw::add_corps(2, castle, {General()}), NONE16);
      }
    }
    const uint16_t g = General(40);
    const uint16_t lent = tw::add_corps(2, 1, {g});
    ASSERT_NE(lent, NONE16);
    G[lent].home_clan = 3;
    flow.phase_72(2);
    EXPECT_EQ(B[g].corps, lent);
    EXPECT_NE(daim_gund(2, lent), NONE16);
    EXPECT_EQ(G[lent].castle, room ? 5 : 1);
    EXPECT_EQ(sgund_pos(1, lent) == NONE16, room);
    EXPECT_EQ(G[lent].home_clan, room ? NONE8 : 3);
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(March, AfterThePhaseNoFreeCorpsRecordNamesAHomeClan) {
  G[500].home_clan = 3;
  G[70].home_clan = 2;
  flow.phase_7();
  for (uint16_t c = 0; c < GUNDAN_MAX; ++c)
    if (G[c].members[0] == NONE16) {
      EXPECT_EQ(G[c].home_clan, NONE8) << c;
    }
}

TEST_F(March, NothingMarchesOnceTheGameHasEnded) {
  GAME_END = 0;
  G[f.corps2[2]].target = 3;
  flow.phase_7();
  EXPECT_TRUE(flow.battles.empty());
  EXPECT_EQ(G[f.corps2[2]].target, 3);
}

}  // namespace
