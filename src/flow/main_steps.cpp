#include "flow/main_steps.h"

#include "world/game_folders.h"
#include "world/game_state.h"
#include "world/tables.h"
#include "world/updates.h"

uint8_t ORVANE_END = 0;
uint8_t SYSTEM_END = 0;
uint8_t GAME_END = 0;
uint8_t PHASE_END = 0;
uint8_t SCREEN_MODE = 0;
int32_t StartMode = 0;
uint8_t CheckDaimyo = 254;

GAME_STATE(ORVANE_END, SYSTEM_END, GAME_END, PHASE_END, SCREEN_MODE, StartMode, CheckDaimyo);

// The main step table: system start, the start dialog, loading, then the
// season loop from entry 10, each phase followed by the consistency check.
const CMD_TBL MainCmdTbl[] = {
    {0x0D000000, 0},  // 0  system start
    {0x0F000000, 1},  // 1  program check
    {0x12000000, 0},  // 2  start dialog
    {0x01000000, 0},  // 3  scenario check
    {0x02000000, 0},  // 4  load
    {0x11000000, 0},  // 5  castle icons
    {0x13000000, 1},  // 6  SYSTEM_END = 1
    {0x14000000, 1},  // 7  SYSTEM_END check
    {0x15000000, 1},  // 8  GAME_END = 1
    {0x16000000, 1},  // 9  GAME_END check
    {0x03000000, 1},  // 10 consistency check: the season loop starts here
    {0x04000000, 1},  // 11 season update and its 23 sub-steps
    {0x04010000, 0}, {0x04020000, 0}, {0x04030000, 0}, {0x04040000, 0}, {0x04050000, 0},
    {0x04060000, 0}, {0x04070000, 0}, {0x04080000, 0}, {0x04090000, 0}, {0x040A0000, 0},
    {0x040B0000, 0}, {0x040C0000, 0}, {0x040D0000, 0}, {0x040E0000, 0}, {0x040F0000, 0},
    {0x04100000, 0}, {0x04110000, 0}, {0x04120000, 0}, {0x04130000, 0}, {0x04140000, 0},
    {0x04150000, 0}, {0x04160000, 0}, {0x04170000, 0},
    {0x03000000, 1},  // 35
    {0x05000000, 1},  // 36 armament
    {0x05010000, 0}, {0x05020000, 0}, {0x05020001, 0}, {0x05020002, 0}, {0x05030000, 0},
    {0x03000000, 1},  // 42
    {0x06000000, 1},  // 43 policy
    {0x06010000, 0}, {0x06020000, 0}, {0x06020001, 0}, {0x06020002, 0}, {0x06030000, 0},
    {0x03000000, 1},  // 49
    {0x07000000, 1},  // 50 operations
    {0x07010000, 0}, {0x07020000, 0}, {0x07020001, 0}, {0x07020002, 0}, {0x07030000, 0},
    {0x03000000, 1},  // 56
    {0x08000000, 1},  // 57 independents
    {0x08010000, 0}, {0x08020000, 0}, {0x08030000, 0},
    {0x03000000, 1},  // 61
    {0x09000000, 1},  // 62 marches and battles
    {0x03000000, 1},  // 63
    {0x0B000000, 1},  // 64 game-end check
    {0x0C000000, 1},  // 65 back to the GAME_END check
    {0x0E000000, 1},  // 66 end of the program
    {CMD_END, 1},
};

bool IsMainStep(uint32_t main) {
  switch (main) {
    case STEP_SCENARIO_CHECK: case STEP_LOAD: case STEP_DATA_CHECK: case STEP_UPDATE:
    case STEP_ARMAMENT: case STEP_POLICY: case STEP_OPERATIONS: case STEP_INDEPENDENTS:
    case STEP_BATTLES: case STEP_END_CHECK: case STEP_SEASON_LOOP: case STEP_SYSTEM_INIT:
    case STEP_SYSTEM_ENDINIT: case STEP_PROGRAM_CHECK: case STEP_INIT_GAME: case STEP_START_GAME:
    case STEP_SYSTEM_ON: case STEP_SYSTEM_CHECK: case STEP_GAME_ON: case STEP_GAME_CHECK:
      return true;
    default:
      return false;
  }
}

bool MainFlow::BranchMainCommand() {
  const uint32_t code = MainCmd.GetMainCommand();
  MainCmd.Stop();
  if (!IsMainStep(code)) {
    MainCmd.BranchCommand(code);  // stays stopped
    return false;
  }
  try {
    RunStep(code);
  } catch (...) {
    StepFailed();
    return false;
  }
  // After the quit button the program is closing: no further step.
  if (code == STEP_START_GAME && StartMode == 2) return true;
  MainCmd.Start();
  return true;
}

void MainFlow::RunStep(uint32_t main) {
  switch (main) {
    case STEP_SCENARIO_CHECK: scenario_check(); break;
    case STEP_LOAD: {
      // A refused folder has been reported and left the world as it was: the player
      // goes back to the start dialog as after a cancel, rather than out of the game.
      int cancelled = 1;
      try {
        cancelled = load_data(StartMode);
      } catch (int) {
      }
      if (cancelled == 1) MainCmd.JumpNext(STEP_START_GAME);
      break;
    }
    case STEP_DATA_CHECK: data_check(); break;
    case STEP_UPDATE: phase_1(); break;
    case STEP_ARMAMENT: phase_2(); break;
    case STEP_POLICY: phase_3(); break;
    case STEP_OPERATIONS: phase_4(); break;
    case STEP_INDEPENDENTS: phase_5(); break;
    case STEP_BATTLES: BattlePhase(); break;
    case STEP_END_CHECK:
      if (GAME_END == 1) end_check();
      break;
    case STEP_SEASON_LOOP: MainCmd.JumpNext(STEP_GAME_CHECK); break;
    case STEP_SYSTEM_INIT: system_init(); break;
    case STEP_SYSTEM_ENDINIT: system_endinit(); break;
    case STEP_PROGRAM_CHECK:
      if (ORVANE_END == 0) MainCmd.JumpNext(STEP_SYSTEM_ENDINIT);
      break;
    case STEP_INIT_GAME: InitGame(); break;
    case STEP_START_GAME: StartMode = StartGame(); break;
    case STEP_SYSTEM_ON: SYSTEM_END = 1; break;
    case STEP_SYSTEM_CHECK:
      if (SYSTEM_END == 0) MainCmd.JumpNext(STEP_PROGRAM_CHECK);
      break;
    case STEP_GAME_ON: GAME_END = 1; break;
    case STEP_GAME_CHECK:
      if (GAME_END == 0) MainCmd.JumpNext(STEP_SYSTEM_CHECK);
      break;
    default: break;
  }
}

void MainFlow::BattlePhase() {
  SaveMapModes();
  phase_7();
  RestoreMapModes();
  if (GAME_END == 1) RedrawMapsAfterBattles();
}

void MainFlow::RedrawMapsAfterBattles() { siro_stat0_set(USR); }

bool MainFlow::PhaseMayStart(uint8_t required) {
  if (GAME_END == 1 && PHASE == required) return true;
  MainCmd.JumpNext(STEP_DATA_CHECK);
  return false;
}

void MainFlow::system_init() {
  CheckDaimyo = 254;
  SCREEN_MODE = 0;
  ORVANE_END = 1;
}

// ---- The phases as empty steps: each head keeps the resume rule and sets PHASE ----

void MainFlow::phase_1() {
  const uint32_t sub = MainCmd.GetSubCommand();
  if (sub == STEP_UPDATE) {
    // Runs only after the battle phase of the previous season.
    if (PHASE == 6) {
      DATA_LOAD = 1;
    } else {
      MainCmd.JumpNext(STEP_DATA_CHECK);
    }
  } else if (sub == (STEP_UPDATE | 0x00010000u)) {
    PHASE = 1;
    SCREEN_MODE = 0;
    DAIMYO = USR;
  } else if (sub == SUB_UPDATE_KANIME) {
    create_kanime();
  }
}

void MainFlow::phase_2() {
  if (MainCmd.GetSubCommand() != STEP_ARMAMENT) return;
  if (GAME_END != 1) {
    MainCmd.JumpNext(STEP_DATA_CHECK);
    return;
  }
  PlayClanMusic();
  if (!PhaseMayStart(1)) return;
  PHASE = 2;
  SCREEN_MODE = 0;
}

void MainFlow::phase_3() {
  if (MainCmd.GetSubCommand() != STEP_POLICY || !PhaseMayStart(2)) return;
  PHASE = 3;
  SCREEN_MODE = 0;
}

void MainFlow::phase_4() {
  if (MainCmd.GetSubCommand() != STEP_OPERATIONS || !PhaseMayStart(3)) return;
  PHASE = 4;
  SCREEN_MODE = 0;
}

void MainFlow::phase_5() {
  if (MainCmd.GetSubCommand() != STEP_INDEPENDENTS) return;
  if (GAME_END != 1) {
    MainCmd.JumpNext(STEP_DATA_CHECK);
    return;
  }
  PHASE = 5;
}

void MainFlow::phase_7() {
  if (GAME_END != 1) return;
  PHASE = 6;
  SCREEN_MODE = 0;
}

