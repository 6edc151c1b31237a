// The move within the territory (32): the entry, the choice of the corps and
// the castle it is to go to, with the refusals of that castle.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/check_reasons.h"
#include "commands/develop_commands.h"
#include "commands/list_rows.h"
#include "commands/list_window.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "ui/message.h"
#include "ui/question.h"
#include "world/command_costs.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

// The province is noted when the command starts, the castle and corps once com_32_inc accepts a
// row. com_32_select_siro reads those two at the later castle choice.
uint16_t Global_com_32_s_kuni = 0;
uint16_t Global_com_32_s_siro = 0;
uint16_t Global_com_32_gundan = 0;
GAME_STATE(Global_com_32_s_kuni, Global_com_32_s_siro, Global_com_32_gundan);

namespace {

void refresh(void (*hook)()) {
  if (hook) hook();
}

// The name may fill all six bytes without a closing zero, hence the bounded length.
std::string castle_name(uint16_t castle) { return std::string(S[castle].name, strnlen(S[castle].name, 6)); }

// Why the corps may not go to the castle, "" when it may.
std::string refusal(uint16_t castle, uint16_t start, uint16_t corps) {
  const SIRO_DATA& s = S[castle];
  const char* f = nullptr;
  // The first reason that holds is the one shown. The closed-sea mark is tested before move_cost
  // is taken as a distance. A corps with fatigue 70 may go for a cost of 29 but not 30, so fatigue
  // stays below 100. The last garrison slot being taken counts as full.
  if (s.owner != USR) f = COM32_NOT_OURS;
  else if (castle == start) f = COM32_START;
  else if (s.move_cost == MOVE_COST_SEA_CLOSED) f = COM32_TYPHOON;
  else if (int(s.move_cost) >= 100 - int(G[corps].fatigue)) f = COM32_TOO_FAR;
  else if (s.garrison[2] != NONE16) f = COM32_FULL;
  if (!f) return {};
  char text[kMsgLineBytes];
  // The reason is itself the format and receives the castle name.
  std::snprintf(text, sizeof text, f, castle_name(castle).c_str());
  return text;
}

}  // namespace

void dev_com_32() {
  COMMAND = 32;
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", COM32_HEAD);
  LST_PAGE = 0;
  // CST1 is the price in money, CST2 in command points. com_32_inc only checks them;
  // com_32_select_siro takes them once the corps has moved.
  TNK1 = CST1 = hiyou(C32_HIYOU, valid_clan(USR) ? D[USR].level : 0);
  TNK2 = CST2 = 1;
  Global_com_32_s_kuni = KUNI_CSR0;
  refresh(CommandScreen.disp_daimyo_wind);
  refresh(CommandScreen.disp_kuni_wind);
  disp_list_wind();
  disp_msg(COM32_PROMPT);
}

uint16_t com_32_inc(uint16_t row) {
  if (row >= LST_ROWS || !valid_corps(LST[row].id) || !valid_clan(USR)) return 1;
  const uint16_t k = LST[row].id;
  if (G[k].flags & GF_ACTED) {
    disp_err_msg(err_text(7));
    return 1;
  }
  if (D[USR].cp < CST2) {
    disp_err_msg(err_text(1));
    return 1;
  }
  if (D[USR].money < CST1) {
    disp_err_msg(err_text(2));
    return 1;
  }
  LST[row].state |= LST_CHOSEN;
  if (row >= LST_TOP && row < LST_TOP + LST_VISIBLE) disp_gundan_list_one(uint16_t(row - LST_TOP));
  disp_gundan_sublist();
  const uint16_t start = G[k].castle;
  refresh(CommandScreen.disp_daimyo_wind);
  refresh(CommandScreen.disp_kuni_wind);
  // The castle passes come first, since idou_kuni_set colours the provinces from the castles' icon
  // values.
  siro_hirou_set(start, USR);
  siro_stat1_set(start);
  idou_kuni_set();
  stamp_castles();
  char text[kMsgLineBytes];
  std::snprintf(text, sizeof text, COM32_WHERE, busyo_name(G[k].members[0]).c_str());
  ConvertName(text);
  disp_msg(text);
  Global_com_32_s_siro = start;
  Global_com_32_gundan = k;
  // Castle clicks are switched on last, when the start castle and corps are already stored.
  if (auto f = CommandScreen.set_left_click) f(32);
  return 0;
}

uint16_t com_32_select_siro(int castle) {
  const uint16_t k = Global_com_32_gundan, start = Global_com_32_s_siro;
  if (valid_castle(unsigned(castle)) && valid_corps(k) && valid_clan(USR)) {
    const uint16_t c = uint16_t(castle);
    const uint8_t province = siro_to_kuni(c);
    // The province cursor follows the castle even if the castle is then refused.
    if (S[c].icon == 0 && province != KUNI_CSR0 && valid_province(province)) move_kuni_cursor(province);
    const std::string why = refusal(c, start, k);
    if (!why.empty()) {
      disp_err_msg(why.c_str());
    } else {
      const uint8_t cost = S[c].move_cost;
      char text[kMsgLineBytes];
      std::snprintf(text, sizeof text, COM32_ASK, castle_name(c).c_str(), cost);
      // The corps is moved only after a yes, which is 0, and nothing is charged unless the move
      // succeeds.
      if (select_yn(ListPal, text, YES_STR, NO_STR) == 0 && gundan_move(k, start, c)) {
        G[k].fatigue = uint8_t(G[k].fatigue + cost);
        G[k].flags |= GF_ACTED;
        D[USR].cp = uint8_t(D[USR].cp - uint8_t(CST2 & 0xFF));
        D[USR].money -= CST1;
        return 0;
      }
    }
  }
  // Reached after a bad choice, a refusal, a no or a failed move; a successful move returns above
  // with the marks still set.
  clear_move_marks();
  return 1;
}
