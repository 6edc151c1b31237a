/*
 * Fills two tables of function pointers, CommandScreen and ScreenHook, through which commands and
 * map clicks reach each other without knowing the windows. The entries that touch a map or the
 * phase palette look up its global pointer when called, not when connected. A call made while that
 * window is absent therefore does nothing, and connecting needs no window to be open.
 */
#include "commands/command_screen.h"

#include "screen/palette_group.h"
#include "commands/list_commands.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "screen/castlemap.h"
#include "screen/clan_palette.h"
#include "screen/countrymap.h"
#include "screen/kuni_color.h"
#include "screen/province_palette.h"
#include "screen/screen_hooks.h"
#include "screen/subcmd_palette.h"
#include "screen/year_palette.h"
#include "ui/message.h"

namespace {

// A group without an exists function counts as present, so its close function is called
// regardless; a group without a close function is left alone.
void close_group_member(Group g) {
  const GroupWindow& w = group_window(g);
  if (w.close && (!w.exists || w.exists())) w.close();
}

}  // namespace

void connect_command_screen() {
  CommandScreenHooks& h = CommandScreen;
  h.clear_message = [] {
    MSG_HEAD[0] = '\0';
    disp_msg("");
  };
  h.main_cmd_on = MainCmdOn;
  h.renew_intelligence = [](bool on) {
    // All three tests are needed: the flag can be set without a palette pointer, and the palette
    // can lack a client.
    if (SubCmdPalFlag && SubCmdPal && SubCmdPal->Client()) SubCmdPal->Client()->ReNew(on);
  };
  h.set_left_click = [](int32_t m) {
    if (MainMapC) MainMapC->LeftClickMode = m;
  };
  h.set_right_click = [](int32_t m) {
    if (MainMapC) MainMapC->RightClickMode = m;
  };
  h.castle_mode = [](int32_t m) {
    if (SubMapC) SubMapC->SetMode(m);
  };
  h.castle_redraw = [] {
    if (SubMapC) SubMapC->ReDraw();
  };
  h.castle_redraw_k = [](int province) {
    if (SubMapC) SubMapC->ReDrawK(province);
  };
  h.kuni_color_set = kuni_color_set;
  h.kuni_put = [](int province, int code) {
    if (MainMapC) MainMapC->kuni_put(province, code);
  };
  h.invalidate_country_map = [] {
    if (MainMapC) MainMapC->Invalidate(false);
  };
  h.disp_nendo_wind = [] { disp_nendo_wind(); };
  h.disp_daimyo_wind = [] { disp_daimyo_wind(); };
  h.disp_kuni_wind = [] { disp_kuni_wind(); };
  h.disp_msg_wind = disp_msg_wind;
  h.close_window = [](CommandWindow w) {
    switch (w) {
      case CommandWindow::DaimList: close_group_member(Group::DaimList); break;
      case CommandWindow::GunList: close_group_member(Group::GunList); break;
      case CommandWindow::BList: close_group_member(Group::BList); break;
      case CommandWindow::List: close_group_member(Group::List); break;
      // The second-stage list has its own closing function instead of going through the group
      // table like the others.
      case CommandWindow::List2: close_list_second_stage(); break;
    }
  };

  ScreenHooks& s = ScreenHook;
  s.senjutu_ope = senjutu_ope;
  s.disp_combar = disp_combar;
  s.com_09_click = com_09_click;
  s.com_32_select_kuni = [](TPoint p) { com_32_select_kuni(p); };
  s.com_09_end = com_09_end;
  s.com_56_end = com_56_end;
  s.com_57_end = com_57_end;
  s.com_58_end = com_58_end;
  s.com_59_end = com_59_end;
}
