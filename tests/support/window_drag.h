// Where to drag a window aside, and where to press beneath it; the drag itself
// is the test driver's (TestDriver::Drag, by the caption, on the kit's input path).
#pragma once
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

// The part of w's caption bar a press takes it by (beside the boxes), on the screen.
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

// The mouse onto a point, the left button down, the mouse to another, the
// button up: a caption drag on the kit's input path.
inline void PostCaptionDrag(TPoint from, TPoint to) {
  PostInput({InputEvent::MouseMove, from});
  PostInput({InputEvent::LButtonDown, from});
  PostInput({InputEvent::MouseMove, to});
  PostInput({InputEvent::LButtonUp, to});
}

}  // namespace drag
