// The court's notices on the pause the running game gives them: the blinks
// and the standing lines last their time on the clock, and a click cuts none
// of them short.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/main_client.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "season/game_end.h"
#include "season/season_flow.h"
#include "support/test_world.h"
#include "ui/ui_hooks.h"

namespace {

// What the notices showed, each with the clock's time, from the notice's start.
struct Shown {
  uint32_t at;
  std::string what;
  bool operator==(const Shown&) const = default;
  friend void PrintTo(const Shown& s, std::ostream* os) { *os << s.at << " " << s.what; }
};
std::vector<Shown> shown;
uint32_t start = 0;
bool clicking = false;

void note(std::string what) {
  shown.push_back({GetTickCount() - start, std::move(what)});
  // Every pause begins just after something is shown: the player clicks then.
  if (clicking) PostClick({500, 400});
}

class CourtNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    saved_ = season_hooks();
    SeasonHooks& h = season_hooks();
    h.disp_msg = [](const char* t) { note(std::string("msg ") + t); };
    h.msg_wait = nullptr;
    h.play_vbeep = [](int n) { note("fx " + std::to_string(n)); };
    h.kuni_color_set = [](uint8_t c, uint16_t m) { note("color " + std::to_string(c) + " " + std::to_string(m)); };
    connect_ending_screen();
    main.Attr.Style = WS_POPUP | WS_VISIBLE;
    main.Attr.X = 0, main.Attr.Y = 0, main.Attr.W = 1000, main.Attr.H = 740;
    main.Create();
    MainWin = &main;
  }
  void TearDown() override {
    EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
    MainWin = nullptr;
    season_hooks() = saved_;
  }
  TestDriver d;
  TWindow main{nullptr, "main client"};
  tw::Fixture f;
  SeasonHooks saved_;
};

TEST_F(CourtNotice, TheBlinksAndTheTitleStandTheirTimeAndAClickCutsNoneShort) {
  // The player's clan, regent and rich enough (prestige 60 × 500 alone passes
  // 25000), becomes retired regent: the court's envoy blinks his provinces
  // three times (400 ms plain, 100 ms in his colours), stands a second, then
  // the title stands five seconds.
  const std::vector<Shown> timeline = {
      {0, "color 1 1"},    {0, "msg 朝廷から特別な使者が来ました"},
      {0, "fx 12"},        {400, "color 1 3"},
      {500, "color 1 1"},  {900, "color 1 3"},
      {1000, "color 1 1"}, {1400, "color 1 3"},
      {1500, "color 1 1"}, {2500, "msg "},
      {2500, "color 1 3"}, {2500, "msg 青木  一郎  は太閤となりました"},
  };
  for (bool clicks : {false, true}) {
    SCOPED_TRACE(clicks ? "a click in every pause" : "no click");
    D[1].title = TITLE_KANPAKU;
    D[1].prestige = 60;
    shown.clear();
    clicking = clicks;
    start = GetTickCount();
    struct : SeasonFlow {
      void phase_8(uint16_t) override {}  // no battle in the court's notice
    } flow;
    flow.end_check5();
    const uint32_t took = GetTickCount() - start;
    EXPECT_EQ(shown, timeline);
    EXPECT_EQ(took, 7500u) << "the title's five seconds";
    EXPECT_EQ(D[1].title, TITLE_TAIKOU);
  }
  clicking = false;
}

}  // namespace
