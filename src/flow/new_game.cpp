#include "flow/new_game.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

// A 6-byte name field as a terminated text.
void name_text(const char* field, char (&out)[16]) {
  std::memcpy(out, field, 6);
  out[6] = '\0';
}
// A family name in its display form (right-aligned in 8 bytes, or the long form).
void family_text(const char* field, char (&out)[16]) {
  name_text(field, out);
  ConvertName(out);
}

bool corps_ok(uint16_t c) { return c < GUNDAN_MAX; }

// Every reference to corps `from` now names corps `to`, for the record of `from`.
void point_references(uint16_t from, uint16_t to) {
  GUNDAN_DATA& g = G[from];
  for (uint16_t m : g.members)
    if (m < BUSYO_MAX) B[m].corps = to;
  if (g.castle < SIRO_MAX)
    for (uint16_t& slot : S[g.castle].garrison)
      if (slot == from) slot = to;
}

void exchange_corps(uint16_t a, uint16_t b, uint8_t clan, int entry) {
  if (a == b) return;
  // The record in b's place may belong to a corps of another list (never in a
  // scenario, whose player range is empty): its references follow it too.
  const bool bUsed = G[b].members[0] != NONE16;
  if (bUsed) {
    for (DAIMYO_DATA& d : D)
      for (uint16_t& c : d.corps)
        if (c == b) c = a;
  }
  point_references(a, b);
  if (bUsed) point_references(b, a);
  D[clan].corps[entry] = b;
  std::swap(G[a], G[b]);
}

}  // namespace

int province_clans(uint8_t province, uint8_t (&clans)[PROVINCE_CLANS_MAX]) {
  if (province >= KUNI_MAX) return 0;
  int n = 0;
  const KUNI_DATA& k = K[province];
  for (int s = k.castle_first; s <= k.castle_last && s < SIRO_MAX && n < PROVINCE_CLANS_MAX; ++s) {
    const uint8_t owner = S[s].owner;
    if (owner == NONE8 || owner >= DAIMYO_MAX) continue;
    bool seen = false;
    for (int i = 0; i < n; ++i) seen |= clans[i] == owner;
    if (!seen) clans[n++] = owner;
  }
  return n;
}

uint8_t clan_choice_code(uint8_t province) {
  uint8_t clans[PROVINCE_CLANS_MAX];
  return province_clans(province, clans) > 0 ? 2 : 4;
}

void mark_clan_provinces() {
  for (int p = 0; p < KUNI_MAX; ++p) K[p].map_color = clan_choice_code(uint8_t(p));
}

void clan_row_text(uint8_t clan, char (&out)[CLAN_ROW_BYTES]) {
  out[0] = '\0';
  if (clan >= DAIMYO_MAX || D[clan].head >= BUSYO_MAX) return;
  setd_a_koku(clan);
  const BUSYO_DATA& h = B[D[clan].head];
  char family[16], given[16];
  family_text(h.family, family);
  name_text(h.given, given);
  const DAIMYO_DATA& d = D[clan];
  const char* level = d.level < 6 ? LEVEL_TBL[d.level] : "";
  std::snprintf(out, sizeof out, "%8s家 %6s %3d万%1d千石 %8s", family, given, d.koku / 10, d.koku % 10, level);
}

void clan_start_text(uint8_t clan, char (&out)[CLAN_ROW_BYTES]) {
  out[0] = '\0';
  if (clan >= DAIMYO_MAX || D[clan].head >= BUSYO_MAX) return;
  char family[16];
  family_text(B[D[clan].head].family, family);
  std::snprintf(out, sizeof out, "%6s家で始めます", family);
}

GameDate first_played_date(GameDate d, int changeYear, int changeSeason) {
  if (d.season == 3) {
    d.season = 0;
    ++d.year;
    ++d.eraYear;
  } else {
    ++d.season;
  }
  if (d.year == changeYear && d.season == changeSeason) {
    ++d.era;
    d.eraYear = 1;
  }
  return d;
}

int renumber_player_corps(uint8_t clan) {
  if (clan >= DAIMYO_MAX) return 0;
  uint16_t n = PLAYER_CORPS_FIRST;
  for (int i = 0; i < CLAN_CORPS_MAX; ++i) {
    const uint16_t c = D[clan].corps[i];
    if (!corps_ok(c)) continue;
    exchange_corps(c, n, clan, i);
    ++n;
  }
  return n - PLAYER_CORPS_FIRST;
}
