// The player's commands as the dispatcher and the maps call them: the entry of
// each command, the map-click ends and picks, the availability checks of the
// three command phases and the list window's opener.
//
// The commands themselves live above the dispatcher (their list windows and
// reports are windows of the main screen) and install their functions into
// command_set() when the game starts: every command has its entry.
#pragma once
#include <cstdint>

#include "flow/command.h"
#include "platform/geometry.h"

// What the commands install.
struct CommandSet {
  void (*entry[COM_MAX])() = {};  // the start of command n
  void (*check[5])() = {};     // [2], [3], [4]: the availability checks of the phase
  void (*com_09_click)(TPoint mapPoint) = nullptr;
  void (*com_09_sub)() = nullptr;
  void (*com_09_end)() = nullptr;
  void (*com_56_end)() = nullptr;
  void (*com_57_end)() = nullptr;
  void (*com_58_end)() = nullptr;
  void (*com_59_end)() = nullptr;
  void (*com_32_select_kuni)(TPoint& mapPoint) = nullptr;
  void (*disp_list_wind)() = nullptr;
};
CommandSet& command_set();

// Intelligence commands (free functions).
void com_08();
void com_09();
void com_10();
void com_11();
void com_56();
void com_57();
void com_58();
void com_59();
// Armament commands.
void com_12();
void com_13();
void com_16();
void com_17();
void com_18();
void com_19();
void com_20();
void com_21();
void com_24();
void com_25();
// Policy commands.
void com_28();
void com_29();
void com_30();
void com_32();
void com_33();
void com_36();
void com_37();
void com_38();
void com_39();
void com_40();
void com_41();
void com_42();
// Operations commands.
void com_44();
void com_48();
void com_52();
void com_53();
void com_54();

// Province information (9): the pick on the country map, its palette, its end.
void com_09_click(TPoint p);
void com_09_sub();
void com_09_end();
// Ends of the map-colouring commands 56..59: the player's colours back, the
// cursor province highlighted, province choice again, then EndCommand.
void com_56_end();
void com_57_end();
void com_58_end();
void com_59_end();
// The destination pick of the move within the territory (32).
void com_32_select_kuni(TPoint& p);

// Availability of the armament (2), policy (3) and operations (4) commands.
void com_check_2();
void com_check_3();
void com_check_4();

// Opens (or fills) the list window of the command in COMMAND.
void disp_list_wind();
