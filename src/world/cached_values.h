// Values the tables also keep as caches (a clan's total kokudaka and soldiers,
// a province's controlling clan and control share), computed afresh from the
// castles and the generals. Rules that need one of them ask here, so no
// outcome depends on when a palette last wrote a cache; the information
// palettes show the same values without writing them. The rules that take a
// computer clan's kokudaka as the clan last reckoned it ask daim_koku_kept.
#pragma once

#include <array>
#include <cstdint>

#include "world/tables.h"

// The clan's total kokudaka: each province's kokudaka weighted by the clan's
// control share, each term truncated (what setd_a_koku stores in D[].koku).
uint16_t daim_koku(uint8_t clan);

// daim_koku of every clan at once, each province's castles walked once: for a
// rule that reckons all clans while no castle changes.
using ClanKoku = std::array<uint16_t, DAIMYO_MAX>;
ClanKoku daim_koku_all();

// The clan's kokudaka where a rule takes it as the clan last reckoned it: a
// computer clan's stored word (D[].koku, as its planner, the court and the
// battles last set it), which may lag behind its lands; the player's own is
// always current, as his clan palette keeps it, so it is computed afresh.
uint16_t daim_koku_kept(uint8_t clan);

// The clan that holds 80 % or more of the province, weighted by castles, found
// through the owners of its castles in order; 255 when none does (what
// set_kuni_sihai stores in K[].ctrl_clan).
uint8_t kuni_sihai(uint8_t province);

// The guns of every general in the clan's corps (units of 10).
uint32_t daim_teppo(uint8_t clan);
