// The commands on single generals: the stipend raise (17), banishment (18)
// and retirement (19). A raise acts at each click and is undone with the list;
// a banishment or retirement is asked for and then stands.
#include <algorithm>
#include <cstdio>
#include <string>

#include "commands/armament_commands.h"
#include "commands/check_reasons.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "flow/main_steps.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/sound.h"
#include "ui/wait.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

// Runs three list commands on single generals. Each arm_com function opens the list through
// start_on_generals, an _inc function answers a click on a row, and an _end function finishes the
// command. Command 17 changes the general and pays at the click itself, while 18 and 19 only mark
// rows with LST_CHOSEN and do their work in _end, on the first chosen row. All of them work
// directly on the shared tables B, G, S and D and on the cost counters CST2 and TNK2.
constexpr uint8_t kStipendMax = 250, kLoyaltyMax = 200;

DAIMYO_DATA& me() { return D[USR]; }
// Stops at 0, where a plain subtraction would wrap the byte to 255.
void take_cp() { me().cp = uint8_t(me().cp > 0 ? me().cp - 1 : 0); }

void set_head(const char* head) { std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", head); }

// A text with a general's name as the game shows names.
void with_name(char (&text)[160], const char* format, uint16_t general) {
  std::snprintf(text, sizeof text, format, ConvertName(busyo_name(general)).c_str());
}
void show_name(const char* format, uint16_t general) {
  char text[160];
  with_name(text, format, general);
  disp_msg(text);
}
// Returns the answer of select_yn, where 0 is yes.
int ask_name(const char* format, uint16_t general) {
  char text[160];
  with_name(text, format, general);
  return select_yn(arm_question_parent(), text, YES_STR, NO_STR);
}

bool general_row(uint16_t row) { return row < LST_ROWS && valid_general(LST[row].id); }

// The start of 17, 18 and 19: nothing to pay yet, one command point a general.
void start_on_generals(uint8_t command, const char* head, uint8_t page, const char* prompt) {
  COMMAND = command;
  set_head(head);
  CST1 = TNK1 = CST2 = 0;
  TNK2 = 1;
  LST_PAGE = page;
  SCREEN_MODE = 2;
  disp_list_wind();
  disp_msg(prompt);
}

// The first chosen row, LST_ROWS none.
uint16_t first_chosen() {
  uint16_t row = 0;
  while (row < LST_ROWS && !((LST[row].state & LST_CHOSEN) && valid_general(LST[row].id))) ++row;
  return row;
}

void unchoose_all() {
  for (LstEntry& r : LST) r.state &= uint8_t(~LST_CHOSEN);
}

// A general without a valid corps counts as not submitted.
bool submitted(uint16_t general) {
  const uint16_t k = B[general].corps;
  return valid_corps(k) && (G[k].flags & GF_SUBMITTED);
}

// Prestige is not taken below 1.
void lower_prestige() {
  if (me().prestige > 1) --me().prestige;
}

// A general leaves his corps (the corps is not sorted here).
void leave_corps(uint16_t general) {
  // The emptied slot stays as a gap among the members, so a caller that keeps the corps must run
  // gund_busyo_sort on it afterwards.
  const uint16_t slot = gund_busyo(general);
  if (slot != NONE16) G[B[general].corps].members[slot] = NONE16;
  B[general].corps = NONE16;
}

// A banished general goes masterless: his men and guns stay with the clan.
void make_ronin(uint16_t general) {
  // Soldiers and guns are handed to redistribute before they are reset, or they would be lost. He
  // has left the corps by then, so the loyalty blow at the end passes him by.
  BUSYO_DATA& b = B[general];
  leave_corps(general);
  redistribute(USR, b.soldiers, b.guns);
  b.soldiers = 1;
  b.guns = 0;
  b.appear_clan = NONE8;
  // Taken after the reset, so the soldiers add 1 and the guns nothing: war 80, intel 70 and
  // politics 60 make 211, a stipend of 10.
  const unsigned worth = unsigned(b.war) + b.intel + b.politics + b.soldiers + b.guns;
  b.stipend = uint8_t(std::min<unsigned>(worth / 20, kStipendMax));
  com_18_sub(b.loyalty);
}

// The rebels' corps record at the refuge, which becomes their castle.
void found_band(uint16_t band, uint16_t refuge) {
  // Fills in neither members nor garrison; the caller does both. The castle keeps the band as an
  // offset from INDEP_CORPS_FIRST, not as a corps number.
  GUNDAN_DATA& r = G[band];
  r.castle = refuge;
  r.target = NONE16;
  r.fatigue = 0;
  const uint8_t province = siro_to_kuni(refuge);
  r.morale = valid_province(province) ? K[province].quality : 0;
  r.flags = 0;
  r.home_clan = NONE8;
  SIRO_DATA& s = S[refuge];
  s.owner = NONE8;
  s.band = uint8_t(band - INDEP_CORPS_FIRST);
}

// A corps out of the clan's list and its castle.
void dissolve_corps(uint16_t corps) {
  // The castle is read before del_gundan, since it is needed again for the sort after the corps is
  // gone.
  const uint16_t castle = G[corps].castle;
  del_gundan(USR, corps, castle);
  if (valid_castle(castle)) siro_gund_sort(castle);
}

}  // namespace

// ---- 17 -------------------------------------------------------------------------------

void arm_com_17() {
  // The state must be saved before the first click, because com_17_inc changes stipend, loyalty
  // and command points at once.
  SaveKSDGB();
  start_on_generals(17, COM17_HEAD, 1, COM17_PROMPT);
}

// The same row can be clicked again for a further raise as long as points last and the stipend is
// under 250. The point is paid here, so com_17_end has only drawing to do.
uint16_t com_17_inc(uint16_t row) {
  if (LST_PAGE != 1 || !general_row(row)) return arm_refuse();
  BUSYO_DATA& b = B[LST[row].id];
  if (b.status != 0) return arm_refuse(COM17_FAMILY);
  if (me().cp < TNK2) return arm_refuse(err_text(1));
  if (b.stipend >= kStipendMax) return arm_refuse(COM17_MAX);
  LST[row].state |= LST_CHOSEN;
  CST2 = uint16_t(CST2 + TNK2);
  // Both sums are made in full width and capped before they go back into a byte: a stipend of 245
  // with a step of 10 ends at 250.
  b.stipend = uint8_t(std::min<unsigned>(b.stipend + hiyou(C17_HIYOU, me().level), kStipendMax));
  b.loyalty = uint8_t(std::min<unsigned>(b.loyalty + rnd(20) + 10u, kLoyaltyMax));
  take_cp();
  arm_redraw_general_row(row);
  if (auto f = CommandScreen.disp_daimyo_wind) f();
  return 1;
}

uint16_t com_17_end() {
  if (first_chosen() < LST_ROWS) disp_busyo_list();
  arm_refresh();
  return 0;
}

// ---- 18 -------------------------------------------------------------------------------

void arm_com_18() { start_on_generals(18, COM18_HEAD, 0, COM18_PROMPT); }

// Only marks rows; nothing happens to the general before com_18_end. CST2 is set rather than added
// to, as a whole corps costs the same single point as one man.
uint16_t com_18_inc(uint16_t row) {
  if (!general_row(row)) return arm_refuse();
  const uint16_t g = LST[row].id;
  if (me().cp < CST2) return arm_refuse(err_text(1));
  if (submitted(g)) return arm_refuse(COM18_SUBMITTED);
  if (B[g].status != 0) return arm_refuse(COM18_FAMILY);
  CST2 = TNK2;
  const uint16_t corps = B[g].corps;
  // Member 0 is the leader. The search covers at most CORPS_MEMBERS rows from his own, and the
  // corps test leaves out rows of others when the corps is not full.
  if (valid_corps(corps) && G[corps].members[0] == g) {
    // The leader goes with his whole corps: the rows of its generals follow his.
    for (uint16_t r = row; r < row + CORPS_MEMBERS && r < LST_ROWS; ++r)
      if (valid_general(LST[r].id) && B[LST[r].id].corps == corps) LST[r].state |= LST_CHOSEN;
    disp_busyo_list();
  } else {
    LST[row].state |= LST_CHOSEN;
    arm_redraw_general_row(row);
  }
  disp_busyo_sublist();
  return 0;
}

// Returns 1 when nothing is chosen or the answer is no, and 0 once the banishment is done. Two
// questions then settle the outcome: whether he led a corps, and whether he rebels.
uint16_t com_18_end() {
  const uint16_t row = first_chosen();
  if (row >= LST_ROWS) return 1;
  const uint16_t g = LST[row].id;
  // Kept in a local because leave_corps clears the general's own corps field, and the corps must
  // still be sorted afterwards.
  const uint16_t corps = B[g].corps;
  const bool whole = valid_corps(corps) && G[corps].members[0] == g;
  if (ask_name(whole ? COM18_ASK_CORPS : COM18_ASK, g) != 0) {
    CST2 = 0;
    if (whole)
      unchoose_all();
    else
      LST[row].state &= uint8_t(~LST_CHOSEN);
    disp_busyo_list();
    return 1;
  }
  take_cp();
  if (auto f = CommandScreen.disp_daimyo_wind) f();

  // A castle of ours in the province with an empty garrison may take the
  // banished in as rebels, when a band record is free. The last band record
  // cannot name its band (its number would read as none), so it is not used.
  uint16_t refuge = NONE16;
  if (valid_province(KUNI_CSR0))
    for (unsigned s = K[KUNI_CSR0].castle_first; s <= K[KUNI_CSR0].castle_last && valid_castle(s); ++s)
      if (S[s].owner == USR && S[s].garrison[0] == NONE16) {
        refuge = uint16_t(s);
        break;
      }
  uint16_t band = emp_gund(NONE8);
  if (band == INDEP_CORPS_LAST) band = NONE16;
  // The roll is made only if both a castle and a band record were found. Lower loyalty makes
  // revolt likelier: at 50 rnd(1999) must come out below 149, and at 200 no roll is low enough.
  const bool rebel = refuge != NONE16 && band != NONE16 && rnd(1999) + 1 < 200 - int(B[g].loyalty);
  play_vbeep(ARM_EFFECT_ERROR);

  if (!whole && !rebel) {
    show_name(COM18_RONIN, g);
    make_ronin(g);
    if (valid_corps(corps)) gund_busyo_sort(corps);
    if (rnd(99) < 50) lower_prestige();
  } else if (!whole) {
    show_name(COM18_REBEL, g);
    leave_corps(g);
    if (valid_corps(corps)) gund_busyo_sort(corps);
    // He becomes the leader and only member of the band. Unlike a masterless general he keeps his
    // soldiers and guns, as nothing is redistributed here.
    G[band].members[0] = g;
    G[band].members[1] = G[band].members[2] = G[band].members[3] = NONE16;
    found_band(band, refuge);
    S[refuge].garrison[0] = band;
    B[g].corps = band;
    B[g].stipend = 0;
    com_18_sub(B[g].loyalty);
    lower_prestige();
  } else if (!rebel) {
    show_name(COM18_RONIN_CORPS, g);
    // The corps leaves the clan before its generals are turned out, so the blows struck for each
    // of them do not fall on their comrades. The loop still reads the member slots afterwards,
    // which therefore have to outlast del_gundan.
    dissolve_corps(corps);
    for (uint16_t m : G[corps].members)
      if (valid_general(m)) make_ronin(m);
    if (rnd(99) < 50) lower_prestige();
  } else {
    show_name(COM18_REBEL_CORPS, g);
    dissolve_corps(corps);
    // Exchanging the records moves the members to the band's number in one step and leaves the
    // free record under the old one. found_band must come after it, or its settings would be
    // swapped away.
    swap(&G[corps], &G[band], sizeof(GUNDAN_DATA));
    found_band(band, refuge);
    S[refuge].garrison[2] = band;
    siro_gund_sort(refuge);
    for (uint16_t m : G[band].members) {
      if (!valid_general(m)) continue;
      // The members came over with the record, but each general still names the old corps number.
      B[m].corps = band;
      B[m].stipend = 0;
      com_18_sub(B[m].loyalty);
    }
    lower_prestige();
  }
  siro_stat0_set(USR);
  // The rows still show generals who are gone, so the list is built anew before the prompt
  // returns.
  arm_refill_general_list();
  msg_wait(20);
  disp_msg(COM18_PROMPT);
  return 0;
}

// Takes a tenth of the given loyalty from each general in the player's corps, but leaves no one
// below 1. A loyalty of 87 gives a blow of 8: a general at 60 falls to 52, one at 8 to 1. Generals
// outside a corps are not touched.
void com_18_sub(uint8_t loyalty) {
  const uint8_t blow = uint8_t(loyalty / 10);
  if (!valid_clan(USR)) return;
  for (uint16_t k : D[USR].corps) {
    if (!valid_corps(k)) continue;
    for (uint16_t m : G[k].members) {
      if (!valid_general(m)) continue;
      BUSYO_DATA& b = B[m];
      b.loyalty = b.loyalty > blow ? uint8_t(b.loyalty - blow) : 1;
    }
  }
}

// ---- 19 -------------------------------------------------------------------------------

void arm_com_19() { start_on_generals(19, COM19_HEAD, 0, COM19_PROMPT); }

// Marks the row only. A general of 45 may retire, one of 44 is refused.
uint16_t com_19_inc(uint16_t row) {
  if (!general_row(row)) return arm_refuse();
  const uint16_t g = LST[row].id;
  if (me().cp < CST2) return arm_refuse(err_text(1));
  if (submitted(g)) return arm_refuse(COM19_SUBMITTED);
  if (B[g].status != 0) return arm_refuse(COM19_FAMILY);
  if (B[g].age < 45) return arm_refuse(COM19_TOO_YOUNG);
  CST2 = TNK2;
  LST[row].state |= LST_CHOSEN;
  arm_redraw_general_row(row);
  return 0;
}

// Returns 1 when no row is chosen or the player says no, and 0 after the retirement. With an heir
// the record lives on; without one it is deleted and his troops are shared out.
uint16_t com_19_end() {
  const uint16_t row = first_chosen();
  if (row >= LST_ROWS) return 1;
  const uint16_t g = LST[row].id;
  if (ask_name(COM19_ASK, g) != 0) {
    CST2 = 0;
    LST[row].state &= uint8_t(~LST_CHOSEN);
    disp_busyo_list();
    return 1;
  }
  // Shift held: the house ends with him, whoever might follow.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  take_cp();
  if (auto f = CommandScreen.disp_daimyo_wind) f();
  // Must come before new_busyo_create: the successor takes over the same record, so the same
  // number then gives the new name.
  show_name(COM19_RETIRED, g);
  play_vbeep(ARM_EFFECT_ERROR);
  if (!shift && heir_check(USR, g) == 0) {
    new_busyo_create(g);
    show_name(COM19_SUCCESSOR, g);
    LST[row].state = 0;
    disp_list_wind();
    play_vbeep(ARM_EFFECT_SUCCESSION);
    return 0;
  }
  // Corps, troops and the message with his name are all taken before del_busyo clears the record.
  const uint16_t corps = B[g].corps;
  const uint32_t soldiers = B[g].soldiers, guns = B[g].guns;
  char noHeir[160];
  with_name(noHeir, COM19_NO_HEIR, g);
  del_busyo(g);
  if (valid_corps(corps)) {
    gund_busyo_sort(corps);
    // A corps that lost its last general is dissolved, and only then are his men redistributed.
    if (gund_busyo_su(corps) == 0) dissolve_corps(corps);
  }
  redistribute(USR, soldiers, guns);
  disp_msg(noHeir);
  play_vbeep(ARM_EFFECT_SUCCESSION);
  arm_refill_general_list();
  siro_stat0_set(USR);
  msg_wait(20);
  disp_msg(COM19_PROMPT);
  return 0;
}
