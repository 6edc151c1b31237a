// 8-bit picture output to 32-bit surfaces, through each picture's own colours.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/gfx/gdi.h"
#include "platform/gfx/raster.h"

namespace {
// The picture's colour table as surface pixels (its reserved bytes left out).
std::array<uint32_t, 256> PixelsOf(const TDib& dib) {
  std::array<uint32_t, 256> pixels;
  const RGBQUAD* c = dib.GetColors();
  for (size_t i = 0; i < 256; ++i)
    pixels[i] = TColor(c[i].rgbRed, c[i].rgbGreen, c[i].rgbBlue).Pixel();
  return pixels;
}

// One run of indices as pixels. Eight are looked up before any is stored:
// plain loads and stores, which run faster than the packed form the
// compiler would make of a one-at-a-time loop.
[[gnu::noinline]] void IndicesToPixels(uint32_t* to, const uint8_t* from, int n, const std::array<uint32_t, 256>& pixelOf) {
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    uint32_t p[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) p[k] = pixelOf[from[x + k]];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) to[x + k] = p[k];
  }
  for (; x < n; ++x) to[x] = pixelOf[from[x]];
}
}  // namespace

const uint32_t* TDib::PixelRow(int y, int left, int right) const {
  const size_t row = size_t(MemoryRow(y));
  if (pixels_.empty()) {
    pixels_.resize(size_t(width_) * size_t(Height()));
    rowsMade_.assign(size_t(Height()), RowMade{});
  }
  uint32_t* to = pixels_.data() + row * size_t(width_);
  const uint8_t* from = bits_.data() + row * size_t(stride_);
  RowMade& made = rowsMade_[row];
  if (made.version != version_) made = {version_, left, left};
  if (left < made.left || right > made.right) {
    if (pixelOfVersion_ != version_) {
      pixelOf_ = PixelsOf(*this);
      pixelOfVersion_ = version_;
    }
    // The converted columns stay one run: what lies between it and the new ones joins it.
    if (left < made.left) IndicesToPixels(to + left, from + left, made.left - left, pixelOf_), made.left = left;
    if (right > made.right) IndicesToPixels(to + made.right, from + made.right, right - made.right, pixelOf_), made.right = right;
  }
  return to;
}

int TDC::PutDib(const Sampler& s, const TDib& dib, int firstRow, int endRow, uint32_t rop) {
  if (!s.Valid()) return 0;
  firstRow = std::max(firstRow, 0);
  endRow = std::min(endRow, dib.Height());
  // Destination columns inside the clip, and rows likewise.
  const TRect clip = Writable();
  const int left = std::max(s.dst.left, clip.left - origin_.x);
  const int right = std::min(s.dst.right, clip.right - origin_.x);
  const int top = std::max(s.dst.top, clip.top - origin_.y);
  const int bottom = std::min(s.dst.bottom, clip.bottom - origin_.y);
  int rows = 0;
  std::optional<std::array<uint32_t, 256>> pixelOf;  // for the rows drawn through the table
  for (int y = top; y < bottom; ++y) {
    const int fy = s.SourceY(y);
    if (fy < firstRow || fy >= endRow) continue;  // past the picture: nothing to read
    ++rows;
    const int ty = y + origin_.y;
    const uint8_t* from = dib.ScreenRow(fy);
    uint32_t* to = target_->Row(ty) + origin_.x;
    if (!s.mirrorX && s.sw == s.dst.Width() && rop == SRCCOPY) {
      // 1:1 across: the columns inside the picture in one run.
      const int shift = s.sx - s.dst.left;
      const int runLeft = std::max(left, -shift), runRight = std::min(right, dib.Width() - shift);
      if (runLeft < runRight)
        std::copy_n(dib.PixelRow(fy, runLeft + shift, runRight + shift) + runLeft + shift, runRight - runLeft,
                    to + runLeft);
      continue;
    }
    if (!pixelOf) pixelOf = PixelsOf(dib);
    for (int x = left; x < right; ++x) {
      const int fx = s.SourceX(x);
      if (fx < 0 || fx >= dib.Width()) continue;
      to[x] = ApplyRop(rop, to[x], (*pixelOf)[from[fx]]);
    }
  }
  return rows;
}

int TDC::StretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const TDib& dib,
                       unsigned /*usage*/, uint32_t rop) {
  // Source rows are counted from the bottom: the top of the block is row
  // height - (sy + sh) counted from the top.
  return PutDib(Sampler::Make(dx, dy, dw, dh, sx, dib.Height() - (sy + sh), sw, sh), dib, 0, dib.Height(), rop);
}

int TDC::SetDIBitsToDevice(int dx, int dy, int w, int h, int sx, int sy, int startScan, int numScans,
                           const TDib& dib, unsigned /*usage*/) {
  if (w <= 0 || h <= 0 || numScans <= 0) return 0;
  const int height = dib.Height();
  return PutDib(Sampler::Make(dx, dy, w, h, sx, height - (sy + h), w, h), dib, height - (startScan + numScans),
                height - startScan, SRCCOPY);
}

int TDC::DrawDib(const TRect& dst, const TDib& dib, const TRect& src) {
  return PutDib(Sampler::Make(dst.left, dst.top, dst.Width(), dst.Height(), src.left, src.top, src.Width(),
                              src.Height()),
                dib, 0, dib.Height(), SRCCOPY);
}

int TDC::DrawDib(TPoint at, const TDib& dib) { return DrawDib(TRect(at, dib.Size()), dib, TRect({0, 0}, dib.Size())); }
