// The castle map SubMap.bmp (4738 x 3522): the country drawn large, and SubMapS.bmp, its half.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "image8.h"

namespace content {

inline constexpr int kCastleMapW = 4738, kCastleMapH = 3522;
inline constexpr double kCastleScaleX = double(kCastleMapW) / 640, kCastleScaleY = double(kCastleMapH) / 475;

// Land and provinces at the castle map's scale, shared by the drawing and the castle places.
struct CastleGround {
  static const CastleGround& get();
  bool land(int x, int y) const { return in(x, y) && land_[at(x, y)]; }
  // The province of a pixel, -1 for sea and land in no province.
  int owner(int x, int y) const { return in(x, y) ? owner_[at(x, y)] : -1; }

 private:
  CastleGround();
  static bool in(int x, int y) { return x >= 0 && y >= 0 && x < kCastleMapW && y < kCastleMapH; }
  static std::size_t at(int x, int y) { return std::size_t(y) * kCastleMapW + std::size_t(x); }
  std::vector<std::uint8_t> land_;
  std::vector<std::int8_t> owner_;
};

Image8 draw_castle_map();
// The exact half: each 2 x 2 block becomes one pixel, lines kept.
Image8 half_castle_map(const Image8& full);
// Writes MAP/SubMap.bmp and MAP/SubMapS.bmp under out.
void write_castle_maps(const std::filesystem::path& out);

}  // namespace content
