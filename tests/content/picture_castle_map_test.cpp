// The castle map: the same country as the country map, drawn large, and its exact half.
#include <gtest/gtest.h>

#include "picture_support.h"

namespace {

// Blue must lead red by more than 24 and at least equal green: red 40, green 90, blue 120 counts
// as water, while red 100 with the same blue does not.
bool watery(const TColor& c) { return c.Blue() > c.Red() + 24 && c.Blue() >= c.Green(); }

class CastleMapPictures : public ::testing::Test {
 protected:
  // Loads the three pictures once for the whole suite; the tests just read them.
  static void SetUpTestSuite() {
    full_ = picture_test::load(picture_test::data_root() / "MAP" / "SubMap.bmp");
    half_ = picture_test::load(picture_test::data_root() / "MAP" / "SubMapS.bmp");
    country_ = picture_test::load(picture_test::data_root() / "MAP" / "MAP000.BMP");
  }
  static inline picture_test::Picture full_, half_, country_;
};

TEST_F(CastleMapPictures, HalfMapTakesEachPixelFromItsBlock) {
  // The exact doubling keeps 2 * x + 1 and 2 * y + 1 inside the full map in the loop below.
  ASSERT_EQ(half_.w * 2, full_.w);
  ASSERT_EQ(half_.h * 2, full_.h);
  for (int y = 0; y < half_.h; ++y)
    for (int x = 0; x < half_.w; ++x) {
      // Palette indices are compared, not colours, so a blend of the block's four pixels fails
      // unless it equals one of them.
      const unsigned char v = half_.at(x, y);
      const bool from_block = v == full_.at(2 * x, 2 * y) || v == full_.at(2 * x + 1, 2 * y) ||
                              v == full_.at(2 * x, 2 * y + 1) || v == full_.at(2 * x + 1, 2 * y + 1);
      ASSERT_TRUE(from_block) << x << "," << y;
    }
}

// Sea and land agree between the two maps at nearly every point of the country map.
TEST_F(CastleMapPictures, ShowsTheCountryMapsLandAndSea) {
  long agree = 0, total = 0, sea = 0;
  for (int y = 0; y < country_.h; ++y)
    for (int x = 0; x < country_.w; ++x) {
      // Samples at pixel centres: at a scale of 4, x = 0 reads column 2, and the last column stays
      // inside the full map.
      const int fx = int((x + 0.5) * full_.w / country_.w), fy = int((y + 0.5) * full_.h / country_.h);
      const bool a = watery(country_.table[country_.at(x, y)]);
      const bool b = watery(full_.table[full_.at(fx, fy)]);
      ++total, agree += a == b, sea += a;
    }
  EXPECT_GE(agree * 100, total * 96);
  // An empty country map would pass the agreement test as 0 >= 0, but fails here.
  EXPECT_GT(sea * 2, total) << "a country of islands shows much sea";
  EXPECT_LT(sea * 10, total * 9) << "and much land";
}

}  // namespace
