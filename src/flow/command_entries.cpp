#include "flow/command_entries.h"

#include <initializer_list>

#include "flow/command.h"
#include "world/tables.h"

namespace {

// A command whose window is not built yet ends as soon as it starts.
void not_ready() { EndCommand(); }

void refuse(std::initializer_list<int> commands) {
  for (int n : commands) COM_CHK[n] = COM_NOT_READY;
}

// The common end of the map commands: the player's colours back, the cursor
// province highlighted, province choice again.
void map_command_end() {
  if (CommandScreen.kuni_color_set) CommandScreen.kuni_color_set(USR, 0);
  if (CommandScreen.kuni_put && KUNI_CSR0 < KUNI_MAX) CommandScreen.kuni_put(KUNI_CSR0, COM_KUNI_CURSOR);
  if (CommandScreen.set_left_click) CommandScreen.set_left_click(COM_LCLICK_PROVINCE);
  if (CommandScreen.set_right_click) CommandScreen.set_right_click(COM_CLICK_OFF);
  EndCommand();
}

}  // namespace

void com_08() { not_ready(); }
void com_09() { not_ready(); }
void com_10() { not_ready(); }
void com_11() { not_ready(); }
void com_56() { not_ready(); }
void com_57() { not_ready(); }
void com_58() { not_ready(); }
void com_59() { not_ready(); }
void com_12() { not_ready(); }
void com_13() { not_ready(); }
void com_16() { not_ready(); }
void com_17() { not_ready(); }
void com_18() { not_ready(); }
void com_19() { not_ready(); }
void com_20() { not_ready(); }
void com_21() { not_ready(); }
void com_24() { not_ready(); }
void com_25() { not_ready(); }
void com_28() { not_ready(); }
void com_29() { not_ready(); }
void com_30() { not_ready(); }
void com_32() { not_ready(); }
void com_33() { not_ready(); }
void com_36() { not_ready(); }
void com_37() { not_ready(); }
void com_38() { not_ready(); }
void com_39() { not_ready(); }
void com_40() { not_ready(); }
void com_41() { not_ready(); }
void com_42() { not_ready(); }
void com_44() { not_ready(); }
void com_48() { not_ready(); }
void com_52() { not_ready(); }
void com_53() { not_ready(); }
void com_54() { not_ready(); }

void com_09_click(TPoint) {}
void com_09_sub() {}
void com_09_end() { map_command_end(); }
void com_56_end() { map_command_end(); }
void com_57_end() { map_command_end(); }
void com_58_end() { map_command_end(); }
void com_59_end() { map_command_end(); }
void com_32_select_kuni(TPoint&) {}

void com_check_2() { refuse({12, 13, 16, 17, 18, 19, 20, 21, 24, 25}); }
void com_check_3() { refuse({28, 29, 30, 32, 33, 36, 37, 38, 39, 40, 41, 42}); }
void com_check_4() { refuse({44, 48, 52, 53, 54}); }

void disp_list_wind() {}
