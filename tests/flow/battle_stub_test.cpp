// The battle that settles at once: whatever the march phase sent against a
// castle goes home, and nothing is left to be fought over again.
#include <gtest/gtest.h>

#include "flow/battle_stub.h"
#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// The march: out of the home garrison into the target's attacker slots, with its order.
void March(uint16_t corps, uint16_t target) {
  const uint16_t home = G[corps].castle;
  S[home].garrison[sgund_pos(home, corps)] = NONE16;
  siro_gund_sort(home);
  S[target].attackers[2] = corps;
  siro_gund_sort(target);
  G[corps].target = target;
  G[corps].flags |= GF_ACTED;
}

bool Garrisons(uint16_t castle, uint16_t corps) { return sgund_pos(castle, corps) != NONE16; }

TEST(BattleAtOnce, SendsTheAttackersHomeAndClearsEveryOrder) {
  const tw::Fixture f = tw::build_fixture();
  const uint16_t castle = 1;  // clan 1's, held by corps1[2]
  G[f.corps1[2]].target = 2;
  G[f.corps1[2]].flags |= GF_ACTED;
  March(f.corps2[0], castle);
  March(f.corps2[1], castle);

  settle_battle_at_once(castle);

  EXPECT_EQ(SIRO, castle);
  for (uint16_t slot : S[castle].attackers) EXPECT_EQ(slot, NONE16);
  for (uint16_t c : {f.corps2[0], f.corps2[1], f.corps1[2]}) {
    EXPECT_EQ(G[c].flags & GF_ACTED, 0) << c;
    EXPECT_EQ(G[c].target, NONE16) << c;
  }
  EXPECT_TRUE(Garrisons(2, f.corps2[0]));
  EXPECT_TRUE(Garrisons(2, f.corps2[1]));
  EXPECT_TRUE(Garrisons(castle, f.corps1[2]));
  EXPECT_EQ(S[castle].owner, 1);
  EXPECT_TRUE(tw::world_consistent());
}

TEST(BattleAtOnce, AnAttackerWithNoRoomAtHomeBreaksUpInsteadOfStaying) {
  const tw::Fixture f = tw::build_fixture();
  const uint16_t marcher = f.corps2[1];
  const uint16_t leader = G[marcher].members[0];
  March(marcher, 1);
  // Two newcomers fill the home castle meanwhile.
  tw::add_corps(2, 2, {tw::add_general()});
  tw::add_corps(2, 2, {tw::add_general()});
  ASSERT_EQ(siro_gundan(2), 3);

  settle_battle_at_once(1);

  for (uint16_t slot : S[1].attackers) EXPECT_EQ(slot, NONE16);
  EXPECT_EQ(daim_gund(2, marcher), NONE16);
  EXPECT_EQ(G[marcher].members[0], NONE16);
  EXPECT_EQ(B[leader].corps, NONE16);
  EXPECT_TRUE(tw::world_consistent());
}

TEST(BattleAtOnce, ACastleOutOfRangeChangesNothing) {
  tw::build_fixture();
  const uint16_t siro = SIRO;
  settle_battle_at_once(SIRO_MAX);
  settle_battle_at_once(NONE16);
  EXPECT_EQ(SIRO, siro);
  EXPECT_TRUE(tw::world_consistent());
}

}  // namespace
