// The battle as the march phase sees it until the battle window exists: one
// call settles a castle's fight at once, meeting everything the march phase
// relies on afterwards.
#pragma once
#include <cstdint>

// The clan the battle's first step compares both sides with; system start
// sets it to 254, which no clan ever is.
extern uint8_t CheckDaimyo;

// Settles the battle at the castle without a fight: the attackers withdraw,
// each back into a garrison slot of its home castle (its castle word); every
// corps of both sides loses its march order (flag bit 0) and its target; the
// castle's attacker slots are left empty. SIRO names the castle afterwards. An
// attacker whose home castle has no free slot (or no home castle) is disbanded
// rather than left in the slots, so the castle is never fought over twice.
void settle_battle_at_once(uint16_t castle);
