// The battle at a castle the march phase has sent corps against: the battle
// window and its steps, or the same rules without drawing when the player
// takes no part. Returns when the battle is over.
#pragma once
#include <cstdint>

void battle_entry(uint16_t castle);
