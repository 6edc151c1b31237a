// The move within the territory (32) on the maps: the provinces holding a
// castle within reach, the country map moving the castle map while a corps
// is to move, and the maps put back after each move and at the end.
#include "screen/palette_group.h"
#include "commands/develop_commands.h"
#include "commands/list_window.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "screen/castlemap.h"
#include "screen/countrymap.h"
#include "ui/message.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {

void refresh(void (*hook)()) {
  if (hook) hook();
}

void put(int province, int look) {
  if (auto f = CommandScreen.kuni_put) f(province, look);
}

ListClient* open_list() { return ListPalFlag && ListPal ? ListPal->Client() : nullptr; }

}  // namespace

void stamp_castles() {
  if (SubMapC) SubMapC->put_siro();
}

void clear_move_marks() {
  for (SIRO_DATA& s : S) s.icon = 0;
  stamp_castles();
}

void idou_kuni_set() {
  for (KUNI_DATA& k : K) k.map_color = COM_KUNI_PLAIN;
  for (uint16_t s = 0; s < SIRO_MAX; ++s) {
    const uint8_t p = siro_to_kuni(s);
    if (S[s].icon == 0 && valid_province(p)) K[p].map_color = 6;
  }
  for (int p = 0; p < KUNI_MAX; ++p) put(p, K[p].map_color);
  if (valid_province(KUNI_CSR0)) put(KUNI_CSR0, COM_KUNI_CURSOR);
}

void move_kuni_cursor(uint8_t province) {
  if (valid_province(KUNI_CSR0)) put(KUNI_CSR0, K[KUNI_CSR0].map_color);
  KUNI_CSR0 = province;
  put(province, COM_KUNI_CURSOR);
  refresh(CommandScreen.disp_kuni_wind);
}

void dev_com_32_select_kuni(TPoint& point) {
  const int p = MainMapC ? MainMapC->kuni_get(point.x, point.y) : -1;
  if (!valid_province(unsigned(p)) || p == KUNI_CSR0 || K[p].map_color == COM_KUNI_PLAIN) return;
  if (ListClient* list = open_list()) list->EnableSiroMark(p == Global_com_32_s_kuni);
  move_kuni_cursor(uint8_t(p));
  disp_smap();
}

void com_32_end() {
  if (KUNI_CSR0 != Global_com_32_s_kuni && valid_province(Global_com_32_s_kuni))
    move_kuni_cursor(uint8_t(Global_com_32_s_kuni));
  disp_smap();
  refresh(CommandScreen.disp_kuni_wind);
}

void com_32_reset() {
  // With the last command point spent the command goes on: the list stays
  // open, refuses every corps, and ends the command once it is closed.
  clear_move_marks();
  refresh(CommandScreen.disp_daimyo_wind);
  disp_list_wind();
  disp_msg(COM32_PROMPT);
  if (auto f = CommandScreen.set_left_click) f(COM_CLICK_OFF);
}

void com_32_exit() {
  if (valid_province(Global_com_32_s_kuni)) KUNI_CSR0 = uint8_t(Global_com_32_s_kuni);
  if (auto f = CommandScreen.kuni_color_set) f(USR, 0);
  if (valid_province(KUNI_CSR0)) put(KUNI_CSR0, COM_KUNI_CURSOR);
  refresh(CommandScreen.disp_daimyo_wind);
  refresh(CommandScreen.disp_kuni_wind);
  disp_smap();
}
