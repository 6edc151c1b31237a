// Recruiting (12) and gun purchase (13): the recruits or guns of the current
// province handed out to its generals unit by unit, paid and given at OK. The
// first of each in a province and season costs the province (sentiment,
// kokudaka) or the clan (command points, money) once; the list's undo takes
// that back too.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "commands/armament_commands.h"
#include "commands/check_reasons.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "flow/main_steps.h"
#include "season/season_tables.h"
#include "ui/message.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {

constexpr uint16_t kGeneralSoldiersMax = 500;  // units one general may ever lead
constexpr uint16_t kGeneralGunsMax = 250;

DAIMYO_DATA& me() { return D[USR]; }

void set_head(const char* head) { std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", head); }

void show(const char* format, unsigned value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  disp_msg(text);
}

void take_cp(unsigned n) { me().cp = uint8_t(me().cp > n ? me().cp - n : 0); }
void take_money(uint32_t n) {
  const uint32_t money = me().money;
  me().money = money > n ? money - n : 0;
}

// A table row that names a general.
bool general_row(uint16_t row) { return row < LST_ROWS && valid_general(LST[row].id); }

// Nothing to hand out after all: the command undoes its start and ends.
void nothing_to_list() {
  LoadKSDGB();
  arm_refresh();
  EndCommand();
}

// The first recruiting of the season in the province: the residents resent it,
// the land loses hands, and the offer is held to the clan's ceiling.
void open_recruiting(KUNI_DATA& k) {
  disp_msg("");
  k.recruit_open = 1;
  const uint32_t recruits = k.recruits;
  // A province without kokudaka has no residents to lose heart.
  if (k.koku > 0) {
    const uint32_t loss = (uint32_t(rnd(20) + 20) * recruits / 10) * k.sentiment / (uint32_t(k.koku) * 10);
    k.sentiment = loss >= k.sentiment ? 1 : uint8_t(k.sentiment - loss);
  }
  const uint32_t koku = k.koku;
  k.koku = uint16_t(koku - std::min(koku, recruits / 10));
  setd_a_koku(USR);
  const uint32_t ceiling = daim_heisi_max(USR), soldiers = daim_heisi(USR);
  if (ceiling > soldiers && ceiling - soldiers < recruits)
    k.recruits = uint16_t(ceiling - soldiers);
  else if (ceiling <= soldiers)
    k.recruits = 1;  // one unit is still offered
  take_cp(1);
}

// One unit back from a row of 12 or 13.
uint16_t take_back(uint16_t row, const char* prompt) {
  if (LST_PAGE != 0) return arm_refuse();
  disp_msg(prompt);
  if (!general_row(row) || LST[row].amount == 0) return arm_refuse();
  LstEntry& r = LST[row];
  --r.amount;
  if (r.amount == 0) r.state &= uint8_t(~LST_CHOSEN);
  CST1 = uint16_t(CST1 + TNK1);
  CST2 = uint16_t(CST2 - TNK2);
  arm_redraw_general_row(row);
  return 0;
}

// One unit more to a row of 12 or 13.
void hand_out(uint16_t row) {
  LstEntry& r = LST[row];
  ++r.amount;
  r.state |= LST_CHOSEN;
  CST1 = uint16_t(CST1 - TNK1);
  CST2 = uint16_t(CST2 + TNK2);
  arm_redraw_general_row(row);
}

}  // namespace

// ---- 12 -------------------------------------------------------------------------------

void arm_com_12() {
  SaveKSDGB();
  COMMAND = 12;
  set_head(COM12_HEAD);
  if (!valid_province(KUNI_CSR0) || !valid_clan(USR)) return nothing_to_list();
  KUNI_DATA& k = K[KUNI_CSR0];
  if (k.recruit_open == 0) open_recruiting(k);
  if (k.recruit_open != 1 || k.recruits == 0) return nothing_to_list();
  CST1 = k.recruits;
  TNK1 = 1;
  TNK2 = uint16_t(me().level + 1);
  CST2 = uint16_t(20 - TNK2);
  LST_PAGE = 0;
  arm_refresh();
  SCREEN_MODE = 2;
  disp_list_wind();
  show(COM12_OFFER, CST1);
}

uint16_t com_12_inc(uint16_t row) {
  if (LST_PAGE != 0 || !general_row(row)) return arm_refuse();
  if (CST1 == 0) return arm_refuse(COM12_NONE_LEFT);
  const uint32_t cost = uint32_t(CST2) + TNK2;
  if (me().money < cost / 20) return arm_refuse(err_text(2));
  // The cost is kept in twentieths in 16 bits: no unit past what it can hold.
  if (cost > 0xFFFF) return arm_refuse();
  const unsigned soldiers = unsigned(B[LST[row].id].soldiers) + LST[row].amount;
  if (soldiers >= kGeneralSoldiersMax) return arm_refuse(COM12_FULL);
  if (soldiers >= BUSYO_HEISI_MAX) return arm_refuse(COM12_YEAR_MAX);
  hand_out(row);
  return 0;
}

uint16_t com_12_dec(uint16_t row) { return take_back(row, COM12_GIVE); }

uint16_t com_12_end() {
  if (!valid_province(KUNI_CSR0)) return 1;
  KUNI_DATA& k = K[KUNI_CSR0];
  k.recruits = CST1;
  take_money(CST2 / 20u);
  for (uint16_t row = 0; row < LST_ROWS; ++row) {
    if (!(LST[row].state & LST_CHOSEN) || !general_row(row)) continue;
    BUSYO_DATA& b = B[LST[row].id];
    const uint16_t corps = b.corps;
    const uint32_t added = LST[row].amount;
    if (valid_corps(corps)) {
      // The newcomers bring the province's quality into the corps' morale.
      const uint32_t had = gundan_heisi(corps);
      G[corps].morale = uint8_t((had * G[corps].morale + added * k.quality) / (had + added));
    }
    b.soldiers = uint16_t(b.soldiers + added);
  }
  arm_refresh();
  SCREEN_MODE = 1;
  return 0;
}

// ---- 13 -------------------------------------------------------------------------------

void arm_com_13() {
  SaveKSDGB();
  COMMAND = 13;
  set_head(COM13_HEAD);
  if (!valid_province(KUNI_CSR0) || !valid_clan(USR) || K[KUNI_CSR0].gun_level > GUN_LEVEL_MAX)
    return nothing_to_list();
  KUNI_DATA& k = K[KUNI_CSR0];
  const TeppoProduct& p = TEPPO_PRODUCT[k.gun_level];
  if (k.guns_bought == 0) {
    // The season's first purchase here pays the makers; later ones share it.
    show(COM13_BOUGHT, unsigned(std::max<int>(p.count, 0)));
    k.guns_bought = 1;
    take_cp(unsigned(std::max<int>(p.cp, 0)));
    take_money(uint32_t(std::max<int>(p.money, 0)));
  }
  if (k.guns_bought != 1 || k.guns_on_sale == 0) return nothing_to_list();
  CST1 = k.guns_on_sale;
  TNK1 = 1;
  CST2 = TNK2 = 0;
  LST_PAGE = 0;
  arm_refresh();
  SCREEN_MODE = 2;
  disp_list_wind();
  show(COM13_OFFER, CST1);
  disp_msg(COM13_GIVE);
}

uint16_t com_13_inc(uint16_t row) {
  if (LST_PAGE != 0 || !general_row(row)) return arm_refuse();
  if (CST1 == 0) return arm_refuse(COM13_NONE_LEFT);
  const BUSYO_DATA& b = B[LST[row].id];
  const unsigned guns = unsigned(b.guns) + LST[row].amount;
  if (guns >= b.soldiers || guns >= kGeneralGunsMax) return arm_refuse(COM13_TOO_MANY);
  hand_out(row);
  return 0;
}

uint16_t com_13_dec(uint16_t row) { return take_back(row, COM13_GIVE); }

uint16_t com_13_end() {
  if (!valid_province(KUNI_CSR0)) return 1;
  KUNI_DATA& k = K[KUNI_CSR0];
  for (uint16_t row = 0; row < LST_ROWS; ++row) {
    if (!(LST[row].state & LST_CHOSEN) || !general_row(row)) continue;
    const uint16_t given = LST[row].amount;
    BUSYO_DATA& b = B[LST[row].id];
    b.guns = uint16_t(b.guns + given);
    const uint16_t onSale = k.guns_on_sale;
    k.guns_on_sale = uint16_t(onSale - std::min(onSale, given));
  }
  arm_refresh();
  SCREEN_MODE = 1;
  return 0;
}
