// The battle at a castle the march phase has sent corps against: the battle
// window and its steps, or the same rules without drawing when the player
// takes no part. Returns when the battle is over.
#pragma once
#include <cstdint>

void battle_entry(uint16_t castle);

// How the player takes part in the battle at the castle, as its first step
// decides: 0 not at all, 1 his clan attacks (the clan holding the first
// attacker's home castle), 2 his clan holds the castle.
int16_t player_part_in(uint16_t castle);
