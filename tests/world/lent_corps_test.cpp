// A vassal's corps lent to its overlord: which corps goes, and the move into the
// overlord's service with every link following it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using tw::garrison;
using tw::members;
uint16_t retainer(uint16_t soldiers) { return tw::add_general({.family = "家臣", .soldiers = soldiers}); }

// Clan 2's corps: [0] led by its head (80 soldiers), [1] 40, [2] 60.
TEST(LentCorps, TheVassalSendsItsStrongestCorpsLedByARetainer) {
  struct Case {
    const char* what;
    uint16_t soldiers1;  // of corps2[1]'s leader
    uint8_t status2;     // of corps2[2]'s leader
    uint8_t status1;     // of corps2[1]'s leader
    int want;            // index into corps2, -1 none
  };
  const Case cases[] = {
      {"the head's larger corps is passed over", 40, 0, 0, 2},
      {"equal soldiers: the earlier in the list", 60, 0, 0, 1},
      {"a family leader is passed over", 40, 1, 0, 1},
      {"only the head and family lead", 40, 1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tw::Fixture f = tw::build_fixture();
    B[G[f.corps2[1]].members[0]].soldiers = c.soldiers1;
    B[G[f.corps2[1]].members[0]].status = c.status1;
    B[G[f.corps2[2]].members[0]].status = c.status2;
    EXPECT_EQ(lendable_corps(2), c.want < 0 ? NONE16 : f.corps2[c.want]);
  }
}

// Each way round: a computer vassal lends to the player, and the player's clan,
// as a vassal, lends to a computer overlord.
TEST(LentCorps, TheCorpsMovesIntoTheOverlordsHeadCastleWithEveryLinkFollowing) {
  struct Case {
    const char* what;
    uint8_t overlord, vassal;
    uint16_t first, last;  // the overlord's side of the corps records
  };
  const Case cases[] = {
      {"to the player", 1, 2, PLAYER_CORPS_FIRST, PLAYER_CORPS_LAST},
      {"from the player", 2, 1, CLAN_CORPS_FIRST, CLAN_CORPS_LAST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw::build_fixture();
    tw::make_vassal(c.overlord, c.vassal);
    // The vassal's strongest corps stands first in castle 9, another behind it.
    tw::own(9, c.vassal);
    const uint16_t lent = tw::add_corps(c.vassal, 9, {retainer(200), retainer(100)});
    const uint16_t stays = tw::add_corps(c.vassal, 9, {retainer(5)});
    ASSERT_EQ(lendable_corps(c.vassal), lent);
    G[lent].morale = 77;
    G[lent].fatigue = 12;
    G[lent].flags = GF_ACTED | GF_READY;
    G[lent].target = 5;
    const std::vector<uint16_t> men = members(lent);
    const uint16_t home = G[B[D[c.overlord].head].corps].castle;
    ASSERT_EQ(lent_corps_castle(c.overlord), home);
    std::vector<uint16_t> want_home = garrison(home);
    const uint16_t entry = daim_gund(c.overlord, NONE16);

    const uint16_t now = lend_gundan(c.vassal, lent, c.overlord);
    ASSERT_NE(now, NONE16);
    EXPECT_GE(now, c.first);
    EXPECT_LE(now, c.last);
    EXPECT_EQ(members(now), men);
    for (uint16_t m : men)
      if (m != NONE16) {
        EXPECT_EQ(B[m].corps, now);
      }
    EXPECT_EQ(G[now].castle, home);
    EXPECT_EQ(G[now].home_clan, c.vassal);
    EXPECT_EQ(G[now].target, NONE16);
    EXPECT_EQ(G[now].flags, GF_READY) << "only the acted mark goes";
    EXPECT_EQ(G[now].morale, 77);
    EXPECT_EQ(G[now].fatigue, 12);

    EXPECT_EQ(daim_gund(c.vassal, lent), NONE16);
    EXPECT_EQ(D[c.overlord].corps[entry], now);
    EXPECT_EQ(garrison(9), (std::vector<uint16_t>{stays, NONE16, NONE16})) << "the old castle closes up";
    want_home[2] = now;
    EXPECT_EQ(garrison(home), want_home);
    // The old record is free and keeps nothing of the corps.
    EXPECT_EQ(members(lent), (std::vector<uint16_t>{NONE16, NONE16, NONE16, NONE16}));
    EXPECT_EQ(G[lent].castle, NONE16);
    EXPECT_EQ(G[lent].home_clan, NONE8);
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST(LentCorps, WithoutRoomOrWithACorpsNotTheVassalsNothingMoves) {
  struct Case {
    const char* what;
    void (*setup)(const tw::Fixture&);
    bool room;  // what lent_corps_castle says
  };
  const Case cases[] = {
      {"the head's castle full", [](const tw::Fixture&) { tw::add_corps(1, 0, {retainer(1)}); }, false},
      {"no free list entry",
       [](const tw::Fixture& f) {
         for (uint16_t& e : D[1].corps)
           if (e == NONE16) e = f.corps1[3];
       },
       false},
      {"no free record",
       [](const tw::Fixture& f) {
         for (uint16_t g = PLAYER_CORPS_FIRST; g <= PLAYER_CORPS_LAST; ++g)
           if (G[g].members[0] == NONE16) G[g].members[0] = G[f.corps1[3]].members[0];
       },
       false},
      {"the head without a corps", [](const tw::Fixture& f) { B[f.head1].corps = NONE16; }, false},
      {"a corps of another clan", [](const tw::Fixture&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tw::Fixture f = tw::build_fixture();
    tw::make_vassal(1, 2);
    c.setup(f);
    EXPECT_EQ(lent_corps_castle(1) != NONE16, c.room);
    std::vector<GUNDAN_DATA> g(G, G + GUNDAN_MAX);
    std::vector<SIRO_DATA> s(S, S + SIRO_MAX);
    std::vector<DAIMYO_DATA> d(D, D + DAIMYO_MAX);
    std::vector<BUSYO_DATA> b(B, B + BUSYO_MAX);
    // Clan 3's corps asked of clan 2 when there is room, clan 2's own otherwise.
    const uint16_t asked = c.room ? f.corps3 : f.corps2[2];
    EXPECT_EQ(lend_gundan(2, asked, 1), NONE16);
    EXPECT_EQ(std::memcmp(g.data(), G, sizeof G), 0);
    EXPECT_EQ(std::memcmp(s.data(), S, sizeof S), 0);
    EXPECT_EQ(std::memcmp(d.data(), D, sizeof D), 0);
    EXPECT_EQ(std::memcmp(b.data(), B, sizeof B), 0);
  }
  // A clan lends nothing to itself.
  const tw::Fixture f = tw::build_fixture();
  EXPECT_EQ(lend_gundan(1, f.corps1[1], 1), NONE16);
  EXPECT_NE(daim_gund(1, f.corps1[1]), NONE16);
  EXPECT_EQ(G[f.corps1[1]].home_clan, NONE8);
}

}  // namespace
