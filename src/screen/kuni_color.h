// Province colouring: the map colour code of every province (K byte 39) from
// one question about a clan, each province redrawn on the country map right
// after its code is written.
#pragma once
#include <cstdint>

// Map colour codes.
inline constexpr uint8_t MAP_CONTROLLED = 2;  // 80 % or more; also the cursor province's highlight
inline constexpr uint8_t MAP_PARTLY = 3;      // 1 % to 79 %
inline constexpr uint8_t MAP_PLAIN = 4;
inline constexpr uint8_t MAP_MARKED = 6;

// Colouring modes of kuni_color_set.
inline constexpr uint16_t COLOR_OWN_GARRISONS = 0;  // 6 where the clan has a garrisoned castle
inline constexpr uint16_t COLOR_CONTROL = 1;        // by the clan's share: 4 none, 3 below 80, 2
inline constexpr uint16_t COLOR_PARTNERS = 2;       // by the shares of the clan's allies and vassals
inline constexpr uint16_t COLOR_PLAIN = 3;          // 4 everywhere
inline constexpr uint16_t COLOR_REACH = 4;          // 6 wherever the clan has a share
inline constexpr uint16_t COLOR_PARTNERS_TOO = 5;   // the same as mode 2

// Writes every province's code by the mode and redraws it; an unknown mode
// changes nothing.
void kuni_color_set(uint8_t clan, uint16_t mode);
// By the share of castles whose relation byte (S byte 41) equals the value.
void kuni_color_set2(uint8_t relation);
// 0 when a castle of the province is the clan's and has a garrison, else 1.
uint16_t kuni_color_chk(uint8_t province, uint8_t clan);
// Percentage of the province's castle weight (S bytes 7 + 8) held by castles
// of that relation; 0 for a province without weight.
uint8_t sihai_status(uint8_t province, uint8_t relation);
// The code of a share: 4 for 0, 3 below 80, 2 from 80.
uint8_t share_color(unsigned share);
