// Inside the window kit: one scroll bar's numbers, geometry, look and mouse
// tracking, shared by the scroll bar control and the bars of a window.
#pragma once
#include <functional>

#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/surface.h"

struct ScrollState {
  static constexpr int kThickness = 16;    // bar width, arrow boxes are square
  static constexpr int kMinThumb = 8;
  static constexpr uint32_t kRepeatDelay = 400;  // ms before an arrow held down repeats
  static constexpr uint32_t kRepeatRate = 50;    // ms between repeats
  static constexpr UINT kRepeatTimer = 0xFFFF5C01;  // private timer id

  enum Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

  bool horizontal = false;
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;

  // Tracking while the mouse button is held.
  Part pressed = None;
  bool pressedInside = false;  // the pointer is still on the pressed part
  bool tracking = false;       // the thumb is being dragged
  int grab = 0;                // pointer offset inside the thumb along the bar
  TPoint last;

  // The largest position the thumb can reach.
  int MaxPos() const;
  int Clamp(int p) const;
  bool Shows() const;  // range larger than the page (or no page)
  TRect PartRect(Part part, const TRect& bar) const;
  Part HitTest(TPoint p, const TRect& bar) const;
  void Draw(Surface& s, const TRect& bar, bool enabled) const;

  // The mouse on the bar. notify(code, pos) gives the scroll notifications;
  // the caller arms its repeat timer when Press returns true.
  using Notify = std::function<void(UINT code, int pos)>;
  bool Press(TPoint p, const TRect& bar, const Notify& notify);
  void Move(TPoint p, const TRect& bar, const Notify& notify);
  void Release(TPoint p, const TRect& bar, const Notify& notify);
  void Repeat(const TRect& bar, const Notify& notify);  // a tick of the repeat timer

 private:
  void Step(Part part, const Notify& notify) const;
  int ThumbLength(const TRect& bar) const;
  int Track(const TRect& bar, int& start) const;  // track length; start: its first pixel
};

// The two bars of a window with WS_HSCROLL / WS_VSCROLL.
struct WindowScrollBars {
  ScrollState bar[2];  // SB_HORZ, SB_VERT
  WindowScrollBars() {
    bar[0].horizontal = true;
    bar[0].max = bar[1].max = 100;
  }
};
