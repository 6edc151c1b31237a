// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "castle_map.h"

#include <algorithm>
#include <cmath>

#include "castles.h"
#include "geography.h"
#include "noise.h"
#include "parallel.h"
#include "rivers.h"
#include "terrain.h"
#include "coast.h"

namespace content {
namespace {

// Paints the castle map in layers and writes it at full and half size. CastleGround, built once on
// first use, holds the land mask and the province of each pixel, and the later passes read both.
// Sea and land colours go down first, then rivers, then shore and borders, then roads and lanes;
// each pass paints over the earlier ones, so their order decides what shows where they meet. The
// half-size map is reduced from the finished picture, not drawn anew.
constexpr int W = kCastleMapW, H = kCastleMapH;
constexpr std::uint32_t kJitterSeed = 7501, kDetailSeed = 7601, kForestSeed = 7301;
constexpr int kCoarse = 2;  // heights are computed every kCoarse pixels and interpolated

// Takes the pixel's middle to 640 x 475 country units: x = 0 gives 0.5 / 7.403 = 0.068.
double map_x(double x) { return (x + 0.5) / kCastleScaleX; }
double map_y(double y) { return (y + 0.5) / kCastleScaleY; }

constexpr Index kRoadInk = shade(kPaper, 3), kSeaLane = shade(kSea, 7), kRiver = shade(kSea, 5);

// Lines are known by colour index alone, so a new line colour must be added here or
// half_castle_map may drop it.
bool is_line(Index i) {
  return i == kCoastInk || i == kBorderInk || i == kRoadInk || i == kSeaLane || i == kRiver;
}

// Rivers in the blue of shallow water, wider downstream.
void draw_rivers(Image8& img) {
  const CastleGround& g = CastleGround::get();
  for (const RiverReach& r : rivers()) {
    const double x0 = r.x0 * kCastleScaleX, y0 = r.y0 * kCastleScaleY;
    const double x1 = r.x1 * kCastleScaleX, y1 = r.y1 * kCastleScaleY;
    // At least one step, so a reach of no length never divides by zero; stamps lie less than a
    // pixel apart.
    const int steps = int(std::hypot(x1 - x0, y1 - y0)) + 1;
    const int wide = int(r.width);
    for (int i = 0; i <= steps; ++i) {
      const int cx = int(x0 + (x1 - x0) * i / steps), cy = int(y0 + (y1 - y0) * i / steps);
      // land() is false off the map, so it also guards the write into the row.
      for (int dy = 0; dy < wide; ++dy)
        for (int dx = 0; dx < wide; ++dx)
          if (g.land(cx + dx, cy + dy)) img.row(cy + dy)[cx + dx] = kRiver;
    }
  }
}

// The ways between linked castles: dotted roads over land, dashed lanes over the sea.
void draw_ways(Image8& img) {
  const CastlePlan plan = committed_plan();
  for (int c = 0; c < kCastles; ++c)
    for (std::uint16_t w : plan.link[size_t(c)]) {
      // The low nine bits are the castle: 0x8605 is castle 5, cost 3, by sea. Links are stored at
      // both ends, so d < c skips the second copy.
      const int d = w & 0x1FF;
      if (w == kNoLink || d < c) continue;
      const bool sea = w & 0x8000;
      const double x0 = plan.xy[size_t(c)][0] + 12, y0 = plan.xy[size_t(c)][1] + 12;
      const double x1 = plan.xy[size_t(d)][0] + 12, y1 = plan.xy[size_t(d)][1] + 12;
      const int n = int(std::hypot(x1 - x0, y1 - y0));
      for (int i = 0; i <= n; ++i) {
        // Lanes run 7 steps on and 5 off, roads 3 on and 3 off.
        if (sea ? (i % 12) >= 7 : (i % 6) >= 3) continue;
        const int x = int(x0 + (x1 - x0) * i / std::max(n, 1)), y = int(y0 + (y1 - y0) * i / std::max(n, 1));
        for (int k = 0; k < 4; ++k) {
          const int px = x + (k & 1), py = y + (k >> 1);
          if (px < 0 || py < 0 || px >= W || py >= H) continue;
          Index& v = img.row(py)[px];
          // Shore ink stays unbroken, which needs the shore drawn before the ways.
          if (v != kCoastInk) v = sea ? kSeaLane : kRoadInk;
        }
      }
    }
}

}  // namespace

const CastleGround& CastleGround::get() {
  static const CastleGround g;
  return g;
}

CastleGround::CastleGround() {
  const Geography& geo = Geography::get();
  land_ = rasterise_land(W, H, kCastleScaleX, kCastleScaleY);
  owner_.assign(land_.size(), -1);
  parallel_rows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      if (!land_[at(x, y)]) continue;
      // A little jitter so that borders wander instead of stepping with the grid.
      const double jx = (value_noise(x / 7.f, y / 7.f, kJitterSeed) - 0.5) * 0.6;
      const double jy = (value_noise(x / 7.f, y / 7.f, kJitterSeed + 1) - 0.5) * 0.6;
      int o = geo.owner_near(map_x(x) + jx, map_y(y) + jy);
      // A jittered point may fall in no province; the true point is tried before -1 is accepted.
      if (o < 0) o = geo.owner_near(map_x(x), map_y(y));
      owner_[at(x, y)] = std::int8_t(o);
    }
  });
}

Image8 draw_castle_map() {
  const Geography& geo = Geography::get();
  const CastleGround& g = CastleGround::get();
  // Heights on a coarse lattice, with one lattice point of margin all round.
  const int cw = W / kCoarse + 3, ch = H / kCoarse + 3;
  std::vector<float> hc(size_t(cw) * ch);
  parallel_rows(ch, [&](int j) {
    for (int i = 0; i < cw; ++i)
      hc[size_t(j) * cw + i] = geo.height(map_x((i - 1) * kCoarse), map_y((j - 1) * kCoarse));
  });
  // Lattice point i stands for pixel 2 * (i - 1), hence the + 1: x = 5 gives 3.5, midway between
  // the points for pixels 4 and 6. Clamping keeps the slope samples 3 pixels off the edge inside
  // the lattice.
  auto height = [&](int x, int y) {
    x = std::clamp(x, 0, W - 1), y = std::clamp(y, 0, H - 1);
    const float fx = float(x) / kCoarse + 1, fy = float(y) / kCoarse + 1;
    const int i = int(fx), j = int(fy);
    const float tx = fx - i, ty = fy - j;
    const float* r0 = &hc[size_t(j) * cw + i];
    const float* r1 = r0 + cw;
    return (r0[0] * (1 - tx) + r0[1] * tx) * (1 - ty) + (r1[0] * (1 - tx) + r1[1] * tx) * ty;
  };

  Image8 img(W, H);
  parallel_rows(H, [&](int y) {
    Index* row = img.row(y);
    for (int x = 0; x < W; ++x) {
      const float t = dither(x, y);
      if (!g.land(x, y)) {
        const float d = geo.offshore_at(map_x(x), map_y(y));
        Index c = sea_index(d, t);
        if (d > 2.5f) {
          // Rows of overlapping wave scales, faint on the open sea.
          const int cell = 28, rowh = 14;
          // Odd rows shift by half a cell, 14 pixels. Rings are centred on the row's lower edge:
          // pixel (14, 4) is 10 from (14, 14), a multiple of 5, so it takes the next index.
          const int r = y / rowh;
          const float u = float(x + (r & 1) * cell / 2) / cell;
          const float cx = (std::floor(u) + 0.5f) * cell, cy = float(r + 1) * rowh;
          const float dist = std::hypot(float(x + (r & 1) * cell / 2) - cx, float(y) - cy);
          if (dist < cell * 0.5f && std::fmod(dist, 5.f) < 1.2f) c = Index(c + 1);
        }
        row[x] = c;
        continue;
      }
      const float h = height(x, y) + (value_noise(x / 5.f, y / 5.f, kDetailSeed) - 0.5f) * 0.05f;
      const float light = (height(x - 3, y - 3) - height(x + 3, y + 3)) * 16.f;
      const float f = fbm(x / 40.f, y / 40.f, 4, kForestSeed);
      row[x] = land_index(h, light, f, t);
    }
  });
  draw_rivers(img);
  // The shore two pixels wide in ink, borders two pixels wide in lacquer, dashed.
  parallel_rows(H, [&](int y) {
    Index* row = img.row(y);
    for (int x = 0; x < W; ++x) {
      if (!g.land(x, y)) continue;
      bool shore = false, border = false;
      const int o = g.owner(x, y);
      for (int d = 1; d <= 2 && !shore; ++d)
        shore = !g.land(x + d, y) || !g.land(x - d, y) || !g.land(x, y + d) || !g.land(x, y - d);
      // Looking only right and down puts the line on one side of a border, keeping it two pixels
      // wide instead of four.
      for (int d = 1; d <= 2 && !border; ++d)
        border = (g.land(x + d, y) && g.owner(x + d, y) != o) || (g.land(x, y + d) && g.owner(x, y + d) != o);
      // Shore wins over border; along a row, dashes run 12 pixels on and 6 off.
      if (shore) row[x] = kCoastInk;
      else if (border && ((x + y) / 6) % 3 != 2) row[x] = kBorderInk;
    }
  });
  draw_ways(img);
  return img;
}

Image8 half_castle_map(const Image8& full) {
  Image8 half(full.w / 2, full.h / 2);
  parallel_rows(half.h, [&](int y) {
    for (int x = 0; x < half.w; ++x) {
      const Index q[4] = {full.at(2 * x, 2 * y), full.at(2 * x + 1, 2 * y), full.at(2 * x, 2 * y + 1),
                          full.at(2 * x + 1, 2 * y + 1)};
      // With several lines in a block the last one wins, in the order top left, top right, bottom
      // left, bottom right.
      Index c = q[0];
      for (Index v : q)
        if (is_line(v)) c = v;
      half.row(y)[x] = c;
    }
  });
  return half;
}

void write_castle_maps(const std::filesystem::path& out) {
  const auto dir = out / "MAP";
  std::filesystem::create_directories(dir);
  const Image8 full = draw_castle_map();
  write_bmp(full, dir / "SubMap.bmp");
  write_bmp(half_castle_map(full), dir / "SubMapS.bmp");
}

}  // namespace content
