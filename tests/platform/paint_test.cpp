// Painting on retained pictures: erase then paint, invalidation without erase
// keeps the old pixels, hidden windows wait, the screen is composed in z-order.
#include <gtest/gtest.h>

#include "platform/dc.h"
#include "window_probe.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

struct Painter : Probe {
  Painter(Log& log, TRect r) : Probe(log, "p", r) { SetBkgndColor(TColor::FromPixel(kBlue)); }
  bool drawRed = true;
  void Paint(TDC& dc, bool erase, TRect& rect) override {
    Probe::Paint(dc, erase, rect);
    if (drawRed) dc.FillRect(TRect(0, 0, 10, 10), TColor::FromPixel(kRed));
  }
};

TEST(Paint, InvalidateWithoutEraseKeepsTheOldPixels) {
  TestDriver d;
  Log log;
  Painter w(log, {0, 0, 40, 40});
  w.Create();
  d.Run();
  EXPECT_EQ(log, (Log{"p:erase", "p:paint"}));
  ASSERT_EQ(w.GetSurface().At(5, 5), kRed);
  w.drawRed = false;
  log.clear();
  w.Invalidate(false);
  d.Run();
  EXPECT_EQ(log, (Log{"p:paint"}));
  EXPECT_EQ(w.GetSurface().At(5, 5), kRed);
  // With erase the background goes down first.
  log.clear();
  w.Invalidate(true);
  d.Run();
  EXPECT_EQ(log, (Log{"p:erase", "p:paint"}));
  EXPECT_EQ(w.GetSurface().At(5, 5), kBlue);
}

TEST(Paint, TheDcIsClippedToTheInvalidPart) {
  TestDriver d;
  Log log;
  Painter w(log, {0, 0, 40, 40});
  w.Create();
  d.Run();
  w.SetBkgndColor(TColor::Black);
  w.drawRed = false;
  w.InvalidateRect({0, 0, 6, 6}, true);
  d.Run();
  EXPECT_EQ(w.GetSurface().At(2, 2), 0u);
  EXPECT_EQ(w.GetSurface().At(8, 8), kRed);
}

TEST(Paint, AnEraseThatDoesNotEraseIsReportedToPaint) {
  TestDriver d;
  Log log;
  bool eraseFlag = false;
  struct P : Probe {
    using Probe::Probe;
    bool* flag = nullptr;
    void Paint(TDC&, bool erase, TRect&) override { *flag = erase; }
  } w(log, "w", {0, 0, 10, 10});
  w.flag = &eraseFlag;
  w.eraseAnswer = false;
  w.Create();
  d.Run();
  EXPECT_TRUE(eraseFlag);
}

TEST(Paint, HiddenWindowsPaintWhenShown) {
  TestDriver d;
  Log log;
  Probe w(log, "w", {0, 0, 10, 10}, nullptr, WS_POPUP);
  w.Create();
  w.Invalidate();
  d.Run();
  EXPECT_TRUE(log.empty());
  w.ShowWindow(SW_SHOW);
  d.Run();
  EXPECT_EQ(log, (Log{"w:erase", "w:paint"}));
}

TEST(Paint, ScreenShowsWindowsInZOrderWithChildrenClippedToTheirParent) {
  TestDriver d(TSize{200, 100});
  Log log;
  Painter low(log, {0, 0, 100, 100});
  Painter high(log, {50, 0, 150, 100});
  high.drawRed = false;
  high.SetBkgndColor(TColor::FromPixel(0x00FF00));
  low.Create();
  high.Create();
  Probe child(log, "child", {90, 0, 200, 20}, &high, WS_CHILD | WS_VISIBLE);
  child.SetBkgndColor(TColor::White);
  child.Create();
  d.Run();
  Surface s = d.Screen();
  EXPECT_EQ(s.At(5, 5), kRed);      // low, uncovered
  EXPECT_EQ(s.At(60, 50), 0x00FF00u);  // high covers low
  EXPECT_EQ(s.At(145, 5), 0xFFFFFFu);  // the child inside high
  EXPECT_EQ(s.At(160, 5), 0x008080u);  // the child cut at high's edge: desktop
  low.BringWindowToTop();
  s = d.Screen();
  EXPECT_EQ(s.At(60, 50), kBlue);  // now low covers high
  EXPECT_EQ(s.At(120, 50), 0x00FF00u);
}

TEST(Paint, ClientDcDrawsOutsidePaint) {
  TestDriver d;
  Log log;
  Probe w(log, "w", {10, 10, 50, 50});
  w.Create();
  d.Run();
  {
    TClientDC dc(w);
    dc.SetPixel(3, 4, TColor::FromPixel(kRed));
  }
  EXPECT_EQ(d.Screen().At(13, 14), kRed);
}

}  // namespace
