/*
 * Holds the cost tables that hiyou reads by clan level, one entry for each level from 0 to 5;
 * level 3 of C36_HIYOU, for example, gives 50.
 */
#include "world/command_costs.h"

const uint16_t C00_HIYOU[CLAN_LEVEL_COUNT] = {5, 10, 20, 30, 50, 100};
const uint16_t C17_HIYOU[CLAN_LEVEL_COUNT] = {1, 2, 3, 5, 10, 15};
const uint16_t C32_HIYOU[CLAN_LEVEL_COUNT] = {1, 2, 3, 5, 10, 20};
const uint16_t C36_HIYOU[CLAN_LEVEL_COUNT] = {10, 20, 30, 50, 100, 200};
const uint16_t C37_HIYOU[CLAN_LEVEL_COUNT] = {20, 40, 60, 100, 200, 500};
const uint16_t C38_HIYOU[CLAN_LEVEL_COUNT] = {20, 40, 60, 100, 150, 200};
const uint16_t C39_HIYOU[CLAN_LEVEL_COUNT] = {10, 20, 30, 50, 70, 100};
const uint16_t C44_HIYOU[CLAN_LEVEL_COUNT] = {0, 5, 10, 15, 20, 25};
