// Corps organisation: the command's castle step and the moves of the window.
#include "commands/organise_rules.h"

#include <cstdio>

#include "commands/check_reasons.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "flow/main_steps.h"
#include "ui/message.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {

void refresh(void (*hook)()) {
  if (hook) hook();
}

// A retainer who gives up the lead of his corps takes it ill.
void lose_lead(uint16_t general, uint16_t corps) {
  if (gund_busyo(general) != 0 || B[general].status != 0 || !valid_corps(corps)) return;
  const unsigned loss = rnd(5) + 1u;
  B[general].loyalty = B[general].loyalty > loss ? uint8_t(B[general].loyalty - loss) : uint8_t(1);
}

// The morale of a corps that keeps `kept` soldiers at `morale` and takes in
// `added` soldiers at `addedMorale`. Without any soldiers on either side the
// corps keeps its own morale.
uint8_t blend(uint8_t morale, unsigned kept, uint8_t addedMorale, unsigned added) {
  const unsigned total = kept + added;
  if (total == 0) return morale;
  return uint8_t((unsigned(morale) * kept + unsigned(addedMorale) * added) / total);
}

unsigned soldiers_without(uint16_t corps, uint16_t general) {
  unsigned sum = 0;
  for (uint16_t m : G[corps].members)
    if (valid_general(m) && m != general) sum += B[m].soldiers;
  return sum;
}

void set_member(uint16_t corps, uint16_t slot, uint16_t general) {
  if (slot < CORPS_MEMBERS) G[corps].members[slot] = general;
}

}  // namespace

// ---- the command ------------------------------------------------------------------------

void org_com_16() {
  COMMAND = 16;
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", COM16_HEAD);
  CST1 = 0, TNK1 = 1, CST2 = 0, TNK2 = 1;
  LST_PAGE = 1;
  SCREEN_MODE = 2;
  refresh(CommandScreen.disp_daimyo_wind);
  refresh(CommandScreen.disp_kuni_wind);
  disp_list_wind();
  disp_msg(COM16_PROMPT);
}

uint16_t com_16_inc(uint16_t row) {
  if (row >= LST_ROWS || !valid_castle(LST[row].id) || !valid_clan(USR)) return 1;
  const uint16_t castle = LST[row].id;
  if (siro_gundan(castle) == 0) {
    disp_err_msg(COM16_NO_CORPS);
    return 1;
  }
  if (siro_busyo(castle) <= 1) {
    disp_err_msg(COM16_FEW_GENERALS);
    return 1;
  }
  if (D[USR].cp == 0) {
    disp_err_msg(err_text(1));
    return 1;
  }
  CST2 = uint16_t(CST2 + TNK2);
  LST[row].state |= LST_CHOSEN;
  if (row >= LST_TOP && row < LST_TOP + LST_VISIBLE) disp_siro_list_one(uint16_t(row - LST_TOP));
  disp_siro_sublist();
  return 0;
}

uint16_t com_16_dec(uint16_t) { return 1; }

// ---- the rows ---------------------------------------------------------------------------

void set_sgund_list(uint16_t castle) {
  for (LstEntry& e : LST) e = LstEntry{NONE16, 0, 0, 0, 0, 0};
  LST_TOP = 0;
  const uint8_t colours[5] = {LST_WHITE, LST_RED, LST_RED, LST_YELLOW, LST_YELLOW};
  for (int c = 0; c < 5; ++c) LST_COL[c] = colours[c];
  if (!valid_castle(castle)) return;
  for (int k = 0; k < 3; ++k) {
    const uint16_t corps = S[castle].garrison[k];
    if (!valid_corps(corps)) continue;
    // A corps of a submitted clan keeps its men, and so does one another clan
    // lists (lent to a clan whose head serves in the castle).
    const bool keeps_its_men = (G[corps].flags & GF_SUBMITTED) != 0 || !clan_lists(USR, corps);
    for (int j = 0; j < ORG_ROWS_PER_CORPS; ++j) {
      LstEntry& e = LST[ORG_ROWS_PER_CORPS * k + j];
      e.id = G[corps].members[j];
      e.state = keeps_its_men ? ORG_SUBMITTED_ROW : ORG_NORMAL;
    }
  }
}

// ---- the moves --------------------------------------------------------------------------

OrgMove org_new_corps(uint16_t castle, uint16_t s, uint16_t r) {
  if (gundan_su(USR) >= CLAN_CORPS_MAX) return OrgMove::CorpsFull;
  const uint16_t slot = gund_busyo(s);
  if (slot == 0 && G[r].members[1] == NONE16) return OrgMove::LoneLeader;
  // The clan's corps list has room, but its records may not: a corps that
  // cannot be made is refused as a full list is.
  const uint16_t c = emp_gund(USR);
  const uint16_t pos = daim_gund(USR, NONE16);
  if (!valid_corps(c) || pos == NONE16 || slot == NONE16) return OrgMove::CorpsFull;
  set_member(r, slot, NONE16);
  D[USR].corps[pos] = c;
  GUNDAN_DATA& n = G[c];
  set_member(c, 0, s);
  for (uint16_t m = 1; m < CORPS_MEMBERS; ++m) set_member(c, m, NONE16);
  n.morale = G[r].morale;
  n.fatigue = G[r].fatigue;
  n.castle = castle;
  n.target = NONE16;
  n.flags = 0;
  n.home_clan = NONE8;
  B[s].corps = c;
  S[castle].garrison[2] = c;
  gund_busyo_sort(r);
  gund_busyo_sort(c);
  siro_gund_sort(castle);
  return OrgMove::Done;
}

void org_join(uint16_t castle, uint16_t s, uint16_t r, uint16_t rSlot, uint16_t c) {
  lose_lead(s, r);
  G[c].morale = blend(G[c].morale, gundan_heisi(c), G[r].morale, B[s].soldiers);
  set_member(r, gund_busyo(s), NONE16);
  set_member(c, CORPS_MEMBERS - 1, s);
  gund_busyo_sort(r);
  gund_busyo_sort(c);
  B[s].corps = c;
  if (G[r].members[0] == NONE16) {
    const uint16_t pos = daim_gund(USR, r);
    if (pos != NONE16) D[USR].corps[pos] = NONE16;
    if (rSlot < CASTLE_SLOTS) S[castle].garrison[rSlot] = NONE16;
    G[r].castle = NONE16;
  }
  siro_gund_sort(castle);
}

void org_exchange(uint16_t s, uint16_t r, uint16_t t, uint16_t c) {
  lose_lead(s, r);
  lose_lead(t, c);
  const uint8_t mr = G[r].morale, mc = G[c].morale;
  const unsigned fr = soldiers_without(r, s), fc = soldiers_without(c, t);
  G[r].morale = blend(mr, fr, mc, B[t].soldiers);
  G[c].morale = blend(mc, fc, mr, B[s].soldiers);
  const uint16_t ss = gund_busyo(s), ts = gund_busyo(t);
  set_member(c, ts, s);
  set_member(r, ss, t);
  B[s].corps = c;
  B[t].corps = r;
  gund_busyo_sort(r);
  gund_busyo_sort(c);
}
