// Painting: invalidation, erase then paint, the window DCs, and the compositor
// of the virtual screen.
#include <algorithm>

#include "platform/dc.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace {
Surface& Nowhere() {
  static Surface s(1, 1);
  return s;
}

void Blit(const TWindow& w, Surface& screen, const TRect& clip) {
  const Surface& src = w.GetSurface();
  const TRect wr = w.GetWindowRect();
  const TRect r = wr & clip & screen.Bounds();
  for (int y = r.top; y < r.bottom; ++y) {
    const int sy = y - wr.top;
    if (sy < 0 || sy >= src.height) continue;
    const int x0 = std::max(r.left, wr.left), x1 = std::min(r.right, wr.left + src.width);
    if (x1 <= x0) continue;
    std::copy_n(src.Row(sy) + (x0 - wr.left), x1 - x0, screen.Row(y) + x0);
  }
  const TRect c = w.ClientRectInWindow().OffsetBy(wr.left, wr.top) & clip;
  for (const TWindow* child : w.Children())
    if (child->IsChild() && child->IsWindowVisible()) Blit(*child, screen, c);
}

TWindow* Deepest(TWindow* w, TPoint p) {
  const TRect c = w->ClientRectInWindow().OffsetBy(w->GetWindowRect().left, w->GetWindowRect().top);
  if (!c.Contains(p)) return w;
  const auto& kids = w->Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if ((*it)->IsChild() && (*it)->IsWindowVisible() && (*it)->GetWindowRect().Contains(p)) return Deepest(*it, p);
  return w;
}
}  // namespace

void TWindow::ResizeSurface() {
  surface_.Resize(Attr.W, Attr.H, hasBkgnd_ ? bkgnd_.Pixel() : chrome::kFace);
  DrawChrome();
}

void TWindow::DrawChrome() {
  if (handle_) chrome::Draw(*this);
  WindowSystem::Get().screenDirty = true;
}

void TWindow::Invalidate(bool erase) { InvalidateRect(GetClientRect(), erase); }

void TWindow::InvalidateRect(const TRect& r, bool erase) {
  if (!handle_) return;
  const TRect cut = r & GetClientRect();
  if (cut.IsEmpty()) return;
  update_ = update_ | cut;
  erasePending_ |= erase;
}

void TWindow::Validate() {
  update_ = {};
  erasePending_ = false;
}

void TWindow::UpdateWindow() {
  if (HasUpdate() && IsWindowVisible()) SendMessage(WM_PAINT);
}

void TWindow::EvPaint() {
  if (!HasUpdate() || !IsWindowVisible()) return;
  // Like BeginPaint: the region is valid from here on; what the handlers
  // invalidate meanwhile is painted next time.
  TRect rect = update_;
  const bool erase = erasePending_;
  update_ = {};
  erasePending_ = false;
  const TRect c = ClientRectInWindow();
  const TRect clip = rect.OffsetBy(c.left, c.top) & c;
  bool stillToErase = false;
  if (erase) {
    TDC dc(surface_, c.TopLeft(), clip);
    stillToErase = SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc)) == 0;
    if (!handle_) return;
  }
  TDC dc(surface_, c.TopLeft(), clip);
  Paint(dc, stillToErase, rect);
  WindowSystem::Get().screenDirty = true;
}

void TWindow::Paint(TDC&, bool, TRect&) {}

bool TWindow::EvEraseBkgnd(TDC& dc) {
  if (!hasBkgnd_) return false;
  dc.FillRect(dc.GetClipBox(), bkgnd_);
  return true;
}

// ---- Window DCs ----------------------------------------------------------------------------

TClientDC::TClientDC(TWindow& w) : TDC(Nowhere()) {
  if (!w.IsWindow()) {
    scratch_.Resize(1, 1);
    Retarget(scratch_, {0, 0}, scratch_.Bounds());
    return;
  }
  const TRect c = w.ClientRectInWindow();
  Retarget(w.GetSurface(), c.TopLeft(), c);
  WindowSystem::Get().screenDirty = true;
}

TClientDC::TClientDC(HWND h) : TDC(Nowhere()) {
  if (TWindow* w = TWindow::FromHandle(h)) {
    const TRect c = w->ClientRectInWindow();
    Retarget(w->GetSurface(), c.TopLeft(), c);
    WindowSystem::Get().screenDirty = true;
  } else {
    scratch_.Resize(1, 1);
    Retarget(scratch_, {0, 0}, scratch_.Bounds());
  }
}

TWindowDC::TWindowDC(TWindow& w) : TDC(Nowhere()) {
  if (!w.IsWindow()) {
    scratch_.Resize(1, 1);
    Retarget(scratch_, {0, 0}, scratch_.Bounds());
    return;
  }
  Retarget(w.GetSurface(), {0, 0}, w.GetSurface().Bounds());
  WindowSystem::Get().screenDirty = true;
}

TScreenDC::TScreenDC() : TDC(Nowhere()) {
  scratch_.Resize(1, 1);
  Retarget(scratch_, {0, 0}, scratch_.Bounds());
}

// ---- The screen ----------------------------------------------------------------------------

void ComposeScreen(Surface& screen) {
  const TSize size = ScreenSize();
  if (screen.width != size.cx || screen.height != size.cy)
    screen.Resize(size.cx, size.cy, chrome::kDesktop);
  else
    std::fill(screen.pixels.begin(), screen.pixels.end(), chrome::kDesktop);
  for (TWindow* w : TopLevelWindows()) Blit(*w, screen, screen.Bounds());
}

TWindow* WindowFromPoint(TPoint p) {
  std::vector<TWindow*> tops = TopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (!((*it)->Attr.ExStyle & WS_EX_TRANSPARENT) && (*it)->GetWindowRect().Contains(p)) return Deepest(*it, p);
  return nullptr;
}
