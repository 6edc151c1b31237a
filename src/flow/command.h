// The one way into the player's commands: run_command starts a command (one
// at a time), cancels the running one when another is chosen, and EndCommand
// frees the dispatcher and renews the palettes. Also the small refresh helpers
// the maps and commands call after a change.
//
// The dispatcher sits below the windows: what it shows goes through
// CommandScreen, filled in by the main screen. A hook left empty is skipped.
#pragma once
#include <cstdint>

// ---- command state --------------------------------------------------------------------
inline constexpr int COM_MAX = 60;          // command numbers 0..59
inline constexpr int COM_NAME_SIZE = 14;    // bytes of a name row, NUL included

extern int32_t RunCommandNo;        // command now running, -1 none
extern int32_t NewCommandNo;        // command being started (its button stays disabled), -1 none
extern uint8_t COMMAND;             // last command started
extern uint8_t CancelOkFlag;        // 0 while a question of the running command is open
extern uint8_t DisableCommandFlag;  // 1 while the menu saves or ends a game: every press ignored
extern uint8_t COM_CHK[COM_MAX + 1];  // 0 usable now, else the number of its refusal text
extern char COM_NAME[COM_MAX][COM_NAME_SIZE];  // tooltip names: "name cost", "**********" unused
extern uint32_t LastRepeatTick;     // tick of the last press-and-hold repeat of a list
// The result a window leaves for whoever closes it: the clan grids of the
// diplomacy commands set 1 while they wait for a clan and 0 once the mission
// is done; the battle's windows use it the same way.
extern int32_t GlobalVariable;

// COM_NAME as the game starts with it.
void reset_com_name();
// The command state between commands (no command, CancelOkFlag 1, presses allowed).
void reset_command_state();

// ---- the windows the dispatcher reaches ----------------------------------------------
// Windows a cancelled command closes; closing one that is not open does nothing.
enum class CommandWindow { DaimList, GunList, BList, List, List2 };

struct CommandScreenHooks {
  void (*clear_message)() = nullptr;            // MSG_HEAD emptied, an empty line shown
  void (*main_cmd_on)(int phase) = nullptr;     // opens or renews the phase's command palette
  void (*renew_intelligence)(bool on) = nullptr;  // intelligence palette, when it exists
  void (*set_left_click)(int32_t mode) = nullptr;   // whole-country map
  void (*set_right_click)(int32_t mode) = nullptr;  // whole-country map
  void (*castle_mode)(int32_t mode) = nullptr;  // castle map click mode
  void (*castle_redraw)() = nullptr;
  void (*castle_redraw_k)(int province) = nullptr;  // redrawn and centred on the province
  void (*kuni_color_set)(uint8_t clan, uint16_t mode) = nullptr;
  void (*kuni_put)(int province, int code) = nullptr;
  void (*invalidate_country_map)() = nullptr;   // without erasing
  void (*disp_nendo_wind)() = nullptr;
  void (*disp_daimyo_wind)() = nullptr;
  void (*disp_kuni_wind)() = nullptr;
  void (*disp_msg_wind)() = nullptr;            // message line emptied
  void (*close_window)(CommandWindow w) = nullptr;
  void (*list_click_repeat)() = nullptr;        // press-and-hold repeat, when a list is open
};
extern CommandScreenHooks CommandScreen;

// Country map click modes the dispatcher sets.
inline constexpr int32_t COM_CLICK_OFF = -1;
inline constexpr int32_t COM_LCLICK_PROVINCE = 5;   // province choice
inline constexpr int32_t COM_CASTLE_INFO = 0;       // castle map: castle information
inline constexpr int32_t COM_CASTLE_NO_ACTION = 5;  // castle map: no action
inline constexpr int COM_KUNI_CURSOR = 2, COM_KUNI_PLAIN = 4;  // map colour codes

// ---- dispatch -------------------------------------------------------------------------
// Starts command n. Ignored while a question of the running command is open,
// while DisableCommandFlag is 1 and when n already runs; a running command
// that cannot be interrupted beeps and keeps running.
void run_command(uint8_t n);
// Ends command n early; false when it cannot be interrupted.
bool CancelCommand(int n);
// Every command calls it once when it finishes or is cancelled.
void EndCommand();
// Availability of the current phase's commands (COM_CHK) and row 58 of COM_NAME.
void com_win_put();

// ---- refresh helpers ------------------------------------------------------------------
void disp_combar();     // the phase's command palette
void disp_senryaku();   // year, clan and province palettes
void disp_senjutu();    // the same, then both maps
void disp_amap_wind();  // country map drawn plain (only when SCREEN_MODE is 0)
void disp_smap();       // castle map on the cursor province
void senjutu_ope();     // after a province was chosen on the country map
