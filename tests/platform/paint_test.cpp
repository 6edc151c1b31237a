// Painting on retained pictures: erase then paint, invalidation without erase
// keeps the old pixels, hidden windows wait, the screen is composed in z-order.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// A hidden window's picture is made only when it is asked for; whatever was
// done to the window meanwhile (sized twice, renamed), it then shows what a
// window made that way at once shows, whether or not its picture had been
// used before the changes.
TEST(Paint, AWindowChangedWhileHiddenLooksLikeOneMadeThatWay) {
  for (const bool usedBefore : {false, true}) {
    SCOPED_TRACE(usedBefore ? "picture used before the changes" : "picture never used before");
    TestDriver d;
    Log log;
    Probe changed(log, "before", {0, 0, 30, 20}, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    changed.Create();
    if (usedBefore) {
      ASSERT_EQ(changed.GetSurface().width, 30);
    }
    changed.MoveWindow(5, 5, 90, 40);
    changed.MoveWindow(10, 10, 120, 70);
    changed.SetCaption("after");
    Probe fresh(log, "after", {10, 10, 130, 80}, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    fresh.Create();
    const Surface& a = changed.GetSurface();
    const Surface& b = fresh.GetSurface();
    ASSERT_EQ(a.width, 120);
    ASSERT_EQ(a.height, 70);
    ASSERT_EQ(b.width, 120);
    ASSERT_EQ(b.height, 70);
    EXPECT_EQ(a.pixels, b.pixels);
  }
}

// A hidden window's picture is made only when it is first used: what is
// drawn into it before it is shown is there when it is, on the background of
// its last size.
TEST(Paint, WhatIsDrawnIntoAHiddenWindowIsThereWhenItIsShown) {
  TestDriver d;
  Log log;
  Probe w(log, "w", {10, 10, 50, 50}, nullptr, WS_POPUP);
  w.SetBkgndColor(TColor::FromPixel(kBlue));
  w.eraseAnswer = false;  // the first paint leaves the picture as it is
  w.Create();
  w.MoveWindow(10, 10, 60, 60);
  {
    TClientDC dc(w);
    dc.SetPixel(3, 4, TColor::FromPixel(kRed));
  }
  w.ShowWindow(SW_SHOW);
  d.Run();
  const Surface s = d.Screen();
  EXPECT_EQ(s.At(13, 14), kRed);
  EXPECT_EQ(s.At(65, 65), kBlue);  // the background of the last size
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

// The screen laid window over window, back to front, every pixel of every
// surface copied: what the compositor must give, however it gets there.
void LayAll(const TWindow& w, Surface& screen, const TRect& clip) {
  const Surface& src = w.GetSurface();
  const TRect wr = w.GetWindowRect();
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x)
      if (clip.Contains({wr.left + x, wr.top + y}) && wr.Contains({wr.left + x, wr.top + y}))
        screen.Set(wr.left + x, wr.top + y, src.At(x, y));
  const TRect c = w.ClientRectInWindow().OffsetBy(wr.left, wr.top) & clip;
  for (const TWindow* child : w.Children())
    if (child->IsChild() && child->IsWindowVisible()) LayAll(*child, screen, c);
}
Surface EveryWindowLaid(TSize size) {
  Surface s(size.cx, size.cy, 0x008080);
  for (TWindow* w : TopLevelWindows()) LayAll(*w, s, s.Bounds());
  return s;
}

// A backend that keeps what it is shown: only the changed part of each frame.
struct ScreenKeeper : Backend {
  Surface kept;
  TRect lastChange;
  bool ShowsScreen() const override { return true; }
  void Present(const Surface& screen, const TRect& changed) override {
    if (kept.width != screen.width || kept.height != screen.height) kept.Resize(screen.width, screen.height, 0xABCDEF);
    lastChange = changed;
    for (int y = changed.top; y < changed.bottom; ++y)
      for (int x = changed.left; x < changed.right; ++x) kept.Row(y)[x] = screen.At(x, y);
  }
  bool Wait(const WaitInfo&) override { return false; }  // the loop ends once all is shown
};

// Overlapping popups with children, one running past its parent's edge and one
// inside another child, over a bare corner of the desktop.
struct Layout {
  Log log;
  Painter low{log, {0, 0, 120, 90}}, high{log, {60, 20, 190, 110}};
  Probe child{log, "child", {100, 30, 220, 60}, &high, WS_CHILD | WS_VISIBLE};
  Probe inner{log, "inner", {110, 35, 130, 50}, &child, WS_CHILD | WS_VISIBLE};
  Painter side{log, {150, 0, 200, 40}};
  Layout() {
    high.SetBkgndColor(TColor::FromPixel(0x00FF00));
    child.SetBkgndColor(TColor::White);
    inner.SetBkgndColor(TColor::FromPixel(0x123456));
    side.SetBkgndColor(TColor::FromPixel(0x654321));
    for (TWindow* w : {static_cast<TWindow*>(&low), static_cast<TWindow*>(&high), static_cast<TWindow*>(&side)})
      w->Create();
    child.Create();
    inner.Create();
  }
};

TEST(Paint, EachScreenPixelComesFromTheWindowInFrontThere) {
  TestDriver d(TSize{240, 120});
  Layout l;
  d.Run();
  EXPECT_EQ(d.Screen().pixels, EveryWindowLaid({240, 120}).pixels);
  l.low.BringWindowToTop();
  EXPECT_EQ(d.Screen().pixels, EveryWindowLaid({240, 120}).pixels);
  l.high.ShowWindow(SW_HIDE);
  EXPECT_EQ(d.Screen().pixels, EveryWindowLaid({240, 120}).pixels);
}

TEST(Paint, AnAreaComposedAgainMatchesTheWholeScreenComposed) {
  TestDriver d(TSize{240, 120});
  Layout l;
  d.Run();
  Surface s;
  ComposeScreen(s);
  {
    TClientDC dc(l.child);
    dc.FillRect(TRect(0, 0, 200, 200), TColor::FromPixel(kRed));
  }
  const TRect areas[] = {{0, 0, 0, 0}, {100, 30, 220, 60}, {0, 0, 240, 120}, {-50, -50, 500, 500}};
  for (const TRect& a : areas) {
    Surface part = s;
    ComposeScreen(part, a);
    Surface whole = EveryWindowLaid({240, 120});
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 240; ++x)
        if (!a.Contains({x, y})) whole.Row(y)[x] = s.At(x, y);  // outside the area: as it was
    EXPECT_EQ(part.pixels, whole.pixels) << a.left << "," << a.top << " " << a.right << "," << a.bottom;
  }
}

// Whatever changes (a paint, a scroll, a move, a window hidden or drawn on
// outside its paint), the picture shown is the whole screen composed.
TEST(Paint, TheShownScreenFollowsEveryChange) {
  ScreenKeeper keeper;
  InstallBackend(&keeper, {240, 120});
  {
    Layout l;
    const auto shown = [&] {
      RunModalLoop(&l.low, false);
      return keeper.kept.pixels == EveryWindowLaid({240, 120}).pixels;
    };
    EXPECT_TRUE(shown());
    struct Change {
      const char* what;
      std::function<void()> make;
    } changes[] = {
        {"a part painted", [&] {
           l.high.drawRed = true;
           l.high.InvalidateRect({0, 0, 20, 20}, true);
         }},
        {"a window scrolled", [&] { l.child.ScrollWindow(7, -3); }},
        {"a window moved", [&] { l.side.MoveWindow(10, 60, 50, 40, true); }},
        {"drawn on outside its paint", [&] {
           TClientDC dc(l.inner);
           dc.SetPixel(2, 2, TColor::FromPixel(kRed));
         }},
        {"a window hidden", [&] { l.high.ShowWindow(SW_HIDE); }},
    };
    for (const Change& c : changes) {
      c.make();
      EXPECT_TRUE(shown()) << c.what;
    }
    // A paint of one window sends that window's part alone.
    l.low.InvalidateRect({0, 0, 5, 5}, false);
    RunModalLoop(&l.low, false);
    EXPECT_EQ(keeper.lastChange, l.low.GetWindowRect());
  }
  ResetWindowSystem();
  InstallBackend(nullptr);
}

// A picture larger than the window, seen from an origin: scrolling by (dx, dy)
// moves the origin by (-dx, -dy).
struct View : Probe {
  TPoint origin;
  View(Log& log, TRect r) : Probe(log, "view", r) {}
  void Paint(TDC& dc, bool, TRect&) override {
    const TRect c = GetClientRect();
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x)
        dc.SetPixel(x, y, TColor::FromPixel(uint32_t((x + origin.x) * 7919 + (y + origin.y) * 104729) & 0xFFFFFF));
  }
};

TEST(Paint, AScrolledWindowShowsWhatAFullRepaintShows) {
  TestDriver d;
  Log log;
  View v(log, {0, 0, 60, 40});
  v.Create();
  d.Run();
  const TPoint moves[] = {{5, 0}, {0, -7}, {-3, 4}, {59, 0}, {0, 39}, {-60, 0}, {0, 100}, {13, -11}};
  for (TPoint m : moves) {
    SCOPED_TRACE(std::to_string(m.x) + ", " + std::to_string(m.y));
    v.origin = {v.origin.x - m.x, v.origin.y - m.y};
    v.ScrollWindow(m.x, m.y);
    d.Run();
    const Surface scrolled = v.GetSurface();
    v.Invalidate(false);
    d.Run();
    EXPECT_EQ(scrolled.pixels, v.GetSurface().pixels);
  }
}

}  // namespace
