// The seasonal events on small worlds: the screen replaced by a transcript
// ("build n", "show", "destroy", "put p code" besides the season loop's own
// lines), every draw laid down by the case.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "world/validate.h"

#include "flow/command.h"
#include "season/events.h"
#include "season/season_flow.h"
#include "support/test_world.h"
#include "season/season_fixture.h"
#include "world/queries.h"
#include "world/tables.h"

namespace evt {

inline void install() {
  st::install_recorders();
  CommandScreen.kuni_put = [](int p, int code) { st::record("put " + std::to_string(p) + " " + std::to_string(code)); };
  EventHooks& h = event_hooks();
  h.build = [](int e) { st::record("build " + std::to_string(e)); };
  h.show = [] { st::record("show"); };
  h.destroy = [] { st::record("destroy"); };
}

// A blank world in which every province is in region 9 except those given
// region 0 (and every province holds one castle, the last the rest).
inline void regional_world(std::initializer_list<uint8_t> region0 = {}) {
  tw::blank_world();
  tw::set_runs({1});
  for (KUNI_DATA& k : K) k.region = 9;
  for (uint8_t p : region0) K[p].region = 0;
}

class Events : public ::testing::Test {
 protected:
  void SetUp() override { install(); }
  void TearDown() override {
    rnd_force({});
    event_hooks() = EventHooks{};
    CommandScreen = CommandScreenHooks{};
  }
};

inline bool shown_has(const std::string& line) {
  for (const std::string& s : st::shown)
    if (s == line) return true;
  return false;
}

}  // namespace evt
