// The game's pause and the timed notices: when they end, what they do with
// clicks meant for other windows, and the menu while they wait.
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/app.h"
#include "platform/button.h"
#include "platform/dc.h"
#include "platform/input.h"
#include "platform/menu_loop.h"
#include "platform/window_probe.h"
#include "ui/wait.h"
#include "ui_fixture.h"

namespace {

// A palette-like window with a button that writes down its clicks.
class ButtonPanel : public TWindow {
 public:
  ButtonPanel() : TWindow(nullptr, "panel") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 100, Attr.Y = 100, Attr.W = 200, Attr.H = 100;
    new TButton(this, 7, "出陣", 10, 10, 88, 24);
  }
  LRESULT EvCommand(UINT id, HWND, UINT) override {
    commands.push_back(int(id));
    return 0;
  }
  void EvLButtonDown(UINT, const TPoint&) override { ++downs; }
  std::vector<int> commands;
  int downs = 0;
};

class Waits : public UiTest {
 protected:
  // Runs msg_wait(n) with a click after the given tick (-1: none); returns
  // how many ticks it lasted.
  int TicksOf(int n, int clickAfterTick, bool right = false) {
    const uint32_t start = d.Now();
    if (clickAfterTick >= 0) {
      if (clickAfterTick > 0) d.Then([this, clickAfterTick] { d.Advance(uint32_t(clickAfterTick) * kInformTickMs); });
      d.Then([this, right] { d.Click({500, 500}, right); });
    }
    msg_wait(n);
    return int((d.Now() - start) / kInformTickMs);
  }
};

TEST_F(Waits, EndsAtTickNPlusTwoOrAtTheNextTickFromTheThirdAfterAClick) {
  struct Case {
    int n, clickAfter, ticks;
  } cases[] = {
      {20, -1, 22}, {3, -1, 5}, {1, -1, 3},  // no click
      {20, 0, 3},   {20, 1, 3}, {20, 2, 3},  // the first two ticks never close it
      {20, 5, 6},   {20, 10, 11},            // later: the next tick
      {3, 4, 5},                             // counting ends it first
      {0, 5, 6},    {0, 30, 31},             // 0 waits for the click only
      {-1, 4, 5},                            // and so does -1, instead of never ending
  };
  for (const Case& c : cases)
    EXPECT_EQ(TicksOf(c.n, c.clickAfter), c.ticks) << "n " << c.n << " click after tick " << c.clickAfter;
  EXPECT_EQ(TicksOf(20, 6, true), 7) << "the right button counts too";
}

TEST_F(Waits, AClockPauseLastsItsMillisecondsWhateverTheClicks) {
  struct Case {
    int ms;
    int clickAfterMs;  // -1: none
    uint32_t lasted;
  } cases[] = {
      {100, -1, 100},   {400, -1, 400}, {1000, -1, 1000}, {5000, -1, 5000},  // no click
      {100, 0, 100},    {400, 0, 400},  {1000, 350, 1000}, {5000, 4000, 5000},  // a click ends nothing
      {0, -1, 0},       {-20, -1, 0},                                         // nothing to wait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ms << " ms, click after " << c.clickAfterMs);
    const uint32_t start = d.Now();
    if (c.clickAfterMs >= 0) {
      if (c.clickAfterMs > 0) d.Then([this, c] { d.Advance(uint32_t(c.clickAfterMs)); });
      d.Then([this] { d.Click({500, 500}); });
    }
    msg_wait_ms(c.ms);
    EXPECT_EQ(d.Now() - start, c.lasted);
    EXPECT_EQ(TWindow::GetCapture(), nullptr);
    EXPECT_FALSE(AnyTimers());
  }
}

TEST_F(Waits, ACountOfZeroNeverRunsOut) {
  bool upAfterAMinute = false;
  d.Then([&] { d.Advance(60000); });
  d.Then([&] {
    upAfterAMinute = d.Find("WaitWindow") != nullptr;
    d.Click({10, 10});
  });
  msg_wait(0);
  EXPECT_TRUE(upAfterAMinute);
}

TEST_F(Waits, AClickOnAPaletteButtonOnlyEndsTheWait) {
  ButtonPanel panel;
  panel.Create();
  d.Run();
  const uint32_t start = d.Now();
  bool waitHeldTheMouse = false;
  d.Then([&] { d.Advance(500); });
  d.Then([&] {
    waitHeldTheMouse = dynamic_cast<InformClient*>(TWindow::GetCapture()) != nullptr;
    d.Press("panel", 7);
  });
  msg_wait(20);
  EXPECT_EQ(d.Now() - start, 6 * kInformTickMs);
  EXPECT_TRUE(panel.commands.empty()) << "no command started";
  EXPECT_EQ(panel.downs, 0);
  EXPECT_TRUE(waitHeldTheMouse);
  // Afterwards the capture and the timer are gone and the button works again.
  EXPECT_EQ(TWindow::GetCapture(), nullptr);
  EXPECT_FALSE(AnyTimers());
  d.Press("panel", 7);
  EXPECT_EQ(panel.commands, std::vector<int>{7});
}

TEST_F(Waits, PalettesRepaintDuringTheWait) {
  WriteGamePictures();
  OpenMsgPalette();
  d.Run();
  bool repainted = false;
  d.Then([&] { disp_msg("敵が来ます"); });
  d.Then([&] { repainted = !MsgPal->Client()->HasUpdate() && ClientShows(*MsgPal->Client(), kMsgWhite); });
  msg_wait(3);
  EXPECT_TRUE(repainted);
}

// The game paces itself with pauses and notices while the player may be in
// the menu: the menu of the frame beneath opens and gives its command as the
// wait runs, and the wait ends on its count all the same.
TEST_F(Waits, TheMenuWorksWhileAPauseOrANoticeWaits) {
  Log commands;
  MenuFrame frame(commands);
  RegisterMenuResource(4712, kMenuFrameMenu);
  frame.AssignMenu(4712);
  frame.Create();
  MainWin = &frame;
  d.Run();
  struct Case {
    const char* kind;
    std::function<void()> wait;
  };
  const Case cases[] = {
      {"pause", [] { msg_wait(20); }},
      {"notice", [] {
         Inform notice(MainWin, "敵が来ます", TColor::White, kWaitBack);
         notice.SetWait(20);
         notice.Execute();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    commands.clear();
    frame.SetFocus();
    const uint32_t start = d.Now();
    bool opened = false;
    d.Then([&] { d.Key("Alt+F"); });
    d.Then([&] {
      opened = MenuLoop::Active() != nullptr;
      d.Key("Return");
    });
    c.wait();
    EXPECT_TRUE(opened);
    EXPECT_EQ(commands, Log{"command 55532"});
    EXPECT_EQ(d.Now() - start, 22 * kInformTickMs);
  }
}

TEST_F(Waits, DisabledClicksLeaveOnlyTheCount) {
  auto* w = new WaitWindow(&main, "", TColor::White, kWaitBack);
  w->Attr.Style &= ~WS_VISIBLE;
  w->SetWait(8);
  w->EnableClick(false);
  const uint32_t start = d.Now();
  d.Then([&] { d.Click({10, 10}); });
  EXPECT_EQ(w->Execute(), 0);
  EXPECT_EQ(d.Now() - start, 10 * kInformTickMs);
  delete w;
}

TEST_F(Waits, AVisibleNoticeIsItsTextCentredOnItsParent) {
  const char* text = "全軍退却します";  // 14 bytes
  Inform notice(&main, text, TColor::White, TColor(0x000080u));
  notice.SetWait(1);
  TSize ext;
  {
    TScreenDC dc;
    ext = dc.GetTextExtent(text);
  }
  EXPECT_EQ(ext, TSize(14 * 8, 16));
  bool drawn = false;
  d.Then([&] {
    TWindow* c = notice.GetClientWindow();
    drawn = c->GetClientRect().Size() == ext && ClientShows(*c, TColor::White) && ClientShows(*c, TColor(0x000080u));
  });
  EXPECT_EQ(notice.Execute(), 0);
  EXPECT_TRUE(drawn);
  const TRect p = main.GetWindowRect(), w = notice.GetWindowRect();
  EXPECT_EQ(w.Size(), notice.WindowSizeForClient(ext));
  EXPECT_EQ(w.left, p.left + p.Width() / 2 - w.Width() / 2);
  EXPECT_EQ(w.top, p.top + p.Height() / 2 - w.Height() / 2);
}

}  // namespace
