// Every picture of the content pack: its size, 8 bits per pixel, the game's palette as its colour
// table, and only indices the game may show.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "world/country_boxes.h"
#include "picture_support.h"

namespace {

using picture_test::data_root;
using picture_test::load;

constexpr int kOverlayKey = 122, kBattleKeyA = 65, kBattleKeyB = 12;

// GlobalPalette as the game builds it: entries 0..145 from bitmap resource 1, the eight basic
// colours, black above.
std::vector<TColor> game_palette() {
  const picture_test::Picture res1 = load(data_root() / "RES" / "BMP0001.BMP");
  std::vector<TColor> p(256, TColor(0, 0, 0));
  for (int i = 0; i < 146; ++i) p[size_t(i)] = res1.table[size_t(i)];
  const TColor basic[8] = {{0, 0, 0},    {0, 0, 192},  {208, 80, 80}, {240, 160, 192},
                           {64, 144, 64}, {0, 208, 208}, {208, 208, 0}, {255, 255, 255}};
  for (int i = 0; i < 8; ++i) p[size_t(146 + i)] = basic[i];
  return p;
}

struct Expected {
  std::string file;
  int w, h;
  bool overlay;  // index 122 is its transparent key
};

std::vector<Expected> expected_pictures() {
  std::vector<Expected> v = {
      {"MAP/MAP000.BMP", 640, 475, false},
      {"MAP/SubMap.bmp", 4738, 3522, false},
      {"MAP/SubMapS.bmp", 2369, 1761, false},
      {"RES/BMP0008.BMP", 48, 156, false},
      {"RES/BMP0009.BMP", 96, 312, false},
      {"GF/CmnBg.bmp", 640, 480, false},
  };
  char name[32];
  for (int id = 78; id <= 87; ++id) {
    std::snprintf(name, sizeof name, "RES/BMP%04d.BMP", id);
    v.push_back({name, 64, 64, false});
  }
  for (int set = 0; set < 4; ++set)
    for (int p = 0; p < geo::kProvinces; ++p) {
      std::snprintf(name, sizeof name, "MAP/MAP%d_%02d.BMP", set, p);
      v.push_back({name, geo::kCountryBox[p].w, geo::kCountryBox[p].h, true});
    }
  return v;
}

TEST(PictureFiles, HaveTheirSizesTheGamePaletteAndShowableIndices) {
  const std::vector<TColor> palette = game_palette();
  for (const Expected& e : expected_pictures()) {
    SCOPED_TRACE(e.file);
    const picture_test::Picture pic = load(data_root() / e.file);
    EXPECT_EQ(pic.w, e.w);
    EXPECT_EQ(pic.h, e.h);
    EXPECT_EQ(pic.bits, 8);
    EXPECT_EQ(pic.table, palette);
    std::vector<bool> used(256, false);
    for (unsigned char i : pic.px) used[i] = true;
    for (int i = 154; i < 256; ++i) EXPECT_FALSE(used[size_t(i)]) << "index " << i;
    EXPECT_FALSE(used[kBattleKeyA]);
    EXPECT_FALSE(used[kBattleKeyB]);
    if (!e.overlay) {
      EXPECT_FALSE(used[kOverlayKey]);
    }
  }
}

TEST(PictureFiles, ResourceOneCarriesTheColoursAndTheBasicOnesFollow) {
  const picture_test::Picture res1 = load(data_root() / "RES" / "BMP0001.BMP");
  EXPECT_EQ(res1.bits, 8);
  EXPECT_GE(res1.colours, 146);
  for (unsigned char i : res1.px) EXPECT_LT(i, 146);
}

}  // namespace

namespace {

// Popups, dialogs and reports copy the shared background at 1:1 under clients up to 540 x 480 and
// write white text on it.
TEST(PictureFiles, SharedBackgroundCoversTheLargestClientAndTakesWhiteText) {
  const picture_test::Picture bg = load(data_root() / "GF" / "CmnBg.bmp");
  EXPECT_GE(bg.w, 540);
  EXPECT_GE(bg.h, 480);
  for (unsigned char i : bg.px) {
    const TColor c = bg.table[i];
    ASSERT_LT(c.Red() + c.Green() + c.Blue(), 384) << "index " << int(i);
  }
}

}  // namespace
