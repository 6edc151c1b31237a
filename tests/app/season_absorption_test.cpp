// A computer clan absorbs its vassal in its own policy turn of a played game:
// the world is arranged during the player's first armament turn so that the
// absorption's conditions hold, then the player ends his turns and the
// computer clans plan as they always do.
#include <gtest/gtest.h>

#include "app/playing_fixture.h"
#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

bool leads_a_corps(uint8_t c) { return clan_alive(c) && valid_general(D[c].head) && B[D[c].head].corps != NONE16; }

// Nobody names the clan as a partner or overlord, and it names nobody.
void free_of_bonds(uint8_t c) {
  for (uint8_t n = 0; n < DAIMYO_MAX; ++n) {
    for (int i = 0; i < PARTNERS_MAX; ++i)
      if (D[n].partners[i] == c || n == c) D[n].partners[i] = D[n].partner_kind[i] = NONE8;
    if (D[n].overlord == c) D[n].overlord = n;
  }
}

// A province where the clan holds at least half and the other clan nothing.
int own_province_of(uint8_t a, uint8_t v) {
  for (uint8_t p = 0; p < KUNI_MAX; ++p)
    if (sihai_ritu(p, a) >= 50 && sihai_ritu(p, v) == 0) return p;
  return -1;
}

TEST_F(PlayingApp, AComputerClanAbsorbsItsVassalInItsPolicyTurn) {
  uint8_t a = NONE8, v = NONE8;
  uint16_t vassalCastles = 0, vassalCorps = 0;
  uint16_t follower = NONE16, vassalHead = NONE16;
  Do([&] {
    for (uint8_t x = 0; x < DAIMYO_MAX && v == NONE8; ++x) {
      if (x == USR || !leads_a_corps(x)) continue;
      for (uint8_t y = 0; y < DAIMYO_MAX && v == NONE8; ++y)
        if (y != USR && y != x && leads_a_corps(y) && rinsetu(x, y) == 0 && own_province_of(x, y) >= 0 &&
            gundan_su(x) + gundan_su(y) <= 32) {
          a = x;
          v = y;
        }
    }
    ASSERT_NE(v, NONE8) << "no two bordering computer clans";
    // The lord rich and strong, the vassal without kokudaka of its own.
    for (uint16_t s = 0; s < SIRO_MAX; ++s)
      if (S[s].owner == v) {
        K[siro_to_kuni(s)].koku = 0;
        ++vassalCastles;
      }
    K[own_province_of(a, v)].koku = 5000;
    D[v].koku = 0;
    D[a].level = 3;
    SINKO = 1;
    free_of_bonds(a);
    free_of_bonds(v);
    D[a].overlord = a;
    tw::make_vassal(a, v);
    D[a].relation[v] = D[v].relation[a] = 90;
    vassalCorps = gundan_su(v);
    // A temple follower serving in one of the vassal's corps.
    for (uint16_t c : D[v].corps) {
      if (!corps_filled(c) || follower != NONE16) continue;
      for (int k = 1; k < 4 && follower == NONE16; ++k)
        if (valid_general(G[c].members[k]) && G[c].members[k] != D[v].head) follower = G[c].members[k];
    }
    ASSERT_NE(follower, NONE16) << "no vassal corps with a second general";
    B[follower].status = 2;
    vassalHead = D[v].head;
  });
  bool policy = false, operations = false;
  Do([this] { driver.Press(kArmamentCaption, 110); });
  Await(kPolicyCaption, &policy);
  Do([this] { driver.Press(kPolicyCaption, 112); });
  Await(kOperationsCaption, &operations);
  ASSERT_TRUE(Play());
  ASSERT_TRUE(operations);
  ASSERT_NE(v, NONE8);
  EXPECT_EQ(+D[v].head, NONE16);
  EXPECT_EQ(gundan_su(v), 0);
  uint16_t submitted = 0;
  for (uint16_t c : D[a].corps)
    if (corps_filled(c) && (G[c].flags & GF_SUBMITTED)) ++submitted;
  EXPECT_GE(submitted, vassalCorps);
  EXPECT_GT(vassalCastles, 0);
  for (uint16_t s = 0; s < SIRO_MAX; ++s) EXPECT_NE(S[s].owner, v) << s;
  for (uint8_t n = 0; n < DAIMYO_MAX; ++n) {
    EXPECT_EQ(daimyo_domei(n, v), NONE16) << int(n);
    if (n != v) {
      EXPECT_NE(+D[n].overlord, v) << int(n);
    }
  }
  EXPECT_EQ(+D[a].relation[v], 1);
  // The absorbed head and the temple follower both serve as plain retainers.
  ASSERT_NE(follower, NONE16);
  EXPECT_EQ(+B[vassalHead].status, 0);
  EXPECT_EQ(+B[follower].status, 0);
  EXPECT_TRUE(!valid_corps(B[follower].corps) || daim_gund(a, B[follower].corps) != NONE16) << "he serves the lord";
}

}  // namespace
