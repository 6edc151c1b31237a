// Moving a window as the player does: by its caption, through the input the
// window kit routes (the button down on the caption, the mouse moved, the
// button up).
#pragma once
#include <algorithm>

#include "platform/input.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace drag {

// A point on the caption of a window, clear of its close box.
inline TPoint CaptionPoint(const TWindow& w) {
  const int edge = chrome::FrameThickness(w.Attr.Style);
  return w.GetWindowRect().TopLeft() + TPoint(edge + 8, edge + 4);
}

// The middle of a rectangle, where a player presses a button.
inline TPoint Middle(const TRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

inline bool HasCaption(const TWindow& w) { return chrome::HitTest(w, CaptionPoint(w)) == chrome::Hit::Caption; }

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

// Queues the drag of window w by its caption, `by` pixels.
inline void ByCaption(const TWindow& w, TPoint by) {
  const TPoint grab = CaptionPoint(w);
  PostInput({InputEvent::MouseMove, grab});
  PostInput({InputEvent::LButtonDown, grab});
  PostInput({InputEvent::MouseMove, {grab.x + by.x / 2, grab.y + by.y / 2}});
  PostInput({InputEvent::MouseMove, grab + by});
  PostInput({InputEvent::LButtonUp, grab + by});
}

}  // namespace drag
