// The screen services of the world-changing rules and their notice pattern.
#include <cstring>

#include "flow/command.h"
#include "world/game_state.h"
#include "world/tables.h"
#include "season/rule_notice.h"
#include "season/season_flow.h"
#include "season/season_rules.h"
#include "season/season_show.h"
#include "ui/question.h"

namespace {
// Each entry looks up CommandScreen when called, not when set, so a service installed later is
// used and a missing one does nothing.
RuleScreen defaults() {
  RuleScreen r;
  r.kuni_put = [](int p, int code) {
    if (CommandScreen.kuni_put) CommandScreen.kuni_put(p, code);
  };
  r.disp_kuni_wind = [] {
    if (CommandScreen.disp_kuni_wind) CommandScreen.disp_kuni_wind();
  };
  r.disp_daimyo_wind = [] {
    if (CommandScreen.disp_daimyo_wind) CommandScreen.disp_daimyo_wind();
  };
  r.castle_redraw = [] {
    if (CommandScreen.castle_redraw) CommandScreen.castle_redraw();
  };
  r.ask = [](const char* text) { return select_yn(text, YES_STR, NO_STR); };
  return r;
}
}  // namespace

RuleScreen& rule_screen() {
  // Built on first use, so callers do not depend on the order in which static objects are set up.
  static RuleScreen screen = defaults();
  return screen;
}

// Assigns to the same object, so references already taken from rule_screen() stay valid.
void reset_rule_screen() { rule_screen() = defaults(); }
GAME_STATE_RESET(reset_rule_screen, "rule_screen()::screen");

namespace rule_notice {

void show(const char* text, bool chime) {
  if (chime) season_show::effect(KOUSHIN_EFFECT);
  season_show::message(text);
  season_show::wait(NOTICE_WAIT);
}

void highlight(uint8_t province) {
  // A province number out of range, such as an empty one, is ignored.
  if (province < KUNI_MAX && rule_screen().kuni_put) rule_screen().kuni_put(province, kHighlight);
}

void plain(uint8_t province) {
  if (province < KUNI_MAX && rule_screen().kuni_put) rule_screen().kuni_put(province, kPlain);
}

void clear() { season_show::message(""); }

// A name filling all n bytes has no closing zero; strnlen then stops at n.
std::string field(const char* bytes, int n) { return std::string(bytes, strnlen(bytes, size_t(n))); }

}  // namespace rule_notice
