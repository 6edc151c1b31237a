// The castle icon sheets must read in all the looks the castle map gives them: plain, the grey of
// the pickers (each colour to black or white by its brightness), and crossed or marked with white
// lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "picture_support.h"

namespace {

struct Sheet {
  std::string file;
  int cell;
  picture_test::Picture pic;
  TColor colour(int r, int c, int x, int y) const { return pic.table[pic.at(c * cell + x, r * cell + y)]; }
};

class CastleIcons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (Sheet& s : sheets_) s.pic = picture_test::load(picture_test::data_root() / s.file);
  }
  // Calls f(sheet, row, column) for every cell of both sheets.
  static void each_cell(int rows, const std::function<void(const Sheet&, int, int)>& f) {
    for (const Sheet& s : sheets_)
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c) f(s, r, c);
  }
  static inline Sheet sheets_[2] = {{"RES/BMP0009.BMP", 24, {}}, {"RES/BMP0008.BMP", 12, {}}};
};


TEST_F(CastleIcons, GreyLookKeepsTheCastleVisible) {
  each_cell(13, [](const Sheet& s, int r, int c) {
    int white = 0;
    for (int y = 0; y < s.cell; ++y)
      for (int x = 0; x < s.cell; ++x) white += light(s.colour(r, c, x, y));
    const int all = s.cell * s.cell;
    EXPECT_GT(white * 8, all) << s.file << " row " << r << " column " << c;
    EXPECT_LT(white * 2, all) << s.file << " row " << r << " column " << c;
  });
}

// The crossed look draws white diagonals corner to corner; they must show over at least half
// their length.
TEST_F(CastleIcons, WhiteCrossesShowOnEveryCell) {
  each_cell(12, [](const Sheet& s, int r, int c) {
    int dark = 0;
    for (int i = 0; i < s.cell; ++i)
      dark += !light(s.colour(r, c, i, i)) + !light(s.colour(r, c, s.cell - 1 - i, i));
    EXPECT_GE(dark * 2, 2 * s.cell) << s.file << " row " << r << " column " << c;
  });
}

// Cells that tell different things must differ: groups, sizes, corps counts, under attack.
TEST_F(CastleIcons, EveryCellIsItsOwn) {
  each_cell(13, [](const Sheet& s, int r, int c) {
    const int a = r * 4 + c;
    for (int b = a + 1; b <= 12 * 4; ++b) {
      bool same = true;
      for (int y = 0; y < s.cell && same; ++y)
        for (int x = 0; x < s.cell && same; ++x) same = s.pic.at(c * s.cell + x, r * s.cell + y) == s.pic.at((b % 4) * s.cell + x, (b / 4) * s.cell + y);
      EXPECT_FALSE(same) << s.file << " cells " << a << " and " << b;
    }
  });
}

}  // namespace
