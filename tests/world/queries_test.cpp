// Questions asked of the world: control, troop ceiling, succession, relations,
// march costs and the slot lookups.
#include <gtest/gtest.h>

#include <vector>

#include "support/test_world.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

struct CastleSetup {
  uint8_t level, defence, owner;
};

void lay_out_province(const std::vector<CastleSetup>& castles) {
  tw::blank_world();
  tw::set_runs({static_cast<uint16_t>(castles.size())});
  for (size_t i = 0; i < castles.size(); ++i) {
    S[i].level = castles[i].level;
    S[i].level_max = castles[i].level;
    S[i].defence = castles[i].defence;
    S[i].owner = castles[i].owner;
  }
}

TEST(Control, PercentageWeighsLevelAndDefenceAndTheProvincesController) {
  struct Case {
    const char* what;
    std::vector<CastleSetup> castles;
    uint8_t clan;
    uint8_t percent;
    uint8_t controller;  // what set_kuni_sihai writes
  };
  const Case cases[] = {
      {"one castle, owned", {{5, 0, 1}}, 1, 100, 1},
      {"one castle, someone else's", {{5, 0, 2}}, 1, 0, 2},
      {"three equal castles, one each", {{5, 0, 1}, {5, 0, 2}, {5, 0, 255}}, 1, 33, 255},
      {"weights 15, 2, 7 truncate", {{10, 3, 1}, {0, 0, 2}, {5, 0, 2}}, 1, 62, 255},
      {"the other side of it", {{10, 3, 1}, {0, 0, 2}, {5, 0, 2}}, 2, 37, 255},
      {"nobody's share", {{5, 0, 255}, {5, 0, 1}, {5, 0, 1}}, 255, 33, 255},
      {"exactly 80 percent controls", {{78, 0, 1}, {9, 0, 2}, {7, 0, 255}}, 1, 80, 1},
      {"79 percent does not", {{77, 0, 1}, {9, 0, 2}, {8, 0, 2}}, 1, 79, 255},
      {"split 50/50", {{5, 0, 1}, {5, 0, 2}}, 1, 50, 255},
      {"a clan that holds nothing here", {{5, 0, 1}, {5, 0, 1}}, 7, 0, 1},
      {"all held by nobody", {{5, 0, 255}, {5, 0, 255}}, 255, 100, 255},
  };
  for (const Case& c : cases) {
    lay_out_province(c.castles);
    EXPECT_EQ(sihai_ritu(0, c.clan), c.percent) << c.what;
    set_kuni_sihai(0);
    EXPECT_EQ(K[0].ctrl_clan, c.controller) << c.what;
  }
}

// Every clan's kokudaka reckoned at once is each clan's reckoned alone: each
// province's term truncated on its own, a castle held by nobody counting in
// the weights only, and the total kept in a word, as the clan table keeps it.
TEST(Kokudaka, EveryClanAtOnceIsEachClanAlone) {
  tw::blank_world();
  tw::set_runs({3, 2, 4, 1});
  struct Castle {
    uint16_t castle;
    uint8_t level, defence, owner;
  };
  const Castle castles[] = {
      {0, 5, 0, 1}, {1, 5, 0, 2}, {2, 5, 0, 1},                  // 66 % and 33 % of 10
      {3, 10, 3, 1}, {4, 0, 0, 3},                               // 88 % and 11 % of 40000
      {5, 1, 0, 3}, {6, 1, 0, 255}, {7, 1, 0, 1}, {8, 1, 0, 3},  // 50 % and 25 % of 50000
      {9, 2, 0, 1},                                              // all of 30000
  };
  for (const Castle& c : castles) {
    S[c.castle].level = S[c.castle].level_max = c.level;
    S[c.castle].defence = c.defence;
    S[c.castle].owner = c.owner;
  }
  const uint16_t koku[] = {10, 40000, 50000, 30000};
  for (uint8_t p = 0; p < 4; ++p) K[p].koku = koku[p];

  const ClanKoku all = daim_koku_all();
  EXPECT_EQ(all[1], uint16_t(6 + 35200 + 12500 + 30000));
  EXPECT_EQ(all[2], 3);
  EXPECT_EQ(all[3], 4400 + 25000);
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) EXPECT_EQ(all[c], daim_koku(c)) << "clan " << int(c);
}

TEST(TroopCeiling, FollowsLevelRateAndKokudakaWithTruncation) {
  struct Case {
    uint16_t koku;
    uint8_t level, rate;
    uint32_t ceiling;
  };
  const Case cases[] = {
      {1000, 0, 0, 4980},   // factor 498
      {1000, 5, 100, 2000}, // factor 200
      {1000, 2, 50, 3260},  // 66 + 60 + 200
      {333, 1, 33, 1298},   // inner division first: 110 + 80 + 200, then 333 * 390 / 100
      {0, 0, 0, 0},
  };
  tw::blank_world();
  for (const Case& c : cases) {
    D[4].koku = c.koku;
    D[4].level = c.level;
    D[4].mobil_rate = c.rate;
    EXPECT_EQ(daim_heisi_max(4), c.ceiling) << c.koku << " " << int(c.level) << " " << int(c.rate);
  }
}

TEST(Succession, HeirCheckDecidesAndAlwaysDrawsOnce) {
  struct Case {
    const char* what;
    uint8_t level;
    bool of_head;
    int heir_entry;      // -1: no heir
    bool heir_at_home;   // the heir's corps stands in a castle of the clan
    uint16_t draw;       // what rnd(100) gives
    uint16_t answer;
  };
  const Case cases[] = {
      {"few generals for the level", 3, false, -1, false, 80, 0},
      {"enough generals, high draw", 0, false, -1, false, 80, 1},
      {"enough generals, draw below 80", 0, false, -1, false, 79, 0},
      {"head whose heir is only in the first entry", 0, true, 0, true, 80, 0},
      {"head with an heir at home in the second entry", 0, true, 1, true, 80, 1},
      {"head with an heir away from home", 0, true, 1, false, 80, 0},
      {"head with an heir at home, low draw", 0, true, 5, true, 0, 0},
  };
  for (const Case& c : cases) {
    tw::blank_world();
    const uint16_t head = tw::add_general({.status = 1});
    tw::add_clan(1, head, c.level);
    tw::add_clan(2, tw::add_general({.status = 1}), 0);
    tw::own(0, 1);
    tw::own(1, 1);
    tw::own(2, 2);
    const uint16_t g1 = tw::add_general(), g2 = tw::add_general(), g3 = tw::add_general();
    tw::add_corps(1, 0, {head, g1});
    tw::add_corps(1, 0, {g2, g3});
    tw::add_corps(2, 2, {D[2].head});
    if (c.heir_entry >= 0) {
      const uint16_t heir = tw::add_general({.status = 1});
      D[1].heirs[c.heir_entry] = heir;
      if (c.heir_at_home)
        tw::add_corps(1, 1, {heir});
      else
        tw::add_corps(2, 2, {heir});
    }
    ASSERT_TRUE(tw::world_consistent()) << c.what;

    const uint32_t seed = tw::seed_for(100, c.draw);
    rnd_seed(seed);
    rnd_raw();
    const uint32_t after_one_draw = rnd_state();
    rnd_seed(seed);
    EXPECT_EQ(heir_check(1, c.of_head ? head : g1), c.answer) << c.what;
    EXPECT_EQ(rnd_state(), after_one_draw) << c.what;
  }
}

TEST(Relations, CodesFromCastlesAndFromThePartnerList) {
  auto world = [](bool player_is_vassal) {
    tw::blank_world();
    for (uint8_t c = 1; c <= 6; ++c) {
      tw::add_clan(c, tw::add_general({.status = 1}));
      if (c != 5) tw::own(c, c);  // clan 5 holds no castle
    }
    USR = 1;
    tw::ally(1, 2);
    tw::make_vassal(1, 3);
    if (player_is_vassal) tw::make_vassal(6, 1);
    siro_stat0_set(USR);
  };
  struct Case {
    bool player_is_vassal;
    uint8_t clan;
    uint16_t by_castles, by_partners;
  };
  const Case cases[] = {
      {false, 1, 3, 3},  // the player's own clan, free: master
      {false, 2, 1, 1},  // ally
      {false, 3, 2, 2},  // the player's vassal
      {false, 4, 0, 0},  // stranger
      {false, 5, 0, 0},  // no castles, no tie
      {true, 6, 3, 3},   // the player's overlord
      {true, 1, 2, 0},   // the player's own clan under an overlord
      {true, 2, 0, 1},   // the player's ally, unseen by the castles while the player serves
  };
  for (const Case& c : cases) {
    world(c.player_is_vassal);
    EXPECT_EQ(daimyo_kankei(c.clan), c.by_castles) << int(c.clan) << " vassal " << c.player_is_vassal;
    EXPECT_EQ(daimyo_kankei2(c.clan), c.by_partners) << int(c.clan) << " vassal " << c.player_is_vassal;
  }
}

TEST(MarchCost, DirectLinkCostTripledBySnowAndScaledByMobilisation) {
  tw::blank_world();
  S[0].links[0] = make_link(1, 5, false);
  S[0].links[1] = make_link(1, 9, false);  // a second link to the same castle is never used
  S[0].links[2] = make_link(2, 7, true);
  S[1].links[0] = make_link(0, 5, false);
  struct Case {
    uint16_t a, b;
    bool snow_a, snow_b;
    uint16_t cost;
  };
  const Case cases[] = {
      {0, 1, false, false, 5}, {0, 1, true, false, 15}, {0, 1, false, true, 15}, {1, 0, false, false, 5},
      {0, 2, false, false, 7}, {0, 3, true, true, 0},   {3, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    S[c.a].struck = c.snow_a;
    S[c.b].struck = c.snow_b;
    EXPECT_EQ(hirou(c.a, c.b), c.cost) << c.a << "->" << c.b;
    S[c.a].struck = S[c.b].struck = 0;
  }

  struct Fatigue {
    uint8_t clan, rate;
    uint16_t to;
    uint16_t fatigue;
  };
  const Fatigue fatigue[] = {
      {4, 0, 1, 20},   // 5 * 120 / 30
      {4, 30, 1, 15},  // 5 * 90 / 30
      {4, 100, 1, 3},  // 5 * 20 / 30, truncated
      {4, 10, 2, 25},  // 7 * 110 / 30, truncated
      {255, 0, 1, 20}, // no clan: rate 0
      {4, 50, 3, 0},   // no link
  };
  for (const Fatigue& f : fatigue) {
    D[4].mobil_rate = f.rate;
    EXPECT_EQ(sakusen_hirou(0, f.to, f.clan), f.fatigue) << int(f.clan) << " " << int(f.rate) << " " << f.to;
  }
}

TEST(Lookups, SlotsPlacesAndSums) {
  const tw::Fixture f = tw::build_fixture();
  EXPECT_EQ(f.corps1[0], 0);
  EXPECT_EQ(f.corps2[0], CLAN_CORPS_FIRST);
  EXPECT_EQ(f.indep, INDEP_CORPS_FIRST);

  EXPECT_EQ(gundan_su(1), 4);
  EXPECT_EQ(daim_gund(1, f.corps1[2]), 2);
  EXPECT_EQ(daim_gund(1, f.corps2[0]), NONE16);
  EXPECT_EQ(daim_gund(255, 77), 77) << "clan 255 answers with the corps itself";
  EXPECT_EQ(siro_gund(f.corps1[1]), 1);
  EXPECT_EQ(siro_gund(NONE16), NONE16);
  EXPECT_EQ(sgund_pos(0, f.corps1[2]), NONE16);
  EXPECT_EQ(siro_gundan(0), 2);
  EXPECT_EQ(siro_busyo(0), 4);
  EXPECT_EQ(gund_busyo(f.head1), 0) << "the head leads his corps";
  EXPECT_EQ(siro_heisi(0), 30 + 20 + 50 + 10);
  EXPECT_EQ(siro_teppo(0), 10);
  EXPECT_EQ(gundan_heisi(NONE16), 0);
  EXPECT_EQ(daim_heisi(1), 110u + 60 + 15);
  EXPECT_EQ(daimyo_domei(1, 2), NONE16);
  tw::ally(1, 2);
  EXPECT_EQ(daimyo_domei(1, 2), 0);

  EXPECT_EQ(siro_to_kuni(4), 1);
  EXPECT_EQ(siro_numb(make_link(300, 63, true)), 300);
  EXPECT_EQ(siro_numb(NONE16), NONE16);
  K[1].castle_first = 2;  // castle 2 now in two runs: the lower province wins
  EXPECT_EQ(siro_to_kuni(2), 0);
  K[KUNI_MAX - 1].castle_last = 429;
  EXPECT_EQ(siro_to_kuni(430), NONE8);
}

TEST(Lookups, FreeCorpsRecordsComeFromTheSidesOwnRange) {
  tw::build_fixture();
  EXPECT_EQ(emp_gund(1), 4);
  EXPECT_EQ(emp_gund(2), CLAN_CORPS_FIRST + 4) << "clans 2 and 3 share the range";
  EXPECT_EQ(emp_gund(255), INDEP_CORPS_FIRST + 1);
  for (uint16_t c = 0; c <= PLAYER_CORPS_LAST; ++c) G[c].members[0] = 900;
  EXPECT_EQ(emp_gund(1), NONE16) << "a full player range never spills into the clans' records";
  for (uint16_t c = CLAN_CORPS_FIRST; c <= CLAN_CORPS_LAST; ++c) G[c].members[0] = 900;
  EXPECT_EQ(emp_gund(2), NONE16);
  G[5].members[0] = NONE16;
  EXPECT_EQ(emp_gund(2), NONE16) << "a free player record is not offered to another clan";
}

// Which clan's list names a corps: its castle's owner's, else a borrower's (a
// corps lent into the castle of another clan, where the borrower's head serves).
TEST(Lookups, TheClanWhoseListNamesACorps) {
  const tw::Fixture f = tw::build_fixture();
  EXPECT_EQ(gund_daim(f.corps1[2]), 1);
  EXPECT_EQ(gund_daim(f.corps3), 3);
  EXPECT_EQ(gund_daim(f.indep), NONE8) << "the independents list nothing";
  EXPECT_EQ(gund_daim(CLAN_CORPS_FIRST + 40), NONE8) << "a free record";
  EXPECT_EQ(gund_daim(NONE16), NONE8);
  // Clan 2's lent corps in the player's castle 1.
  const uint16_t lent = tw::add_corps(2, 1, {tw::add_general()});
  G[lent].home_clan = 3;
  EXPECT_EQ(gund_daim(lent), 2);
  // A clan that is gone still naming the record is not asked.
  D[3].corps[5] = lent;
  D[3].head = NONE16;
  const uint16_t at = daim_gund(2, lent);
  D[2].corps[at] = NONE16;
  EXPECT_EQ(gund_daim(lent), NONE8);
  D[2].corps[at] = lent;
  EXPECT_EQ(gund_daim(lent), 2);
  // Whatever castle it names, the list that holds it answers.
  G[f.corps2[1]].castle = 0;
  EXPECT_EQ(gund_daim(f.corps2[1]), 2);
}

TEST(CorpsValue, BestMemberPlusLeader) {
  tw::blank_world();
  struct Case {
    std::vector<uint8_t> war;  // by slot, 0 = empty slot
    uint16_t gunji;
    uint16_t pow;              // with intelligence 50 everywhere
  };
  const Case cases[] = {
      {{100}, 10, 10 + 5 + 1},        // (100 + 100) / 20
      {{60, 90}, 7, 7 + 5 + 2},       // (90 + 60) / 20
      {{0, 90, 30}, 4, 4 + 2 + 2},    // leader slot empty: (90 + 0) / 20
      {{19}, 1, 1 + 5 + 1},           // 38 / 20
  };
  for (const Case& c : cases) {
    for (auto& m : G[10].members) m = NONE16;
    for (size_t i = 0; i < c.war.size(); ++i)
      if (c.war[i]) G[10].members[i] = tw::add_general({.war = c.war[i]});
    EXPECT_EQ(gund_gunji(10), c.gunji);
    EXPECT_EQ(gund_pow(10), c.pow);
  }
  EXPECT_EQ(gund_gunji(NONE16), 0);
  EXPECT_EQ(gund_pow(NONE16), 0);
  const uint16_t g = tw::add_general({.war = 100, .intel = 80, .politics = 70, .soldiers = 40, .guns = 10});
  EXPECT_EQ(busyo_kachi(g), 6);  // 300 / 50
}

}  // namespace
