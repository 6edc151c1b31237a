// The rules of the battle's conclusion that stand on their own.
#pragma once
#include <cstdint>

// Whether corps of castle a's side may not withdraw from a into b (b none, a
// sea link closed by a typhoon, another owner, b full, or an independent castle
// of another band outside the independents' provinces).
bool battle_route_closed(uint16_t a, uint16_t b);
// The first linked castle of the castle its corps may withdraw into, NONE16 when none.
uint16_t battle_refuge(uint16_t castle);
// The chance in percent that a garrison corps with this leader surrenders.
int surrender_chance(uint16_t leader, uint8_t attacker, uint8_t defender, uint16_t defenderCastles);
