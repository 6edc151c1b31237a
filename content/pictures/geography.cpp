// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "geography.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "coast.h"
#include "noise.h"

namespace content {
namespace {

constexpr std::uint32_t kBorderSeed = 7001, kHeightSeed = 7101, kRidgeSeed = 7201;

// Where a province starts growing, when not at its box centre: boxes whose centre lies in a
// neighbour's land (Ise's box centre falls on Iga). Province, x, y in country-map pixels.
constexpr int kSeedAt[][3] = {{18, 350, 345}};

// Bilinear reading of a grid value at a map point; at(x, y) gives the value of a cell.
template <class F>
float bilinear(double mx, double my, F at) {
  const double fx = mx * Geography::kCells - 0.5, fy = my * Geography::kCells - 0.5;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float tx = float(fx - x0), ty = float(fy - y0);
  return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
         (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
}

struct Step {
  float cost;
  std::int32_t cell;
  std::int8_t prov;
  bool operator>(const Step& o) const { return cost != o.cost ? cost > o.cost : cell > o.cell; }
};

}  // namespace

const Geography& Geography::get() {
  static const Geography g;
  return g;
}

Geography::Geography() {
  land_ = rasterise_land(kGridW, kGridH, kCells, kCells);
  grow_provinces();
  measure_reach();
  make_country();
}

// Each province grows over the land of its box from its box centre; a step costs its length
// measured in halves of the box's sides, scaled by a slow noise so that borders wander like
// ridges and rivers. The first province to reach a cell takes it.
void Geography::grow_provinces() {
  owner_.assign(land_.size(), -1);
  std::vector<float> best(land_.size(), std::numeric_limits<float>::infinity());
  std::vector<float> rough(land_.size());
  for (int gy = 0; gy < kGridH; ++gy)
    for (int gx = 0; gx < kGridW; ++gx)
      rough[idx(gx, gy)] = 0.55f + 0.9f * fbm(gx / 22.f, gy / 22.f, 3, kBorderSeed);
  auto allowed = [](int p, int gx, int gy) { return in_box(p, gx / kCells, gy / kCells); };
  std::priority_queue<Step, std::vector<Step>, std::greater<>> q;
  for (int p = 0; p < geo::kProvinces; ++p) {
    const geo::Box& b = geo::kCountryBox[p];
    int cx = (2 * b.x + b.w) * kCells / 2, cy = (2 * b.y + b.h) * kCells / 2;
    for (const auto& s : kSeedAt)
      if (s[0] == p) cx = s[1] * kCells, cy = s[2] * kCells;
    int seed = -1;
    for (int r = 0; r < 2 * kCells * std::max(b.w, b.h) && seed < 0; ++r)  // nearest land in the box
      for (int dy = -r; dy <= r && seed < 0; ++dy)
        for (int dx = -r; dx <= r && seed < 0; ++dx)
          if (std::max(std::abs(dx), std::abs(dy)) == r && land(cx + dx, cy + dy) &&
              allowed(p, cx + dx, cy + dy))
            seed = int(idx(cx + dx, cy + dy));
    if (seed >= 0) q.push({0.f, seed, std::int8_t(p)});
  }
  while (!q.empty()) {
    const Step s = q.top();
    q.pop();
    if (owner_[size_t(s.cell)] >= 0) continue;
    owner_[size_t(s.cell)] = s.prov;
    const geo::Box& b = geo::kCountryBox[s.prov];
    const float kx = 2.f / (b.w * kCells), ky = 2.f / (b.h * kCells);
    const int gx = s.cell % kGridW, gy = s.cell / kGridW;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = gx + dx, ny = gy + dy;
        if ((dx == 0 && dy == 0) || !land(nx, ny) || !allowed(s.prov, nx, ny)) continue;
        const size_t n = idx(nx, ny);
        if (owner_[n] >= 0) continue;
        const float c = s.cost + std::hypot(dx * kx, dy * ky) * rough[n];
        if (c < best[n]) {
          best[n] = c;
          q.push({c, std::int32_t(n), s.prov});
        }
      }
  }
  // Land no province reached from its centre (islands, corners cut off by a neighbour): the box
  // whose centre is nearest in halves of its sides.
  for (int gy = 0; gy < kGridH; ++gy)
    for (int gx = 0; gx < kGridW; ++gx) {
      if (!land(gx, gy) || owner_[idx(gx, gy)] >= 0) continue;
      float bestd = std::numeric_limits<float>::infinity();
      for (int p = 0; p < geo::kProvinces; ++p) {
        if (!allowed(p, gx, gy)) continue;
        const geo::Box& b = geo::kCountryBox[p];
        const float dx = (gx + 0.5f) / kCells - (b.x + b.w / 2.f), dy = (gy + 0.5f) / kCells - (b.y + b.h / 2.f);
        const float d = std::hypot(dx / b.w, dy / b.h);
        if (d < bestd) bestd = d, owner_[idx(gx, gy)] = std::int8_t(p);
      }
    }
}

// Two-pass chamfer distance from each cell to the nearest cell of the other kind.
void Geography::measure_reach() {
  constexpr float kInf = 1e9f, a = 1.f, d = 1.41421356f;
  reach_.assign(land_.size(), kInf);
  for (int gy = 0; gy < kGridH; ++gy)
    for (int gx = 0; gx < kGridW; ++gx) {
      const std::uint8_t k = land_[idx(gx, gy)];
      const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& n : nb)
        if (in(gx + n[0], gy + n[1]) && land_[idx(gx + n[0], gy + n[1])] != k) reach_[idx(gx, gy)] = 0.5f;
    }
  auto relax = [&](int gx, int gy, int nx, int ny, float c) {
    if (in(nx, ny) && land_[idx(nx, ny)] == land_[idx(gx, gy)])
      reach_[idx(gx, gy)] = std::min(reach_[idx(gx, gy)], reach_[idx(nx, ny)] + c);
  };
  for (int gy = 0; gy < kGridH; ++gy)
    for (int gx = 0; gx < kGridW; ++gx) {
      relax(gx, gy, gx - 1, gy, a), relax(gx, gy, gx, gy - 1, a);
      relax(gx, gy, gx - 1, gy - 1, d), relax(gx, gy, gx + 1, gy - 1, d);
    }
  for (int gy = kGridH - 1; gy >= 0; --gy)
    for (int gx = kGridW - 1; gx >= 0; --gx) {
      relax(gx, gy, gx + 1, gy, a), relax(gx, gy, gx, gy + 1, a);
      relax(gx, gy, gx + 1, gy + 1, d), relax(gx, gy, gx - 1, gy + 1, d);
    }
  for (float& v : reach_) v = std::min(v, 400.f) / kCells;
}

void Geography::make_country() {
  const int W = geo::kCountryW, H = geo::kCountryH;
  country_land_ = rasterise_land(W, H, 1, 1);
  country_owner_.assign(size_t(W) * H, -1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!country_land_[size_t(y) * W + size_t(x)]) continue;
      const int cells[4][2] = {{1, 1}, {0, 0}, {1, 0}, {0, 1}};
      for (const auto& c : cells) {
        const int o = owner(x * kCells + c[0], y * kCells + c[1]);
        if (o >= 0) {
          country_owner_[size_t(y) * W + size_t(x)] = std::int8_t(o);
          break;
        }
      }
    }
  // Shore pixels whose cells are sea take a neighbour's province when its box holds them.
  const std::vector<std::int8_t> first = country_owner_;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const size_t i = size_t(y) * W + size_t(x);
      if (!country_land_[i] || first[i] >= 0) continue;
      const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& n : nb) {
        const int nx = x + n[0], ny = y + n[1];
        if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
        const int o = first[size_t(ny) * W + size_t(nx)];
        if (o >= 0 && in_box(o, x, y)) {
          country_owner_[i] = std::int8_t(o);
          break;
        }
      }
    }
}

int Geography::owner_near(double mx, double my) const {
  const int gx = int(std::floor(mx * kCells)), gy = int(std::floor(my * kCells));
  const int o = owner(gx, gy);
  if (o >= 0) return o;
  for (int r = 1; r <= 2; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int n = owner(gx + dx, gy + dy);
        if (n >= 0) return n;
      }
  return -1;
}

float Geography::height(double mx, double my) const {
  // Distance from the sea, turned into a rise that flattens inland, plus ridges.
  const float d = bilinear(mx, my, [this](int x, int y) { return inland(x, y); });
  const float rise = 1.f - std::exp(-d / 9.f);
  const float n = fbm(float(mx) / 11.f, float(my) / 11.f, 4, kHeightSeed);
  const float ridge = 1.f - std::abs(2.f * fbm(float(mx) / 7.f, float(my) / 7.f, 3, kRidgeSeed) - 1.f);
  return rise * (0.25f + 0.55f * n + 0.35f * ridge * ridge);
}

}  // namespace content

namespace content {

float Geography::offshore_at(double mx, double my) const {
  return bilinear(mx, my, [this](int x, int y) { return in(x, y) ? offshore(x, y) : 200.f; });
}

}  // namespace content
