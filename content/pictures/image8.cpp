/*
 * Clips fills and crops to the picture's bounds, and copies pixels with the shared palette into a
 * DIB for writing.
 */
#include "image8.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/dib.h"

namespace content {

void Image8::fill_rect(int x, int y, int rw, int rh, Index i) {
  // With x = -5 and rw = 3, x1 is -2, below x0 = 0; the test before memset stops that becoming a
  // huge size_t.
  const int x0 = std::max(x, 0), x1 = std::min(x + rw, w);
  for (int yy = std::max(y, 0); yy < std::min(y + rh, h); ++yy)
    if (x1 > x0) std::memset(row(yy) + x0, i, size_t(x1 - x0));
}

Image8 Image8::crop(int x, int y, int rw, int rh) const {
  // Parts of the block outside the source keep kOverlayKey.
  Image8 out(rw, rh, kOverlayKey);
  for (int yy = 0; yy < rh; ++yy)
    for (int xx = 0; xx < rw; ++xx)
      if (x + xx >= 0 && y + yy >= 0 && x + xx < w && y + yy < h) out.row(yy)[xx] = at(x + xx, y + yy);
  return out;
}

void write_bmp(const Image8& img, const std::filesystem::path& file) {
  TDib dib(img.w, img.h);
  const auto& pal = global_palette();
  for (int i = 0; i < 256; ++i) dib.SetColor(i, pal[size_t(i)]);
  // Row by row, since DIB rows are padded to four bytes while px is packed.
  for (int y = 0; y < img.h; ++y) std::memcpy(dib.ScreenRow(y), img.row(y), size_t(img.w));
  dib.WriteFile(file);
}

}  // namespace content
