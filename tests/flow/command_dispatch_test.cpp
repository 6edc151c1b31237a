/*
 * Puts the dispatcher into a known state, sends it one press, command end or phase end, and checks
 * what is left in the globals and on the screen. The state is set either by a reset or by
 * ct::running, which writes the command numbers directly without passing through the dispatcher.
 * The screen is the transcript ct::shown, compared whole and in order, so an extra, lost or
 * reordered hook call fails a test. Transcript and globals outlive a single call, so steps checked
 * separately clear the transcript in between.
 */
#include <string>
#include <vector>

#include "command_fixture.h"
#include "flow/user_turn.h"

using ct::Commands;
using ct::kEnd;
using V = std::vector<std::string>;

namespace {

V cat(V a, const V& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Joined after the close or end lines in the table below, which fixes the order: the old command
// leaves the screen before the new one takes the clicks.
const V kStart = {"left -1", "right -1"};

struct Press {
  const char* name;
  int running;  // -1 none
  uint8_t cancelOk;
  uint8_t disable;
  uint8_t press;
  // RunCommandNo after the press. It equals `press` when the command started or was already
  // running; a command that ends at once leaves -1.
  int runAfter;
  int beeps;
  V shown;
};

}  // namespace

TEST_F(Commands, PressesAgainstWhatIsRunning) {
  // The map command's end renews the palette while the new button is still
  // being started, so that button stays disabled.
  const V mapEnd = {"color 1 0", "put 33 2", "left 5", "right -1", "clear", "palette 2 new 4", "intel on", "left 5",
                    "right -1", "castle redraw"};
  // The refused rows (20, 21, 48) show "new -1": the pressed number is dropped before the palette
  // is renewed, so no button stays held.
  const Press cases[] = {
      {"idle: the command starts", -1, 1, 0, 4, 4, 0, kStart},
      {"its own button again", 4, 1, 0, 4, 4, 0, {}},
      {"a question of the running command is open", 12, 0, 0, 4, 12, 0, {}},
      {"the menu is saving", -1, 1, 1, 4, -1, 0, {}},
      {"the menu is saving while a command runs", 12, 1, 1, 4, 12, 0, {}},
      {"兵農分離 cannot be interrupted", 20, 1, 0, 4, 20, 1, {"palette 2 new -1"}},
      {"郷士制度 cannot be interrupted", 21, 1, 0, 4, 21, 1, {"palette 2 new -1"}},
      {"総動員 cannot be interrupted", 48, 1, 0, 4, 48, 1, {"palette 2 new -1"}},
      {"a list command gives way", 12, 1, 0, 4, 4, 0, cat({"close List"}, kStart)},
      {"a two-stage list closes both stages", 40, 1, 0, 4, 4, 0, cat({"close List2", "close List"}, kStart)},
      {"the clan grid closes", 8, 1, 0, 4, 4, 0, cat({"close DaimList"}, kStart)},
      {"the corps report closes", 10, 1, 0, 4, 4, 0, cat({"close GunList"}, kStart)},
      {"the general report closes", 11, 1, 0, 4, 4, 0, cat({"close BList"}, kStart)},
      {"a map command ends through its own end", 56, 1, 0, 4, 4, 0, cat(mapEnd, kStart)},
      {"province information ends through its own end", 9, 1, 0, 4, 4, 0, cat(mapEnd, kStart)},
      {"a system command ends at once", -1, 1, 0, 1, -1, 0, cat(kStart, kEnd)},
      {"a row without a command", -1, 1, 0, 7, -1, 0, {}},
      {"a number past the table", 12, 1, 0, 200, 12, 0, {}},
  };
  for (const Press& c : cases) {
    SCOPED_TRACE(c.name);
    reset_command_state();
    if (c.running >= 0) running(c.running);
    // running() empties the transcript too, but rows with -1 skip it.
    ct::shown.clear();
    CancelOkFlag = c.cancelOk;
    DisableCommandFlag = c.disable;
    backend_.beeps = 0;
    run_command(c.press);
    EXPECT_EQ(RunCommandNo, c.runAfter);
    EXPECT_EQ(backend_.beeps, c.beeps);
    EXPECT_EQ(ct::shown, c.shown);
    // COMMAND is compared only where the pressed command is the one running afterwards; in a
    // refused row, 20 against 4, it is left out.
    if (c.runAfter == c.press) {
      EXPECT_EQ(COMMAND, c.press);
    }
  }
}

TEST_F(Commands, RefusedCancelGivesThePressedButtonBack) {
  running(20);
  run_command(13);
  EXPECT_EQ(NewCommandNo, -1);
  // The running command keeps its own state and may still end normally.
  EXPECT_EQ(RunCommandNo, 20);
  ct::shown.clear();
  EndCommand();
  EXPECT_EQ(ct::shown, kEnd);
}

TEST_F(Commands, EndCommandFreesTheDispatcher) {
  running(4);
  // Set to 0 first, so that the 1 expected below can only come from EndCommand.
  CancelOkFlag = 0;
  EndCommand();
  EXPECT_EQ(ct::shown, kEnd);
  EXPECT_EQ(RunCommandNo, -1);
  EXPECT_EQ(NewCommandNo, -1);
  EXPECT_EQ(CancelOkFlag, 1);
  // Free again: the next press starts at once.
  run_command(4);
  EXPECT_EQ(RunCommandNo, 4);
}

TEST_F(Commands, PhaseEndEndsTheTurnOnlyDuringIt) {
  PHASE = 1;  // no automatic save outside phases 2..4
  PHASE_END = 0;
  phase_end_command();
  EXPECT_TRUE(ct::shown.empty());
  PHASE_END = 1;
  phase_end_command();
  EXPECT_EQ(PHASE_END, 0);
  EXPECT_EQ(RunCommandNo, -1);
  V end = kEnd;
  // The end names the current phase in its palette line, here 1, while kEnd is written for the
  // fixture's phase 2.
  end[1] = "palette 1 new -1";
  EXPECT_EQ(ct::shown, cat(kStart, end));
}

TEST_F(Commands, PhaseEndIsIgnoredWhileAQuestionIsOpen) {
  PHASE = 1;
  // The turn must be under way here, or the call would be ignored for that reason and not for the
  // open question.
  PHASE_END = 1;
  running(20);
  CancelOkFlag = 0;
  phase_end_command();
  EXPECT_EQ(PHASE_END, 1);
  EXPECT_EQ(RunCommandNo, 20);
}
