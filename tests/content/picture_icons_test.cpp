// The castle icon sheets must read in all the looks the castle map gives them: plain, the grey of
// the pickers (each colour to black or white by its brightness), and crossed or marked with white
// lines.
#include <gtest/gtest.h>

#include "picture_support.h"

namespace {

struct Sheet {
  const char* file;
  int cell;
};
const Sheet kSheets[] = {{"RES/BMP0009.BMP", 24}, {"RES/BMP0008.BMP", 12}};

bool light(const TColor& c) { return c.Red() + c.Green() + c.Blue() >= 384; }

TEST(CastleIcons, GreyLookKeepsTheCastleVisible) {
  for (const Sheet& s : kSheets) {
    const auto pic = picture_test::load(picture_test::data_root() / s.file);
    for (int r = 0; r < 13; ++r)
      for (int c = 0; c < 4; ++c) {
        int white = 0;
        for (int y = 0; y < s.cell; ++y)
          for (int x = 0; x < s.cell; ++x) white += light(pic.table[pic.at(c * s.cell + x, r * s.cell + y)]);
        const int all = s.cell * s.cell;
        EXPECT_GT(white * 8, all) << s.file << " row " << r << " column " << c;
        EXPECT_LT(white * 2, all) << s.file << " row " << r << " column " << c;
      }
  }
}

// The crossed look draws white diagonals corner to corner; they must show over at least half
// their length.
TEST(CastleIcons, WhiteCrossesShowOnEveryCell) {
  for (const Sheet& s : kSheets) {
    const auto pic = picture_test::load(picture_test::data_root() / s.file);
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 4; ++c) {
        int dark = 0;
        for (int i = 0; i < s.cell; ++i) {
          dark += !light(pic.table[pic.at(c * s.cell + i, r * s.cell + i)]);
          dark += !light(pic.table[pic.at(c * s.cell + s.cell - 1 - i, r * s.cell + i)]);
        }
        EXPECT_GE(dark * 2, 2 * s.cell) << s.file << " row " << r << " column " << c;
      }
  }
}

// Cells that tell different things must differ: groups, sizes, corps counts, under attack.
TEST(CastleIcons, EveryCellIsItsOwn) {
  for (const Sheet& s : kSheets) {
    const auto pic = picture_test::load(picture_test::data_root() / s.file);
    auto cell_equal = [&](int r1, int c1, int r2, int c2) {
      for (int y = 0; y < s.cell; ++y)
        for (int x = 0; x < s.cell; ++x)
          if (pic.at(c1 * s.cell + x, r1 * s.cell + y) != pic.at(c2 * s.cell + x, r2 * s.cell + y)) return false;
      return true;
    };
    for (int a = 0; a < 13 * 4; ++a)
      for (int b = a + 1; b < 12 * 4 + 1; ++b)
        EXPECT_FALSE(cell_equal(a / 4, a % 4, b / 4, b % 4)) << s.file << " cells " << a << " and " << b;
  }
}

}  // namespace
