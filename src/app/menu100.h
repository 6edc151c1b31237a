// Menu 100: the main frame's menu bar, its command ids and which items are
// offered when.
#pragma once
#include <cstdint>
#include <span>

#include "platform/menu.h"

inline constexpr int MENU_MAIN = 100;

// Command ids of menu 100.
enum : UINT {
  CM_NEW = 55530, CM_OPEN = 55531, CM_SAVE = 55532, CM_END = 55539,  // CM_EXIT 24310 closes the frame
  CM_WAVE = 40004, CM_MIDI = 40002, CM_BATTLE_PIC = 2, CM_MAP_PRI = 55550,
  CM_WALL0 = 55542, CM_WALL1 = 55534, CM_WALL2 = 55533, CM_WALL3 = 55535, CM_WALL4 = 55543,
  CM_WALL5 = 55544, CM_WALL6 = 55545, CM_WALL7 = 55546, CM_WALL8 = 55547, CM_WALL9 = 55548,
  CM_NO_WALL = 55536,
  CM_EV_PIC_DUNMARCH = 40000, CM_EV_PIC_HARROWEN = 40001, CM_EV_PIC_NONE = 55558,
  CM_EV_UPPER = 55537, CM_EV_LOWER = 55538,
  CM_H_CMD = 55549, CM_V_CMD = 55553, CM_H_INFO = 55551, CM_V_INFO = 55552,
  CM_STDMAP = 55556, CM_MINMAP = 55557,
  CM_DAIM = 3, CM_KUNI = 4, CM_MSG = 6, CM_YEAR = 5, CM_SUBCMD = 55554,
  CM_ORVANE_HELP = 55541,
};

// The wallpaper commands in the order of the wallpapers 0..9.
inline constexpr UINT WALL_COMMANDS[10] = {CM_WALL0, CM_WALL1, CM_WALL2, CM_WALL3, CM_WALL4,
                                           CM_WALL5, CM_WALL6, CM_WALL7, CM_WALL8, CM_WALL9};

// When an item is offered.
enum class MenuEnabling : uint8_t {
  Game,     // a phase command palette is open and no command runs
  Palette,  // a phase command palette is open
  Always,
};

// The template, in the frame's menu format.
std::span<const MenuEntry> menu100();
// Every command of the menu with its enabling.
struct MenuCommand {
  UINT id;
  MenuEnabling enabling;
};
std::span<const MenuCommand> menu100_commands();
// Whether an item is offered now, from the two states the enabling reads.
bool menu_item_enabled(MenuEnabling e, bool phasePaletteOpen, bool commandRunning);

// Registers menu 100 with the window kit (once, before the frame is made).
void register_menu100();
