// The rules behind the diplomatic and covert commands on small worlds:
// submission and absorption, the relation lost to subversion, the prosperity
// factor, and the missions of 40, 41 and 42 with their draws given.
#include <cstring>

#include "policy_fixture.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using PolicyRules = PolicyTest;

TEST_F(PolicyRules, TheProsperityFactorFollowsTheGreatestKokudaka) {
  const struct {
    uint16_t koku;
    uint16_t factor;
  } cases[] = {{1000, 5}, {1001, 4}, {3000, 4}, {3001, 3}, {5000, 3}, {5001, 2}, {10000, 2}, {10001, 1}};
  for (const auto& c : cases) {
    D[2].koku = c.koku;
    EXPECT_EQ(get_sinko_adj(), c.factor) << c.koku;
  }
  for (uint8_t n = 0; n < DAIMYO_MAX; ++n) D[n].head = NONE16;
  EXPECT_EQ(get_sinko_adj(), 5);  // no clan left
}

// The relation lost weighs the sentiment by the share the working clan holds
// in the province, as the province palette shows it in that clan's turn: a
// clan that holds nothing there works unseen. Province 1: castle 3 the
// player's, castles 4 and 5 clan 2's; a castle weighs its level + 2.
TEST_F(PolicyRules, SubversionSoursTheControllingClanByTheWorkersShare) {
  tw::own(8, 3);  // province 2 wholly clan 3's
  const struct {
    const char* name;
    uint8_t province;
    uint8_t levels[3];  // of castles 3, 4, 5
    uint8_t sentiment;
    uint8_t towards;   // the controlling clan
    uint8_t relation;  // of the player and that clan afterwards
  } cases[] = {
      {"another's whole province: unseen", 2, {5, 5, 5}, 40, 3, 50},
      {"a sliver of it: 2 %", 1, {0, 40, 40}, 40, 2, 50 - 8},
      {"a fifth of it: to 1", 1, {8, 18, 18}, 31, 2, 1},
      {"mixed control: nobody to sour", 1, {5, 5, 5}, 40, 2, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 3; ++i) S[3 + i].level = c.levels[i];
    for (uint8_t n : {2, 3}) D[1].relation[n] = D[n].relation[1] = 50;
    K[c.province].sentiment = c.sentiment;
    K[c.province].ctrl_pct_shown = 100;  // what a palette last showed counts for nothing
    DownKanjo(fx.corps1[1], c.province);
    EXPECT_EQ(+D[1].relation[c.towards], c.relation);
    EXPECT_EQ(+D[c.towards].relation[1], c.relation);
    EXPECT_EQ(+D[1].relation[5 - c.towards], 50) << "the other clan";
  }
}

TEST_F(PolicyRules, ASubmittingClanDropsItsOwnBondsFirst) {
  const uint16_t head4 = tw::add_general({.family = "大野", .status = 1});
  tw::add_clan(4, head4);
  tw::ally(3, 2);
  tw::make_vassal(3, 4);
  tw::ally(1, 3);
  juzok_sub(1, 3);
  EXPECT_EQ(+D[3].overlord, 1);
  const uint16_t slot = daimyo_domei(1, 3);
  ASSERT_LT(slot, PARTNERS_MAX);
  EXPECT_EQ(+D[1].partner_kind[slot], PARTNER_VASSAL);
  for (uint8_t p : D[3].partners) EXPECT_EQ(p, NONE8);
  EXPECT_EQ(daimyo_domei(2, 3), NONE16);
  EXPECT_EQ(+D[4].overlord, 4);
}

// The absorbed clan's allies and vassals no longer name it: nobody keeps a
// bond with a clan that is gone.
TEST_F(PolicyRules, AnAbsorbedClanTakesItsBondsAlong) {
  const uint16_t head4 = tw::add_general({.family = "大野", .status = 1});
  tw::add_clan(4, head4);
  tw::make_vassal(1, 3);
  tw::ally(3, 2);
  tw::make_vassal(3, 4);
  const uint16_t corps3 = fx.corps3;
  sinju_sub(1, 3);
  EXPECT_EQ(+D[3].head, NONE16);
  for (uint8_t n = 0; n < DAIMYO_MAX; ++n) {
    EXPECT_EQ(daimyo_domei(n, 3), NONE16) << int(n);
    if (n != 3) {
      EXPECT_NE(+D[n].overlord, 3) << int(n);
    }
  }
  for (uint8_t p : D[3].partners) EXPECT_EQ(p, NONE8);
  EXPECT_EQ(+D[4].overlord, 4);
  EXPECT_EQ(+D[1].relation[3], 1);
  EXPECT_EQ(+D[3].relation[2], 1);
  // Its corps stand where they stood, under the player's records, acted and marked.
  const uint16_t now = B[fx.head3].corps;
  ASSERT_LE(now, PLAYER_CORPS_LAST);
  EXPECT_FALSE(corps_filled(corps3) && G[corps3].members[0] == fx.head3);
  EXPECT_EQ(S[6].garrison[0], now);
  EXPECT_EQ(G[now].flags, GF_ACTED | GF_SUBMITTED);
  EXPECT_TRUE(tw::world_consistent());
}

// Every general of the absorbed clan's corps becomes a plain retainer (status
// 0), whatever he was; only the head and his family (status 1) are paid anew
// by their worth, the others keep their stipends.
TEST_F(PolicyRules, AnAbsorbedClansGeneralsAllBecomeRetainersAndOnlyTheFamilyIsPaidAnew) {
  struct Case {
    const char* what;
    uint8_t status;
    uint8_t statusAfter, stipendAfter;
  } cases[] = {
      // Military 100, intellect 80, politics 70, 300 soldiers, 50 guns under a
      // level-2 absorber: (600 × 3) / 20 = 90.
      {"a family member", 1, 0, 90},
      {"a retainer", 0, 0, 12},
      {"an active temple follower", 2, 0, 12},
      {"a dormant temple follower", 9, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild();
    const uint16_t g = tw::add_general({.war = 100, .intel = 80, .politics = 70, .soldiers = 300, .guns = 50,
                                        .status = c.status, .stipend = 12});
    for (uint16_t& m : G[fx.corps3].members)
      if (m == NONE16) {
        m = g;
        break;
      }
    B[g].corps = fx.corps3;
    tw::make_vassal(1, 3);
    sinju_sub(1, 3);
    EXPECT_EQ(+B[g].status, c.statusAfter);
    EXPECT_EQ(+B[g].stipend, c.stipendAfter);
    EXPECT_EQ(B[g].corps, B[fx.head3].corps) << "he follows his corps into the player's records";
    EXPECT_EQ(+B[fx.head3].status, 0) << "the absorbed head is a retainer now";
    EXPECT_EQ(+B[fx.head1].status, 1) << "the absorber's own head";
    EXPECT_EQ(+B[fx.head2].status, 1) << "a third clan's head";
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(PolicyRules, TheSubmissionRollNeedsKokudakaAsWellAsRelations) {
  // Clan 3 about 200, the player about 130: X is at least 131 × 200 × 5 / 100.
  D[1].relation[3] = 100;
  rnd_force({0});
  EXPECT_FALSE(submission_succeeds(37, fx.corps1[1], 3));
  K[0].koku = 60000;
  K[2].koku = 3;
  tw::settle();
  rnd_force({199});  // the greatest clan above 10000: factor 1, X at most 414 × 3 / 100
  EXPECT_TRUE(submission_succeeds(37, fx.corps1[1], 3));
}

struct PoachCase {
  const char* name;
  bool fromClan;      // a general of clan 2, else the independents' man
  uint16_t lDraw;     // rnd(80) or rnd(50)
  bool defects;
};

// The envoy corps1[1] has the intellect rating 5: the target's loyalty 20
// falls by rnd(5) + 5 = 5 to 15.
TEST_F(PolicyRules, APoachedGeneralDefectsWhenHisLoyaltyWeighsLess) {
  const PoachCase cases[] = {
      // Independents: he leads his corps of one, so 15 × 115 / 100 = 17 must be below l.
      {"band's leader, l 18", false, 18, true},
      {"band's leader, l 17", false, 17, false},
      // Clan 2 with no kokudaka and the prestige of ours: m 10, t 0; one member
      // of three, so 15 must be below l + 10.
      {"clan member, l 6", true, 6, true},
      {"clan member, l 5", true, 5, false},
  };
  for (const PoachCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    D[1].relation[2] = D[2].relation[1] = 50;
    D[2].koku = 0;
    const uint16_t q = c.fromClan ? G[fx.corps2[2]].members[1] : G[fx.indep].members[0];
    const uint16_t old = B[q].corps;
    B[q].loyalty = 20;
    const uint8_t stipend = B[q].stipend;
    rnd_force({0, c.lDraw, 0});
    EXPECT_EQ(com_40_sub(fx.corps1[1], q), c.defects);
    EXPECT_EQ(+D[1].cp, 7);
    EXPECT_TRUE(std::strstr(Msg, c.defects ? "成功" : "失敗")) << Msg;
    if (!c.defects) {
      EXPECT_EQ(B[q].loyalty, 15);
      EXPECT_EQ(B[q].corps, old);
      continue;
    }
    const uint16_t now = B[q].corps;
    ASSERT_NE(daim_gund(1, now), NONE16);
    EXPECT_EQ(G[now].castle, 0);
    EXPECT_NE(sgund_pos(0, now), NONE16);
    EXPECT_EQ(G[now].flags, GF_ACTED);
    EXPECT_EQ(G[now].members[0], q);
    EXPECT_EQ(B[q].loyalty, 30);  // rnd(92) + 30
    EXPECT_EQ(B[q].stipend, stipend + 3 * 3);  // worth (45 + 50 + 50 + 20) / 50 = 3, level 2
    if (c.fromClan) {
      EXPECT_EQ(gund_busyo_su(fx.corps2[2]), 2);
      EXPECT_EQ(G[now].morale, G[fx.corps2[2]].morale);
      EXPECT_EQ(+D[1].relation[2], 49);  // half his worth
    } else {
      EXPECT_EQ(S[8].garrison[0], NONE16);
      EXPECT_EQ(+D[1].relation[2], 50);
    }
    EXPECT_TRUE(tw::world_consistent());
  }
}

// The size term weighs the player's kokudaka as his lands give it now (what
// his clan palette shows), not the figure last stored for his clan, against
// the target clan's as that clan last reckoned it (99). Castles 0..5 weigh 2
// each, so the player holds 66 % of province 0 (castles 0, 1) and 33 % of
// province 1, which yields nothing. The target, a member of clan 2's corps:
// loyalty 20 - 5 = 15, o 100, m 10; he defects when 15 < l + 10 + t.
TEST_F(PolicyRules, APoachingEnvoyWeighsThePlayersKokudakaAsItStandsNow) {
  const struct {
    const char* name;
    uint16_t land;    // province 0's kokudaka
    uint16_t stored;  // the player's kokudaka as last stored
    uint16_t lDraw;   // rnd(80)
    bool defects;
  } cases[] = {
      // 300 × 66 / 100 = 198: t = 1980 / 99 = 20 (the stored 0 would give 0).
      {"grown since stored: t 20", 300, 0, 0, true},
      // 50 × 66 / 100 = 33: t = 330 / 99 = 3 (the stored 990 would give 100).
      {"shrunk since stored: t 3, l 0", 50, 990, 0, false},
      {"shrunk since stored: t 3, l 2", 50, 990, 2, false},
      {"shrunk since stored: t 3, l 3", 50, 990, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    for (uint16_t s = 0; s < 6; ++s) S[s].level = S[s].defence = 0;
    K[0].koku = c.land;
    K[1].koku = 0;
    D[1].koku = c.stored;
    D[2].koku = 99;
    D[1].relation[2] = D[2].relation[1] = 50;
    const uint16_t q = G[fx.corps2[2]].members[1];
    B[q].loyalty = 20;
    rnd_force({0, c.lDraw, 0});
    EXPECT_EQ(com_40_sub(fx.corps1[1], q), c.defects);
    EXPECT_EQ(B[q].corps != fx.corps2[2], c.defects);
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(PolicyRules, WorkOnAProvinceSucceedsAgainstTheSharperEnvoysOdds) {
  tw::own(8, 3);
  const struct {
    const char* name;
    uint16_t draw;  // rnd(30) against the rating 5
    uint8_t sentiment, after;
    uint8_t relation;
  } cases[] = {
      // The player holds nothing of province 2: clan 3 does not see who worked there.
      {"failed", 4, 60, 60, 50},
      {"done", 5, 60, 55, 50},
      {"floor of 30", 5, 33, 30, 50},  // 33 - 5 would be 28
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D[1].cp = 10, D[1].money = 1000;
    D[1].relation[3] = D[3].relation[1] = 50;
    K[2].sentiment = c.sentiment;
    rnd_force({c.draw, 0});
    com_41_sub(fx.corps1[1], 2);
    EXPECT_EQ(+D[1].cp, 8);
    EXPECT_EQ(+D[1].money, 1000u - 90);  // (level 2 + 1)² × 10
    EXPECT_EQ(K[2].sentiment, c.after);
    EXPECT_EQ(+D[1].relation[3], c.relation);
  }
}

TEST_F(PolicyRules, AnEnvoyToTheCourtRaisesPrestigeAndMayBringATitle) {
  const struct {
    const char* name;
    uint8_t prestige, title;
    bool capital;
    uint16_t successDraw, titleDraw;
    uint8_t prestigeAfter, titleAfter;
    uint32_t cost;
  } cases[] = {
      {"failed", 12, 30, false, 10, 0, 12, 30, 1440},
      {"12 to 13 lowers 参議 to a rank-13 title", 12, 30, false, 9, 2, 13, 19, 1440},
      {"25 stays, no capital: title kept", 25, 0, false, 0, 0, 25, 0, 6250},
      {"25 with the capital", 25, 0, true, 0, 0, 25, 38, 6250},
      {"regent kept", 20, 39, true, 0, 0, 21, 39, 4000},
      {"prestige 0 costs nothing", 0, 255, false, 0, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    D[1].money = 10000;
    D[1].prestige = c.prestige;
    D[1].title = c.title;
    if (c.capital) {
      K[33].castle_first = K[33].castle_last = 0;  // castle 0 is ours
      set_kuni_sihai(33);
    }
    rnd_force({c.successDraw, c.titleDraw});
    com_42_sub(fx.corps1[1]);  // intellect and politics ratings 5 + 5 against rnd(50)
    EXPECT_EQ(+D[1].prestige, c.prestigeAfter);
    EXPECT_EQ(+D[1].title, c.titleAfter);
    EXPECT_EQ(+D[1].money, 10000 - c.cost);
    EXPECT_EQ(+D[1].cp, 9);
  }
}

}  // namespace
