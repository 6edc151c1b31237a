// A small war for the battle tests: clan 1 holds castles 0 and 1, clan 2
// castles 3 and 4 (links 0-3, 3-4, 0-1); clan 1's corps at castle 0 has
// marched on castle 3, held by one corps of clan 2. The player's clan is 9,
// which takes no part unless a test says so.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "battle/battle_client.h"
#include "battle/battle_state.h"
#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"
#include "world/validate.h"

namespace bt {

inline constexpr uint16_t kHome = 0, kCastle = 3, kRefuge = 4;

// The corps leaves its castle's garrison for the castle's attacker slots, as the march sends it.
inline void march(uint16_t corps, uint16_t castle) {
  const uint16_t from = G[corps].castle;
  const uint16_t slot = sgund_pos(from, corps);
  if (slot != NONE16) S[from].garrison[slot] = NONE16;
  siro_gund_sort(from);
  for (uint16_t& a : S[castle].attackers)
    if (a == NONE16) {
      a = corps;
      break;
    }
  G[corps].flags |= GF_ACTED;
  G[corps].target = castle;
}

// The castle's garrison filled up with corps of the clan, one new general each.
inline void fill_castle(uint16_t castle, uint8_t clan) {
  while (siro_gundan(castle) < CASTLE_SLOTS) tw::add_corps(clan, castle, {tw::add_general()});
}

struct War {
  uint16_t head1 = 0, head2 = 0;
  uint16_t atkCorps = NONE16, defCorps = NONE16;
  uint16_t atkGeneral = 0, defGeneral = 0;
};

inline War make_war(uint8_t usr = 9) {
  tw::blank_world();
  USR = usr;
  tw::set_runs({3, 3});
  War w;
  w.head1 = tw::add_general({.family = "山田", .war = 80, .intel = 60, .soldiers = 300, .guns = 50});
  w.head2 = tw::add_general({.family = "川村", .war = 70, .intel = 50, .soldiers = 200, .guns = 20});
  tw::add_clan(1, w.head1, 2);
  tw::add_clan(2, w.head2, 2);
  for (uint16_t c : {0, 1}) tw::own(c, 1);
  for (uint16_t c : {3, 4}) tw::own(c, 2);
  tw::add_link(0, 3, 5);
  tw::add_link(3, 4, 5);
  tw::add_link(0, 1, 5);
  w.atkGeneral = tw::add_general({.family = "森", .war = 60, .intel = 40, .loyalty = 90, .soldiers = 120, .guns = 30});
  w.defGeneral = tw::add_general({.family = "林", .war = 50, .intel = 40, .loyalty = 90, .soldiers = 80, .guns = 10});
  w.atkCorps = tw::add_corps(1, kHome, {w.head1, w.atkGeneral});
  w.defCorps = tw::add_corps(2, kCastle, {w.head2, w.defGeneral});
  for (int a = 0; a < DAIMYO_MAX; ++a) std::memset(D[a].relation, 50, sizeof D[a].relation);
  march(w.atkCorps, kCastle);
  tw::settle();
  return w;
}

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rnd_force({});
    client = std::make_unique<BattleClient>(nullptr, "合戦");
  }
  void TearDown() override { rnd_force({}); }
  // The opening steps as the step table runs them.
  void Open(uint16_t castle = kCastle) {
    SIRO = castle;
    KUNI = siro_to_kuni(castle);
    client->phase_80();
    client->phase_83();
  }
  std::unique_ptr<BattleClient> client;
};

// Every corps that fought has no march order left, nothing waits in the
// castle's attacker slots, and the world checker finds nothing.
inline ::testing::AssertionResult after_battle(uint16_t castle, std::initializer_list<uint16_t> corps) {
  for (uint16_t a : S[castle].attackers)
    if (a != NONE16) return ::testing::AssertionFailure() << "corps " << a << " left in the attacker slots";
  for (uint16_t c : corps)
    if (valid_corps(c) && (G[c].flags & GF_ACTED))
      return ::testing::AssertionFailure() << "corps " << c << " keeps its march order";
  return tw::world_consistent();
}

}  // namespace bt
