// The cached values of the tables, computed without writing anything.
#include "world/cached_values.h"

#include "world/queries.h"

uint16_t daim_koku(uint8_t clan) {
  if (!valid_clan(clan)) return 0;
  uint16_t sum = 0;
  // Each term is cut down before it is added: two provinces of 55 koku at a 50 % share give 27 +
  // 27 = 54, not 55.
  for (int p = 0; p < KUNI_MAX; ++p)
    sum = static_cast<uint16_t>(sum + K[p].koku * sihai_ritu(static_cast<uint8_t>(p), clan) / 100);
  return sum;
}

ClanKoku daim_koku_all() {
  ClanKoku koku{};
  for_each_share([&koku](uint8_t p, uint8_t clan, uint8_t share) {
    // Truncates term by term as daim_koku does, so both ways give a clan the same total.
    koku[clan] = static_cast<uint16_t>(koku[clan] + K[p].koku * share / 100);
  });
  return koku;
}

uint16_t daim_koku_kept(uint8_t clan) {
  if (!valid_clan(clan)) return 0;
  return clan == USR ? daim_koku(clan) : D[clan].koku;
}

uint8_t kuni_sihai(uint8_t province) {
  if (!valid_province(province)) return NONE8;
  const KUNI_DATA& k = K[province];
  for (unsigned s = k.castle_first; s <= k.castle_last && s < SIRO_MAX; ++s) {
    const uint8_t owner = S[s].owner;
    // Two clans cannot both hold 80 %, so the first owner to pass is the only one.
    if (owner != NONE8 && sihai_ritu(province, owner) >= 80) return owner;
  }
  return NONE8;
}

uint32_t daim_teppo(uint8_t clan) {
  if (!valid_clan(clan)) return 0;
  uint32_t n = 0;
  for (uint16_t c : D[clan].corps) {
    if (!valid_corps(c)) continue;
    for (uint16_t m : G[c].members)
      if (valid_general(m)) n += B[m].guns;
  }
  return n;
}
