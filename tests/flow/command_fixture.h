// The dispatcher with the screen replaced by a transcript and a clock and
// beep the test controls.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flow/command.h"
#include "flow/main_steps.h"
#include "platform/platform.h"
#include "world/tables.h"

namespace ct {

// One transcript for the whole test program. It is global because the hooks are lambdas without
// captures, which cannot reach a test object.
inline std::vector<std::string> shown;
inline void record(std::string s) { shown.push_back(std::move(s)); }

// Time stands still until a test sets `now`, so limits can be checked to the millisecond; beeps
// are only counted.
struct TestBackend : Backend {
  uint32_t now = 50000;
  int beeps = 0;
  uint32_t Now() override { return now; }
  void Beep() override { ++beeps; }
};

inline const char* window_name(CommandWindow w) {
  switch (w) {
    case CommandWindow::DaimList: return "DaimList";
    case CommandWindow::GunList: return "GunList";
    case CommandWindow::BList: return "BList";
    case CommandWindow::List: return "List";
    case CommandWindow::List2: return "List2";
  }
  return "?";
}

class Commands : public ::testing::Test {
 protected:
  // The values set after the resets turn up in the expected lines: KUNI_CSR0 gives "put 33 2" and
  // "castle on 33", PHASE gives "palette 2". Changing one here means changing those lines in the
  // tests.
  void SetUp() override {
    InstallBackend(&backend_);
    shown.clear();
    reset_game_state();
    reset_com_name();
    PHASE = 2;
    USR = 1;
    KUNI_CSR0 = 33;
    SCREEN_MODE = 0;
    CommandScreenHooks& h = CommandScreen;
    // Empties every hook first, so that one not set below cannot carry over from an earlier test.
    h = {};
    h.clear_message = [] { record("clear"); };
    // The palette renewal sees which button is being started.
    h.main_cmd_on = [](int phase) { record("palette " + std::to_string(phase) + " new " + std::to_string(NewCommandNo)); };
    h.renew_intelligence = [](bool on) { record(std::string("intel ") + (on ? "on" : "off")); };
    h.set_left_click = [](int32_t m) { record("left " + std::to_string(m)); };
    h.set_right_click = [](int32_t m) { record("right " + std::to_string(m)); };
    h.castle_mode = [](int32_t m) { record("castle mode " + std::to_string(m)); };
    h.castle_redraw = [] { record("castle redraw"); };
    h.castle_redraw_k = [](int p) { record("castle on " + std::to_string(p)); };
    h.kuni_color_set = [](uint8_t c, uint16_t m) { record("color " + std::to_string(c) + " " + std::to_string(m)); };
    h.kuni_put = [](int p, int code) { record("put " + std::to_string(p) + " " + std::to_string(code)); };
    h.invalidate_country_map = [] { record("invalidate"); };
    h.disp_nendo_wind = [] { record("nendo"); };
    h.disp_daimyo_wind = [] { record("daimyo"); };
    h.disp_kuni_wind = [] { record("kuni"); };
    h.disp_msg_wind = [] { record("msg line"); };
    h.close_window = [](CommandWindow w) { record(std::string("close ") + window_name(w)); };
    h.list_click_repeat = [] { record("repeat"); };
  }
  // The hooks go first, so the reset records nothing. The backend must be taken out before this
  // object dies, since it is a member and the installed pointer would dangle.
  void TearDown() override {
    CommandScreen = {};
    reset_game_state();
    InstallBackend(nullptr);
  }
  // A command running as if started by a press, the transcript emptied.
  static void running(int n) {
    // The three numbers are set together, as they stand once a command has started; no hook is
    // called. COMMAND holds one byte, so n must lie in 0..255 to match the other two.
    RunCommandNo = n;
    NewCommandNo = n;
    COMMAND = uint8_t(n);
    shown.clear();
  }

  // The framework builds a new fixture object for each test, so the clock and the beep count start
  // afresh.
  TestBackend backend_;
};

// What EndCommand shows, in its order.
inline const std::vector<std::string> kEnd = {"clear", "palette 2 new -1", "intel on", "left 5", "right -1",
                                              "castle redraw"};

}  // namespace ct
