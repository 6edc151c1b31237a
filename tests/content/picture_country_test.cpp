// The province overlays of the country map: one mask per province, the same in all four looks,
// no two provinces sharing a pixel, and looks that tell held, partly held and marked apart.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

#include "world/country_boxes.h"
#include "picture_support.h"

namespace {

constexpr int kKey = 122;
constexpr int W = geo::kCountryW, H = geo::kCountryH;

class CountryOverlays : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char name[32];
    for (int set = 0; set < 4; ++set)
      for (int p = 0; p < geo::kProvinces; ++p) {
        std::snprintf(name, sizeof name, "MAP%d_%02d.BMP", set, p);
        overlay_[size_t(set)][size_t(p)] = picture_test::load(picture_test::data_root() / "MAP" / name);
      }
  }
  static const picture_test::Picture& ov(int set, int p) { return overlay_[size_t(set)][size_t(p)]; }
  static bool opaque(int set, int p, int x, int y) { return ov(set, p).at(x, y) != kKey; }

 private:
  static inline std::array<std::array<picture_test::Picture, 68>, 4> overlay_;
};

TEST_F(CountryOverlays, FourLooksShareOneMask) {
  for (int p = 0; p < geo::kProvinces; ++p)
    for (int set = 1; set < 4; ++set)
      for (int y = 0; y < ov(0, p).h; ++y)
        for (int x = 0; x < ov(0, p).w; ++x)
          ASSERT_EQ(opaque(0, p, x, y), opaque(set, p, x, y)) << "province " << p << " set " << set << " at " << x << "," << y;
}

TEST_F(CountryOverlays, MasksAreDisjointAndLeaveTheOriginFree) {
  std::vector<int> owner(size_t(W) * H, -1);
  for (int p = 0; p < geo::kProvinces; ++p) {
    const geo::Box& b = geo::kCountryBox[p];
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        if (!opaque(0, p, x, y)) continue;
        ASSERT_LT(b.x + x, W);
        ASSERT_LT(b.y + y, H);
        int& o = owner[size_t(b.y + y) * W + size_t(b.x + x)];
        ASSERT_EQ(o, -1) << "provinces " << o << " and " << p << " share map point " << b.x + x << "," << b.y + y;
        o = p;
      }
  }
  EXPECT_EQ(owner[0], -1) << "map point (0, 0) means no click yet";
}

// A province squeezed by its neighbours into a corner of its box is a fault of the drawing.
TEST_F(CountryOverlays, EachProvinceSpreadsOverItsBox) {
  for (int p = 0; p < geo::kProvinces; ++p) {
    const auto& o = ov(0, p);
    int x0 = o.w, x1 = -1, y0 = o.h, y1 = -1;
    for (int y = 0; y < o.h; ++y)
      for (int x = 0; x < o.w; ++x)
        if (opaque(0, p, x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GE(x1, 0) << "province " << p << " has no mask";
    EXPECT_GE(3 * (x1 - x0 + 1), o.w) << "province " << p;
    EXPECT_GE(3 * (y1 - y0 + 1), o.h) << "province " << p;
  }
}

// The cursor (set 2) must stand out among plain (0) and marked (3) provinces, and a partly held
// province (1) must not look plain.
TEST_F(CountryOverlays, LooksDifferWhereTheGameSetsThemSideBySide) {
  const int pairs[][2] = {{2, 0}, {2, 3}, {1, 0}, {3, 0}};
  for (const auto& pr : pairs) {
    long differ = 0, total = 0;
    for (int p = 0; p < geo::kProvinces; ++p)
      for (int y = 0; y < ov(0, p).h; ++y)
        for (int x = 0; x < ov(0, p).w; ++x)
          if (opaque(0, p, x, y)) ++total, differ += ov(pr[0], p).at(x, y) != ov(pr[1], p).at(x, y);
    EXPECT_GE(differ * 10, total * 7) << "sets " << pr[0] << " and " << pr[1];
  }
}

}  // namespace
