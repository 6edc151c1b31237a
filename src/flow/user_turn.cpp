/*
 * Opens, holds and closes the player's turn by driving whichever CommandScreen hooks are set,
 * while PHASE_END decides whether the sequencer stays on the loop step.
 */
#include "flow/user_turn.h"

#include "flow/command.h"
#include "flow/main_steps.h"
#include "flow/sequencer.h"
#include "platform/platform.h"
#include "world/tables.h"

namespace {
constexpr uint32_t kRepeatEvery = 100;  // ms between press-and-hold repeats
}  // namespace

void UserCommandStart() {
  RunCommandNo = -1;
  NewCommandNo = -1;
  CommandScreenHooks& s = CommandScreen;
  if (s.kuni_color_set) s.kuni_color_set(USR, 0);
  if (s.kuni_put && KUNI_CSR0 < KUNI_MAX) s.kuni_put(KUNI_CSR0, COM_KUNI_CURSOR);
  disp_combar();
  if (s.set_left_click) s.set_left_click(COM_LCLICK_PROVINCE);
  if (s.castle_mode) s.castle_mode(COM_CASTLE_INFO);
  if (s.castle_redraw) s.castle_redraw();
  if (s.renew_intelligence) s.renew_intelligence(true);
}

void UserCommandLoop(R7Command& sequencer) {
  // Locking on every pass is harmless, since Lock stores the code already current; the UnLock
  // below restores that code, so the next advance reads the following table entry.
  sequencer.Lock();
  if (PHASE_END == 0) sequencer.UnLock();
  const uint32_t now = GetTickCount();
  // Unsigned subtraction survives the tick counter wrapping: from 0xFFFFFFF0 to 0x60 is 112 ms.
  if (uint32_t(now - LastRepeatTick) > kRepeatEvery) {
    if (CommandScreen.list_click_repeat) CommandScreen.list_click_repeat();
    LastRepeatTick = now;
  }
}

void UserCommandEnd() {
  CommandScreenHooks& s = CommandScreen;
  if (s.set_left_click) s.set_left_click(COM_CLICK_OFF);
  if (s.castle_mode) s.castle_mode(COM_CASTLE_NO_ACTION);
  if (s.disp_msg_wind) s.disp_msg_wind();
  if (s.renew_intelligence) s.renew_intelligence(false);
}

void phase_end_command() {
  if (PHASE_END != 1) return;
  run_command(COM_PHASE_END);
}
