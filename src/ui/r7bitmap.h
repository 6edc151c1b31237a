// The cell-drawing canvas: an 8-bit picture that draws in eight basic colours
// (points, lines and boxes of the castle map and the battle board) and lays
// out panels in cells of 8 x 4 pixels (80 x 100 cells on 640 x 400).
//
// Everything is cut to the canvas.
#pragma once
#include <cstdint>

#include "ui/bitmap8.h"

// Basic colour numbers: bit 0 blue, bit 1 red, bit 2 green.
enum BasicColor : int { kBasicBlack = 0, kBasicBlue, kBasicRed, kBasicPink, kBasicGreen, kBasicCyan, kBasicYellow, kBasicWhite };

// The RGB searched for each basic colour.
struct BasicRgb {
  uint8_t r, g, b;
};
inline constexpr BasicRgb kBasicRgb[8] = {{0, 0, 0},     {0, 0, 192},   {208, 80, 80}, {240, 160, 192},
                                          {64, 144, 64}, {0, 208, 208}, {208, 208, 0}, {255, 255, 255}};

// Six 16 x 16 tiles in basic colours: three bit planes of 16 rows x 2 bytes.
inline constexpr int kTileBytes = 96;
extern const uint8_t* const Tile00;

// The tile that covers the screen between scenes (0 at system start).
extern uint8_t LEVEL_TILE;

class R7BitMap : public BitMap8 {
 public:
  using BitMap8::BitMap8;

  // Looks up the eight basic colours in the colour table; call once the table
  // is final.
  void EntryBasicPalette();
  uint8_t Basic(int color) const { return basic[color & 7]; }

  void Pixel(int x, int y, int color);
  void line(int x1, int y1, int x2, int y2, int color);
  // The line XORed with the low byte of value (a raw value, not a colour).
  void xline(int x1, int y1, int x2, int y2, int value);
  void box(int x1, int y1, int x2, int y2, int color);
  void xbox(int x1, int y1, int x2, int y2, int value);
  void boxf(int x1, int y1, int x2, int y2, int color);
  void gcls();

  // Cell layout.
  void tbox(int cx, int cy, int cw, int ch, int c);
  void pboxf(int cx, int cy, int cw, int ch, int tile);
  void screen_clear();
  void display_box(int cx, int cy, int cw, int ch, int c);
  void display_window(int cx, int cy, int cw, int ch, int c);

  uint8_t basic[8] = {};
};
