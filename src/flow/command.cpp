#include "flow/command.h"

#include <cstdio>

#include "flow/command_entries.h"
#include "flow/main_steps.h"
#include "platform/platform.h"
#include "world/game_folders.h"
#include "world/game_state.h"
#include "world/tables.h"

int32_t RunCommandNo = -1;
int32_t NewCommandNo = -1;
uint8_t COMMAND = 0;
int32_t GlobalVariable = 0;
uint8_t CancelOkFlag = 1;
uint8_t DisableCommandFlag = 0;
uint8_t COM_CHK[COM_MAX + 1] = {};
uint32_t LastRepeatTick = 0;
GAME_STATE(RunCommandNo, NewCommandNo, COMMAND, GlobalVariable, CancelOkFlag, DisableCommandFlag, COM_CHK,
           LastRepeatTick);
CommandScreenHooks CommandScreen;

namespace {

template <typename... A, typename... B>
void call(void (*hook)(A...), B... args) {
  if (hook) hook(args...);
}

// The automatic-save folder of phase 2 is folder 8 (".\DP2\").
constexpr int kAutoSaveFolderOfPhase0 = 6;

// Command 5: the player's turn ends; phases 2 to 4 keep their automatic save.
// A save that fails never ends the game: the file layer has told the player.
void phase_end() {
  PHASE_END = 0;
  if (PHASE >= 2 && PHASE <= 4) {
    try {
      save_data_sub(kAutoSaveFolderOfPhase0 + PHASE);
    } catch (...) {
    }
  }
  EndCommand();
}

using Entry = void (*)();

// Entry of each command number; null: nothing to run (4 stays current until
// cancelled, other numbers have no command).
Entry entry_of(int n) {
  switch (n) {
    case 0: case 1: case 2: case 3: return EndCommand;
    case 5: return phase_end;
    case 8: return com_08;
    case 9: return com_09;
    case 10: return com_10;
    case 11: return com_11;
    case 12: return com_12;
    case 13: return com_13;
    case 16: return com_16;
    case 17: return com_17;
    case 18: return com_18;
    case 19: return com_19;
    case 20: return com_20;
    case 21: return com_21;
    case 24: return com_24;
    case 25: return com_25;
    case 28: return com_28;
    case 29: return com_29;
    case 30: return com_30;
    case 32: return com_32;
    case 33: return com_33;
    case 36: return com_36;
    case 37: return com_37;
    case 38: return com_38;
    case 39: return com_39;
    case 40: return com_40;
    case 41: return com_41;
    case 42: return com_42;
    case 44: return com_44;
    case 48: return com_48;
    case 52: return com_52;
    case 53: return com_53;
    case 54: return com_54;
    case 56: return com_56;
    case 57: return com_57;
    case 58: return com_58;
    case 59: return com_59;
    default: return nullptr;
  }
}

bool has_command(int n) { return n == 4 || entry_of(n) != nullptr; }

void close(CommandWindow w) { call(CommandScreen.close_window, w); }

}  // namespace

bool CancelCommand(int n) {
  switch (n) {
    case 0: case 1: case 2: case 3: case 4: case 5: return true;
    case 8: close(CommandWindow::DaimList); return true;
    case 9: com_09_end(); return true;
    case 10: close(CommandWindow::GunList); return true;
    case 11: close(CommandWindow::BList); return true;
    case 12: case 13: case 16: case 17: case 18: case 19: case 24: case 25:
    case 28: case 29: case 30: case 32: case 33: case 36: case 37: case 38: case 39: case 42:
    case 44:
      close(CommandWindow::List);
      return true;
    case 40: case 41: case 52: case 53: case 54:
      // The second stage first: closing it puts the first stage back.
      close(CommandWindow::List2);
      close(CommandWindow::List);
      return true;
    case 56: com_56_end(); return true;
    case 57: com_57_end(); return true;
    case 58: com_58_end(); return true;
    case 59: com_59_end(); return true;
    default: return false;  // 20, 21, 48 and numbers without a command
  }
}

void run_command(uint8_t n) {
  // A number without a command could never be cancelled and would hold the
  // dispatcher for good.
  if (!has_command(n)) return;
  if (RunCommandNo != -1 && CancelOkFlag == 0) return;
  if (DisableCommandFlag == 1) return;
  if (RunCommandNo == n) return;
  NewCommandNo = n;
  if (RunCommandNo != -1 && !CancelCommand(RunCommandNo)) {
    MessageBeep(0xFFFFFFFF);
    // The pressed button disabled itself: give it back, or it would stay dead.
    NewCommandNo = -1;
    disp_combar();
    return;
  }
  RunCommandNo = n;
  COMMAND = n;
  call(CommandScreen.set_left_click, COM_CLICK_OFF);
  call(CommandScreen.set_right_click, COM_CLICK_OFF);
  if (Entry e = entry_of(n)) e();
}

void EndCommand() {
  call(CommandScreen.clear_message);
  // Ended by itself: its button comes back. Cancelled for a new command: the
  // new one's button stays disabled in the renewal below.
  if (RunCommandNo == NewCommandNo) NewCommandNo = -1;
  disp_combar();
  call(CommandScreen.renew_intelligence, true);
  call(CommandScreen.set_left_click, COM_LCLICK_PROVINCE);
  call(CommandScreen.set_right_click, COM_CLICK_OFF);
  call(CommandScreen.castle_redraw);
  RunCommandNo = -1;
  NewCommandNo = -1;
  CancelOkFlag = 1;
}

void reset_command_state() {
  RunCommandNo = -1;
  NewCommandNo = -1;
  CancelOkFlag = 1;
  DisableCommandFlag = 0;
}

void com_win_put() {
  switch (PHASE) {
    case 2: com_check_2(); break;
    case 3: com_check_3(); break;
    case 4: com_check_4(); break;
    default: break;
  }
  const bool ownOverlord = USR < DAIMYO_MAX && D[USR].overlord == USR;
  std::snprintf(COM_NAME[58], COM_NAME_SIZE, "%s", ownOverlord ? " 従属国  0" : " 主家国  0");
}

// ---- refresh helpers ------------------------------------------------------------------

void disp_combar() { call(CommandScreen.main_cmd_on, int(PHASE)); }

void disp_senryaku() {
  call(CommandScreen.disp_nendo_wind);
  call(CommandScreen.disp_daimyo_wind);
  call(CommandScreen.disp_kuni_wind);
}

void disp_senjutu() {
  disp_senryaku();
  disp_amap_wind();
  disp_smap();
}

void disp_amap_wind() {
  if (SCREEN_MODE != 0) return;
  call(CommandScreen.invalidate_country_map);
  for (int i = 0; i < KUNI_MAX; ++i) call(CommandScreen.kuni_put, i, COM_KUNI_PLAIN);
}

void disp_smap() { call(CommandScreen.castle_redraw_k, int(KUNI_CSR0)); }

void senjutu_ope() {
  SCREEN_MODE = 1;
  disp_senjutu();
  SCREEN_MODE = 0;
  disp_senryaku();
}
