// Where to drag a window aside, and where to press beneath it; the drag itself
// is the test driver's (TestDriver::Drag, by the caption, on the kit's input path).
#pragma once
#include "platform/geometry.h"
#include "platform/headless/headless.h"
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
  return TestDriver::Aside(r, {p.x - 8, p.y - 8, p.x + 8, p.y + 8}, screen);
}

}  // namespace drag
