// A game folder for the country map: a sea-coloured MAP000 and the 272
// overlays of a made-up partition of the box table. Each map point inside any
// box belongs to the province whose box centre is nearest among the boxes
// holding it; a point whose right or lower neighbour belongs to another
// province is a border and transparent in every overlay. Set s is drawn in
// colour index kSetIndex + s.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/gfx/dib.h"
#include "platform/headless/headless.h"
#include "platform/mdi.h"
#include "screen/countrymap.h"
#include "screen/screen_hooks.h"
#include "ui/bitmap8.h"
#include "ui/ui_hooks.h"

// The middle of a province's box on the country map.
inline TPoint province_centre(int p) {
  const int32_t* b = McMainMapClient::cOuntryXy[p];
  return {b[0] + b[2] / 2, b[1] + b[3] / 2};
}

inline constexpr uint8_t kSeaIndex = 1;
inline constexpr uint8_t kSetIndex = 10;

// The fixture's province of a map point, -1 outside every box.
inline int fixture_owner(int x, int y) {
  int best = -1;
  long bestD = 0;
  for (int p = 0; p < 68; ++p) {
    const int32_t* b = McMainMapClient::cOuntryXy[p];
    if (x < b[0] || x >= b[0] + b[2] || y < b[1] || y >= b[1] + b[3]) continue;
    const long dx = 2 * x - (2 * b[0] + b[2]), dy = 2 * y - (2 * b[1] + b[3]);
    const long dist = dx * dx + dy * dy;
    if (best < 0 || dist < bestD) best = p, bestD = dist;
  }
  return best;
}
inline bool fixture_border(int x, int y) {
  const int o = fixture_owner(x, y);
  return o >= 0 && (fixture_owner(x + 1, y) != o || fixture_owner(x, y + 1) != o);
}
// Whether the fixture's province p shows at the point.
inline bool fixture_opaque(int p, int x, int y) { return fixture_owner(x, y) == p && !fixture_border(x, y); }

inline std::string overlay_name(int set, int p) {
  char name[32];
  std::snprintf(name, sizeof name, "MAP%d_%02d.BMP", set, p);
  return name;
}

inline void write_country_pictures(const std::filesystem::path& root) {
  const auto dir = root / "MAP";
  std::filesystem::create_directories(dir);
  TDib map(640, 475);
  map.SetColor(kSeaIndex, {0, 60, 140});
  for (int s = 0; s < 4; ++s) map.SetColor(kSetIndex + s, {uint8_t(60 + 60 * s), 120, 40});
  map.SetColor(kOverlayKey, {255, 0, 255});
  for (int y = 0; y < 475; ++y)
    for (int x = 0; x < 640; ++x) map.SetPixelAt(x, y, kSeaIndex);
  map.WriteFile(dir / "MAP000.BMP");
  for (int p = 0; p < 68; ++p) {
    const int32_t* b = McMainMapClient::cOuntryXy[p];
    TDib o(b[2], b[3]);
    for (int y = 0; y < b[3]; ++y)
      for (int x = 0; x < b[2]; ++x) o.SetPixelAt(x, y, fixture_opaque(p, b[0] + x, b[1] + y) ? 0 : kOverlayKey);
    for (int s = 0; s < 4; ++s) {
      TDib os = o;
      for (int y = 0; y < b[3]; ++y)
        for (int x = 0; x < b[2]; ++x)
          if (os.PixelAt(x, y) == 0) os.SetPixelAt(x, y, uint8_t(kSetIndex + s));
      os.WriteFile(dir / overlay_name(s, p));
    }
  }
}

// A main frame with its MDI client and the country map in it, over a game
// folder of its own (the fixture pictures unless the test writes others).
class CountryMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("orvane_screen_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    SetFileRoots(root_, root_);
    ScreenHook = {};
  }
  void TearDown() override {
    EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
    frame_.reset();
    MainWin = nullptr;
    ScreenHook = {};
    std::filesystem::remove_all(root_);
  }
  // Builds the windows; pictures must be in place by then.
  void Open() {
    auto* client = new TMDIClient;
    frame_ = std::make_unique<TMDIFrame>("main", 0, *client);
    frame_->Attr.X = 0, frame_->Attr.Y = 0, frame_->Attr.W = 900, frame_->Attr.H = 700;
    new McMainMap(*client);
    frame_->Create();
    MainWin = client;
    d.Run();
  }
  McMainMapClient& Map() { return *MainMapC; }
  // The map picture's index at a map point.
  uint8_t MapIndex(int x, int y) { return Map().MapPicture()->PixelAt(x, y); }
  // A click at a map point (the view unscrolled).
  void ClickMap(TPoint p, bool right = false) { d.Click(Map().MapToScreen(p - Map().ScrollPos()), right); }

  TestDriver d;
  std::filesystem::path root_;
  std::unique_ptr<TMDIFrame> frame_;
};
