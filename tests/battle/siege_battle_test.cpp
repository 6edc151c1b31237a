// Whole battles that end in a siege, run without the player: every outcome
// leaves a sound world.
#include <gtest/gtest.h>

#include "battle/battle.h"
#include "battle/siege_rules.h"
#include "battle_fixture.h"

namespace {

TEST(SiegeBattle, EverySiegeEndsInASoundWorld) {
  struct Case {
    const char* name;
    uint32_t seed;
    uint8_t level, provisions;
    bool secondDefender;
  };
  // Between them these end in a withdrawal, a fall and talks.
  const Case cases[] = {
      {"a strong castle", 1, 9, 100, true},
      {"a weak castle", 2, 1, 100, false},
      {"a starving castle", 3, 4, 3, true},
      {"a starving weak castle", 4, 1, 1, false},
      {"another roll", 77, 3, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bt::War w = bt::make_war();
    // Attackers in autumn bring all their soldiers: 3 to 2 against the
    // garrison, which the lowest roll of its sally decision keeps inside.
    KISETU = 2;
    D[1].money = 1000;
    S[bt::kCastle].level = c.level;
    S[bt::kCastle].town = 40;
    S[bt::kCastle].provisions = c.provisions;
    uint16_t extra = NONE16;
    if (c.secondDefender) extra = tw::add_corps(2, bt::kCastle, {tw::add_general({.soldiers = 40})});
    rnd_seed(c.seed);
    rnd_force({0});
    TENKO = 255;
    battle_entry(bt::kCastle);
    EXPECT_EQ(TENKO, 255) << "no field battle";
    EXPECT_TRUE(K_STATUS == KS_ATK_WITHDRAW || K_STATUS == KS_DEF_WITHDRAW || K_STATUS == KS_DEF_BEATEN) << K_STATUS;
    if (K_STATUS != KS_DEF_WITHDRAW) {
      EXPECT_EQ(S[bt::kCastle].town, 20) << "the town is halved whatever the siege's outcome";
    }
    EXPECT_TRUE(bt::after_battle(bt::kCastle, {w.atkCorps, w.defCorps, extra}));
  }
}

// A castle with nobody in it, through the whole battle as the march phase
// starts it: the garrison does not come out (there is none), the siege is
// fought, and an attacker who can neither storm the strong castle nor pay for
// an encirclement or a plot goes home without it.
TEST(SiegeBattle, AnEmptyCastleStandsItsSiege) {
  const bt::War w = bt::make_war();
  ASSERT_TRUE(gundan_move(w.defCorps, bt::kCastle, bt::kRefuge));
  ASSERT_EQ(S[bt::kCastle].garrison[0], NONE16);
  KISETU = 2;
  D[1].money = 0;
  S[bt::kCastle].level = 10, S[bt::kCastle].level_max = 12;
  S[bt::kCastle].town = 40;
  S[bt::kCastle].provisions = 100;
  rnd_seed(5);
  TENKO = 255;
  battle_entry(bt::kCastle);
  EXPECT_EQ(TENKO, 255) << "no field battle";
  EXPECT_EQ(+K_STATUS, +KS_ATK_WITHDRAW);
  EXPECT_EQ(+S[bt::kCastle].owner, 2);
  EXPECT_EQ(S[bt::kCastle].town, 20) << "the rounds were fought";
  EXPECT_EQ(G[w.atkCorps].castle, bt::kHome) << "the attacker is home again";
  EXPECT_TRUE(bt::after_battle(bt::kCastle, {w.atkCorps, w.defCorps}));
}

}  // namespace
