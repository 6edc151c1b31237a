// Block transfer between 8-bit pictures, cut to both of them.
#include <algorithm>
#include <cstring>

#include "ui/bitmap8.h"

void DibCopyBlt8(uint8_t* dst, int w, int rows, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride) {
  if (w <= 0 || rows <= 0) return;
  for (ptrdiff_t r = 0; r < rows; ++r) std::memmove(dst + r * dstStride, src + r * srcStride, size_t(w));
}

void DibSpriteBlt8(uint8_t* dst, int w, int rows, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                   uint8_t key) {
  if (w <= 0 || rows <= 0) return;
  for (ptrdiff_t r = 0; r < rows; ++r) {
    uint8_t* d = dst + r * dstStride;
    const uint8_t* s = src + r * srcStride;
    // Every destination byte is written (with itself where the key shows):
    // the same bytes as a skip, in a loop the compiler runs 16 bytes a step.
    for (int i = 0; i < w; ++i) d[i] = s[i] == key ? d[i] : s[i];
  }
}

void MultiBlt(TDib& dst, int mode, int x, int y, const TDib& src, int w, int h, uint8_t key) {
  if (w == 0) w = src.Width();
  if (h == 0) h = src.Height();
  // A block larger than the source (a size taken from a table for a picture
  // read from a file) is cut to the source.
  w = std::min(w, src.Width());
  h = std::min(h, src.Height());
  if (w <= 0 || h <= 0) return;
  const TRect block = TRect(x, y, x + w, y + h) & TRect(0, 0, dst.Width(), dst.Height());
  if (block.IsEmpty()) return;
  const int cw = block.Width(), ch = block.Height();
  // The block is read as a bottom-up picture h rows high: its top row is the
  // source's screen row Height - h, so a reduced h takes the bottom rows.
  const int srcTop = src.Height() - h + (block.top - y);
  const int srcLeft = block.left - x;
  // From the block's bottom row upwards, as the stored rows run.
  const int last = ch - 1;
  dst.RowsChanged(block.top, block.bottom);
  uint8_t* d = dst.ScreenRow(block.top + last) + block.left;
  const uint8_t* s = src.ScreenRow(srcTop + last) + srcLeft;
  const ptrdiff_t dStep = ch > 1 ? dst.ScreenRow(block.top + last - 1) - dst.ScreenRow(block.top + last) : 0;
  const ptrdiff_t sStep = ch > 1 ? src.ScreenRow(srcTop + last - 1) - src.ScreenRow(srcTop + last) : 0;
  if (mode == 0)
    DibCopyBlt8(d, cw, ch, dStep, s, sStep);
  else
    DibSpriteBlt8(d, cw, ch, dStep, s, sStep, key);
}
