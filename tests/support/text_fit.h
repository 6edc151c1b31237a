// Checks by pixels that a window's texts fit it: a caption shows whole inside its
// bar, and the text a window draws over its picture stays clear of the window's
// border and of the labels the picture carries.
//
//   EXPECT_TRUE(textfit::CaptionShowsWhole(frame));
//   const Surface& painted = client->GetSurface();
//   const Surface bare = textfit::PictureOnly(*client->Background(), {painted.width, painted.height});
//   EXPECT_TRUE(textfit::TextClearOfBorderAndLabels(painted, bare, {2, 22, 42}));
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/gdi.h"
#include "platform/gfx/png.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "platform/window_system.h"
#include "support/test_folders.h"
#include "ui/bitmap8.h"
#include "ui/ui_hooks.h"

namespace textfit {

// The pixels of one colour in r of s, and the box they fill (empty: none).
struct Ink {
  TRect box;
  std::vector<TPoint> points;  // relative to box's top-left
};

inline Ink InkOf(const Surface& s, TRect r, uint32_t colour) {
  Ink ink;
  std::vector<TPoint> at;
  r = r & s.Bounds();
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (s.At(x, y) == colour) at.push_back({x, y});
  if (at.empty()) return ink;
  ink.box = {at[0].x, at[0].y, at[0].x + 1, at[0].y + 1};
  for (const TPoint& p : at) ink.box = ink.box | TRect{p.x, p.y, p.x + 1, p.y + 1};
  for (const TPoint& p : at) ink.points.push_back({p.x - ink.box.left, p.y - ink.box.top});
  return ink;
}

inline bool SameShape(const Ink& a, const Ink& b) {
  return a.box.Width() == b.box.Width() && a.box.Height() == b.box.Height() && a.points == b.points;
}

// The title drawn whole, unclipped, in the bold fixed face of that height.
inline Ink TitleInk(const char* title, int height) {
  const TFont font(kFaceFixedGothic, height, 0, 0, 0, FW_BOLD);
  Surface s(int(std::strlen(title)) * font.CellWidth() + 8, height + 8);
  TDC dc(s);
  dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  dc.TextOut(4, 4, title);
  return InkOf(s, s.Bounds(), 0xFFFFFF);
}

// The window's title in its caption bar is the whole title in one of the caption
// faces (16, 14 or 12 px), with a clear row of the bar above and below it.
inline ::testing::AssertionResult CaptionShowsWhole(const TWindow& w) {
  const int cap = w.CaptionHeight();
  if (cap == 0) return ::testing::AssertionFailure() << "no caption";
  const int t = w.ClientRectInWindow().left;  // the frame's thickness
  TRect bar{t, t, w.Attr.W - t, t + cap - 1};
  if (const TRect close = chrome::CloseBoxRect(w); !close.IsEmpty()) bar.right = close.left;
  const uint32_t colour = w.CaptionLooksActive() ? 0xFFFFFF : 0xC0C0C0;
  const Ink shown = InkOf(w.GetSurface(), bar, colour);
  if (shown.points.empty()) return ::testing::AssertionFailure() << "no title in the bar";
  if (shown.box.top <= bar.top || shown.box.bottom >= bar.bottom)
    return ::testing::AssertionFailure() << "title rows " << shown.box.top << ".." << shown.box.bottom - 1
                                         << " reach the edge of bar rows " << bar.top << ".." << bar.bottom - 1;
  for (int height : {16, 14, 12})
    if (SameShape(shown, TitleInk(w.GetCaption(), height))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the title shows cut: " << shown.box.Width() << " x "
                                       << shown.box.Height() << " pixels of ink, not the whole title";
}

// The picture alone as the window paints it, at `at` in a surface of the size given.
inline Surface PictureOnly(const BitMap8& picture, TSize size, TPoint at = {}) {
  Surface s(size.cx, size.cy);
  TDC dc(s);
  RealizeGlobalPalette(dc);
  const int w = picture.GetWidth(), h = picture.GetHeight();
  const_cast<BitMap8&>(picture).Display(dc, 0, 0, w - 1, h - 1, at.x, at.y, at.x + w - 1, at.y + h - 1);
  return s;
}

// The part r of s as a surface of its own.
inline Surface Part(const Surface& s, TRect r) {
  r = r & s.Bounds();
  Surface out(r.Width(), r.Height());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.Set(x, y, s.At(r.left + x, r.top + y));
  return out;
}

inline int Luminance(uint32_t p) { return int((p >> 16 & 0xFF) * 3 + (p >> 8 & 0xFF) * 6 + (p & 0xFF)) / 10; }

// The text of painted (its pixels that differ from the bare picture) on the lines
// starting at the tops given, each lineHeight tall:
// - keeps `border` pixels clear of every edge of the surface;
// - keeps at least `gap` pixels clear, across the line, of the picture's labels:
//   its pixels standing out from the line's ground (far from its middle brightness),
//   of which every line must hold some.
inline ::testing::AssertionResult TextClearOfBorderAndLabels(const Surface& painted, const Surface& bare,
                                                             const std::vector<int>& lineTops,
                                                             int lineHeight = 16, int border = 2, int gap = 4) {
  if (painted.width != bare.width || painted.height != bare.height)
    return ::testing::AssertionFailure() << "surfaces of different sizes";
  const int w = painted.width, h = painted.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (painted.At(x, y) != bare.At(x, y) && (x < border || y < border || x >= w - border || y >= h - border))
        return ::testing::AssertionFailure() << "text at " << x << "," << y << " within " << border
                                             << " pixels of the border";
  for (int top : lineTops) {
    std::vector<int> lum;
    for (int y = top; y < top + lineHeight; ++y)
      for (int x = border; x < w - border; ++x) lum.push_back(Luminance(bare.At(x, y)));
    std::nth_element(lum.begin(), lum.begin() + long(lum.size() / 2), lum.end());
    const int ground = lum[lum.size() / 2];
    std::vector<bool> text(static_cast<size_t>(w)), label(static_cast<size_t>(w));
    for (int y = top; y < top + lineHeight; ++y)
      for (int x = border; x < w - border; ++x) {
        if (painted.At(x, y) != bare.At(x, y)) text[size_t(x)] = true;
        if (std::abs(Luminance(bare.At(x, y)) - ground) > 64) label[size_t(x)] = true;
      }
    if (std::find(label.begin(), label.end(), true) == label.end())
      return ::testing::AssertionFailure() << "no label found on the line at y " << top;
    for (int x = 0; x < w; ++x) {
      if (!text[size_t(x)]) continue;
      for (int d = -gap; d <= gap; ++d)
        if (x + d >= 0 && x + d < w && label[size_t(x + d)])
          return ::testing::AssertionFailure() << "text at x " << x << " of the line at y " << top
                                               << " runs into a label at x " << x + d;
    }
  }
  return ::testing::AssertionSuccess();
}

// Where the screenshots of these tests go: <build>/screenshots/<Suite>.<Test>/<name>.
inline std::filesystem::path ShotFile(const char* name) { return ScreenshotFolder() / name; }

}  // namespace textfit
