// Commands 40, 41 and 42: a corps of the province's corps list carries out a
// secret mission against a general (40) or a province (41) chosen in a second
// list, or goes to the court (42).
#include <cstdio>

#include "screen/palette_group.h"
#include "commands/check_reasons.h"
#include "commands/list_commands.h"
#include "commands/policy_commands.h"
#include "commands/policy_rules.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "platform/messages.h"
#include "ui/message.h"
#include "ui/question.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

// Runs three missions over one shared list, LST. The entry opens the corps list and corps_left
// marks the envoy's row; for 40 and 41 the second stage then refills the same rows with generals
// or provinces, so the envoy's id travels on the list client as its mediation value. The select_yn
// functions ask the player, hide the list, call the matching com_4x_sub and mark the envoy as
// having acted. They return 0 once the mission was tried, whether or not it succeeded, and 1 when
// nothing was carried out. Command 42 has no second stage and asks straight after the corps is
// chosen.
constexpr const char* kDecide = " 決定 ";
constexpr const char* kStop = " 中止 ";

// The price grows with the square of the player's level plus one: level 2 gives 3 * 3 * 10 = 90.
// Without a valid player clan the level counts as 0, so the result is 10. com_41_sub charges by
// the same formula, so both must change together.
unsigned level_money() {
  const unsigned l = (valid_clan(USR) ? D[USR].level : 0) + 1u;
  return l * l * 10;
}

void entry(int command, const char* heading, uint16_t money, uint16_t cp) {
  // A list that is already open keeps its command and prices; nothing is overwritten under it.
  if (ListPalFlag) return;
  COMMAND = uint8_t(command);
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", heading);
  refresh_clan_and_province();
  LST_PAGE = 0;
  CST1 = money;
  CST2 = cp;
  open_first_stage_list(command);
  disp_msg("どの軍団に実行させますか");
}

// The drawing function takes a position inside the visible window, not a list row: with LST_TOP 5,
// row 7 is drawn as 2. Rows scrolled out of view are skipped.
void redraw_row(uint16_t row, void (*one)(uint16_t)) {
  if (row >= LST_TOP && row < LST_TOP + LST_VISIBLE) one(uint16_t(row - LST_TOP));
}

// The first stage's corps: refused when it has acted, (40) when its castle
// holds three corps, or when the clan head leads it.
uint16_t corps_left(uint16_t row, bool needs_room) {
  if (row >= LST_ROWS || !valid_corps(LST[row].id)) return 1;
  const GUNDAN_DATA& g = G[LST[row].id];
  if (g.flags & GF_ACTED) {
    disp_err_msg(ERRMSG[7]);
    return 1;
  }
  // The last slot alone tells whether the castle is full, because siro_gund_sort is run after
  // garrison changes to keep the free slots at the end. Command 40 needs the room since com_40_sub
  // stations the poached general's new corps in the envoy's own castle.
  if (needs_room && valid_castle(g.castle) && S[g.castle].garrison[CASTLE_SLOTS - 1] != NONE16) {
    disp_err_msg("城に３軍団います");
    return 1;
  }
  // members[0] is the corps' leader.
  if (g.members[0] == D[USR].head) {
    disp_err_msg(ERRMSG[41]);
    return 1;
  }
  LST[row].state |= LST_CHOSEN;
  redraw_row(row, disp_gundan_list_one);
  return 0;
}

// The dec operation of all these lists: it returns 1 and leaves the row's choice as it is.
uint16_t always_one(uint16_t) { return 1; }

// Gives the lowest chosen row, or -1. Empty rows are passed over even if their chosen bit is set.
int first_chosen() {
  for (int i = 0; i < LST_ROWS; ++i)
    if (LST[i].id != NONE16 && (LST[i].state & LST_CHOSEN)) return i;
  return -1;
}

// Null when no list is open or its client is of another type, so callers have to test the result.
CommandListClient* open_list() {
  return ListPalFlag && ListPal ? dynamic_cast<CommandListClient*>(ListPal->Client()) : nullptr;
}

// The second stage remembers the envoy chosen in the first.
void hand_envoy_on(uint16_t envoy) {
  if (CommandListClient* c = open_list()) c->SetMediation(envoy);
}
uint16_t envoy_of_second_stage() {
  // NONE16 without an open list; the callers turn that away through valid_corps.
  const CommandListClient* c = open_list();
  return c ? uint16_t(c->GetMediation()) : NONE16;
}

// The question for the chosen row; a refusal unchooses it and redraws the rows.
bool asked(int row, const char* text, void (*redraw)()) {
  if (select_yn(ListPal, text, kDecide, kStop) == 0) return true;
  // Clears the chosen bit alone, so the row's other state bits survive and first_chosen no longer
  // finds it.
  LST[row].state &= uint8_t(~LST_CHOSEN);
  redraw();
  disp_senryaku();
  return false;
}

void put_list_away() {
  // The list is hidden, not deleted, so ListPal stays usable for the rest of the command.
  if (ListPalFlag && ListPal) ListPal->ShowWindow(SW_HIDE);
}

// After every mission: the envoy trained and tired, and done for the turn.
void envoy_done(uint16_t envoy) {
  ability_up(envoy, 2, 50);
  ability_down(envoy, 3);
  if (valid_corps(envoy)) G[envoy].flags |= GF_ACTED;
  disp_senryaku();
}

// ---- 40 ----------------------------------------------------------------------------------

void com_40_select_busyou() {
  const int row = first_chosen();
  // Must be read before set_busyo_list, after which the ids in LST are those of generals.
  const uint16_t envoy = row >= 0 ? LST[row].id : NONE16;
  set_busyo_list();
  LST_PAGE = 0;
  CST1 = 0;
  CST2 = 3;
  disp_busyo_list();
  disp_msg("どの武将を引抜きますか");
  hand_envoy_on(envoy);
}

uint16_t com_40b_left(uint16_t row) {
  if (row >= LST_ROWS || !valid_general(LST[row].id)) return 1;
  const uint16_t q = LST[row].id;
  const uint8_t status = B[q].status;
  if (status == 1) {
    disp_err_msg("当主・世継は引抜けません");
    return 1;
  }
  if (status == 2 || status == 9) {
    disp_err_msg("特殊な独立勢力は引抜けません");
    return 1;
  }
  // A corps with a home_clan is on loan from another clan. valid_corps comes first because a
  // general's corps number is used as an index into G.
  if (valid_corps(B[q].corps) && G[B[q].corps].home_clan != NONE8) {
    disp_err_msg("援軍は引抜けません");
    return 1;
  }
  LST[row].state |= LST_CHOSEN;
  redraw_row(row, disp_busyo_list_one);
  return 0;
}

// ---- 41 ----------------------------------------------------------------------------------

void com_41_select_kuni() {
  const int row = first_chosen();
  // As in command 40, the envoy is taken from LST before the rows become provinces.
  const uint16_t envoy = row >= 0 ? LST[row].id : NONE16;
  set_kuni_list();
  CST1 = uint16_t(level_money());
  CST2 = 2;
  LST_PAGE = 0;
  disp_kuni_list();
  disp_msg("どの国に工作しますか");
  hand_envoy_on(envoy);
}

uint16_t com_41b_left(uint16_t row) {
  if (row >= LST_ROWS || !valid_province(LST[row].id)) return 1;
  const uint8_t p = uint8_t(LST[row].id);
  // Refuses the province under the cursor and any province the player already rules completely.
  if (p == KUNI_CSR0 || sihai_ritu(p, USR) == 100) {
    disp_err_msg("この国には工作できません");
    return 1;
  }
  // com_41_sub never leaves sentiment below 30, so a province at 30 has nothing left to lose; 31
  // is the lowest value accepted.
  if (K[p].sentiment <= 30) {
    disp_err_msg("住民感情３０以下の国には工作できません");
    return 1;
  }
  LST[row].state |= LST_CHOSEN;
  redraw_row(row, disp_kuni_list_one);
  return 0;
}

}  // namespace

uint16_t com_40_select_yn() {
  const uint16_t envoy = envoy_of_second_stage();
  const int row = first_chosen();
  if (row < 0 || !valid_corps(envoy)) return 1;
  const uint16_t q = LST[row].id;
  char text[160];
  std::snprintf(text, sizeof text, "%12sを引抜きます", ConvertName(busyo_name(q)).c_str());
  if (!asked(row, text, disp_busyo_list_sub)) return 1;
  put_list_away();
  // The result is not needed, as the envoy is trained and tired either way. The loop below reads
  // B[q].corps after this call, so its count depends on the outcome: one for a general poached
  // alone, the whole corps for a poached leader, and his old corps after a failure.
  com_40_sub(envoy, q);
  // The envoy learns from every member of the corps the general now serves in.
  for (unsigned i = gund_busyo_su(B[q].corps); i > 0; --i) ability_up(envoy, 2, 50);
  ability_down(envoy, 3);
  G[envoy].flags |= GF_ACTED;
  disp_senryaku();
  return 0;
}

uint16_t com_41_select_yn() {
  const uint16_t envoy = envoy_of_second_stage();
  const int row = first_chosen();
  if (row < 0 || !valid_corps(envoy)) return 1;
  const uint8_t p = uint8_t(LST[row].id);
  char text[160];
  std::snprintf(text, sizeof text, "%6s国に工作します", K[p].name);
  if (!asked(row, text, disp_kuni_list_sub)) return 1;
  put_list_away();
  com_41_sub(envoy, p);
  // Command 41 trains the envoy once, unlike 40 with its training per corps member, so it can use
  // the common ending.
  envoy_done(envoy);
  return 0;
}

uint16_t com_42_select_yn() {
  const int row = first_chosen();
  if (row < 0 || !valid_corps(LST[row].id)) return 1;
  // With no second stage the chosen row is itself the envoy, and no mediation value is involved.
  const uint16_t corps = LST[row].id;
  char text[160];
  std::snprintf(text, sizeof text, "%12s軍団に、実行させます", ConvertName(busyo_name(G[corps].members[0])).c_str());
  if (!asked(row, text, disp_gundan_list_sub)) return 1;
  put_list_away();
  com_42_sub(corps);
  envoy_done(corps);
  return 0;
}

void install_covert_commands() {
  CommandSet& set = command_set();
  set.entry[40] = [] { entry(40, "［政略：武将引抜］", 0, 3); };
  set.entry[41] = [] { entry(41, "［政略：隣国工作］", uint16_t(level_money()), 2); };
  set.entry[42] = [] {
    const unsigned p = valid_clan(USR) ? D[USR].prestige : 0;
    // Prestige 12 shows a price of 12 * 12 * 10 = 1440, the sum com_42_sub takes.
    entry(42, "［政略：朝廷使者］", uint16_t(p * p * 10), 1);
  };
  // Only command 40 passes true, as only it brings a new corps into the envoy's castle.
  list_ops(40) = {.inc = [](uint16_t row) { return corps_left(row, true); }, .dec = always_one,
                  .second_fill = com_40_select_busyou, .second_inc = com_40b_left, .second_dec = always_one,
                  .second_ask = com_40_select_yn};
  list_ops(41) = {.inc = [](uint16_t row) { return corps_left(row, false); }, .dec = always_one,
                  .second_fill = com_41_select_kuni, .second_inc = com_41b_left, .second_dec = always_one,
                  .second_ask = com_41_select_yn};
  // Setting end instead of the second-stage operations makes the question follow directly on the
  // choice of the corps.
  list_ops(42) = {.inc = [](uint16_t row) { return corps_left(row, false); }, .dec = always_one,
                  .end = com_42_select_yn};
}
