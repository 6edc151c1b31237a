/*
 * Routes each player command, map-click pick, command end and availability check to a function
 * pointer kept in one shared CommandSet, which the commands fill in at game start. An empty slot
 * normally makes the call do nothing; the ends of 9 and 56 to 59 instead fall back to a shared
 * cleanup that resets the map and finishes with EndCommand.
 */
#include "flow/command_entries.h"

#include "flow/command.h"
#include "world/tables.h"

namespace {

// The common end of the map commands: the player's colours back, the cursor
// province highlighted, province choice again.
void map_command_end() {
  if (CommandScreen.kuni_color_set) CommandScreen.kuni_color_set(USR, 0);
  // A cursor at or past KUNI_MAX names no province, so none is highlighted.
  if (CommandScreen.kuni_put && KUNI_CSR0 < KUNI_MAX) CommandScreen.kuni_put(KUNI_CSR0, COM_KUNI_CURSOR);
  if (CommandScreen.set_left_click) CommandScreen.set_left_click(COM_LCLICK_PROVINCE);
  if (CommandScreen.set_right_click) CommandScreen.set_right_click(COM_CLICK_OFF);
  // Outside the hook tests, so the command ends even when no screen hook is installed.
  EndCommand();
}

}  // namespace

CommandSet& command_set() {
  static CommandSet set;
  return set;
}

namespace {

// n indexes the table directly, so it must stay within 0..COM_MAX - 1.
void start(int n) {
  if (auto e = command_set().entry[n]) e();
}

void check(int phase) {
  if (auto c = command_set().check[phase]) c();
}

// An installed hook replaces the whole fallback, EndCommand included, so it must end the command
// itself.
template <typename... A>
void end_or(void (*hook)(A...), A... args) {
  if (hook) hook(args...);
  else map_command_end();
}

}  // namespace

void com_08() { start(8); }
void com_09() { start(9); }
void com_10() { start(10); }
void com_11() { start(11); }
void com_56() { start(56); }
void com_57() { start(57); }
void com_58() { start(58); }
void com_59() { start(59); }
void com_12() { start(12); }
void com_13() { start(13); }
void com_16() { start(16); }
void com_17() { start(17); }
void com_18() { start(18); }
void com_19() { start(19); }
void com_20() { start(20); }
void com_21() { start(21); }
void com_24() { start(24); }
void com_25() { start(25); }
void com_28() { start(28); }
void com_29() { start(29); }
void com_30() { start(30); }
void com_32() { start(32); }
void com_33() { start(33); }
void com_36() { start(36); }
void com_37() { start(37); }
void com_38() { start(38); }
void com_39() { start(39); }
void com_40() { start(40); }
void com_41() { start(41); }
void com_42() { start(42); }
void com_44() { start(44); }
void com_48() { start(48); }
void com_52() { start(52); }
void com_53() { start(53); }
void com_54() { start(54); }

void com_09_click(TPoint p) {
  if (auto f = command_set().com_09_click) f(p);
}
void com_09_sub() {
  if (auto f = command_set().com_09_sub) f();
}
void com_09_end() { end_or(command_set().com_09_end); }
void com_56_end() { end_or(command_set().com_56_end); }
void com_57_end() { end_or(command_set().com_57_end); }
void com_58_end() { end_or(command_set().com_58_end); }
void com_59_end() { end_or(command_set().com_59_end); }
// The point is passed on by reference, so changes the hook makes to it reach the caller.
void com_32_select_kuni(TPoint& p) {
  if (auto f = command_set().com_32_select_kuni) f(p);
}

void com_check_2() { check(2); }
void com_check_3() { check(3); }
void com_check_4() { check(4); }

void disp_list_wind() {
  if (auto f = command_set().disp_list_wind) f();
}
