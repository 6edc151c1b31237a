// A besieged castle for the siege's tests: castle 0 of clan 2 in province 0,
// its neighbour castle 1 of the same clan as a refuge, and castle 3 of clan 1,
// whence the attackers come. The battle state is set up by hand, as the force
// collection leaves it: the soldiers and guns in the BS entries, none left in
// the generals' records.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/battle_client.h"
#include "battle/battle_state.h"
#include "support/test_world.h"

namespace sf {

inline constexpr uint16_t kCastle = 0, kRefuge = 1, kHome = 3;
inline constexpr uint8_t kAtkClan = 1, kDefClan = 2;

struct Member {
  uint16_t soldiers = 10, guns = 0;
  uint8_t war = 50, intel = 50, politics = 50;
  uint8_t status = 0;
};

// The world and the sides: attacker side 0 (clan atkClan, 255 independents),
// defender side 1; K_LEVEL 0, K_STATUS 1.
void world(uint8_t atkClan = kAtkClan, uint8_t defClan = kDefClan);
// Group g of the side: a new corps of the side's clan (at kCastle for the
// defender, kHome for the attacker, which also stands in the attacker slots),
// its members in BS entries 4g.., with the will given (-1: leave it for phase_880).
uint16_t group(int side, int g, const std::vector<Member>& members, int will = 50);
// The general of BS entry i of the side.
inline uint16_t gen(int side, int i) { return BS[side][i].general; }

// Every check after a siege step: the world checker, and no general in two places.
::testing::AssertionResult consistent();

}  // namespace sf
