// The mobilisation reforms (20 raises the clan's mobilisation rate, 21 lowers
// it) and the works on the castles of the current province: castle levels (24)
// and provisions (25), gathered row by row with their cost and carried out at OK.
#include <algorithm>
#include <cstdio>

#include "commands/armament_commands.h"
#include "commands/check_reasons.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "flow/main_steps.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/wait.h"
#include "world/queries.h"
#include "world/tables.h"

namespace {

constexpr int kRateMax = 100;
constexpr uint8_t kProvisionsMax = 100;

DAIMYO_DATA& me() { return D[USR]; }
void take_cp(unsigned n) { me().cp = uint8_t(me().cp > n ? me().cp - n : 0); }

void set_head(const char* head) { std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", head); }

// The reform asked for and, on yes, made; the command ends either way.
void reform(const char* question, unsigned cp, int (*new_rate)(int rate), const char* done) {
  if (valid_clan(USR) && select_yn(question, YES_STR, NO_STR) == 0) {
    take_cp(cp);
    me().reform_done = 1;
    me().mobil_rate = uint8_t(new_rate(me().mobil_rate));
    char text[160];
    std::snprintf(text, sizeof text, done, me().mobil_rate);
    disp_msg(text);
    if (auto f = CommandScreen.disp_daimyo_wind) f();
    msg_wait(20);
  }
  EndCommand();
}

bool castle_row(uint16_t row) { return row < LST_ROWS && valid_castle(LST[row].id); }

// The start of 24 and 25: nothing gathered yet, one command point a castle.
void start_on_castles(uint8_t command, const char* head, const char* prompt) {
  COMMAND = command;
  set_head(head);
  CST1 = 0;
  TNK1 = 1;
  CST2 = 0;
  TNK2 = 1;
  LST_PAGE = 0;
  SCREEN_MODE = 2;
  disp_list_wind();
  disp_msg(prompt);
}

// Money and command points gathered in CST1 and CST2, paid at OK.
void pay_gathered() {
  const uint32_t money = me().money;
  me().money = money - std::min<uint32_t>(money, CST1);
  take_cp(CST2 & 0xFF);
  arm_refresh();
  SCREEN_MODE = 1;
}

// The price of a castle's next level of works after `added` levels this time:
// E for the first, half again for the second, twice for the third.
uint32_t works_cost(uint16_t castle, unsigned added) {
  const uint32_t e = uint16_t(S[castle].level + S[castle].defence + 10);
  return (e * added + 2 * e) / 2;
}

uint32_t provisions_cost(uint16_t castle) {
  return uint16_t((S[castle].level + S[castle].defence) * (me().level + 1));
}

}  // namespace

// ---- 20, 21 -----------------------------------------------------------------------------

void arm_com_20() {
  COMMAND = 20;
  set_head(COM20_HEAD);
  // The step is added in full width, then held to the cap.
  reform(COM20_ASK, 5, [](int rate) { return std::min(rate + me().reform_step, kRateMax); }, COM20_DONE);
}

void arm_com_21() {
  COMMAND = 21;
  reform(COM21_ASK, 2, [](int rate) { return rate < 10 ? 0 : rate - 10; }, COM21_DONE);
}

// ---- 24 ---------------------------------------------------------------------------------

void arm_com_24() { start_on_castles(24, COM24_HEAD, COM24_PROMPT); }

uint16_t com_24_inc(uint16_t row) {
  if (!castle_row(row)) return arm_refuse();
  LstEntry& r = LST[row];
  const SIRO_DATA& s = S[r.id];
  const uint32_t cost = works_cost(r.id, r.aux);
  if (s.phase_mark != 0) return arm_refuse(COM24_DONE_ALREADY);
  if (unsigned(s.level) + r.aux >= s.level_max) return arm_refuse(COM24_MAX);
  if (r.aux >= 3) return arm_refuse(COM24_THREE);
  if (me().money < CST1 + cost) return arm_refuse(err_text(2));
  const bool chosen = r.state & LST_CHOSEN;
  if (!chosen && me().cp < unsigned(CST2) + TNK2) return arm_refuse(err_text(1));
  if (!chosen) {
    CST2 = uint16_t(CST2 + TNK2);
    r.state |= LST_CHOSEN;
  }
  ++r.aux;
  CST1 = uint16_t(CST1 + cost);
  arm_redraw_castle_row(row);
  return 0;
}

uint16_t com_24_dec(uint16_t row) {
  if (!castle_row(row) || LST[row].aux == 0) return arm_refuse();
  LstEntry& r = LST[row];
  --r.aux;
  CST1 = uint16_t(CST1 - works_cost(r.id, r.aux));
  if (r.aux == 0) {
    CST2 = uint16_t(CST2 - TNK2);
    r.state &= uint8_t(~LST_CHOSEN);
  }
  arm_redraw_castle_row(row);
  return 0;
}

uint16_t com_24_end() {
  for (const LstEntry& r : LST) {
    if (!(r.state & LST_CHOSEN) || !valid_castle(r.id)) continue;
    S[r.id].level = uint8_t(S[r.id].level + r.aux);
    S[r.id].phase_mark = 1;
  }
  pay_gathered();
  return 0;
}

// ---- 25 ---------------------------------------------------------------------------------

void arm_com_25() { start_on_castles(25, COM25_HEAD, COM25_PROMPT); }

uint16_t com_25_inc(uint16_t row) {
  if (!castle_row(row)) return arm_refuse();
  LstEntry& r = LST[row];
  const SIRO_DATA& s = S[r.id];
  const uint32_t cost = provisions_cost(r.id);
  if (s.covert_mark != 0) return arm_refuse(COM25_DONE_ALREADY);
  if (r.aux != 0) return arm_refuse(COM25_TEN);
  if (s.provisions >= kProvisionsMax) return arm_refuse(COM25_MAX);
  if (me().money < CST1 + cost) return arm_refuse(err_text(2));
  if (me().cp < unsigned(CST2) + TNK2) return arm_refuse(err_text(1));
  CST1 = uint16_t(CST1 + cost);
  CST2 = uint16_t(CST2 + TNK2);
  r.aux = uint8_t(s.provisions >= 90 ? kProvisionsMax - s.provisions : 10);
  r.state |= LST_CHOSEN;
  arm_redraw_castle_row(row);
  return 0;
}

uint16_t com_25_dec(uint16_t row) {
  if (!castle_row(row) || LST[row].aux == 0) return arm_refuse();
  LstEntry& r = LST[row];
  r.state &= uint8_t(~LST_CHOSEN);
  r.aux = 0;
  CST1 = uint16_t(CST1 - provisions_cost(r.id));
  CST2 = uint16_t(CST2 - TNK2);
  arm_redraw_castle_row(row);
  return 0;
}

uint16_t com_25_end() {
  for (const LstEntry& r : LST) {
    if (!(r.state & LST_CHOSEN) || !valid_castle(r.id)) continue;
    S[r.id].provisions = uint8_t(std::min<unsigned>(S[r.id].provisions + r.aux, kProvisionsMax));
    S[r.id].covert_mark = 1;
  }
  pay_gathered();
  return 0;
}
