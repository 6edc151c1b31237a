/*
 * Turns a question about a clan or a relation into a map colour code for each province.
 * kuni_color_set picks the question by mode and kuni_color_set2 asks by relation; both hand a
 * small function to colour_all, which stores its answer in K and redraws. Shares are percentages
 * that share_color reduces to three codes, while yes-or-no questions give MAP_MARKED or MAP_PLAIN.
 */
#include "screen/kuni_color.h"

#include "screen/countrymap.h"
#include "world/queries.h"

namespace {

// The castles of the province's run that exist in the table, first to last.
template <class F>
void for_each_castle(uint8_t province, F&& f) {
  if (!valid_province(province)) return;
  const KUNI_DATA& k = K[province];
  // A run whose first castle is above its last is empty, and the walk stops at the first number
  // outside the table, before S is read.
  for (unsigned s = k.castle_first; s <= k.castle_last && valid_castle(s); ++s) f(S[s]);
}

// Writes the code, then redraws the province, one province at a time.
template <class Code>
void colour_all(Code&& code) {
  for (int p = 0; p < KUNI_MAX; ++p) {
    K[p].map_color = code(uint8_t(p));
    // Without a country map the codes are still written.
    if (MainMapC) MainMapC->kuni_put(p, K[p].map_color);
  }
}

// The highest share any ally or vassal of the clan holds in the province.
unsigned partner_share(uint8_t province, uint8_t clan) {
  // Takes the largest single share, not the sum: allies with 50 and 40 give 50, so MAP_PARTLY.
  unsigned best = 0;
  if (!valid_clan(clan)) return 0;
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    const uint8_t c = D[clan].partners[i], kind = D[clan].partner_kind[i];
    if (!valid_clan(c) || (kind != PARTNER_ALLY && kind != PARTNER_VASSAL)) continue;
    const unsigned share = sihai_ritu(province, c);
    if (share > best) best = share;
  }
  return best;
}

}  // namespace

uint8_t share_color(unsigned share) { return share == 0 ? MAP_PLAIN : share < 80 ? MAP_PARTLY : MAP_CONTROLLED; }

uint16_t kuni_color_chk(uint8_t province, uint8_t clan) {
  uint16_t found = 1;
  for_each_castle(province, [&](const SIRO_DATA& s) {
    if (s.owner == clan && s.garrison[0] != NONE16) found = 0;
  });
  return found;
}

uint8_t sihai_status(uint8_t province, uint8_t relation) {
  uint32_t all = 0, held = 0;
  for_each_castle(province, [&](const SIRO_DATA& s) {
    const uint32_t w = uint32_t(s.defence) + s.level;
    all += w;
    if (s.relation == relation) held += w;
  });
  // The zero test keeps the division from failing. Fractions are dropped: 1 of 200 gives 0 and so
  // MAP_PLAIN, 159 of 200 gives 79 and so MAP_PARTLY.
  return all == 0 ? 0 : uint8_t(held * 100 / all);
}

void kuni_color_set(uint8_t clan, uint16_t mode) {
  switch (mode) {
    case COLOR_OWN_GARRISONS:
      colour_all([&](uint8_t p) { return kuni_color_chk(p, clan) == 0 ? MAP_MARKED : MAP_PLAIN; });
      break;
    case COLOR_CONTROL:
      colour_all([&](uint8_t p) { return share_color(sihai_ritu(p, clan)); });
      break;
    case COLOR_PARTNERS:
    case COLOR_PARTNERS_TOO:
      colour_all([&](uint8_t p) { return share_color(partner_share(p, clan)); });
      break;
    case COLOR_PLAIN:
      colour_all([](uint8_t) { return MAP_PLAIN; });
      break;
    case COLOR_REACH:
      colour_all([&](uint8_t p) { return sihai_ritu(p, clan) != 0 ? MAP_MARKED : MAP_PLAIN; });
      break;
    default:
      break;
  }
}

void kuni_color_set2(uint8_t relation) {
  colour_all([&](uint8_t p) { return share_color(sihai_status(p, relation)); });
}
