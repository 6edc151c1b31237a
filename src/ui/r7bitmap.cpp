// The cell-drawing canvas.
#include "ui/r7bitmap.h"

#include <algorithm>

#include "world/game_state.h"

// Draws in an 8-bit picture with eight basic colour numbers, which Basic turns into palette
// indices. EntryBasicPalette fills that table and has to run first, as every number maps to index
// 0 until then. The panel methods count in cells of 8 x 4 pixels, and display_box and
// display_window lay their edges over a tbox filling.
uint8_t LEVEL_TILE = 0;
GAME_STATE(LEVEL_TILE);

namespace {
// Plane p, row r, byte b of tile t.
constexpr int TileByte(int p, int r, int b) { return p * 32 + r * 2 + b; }
}  // namespace

void R7BitMap::EntryBasicPalette() {
  for (int i = 0; i < 8; ++i) basic[i] = GetSamePalette(kBasicRgb[i].r, kBasicRgb[i].g, kBasicRgb[i].b);
}

void R7BitMap::Pixel(int x, int y, int color) {
  if (uint8_t* p = At(x, y)) *p = Basic(color);
}

void R7BitMap::line(int x1, int y1, int x2, int y2, int color) { Line(x1, y1, x2, y2, Basic(color)); }

// XOR undoes itself: the same line drawn again with the same value restores the picture.
void R7BitMap::xline(int x1, int y1, int x2, int y2, int value) {
  const uint8_t v = uint8_t(value);
  ForEachLinePixel(x1, y1, x2, y2, [v](uint8_t& p) { p ^= v; });
}

void R7BitMap::box(int x1, int y1, int x2, int y2, int color) { DrawRect(x1, y1, x2, y2, Basic(color)); }

void R7BitMap::xbox(int x1, int y1, int x2, int y2, int value) {
  xline(x1, y1, x2, y1, value);
  xline(x2, y1, x2, y2, value);
  xline(x2, y2, x1, y2, value);
  xline(x1, y2, x1, y1, value);
}

void R7BitMap::boxf(int x1, int y1, int x2, int y2, int color) { FillRect(x1, y1, x2, y2, Basic(color)); }

void R7BitMap::gcls() { boxf(0, 0, Width() - 1, Height() - 1, kBasicBlack); }

void R7BitMap::tbox(int cx, int cy, int cw, int ch, int c) {
  const uint8_t solid[2] = {0xFF, 0xFF}, checker[2] = {0xAA, 0x55};
  const uint8_t* pattern = (c & 8) ? checker : solid;
  // Bit 3 of c picks the checker and the low three bits the colour: 12 is a green checker, 8 a
  // blue one, 0 solid black.
  const int color = (c & 7) ? (c & 7) : (c == 8 ? kBasicBlue : kBasicBlack);
  const uint8_t on = Basic(color);
  const TRect r = TRect(8 * cx, 4 * cy, 8 * (cx + cw), 4 * (cy + ch)) & TRect(0, 0, Width(), Height());
  for (int y = r.top; y < r.bottom; ++y) {
    // The pattern row follows the stored row, not the screen row.
    const uint8_t bits = pattern[MemoryRow(y) & 1];
    uint8_t* row = ScreenRow(y);
    // The gaps of the checker get raw index 0, not Basic(kBasicBlack).
    for (int x = r.left; x < r.right; ++x) row[x] = (bits >> (7 - (x & 7))) & 1 ? on : 0;
  }
}

void R7BitMap::pboxf(int cx, int cy, int cw, int ch, int tile) {
  if (tile < 0 || tile >= 6) return;
  const uint8_t* t = Tile00 + tile * kTileBytes;
  for (int j = 0; j < 4 * ch; ++j) {
    const int y = 4 * cy + j;
    if (y < 0 || y >= Height()) continue;
    const int tr = MemoryRow(y) % 16;
    uint8_t* row = ScreenRow(y);
    for (int i = 0; i < cw; ++i) {
      // The byte column restarts at the rectangle's left edge.
      const int b = i % 2;
      const uint8_t p0 = t[TileByte(0, tr, b)], p1 = t[TileByte(1, tr, b)], p2 = t[TileByte(2, tr, b)];
      for (int k = 0; k < 8; ++k) {
        const int x = 8 * (cx + i) + k;
        if (x < 0 || x >= Width()) continue;
        const int bit = 7 - k;
        // One bit from each plane: 1, 0 and 1 give 1 + 4 = 5, cyan.
        const int n = ((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) | (((p2 >> bit) & 1) << 2);
        row[x] = Basic(n);
      }
    }
  }
}

void R7BitMap::screen_clear() { pboxf(0, 0, 80, 100, LEVEL_TILE); }

void R7BitMap::display_box(int cx, int cy, int cw, int ch, int c) {
  tbox(cx, cy, cw, ch, c);
  const int L = 8 * cx, T = 4 * cy, R = 8 * (cx + cw) - 1, B = 4 * (cy + ch) - 1;
  box(L, T, R, B, kBasicWhite);
  // Drawn after the white frame, so black replaces it at the right and bottom.
  line(R, T, R, B, kBasicBlack);
  line(L, B, R, B, kBasicBlack);
}

void R7BitMap::display_window(int cx, int cy, int cw, int ch, int c) {
  tbox(cx, cy, cw, ch, c);
  const int L = 8 * cx, T = 4 * cy, R = 8 * cx + 8 * cw - 1, B = 4 * cy + 4 * ch - 1;
  // The black frame sits one pixel right and down; the white one drawn after it stays whole,
  // leaving black inside the top and left and outside the right and bottom.
  box(L + 1, T + 1, R, B, kBasicBlack);
  box(L, T, R - 1, B - 1, kBasicWhite);
}
