// The tests behind the game's end and the court's two highest titles.
#pragma once
#include <cstdint>

inline constexpr uint8_t TITLE_KANPAKU = 39;  // regent
inline constexpr uint8_t TITLE_TAIKOU = 40;   // retired regent
inline constexpr uint8_t CAPITAL_PROVINCE = 33;

// The clan's kokudaka with that of its vassals, each refreshed first.
uint32_t daim_koku_sum(uint8_t clan);
// Whether the court would make the clan regent: the capital held, its best
// castle built up, prestige and rank, wealth, and three times any rival.
bool kanpaku_ok(uint8_t clan);
// Whether every castle is the player's or a vassal's of the player.
bool country_unified(uint8_t clan);
