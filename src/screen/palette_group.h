// The main screen's group of windows: the country and castle maps and the
// floating palettes around them, which of them are open and where they stand.
// The layout file that carries all of it from one session to the next lives
// with the game (app/palette_layout.h).
//
// The maps and the information palettes keep their own pointers, flags and
// places (countrymap.h, castlemap.h, message.h, the palettes' headers); the
// globals below are those of the windows that have no header of their own
// yet. Windows built elsewhere join the group through group_window() and
// command_palettes(); a hook left empty is skipped.
#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "screen/command_bar_state.h"

// ---- the places ----------------------------------------------------------------------
// The main frame in screen coordinates; the maps in the main client's. A
// rectangle that is not valid (all zero) leaves its window where it is.
extern TRect MainWindowRect, MainMapRect, SubMapRect;
inline bool RectValid(const TRect& r) { return r.left < r.right && r.top < r.bottom; }

// Flags (1 open) and places of the windows without a header of their own.
extern uint8_t ListPalFlag;      // list window of the running command
extern TPoint ListPalPos;
extern uint8_t ListPalFlag2;     // 1 while a list's second stage is open
extern uint8_t DaimListPalFlag;  // clan grid
extern TPoint DaimListPalPos;
extern uint8_t DaimInfoPalFlag;  // clan information window
extern TPoint DaimInfoPalPos;
extern uint8_t GunListPalFlag;   // corps list report
extern TPoint GunListPalPos;
extern uint8_t BListPalFlag;     // general list report
extern TPoint BListPalPos;

// ---- windows that join the group from elsewhere --------------------------------------
// What the group does with a window it has no class for: whether it is open,
// open it (as the layout asks), show or hide it, close it.
struct GroupWindow {
  bool (*exists)() = nullptr;
  void (*open)() = nullptr;
  void (*show)(int cmdShow) = nullptr;
  void (*close)() = nullptr;
};
enum class Group { SubCmd, List, DaimList, GunList, BList };
GroupWindow& group_window(Group member);

// The phase command palettes of phases 2, 3 and 4. By default they are the
// palettes of screen/command_palette.h; the intelligence palette's group
// window is that of screen/subcmd_palette.h.
struct CommandPalettes {
  bool (*exists)(int phase) = nullptr;
  void (*open)(int phase, uint8_t viewMode) = nullptr;
  void (*renew)(int phase) = nullptr;  // availability of the buttons again
  void (*show)(int phase, int cmdShow) = nullptr;
  void (*close)(int phase) = nullptr;
};
CommandPalettes& command_palettes();

// ---- the group -----------------------------------------------------------------------
// After a game was loaded or started: hides the main frame, puts the country
// map at MainMapRect (when valid), makes the castle map when there is none (at
// SubMapRect, or at (16, 16) in its own size when that is not valid), puts the
// frame at MainWindowRect (when valid) and shows it, then opens the
// intelligence, province, clan, year and message palettes whose flags are 1.
void OpenOptionPalette();
// Shows (SW_SHOW) or hides (SW_HIDE) the maps, the command palette and every
// open palette, list and report; the province intelligence palette, the clan
// information window and a list's kept first stage are left as they are.
void ShowAllPalette(int cmdShow);
// Closes the group but for the country map: first the list windows and the
// reports (they still use the castle map while they close), then the castle
// map, then the information palettes and the command palette. The province
// intelligence palette, the clan information window and a list's kept first
// stage are not touched.
void CloseAllPalette();

// Opens the command palette of phase 2, 3 or 4, or renews it when it is open;
// nothing for other phases. MainCmdOff closes it; ShowMainCmd shows or hides it.
void MainCmdOn(int phase);
void MainCmdOff(int phase);
void ShowMainCmd(int phase, int cmdShow);
