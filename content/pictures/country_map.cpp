// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "country_map.h"

#include <cmath>
#include <cstdio>

#include "geography.h"
#include "noise.h"
#include "terrain.h"

namespace content {
namespace {

// Paints the country as one indexed picture and cuts each province's overlays out of it. Terrain
// and sea come first, then the shore and border lines, which are also noted in a line mask. The
// overlays are made last because they recolour finished base pixels and leave out those in the
// mask. Geography supplies the heights, owners, land and distance offshore.
constexpr int W = geo::kCountryW, H = geo::kCountryH;
constexpr std::uint32_t kForestSeed = 7301, kWaveSeed = 7401;

// The look of one land pixel in an overlay set.
Index tint(int set, Index plain, int x, int y) {
  static constexpr Ramp kTint[kOverlaySets] = {kGrey, kTintGold, kTintRed, kTintIndigo};
  if (set == 0) return plain;
  // The sum of map coordinates keeps one diagonal in four plain, and the hatching runs on unbroken
  // from one province's box to the next.
  if (set == 1 && ((x + y) % 4) == 0) return plain;  // partly held: hatched
  return shade(kTint[set], brightness_step(plain, 5));
}

}  // namespace

CountryMap draw_country_map() {
  const Geography& g = Geography::get();
  const auto& owner = g.country_owner();
  const auto& land = g.country_land();
  auto own = [&](int x, int y) { return x < 0 || y < 0 || x >= W || y >= H ? -1 : int(owner[size_t(y) * W + x]); };
  auto is_land = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && land[size_t(y) * W + x]; };

  CountryMap m;
  m.base = Image8(W, H);
  // The heights carry a margin of one pixel on each side, since the light below reads diagonal
  // neighbours even at the map's edge; (-1, -1) is element 0.
  std::vector<float> hgt(size_t(W + 2) * (H + 2));
  for (int y = -1; y <= H; ++y)
    for (int x = -1; x <= W; ++x) hgt[size_t(y + 1) * (W + 2) + size_t(x + 1)] = g.height(x + 0.5, y + 0.5);
  auto hat = [&](int x, int y) { return hgt[size_t(y + 1) * (W + 2) + size_t(x + 1)]; };

  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float t = dither(x, y);
      Index c;
      if (!is_land(x, y)) {
        c = sea_index(g.offshore_at(x + 0.5, y + 0.5), t);
        // x / 3 gives three neighbouring pixels the same hash, so a crest is a dash up to three
        // pixels long.
        if (hash01(x / 3, y, kWaveSeed) < 0.012f && g.offshore_at(x + 0.5, y + 0.5) > 3) c = shade(kSea, 7);
      } else {
        const float h = hat(x, y);
        // Positive where the upper left neighbour is higher than the lower right one: a difference
        // of 0.1 gives 0.6.
        const float light = (hat(x - 1, y - 1) - hat(x + 1, y + 1)) * 6.f;
        const float f = fbm(x / 8.f, y / 8.f, 3, kForestSeed);
        c = land_index(h, light, f, t);
      }
      m.base.row(y)[x] = c;
    }

  // Lines: the shore in ink, borders between provinces in lacquer. Line pixels belong to no mask.
  std::vector<std::uint8_t> line(size_t(W) * H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!is_land(x, y)) continue;
      // Outside the map is_land() is false, so land touching the map's edge is inked as shore too.
      const bool shore = !is_land(x + 1, y) || !is_land(x - 1, y) || !is_land(x, y + 1) || !is_land(x, y - 1);
      const int o = own(x, y);
      // Only the right and lower neighbours are compared, so a border is drawn on one side and
      // does not become two pixels thick.
      const bool border = (is_land(x + 1, y) && own(x + 1, y) != o) || (is_land(x, y + 1) && own(x, y + 1) != o);
      if (shore) m.base.row(y)[x] = kCoastInk, line[size_t(y) * W + x] = 1;
      else if (border) m.base.row(y)[x] = kBorderInk, line[size_t(y) * W + x] = 1;
    }

  for (int p = 0; p < geo::kProvinces; ++p) {
    const geo::Box& b = geo::kCountryBox[p];
    for (int set = 0; set < kOverlaySets; ++set) {
      Image8 o(b.w, b.h, kOverlayKey);
      for (int yy = 0; yy < b.h; ++yy)
        for (int xx = 0; xx < b.w; ++xx) {
          const int x = b.x + xx, y = b.y + yy;
          // Skipped pixels keep kOverlayKey. The bounds tests must stand before the lookup in
          // line; negative coordinates are caught by own(), which gives -1.
          if (x >= W || y >= H || own(x, y) != p || line[size_t(y) * W + x]) continue;
          o.row(yy)[xx] = tint(set, m.base.at(x, y), x, y);
        }
      m.overlay[size_t(set)][size_t(p)] = std::move(o);
    }
  }
  return m;
}

void write_country_map(const CountryMap& m, const std::filesystem::path& out) {
  const auto dir = out / "MAP";
  std::filesystem::create_directories(dir);
  write_bmp(m.base, dir / "MAP000.BMP");
  char name[32];
  for (int set = 0; set < kOverlaySets; ++set)
    for (int p = 0; p < geo::kProvinces; ++p) {
      // Set 2 of province 7 becomes MAP2_07.BMP.
      std::snprintf(name, sizeof name, "MAP%d_%02d.BMP", set, p);
      write_bmp(m.overlay[size_t(set)][size_t(p)], dir / name);
    }
}

}  // namespace content
