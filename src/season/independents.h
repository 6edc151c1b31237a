// The independents' reach inside a province, shared by their planning steps.
#pragma once
#include <cstdint>

// Marks of the reachable-castle fill (S byte 39).
inline constexpr uint8_t FILL_REACHED = 0;    // reached from the start castle
inline constexpr uint8_t FILL_PROVINCE = 1;   // in the province, not reached
inline constexpr uint8_t FILL_OUTSIDE = 2;    // outside the province
inline constexpr uint8_t FILL_ATTACK = 3;     // may be attacked

// The fill from castle `a` over the links inside a's province. Mode 0 passes
// only through castles of a's owner and band, mode 1 through every castle of
// a's owner; a castle of the province met otherwise may be attacked, unless the
// castle it was met from is held by a dormant band (leader of status 9). Sea
// routes are closed after a typhoon.
void doku_idou_set(uint16_t a, int mode);

// The soldier units a band or group needs before it attacks.
inline constexpr uint16_t INDEP_ATTACK_MIN = 150;
