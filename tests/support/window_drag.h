// Where to drag a window aside, and where to press beneath it; the drag itself
// is the test driver's (TestDriver::Drag, by the caption, on the kit's input path).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/geometry.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace drag {

// The caption bar of a window, in screen coordinates: the band below the top of
// its frame (as thick as the frame's side), as high as its caption.
inline TRect CaptionBar(const TWindow& w) {
  const TRect r = w.GetWindowRect();
  const int frame = w.ClientRectInWindow().left;
  return {r.left + frame, r.top + frame, r.right - frame, r.top + frame + w.CaptionHeight()};
}

// The middle of a rectangle, where a player presses a button.
inline TPoint Middle(const TRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// How far to move a window's rectangle r so that it no longer covers point p:
// just past p to the right, left, below or above, whichever keeps the most of
// it on a screen of the size given.
inline TPoint Aside(const TRect& r, TPoint p, TSize screen = {1024, 768}) {
  return TestDriver::Aside(r, {p.x - 8, p.y - 8, p.x + 8, p.y + 8}, screen);
}

// Where the player can take w again, on the screen: the screen for a
// top-level window, its parent's client area for a child.
inline TRect AreaOnScreen(const TWindow& w) {
  if (!w.IsChild()) return {TPoint(0, 0), ScreenSize()};
  const TWindow& parent = *w.GetParent();
  return {parent.MapToScreen({0, 0}), parent.GetClientRect().Size()};
}

// w's free bar, on the screen: the caption bar left of its boxes, which a drag
// keeps in its area (a press takes w by its minimise and maximise boxes too).
inline TRect FreeBar(const TWindow& w) {
  const TRect r = w.GetWindowRect();
  return chrome::FreeCaptionRect(w).OffsetBy(r.left, r.top);
}

// Where a player takes w by its caption again: the middle of the longest run
// of the free bar's middle row that shows in its area and on the screen, the
// windows in front of it (other windows, sibling sheets) left out; none when
// no pixel of it shows.
inline std::optional<TPoint> CaptionPointShown(const TWindow& w) {
  const TRect free = FreeBar(w) & AreaOnScreen(w) & TRect(TPoint(0, 0), ScreenSize());
  if (free.IsEmpty()) return std::nullopt;
  const int y = (free.top + free.bottom) / 2;
  auto takes = [&](int x) {
    return WindowFromPoint({x, y}) == &w && chrome::HitTest(w, {x, y}) == chrome::Hit::Caption;
  };
  int bestLeft = 0, bestRight = 0;  // the longest run found, [left, right)
  for (int x = free.left; x < free.right;) {
    if (!takes(x)) {
      ++x;
      continue;
    }
    const int left = x;
    while (x < free.right && takes(x)) ++x;
    if (x - left > bestRight - bestLeft) bestLeft = left, bestRight = x;
  }
  if (bestRight == bestLeft) return std::nullopt;
  return TPoint{(bestLeft + bestRight - 1) / 2, y};
}

// The window after a caption drag that pushed it past its area's edges (pushedX:
// -1 the left, +1 the right, 0 neither; pushedY the same for the top and the
// bottom): the whole height of its caption bar and at least 32 pixels of its
// free width (all of a narrower one) in the area, on the bounds across each
// edge pushed past, and where the drag asked (asked: its top-left corner, on
// the screen) along any other axis.
inline void ExpectCaptionKept(const TWindow& w, int pushedX, int pushedY, TPoint asked) {
  const TRect area = AreaOnScreen(w), bar = FreeBar(w), in = bar & area;
  const int kept = std::min(32, bar.Width());
  const TPoint at = w.GetWindowRect().TopLeft();
  EXPECT_EQ(in.Height(), bar.Height());
  EXPECT_GE(in.Width(), kept);
  switch (pushedX) {
    case -1: EXPECT_EQ(bar.right, area.left + kept); break;
    case 1: EXPECT_EQ(bar.left, area.right - kept); break;
    default: EXPECT_EQ(at.x, asked.x);
  }
  switch (pushedY) {
    case -1: EXPECT_EQ(bar.top, area.top); break;
    case 1: EXPECT_EQ(bar.bottom, area.bottom); break;
    default: EXPECT_EQ(at.y, asked.y);
  }
}

// The mouse onto a point, the left button down, the mouse to another, the
// button up: a caption drag on the kit's input path.
inline void PostCaptionDrag(TPoint from, TPoint to) {
  PostInput({InputEvent::MouseMove, from});
  PostInput({InputEvent::LButtonDown, from});
  PostInput({InputEvent::MouseMove, to});
  PostInput({InputEvent::LButtonUp, to});
}

}  // namespace drag
