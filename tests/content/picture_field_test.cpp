// The field battle's pictures: the sizes the board and the panels draw them at,
// the game's palette, sprites on their own key only, pieces that stand in
// their cells, and panels whose texts fall on ground of the right darkness.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "picture_support.h"
#include "pictures/field_pictures.h"

namespace {

using picture_test::data_root;
using picture_test::load;
using picture_test::Picture;

using picture_test::light;
using picture_test::res;

struct SheetRun {
  int first, count, w, h, key;
};
// Pieces and blows are 90 x 62 on key 12, markers 90 x 45 on key 65, panels 127 x 68.
const SheetRun kRuns[] = {{10, 30, 90, 62, 12}, {40, 6, 90, 62, 12}, {52, 12, 90, 62, 12}, {72, 6, 90, 62, 12},
                     {64, 3, 90, 45, 65},  {67, 5, 127, 68, -1}, {399, 24, 90, 62, 12}};
const char* const kFields[] = {"GF/FOpPHBg.BMP", "GF/FOpPABg.BMP", "GF/FOpPKBg.BMP", "GF/FOpPYBg.BMP",
                               "GF/FOpHBg.BMP",  "GF/FOpABg.BMP",  "GF/FOpKBg.BMP",  "GF/FOpYBg.BMP"};

TEST(PictureField, EveryPictureOfTheFieldHasItsSizeAndTheGamePalette) {
  std::set<std::string> listed;
  for (const content::FieldPicture& f : content::field_pictures()) listed.insert(f.file);
  const Picture res1 = load(data_root() / "RES" / "BMP0001.BMP");
  auto check = [&](const std::string& file, int w, int h, int key) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(listed.count(file));
    const Picture p = load(data_root() / file);
    EXPECT_EQ(p.bits, 8);
    EXPECT_EQ(p.w, w);
    EXPECT_EQ(p.h, h);
    for (int i = 0; i < 146; ++i) ASSERT_EQ(p.table[size_t(i)], res1.table[size_t(i)]) << "entry " << i;
    std::set<int> used(p.px.begin(), p.px.end());
    EXPECT_LT(*used.rbegin(), 154);
    for (int k : {12, 65, 122})
      if (k != key) {
        EXPECT_FALSE(used.count(k)) << "key " << k;
      }
  };
  for (const SheetRun& r : kRuns)
    for (int id = r.first; id < r.first + r.count; ++id) check(res(id), r.w, r.h, r.key);
  for (const char* f : kFields) check(f, 634, 438, -1);
  check("GF/BattleBd.bmp", 634, 68, -1);
}

// A piece stands on its cell: the figure fills much of the hit box (x 0..39, y 25..50)
// and the key colour lies all round it, so the ground shows between the pieces.
TEST(PictureField, PiecesStandInTheirCellsOnTheirKey) {
  for (const SheetRun& r : kRuns) {
    if (r.key != 12) continue;
    for (int id = r.first; id < r.first + r.count; ++id) {
      if (id >= 400 && (id - 399) % 3 != 0) continue;  // the blows' frames 1 and 2 fall on the target
      SCOPED_TRACE(res(id));
      const Picture p = load(data_root() / res(id));
      int inBox = 0, keyed = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
          const bool key = p.at(x, y) == 12;
          keyed += key;
          if (!key && x < 40 && y >= 25 && y <= 50) ++inBox;
        }
      EXPECT_GT(inBox, 250);
      EXPECT_GT(keyed, p.w * p.h / 2);
      for (int x = 0; x < p.w; ++x) EXPECT_EQ(p.at(x, 0), 12) << "the top row is clear";
    }
  }
}

// Each spirit frame of a piece looks different, and side 0's differ from side 1's.
TEST(PictureField, FramesAndSidesAreTold) {
  std::set<std::string> seen;
  for (int first : {10, 16, 22, 40, 52, 58, 72})
    for (int f = 0; f < 6; ++f) {
      const Picture p = load(data_root() / res(first + f));
      EXPECT_TRUE(seen.insert(std::string(p.px.begin(), p.px.end())).second) << first + f;
    }
}

// The unit panels: the name (white) on a dark band, the figures (black) on light paper.
TEST(PictureField, PanelTextsFallOnGroundOfTheirDarkness) {
  for (int id = 67; id <= 71; ++id) {
    SCOPED_TRACE(res(id));
    const Picture p = load(data_root() / res(id));
    int wrong = 0;
    for (int y = 7; y < 17; ++y)
      for (int x = 8; x < 120; ++x) wrong += light(p.table[p.at(x, y)]);
    for (int y = 37; y < 64; ++y)
      for (int x = 8; x < 120; ++x) wrong += !light(p.table[p.at(x, y)]);
    EXPECT_EQ(wrong, 0);
  }
  // The combat strip carries white text: the name and the two figures on dark ground.
  const Picture strip = load(data_root() / "GF/BattleBd.bmp");
  int wrong = 0;
  for (auto [x, y, w] : {std::tuple{8, 24, 112}, std::tuple{130, 16, 80}, std::tuple{130, 38, 80}})
    for (int j = y + 1; j < y + 15; ++j)
      for (int i = x; i < x + w; ++i) wrong += light(strip.table[strip.at(i, j)]);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
