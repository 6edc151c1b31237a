// The country as the pictures draw it: land, provinces and heights on a grid of half map pixels,
// shared by the country map, the castle map and the castle places so that all three agree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/country_boxes.h"

namespace content {

class Geography {
 public:
  static constexpr int kCells = 2;  // grid cells per country-map pixel
  static constexpr int kGridW = geo::kCountryW * kCells, kGridH = geo::kCountryH * kCells;

  // Built once, deterministically.
  static const Geography& get();

  bool land(int gx, int gy) const { return in(gx, gy) && land_[idx(gx, gy)]; }
  // The province of a grid cell, -1 for sea and for land outside every box.
  int owner(int gx, int gy) const { return in(gx, gy) ? owner_[idx(gx, gy)] : -1; }
  // Distance from the sea in country-map pixels (0 on sea).
  float inland(int gx, int gy) const { return in(gx, gy) && land_[idx(gx, gy)] ? reach_[idx(gx, gy)] : 0.f; }
  // Distance from the land in country-map pixels (0 on land; far off the map's edge counts as sea).
  float offshore(int gx, int gy) const { return in(gx, gy) && !land_[idx(gx, gy)] ? reach_[idx(gx, gy)] : 0.f; }
  // Bilinear offshore distance at a map point.
  float offshore_at(double mx, double my) const;

  // The province at a map point (country-map pixels, fractions allowed) of land drawn at a finer
  // scale: the point's cell, else the nearest owned cell around it; -1 when none is near.
  int owner_near(double mx, double my) const;
  // Height of the land at a map point, 0 (shore) to about 1 (the highest ridges).
  float height(double mx, double my) const;

  // The province of each country-map pixel (640 x 475, top row first), -1 for sea and for land
  // in no province. Each province lies inside its box.
  const std::vector<std::int8_t>& country_owner() const { return country_owner_; }
  const std::vector<std::uint8_t>& country_land() const { return country_land_; }

 private:
  Geography();
  static bool in(int gx, int gy) { return gx >= 0 && gy >= 0 && gx < kGridW && gy < kGridH; }
  static std::size_t idx(int gx, int gy) { return size_t(gy) * kGridW + size_t(gx); }
  void grow_provinces();
  void measure_reach();
  void make_country();

  std::vector<std::uint8_t> land_;
  std::vector<std::int8_t> owner_;
  std::vector<float> reach_;  // distance to the nearest cell of the other kind
  std::vector<std::int8_t> country_owner_;
  std::vector<std::uint8_t> country_land_;
};

// True when the country-map pixel (x, y) lies in the box of province p.
inline bool in_box(int p, int x, int y) {
  const geo::Box& b = geo::kCountryBox[p];
  return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

}  // namespace content
