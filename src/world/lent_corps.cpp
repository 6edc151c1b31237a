// A vassal's corps lent to its overlord: which corps goes, where it is taken in,
// and the move itself. The player's request and a computer overlord's both come
// here; each keeps its own question and the relation it costs.
#include "world/queries.h"
#include "world/updates.h"

uint16_t lendable_corps(uint8_t vassal) {
  if (!valid_clan(vassal)) return NONE16;
  uint16_t best = NONE16;
  for (uint16_t c : D[vassal].corps) {
    if (!corps_filled(c) || !valid_general(G[c].members[0]) || B[G[c].members[0]].status != 0) continue;
    if (best == NONE16 || gundan_heisi(c) > gundan_heisi(best)) best = c;
  }
  return best;
}

uint16_t head_castle(uint8_t clan) {
  if (!valid_clan(clan)) return NONE16;
  const uint16_t head = D[clan].head;
  const uint16_t head_corps = valid_general(head) ? B[head].corps : NONE16;
  return valid_corps(head_corps) ? G[head_corps].castle : NONE16;
}

uint16_t lent_corps_castle(uint8_t overlord) {
  const uint16_t home = head_castle(overlord);
  if (!valid_castle(home) || S[home].garrison[CASTLE_SLOTS - 1] != NONE16) return NONE16;
  if (emp_gund(overlord) == NONE16 || daim_gund(overlord, NONE16) == NONE16) return NONE16;
  return home;
}

uint16_t lend_gundan(uint8_t vassal, uint16_t corps, uint8_t overlord) {
  if (!valid_clan(vassal) || !valid_clan(overlord) || vassal == overlord || !corps_filled(corps)) return NONE16;
  const uint16_t pos = daim_gund(vassal, corps);
  const uint16_t home = lent_corps_castle(overlord);
  if (pos == NONE16 || home == NONE16) return NONE16;
  const uint16_t record = emp_gund(overlord);
  const uint16_t entry = daim_gund(overlord, NONE16);

  D[vassal].corps[pos] = NONE16;
  const uint16_t from = G[corps].castle;
  const uint16_t slot = sgund_pos(from, corps);
  if (slot != NONE16) S[from].garrison[slot] = NONE16;
  siro_gund_sort(from);

  // The corps keeps its men, morale and fatigue in its new record; the old one
  // is left free and blank, so that nothing of the corps stays behind in it.
  G[record] = G[corps];
  G[corps] = GUNDAN_DATA{{NONE16, NONE16, NONE16, NONE16}, 0, 0, NONE16, NONE16, 0, NONE8};
  for (uint16_t m : G[record].members)
    if (valid_general(m)) B[m].corps = record;

  D[overlord].corps[entry] = record;
  S[home].garrison[CASTLE_SLOTS - 1] = record;
  siro_gund_sort(home);
  GUNDAN_DATA& g = G[record];
  g.castle = home;
  g.flags &= uint8_t(~GF_ACTED);
  g.home_clan = vassal;
  g.target = NONE16;
  return record;
}
