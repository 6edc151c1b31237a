#include "battle/battle.h"

#include "flow/battle_stub.h"

void battle_entry(uint16_t castle) { settle_battle_at_once(castle); }
