// A game folder for the castle map and its reports, and a main frame with
// the castle map in its MDI client, on the test world.
//
// Every cell of the icon sheets is one solid colour index, so the index found
// at an icon's corner names the cell that was stamped there: cell (col, row)
// is kCellBase + 4 * row + col. In the map picture's colour table the cell
// indices alternate between a colour whose red + green + blue is 383 (even
// index) and one whose sum is 384 (odd), the two sides of the grey rule.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/gfx/dib.h"
#include "platform/headless/headless.h"
#include "platform/mdi.h"
#include "screen/castle_report.h"
#include "screen/castlemap.h"
#include "screen/castlemap_list.h"
#include "screen/corps_report.h"
#include "screen/screen_hooks.h"
#include "support/test_world.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"

inline constexpr uint8_t kBlackIndex = 0, kWhiteIndex = 1, kLandIndex = 2, kCellBase = 20;
inline constexpr int kFixtureFullHeight = 700;  // the full-size picture holds the northern castles only

inline uint8_t cell_index(int col, int row) { return uint8_t(kCellBase + 4 * row + col); }

inline void set_fixture_colors(TDib& d) {
  d.SetColor(kBlackIndex, {0, 0, 0});
  d.SetColor(kWhiteIndex, {255, 255, 255});
  d.SetColor(kLandIndex, {90, 140, 60});
  for (int i = kCellBase; i < kCellBase + 13 * 4; ++i)
    d.SetColor(i, i % 2 ? TColor(128, 128, 128) : TColor(127, 128, 128));
}

inline void write_solid(const std::filesystem::path& file, int w, int h, uint8_t index) {
  std::filesystem::create_directories(file.parent_path());
  TDib d(w, h);
  set_fixture_colors(d);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.SetPixelAt(x, y, index);
  d.WriteFile(file);
}

inline void write_sheet(const std::filesystem::path& file, int cell) {
  std::filesystem::create_directories(file.parent_path());
  TDib d(4 * cell, 13 * cell);
  set_fixture_colors(d);
  for (int y = 0; y < 13 * cell; ++y)
    for (int x = 0; x < 4 * cell; ++x) d.SetPixelAt(x, y, cell_index(x / cell, y / cell));
  d.WriteFile(file);
}

inline void write_castle_pictures(const std::filesystem::path& root) {
  write_sheet(root / "RES" / "BMP0009.BMP", 24);
  write_sheet(root / "RES" / "BMP0008.BMP", 12);
  write_solid(root / "MAP" / "SubMap.bmp", 4738, kFixtureFullHeight, kLandIndex);
  write_solid(root / "MAP" / "SubMapS.bmp", 2369, 1761, kLandIndex);
  write_solid(root / "GF" / "SDataBg.bmp", 260, 131, 3);
  write_solid(root / "GF" / "GDataBg.bmp", 392, 128, 4);
  write_solid(root / "GF" / "SIROPIC0.BMP", 260, 98, 5);
  write_solid(root / "RES" / "BMP0285.BMP", 256, 24, 6);
  write_solid(root / "RES" / "BMP0286.BMP", 256, 24, 7);
}

// The test world with the castle map open in a main frame.
class CastleMapTest : public ::testing::Test {
 protected:
  // The pictures are written once for the whole program.
  static void SetUpTestSuite() {
    pictures_ = std::filesystem::temp_directory_path() / ("orvane_castlemap_" + std::to_string(::getpid()));
    std::filesystem::remove_all(pictures_);
    write_castle_pictures(pictures_);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(pictures_); }

  void SetUp() override {
    SetFileRoots(pictures_, pictures_);
    ScreenHook = {};
    CastleListHook = {};
    LST_TOP = 0;
    for (auto& row : LST) row.id = NONE16;
    SiroDataPalPos = GunDataPalPos = {};
    SOUND = 0;
    f_ = tw::build_fixture();
  }
  void TearDown() override {
    EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
    frame_.reset();
    MainWin = nullptr;
    ScreenHook = {};
    CastleListHook = {};
    SubMapWSize = SUB_MAP_DEFAULT_SIZE[0].cx, SubMapHSize = SUB_MAP_DEFAULT_SIZE[0].cy;
  }
  // Builds the main frame and the castle map of the view mode.
  void Open(int viewMode) {
    auto* client = new TMDIClient;
    frame_ = std::make_unique<TMDIFrame>("main", 0, *client);
    frame_->Attr.X = 0, frame_->Attr.Y = 0, frame_->Attr.W = 1000, frame_->Attr.H = 740;
    frame_->Create();
    MainWin = client;
    SubMapViewMode = viewMode;
    auto* map = new McSubMap(*client, viewMode);
    map->Attr.X = 10, map->Attr.Y = 10;
    map->Create();
    d.Run();
  }
  McSubMapClient& Map() { return *SubMapC; }
  // The map picture's index at a picture point.
  uint8_t At(int x, int y) { return Map().MapPicture()->PixelAt(x, y); }
  uint8_t AtCastle(int castle, int dx = 0, int dy = 0) {
    int x, y;
    Map().siro_pos(castle, x, y);
    return At(x + dx, y + dy);
  }
  // A click on a castle's icon, scrolling the view onto it first.
  void ClickCastle(int castle) {
    Map().ReDrawK(siro_to_kuni(uint16_t(castle)));
    d.Run();
    int x, y;
    Map().siro_pos(castle, x, y);
    const int half = SIRO_CELL[Map().ViewMode()] / 2;
    d.Click(Map().MapToScreen(TPoint(x + half, y + half) - Map().ScrollPos()));
  }

  static inline std::filesystem::path pictures_;
  TestDriver d;
  tw::Fixture f_{};
  std::unique_ptr<TMDIFrame> frame_;
};
