// The window frame in the look of Windows 95: grey 3D borders, a navy caption
// bar with white bold text and the caption buttons.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/frame.h"
#include "platform/gfx/gdi.h"
#include "platform/menu_loop.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace chrome {

// The thickest style wins. WS_CAPTION contains both WS_BORDER and WS_DLGFRAME, so a captioned
// window without WS_THICKFRAME gets the dialog thickness.
int FrameThickness(uint32_t style) {
  if (style & WS_THICKFRAME) return kThickFrame;
  if (style & WS_DLGFRAME) return kDialogFrame;
  if (style & WS_BORDER) return kBorder;
  return 0;
}

// Right and bottom are exclusive, and clipping to the surface lets callers pass rectangles that
// reach beyond it.
void Fill(Surface& s, const TRect& r, uint32_t pixel) {
  const TRect c = r & s.Bounds();
  for (int y = c.top; y < c.bottom; ++y) std::fill_n(s.Row(y) + c.left, c.Width(), pixel);
}

namespace {
void HLine(Surface& s, int x0, int x1, int y, uint32_t p) { Fill(s, {x0, y, x1, y + 1}, p); }
void VLine(Surface& s, int x, int y0, int y1, uint32_t p) { Fill(s, {x, y0, x + 1, y1}, p); }

// One ring of a 3D edge: light top and left, dark bottom and right.
void Ring(Surface& s, const TRect& r, uint32_t light, uint32_t dark) {
  // The light lines stop one pixel short, leaving the top right and bottom left corners to the
  // dark ones: in a ring 10 wide, light covers x 0 to 8 of the top row and dark x 9.
  if (r.IsEmpty()) return;
  HLine(s, r.left, r.right - 1, r.top, light);
  VLine(s, r.left, r.top, r.bottom - 1, light);
  HLine(s, r.left, r.right, r.bottom - 1, dark);
  VLine(s, r.right - 1, r.top, r.bottom, dark);
}

// Rectangles in window coordinates; an empty one means the window has no such button, and drawing
// skips it.
struct Buttons {
  TRect close, max, min;
};

Buttons ButtonRects(const TWindow& w) {
  Buttons b;
  const int cap = w.CaptionHeight();
  if (cap == 0 || !(w.Attr.Style & WS_SYSMENU)) return b;
  const int t = FrameThickness(w.Attr.Style);
  const int h = std::min(kButtonH, cap - 4), bw = std::min(kButtonW, h + 2);
  // The caption's last row is a separator line, so the button is centred in cap - 1 rows: with t
  // 3, cap 19 and h 14, top is 5.
  const int top = t + (cap - 1 - h) / 2;
  const int right = w.Attr.W - t - 2;
  b.close = {right - bw, top, right, top + h};
  // Either style reserves room for both boxes. With right 100 and bw 16, close spans 84 to 100,
  // max 66 to 82 and min 50 to 66.
  if (w.Attr.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
    b.max = b.close.OffsetBy(-bw - 2, 0);
    b.min = b.max.OffsetBy(-bw, 0);
  }
  return b;
}

// A greyed button's glyph is etched: a light copy one pixel down and right
// under a shadow-coloured one.
void DrawButton(Surface& s, const TRect& r, int glyph, bool pushed, bool greyed = false) {
  if (r.IsEmpty()) return;
  Fill(s, r, kFace);
  Bevel(s, r, !pushed);
  const int d = pushed ? 1 : 0;
  const int cx = (r.left + r.right) / 2 + d, cy = (r.top + r.bottom) / 2 + d;
  // Half the glyph's size, at least 2 so that it stays visible on a low button; a height of 14
  // gives 4.
  const int k = std::max(2, (r.Height() - 6) / 2);
  auto draw = [&](int o, uint32_t ink) {
    if (glyph == 0) {  // close: a bold cross
      // Each of the 2k rows gets two runs two pixels wide, one moving right and one left, which
      // mirror each other between cx - k - 1 and cx + k.
      for (int i = -k; i < k; ++i) {
        Fill(s, {cx + i - 1 + o, cy + i + o, cx + i + 1 + o, cy + i + 1 + o}, ink);
        Fill(s, {cx - i - 2 + o, cy + i + o, cx - i + o, cy + i + 1 + o}, ink);
      }
    } else if (glyph == 1) {  // maximise: a box with a thick top
      const TRect box{cx - k - 1 + o, cy - k + o, cx + k + 1 + o, cy + k + 1 + o};
      Ring(s, box, ink, ink);
      HLine(s, box.left, box.right, box.top + 1, ink);
    } else {  // minimise: a bar at the bottom
      Fill(s, {cx - k + o, cy + k - 1 + o, cx + k + o, cy + k + 1 + o}, ink);
    }
  };
  // The light copy must come first, because the shadow-coloured glyph has to cover it where they
  // overlap.
  if (greyed) draw(1, kHilite);
  draw(0, greyed ? kShadow : kDark);
}
}  // namespace

// A plain edge is one ring, a deep one two, the second a pixel further in. Sinking swaps the light
// and dark sides.
void Bevel(Surface& s, const TRect& r, bool raised, bool deep) {
  if (raised) {
    Ring(s, r, deep ? kFace : kHilite, kDark);
    if (deep) Ring(s, r.InflatedBy(-1, -1), kHilite, kShadow);
  } else {
    Ring(s, r, kShadow, kHilite);
    if (deep) Ring(s, r.InflatedBy(-1, -1), kDark, kFace);
  }
}

TRect CloseBoxRect(const TWindow& w) { return ButtonRects(w).close; }

TRect FreeCaptionRect(const TWindow& w) {
  const int cap = w.CaptionHeight();
  if (cap == 0) return {};
  const int t = FrameThickness(w.Attr.Style);
  const Buttons b = ButtonRects(w);
  // Min is the leftmost box whenever it exists, as ButtonRects sets max and min together. Without
  // any button the free part runs to the frame.
  const TRect leftmost = !b.min.IsEmpty() ? b.min : b.close;
  const int right = leftmost.IsEmpty() ? w.Attr.W - t : leftmost.left;
  return {t, t, std::max(t, right), t + cap};
}

// The order matters: the close box lies inside the caption band, so it is tested before Caption.
// The max and min boxes have no test of their own and answer as Caption; whatever is left over is
// Frame.
Hit HitTest(const TWindow& w, TPoint screen) {
  const TRect wr = w.GetWindowRect();
  if (!wr.Contains(screen)) return Hit::None;
  const TPoint p = screen - wr.TopLeft();
  const TRect client = w.ClientRectInWindow();
  if (client.Contains(p)) return Hit::Client;
  if (WindowScrollBarRect(w, SB_VERT).Contains(p)) return Hit::VScroll;
  if (WindowScrollBarRect(w, SB_HORZ).Contains(p)) return Hit::HScroll;
  if (ButtonRects(w).close.Contains(p)) return Hit::Close;
  const int t = FrameThickness(w.Attr.Style), cap = w.CaptionHeight();
  const int menu = w.MenuBarHeight();
  // The menu bar is the strip directly above the client area, so its rows are counted up from
  // client.top.
  if (menu > 0 && p.y >= client.top - menu && p.y < client.top && p.x >= t && p.x < w.Attr.W - t) return Hit::MenuBar;
  if (cap > 0 && p.y >= t && p.y < t + cap && p.x >= t && p.x < w.Attr.W - t) return Hit::Caption;
  return Hit::Frame;
}

void Draw(TWindow& w) {
  Surface& s = w.GetSurface();
  if (s.width == 0 || s.height == 0) return;
  const uint32_t style = w.Attr.Style;
  const TRect all = s.Bounds();
  const int t = FrameThickness(style);
  const TRect client = w.ClientRectInWindow();
  // The frame: everything outside the client area.
  if (t == kBorder) {
    Ring(s, all, kDark, kDark);
  } else if (t > 0) {
    // Four strips around the client area, rather than one fill, leave the client's retained
    // picture untouched. The scroll bars, menu bar and caption are drawn afterwards, over this
    // face colour.
    Fill(s, {0, 0, all.right, client.top}, kFace);
    Fill(s, {0, client.bottom, all.right, all.bottom}, kFace);
    Fill(s, {0, client.top, client.left, client.bottom}, kFace);
    Fill(s, {client.right, client.top, all.right, client.bottom}, kFace);
    Bevel(s, all, true);
  }
  DrawWindowScrollBars(w);
  if (auto* frame = dynamic_cast<TFrameWindow*>(&w)) menudraw::DrawBar(*frame);
  const int cap = w.CaptionHeight();
  if (cap == 0) return;
  const bool active = w.CaptionLooksActive();
  const TRect bar{t, t, all.right - t, t + cap - 1};
  Fill(s, bar, active ? kActiveCaption : kInactiveCaption);
  HLine(s, t, all.right - t, t + cap - 1, kFace);
  const Buttons b = ButtonRects(w);
  // The handle is checked first so that a window without one cannot match an empty pressedButton.
  DrawButton(s, b.close, 0, w.GetHandle() && WindowSystem::Get().pressedButton == w.GetHandle(), w.CloseBoxGreyed());
  // A window with only one of the two boxes shows the other one greyed.
  DrawButton(s, b.max, 1, false, !(w.Attr.Style & WS_MAXIMIZEBOX));
  DrawButton(s, b.min, 2, false, !(w.Attr.Style & WS_MINIMIZEBOX));
  // The title, bold, cut before the buttons.
  TRect textBox = bar;
  textBox.left += 2;
  textBox.right = FreeCaptionRect(w).right - 2;
  if (textBox.IsEmpty()) return;
  const TFont& font = CaptionFont(bar.Height(), textBox.Width(), w.GetCaption());
  TDC dc(s, {0, 0}, textBox);
  dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(active ? TColor::White : TColor::LtGray);
  // The added 1 rounds an odd remainder downwards on the screen: a face 14 high in a bar of 17
  // starts 2 rows down, not 1.
  const int y = bar.top + (bar.Height() - font.GetHeight() + 1) / 2;
  dc.TextOut(textBox.left, y, w.GetCaption());
}

int SmallCaptionHeight(int percent) {
  // Rounds the percentage to the nearest pixel, but never goes below what the smallest face needs:
  // its height, both margins and the separator row that Draw takes off the bar.
  return std::max((kCaption * percent + 50) / 100, kSmallCaptionFace + 2 * kCaptionTextMargin + 1);
}

// Tries the faces from largest to smallest and returns the first that fits in height and width. If
// none fits, the smallest is returned anyway and the title gets cut. The faces are static, so the
// returned reference stays valid.
const TFont& CaptionFont(int barHeight, int width, const char* title) {
  static const TFont faces[] = {TFont(kFaceFixedGothic, 16, 0, 0, 0, FW_BOLD),
                                TFont(kFaceFixedGothic, 14, 0, 0, 0, FW_BOLD),
                                TFont(kFaceFixedGothic, kSmallCaptionFace, 0, 0, 0, FW_BOLD)};
  // Width is reckoned as one cell per byte, so 20 bytes at a cell width of 8 need 160 pixels. A
  // null title counts as empty.
  const int bytes = int(std::strlen(title ? title : ""));
  for (const TFont& f : faces)
    if (f.GetHeight() + 2 * kCaptionTextMargin <= barHeight && bytes * f.CellWidth() <= width) return f;
  return faces[std::size(faces) - 1];
}

}  // namespace chrome

int TWindow::CaptionHeight() const {
  // WS_CAPTION is two bits, so both must be present; a plain non-zero test would give a caption to
  // a window with only WS_BORDER.
  if ((Attr.Style & WS_CAPTION) != WS_CAPTION) return 0;
  return (Attr.ExStyle & WS_EX_TOOLWINDOW) ? chrome::SmallCaptionHeight(chrome::kSmallCaptionPercent)
                                            : chrome::kCaption;
}
