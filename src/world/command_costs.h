// What the commands cost by clan level (D byte 14, 0..5): the money of the
// diplomatic and covert commands and the stipend step of a raise. The gun
// purchase prices by province gun level are TEPPO_PRODUCT (season/season_tables.h).
#pragma once
#include <cstdint>

inline constexpr int CLAN_LEVEL_COUNT = 6;

extern const uint16_t C00_HIYOU[CLAN_LEVEL_COUNT];  // money of the clan information
extern const uint16_t C17_HIYOU[CLAN_LEVEL_COUNT];  // stipend added by one raise
extern const uint16_t C32_HIYOU[CLAN_LEVEL_COUNT];  // money of a move within the territory
extern const uint16_t C36_HIYOU[CLAN_LEVEL_COUNT];  // money of an envoy (both clans' entries added)
extern const uint16_t C37_HIYOU[CLAN_LEVEL_COUNT];  // money of making a clan submit (both added)
extern const uint16_t C38_HIYOU[CLAN_LEVEL_COUNT];  // money of taking a vassal in (both added)
extern const uint16_t C39_HIYOU[CLAN_LEVEL_COUNT];  // money of breaking a bond
extern const uint16_t C44_HIYOU[CLAN_LEVEL_COUNT];  // of a field operation

// The table entry of a clan level; a level beyond 5 (a damaged record) takes level 5.
inline uint16_t hiyou(const uint16_t (&table)[CLAN_LEVEL_COUNT], unsigned level) {
  return table[level < CLAN_LEVEL_COUNT ? level : CLAN_LEVEL_COUNT - 1];
}
