// Castle marks for a reference clan: relations, move costs and picker icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// Clans 1..9 in play, clan c holding castle c.
void nine_clans() {
  tw::blank_world();
  for (uint8_t c = 1; c <= 9; ++c) {
    tw::add_clan(c, tw::add_general({.status = 1}));
    tw::own(c, c);
  }
}

TEST(Relations, CastleRelationBytesAsSeenByAClan) {
  struct Case {
    const char* what;
    void (*ties)();
    std::map<uint16_t, uint8_t> relation;  // castle -> relation byte after siro_stat0_set(1)
  };
  const Case cases[] = {
      {"free clan: allies, allies' vassals, own vassals",
       [] {
         tw::ally(1, 2);
         tw::make_vassal(2, 3);
         tw::make_vassal(1, 4);
         tw::make_vassal(5, 6);
       },
       {{1, REL_OWN}, {2, REL_ALLIED}, {3, REL_ALLIED}, {4, REL_VASSAL}, {5, REL_OTHER}, {6, REL_OTHER}, {0, REL_OTHER}}},
      {"a vassal sees through its overlord only",
       [] {
         tw::make_vassal(7, 1);
         tw::ally(7, 8);
         tw::make_vassal(8, 9);
         tw::make_vassal(7, 4);
         tw::ally(1, 2);
       },
       {{1, REL_OWN}, {7, REL_VASSAL}, {8, REL_ALLIED}, {9, REL_ALLIED}, {4, REL_VASSAL}, {2, REL_OTHER}}},
      {"ally's vassal that is also our vassal: the later write wins",
       [] {
         tw::ally(1, 2);
         tw::make_vassal(2, 4);
         tw::make_vassal(1, 4);
       },
       {{2, REL_ALLIED}, {4, REL_VASSAL}}},
      {"the same ties listed the other way round",
       [] {
         tw::make_vassal(1, 4);
         tw::ally(1, 2);
         tw::make_vassal(2, 4);
       },
       {{2, REL_ALLIED}, {4, REL_ALLIED}}},
  };
  for (const Case& c : cases) {
    nine_clans();
    c.ties();
    siro_stat0_set(1);
    for (auto [castle, rel] : c.relation) EXPECT_EQ(S[castle].relation, rel) << c.what << ", castle " << castle;
  }
}

// Clan 1 holds castles 0..9; castle 10 is someone else's.
void own_castles() {
  tw::blank_world();
  tw::add_clan(1, tw::add_general({.status = 1}));
  tw::add_clan(2, tw::add_general({.status = 1}));
  for (uint16_t s = 0; s < 10; ++s) tw::own(s, 1);
  tw::own(10, 2);
}

std::vector<uint8_t> costs(std::initializer_list<uint16_t> castles) {
  std::vector<uint8_t> v;
  for (uint16_t s : castles) v.push_back(S[s].move_cost);
  return v;
}

TEST(MoveCost, OwnCastlesOnlyScaledByMobilisationAndCapped) {
  own_castles();
  tw::add_link(0, 1, 10);
  tw::add_link(1, 2, 20);
  tw::add_link(2, 3, 30);
  tw::add_link(1, 10, 5);   // foreign castle: neither reached nor passed
  tw::add_link(10, 4, 5);
  tw::add_link(3, 5, 63);   // 123 before scaling
  tw::add_link(0, 6, 50);   // castle 6 is cheaper by way of castle 2
  tw::add_link(6, 2, 1);
  siro_stat0_set(1);

  struct Case {
    uint8_t rate;
    std::vector<uint8_t> want;  // castles 0, 1, 2, 3, 4, 5, 6, 10, 200
  };
  const Case cases[] = {
      {0, {0, 10, 30, 60, 100, 100, 31, 100, 100}},  // factor 101: 30.3 -> 30, 124 -> cap
      {50, {0, 5, 15, 30, 100, 62, 15, 100, 100}},   // factor 51
      {100, {0, 0, 0, 0, 100, 1, 0, 100, 100}},      // factor 1
  };
  for (const Case& c : cases) {
    D[1].mobil_rate = c.rate;
    siro_hirou_set(0, 1);
    EXPECT_EQ(costs({0, 1, 2, 3, 4, 5, 6, 10, 200}), c.want) << "rate " << int(c.rate);
  }
  siro_hirou_set(0, 255);
  EXPECT_EQ(S[1].move_cost, 10) << "no clan: factor 101";
}

TEST(MoveCost, SnowTriplesAndATyphoonClosesSeaRoutesOfStruckCastles) {
  struct Case {
    const char* what;
    bool typhoon;
    bool sea_link_first;   // order of castle 0's links must not matter
    std::vector<uint8_t> want;  // castles 1, 2, 3, 4, 5
  };
  // 0 -(5)- 1 -(20)- 2 by land; 0 ~(4)~ 2 and 0 ~(6)~ 3 by sea; 3 -(1)- 4; 1 ~(2)~ 5 by sea.
  // Castle 0 is struck: its links cost three times as much.
  const Case cases[] = {
      {"snow only: sea routes open, tripled", false, true, {15, 12, 18, 19, 17}},
      {"snow only, links the other way round", false, false, {15, 12, 18, 19, 17}},
      {"typhoon: struck castle's sea routes closed", true, true, {15, 35, 101, 100, 17}},
      {"typhoon, links the other way round", true, false, {15, 35, 101, 100, 17}},
  };
  for (const Case& c : cases) {
    own_castles();
    if (c.sea_link_first) {
      tw::add_link(0, 2, 4, true);
      tw::add_link(0, 3, 6, true);
      tw::add_link(0, 1, 5);
    } else {
      tw::add_link(0, 1, 5);
      tw::add_link(0, 3, 6, true);
      tw::add_link(0, 2, 4, true);
    }
    tw::add_link(1, 2, 20);
    tw::add_link(3, 4, 1);
    tw::add_link(1, 5, 2, true);
    S[0].struck = 1;
    SYS_EVENT = c.typhoon ? SYS_EVENT_TYPHOON : 0;
    siro_stat0_set(1);
    siro_hirou_set(0, 1);
    // factor 101 leaves these small costs as they are
    EXPECT_EQ(costs({1, 2, 3, 4, 5}), c.want) << c.what;
  }
}

TEST(MoveCost, AClosedSeaRouteNeverShortensAWayFoundByLand) {
  // 0 -(5)- 1 ~(1)~ 2 by sea, and 0 -(50)- 2 by land; castle 1 is struck by the
  // typhoon. Castle 2 is reached by land before castle 1's closed route is seen:
  // the closed route must not be taken then either.
  own_castles();
  tw::add_link(0, 1, 5);
  tw::add_link(0, 2, 50);
  tw::add_link(1, 2, 1, true);
  S[1].struck = 1;
  SYS_EVENT = SYS_EVENT_TYPHOON;
  siro_stat0_set(1);
  siro_hirou_set(0, 1);
  EXPECT_EQ(costs({1, 2}), (std::vector<uint8_t>{15, 50}));
  SYS_EVENT = 0;
  siro_hirou_set(0, 1);
  EXPECT_EQ(costs({1, 2}), (std::vector<uint8_t>{15, 18})) << "open again once the typhoon has passed";
}

// Every castle of one clan on a 20-wide grid: the costs must be the true cheapest
// ones, however often the search comes back to a castle.
TEST(MoveCost, WholeCountryGridMatchesCheapestPaths) {
  tw::blank_world();
  tw::add_clan(1, tw::add_general({.status = 1}));
  for (uint16_t s = 0; s < SIRO_MAX; ++s) tw::own(s, 1);
  uint32_t lcg = 7;
  auto next_cost = [&] {
    lcg = lcg * 1103515245u + 12345u;
    return static_cast<uint8_t>(1 + (lcg >> 16) % 3);
  };
  for (uint16_t s = 0; s < SIRO_MAX; ++s) {
    if (s % 20 != 19 && s + 1 < SIRO_MAX) tw::add_link(s, s + 1, next_cost());
    if (s + 20 < SIRO_MAX) tw::add_link(s, s + 20, next_cost());
  }
  S[45].struck = 1;  // snow somewhere in the middle
  siro_stat0_set(1);
  siro_hirou_set(0, 1);

  std::vector<uint32_t> dist(SIRO_MAX, UINT32_MAX);
  std::vector<bool> done(SIRO_MAX, false);
  dist[0] = 0;
  for (int round = 0; round < SIRO_MAX; ++round) {
    int u = -1;
    for (int s = 0; s < SIRO_MAX; ++s)
      if (!done[s] && dist[s] != UINT32_MAX && (u < 0 || dist[s] < dist[u])) u = s;
    if (u < 0) break;
    done[u] = true;
    for (uint16_t link : S[u].links) {
      if (link == NONE16) continue;
      const uint16_t n = link & LINK_CASTLE_MASK;
      uint32_t w = link_cost(link) * ((S[u].struck || S[n].struck) ? 3 : 1);
      dist[n] = std::min(dist[n], dist[u] + w);
    }
  }
  for (int s = 0; s < SIRO_MAX; ++s)
    ASSERT_EQ(S[s].move_cost, std::min<uint32_t>(dist[s] * 101 / 100, 100)) << "castle " << s;
}

TEST(MoveCost, OnlyForeignNeighboursLeaveEverythingUnreachable) {
  own_castles();
  tw::add_link(0, 10, 3);
  siro_stat0_set(1);
  siro_hirou_set(0, 1);
  EXPECT_EQ(S[0].move_cost, 0);
  for (uint16_t s = 1; s < SIRO_MAX; ++s) ASSERT_EQ(S[s].move_cost, 100) << s;
}

TEST(PickerIcons, GreyForDearCastlesAndTheStartMarked) {
  tw::blank_world();
  S[0].move_cost = 0;
  S[1].move_cost = 99;
  S[2].move_cost = 100;
  S[3].move_cost = 101;
  S[4].move_cost = 40;
  S[4].icon = 2;  // left from an earlier move: kept
  for (uint16_t s = 5; s < SIRO_MAX; ++s) S[s].move_cost = 10;
  siro_stat1_set(0);
  EXPECT_EQ((std::vector<uint8_t>{S[0].icon, S[1].icon, S[2].icon, S[3].icon, S[4].icon, S[5].icon}),
            (std::vector<uint8_t>{2, 0, 1, 1, 2, 0}));
}

}  // namespace
