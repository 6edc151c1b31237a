/*
 * Maintains the heir lists and heads in the clan table D and answers small questions on generals
 * and castles. Heir lists stay packed, so make_head, which blanks entries in other clans' lists,
 * calls yotugi_shift on each of them.
 */
#include "season/clan_services.h"

#include <utility>

#include "world/queries.h"
#include "world/tables.h"

uint16_t yotugi_no(uint8_t clan, uint16_t general) {
  if (!valid_clan(clan)) return NONE16;
  for (uint16_t i = 0; i < HEIRS_MAX; ++i)
    if (D[clan].heirs[i] == general) return i;
  return NONE16;
}

void yotugi_shift(uint8_t clan) {
  if (!valid_clan(clan)) return;
  uint16_t* heirs = D[clan].heirs;
  int filled = 0;
  // Packing in place works because filled never passes i: {5, NONE16, 7} becomes {5, 7, 7}, and
  // the loop below blanks the leftover tail.
  for (int i = 0; i < HEIRS_MAX; ++i)
    if (heirs[i] != NONE16) heirs[filled++] = heirs[i];
  for (int i = filled; i < HEIRS_MAX; ++i) heirs[i] = NONE16;
}

void make_head(uint8_t clan, uint16_t general) {
  if (!valid_clan(clan)) return;
  D[clan].head = general;
  for (uint8_t k = 0; k < DAIMYO_MAX; ++k) {
    if (k == clan) continue;
    for (uint16_t& h : D[k].heirs)
      if (h == general) h = NONE16;
    yotugi_shift(k);
  }
}

bool heads_other_clan(uint8_t clan, uint16_t general) {
  // Without this test NONE16 would match a clan whose head is stored as NONE16.
  if (general == NONE16) return false;
  for (uint8_t k = 0; k < DAIMYO_MAX; ++k)
    if (k != clan && D[k].head == general) return true;
  return false;
}

uint16_t busyo_merit(uint16_t general) {
  if (!valid_general(general)) return 0;
  const BUSYO_DATA& b = B[general];
  // Intel 87, politics 65 and war 99 give 8 * 2 + 6 * 3 + 9 = 43.
  return uint16_t(b.intel / 10 * 2 + b.politics / 10 * 3 + b.war / 10);
}

uint16_t all_daim_siro(uint8_t clan) {
  uint16_t n = 0;
  for (const SIRO_DATA& s : S)
    if (s.owner == clan) ++n;
  return n;
}

void yabou_change(uint8_t clan) {
  if (!valid_clan(clan)) return;
  uint8_t* aims = D[clan].aims;  // [0] home, [1..3] ambitions
  // A place may draw itself and stay; swapping keeps the same three provinces, only reordered.
  for (int i = 1; i <= 3; ++i) std::swap(aims[i], aims[1 + rnd(2)]);
}
