// The country map's pictures: the hit test, stamping, damaged picture files,
// the frame's size and close rules, scrolling and the castle map's frame.
#include <memory>
#include <string>

#include "countrymap_fixture.h"
#include "world/tables.h"

namespace {

// The first point of the box of p that satisfies pred.
template <class Pred>
TPoint find_in_box(int p, Pred pred) {
  const int32_t* b = McMainMapClient::cOuntryXy[p];
  for (int y = b[1]; y < b[1] + b[3]; ++y)
    for (int x = b[0]; x < b[0] + b[2]; ++x)
      if (pred(x, y)) return {x, y};
  ADD_FAILURE() << "no such point in the box of " << p;
  return {};
}

TEST(CountryBoxes, TableRowsAreTheProvinceBoxes) {
  const int32_t want[][7] = {{0, 541, 0, 98, 137},  {24, 423, 153, 113, 97}, {33, 308, 301, 19, 38},
                             {57, 123, 335, 86, 65}, {66, 26, 418, 36, 57},   {67, 6, 402, 41, 63}};
  for (const auto& w : want) {
    const int32_t* row = McMainMapClient::cOuntryXy[w[0]];
    EXPECT_EQ((std::vector<int>{row[0], row[1], row[2], row[3], row[4], row[5]}),
              (std::vector<int>{w[1], w[2], w[3], w[4], 0, 0}))
        << "province " << w[0];
  }
}

class CountryMapPictures : public CountryMapTest {};

TEST_F(CountryMapPictures, HitTestFindsTheProvinceUnderAPoint) {
  write_country_pictures(root_);
  Open();
  // A point where a higher province shows inside a lower one's box.
  const TPoint overlap = find_in_box(33, [](int x, int y) {
    return fixture_opaque(33, x, y) && fixture_owner(x, y) == 33 &&
           [&] {
             for (int q = 0; q < 33; ++q) {
               const int32_t* b = McMainMapClient::cOuntryXy[q];
               if (x >= b[0] && x < b[0] + b[2] && y >= b[1] && y < b[1] + b[3]) return true;
             }
             return false;
           }();
  });
  struct Case {
    const char* what;
    TPoint at;
    int province;
  } cases[] = {
      {"inside 0", province_centre(0), 0},
      {"inside 24", province_centre(24), 24},
      {"inside 33", province_centre(33), 33},
      {"inside 57", province_centre(57), 57},
      {"inside 67", province_centre(67), 67},
      {"33 over a lower box", overlap, 33},
      {"on a border", find_in_box(33, [](int x, int y) { return fixture_border(x, y); }), -1},
      {"in the sea", {620, 460}, -1},
      {"at (0, 0)", {0, 0}, -1},
      {"left of the map", {-1, 300}, -1},
      {"below the map", {300, 475}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.province >= 0) {
      ASSERT_TRUE(fixture_opaque(c.province, c.at.x, c.at.y));
    }
    EXPECT_EQ(Map().kuni_get(c.at.x, c.at.y), c.province);
  }
}

TEST_F(CountryMapPictures, HitTestReadsTheMaskFromItsTopRow) {
  write_country_pictures(root_);
  // Province 0's mask: only its top ten rows.
  const int32_t* b = McMainMapClient::cOuntryXy[0];
  TDib mask(b[2], b[3]);
  for (int y = 0; y < b[3]; ++y)
    for (int x = 0; x < b[2]; ++x) mask.SetPixelAt(x, y, y < 10 ? kSetIndex : kOverlayKey);
  mask.WriteFile(root_ / "MAP" / "MAP0_00.BMP");
  Open();
  EXPECT_EQ(Map().kuni_get(600, 5), 0);
  EXPECT_EQ(Map().kuni_get(600, 50), -1);  // only box 0 holds this point
}

TEST_F(CountryMapPictures, StampingChoosesTheSetByTheCode) {
  write_country_pictures(root_);
  Open();
  const TPoint in = province_centre(33);
  const TPoint border = find_in_box(33, [](int x, int y) { return fixture_border(x, y); });
  struct Case {
    int code, set;
  } cases[] = {{2, 2}, {3, 1}, {4, 0}, {6, 3}, {0, 0}, {5, 0}, {255, 0}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    Map().kuni_put(33, c.code);
    EXPECT_EQ(MapIndex(in.x, in.y), kSetIndex + c.set);
    EXPECT_EQ(MapIndex(border.x, border.y), kSeaIndex);  // transparent pixels keep the map
    EXPECT_EQ(Map().kuni_get(in.x, in.y), 33);           // the mask does not change
  }
  // The stamp leaves the province table alone and reaches the screen.
  K[33].map_color = 9;
  Map().kuni_put(33, 6);
  EXPECT_EQ(K[33].map_color, 9);
  d.Run();
  EXPECT_EQ(TColor::FromPixel(Map().GetSurface().At(Map().ClientRectInWindow().left + in.x,
                                                    Map().ClientRectInWindow().top + in.y)),
            Map().MapPicture()->GetColor(kSetIndex + 3));
  // Provinces outside the table are ignored.
  Map().kuni_put(68, 2);
  Map().kuni_put(-1, 2);
}

TEST_F(CountryMapPictures, MissingOrMisfitOverlaysAreNamedOnceAndOnlyTheyAreLost) {
  write_country_pictures(root_);
  std::filesystem::remove(root_ / "MAP" / "MAP0_05.BMP");
  TDib wrong(McMainMapClient::cOuntryXy[7][2] + 1, McMainMapClient::cOuntryXy[7][3]);
  wrong.WriteFile(root_ / "MAP" / "MAP0_07.BMP");
  d.Answer(IDOK);
  Open();
  ASSERT_EQ(d.Machine().Boxes().size(), 1u);
  EXPECT_EQ(d.Machine().Boxes()[0].text, ".\\MAP\\MAP0_05.BMP");
  EXPECT_EQ(d.Machine().Boxes()[0].caption, "Error!!");
  EXPECT_EQ(Map().Overlay(0, 5), nullptr);
  EXPECT_EQ(Map().Overlay(0, 7), nullptr);
  EXPECT_NE(Map().Overlay(1, 5), nullptr);  // the other sets of the province load
  EXPECT_EQ(Map().kuni_get(province_centre(5).x, province_centre(5).y), -1);
  EXPECT_EQ(Map().kuni_get(province_centre(40).x, province_centre(40).y), 40);  // later provinces still work
  const uint8_t before = MapIndex(province_centre(5).x, province_centre(5).y);
  Map().kuni_put(5, 4);  // a missing overlay stamps nothing
  EXPECT_EQ(MapIndex(province_centre(5).x, province_centre(5).y), before);
  Map().kuni_put(5, 3);
  EXPECT_EQ(MapIndex(province_centre(5).x, province_centre(5).y), kSetIndex + 1);
}

TEST_F(CountryMapPictures, AMissingOrTooSmallMapLeavesTheDefaultSize) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "too small" : "missing");
    write_country_pictures(root_);
    std::filesystem::remove(root_ / "MAP" / "MAP000.BMP");
    if (present) TDib(320, 475).WriteFile(root_ / "MAP" / "MAP000.BMP");
    d.Answer(IDOK);
    Open();
    EXPECT_EQ(Map().MapPicture(), nullptr);
    EXPECT_EQ(d.Machine().Boxes().back().text, ".\\MAP\\Map000.bmp");
    EXPECT_EQ(MainMapWSize, 640);
    EXPECT_EQ(MainMapHSize, 475);
    Map().kuni_put(3, 2);  // nothing to stamp into
    d.Run();
    frame_.reset();
  }
}

TEST_F(CountryMapPictures, TheFrameHoldsTheWholeMapAndCannotBeClosed) {
  write_country_pictures(root_);
  Open();
  EXPECT_EQ(Map().GetClientRect(), TRect(0, 0, 640, 475));
  EXPECT_EQ(MainMap->GetWindowRect().Width(), MainMapInitSize.cx);
  EXPECT_EQ(MainMap->GetWindowRect().Height(), MainMapInitSize.cy);
  EXPECT_FALSE(Map().HasScrollBar(SB_HORZ));
  EXPECT_TRUE(MainMap->CloseBoxGreyed());
  EXPECT_FALSE(MainMap->Attr.Style & WS_MAXIMIZEBOX);
  EXPECT_EQ(MainMap->GetIconId(), 1001);
  for (WPARAM low = 0; low < 16; ++low) MainMap->SendMessage(WM_SYSCOMMAND, SC_CLOSE | low);
  d.Run();
  ASSERT_NE(MainMap, nullptr);
  EXPECT_TRUE(MainMap->IsWindow());
  MINMAXINFO info;
  MainMap->EvGetMinMaxInfo(info);
  EXPECT_EQ(info.ptMaxTrackSize, TPoint(MainMapInitSize.cx, MainMapInitSize.cy));
  // A smaller frame gets the bars; the view stays inside the map.
  MainMap->MoveWindow(0, 0, 400, 300);
  d.Run();
  EXPECT_TRUE(Map().HasScrollBar(SB_HORZ));
  EXPECT_TRUE(Map().HasScrollBar(SB_VERT));
  const int cw = Map().GetClientRect().Width();
  Map().SendMessage(WM_HSCROLL, SB_THUMBTRACK | (WPARAM(640 - cw) << 16));
  EXPECT_EQ(Map().ScrollPos().x, 640 - cw);
  EXPECT_EQ(Map().GetScrollPos(SB_HORZ), 640 - cw);
  // Clicks count in map coordinates.
  Map().LeftClickMode = LCLICK_NONE;
  d.Click(Map().MapToScreen({10, 10}));
  EXPECT_EQ(Map().LeftClickPoint, TPoint(640 - cw + 10, 10));
  // Growing back to the whole map shows it from the corner again.
  MainMap->MoveWindow(0, 0, MainMapInitSize.cx, MainMapInitSize.cy);
  d.Run();
  EXPECT_EQ(Map().ScrollPos(), TPoint(0, 0));
}

TEST(CountryMapScroll, RequestsMoveTheViewWithinTheMap) {
  // client 200 on a map of 640: positions 0..440.
  struct Case {
    UINT request;
    int pos, thumb, want, delta;
  } cases[] = {
      {SB_LINELEFT, 5, 0, 4, 1},       {SB_LINELEFT, 0, 0, 0, 0},     {SB_LINERIGHT, 439, 0, 440, -1},
      {SB_LINERIGHT, 440, 0, 440, 0},  {SB_PAGELEFT, 300, 0, 100, 200}, {SB_PAGELEFT, 150, 0, 0, 150},
      {SB_PAGELEFT, 0, 0, 0, 0},       {SB_PAGERIGHT, 100, 0, 300, -200}, {SB_PAGERIGHT, 300, 0, 440, -140},
      {SB_PAGERIGHT, 440, 0, 440, 0},  {SB_THUMBTRACK, 10, 440, 440, -430}, {SB_THUMBTRACK, 10, 441, 10, 0},
      {SB_THUMBPOSITION, 10, 300, 10, 0}, {SB_TOP, 10, 0, 10, 0},     {SB_ENDSCROLL, 10, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("request " + std::to_string(c.request) + " at " + std::to_string(c.pos));
    const MapScroll r = map_scroll(c.request, c.pos, c.thumb, 200, 640);
    EXPECT_EQ(r.pos, c.want);
    EXPECT_EQ(r.delta, c.delta);
  }
}

TEST(CountryMapScroll, CastleFrameMultipliesBeforeDividing) {
  struct Case {
    TRect view;
    int subW, subH;
    bool ok;
    TRect frame;
  } cases[] = {
      {{1000, 0, 1700, 600}, 4738, 3522, true, {135, 0, 135 + 94, 80}},
      {{0, 0, 4738, 3522}, 4738, 3522, true, {0, 0, 640, 475}},
      {{2369, 1761, 2369 + 700, 1761 + 600}, 2369, 1761, true, {640, 475, 640 + 189, 475 + 161}},
      {{10, 10, 20, 20}, 0, 3522, false, {}},
      {{10, 10, 20, 20}, 4738, -1, false, {}},
  };
  for (const Case& c : cases) {
    TRect frame;
    EXPECT_EQ(castle_view_frame(c.view, 640, 475, c.subW, c.subH, frame), c.ok);
    if (c.ok) {
      EXPECT_EQ(frame, c.frame);
    }
  }
}

TRect g_castleView;
bool castle_view(TRect& view) {
  view = g_castleView;
  return true;
}

TEST_F(CountryMapPictures, FollowsTheCastleMapAndDrawsItsFrame) {
  write_country_pictures(root_);
  Open();
  Map().MoveMap();  // no castle map: nothing
  EXPECT_EQ(Map().ScrollPos(), TPoint(0, 0));
  MainMap->MoveWindow(0, 0, 300, 250);
  d.Run();
  ScreenHook.castle_map_view = castle_view;
  const TRect c = Map().GetClientRect();
  struct Case {
    TRect view;
    TPoint want;
  } cases[] = {
      {{0, 0, 700, 600}, {0, 0}},                                              // kept at the top left
      {{4000, 3000, 4700, 3500}, {640 - c.Width(), 475 - c.Height()}},         // kept inside at the end
      {{2000, 1500, 2700, 2100}, {270 + 47 - c.Width() / 2, 202 + 40 - c.Height() / 2}},
  };
  for (const Case& k : cases) {
    g_castleView = k.view;
    Map().MoveMap();
    EXPECT_EQ(Map().ScrollPos(), k.want);
    EXPECT_EQ(Map().GetScrollPos(SB_HORZ), k.want.x);
  }
  d.Run();
  // The frame of the last view, one white pixel wide, in client coordinates.
  const TRect cw = Map().ClientRectInWindow();
  const TPoint corner = TPoint(270, 202) - Map().ScrollPos();
  const auto pixel = [&](TPoint p) { return Map().GetSurface().At(cw.left + p.x, cw.top + p.y); };
  EXPECT_EQ(pixel(corner), TColor::White.Pixel());
  EXPECT_NE(pixel(corner + TPoint(1, 1)), TColor::White.Pixel());
}

}  // namespace

// Provinces whose boxes overlap share map pixels when their overlays are solid:
// the last stamp of either must win there, as if every stamp had been made.
class CountryMapRestamps : public CountryMapTest {
 protected:
  void SetUp() override {
    CountryMapTest::SetUp();
    write_country_pictures(root_);
    for (int p = 0; p < 68; ++p) {
      const int32_t* b = McMainMapClient::cOuntryXy[p];
      for (int s = 0; s < 4; ++s) {
        TDib o(b[2], b[3]);
        for (int i = 0; i < 4; ++i) o.SetColor(kSetIndex + i, {uint8_t(60 + 60 * i), 120, 40});
        for (int y = 0; y < b[3]; ++y)
          for (int x = 0; x < b[2]; ++x) o.SetPixelAt(x, y, uint8_t(kSetIndex + s));
        o.WriteFile(root_ / "MAP" / overlay_name(s, p));
      }
    }
    Open();
    every_ = std::make_unique<BitMap8>(MAIN_MAP_FILE);
  }
  // Stamps on the map and on the picture that takes every stamp.
  void Put(int p, int code) {
    Map().kuni_put(p, code);
    const int32_t* b = McMainMapClient::cOuntryXy[p];
    every_->MultiBlt(1, b[0], b[1], *Map().Overlay(map_overlay_set(code), p), b[2], b[3], kOverlayKey);
  }
  ::testing::AssertionResult SameMap() {
    for (int y = 0; y < MAIN_MAP_H; ++y)
      for (int x = 0; x < MAIN_MAP_W; ++x)
        if (Map().MapPicture()->PixelAt(x, y) != every_->PixelAt(x, y))
          return ::testing::AssertionFailure() << "differs at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
  }
  std::unique_ptr<BitMap8> every_;
};

TEST_F(CountryMapRestamps, OnlyChangedProvincesAreStampedYetTheMapIsAsAfterEveryStamp) {
  // Whole colourings as the clans' turns make them, then single provinces
  // (the cursor, a march) in between, repeating codes and sets.
  const int codes[] = {4, 2, 3, 6, 4, 4, 2};
  uint32_t r = 12345;
  const auto next = [&r](uint32_t n) { return ((r = r * 1103515245u + 12345u) >> 16) % n; };
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    for (int p = 0; p < 68; ++p) Put(p, codes[(p * (round + 1) + round) % 7]);
    ASSERT_TRUE(SameMap());
    for (int i = 0; i < 20; ++i) Put(int(next(68)), codes[next(7)]);
    ASSERT_TRUE(SameMap());
  }
  // What reached the window is a full repaint of the map.
  d.Run();
  const Surface drawn = Map().GetSurface();
  Map().Invalidate(false);
  d.Run();
  EXPECT_EQ(drawn.pixels, Map().GetSurface().pixels);
}
