// Clan levels from the land, the succession of clan heads and the fall of a
// clan left without generals and castles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "season/season_rules.h"
#include "season_fixture.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

bool shown(const std::string& s) { return std::find(st::shown.begin(), st::shown.end(), s) != st::shown.end(); }
// Where the notice stands among what was shown (past the end when it is not).
std::ptrdiff_t told(const std::string& text) {
  return std::find(st::shown.begin(), st::shown.end(), "msg " + text) - st::shown.begin();
}

class Succession : public ::testing::Test {
 protected:
  void SetUp() override {
    f = st::season_world();
    st::install_recorders();
  }
  void TearDown() override { rnd_force({}); }
  // The clan's retainers (status 0), in list order.
  static std::vector<uint16_t> retainers(uint8_t clan) {
    std::vector<uint16_t> out;
    for (uint16_t c : D[clan].corps)
      if (valid_corps(c))
        for (uint16_t m : G[c].members)
          if (valid_general(m) && B[m].status == 0) out.push_back(m);
    return out;
  }
  // Clan 2's head is captured (his corps now clan 1's), and the head of clan 3
  // serves in a corps of clan 2, in its castle 4: his corps submitted in battle.
  void clan3s_head_serves_clan2() {
    D[2].corps[daim_gund(2, f.corps2[0])] = NONE16;
    D[1].corps[daim_gund(1, NONE16)] = f.corps2[0];
    ASSERT_TRUE(gundan_move(f.corps2[0], 2, 0));
    D[3].corps[daim_gund(3, f.corps3)] = NONE16;
    D[2].corps[daim_gund(2, NONE16)] = f.corps3;
    ASSERT_TRUE(gundan_move(f.corps3, 6, 4));
  }
  tw::Fixture f;
  st::Walker flow;
};

// Shares: clan 1 holds 66 % of province 0 and 33 % of province 1, clan 2 33 %
// and 66 %, clan 3 66 % of province 2.
TEST_F(Succession, ClanLevelsFollowTheLandAndOnlyTheLargestRisesAbove3) {
  struct Case {
    const char* what;
    uint16_t koku0, koku2, koku33;
    bool hold33;
    uint8_t before[3], want[3];  // clans 1, 2, 3
  } cases[] = {
      {"level 4 falls to 3 at 999", 1514, 0, 0, false, {4, 2, 1}, {3, 2, 1}},
      {"6000 but not the largest falls to 3; the largest rises to 4", 9091, 10000, 0, false, {4, 2, 1}, {3, 3, 4}},
      {"10000 and the largest without the capital is 4", 16000, 0, 0, false, {2, 2, 1}, {4, 3, 1}},
      {"10000, the largest and the capital gives 5", 0, 0, 20000, true, {2, 2, 1}, {5, 2, 1}},
      {"levels 0 to 3 never fall", 0, 0, 0, false, {3, 3, 3}, {3, 3, 3}},
      {"half a province gives 1, shares in two give 2", 0, 0, 0, false, {0, 0, 0}, {2, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    K[0].koku = c.koku0;
    K[1].koku = 0;
    K[2].koku = c.koku2;
    K[33].koku = c.koku33;
    tw::own(K[33].castle_first, c.hold33 ? 1 : NONE8);
    for (int i = 0; i < 3; ++i) D[i + 1].level = c.before[i];
    flow.phase_1d();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(D[i + 1].level, c.want[i]) << "clan " << i + 1;
    tw::own(K[33].castle_first, NONE8);
  }
}

TEST_F(Succession, ProvinceHeldWhollyCountsAsTwo) {
  tw::own(8, 3);  // clan 3 now holds all of province 2
  D[3].level = 0;
  flow.phase_1d();
  EXPECT_EQ(D[3].level, 2);
}

TEST_F(Succession, NewLevelIsAnnouncedAndRewardsTheRetainers) {
  K[0].koku = K[0].koku_max = 1600;  // clan 1: 1056
  const std::vector<uint16_t> kept = retainers(1);
  ASSERT_FALSE(kept.empty());
  B[kept[0]].stipend = 248;
  B[kept[0]].loyalty = 195;
  B[kept[1]].stipend = 10;
  B[kept[1]].loyalty = 80;
  const uint8_t head_stipend = B[f.head1].stipend;
  flow.phase_1d();
  ASSERT_EQ(D[1].level, 3);
  EXPECT_EQ(B[kept[0]].stipend, 250);
  EXPECT_EQ(B[kept[0]].loyalty, 200);
  EXPECT_EQ(B[kept[1]].stipend, 25);
  EXPECT_EQ(B[kept[1]].loyalty, 90);
  EXPECT_EQ(B[f.head1].stipend, head_stipend) << "the family draws no reward";
  // The player's clan: its own music, then the update's again.
  const std::vector<std::string> want = {"color 1 1", "music 12", "msg   青木  家は、［戦国大名］レベルになりました",
                                         "wait 20",   "color 1 3", "msg ",     "music 1"};
  EXPECT_EQ(st::shown, want);
  EXPECT_TRUE(tw::world_consistent());
}

// A head whose corps fell into other hands: the first heir with a corps of
// the clan succeeds, even when the head ranks before him.
TEST_F(Succession, CapturedHeadIsSucceededByTheFirstHeirWithACorpsOfTheClan) {
  const uint16_t heir = G[f.corps1[2]].members[0];
  D[1].heirs[0] = f.head1;
  D[1].heirs[1] = tw::add_general({});  // no corps
  D[1].heirs[2] = heir;
  // The head's corps is now clan 2's.
  D[1].corps[daim_gund(1, f.corps1[0])] = NONE16;
  D[2].corps[daim_gund(2, NONE16)] = f.corps1[0];
  flow.phase_1b();
  EXPECT_EQ(D[1].head, heir);
  EXPECT_EQ(B[heir].status, 1);
  EXPECT_EQ(B[f.head1].status, 1) << "a head in the heir list stays family";
  const std::string text = "  青木  家は、" + ConvertName(busyo_name(heir)) + "が継ぎました";
  EXPECT_TRUE(shown("msg " + text)) << text;
  EXPECT_TRUE(shown("fx 12"));
}

// A successor from outside the heir list, aged 16, with military 50,
// intelligence 50 and politics 60: loyalty + 22 - (30 + 20 + 20), relations
// + 12 - (5 + 5 + 4), prestige - 2 and the court title lost.
TEST_F(Succession, SuccessorFromOutsideTheHeirsCostsLoyaltyRelationsPrestigeAndTitle) {
  // The head's corps went over to clan 2, into its castle 4.
  D[1].corps[daim_gund(1, f.corps1[0])] = NONE16;
  D[2].corps[daim_gund(2, NONE16)] = f.corps1[0];
  ASSERT_TRUE(gundan_move(f.corps1[0], 0, 4));
  const uint16_t b = G[f.corps1[2]].members[1];
  B[b].war = 50;
  B[b].intel = 50;
  B[b].politics = 60;
  B[b].age = 16;
  const uint16_t r1 = G[f.corps1[1]].members[0], r2 = G[f.corps1[3]].members[0], r3 = G[f.corps1[2]].members[0];
  B[r1].loyalty = 80;
  B[r2].loyalty = 240;
  B[r3].loyalty = 40;
  D[1].relation[2] = 50;
  D[1].relation[3] = 1;
  D[1].relation[1] = 100;
  D[1].prestige = 10;
  D[1].title = 38;
  flow.phase_1b();
  ASSERT_EQ(D[1].head, b);
  EXPECT_EQ(B[b].status, 1);
  EXPECT_EQ(B[f.head1].status, 0) << "the old head, not an heir, becomes a retainer";
  EXPECT_EQ(B[r1].loyalty, 32);
  EXPECT_EQ(B[r2].loyalty, 180);
  EXPECT_EQ(B[r3].loyalty, 0);
  EXPECT_EQ(D[1].relation[2], 48);
  EXPECT_EQ(D[2].relation[1], 48);
  EXPECT_EQ(D[1].relation[3], 1);
  EXPECT_EQ(D[3].relation[1], 1);
  EXPECT_EQ(D[1].relation[1], 98);
  EXPECT_EQ(D[1].prestige, 8);
  EXPECT_EQ(D[1].title, NONE8);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Succession, PrestigeAndTitleByTheSuccessorsStanding) {
  struct Case {
    const char* what;
    bool b_heir, a_heir;
    uint8_t prestige, title, want_prestige, want_title;
  } cases[] = {
      {"an heir after a head outside the list gains", true, false, 14, 20, 15, 20},
      {"the gain stops at 15", true, false, 15, 20, 15, 20},
      {"an heir after a listed head loses one", true, true, 8, 20, 7, 20},
      {"an outsider at 5 loses one", false, false, 5, 38, 4, NONE8},
      {"an outsider at 1 loses none", false, false, 1, 20, 1, NONE8},
      {"the regent titles stay", false, false, 10, 39, 8, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f = st::season_world();
    D[1].corps[daim_gund(1, f.corps1[0])] = NONE16;
    const uint16_t b = G[f.corps1[2]].members[1];
    B[b].war = B[b].intel = B[b].politics = 150;  // the best merit
    if (c.b_heir) D[1].heirs[0] = b;
    if (c.a_heir) D[1].heirs[1] = f.head1;
    D[1].prestige = c.prestige;
    D[1].title = c.title;
    flow.phase_1b();
    ASSERT_EQ(D[1].head, b);
    EXPECT_EQ(D[1].prestige, c.want_prestige);
    EXPECT_EQ(D[1].title, c.want_title);
  }
}

TEST_F(Succession, HeadWhoIsTheBestButNoLongerFamilyIsMadeFamilyQuietly) {
  B[f.head1].status = 0;  // his record was taken over by a retainer's successor
  flow.phase_1b();
  EXPECT_EQ(D[1].head, f.head1);
  EXPECT_EQ(B[f.head1].status, 1);
  EXPECT_TRUE(st::messages().empty());
}

TEST_F(Succession, GeneralsOfNoMeritStillSucceed) {
  // Clan 3's head lost his corps; its only general left has every ability below 10.
  const uint16_t weak = tw::add_general({.war = 5, .intel = 5, .politics = 5});
  tw::add_corps(3, 7, {weak});
  D[3].corps[daim_gund(3, f.corps3)] = NONE16;
  flow.phase_1b();
  EXPECT_EQ(D[3].head, weak);
}

TEST_F(Succession, SubmittedCorpsServeOnlyWhenNoOtherGeneralIs) {
  D[3].corps[daim_gund(3, f.corps3)] = NONE16;
  const uint16_t lord = tw::add_general({.war = 150, .intel = 150, .politics = 150});
  const uint16_t plain = tw::add_general({.war = 20, .intel = 20, .politics = 20});
  const uint16_t submitted = tw::add_corps(3, 7, {lord});
  G[submitted].flags |= GF_SUBMITTED;
  EXPECT_EQ(find_successor(3, false), lord) << "only submitted corps left";
  EXPECT_TRUE(G[submitted].flags & GF_SUBMITTED) << "asking changes nothing";
  const uint16_t ordinary = tw::add_corps(3, 6, {plain});
  EXPECT_EQ(find_successor(3, false), plain);
  D[3].corps[daim_gund(3, ordinary)] = NONE16;
  del_gundan(3, ordinary, 6);
  siro_gund_sort(6);
  B[plain].corps = NONE16;
  G[ordinary].members[0] = NONE16;
  flow.phase_1b();
  EXPECT_EQ(D[3].head, lord);
  EXPECT_FALSE(G[submitted].flags & GF_SUBMITTED);
}

// A corps that submitted in battle took an heir of clan 3 into clan 1's service;
// clan 1's head is captured and that heir, its ablest general, succeeds there.
// He now heads clan 1 and is no longer clan 3's heir, or clan 3 would one day
// make him its head too.
TEST_F(Succession, AManWhoBecomesAHeadLeavesEveryOtherClansHeirList) {
  const uint16_t before = tw::add_general({}), after = tw::add_general({});
  const uint16_t heir = tw::add_general({.war = 150, .intel = 150, .politics = 150, .status = 1});
  tw::add_corps(1, 1, {heir});
  D[3].heirs[0] = before;
  D[3].heirs[1] = heir;
  D[3].heirs[2] = after;
  D[1].corps[daim_gund(1, f.corps1[0])] = NONE16;
  D[2].corps[daim_gund(2, NONE16)] = f.corps1[0];
  ASSERT_TRUE(gundan_move(f.corps1[0], 0, 4));
  flow.phase_1b();
  ASSERT_EQ(D[1].head, heir);
  EXPECT_EQ(D[3].head, f.head3);
  const uint16_t want[HEIRS_MAX] = {before, after, NONE16, NONE16, NONE16, NONE16};
  EXPECT_TRUE(std::equal(want, want + HEIRS_MAX, D[3].heirs)) << "packed, in their order";
  EXPECT_TRUE(tw::world_consistent());
}

// Clan 2's head is captured, and the head of clan 3 serves in a corps of clan 2
// (his corps submitted in battle), the ablest man there. He never succeeds in
// clan 2 while he heads clan 3. When clan 3, later in the pass over the clans,
// takes a general of its own as its head, he is free, and clan 2 takes him in
// the same season; else clan 2's own ablest general succeeds, or with none left
// clan 2 keeps its head while it holds castles.
TEST_F(Succession, AHeadOfAnotherHouseSucceedsOnlyOnceHisHouseLetsHimGo) {
  struct Case {
    const char* what;
    bool lets_go;       // clan 3 has a general of its own to succeed him
    bool own_generals;  // clan 2 keeps its other corps
  } cases[] = {
      {"his house lets him go: he succeeds over clan 2's own ablest", true, true},
      {"his house lets him go: he succeeds where no one else could", true, false},
      {"he still heads his house: clan 2's own ablest succeeds", false, true},
      {"he still heads his house: no one succeeds; the clan keeps its head", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f = st::season_world();
    st::shown.clear();
    clan3s_head_serves_clan2();
    B[f.head3].war = B[f.head3].intel = B[f.head3].politics = 200;
    const uint16_t best = G[f.corps2[1]].members[0];
    uint16_t own3 = NONE16;
    if (c.lets_go) {
      own3 = tw::add_general({.given = "四郎"});
      ASSERT_NE(tw::add_corps(3, 7, {own3}), NONE16);
    }
    if (!c.own_generals) {
      for (uint16_t corps : {f.corps2[1], f.corps2[2]}) {
        const uint16_t castle = G[corps].castle;
        for (uint16_t m : tw::members(corps))
          if (m != NONE16) del_busyo(m);
        gund_busyo_sort(corps);
        del_gundan(2, corps, castle);
        siro_gund_sort(castle);
      }
      G[f.corps3].flags |= GF_SUBMITTED;  // his is the only corps left
    }
    EXPECT_EQ(find_successor(2, false), c.own_generals ? best : NONE16) << "while he heads clan 3";
    flow.phase_1b();
    const uint16_t head2 = c.lets_go ? f.head3 : c.own_generals ? best : f.head2;
    EXPECT_EQ(D[2].head, head2);
    EXPECT_EQ(D[3].head, c.lets_go ? own3 : f.head3);
    EXPECT_EQ(B[head2].status, 1);
    if (!c.own_generals) {
      EXPECT_EQ(bool(G[f.corps3].flags & GF_SUBMITTED), !c.lets_go) << "the mark of his corps";
    }
    if (c.lets_go) {
      // Clan 2's succession is told first, then clan 3's, in the order of the clans.
      const auto second = told("  川口  家は、" + ConvertName(busyo_name(f.head3)) + "が継ぎました");
      const auto third = told("  松井  家は、" + ConvertName(busyo_name(own3)) + "が継ぎました");
      EXPECT_LT(second, third);
      EXPECT_LT(third, std::ssize(st::shown));
    }
    EXPECT_TRUE(tw::world_consistent());
  }
}

// As above, clan 3 lets its head go and clan 2 takes him in the same pass. The
// two successions take effect in the order of the clans, clan 2's first, as
// each would with nobody waiting. Each moves the relation of clans 2 and 3,
// kept within 1..100: clan 2's new head (military 100, intelligence 100,
// politics 200) by +20, clan 3's (politics 0) by -20, so from 90 it is 100 after
// clan 2's and 80 after clan 3's (in the other order 70, then 90). The ambitions
// are drawn in that order too: 1, 1, 1 for clan 2, then 0, 0, 0 for clan 3.
TEST_F(Succession, TheSuccessionsOfOnePassTakeEffectInTheOrderOfTheClans) {
  clan3s_head_serves_clan2();
  B[f.head3].war = B[f.head3].intel = 100;
  B[f.head3].politics = 200;
  const uint16_t own3 = tw::add_general({.given = "四郎", .war = 100, .intel = 100, .politics = 0});
  ASSERT_NE(tw::add_corps(3, 7, {own3}), NONE16);
  D[2].relation[3] = D[3].relation[2] = 90;
  const uint8_t aims2[4] = {2, 10, 11, 12}, aims3[4] = {3, 20, 21, 22};
  std::copy_n(aims2, 4, D[2].aims);
  std::copy_n(aims3, 4, D[3].aims);
  rnd_force({1, 1, 1, 0, 0, 0});
  flow.phase_1b();
  ASSERT_EQ(D[2].head, f.head3);
  ASSERT_EQ(D[3].head, own3);
  EXPECT_EQ(D[2].relation[3], 80);
  EXPECT_EQ(D[3].relation[2], 80);
  EXPECT_EQ(rnd_forced_left(), 0u) << "three draws for each succession";
  const uint8_t want2[4] = {2, 11, 12, 10}, want3[4] = {3, 22, 20, 21};
  EXPECT_TRUE(std::equal(want2, want2 + 4, D[2].aims)) << "clan 2 draws first";
  EXPECT_TRUE(std::equal(want3, want3 + 4, D[3].aims));
  EXPECT_TRUE(tw::world_consistent());
}

// Clan 3 has lost its castles, and its head, serving in clan 2, is its only
// general: it falls, which lets him go, and clan 2 takes him in the same pass.
// Both are told in the order of the clans: clan 2's succession, then the fall.
TEST_F(Succession, AHouseThatFallsLetsItsHeadGoAndItsFallIsToldInItsPlace) {
  clan3s_head_serves_clan2();
  B[f.head3].war = B[f.head3].intel = B[f.head3].politics = 200;
  tw::own(6, NONE8);
  tw::own(7, NONE8);
  flow.phase_1b();
  EXPECT_EQ(D[2].head, f.head3);
  EXPECT_EQ(B[f.head3].status, 1);
  EXPECT_EQ(D[3].head, NONE16);
  const auto succeeded = told("  川口  家は、" + ConvertName(busyo_name(f.head3)) + "が継ぎました");
  const auto fell = told("  松井  家は、滅亡しました");
  EXPECT_LT(succeeded, fell);
  EXPECT_LT(fell, std::ssize(st::shown));
  EXPECT_TRUE(tw::world_consistent());
}

// Clan 3 loses its last general; it falls only once its castles are gone too.
TEST_F(Succession, ClanWithoutGeneralsFallsWhenItsLastCastleIsGone) {
  del_busyo(f.head3);
  gund_busyo_sort(f.corps3);
  del_gundan(3, f.corps3, 6);
  siro_gund_sort(6);
  B[f.head3].corps = NONE16;
  tw::ally(3, 2);
  tw::make_vassal(3, 4);   // clan 4 serves clan 3
  tw::make_vassal(1, 3);   // clan 3 serves the player
  D[3].partners[5] = 5;    // an alliance clan 5 does not know of
  D[3].partner_kind[5] = PARTNER_ALLY;

  flow.phase_1b();
  EXPECT_EQ(D[3].head, f.head3) << "castles still held";

  tw::own(6, NONE8);
  tw::own(7, NONE8);
  flow.phase_1b();
  EXPECT_EQ(D[3].head, NONE16);
  for (int j = 0; j < PARTNERS_MAX; ++j) EXPECT_EQ(D[3].partners[j], NONE8);
  EXPECT_EQ(daimyo_domei(2, 3), NONE16);
  EXPECT_EQ(daimyo_domei(1, 3), NONE16);
  EXPECT_EQ(D[4].overlord, 4);
  EXPECT_EQ(D[3].overlord, 3);
  EXPECT_TRUE(shown("msg   松井  家は、滅亡しました"));
  EXPECT_TRUE(tw::world_consistent());
}

}  // namespace
