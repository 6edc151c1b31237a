// 8-bit pictures in memory.
#include "platform/gfx/dib.h"

#include <algorithm>
#include <string>

// Makes zeroed pictures and gives bounds-checked access to single pixels and colours; writes also
// mark the affected converted rows stale, so PixelRow converts them again.
TDib::TDib(int width, int height, int numColors) {
  if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide)
    throw BmpError(BmpErrorKind::BadSize,
                   "picture size " + std::to_string(width) + " x " + std::to_string(height) + " is not allowed");
  width_ = width;
  height_ = height;
  // Rows are padded to 4 bytes: a width of 5 gives (40 + 31) / 32 * 4 = 8.
  stride_ = StrideFor(width);
  SetNumColors(numColors);
  bits_.assign(size_t(stride_) * size_t(Height()), 0);
}

uint8_t TDib::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= Height()) return 0;
  return ScreenRow(y)[x];
}

void TDib::SetPixelAt(int x, int y, uint8_t index) {
  if (x < 0 || y < 0 || x >= width_ || y >= Height()) return;
  // The non-const ScreenRow marks just this row stale.
  ScreenRow(y)[x] = index;
}

TColor TDib::GetColor(int index) const {
  if (index < 0 || index > 255) return TColor::Black;
  const RGBQUAD& q = colors_[size_t(index)];
  return TColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

void TDib::SetColor(int index, TColor c) {
  if (index < 0 || index > 255) return;
  // Any row may use this entry, so the whole picture's version moves on.
  Changed();
  colors_[size_t(index)] = RGBQUAD{c.Blue(), c.Green(), c.Red(), 0};
}
