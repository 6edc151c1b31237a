// A window's own scroll bars, its system menu, its cursor and the active look
// of its caption.
#include <algorithm>

#include "platform/app.h"
#include "platform/menu.h"
#include "platform/scroll_state.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace {
uint32_t StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }
bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// The position is cut to its low 16 bits: 70000 arrives as 4464 and -1 as 0xFFFF. A handler that
// needs the full value asks GetScrollInfo.
WPARAM ScrollParam(UINT code, int pos) { return WPARAM(code & 0xFFFF) | (WPARAM(uint16_t(pos)) << 16); }

// Holds the handle, not the window, because a handler it calls may destroy the window. The zero
// LPARAM tells the handler that the window's own bar is speaking, not a scroll bar control.
ScrollState::Notify NotifierFor(TWindow& w, int bar) {
  const HWND h = w.GetHandle();
  return [h, bar](UINT code, int pos) {
    ::SendMessage(h, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, ScrollParam(code, pos), 0);
  };
}
}  // namespace

// Until scroll state is first made the style bit alone decides; after that Shows() has its say
// too.
bool TWindow::HasScrollBar(int bar) const {
  if (!ValidBar(bar) || !(Attr.Style & StyleBit(bar))) return false;
  return !scroll_ || scroll_->bar[bar].Shows();
}

// clientBefore must be taken before the bar's state changes, or a bar that came or went would not
// be noticed.
void TWindow::UpdateScrollBars(const TRect& clientBefore) {
  if (!handle_) return;
  // A bar that appears or goes changes the client area.
  if (ClientRectInWindow() != clientBefore)
    NotifyMoved(false, true);
  else
    DrawChrome();
}

WindowScrollBars& TWindow::ScrollBars() {
  if (!scroll_) scroll_ = std::make_unique<WindowScrollBars>();
  return *scroll_;
}

int TWindow::SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) {
  if (!ValidBar(bar)) return 0;
  const TRect before = ClientRectInWindow();
  ScrollState& s = ScrollBars().bar[bar];
  // A reversed range collapses onto its minimum: 10 to 5 is kept as 10 to 10.
  if (info.fMask & SIF_RANGE) s.min = info.nMin, s.max = std::max(info.nMin, info.nMax);
  if (info.fMask & SIF_PAGE) s.page = info.nPage;
  if (info.fMask & SIF_POS) s.pos = info.nPos;
  // Clamped even when only the range or page was set, since a smaller range can leave the old
  // position outside it.
  s.pos = s.Clamp(s.pos);
  // Without redraw the frame is left alone, but a changed client area must still be announced.
  if (redraw) UpdateScrollBars(before);
  else if (handle_ && ClientRectInWindow() != before) NotifyMoved(false, true);
  return s.pos;
}

bool TWindow::GetScrollInfo(int bar, SCROLLINFO& info) const {
  if (!ValidBar(bar)) return false;
  // A window without scroll state answers with the defaults of a temporary, so asking never
  // creates the state.
  const ScrollState s = scroll_ ? scroll_->bar[bar] : WindowScrollBars().bar[bar];
  if (info.fMask & SIF_RANGE) info.nMin = s.min, info.nMax = s.max;
  if (info.fMask & SIF_PAGE) info.nPage = s.page;
  if (info.fMask & SIF_POS) info.nPos = s.pos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = s.tracking ? s.trackPos : s.pos;
  return true;
}

int TWindow::SetScrollPos(int bar, int pos, bool redraw) {
  const int old = GetScrollPos(bar);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(bar, si, redraw);
  return old;
}

int TWindow::GetScrollPos(int bar) const {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  GetScrollInfo(bar, si);
  return si.nPos;
}

// The position may change as well, as SetScrollInfo clamps it to the new range.
void TWindow::SetScrollRange(int bar, int minPos, int maxPos, bool redraw) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos, si.nMax = maxPos;
  SetScrollInfo(bar, si, redraw);
}

void TWindow::GetScrollRange(int bar, int& minPos, int& maxPos) const {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  GetScrollInfo(bar, si);
  minPos = si.nMin, maxPos = si.nMax;
}

void TWindow::ScrollWindow(int dx, int dy) {
  if (!handle_ || (dx == 0 && dy == 0)) return;
  const TRect c = ClientRectInWindow();
  Surface& s = GetSurface();
  const int w = c.Width(), h = c.Height();
  // Nothing stays in view, so the whole client is repainted. An empty client area also ends here.
  if (std::abs(dx) >= w || std::abs(dy) >= h) {
    Invalidate(true);
    return;
  }
  // Source and target overlap, so rows are read from a copy and not from pixels already moved.
  std::vector<uint32_t> copy(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) std::copy_n(s.Row(c.top + y) + c.left, w, copy.data() + size_t(y) * size_t(w));
  // Each row that stays in view moves as one run of pixels.
  const int x0 = std::max(0, dx), run = w - std::abs(dx);
  // With h = 50 and dy = -5, rows 0 to 44 take old rows 5 to 49; with w = 100 and dx = 10, columns
  // 10 to 99 take old columns 0 to 89.
  for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y)
    std::copy_n(copy.data() + size_t(y - dy) * size_t(w) + size_t(x0 - dx), run, s.Row(c.top + y) + c.left + x0);
  // The pixels were changed directly in the retained picture, so the screen must be told to
  // compose this window again.
  WindowSystem::Get().Damage(GetWindowRect());
  if (dx > 0) InvalidateRect({0, 0, dx, h});
  if (dx < 0) InvalidateRect({w + dx, 0, w, h});
  if (dy > 0) InvalidateRect({0, 0, w, dy});
  if (dy < 0) InvalidateRect({0, h + dy, w, h});
}

// The bars lie just outside the client area, at its right and bottom edges. The square where they
// meet belongs to neither.
TRect WindowScrollBarRect(const TWindow& w, int bar) {
  if (!w.HasScrollBar(bar)) return {};
  const TRect c = w.ClientRectInWindow();
  if (bar == SB_VERT) return {c.right, c.top, c.right + ScrollState::kThickness, c.bottom};
  return {c.left, c.bottom, c.right, c.bottom + ScrollState::kThickness};
}

// The hold is recorded before Press, whose notification can run the window's handlers. These may
// destroy the window, so its handle is checked before the timer is set and again before drawing.
void PressWindowScroll(TWindow& w, int bar, TPoint p) {
  auto& ws = WindowSystem::Get();
  ws.scrolling = w.GetHandle();
  ws.scrollingBar = bar;
  if (w.ScrollBars().bar[bar].Press(p, WindowScrollBarRect(w, bar), NotifierFor(w, bar)) && w.IsWindow())
    w.SetTimer(ScrollState::kRepeatTimer, ScrollState::kRepeatDelay);
  if (w.IsWindow()) w.DrawChrome();
}

// Relies on the bar recorded by PressWindowScroll.
void TrackWindowScroll(TWindow& w, TPoint p, bool release) {
  auto& ws = WindowSystem::Get();
  const int bar = ws.scrollingBar;
  ScrollState& s = w.ScrollBars().bar[bar];
  if (release) {
    // The hold and the timer end before the final notification, so no repeat follows if its
    // handler takes long.
    ws.scrolling = 0;
    w.KillTimer(ScrollState::kRepeatTimer);
    s.Release(p, WindowScrollBarRect(w, bar), NotifierFor(w, bar));
  } else {
    s.Move(p, WindowScrollBarRect(w, bar), NotifierFor(w, bar));
  }
  if (w.IsWindow()) w.DrawChrome();
}

void RepeatWindowScroll(TWindow& w) {
  auto& ws = WindowSystem::Get();
  // A tick that comes after the hold has ended or passed to another window only stops its own
  // timer.
  if (ws.scrolling != w.GetHandle()) {
    w.KillTimer(ScrollState::kRepeatTimer);
    return;
  }
  // Setting the same id restarts the timer, replacing the first delay with the repeat rate.
  w.SetTimer(ScrollState::kRepeatTimer, ScrollState::kRepeatRate);
  w.ScrollBars().bar[ws.scrollingBar].Repeat(WindowScrollBarRect(w, ws.scrollingBar), NotifierFor(w, ws.scrollingBar));
  if (w.IsWindow()) w.DrawChrome();
}

void DrawWindowScrollBars(TWindow& w) {
  Surface& s = w.GetSurface();
  for (int bar : {SB_HORZ, SB_VERT}) {
    const TRect r = WindowScrollBarRect(w, bar);
    if (r.IsEmpty()) continue;
    w.ScrollBars().bar[bar].Draw(s, r, w.IsWindowEnabled());
  }
  // Fills the corner square that neither bar covers.
  if (w.HasScrollBar(SB_HORZ) && w.HasScrollBar(SB_VERT)) {
    const TRect c = w.ClientRectInWindow();
    chrome::Fill(s, {c.right, c.bottom, c.right + ScrollState::kThickness, c.bottom + ScrollState::kThickness},
                 chrome::kFace);
  }
}


// ---- System menu, cursor, caption look -------------------------------------------------

TMenu* TWindow::GetSystemMenu(bool revert) {
  if (!(Attr.Style & WS_SYSMENU)) return nullptr;
  // Reverting replaces the menu object, so pointers from earlier calls are no longer valid and
  // Close loses its greying.
  if (!systemMenu_ || revert) {
    systemMenu_ = std::make_unique<TMenu>();
    systemMenu_->AppendMenu(0, UINT(SC_RESTORE), "元のサイズに戻す(&R)");
    systemMenu_->AppendMenu(0, UINT(SC_MOVE), "移動(&M)");
    systemMenu_->AppendMenu(0, UINT(SC_SIZE), "サイズ変更(&S)");
    systemMenu_->AppendMenu(0, UINT(SC_MINIMIZE), "最小化(&N)");
    systemMenu_->AppendMenu(0, UINT(SC_MAXIMIZE), "最大化(&X)");
    // The separator takes position 5, which puts Close at position 6, counted from 0.
    systemMenu_->AppendMenu(MF_SEPARATOR, 0, nullptr);
    systemMenu_->AppendMenu(0, UINT(SC_CLOSE), "閉じる(&C)\tAlt+F4");
    if (handle_) DrawChrome();
  }
  return systemMenu_.get();
}

bool TWindow::CloseBoxGreyed() const {
  // A menu not yet made cannot have been greyed, and asking does not make one.
  if (!systemMenu_) return false;
  return (systemMenu_->GetMenuState(UINT(SC_CLOSE)) & MF_GRAYED) != 0;
}

bool TWindow::SetCursor(TModule*, int cursorResId) {
  cursorId_ = cursorResId;
  return true;
}

// Comparing root owners lets an owner and its popups look active together, whichever of them is
// the active window.
bool TWindow::CaptionLooksActive() const {
  TWindow* a = TWindow::GetActiveWindow();
  return a && a->GetRootOwner() == const_cast<TWindow*>(this)->GetRootOwner();
}
