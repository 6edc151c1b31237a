// The scroll bar control.
#include "platform/scrollbar.h"

#include "platform/scroll_state.h"
#include "platform/window_system.h"

TScrollBar::TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar, TModule* module)
    : TWindow(parent, nullptr, module), state_(std::make_unique<ScrollState>()) {
  Attr.Style = WS_CHILD | WS_VISIBLE | (isHScrollBar ? SBS_HORZ : SBS_VERT);
  Attr.Id = id;
  Attr.X = x, Attr.Y = y;
  // A zero thickness takes the standard one.
  Attr.W = (!isHScrollBar && w == 0) ? ScrollState::kThickness : w;
  Attr.H = (isHScrollBar && h == 0) ? ScrollState::kThickness : h;
  state_->horizontal = isHScrollBar;
  state_->min = 0, state_->max = 100;
}

TScrollBar::~TScrollBar() = default;

bool TScrollBar::IsHorizontal() const { return state_->horizontal; }

void TScrollBar::GetRange(int& minValue, int& maxValue) const { minValue = state_->min, maxValue = state_->max; }

// A maximum below the minimum is raised to it, so SetRange(10, 5) leaves the range 10..10 and the
// position 10. The page size is kept, and the position is clamped again because the new range may
// exclude it.
void TScrollBar::SetRange(int minValue, int maxValue, bool redraw) {
  state_->min = minValue;
  state_->max = std::max(minValue, maxValue);
  state_->pos = state_->Clamp(state_->pos);
  if (redraw) Invalidate(false);
}

int TScrollBar::GetPosition() const { return state_->pos; }
int TScrollBar::GetTrackPosition() const { return state_->tracking ? state_->trackPos : state_->pos; }

void TScrollBar::SetPosition(int pos, bool redraw) {
  const int p = state_->Clamp(pos);
  // The comparison uses the clamped value, so stepping past either end neither changes nor
  // repaints the bar.
  if (p == state_->pos) return;
  state_->pos = p;
  if (redraw) Invalidate(false);
}

void TScrollBar::SetScrollInfo(const SCROLLINFO& info, bool redraw) {
  if (info.fMask & SIF_RANGE) state_->min = info.nMin, state_->max = std::max(info.nMin, info.nMax);
  if (info.fMask & SIF_PAGE) state_->page = info.nPage;
  if (info.fMask & SIF_POS) state_->pos = info.nPos;
  // Clamping waits until range, page and position are all in, since the limit depends on the first
  // two: 0..100 with page 20 turns position 95 into 81. It also runs when only the range or page
  // was given.
  state_->pos = state_->Clamp(state_->pos);
  if (redraw) Invalidate(false);
}

// Fills in the values whatever fMask asks for; nTrackPos equals nPos unless the thumb is being
// dragged.
void TScrollBar::GetScrollInfo(SCROLLINFO& info) const {
  info.nMin = state_->min, info.nMax = state_->max, info.nPage = state_->page;
  info.nPos = state_->pos, info.nTrackPos = GetTrackPosition();
}

void TScrollBar::SBLineUp() { SetPosition(GetPosition() - LineMagnitude); }
void TScrollBar::SBLineDown() { SetPosition(GetPosition() + LineMagnitude); }
void TScrollBar::SBPageUp() { SetPosition(GetPosition() - PageMagnitude); }
void TScrollBar::SBPageDown() { SetPosition(GetPosition() + PageMagnitude); }
void TScrollBar::SBThumbPosition(int thumbPos) { SetPosition(thumbPos); }
void TScrollBar::SBThumbTrack(int thumbPos) { SetPosition(thumbPos); }
void TScrollBar::SBTop() { SetPosition(state_->min); }
// The bottom is the last reachable position, not max: 91 for 0..100 with page 10.
void TScrollBar::SBBottom() { SetPosition(state_->MaxPos()); }

void TScrollBar::HandleNotification(UINT scrollCode, int thumbPos) {
  switch (scrollCode) {
    case SB_LINEUP: SBLineUp(); break;
    case SB_LINEDOWN: SBLineDown(); break;
    case SB_PAGEUP: SBPageUp(); break;
    case SB_PAGEDOWN: SBPageDown(); break;
    case SB_THUMBPOSITION: SBThumbPosition(thumbPos); break;
    case SB_THUMBTRACK: SBThumbTrack(thumbPos); break;
    case SB_TOP: SBTop(); break;
    case SB_BOTTOM: SBBottom(); break;
    case SB_ENDSCROLL: SBEndScroll(); break;
    default: break;
  }
}

void TScrollBar::Notify(UINT code, int pos) {
  const UINT msg = state_->horizontal ? WM_HSCROLL : WM_VSCROLL;
  // The code takes the low 16 bits and the low 16 bits of the position go above it, so position 50
  // arrives as 0x0032 in the upper half.
  const WPARAM wp = WPARAM(code & 0xFFFF) | (WPARAM(uint16_t(pos)) << 16);
  // With a live parent the bar does not move itself here; the parent's handling of the message has
  // to do it. Without one the bar answers its own notification.
  if (parent_ && parent_->IsWindow())
    parent_->SendMessage(msg, wp, LPARAM(GetHandle()));
  else
    HandleNotification(code, pos);
  // The handler may have closed this window, so it is checked again. The object itself must
  // outlive the call, because this line and the mouse handlers still use it.
  if (IsWindow()) Invalidate(false);
}

// Repaints the whole bar whatever the update rectangle; Draw covers the full area, which is why
// EvEraseBkgnd can skip erasing.
void TScrollBar::Paint(TDC&, bool, TRect&) {
  const TRect c = ClientRectInWindow();
  state_->Draw(GetSurface(), c, IsWindowEnabled());
}

void TScrollBar::EvLButtonDown(UINT, const TPoint& point) {
  const TRect bar = GetClientRect();
  auto notify = [this](UINT code, int pos) { Notify(code, pos); };
  // Capture comes before Press, so a drag or release outside the bar still arrives here.
  SetCapture();
  if (state_->Press(point, bar, notify) && IsWindow()) SetTimer(ScrollState::kRepeatTimer, ScrollState::kRepeatDelay);
  if (IsWindow()) Invalidate(false);
}

void TScrollBar::EvMouseMove(UINT, const TPoint& point) {
  if (state_->pressed == ScrollState::None) return;
  const bool before = state_->pressedInside;
  state_->Move(point, GetClientRect(), [this](UINT code, int pos) { Notify(code, pos); });
  // Only a change of the pushed look needs a repaint here; thumb movement repaints through Notify.
  if (IsWindow() && before != state_->pressedInside) Invalidate(false);
}

void TScrollBar::EvTimer(UINT timerId) {
  if (timerId != ScrollState::kRepeatTimer) return TWindow::EvTimer(timerId);
  // A tick left over after the press has ended stops the timer.
  if (state_->pressed == ScrollState::None) {
    KillTimer(timerId);
    return;
  }
  // Replaces the first delay of 400 ms with the 50 ms rate. It comes before Repeat because a
  // handler may end the press or close the window, and arming afterwards would start the timer
  // again.
  SetTimer(ScrollState::kRepeatTimer, ScrollState::kRepeatRate);
  state_->Repeat(GetClientRect(), [this](UINT code, int pos) { Notify(code, pos); });
}

void TScrollBar::EvLButtonUp(UINT, const TPoint& point) {
  // A press that moved nothing (a bar with nothing to scroll, a click between its parts) still
  // took the mouse: give it back, or every later click of the program would end here.
  if (state_->pressed == ScrollState::None) {
    if (IsWindow() && GetCapture() == this) ReleaseCapture();
    return;
  }
  KillTimer(ScrollState::kRepeatTimer);
  state_->Release(point, GetClientRect(), [this](UINT code, int pos) { Notify(code, pos); });
  // Release has already cleared the press, so a capture change caused by this call is ignored by
  // EvCaptureChanged.
  if (IsWindow() && GetCapture() == this) ReleaseCapture();
  if (IsWindow()) Invalidate(false);
}

void TScrollBar::EvCaptureChanged(HWND newCapture) {
  if (newCapture == GetHandle() || state_->pressed == ScrollState::None) return;
  KillTimer(ScrollState::kRepeatTimer);
  // Losing the capture brings no pointer position, so the last known one is used. A drag ends by
  // reporting the position it reached, not by going back.
  state_->Release(state_->last, GetClientRect(), [this](UINT code, int pos) { Notify(code, pos); });
}
