// Device contexts: attributes, fills, lines, pixels and copies between DCs.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/gfx/gdi.h"
#include "platform/gfx/raster.h"

namespace {

// Draws fills, frames, lines, pixels and block copies into a Surface. Callers give logical
// coordinates; origin_ moves them to surface pixels, and the result is cut to the writable area
// before a row is touched, so drawing outside it is silently dropped. ToTarget does this for
// rectangles, PutPixel and SetPixel for single points. Colours go through PixelOf at drawing time,
// which resolves palette entries. Where no pen, brush or font is selected, a default one is used.
const TBrush& DefaultBrush() {
  static const TBrush brush(TColor::White);
  return brush;
}
const TPen& DefaultPen() {
  static const TPen pen(TColor::Black);
  return pen;
}

}  // namespace

TDC::TDC(Surface& target, TPoint origin, TRect clip) { Retarget(target, origin, clip); }

// The clip is in surface coordinates and is not shifted by the origin. Cutting it to the surface's
// bounds keeps row access inside the pixels.
void TDC::Retarget(Surface& target, TPoint origin, TRect clip) {
  target_ = &target;
  origin_ = origin;
  clip_ = clip & target.Bounds();
}

// Replaces the clip and so can widen it again, while IntersectClipRect can only narrow it.
void TDC::SetClip(const TRect& r) { clip_ = r & target_->Bounds(); }

// Takes logical coordinates: with origin (100, 50), {0, 0, 10, 10} becomes {100, 50, 110, 60}
// before the cut.
void TDC::IntersectClipRect(const TRect& r) { clip_ = clip_ & r.OffsetBy(origin_.x, origin_.y); }

uint32_t TDC::PixelOf(TColor c) const {
  // A top byte of 1 makes the low 16 bits an index: 0x01000005 is entry 5, or black when no
  // palette is selected. Other top bytes are ignored.
  switch (c.value >> 24) {
    case 1:  // an entry of the selected palette
      return (palette_ ? palette_->GetColor(int(c.value & 0xFFFF)) : TColor::Black).Pixel();
    default:
      return c.Pixel();
  }
}

// The setters return the previous value, so a caller can put it back afterwards.
TColor TDC::SetTextColor(TColor c) { return std::exchange(textColor_, c); }
TColor TDC::SetBkColor(TColor c) { return std::exchange(bkColor_, c); }
int TDC::SetBkMode(int mode) { return std::exchange(bkMode_, mode == TRANSPARENT ? TRANSPARENT : OPAQUE); }

// Only the address is kept, so the palette must outlive its selection.
void TDC::SelectPalette(const TPalette& p, bool) { palette_ = &p; }

void TDC::RestoreObjects() {
  font_ = nullptr;
  brush_ = nullptr;
  pen_ = nullptr;
  palette_ = nullptr;
}

const TFont& TDC::GetFont() const { return font_ ? *font_ : TFont::Default(); }

void TDC::PutPixel(int x, int y, uint32_t pixel) {
  const TPoint p{x + origin_.x, y + origin_.y};
  if (Writable().Contains(p)) target_->Row(p.y)[p.x] = pixel;
}

TRect TDC::ToTarget(const TRect& r) const { return r.OffsetBy(origin_.x, origin_.y) & Writable(); }

bool TDC::FillRect(const TRect& r, TColor c) {
  const TRect t = ToTarget(r);
  const uint32_t pixel = PixelOf(c);
  for (int y = t.top; y < t.bottom; ++y) std::fill_n(target_->Row(y) + t.left, t.Width(), pixel);
  return true;
}

// A null brush paints nothing and still counts as success.
bool TDC::FillRect(const TRect& r, const TBrush& b) { return b.IsNull() || FillRect(r, b.GetColor()); }

bool TDC::FrameRect(const TRect& r, const TBrush& b) {
  if (r.IsEmpty() || b.IsNull()) return true;
  // The edges lie inside r: for {0, 0, 10, 5} they are rows 0 and 4 and columns 0 and 9.
  FillRect({r.left, r.top, r.right, r.top + 1}, b);
  FillRect({r.left, r.bottom - 1, r.right, r.bottom}, b);
  FillRect({r.left, r.top, r.left + 1, r.bottom}, b);
  FillRect({r.right - 1, r.top, r.right, r.bottom}, b);
  return true;
}

bool TDC::InvertRect(const TRect& r) {
  // Inverting flips the three colour bytes and clears the top one, so a second call on the same
  // area restores the colours.
  const TRect t = ToTarget(r);
  for (int y = t.top; y < t.bottom; ++y)
    for (uint32_t* p = target_->Row(y) + t.left; p != target_->Row(y) + t.right; ++p) *p = ~*p & 0xFFFFFF;
  return true;
}

bool TDC::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const TPen& pen = pen_ ? *pen_ : DefaultPen();
  const TBrush& brush = brush_ ? *brush_ : DefaultBrush();
  // With a visible pen the fill leaves a one-pixel ring for the outline; with a null pen it
  // reaches the edges.
  const int inset = pen.IsNull() ? 0 : 1;
  FillRect({left + inset, top + inset, right - inset, bottom - inset}, brush);
  if (!pen.IsNull()) FrameRect({left, top, right, bottom}, TBrush(pen.GetColor()));
  return true;
}

TPoint TDC::MoveTo(int x, int y) { return std::exchange(pos_, TPoint{x, y}); }

bool TDC::LineTo(int x, int y) {
  const TPen& pen = pen_ ? *pen_ : DefaultPen();
  // The end point is left out, as GDI does, so the next LineTo paints it as its start. The
  // position moves on even with a null pen.
  if (!pen.IsNull()) DrawLine(pos_, {x, y}, pen, false);
  pos_ = {x, y};
  return true;
}

// Bresenham's method with one error term for all directions, which is why dy is kept negative.
// From (0, 0) to (4, 2) it starts with err = 2 and visits (0, 0), (1, 1), (2, 1), (3, 2), then
// reaches the end.
void TDC::DrawLine(TPoint a, TPoint b, const TPen& pen, bool includeEnd) {
  const uint32_t pixel = PixelOf(pen.GetColor());
  // Each step stamps a w by w square: width 3 is centred on the point, width 2 extends it right
  // and down.
  const int w = pen.GetWidth(), half = (w - 1) / 2;
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int stepX = a.x < b.x ? 1 : -1, stepY = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  TPoint p = a;
  for (;;) {
    const bool atEnd = p == b;
    if (atEnd && !includeEnd) break;
    for (int oy = 0; oy < w; ++oy)
      for (int ox = 0; ox < w; ++ox) PutPixel(p.x - half + ox, p.y - half + oy, pixel);
    if (atEnd) break;
    // Taken once before either step, because both tests need the same value; a diagonal move
    // passes both.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      p.y += stepY;
    }
  }
}

TColor TDC::SetPixel(int x, int y, TColor c) {
  const TPoint p{x + origin_.x, y + origin_.y};
  if (!Writable().Contains(p)) return TColor::Black;
  target_->Row(p.y)[p.x] = PixelOf(c);
  // Returns the colour as stored, so a palette entry comes back as plain RGB.
  return TColor::FromPixel(PixelOf(c));
}

TColor TDC::GetPixel(int x, int y) const {
  const TPoint p{x + origin_.x, y + origin_.y};
  // Reading is limited by the surface only, so pixels outside the clip can still be read.
  if (!target_->Bounds().Contains(p)) return TColor::Black;
  return TColor::FromPixel(target_->At(p.x, p.y));
}

bool TDC::BitBlt(int dx, int dy, int w, int h, const TDC& src, int sx, int sy, uint32_t rop) {
  return StretchBlt(dx, dy, w, h, src, sx, sy, w, h, rop);
}

bool TDC::StretchBlt(int dx, int dy, int dw, int dh, const TDC& src, int sx, int sy, int sw, int sh,
                     uint32_t rop) {
  const Surface& from = src.GetSurface();
  const TPoint so = src.GetOrigin();
  // Copies within one surface are kept out because source and target may overlap. Mirrored or
  // scaled blocks need the sampler.
  if (rop == SRCCOPY && dw > 0 && dh > 0 && dw == sw && dh == sh && &from != target_) {
    // 1:1 from another surface: the rows of the block inside both, copied
    // whole. Target pixel (x, y) reads source pixel (x + off.x, y + off.y).
    const TPoint off{sx + so.x - dx - origin_.x, sy + so.y - dy - origin_.y};
    // Moving the source bounds by -off puts them in target coordinates. Copying source column 0 to
    // column 10 with zero origins gives off.x = -10, so a source 50 wide covers target columns 10
    // to 59.
    const TRect t = ToTarget(TRect(dx, dy, dx + dw, dy + dh)) & from.Bounds().OffsetBy(-off.x, -off.y);
    for (int y = t.top; y < t.bottom; ++y)
      std::copy_n(from.Row(y + off.y) + t.left + off.x, t.Width(), target_->Row(y) + t.left);
    return true;
  }
  // Read the source block first, so that a copy within one surface sees the
  // pixels as they were before it.
  const Sampler sampler = Sampler::Make(dx, dy, dw, dh, sx + so.x, sy + so.y, sw, sh);
  if (!sampler.Valid()) return false;
  const TRect t = ToTarget(sampler.dst);
  constexpr uint64_t kInside = uint64_t(1) << 32;  // marks a source pixel inside its surface
  std::vector<uint64_t> block;
  block.reserve(size_t(t.Width()) * size_t(t.Height()));
  for (int y = t.top; y < t.bottom; ++y) {
    // The sampler was built with logical target coordinates, so the origin is taken off again; the
    // source origin is already included.
    const int fy = sampler.SourceY(y - origin_.y);
    for (int x = t.left; x < t.right; ++x) {
      const int fx = sampler.SourceX(x - origin_.x);
      // The mark sits above the 32 pixel bits, so a black source pixel differs from one outside
      // the surface.
      block.push_back(from.Bounds().Contains({fx, fy}) ? kInside | from.At(fx, fy) : 0);
    }
  }
  // This pass must visit the pixels in the same order as the reading pass, since next moves one
  // entry per pixel, including those left untouched.
  auto next = block.begin();
  for (int y = t.top; y < t.bottom; ++y) {
    uint32_t* row = target_->Row(y);
    for (int x = t.left; x < t.right; ++x, ++next)
      if (*next & kInside) row[x] = ApplyRop(rop, row[x], uint32_t(*next));
  }
  return true;
}
