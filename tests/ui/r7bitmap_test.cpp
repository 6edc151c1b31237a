// The cell canvas: basic colours, XOR marks, halftones and tiles.
#include "ui/r7bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A canvas whose table holds the eight basic colours at 146..153, as the
// game's palette does, and a grey ramp elsewhere.
R7BitMap GameCanvas(int w, int h) {
  R7BitMap c(w, h);
  for (int i = 0; i < 146; ++i) c.SetPalette(i, uint8_t(i + 20), uint8_t(i + 21), uint8_t(i + 19));
  for (int i = 0; i < 8; ++i) c.SetPalette(146 + i, kBasicRgb[i].r, kBasicRgb[i].g, kBasicRgb[i].b);
  for (int i = 154; i < 256; ++i) c.SetPalette(i, 0, 0, 0);
  c.EntryBasicPalette();
  return c;
}

// One screen row as colour numbers (basic colours), '.' for index 0, '?' otherwise.
std::string Row(const R7BitMap& c, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x < x1; ++x) {
    const uint8_t v = c.PixelAt(x, y);
    char ch = v == 0 ? '.' : '?';
    for (int n = 0; n < 8; ++n)
      if (v == c.basic[n]) ch = char('0' + n);
    s += ch;
  }
  return s;
}

TEST(R7BitMap, BasicColoursAreFoundInTheTable) {
  R7BitMap c = GameCanvas(4, 4);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.basic[i], 146 + i);
  // An earlier entry of the same colour wins; black at entry 0 is found first.
  c.SetPalette(0, 0, 0, 0);
  c.SetPalette(40, 255, 255, 255);
  c.EntryBasicPalette();
  EXPECT_EQ(c.basic[kBasicBlack], 0);
  EXPECT_EQ(c.basic[kBasicWhite], 40);
  EXPECT_EQ(c.basic[kBasicRed], 148);
}

TEST(R7BitMap, XorMarksUndoThemselvesAndBoxCornersComeBack) {
  R7BitMap c = GameCanvas(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) c.SetPixelAt(x, y, uint8_t(x * 16 + y));
  const R7BitMap before = c;
  c.xline(1, 2, 13, 9, 0x5A);
  c.xline(1, 2, 13, 9, 0x5A);
  EXPECT_EQ(std::vector<uint8_t>(c.GetBits(), c.GetBits() + c.BitsSize()),
            std::vector<uint8_t>(before.GetBits(), before.GetBits() + before.BitsSize()));
  c.xbox(2, 3, 10, 12, 0xFF);
  for (auto [x, y] : {std::pair{2, 3}, {10, 3}, {10, 12}, {2, 12}}) EXPECT_EQ(c.PixelAt(x, y), before.PixelAt(x, y));
  EXPECT_EQ(c.PixelAt(5, 3), uint8_t(before.PixelAt(5, 3) ^ 0xFF));
  EXPECT_EQ(c.PixelAt(2, 7), uint8_t(before.PixelAt(2, 7) ^ 0xFF));
}

TEST(R7BitMap, HalftoneFollowsTheStoredRow) {
  struct Case {
    int c;
    const char* even;  // rows 0 and 1 on an even-height canvas
    const char* odd;   // the same rows on an odd-height one
  } cases[] = {
      {0, "00000000/00000000", "00000000/00000000"},
      {7, "77777777/77777777", "77777777/77777777"},
      {8, ".1.1.1.1/1.1.1.1.", "1.1.1.1./.1.1.1.1"},
      {15, ".7.7.7.7/7.7.7.7.", "7.7.7.7./.7.7.7.7"},
  };
  for (const Case& k : cases)
    for (int h : {8, 9}) {
      R7BitMap c = GameCanvas(16, h);
      c.SetPalette(0, 1, 2, 3);  // index 0 is not basic black here
      c.EntryBasicPalette();
      c.tbox(0, 0, 1, 2, k.c);
      EXPECT_EQ(Row(c, 0, 0, 8) + "/" + Row(c, 1, 0, 8), h % 2 == 0 ? k.even : k.odd) << k.c << " height " << h;
      EXPECT_EQ(Row(c, 0, 8, 9), ".") << "outside the cells";
    }
}

TEST(R7BitMap, TilesAnchorToTheCanvasRowAndTheRectangleEdge) {
  R7BitMap c = GameCanvas(640, 400);
  c.pboxf(0, 0, 2, 100, 1);
  // Row y uses tile row 15 - (y mod 16) on a 400-row canvas: tile 1's rows 0
  // and 1 land on y 399 and 398.
  EXPECT_EQ(Row(c, 399, 0, 16), "4444444444444444");
  EXPECT_EQ(Row(c, 398, 0, 16), "4144444141444441");
  EXPECT_EQ(Row(c, 15, 0, 16), "4444444444444444");
  EXPECT_EQ(Row(c, 14, 0, 16), "4144444141444441");
  // A rectangle from cell 1 starts with byte column 0 again (tile row 3's
  // two halves differ).
  EXPECT_EQ(Row(c, 12, 0, 16), "4444144444444414");
  R7BitMap d = GameCanvas(640, 400);
  d.pboxf(1, 0, 2, 4, 1);
  EXPECT_EQ(Row(d, 12, 8, 24), "4444144444444414");
  EXPECT_EQ(Row(d, 12, 0, 8), "........");
}

TEST(R7BitMap, RaisedPanelHasWhiteTopLeftAndBlackBottomRight) {
  R7BitMap c = GameCanvas(100, 60);
  c.display_box(0, 0, 10, 10, 1);
  EXPECT_EQ(Row(c, 0, 0, 80), std::string(79, '7') + "0");
  EXPECT_EQ(Row(c, 39, 0, 80), std::string(80, '0'));
  EXPECT_EQ(Row(c, 20, 0, 1), "7");
  EXPECT_EQ(Row(c, 20, 79, 81), "0.");
  EXPECT_EQ(Row(c, 20, 1, 4), "111");
  c.gcls();
  EXPECT_EQ(Row(c, 20, 0, 100), std::string(100, '0'));
}

TEST(R7BitMap, DrawingPastTheCanvasIsCut) {
  R7BitMap c = GameCanvas(8, 8);
  c.boxf(-4, -4, 100, 2, kBasicGreen);
  c.box(-1, 6, 20, 20, kBasicRed);
  c.Pixel(8, 8, kBasicWhite);
  c.tbox(0, 1, 50, 50, 7);
  c.pboxf(-1, -1, 10, 10, 2);
  c.pboxf(0, 0, 1, 1, 6);  // no such tile
  c.screen_clear();
  SUCCEED();  // nothing written outside (the sanitizers watch)
}

}  // namespace
