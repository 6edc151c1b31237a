// Province colouring on a small world: the codes of every mode, the shares by
// castle relation, and the map as the player sees it.
#include <cstdlib>
#include <string>
#include <vector>

#include "countrymap_fixture.h"
#include "screen/kuni_color.h"
#include "support/test_world.h"
#include "world/queries.h"

namespace {

// Provinces 0..4 hold castles 0-1, 2-3, 4-5, 6-7, 8-9; 5 holds 10, 6 holds 11.
// Clan 1: castle 0 (weight 8 of 10: 80 %) ungarrisoned, castle 2 (79 of 100),
// castle 4 (2 of 200: 1 %), castle 8 garrisoned (half of province 4).
// Clan 2 (no partner) holds castle 6 garrisoned; ally 3 castles 1 and 7;
// vassal 4 castle 11 (all of province 6).
void build_world() {
  tw::blank_world();
  tw::set_runs({2, 2, 2, 2, 2});
  for (uint8_t c = 1; c <= 4; ++c) tw::add_clan(c, tw::add_general({.status = 1}));
  const struct {
    uint16_t castle;
    uint8_t level, clan;
  } castles[] = {{0, 6, 1}, {1, 0, 3}, {2, 77, 1}, {3, 19, 255}, {4, 0, 1}, {5, 196, 255},
                 {6, 5, 2}, {7, 5, 3}, {8, 5, 1},  {9, 5, 255},  {11, 5, 4}};
  for (const auto& c : castles) {
    // The weight is level + defence; levels stay within their maximum.
    S[c.castle].level = c.level < 20 ? c.level : 20;
    S[c.castle].defence = uint8_t(c.level - S[c.castle].level);
    if (c.clan != 255) tw::own(c.castle, c.clan);
  }
  tw::add_corps(1, 8, {D[1].head});
  tw::add_corps(2, 6, {D[2].head});
  tw::ally(1, 3);
  tw::make_vassal(1, 4);
  tw::settle();
}

std::vector<int> codes(int n = 8) {
  std::vector<int> v;
  for (int p = 0; p < n; ++p) v.push_back(K[p].map_color);
  return v;
}

TEST(KuniColor, EachModeCodesEveryProvince) {
  struct Case {
    uint8_t clan;
    uint16_t mode;
    std::vector<int> want;  // provinces 0..7
  } cases[] = {
      {1, COLOR_OWN_GARRISONS, {4, 4, 4, 4, 6, 4, 4, 4}},
      {2, COLOR_OWN_GARRISONS, {4, 4, 4, 6, 4, 4, 4, 4}},
      {1, COLOR_CONTROL, {2, 3, 3, 4, 3, 4, 4, 4}},
      {4, COLOR_CONTROL, {4, 4, 4, 4, 4, 4, 2, 4}},
      {1, COLOR_PARTNERS, {3, 4, 4, 3, 4, 4, 2, 4}},
      {1, COLOR_PARTNERS_TOO, {3, 4, 4, 3, 4, 4, 2, 4}},
      {2, COLOR_PARTNERS, {4, 4, 4, 4, 4, 4, 4, 4}},
      {1, COLOR_PLAIN, {4, 4, 4, 4, 4, 4, 4, 4}},
      {200, COLOR_PLAIN, {4, 4, 4, 4, 4, 4, 4, 4}},
      {1, COLOR_REACH, {6, 6, 6, 4, 6, 4, 4, 4}},
      {255, COLOR_REACH, {4, 6, 6, 4, 6, 6, 4, 6}},  // castles of nobody
  };
  build_world();
  ASSERT_TRUE(tw::world_consistent());
  for (const Case& c : cases) {
    SCOPED_TRACE("clan " + std::to_string(c.clan) + " mode " + std::to_string(c.mode));
    for (auto& k : K) k.map_color = 9;
    kuni_color_set(c.clan, c.mode);
    EXPECT_EQ(codes(), c.want);
    for (int p = 8; p < KUNI_MAX; ++p) ASSERT_NE(K[p].map_color, 9);
  }
  for (const uint16_t mode : {6, 7, 100, 0xFFFF}) {
    for (auto& k : K) k.map_color = 9;
    kuni_color_set(1, mode);
    EXPECT_EQ(codes(KUNI_MAX), std::vector<int>(KUNI_MAX, 9)) << "mode " << mode;
  }
}

TEST(KuniColor, GarrisonCheckWalksOnlyTheProvincesCastles) {
  build_world();
  struct Case {
    uint8_t province, clan;
    uint16_t want;
  } cases[] = {{4, 1, 0}, {0, 1, 1}, {3, 1, 1}, {3, 2, 0}, {4, 2, 1}, {68, 1, 1}, {255, 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(kuni_color_chk(c.province, c.clan), c.want) << int(c.province) << " " << int(c.clan);
  // A province whose run is empty has no castle to find.
  K[4].castle_first = 9, K[4].castle_last = 8;
  EXPECT_EQ(kuni_color_chk(4, 1), 1);
  kuni_color_set(1, COLOR_OWN_GARRISONS);
  EXPECT_EQ(K[4].map_color, 4);
}

TEST(KuniColor, SharesByCastleRelation) {
  build_world();
  for (auto& s : S) s.relation = REL_OTHER;
  // Province 0: weights 6 and 0; province 1: 77 and 19; province 2: 0 and 196.
  S[0].relation = REL_OWN;
  S[2].relation = REL_OWN, S[3].relation = REL_ALLIED;
  S[4].relation = REL_OWN;
  // Province 5 (castle 10) weighs nothing at all.
  S[10].level = 0, S[10].defence = 0, S[10].relation = REL_OWN;
  struct Case {
    uint8_t province, relation, share;
  } cases[] = {{0, REL_OWN, 100}, {0, REL_OTHER, 0}, {1, REL_OWN, 80}, {1, REL_ALLIED, 19},
               {2, REL_OWN, 0},   {2, REL_OTHER, 100}, {5, REL_OWN, 0}, {68, REL_OWN, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(sihai_status(c.province, c.relation), c.share) << int(c.province) << " " << int(c.relation);
  kuni_color_set2(REL_OWN);
  EXPECT_EQ(codes(6), (std::vector<int>{2, 2, 4, 4, 4, 4}));
  kuni_color_set2(REL_ALLIED);
  EXPECT_EQ(codes(6), (std::vector<int>{4, 3, 4, 4, 4, 4}));
}

TEST(KuniColor, ShareCodesMeetAtTheirEdges) {
  const unsigned shares[] = {0, 1, 79, 80, 100};
  const int want[] = {4, 3, 3, 2, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(share_color(shares[i]), want[i]) << shares[i];
}

// The real game pictures when the build has made them, else the fixture's.
class CountryMapLook : public CountryMapTest {};

TEST_F(CountryMapLook, OneClansProvincesControlledAndTheCursorHighlighted) {
  const std::filesystem::path game = ORVANE_GAME_DIR;
  const bool real = std::filesystem::exists(game / "MAP" / "MAP000.BMP");
  if (real)
    SetFileRoots(game, root_);
  else
    write_country_pictures(root_);
  // Clan 1 holds every castle of provinces 13..18 and half of 21 and 22.
  tw::blank_world();
  tw::add_clan(1, tw::add_general({.status = 1}));
  for (int p = 13; p <= 18; ++p)
    for (unsigned s = K[p].castle_first; s <= K[p].castle_last; ++s) tw::own(uint16_t(s), 1);
  for (int p : {21, 22})
    for (unsigned s = K[p].castle_first; s < K[p].castle_first + 3u; ++s) tw::own(uint16_t(s), 1);
  tw::settle();
  Open();
  kuni_color_set(1, COLOR_CONTROL);
  KUNI_CSR0 = 33;
  Map().kuni_put(KUNI_CSR0, MAP_CONTROLLED);
  d.Run();
  for (int p = 13; p <= 18; ++p) EXPECT_EQ(K[p].map_color, MAP_CONTROLLED);
  EXPECT_EQ(K[21].map_color, MAP_PARTLY);
  EXPECT_EQ(K[33].map_color, MAP_PLAIN);
  // What a province shows is its set's picture: compare one opaque pixel of each.
  const auto shows_set = [&](int p, int set) {
    const TDib* o = Map().Overlay(set, p);
    const int32_t* b = McMainMapClient::cOuntryXy[p];
    for (int y = 0; y < b[3]; ++y)
      for (int x = 0; x < b[2]; ++x)
        if (Map().Overlay(0, p)->PixelAt(x, y) != kOverlayKey) return MapIndex(b[0] + x, b[1] + y) == o->PixelAt(x, y);
    return false;
  };
  EXPECT_TRUE(shows_set(15, 2));
  EXPECT_TRUE(shows_set(21, 1));
  EXPECT_TRUE(shows_set(33, 2));
  EXPECT_TRUE(shows_set(40, 0));
  const char* out = std::getenv("ORVANE_SCREENSHOT_DIR");
  const std::filesystem::path dir = out ? out : std::filesystem::temp_directory_path();
  d.Screenshot(dir / "countrymap_control.png");
}

}  // namespace
