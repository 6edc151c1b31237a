// Where to drag a window aside, and where to press beneath it; the drag itself
// is the test driver's (TestDriver::Drag, by the caption, on the kit's input path).
#pragma once
#include <algorithm>

#include "platform/geometry.h"
#include "platform/window.h"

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
  const TPoint moves[] = {{p.x + 8 - r.left, 0}, {p.x - 8 - r.right, 0}, {0, p.y + 8 - r.top}, {0, p.y - 8 - r.bottom}};
  TPoint best{};
  long kept = -1;
  for (const TPoint& m : moves) {
    const long w = std::min<long>(r.right + m.x, screen.cx) - std::max<long>(r.left + m.x, 0);
    const long h = std::min<long>(r.bottom + m.y, screen.cy) - std::max<long>(r.top + m.y, 0);
    const long on = w > 0 && h > 0 ? w * h : 0;
    if (on > kept) kept = on, best = m;
  }
  return best;
}

}  // namespace drag
