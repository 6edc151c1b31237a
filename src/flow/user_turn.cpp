#include "flow/user_turn.h"

#include "flow/main_steps.h"
#include "flow/sequencer.h"
#include "world/game_folders.h"
#include "world/tables.h"

UserTurnHooks UserTurnHook;

namespace {
// The automatic-save folder of phase 2 is folder 8 (".\DP2\").
constexpr int kAutoSaveFolderOfPhase0 = 6;
}  // namespace

void UserCommandStart() {
  if (UserTurnHook.open_commands) UserTurnHook.open_commands();
}

void UserCommandLoop(R7Command& sequencer) {
  sequencer.Lock();
  if (PHASE_END == 0) sequencer.UnLock();
}

void UserCommandEnd() {
  if (UserTurnHook.close_commands) UserTurnHook.close_commands();
}

void phase_end_command() {
  if (PHASE_END != 1) return;
  PHASE_END = 0;
  if (PHASE >= 2 && PHASE <= 4) save_data_sub(kAutoSaveFolderOfPhase0 + PHASE);
}
