// The game's 8-bit pictures: making them, pixel transfer, colour table and
// drawing in raw indices.
#include "ui/bitmap8.h"

#include <algorithm>
#include <cstring>

namespace {
// Cuts a block so that it lies inside both a w1 x h1 destination and a
// w2 x h2 source; false when nothing is left.
bool ClipBlock(int& dx, int& dy, int dw, int dh, int& sx, int& sy, int sw, int sh, int& w, int& h) {
  // Trims one axis, moving both starts together so that each source pixel keeps its destination.
  // With d = -3, s = 0 and len = 10, the copy starts at d = 0, s = 3 with 7 pixels left. The
  // length can end up negative, which the caller's final test treats as nothing to draw.
  auto axis = [](int& d, int dSize, int& s, int sSize, int& len) {
    if (d < 0) s -= d, len += d, d = 0;
    if (s < 0) d -= s, len += s, s = 0;
    len = std::min({len, dSize - d, sSize - s});
  };
  axis(dx, dw, sx, sw, w);
  axis(dy, dh, sy, sh, h);
  return w > 0 && h > 0;
}
}  // namespace

BitMap8::BitMap8(int width, int height) : TDib(width, height, 256) {}

BitMap8::BitMap8(TDib&& dib) : TDib(std::move(dib)) {}

// Gives null outside the picture, so callers must test the result before using it.
uint8_t* BitMap8::At(int x, int y) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return nullptr;
  return ScreenRow(y) + x;
}

// ---- Pixel transfer ------------------------------------------------------------------------

void BitMap8::CopyBlock(int dx, int dy, const TDib& src, int sx, int sy, int w, int h, int colorOffset) {
  // A size of 0 stands for the full source size. It is filled in before clipping, so with sx above
  // 0 the excess is cut off again.
  if (w == 0) w = src.Width();
  if (h == 0) h = src.Height();
  if (!ClipBlock(dx, dy, Width(), Height(), sx, sy, src.Width(), src.Height(), w, h)) return;
  for (int r = 0; r < h; ++r) {
    uint8_t* d = ScreenRow(dy + r) + dx;
    const uint8_t* s = src.ScreenRow(sy + r) + sx;
    // The sum wraps within 0..255: index 250 with offset 16 becomes 10.
    for (int i = 0; i < w; ++i) {
      // The skip colour is compared after the offset.
      const int v = (s[i] + colorOffset) & 0xFF;
      if (v != skip_) d[i] = uint8_t(v);
    }
  }
}

// Copies whole rows with no skip colour and no offset, so every index is overwritten, the skip
// colour included.
void BitMap8::SpeedCopyBlock(int dx, int dy, const TDib& src, int sx, int sy, int w, int h) {
  if (w == 0) w = src.Width();
  if (h == 0) h = src.Height();
  if (!ClipBlock(dx, dy, Width(), Height(), sx, sy, src.Width(), src.Height(), w, h)) return;
  for (int r = 0; r < h; ++r) std::memmove(ScreenRow(dy + r) + dx, src.ScreenRow(sy + r) + sx, size_t(w));
}

// Here a width or height of 0 is not replaced by the full size; nothing is copied.
void BitMap8::CopyBlock(int dx, int dy, int sx, int sy, int w, int h) {
  if (!ClipBlock(dx, dy, Width(), Height(), sx, sy, Width(), Height(), w, h)) return;
  // Pixel by pixel in reading order: an overlapping copy smears forward.
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < w; ++i) {
      // Each pixel is read only after the earlier ones are written. Copying two pixels one place
      // right in a row 1 2 3 gives 1 1 1, provided 1 is not the skip colour.
      const uint8_t v = ScreenRow(sy + r)[sx + i];
      if (v != skip_) ScreenRow(dy + r)[dx + i] = v;
    }
}

// An exception while loading or drawing is turned into false. With copyPalette, only as many
// colours as the file has are replaced; later entries stay.
bool BitMap8::PutBmp(const char* file, int x, int y, bool copyPalette) {
  try {
    const BitMap8 pic(file);
    MultiBlt(0, x, y, pic, pic.Width(), pic.Height(), 0);
    if (copyPalette)
      for (int i = 0; i < pic.NumColors(); ++i) GetColors()[i] = pic.GetColors()[i];
    return true;
  } catch (...) {
    return false;
  }
}

// ---- Colour table --------------------------------------------------------------------------

void BitMap8::SetPalette(int index, uint8_t r, uint8_t g, uint8_t b) { SetColor(index, TColor(r, g, b)); }

// A source index outside 0..255 is skipped without closing the gap: with index 10 and first -2,
// source colour 0 lands at 12.
void BitMap8::SetPalette(int index, const TDib& dib, int first, int n) {
  if (index > 255) return;
  for (int i = 0; i < n; ++i) {
    const int from = first + i;
    if (from < 0 || from > 255) continue;
    SetColor(index + i, dib.GetColor(from));
  }
}

void BitMap8::SetPalette(int index, const TPalette& palette, int first, int n) {
  if (index > 255) return;
  for (int i = 0; i < n; ++i) {
    PALETTEENTRY e;
    // An entry the palette cannot supply leaves the old colour in its place.
    if (palette.GetPaletteEntries(first + i, 1, &e) != 1) continue;
    SetColor(index + i, TColor(e.peRed, e.peGreen, e.peBlue));
  }
}

uint8_t BitMap8::GetSamePalette(uint8_t r, uint8_t g, uint8_t b) const {
  // The start value 0x30000 (196608) exceeds the greatest possible squared distance, 3 × 255² =
  // 195075, so the first entry always replaces it. Among equally near colours the lowest index
  // wins, as only a smaller distance counts.
  int best = 0x30000, bestIndex = 0;
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& c = GetColors()[i];
    const int dr = r - c.rgbRed, dg = g - c.rgbGreen, db = b - c.rgbBlue;
    const int d = dr * dr + dg * dg + db * db;
    if (d == 0) return uint8_t(i);
    if (d < best) best = d, bestIndex = i;
  }
  return uint8_t(bestIndex);
}

// ---- Drawing in raw indices ----------------------------------------------------------------

void BitMap8::Line(int x1, int y1, int x2, int y2, uint8_t color) {
  ForEachLinePixel(x1, y1, x2, y2, [color](uint8_t& p) { p = color; });
}

// Both corner points belong to the frame.
void BitMap8::DrawRect(int x1, int y1, int x2, int y2, uint8_t color) {
  Line(x1, y1, x2, y1, color);
  Line(x2, y1, x2, y2, color);
  Line(x2, y2, x1, y2, color);
  Line(x1, y2, x1, y1, color);
}

void BitMap8::FillRect(int x1, int y1, int x2, int y2, uint8_t color) {
  // Corners may come in either order and are both filled, hence the + 1: x from 3 to 5 covers
  // three pixels. Cutting to the picture keeps memset inside each row.
  const TRect r = TRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1) &
                  TRect(0, 0, Width(), Height());
  for (int y = r.top; y < r.bottom; ++y) std::memset(ScreenRow(y) + r.left, color, size_t(r.Width()));
}
