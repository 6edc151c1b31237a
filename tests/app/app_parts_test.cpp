// The pieces of the main client that need no running program: the palette
// the whole game shares, the wallpaper tiling, menu 100, the help text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/global_palette.h"
#include "app/help_window.h"
#include "app/main_client.h"
#include "app/menu100.h"

namespace {

// The source holds 200 colours but only its first 146 are taken: entry 146 must be the first basic
// colour, not source colour 146. The eight basic colours end at 153, and 154 to 255 are black.
TEST(GlobalPalette, TakesTheResourceColoursThenTheBasicColoursThenBlack) {
  TDib source(1, 1, 200);
  // Blue rises while green falls, so swapped channels or shifted entries show up in the comparison
  // below.
  for (int i = 0; i < 200; ++i) source.GetColors()[i] = {uint8_t(i), uint8_t(255 - i), 7, 0};
  const auto p = global_palette_entries(source);
  for (int i = 0; i < 146; ++i) {
    EXPECT_EQ(p[i].peBlue, uint8_t(i)) << i;
    EXPECT_EQ(p[i].peGreen, uint8_t(255 - i)) << i;
  }
  // These entries list red first, while the source's colour table lists blue first.
  const PALETTEENTRY basic[8] = {{0, 0, 0, PC_NOCOLLAPSE},     {0, 0, 192, PC_NOCOLLAPSE},
                                 {208, 80, 80, PC_NOCOLLAPSE}, {240, 160, 192, PC_NOCOLLAPSE},
                                 {64, 144, 64, PC_NOCOLLAPSE}, {0, 208, 208, PC_NOCOLLAPSE},
                                 {208, 208, 0, PC_NOCOLLAPSE}, {255, 255, 255, PC_NOCOLLAPSE}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[146 + i], basic[i]) << i;
  for (int i = 154; i < 256; ++i) EXPECT_EQ(p[i], (PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE})) << i;
}

// Four colours fill entries 0 to 3 and 4 to 145 stay black. The basic colours do not move up to
// close the gap: white is still at 146 + 7 = 153.
TEST(GlobalPalette, AShortColourTableLeavesTheRestOfTheFirstPartBlack) {
  TDib source(1, 1, 4);
  for (int i = 0; i < 4; ++i) source.GetColors()[i] = {9, 9, 9, 0};
  const auto p = global_palette_entries(source);
  EXPECT_EQ(p[3], (PALETTEENTRY{9, 9, 9, PC_NOCOLLAPSE}));
  EXPECT_EQ(p[4], (PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE}));
  EXPECT_EQ(p[145], (PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE}));
  EXPECT_EQ(p[153], (PALETTEENTRY{255, 255, 255, PC_NOCOLLAPSE}));
}

struct TileCase {
  TSize client, tile;
  std::vector<TPoint> origins;
};

// An origin equal to the client's size still counts, one beyond it does not: with width 1000, x =
// 640 is used and 1280 is not. A tile of width 0 must yield nothing, since steps of 0 would never
// reach the edge. Origins are compared in order, row by row.
TEST(Wallpaper, TilesReachPastTheEdgeByOneColumnAndRow) {
  const TileCase cases[] = {
      // 1000 wide with a 640 tile: two columns, the second cut by the edge.
      {{1000, 400}, {640, 480}, {{0, 0}, {640, 0}}},
      // An exact fit still starts one more tile at the edge (drawn wholly outside).
      {{640, 480}, {640, 480}, {{0, 0}, {640, 0}, {0, 480}, {640, 480}}},
      {{100, 100}, {0, 16}, {}},
  };
  for (const TileCase& c : cases) {
    std::vector<TPoint> got;
    for_each_tile(c.client, c.tile, [&](int x, int y) { got.push_back({x, y}); });
    EXPECT_EQ(got, c.origins) << c.client.cx << "x" << c.client.cy;
  }
}

TEST(Menu100, IsASoundTemplateHoldingEveryCommand) {
  std::vector<UINT> ids;
  for (const MenuCommand& c : menu100_commands()) ids.push_back(c.id);
  // Comparing with an empty list makes a failure print the complaints themselves.
  EXPECT_EQ(CheckMenuTemplate(menu100(), ids), std::vector<std::string>{});
  // Every item of the template has its enabling.
  for (const MenuEntry& e : menu100()) {
    if (e.kind != MENU_ITEM) continue;
    EXPECT_NE(std::find(ids.begin(), ids.end(), e.id), ids.end()) << e.id;
  }
  // Adding or removing a command means changing this count too.
  EXPECT_EQ(ids.size(), 37u);
}

// Game items need the palette and no running command, Palette items need just the palette, and
// Always items ignore both.
TEST(Menu100, EnablingFollowsThePaletteAndTheRunningCommand) {
  struct Row {
    MenuEnabling e;
    bool palette, running, enabled;
  };
  const Row rows[] = {
      {MenuEnabling::Game, true, false, true},     {MenuEnabling::Game, true, true, false},
      {MenuEnabling::Game, false, false, false},   {MenuEnabling::Palette, true, true, true},
      {MenuEnabling::Palette, false, false, false}, {MenuEnabling::Always, false, true, true},
  };
  for (const Row& r : rows) EXPECT_EQ(menu_item_enabled(r.e, r.palette, r.running), r.enabled);
}

TEST(HelpText, MarksAreHiddenAndNameTheLineOfTheirCommand) {
  const HelpText t = parse_help("Title\r\n@55530\nNew game\nmore\n@55532\nSave\n@12a\nend");
  // The carriage return is dropped, and "@12a" stays as text because its mark is not all digits.
  EXPECT_EQ(t.lines, (std::vector<std::string>{"Title", "New game", "more", "Save", "@12a", "end"}));
  EXPECT_EQ(t.LineOf(55530), 1);
  EXPECT_EQ(t.LineOf(55532), 3);
  // An id without a mark gives 0, which is also the index of the first line.
  EXPECT_EQ(t.LineOf(4), 0);
}

}  // namespace
