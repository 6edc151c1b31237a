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

// The parts of the screen no window has covered yet, as the windows are laid
// on it from the front window back.
class Uncovered {
 public:
  explicit Uncovered(const TRect& area) {
    if (!area.IsEmpty()) parts_.push_back(area);
  }
  const std::vector<TRect>& Parts() const { return parts_; }
  // Takes r away: each part it cuts leaves up to four bands around it.
  void Cover(const TRect& r) {
    std::vector<TRect> left;
    for (const TRect& p : parts_) {
      const TRect cut = p & r;
      if (cut.IsEmpty()) {
        left.push_back(p);
        continue;
      }
      const TRect bands[] = {{p.left, p.top, p.right, cut.top},
                             {p.left, cut.bottom, p.right, p.bottom},
                             {p.left, cut.top, cut.left, cut.bottom},
                             {cut.right, cut.top, p.right, cut.bottom}};
      for (const TRect& b : bands)
        if (!b.IsEmpty()) left.push_back(b);
    }
    parts_.swap(left);
  }

 private:
  std::vector<TRect> parts_;
};

// Lays a window inside clip: its children (the last made in front) first,
// then its own surface where nothing in front has covered it. Each screen
// pixel is written once, by the window in front there.
void Lay(const TWindow& w, Surface& screen, const TRect& clip, Uncovered& open) {
  const Surface& src = w.GetSurface();
  const TRect wr = w.GetWindowRect();
  const TRect c = w.ClientRectInWindow().OffsetBy(wr.left, wr.top) & clip;
  const auto& kids = w.Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if ((*it)->IsChild() && (*it)->IsWindowVisible()) Lay(**it, screen, c, open);
  const TRect mine = TRect(wr.left, wr.top, wr.left + src.width, wr.top + src.height) & wr & clip;
  if (mine.IsEmpty()) return;
  for (const TRect& p : open.Parts()) {
    const TRect r = p & mine;
    for (int y = r.top; y < r.bottom; ++y)
      std::copy_n(src.Row(y - wr.top) + (r.left - wr.left), r.Width(), screen.Row(y) + r.left);
  }
  open.Cover(mine);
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

// A window made or sized is filled only when its picture is next used (drawn
// into, painted or shown): one fill for a new window however often it is
// sized on the way, none for a window that is never shown or drawn into.
void TWindow::ResizeSurface() {
  surfaceStale_ = true;
  WindowSystem::Get().screenDirty = true;
}

void TWindow::FillSurface() {
  if (!surfaceStale_) return;
  surfaceStale_ = false;
  surface_.Resize(Attr.W, Attr.H, hasBkgnd_ ? bkgnd_.Pixel() : chrome::kFace);
  DrawChrome();
}

void TWindow::DrawChrome() {
  // A picture still to be filled gets its frame with the fill.
  if (handle_ && !surfaceStale_) {
    chromeLookedActive_ = CaptionLooksActive();
    chrome::Draw(*this);
  }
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
    TDC dc(GetSurface(), c.TopLeft(), clip);
    stillToErase = SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc)) == 0;
    if (!handle_) return;
  }
  TDC dc(GetSurface(), c.TopLeft(), clip);
  Paint(dc, stillToErase, rect);
  // Some painters draw the whole window whatever the clip.
  WindowSystem::Get().Damage(GetWindowRect());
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
  if (screen.width != size.cx || screen.height != size.cy) screen.Resize(size.cx, size.cy, chrome::kDesktop);
  ComposeScreen(screen, screen.Bounds());
}

void ComposeScreen(Surface& screen, const TRect& area) {
  const TSize size = ScreenSize();
  if (screen.width != size.cx || screen.height != size.cy) return ComposeScreen(screen);
  Uncovered open(area & screen.Bounds());
  const std::vector<TWindow*> tops = TopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) Lay(**it, screen, screen.Bounds(), open);
  for (const TRect& p : open.Parts())
    for (int y = p.top; y < p.bottom; ++y) std::fill_n(screen.Row(y) + p.left, p.Width(), chrome::kDesktop);
}

TWindow* WindowFromPoint(TPoint p) {
  std::vector<TWindow*> tops = TopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (!((*it)->Attr.ExStyle & WS_EX_TRANSPARENT) && (*it)->GetWindowRect().Contains(p)) return Deepest(*it, p);
  return nullptr;
}

std::vector<TRect> ShownParts(const TWindow& w, const TRect& area) {
  Uncovered open(area & w.GetWindowRect());
  const std::vector<TWindow*> tops = TopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend() && *it != &w; ++it)
    if (!((*it)->Attr.ExStyle & WS_EX_TRANSPARENT)) open.Cover((*it)->GetWindowRect());
  return open.Parts();
}
