// Scroll bars: the thumb's place from the numbers, the Windows 95 look and the
// press, drag and repeat of the mouse.
#include "platform/scroll_state.h"

#include <algorithm>

#include "platform/window_system.h"

// The last position puts the page's final unit on max: range 0..100 with page 10 gives 100 - 9 =
// 91. Page 0 or 1 leaves max itself, and a page larger than the range gives min, so the result is
// never below min.
int ScrollState::MaxPos() const {
  const int span = page > 0 ? int(page) - 1 : 0;
  return std::max(min, max - span);
}

// std::clamp needs a low bound no greater than the high one; MaxPos keeps to that by never falling
// below min.
int ScrollState::Clamp(int p) const { return std::clamp(p, min, MaxPos()); }

// With 0..100 a page of 100 still leaves one step, as the range holds 101 units; a page of 101
// leaves none.
bool ScrollState::Shows() const { return max > min && (page == 0 || int(page) <= max - min); }

int ScrollState::Track(const TRect& bar, int& start) const {
  const int length = horizontal ? bar.Width() : bar.Height();
  // Both arrows shrink together on a short bar: length 100 gives arrows of 16 and a track of 68,
  // length 20 gives arrows of 10 and no track.
  const int arrow = std::min(kThickness, length / 2);
  start = (horizontal ? bar.left : bar.top) + arrow;
  return std::max(0, length - 2 * arrow);
}

int ScrollState::ThumbLength(const TRect& bar) const {
  int start = 0;
  const int track = Track(bar, start);
  if (track < kMinThumb) return 0;  // too short: arrows only
  int len = kThickness;
  // The thumb takes the page's share of the max - min + 1 units, multiplied in 64 bits against
  // overflow: track 68, page 50 and 0..100 give 3400 / 101 = 33. Page 10 gives 6, which the clamp
  // raises to kMinThumb.
  if (page > 0) len = int(int64_t(track) * page / (int64_t(max) - min + 1));
  return std::clamp(len, kMinThumb, track);
}

TRect ScrollState::PartRect(Part part, const TRect& bar) const {
  int start = 0;
  const int track = Track(bar, start);
  const int arrow = (horizontal ? bar.Width() : bar.Height()) - track;
  auto along = [&](int a, int b) {
    return horizontal ? TRect(a, bar.top, b, bar.bottom) : TRect(bar.left, a, bar.right, b);
  };
  const int end = horizontal ? bar.right : bar.bottom;
  const int thumbLen = ThumbLength(bar);
  const int range = MaxPos() - min;
  // During a drag the thumb is placed by trackPos, even if the owner has not moved pos.
  const int shown = tracking ? trackPos : pos;
  // Scales the position to the room left beside the thumb: a bar from 0 to 100 with no page, range
  // 0..100 and position 50 gives 16 + 52 * 50 / 100 = 42. An empty range puts the thumb at the
  // start instead of dividing by zero.
  const int thumbAt =
      start + (range > 0 ? int(int64_t(track - thumbLen) * (std::clamp(shown, min, MaxPos()) - min) / range) : 0);
  switch (part) {
    case LineUp: return along(start - arrow / 2, start);
    case LineDown: return along(end - arrow / 2, end);
    case Thumb: return thumbLen > 0 && max > min ? along(thumbAt, thumbAt + thumbLen) : TRect{};
    case PageUp: return thumbLen > 0 ? along(start, thumbAt) : TRect{};
    case PageDown: return thumbLen > 0 ? along(thumbAt + thumbLen, start + track) : TRect{};
    default: return {};
  }
}

ScrollState::Part ScrollState::HitTest(TPoint p, const TRect& bar) const {
  if (!bar.Contains(p)) return None;
  for (Part part : {LineUp, LineDown, Thumb, PageUp, PageDown})
    if (PartRect(part, bar).Contains(p)) return part;
  return None;
}

namespace {
// A filled arrow pointing up, down, left or right, centred in r.
void Arrow(Surface& s, const TRect& r, int dir, uint32_t colour, int shift) {
  const int cx = (r.left + r.right) / 2 - 1 + shift, cy = (r.top + r.bottom) / 2 - 1 + shift;
  for (int i = 0; i < 4; ++i) {
    const int half = 3 - i;
    switch (dir) {
      case 0: chrome::Fill(s, {cx - half, cy - 2 + i, cx + half + 1, cy - 1 + i}, colour); break;  // up
      case 1: chrome::Fill(s, {cx - half, cy + 1 - i, cx + half + 1, cy + 2 - i}, colour); break;  // down
      case 2: chrome::Fill(s, {cx - 2 + i, cy - half, cx - 1 + i, cy + half + 1}, colour); break;  // left
      default: chrome::Fill(s, {cx + 1 - i, cy - half, cx + 2 - i, cy + half + 1}, colour); break;  // right
    }
  }
}

void Box(Surface& s, const TRect& r, bool pushed) {
  chrome::Fill(s, r, chrome::kFace);
  if (pushed) {
    chrome::Fill(s, {r.left, r.top, r.right, r.top + 1}, chrome::kShadow);
    chrome::Fill(s, {r.left, r.bottom - 1, r.right, r.bottom}, chrome::kShadow);
    chrome::Fill(s, {r.left, r.top, r.left + 1, r.bottom}, chrome::kShadow);
    chrome::Fill(s, {r.right - 1, r.top, r.right, r.bottom}, chrome::kShadow);
  } else {
    chrome::Bevel(s, r, true);
  }
}

// The track's half-tone of white and grey; a pressed page area is darker.
void Halftone(Surface& s, const TRect& r, bool dark) {
  const TRect c = r & s.Bounds();
  const uint32_t a = dark ? chrome::kDark : chrome::kHilite, b = dark ? chrome::kShadow : chrome::kFace;
  // The parity comes from surface coordinates, so a pressed area painted over the track keeps the
  // same checker phase.
  for (int y = c.top; y < c.bottom; ++y)
    for (int x = c.left; x < c.right; ++x) s.Row(y)[x] = ((x + y) & 1) ? a : b;
}
}  // namespace

void ScrollState::Draw(Surface& s, const TRect& bar, bool enabled) const {
  if (bar.IsEmpty()) return;
  Halftone(s, bar, false);
  const bool active = enabled && max > min;
  for (Part part : {PageUp, PageDown})
    if (pressed == part && pressedInside) Halftone(s, PartRect(part, bar), true);
  const Part arrows[2] = {LineUp, LineDown};
  for (int i = 0; i < 2; ++i) {
    const TRect r = PartRect(arrows[i], bar);
    const bool down = pressed == arrows[i] && pressedInside;
    Box(s, r, down);
    const int dir = horizontal ? 2 + i : i;
    if (active) {
      Arrow(s, r, dir, chrome::kDark, down ? 1 : 0);
    } else {  // greyed: an etched arrow
      // The highlight, one pixel down and right, goes first so that the shadow covers it where
      // they overlap.
      Arrow(s, r, dir, chrome::kHilite, 1);
      Arrow(s, r, dir, chrome::kShadow, 0);
    }
  }
  if (active) {
    const TRect t = PartRect(Thumb, bar);
    if (!t.IsEmpty()) Box(s, t, false);
  }
}

// Steps carry no position; the receiver works out the new one from the code. Thumb and None send
// nothing.
void ScrollState::Step(Part part, const Notify& notify) const {
  switch (part) {
    case LineUp: notify(SB_LINEUP, 0); break;
    case LineDown: notify(SB_LINEDOWN, 0); break;
    case PageUp: notify(SB_PAGEUP, 0); break;
    case PageDown: notify(SB_PAGEDOWN, 0); break;
    default: break;
  }
}

bool ScrollState::Press(TPoint p, const TRect& bar, const Notify& notify) {
  if (max <= min) return false;
  pressed = HitTest(p, bar);
  pressedInside = pressed != None;
  last = p;
  if (pressed == None) return false;
  if (pressed == Thumb) {
    const TRect t = PartRect(Thumb, bar);
    // Keeping the pointer's offset inside the thumb stops the thumb from jumping at the first
    // move.
    grab = horizontal ? p.x - t.left : p.y - t.top;
    tracking = true;
    trackPos = pos;
    return false;
  }
  // The first step is sent at once; returning true asks for the timer that brings the later ones.
  Step(pressed, notify);
  return true;
}

void ScrollState::Move(TPoint p, const TRect& bar, const Notify& notify) {
  last = p;
  if (pressed == None) return;
  if (!tracking) {
    // An arrow or page area pressed: it counts only while the pointer is on it.
    pressedInside = HitTest(p, bar) == pressed;
    return;
  }
  int start = 0;
  const int track = Track(bar, start);
  const int room = track - ThumbLength(bar);
  const int at = (horizontal ? p.x : p.y) - grab - start;
  const int range = MaxPos() - min;
  // Reverses PartRect's scaling, adding room / 2 to round to the nearest position: room 52, range
  // 100 and offset 27 give 2726 / 52 = 52. A thumb that fills the track has no room and stays at
  // min.
  int np = room > 0 ? min + int((int64_t(std::clamp(at, 0, room)) * range + room / 2) / room) : min;
  np = Clamp(np);
  if (np != trackPos) {
    trackPos = np;
    notify(SB_THUMBTRACK, trackPos);
  }
}

void ScrollState::Repeat(const TRect& bar, const Notify& notify) {
  if (pressed == None || tracking) return;
  // A page area repeats only while the thumb has not reached the pointer.
  pressedInside = HitTest(last, bar) == pressed;
  if (pressedInside) Step(pressed, notify);
}

void ScrollState::Release(TPoint p, const TRect& bar, const Notify& notify) {
  (void)bar;
  last = p;
  if (pressed == None) return;
  // The state is cleared before notifying, so a handler that looks at the bar finds nothing
  // pressed, and losing the capture meanwhile cannot release it twice.
  const bool wasTracking = tracking;
  pressed = None;
  pressedInside = false;
  tracking = false;
  if (wasTracking) notify(SB_THUMBPOSITION, trackPos);
  notify(SB_ENDSCROLL, 0);
}
