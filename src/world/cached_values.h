// Values the tables also keep as caches (a clan's total kokudaka and soldiers,
// a province's controlling clan and control share), computed afresh from the
// castles and the generals. Rules that need one of them ask here, so no
// outcome depends on when a palette last wrote a cache; the information
// palettes show the same values without writing them. The rules that take a
// computer clan's kokudaka as the clan last reckoned it ask daim_koku_kept.
#pragma once

#include <array>
#include <cstdint>

#include "world/queries.h"
#include "world/tables.h"

// The clan's total kokudaka: each province's kokudaka weighted by the clan's
// control share, each term truncated (what setd_a_koku stores in D[].koku).
uint16_t daim_koku(uint8_t clan);

// f(province, clan, share) for every clan that holds a castle of the
// province, once each, the share as sihai_ritu gives it: every clan's shares
// for a rule that reckons all clans while no castle changes.
template <typename F>
void for_each_share(F f) {
  for (int p = 0; p < KUNI_MAX; ++p) {
    const unsigned first = K[p].castle_first, last = last_castle_counted(K[p]);
    uint32_t total = 0;
    for (unsigned s = first; s <= last; ++s) total += share_weight(s);
    // Each clan at the first of its castles in the province.
    for (unsigned s = first; s <= last; ++s) {
      const uint8_t clan = S[s].owner;
      if (clan >= DAIMYO_MAX) continue;
      bool counted = false;
      for (unsigned t = first; t < s && !counted; ++t) counted = S[t].owner == clan;
      if (counted) continue;
      uint32_t owned = 0;
      for (unsigned t = s; t <= last; ++t)
        if (S[t].owner == clan) owned += share_weight(t);
      f(static_cast<uint8_t>(p), clan, static_cast<uint8_t>(owned * 100 / total));
    }
  }
}

// daim_koku of every clan at once, in one walk over the provinces.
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
