#include "backgrounds.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "resources.h"
#include "terrain.h"

namespace content {
namespace {

constexpr int T = kWallpaperTile;
constexpr std::uint32_t kPaperSeed = 7701, kCloudSeed = 7801, kGrainSeed = 7901;

// Picks a ramp shade from a brightness in [0, 1) with ordered dither.
Index tone(Ramp r, int lo, int hi, float v, int x, int y) {
  const float k = std::clamp(lo + v * (hi - lo + 1) + (dither(x, y) - 0.5f), float(lo), float(hi));
  return shade(r, int(k));
}

Index seigaiha(int x, int y) {  // overlapping wave scales
  const int cell = 16, rowh = 8;
  for (int r = (y / rowh) + 1; r >= y / rowh - 1; --r) {
    const float cy = float(r * rowh + rowh);
    const int off = (r & 1) * cell / 2;
    const float cx = std::floor(float(x - off) / cell) * cell + off + cell / 2.f;
    for (float ccx : {cx, cx - cell, cx + cell}) {
      const float d = std::hypot(x + 0.5f - ccx, y + 0.5f - cy);
      if (d < cell / 2.f && y + 0.5f < cy) {
        const int ring = int(d / 2.f);
        return ring % 2 ? shade(kSea, 2) : shade(kSea, 5 - std::min(ring, 3) / 2);
      }
    }
  }
  return shade(kSea, 1);
}

Index kikko(int x, int y) {  // tortoise-shell hexagons in gold on lacquer
  // Cells of a hexagonal lattice (rows 16 apart, every other row shifted); a pixel nearly as near
  // to a second centre as to its own lies on an edge.
  float d1 = 1e9f, d2 = 1e9f;
  for (int j = -1; j <= 5; ++j)
    for (int i = -1; i <= 5; ++i) {
      const float cx = i * 16.f + (j & 1) * 8.f, cy = j * 16.f;
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d < d1) d2 = d1, d1 = d;
      else if (d < d2) d2 = d;
    }
  return d2 - d1 < 1.6f ? shade(kGold, 3) : shade(kLacquer, 2);
}

Index ichimatsu(int x, int y) {  // checks
  return ((x / 16) + (y / 16)) % 2 ? shade(kForest, 0) : shade(kHill, 1);
}

Index shippo(int x, int y) {  // interlocking circles on paper
  for (int j = -1; j <= 5; ++j)
    for (int i = -1; i <= 5; ++i)
      if (std::abs(std::hypot(x + 0.5f - i * 16.f, y + 0.5f - j * 16.f) - 11.3f) < 0.8f) return shade(kTintIndigo, 2);
  return shade(kPaper, 6);
}

Index yagasuri(int x, int y) {  // arrow feathers in columns
  const int col = x / 16, u = x % 16, v = (y + (col & 1) * 16) % 32;
  const bool feather = (u < 8 ? v - (8 - u) : v - (u - 7)) % 16 < 8;
  return feather ? shade(kTintIndigo, 1) : shade(kPaper, 5);
}

Index uroko(int x, int y) {  // rows of triangles
  const int row = y / 16, v = y % 16, u = (x + (row & 1) * 8) % 16;
  const bool up = std::abs(u - 8) * 2 <= v;
  return up ? grey(4) : grey(9);
}

Index kumo(int x, int y) {  // drifting clouds on indigo
  const float n = tile_noise(x / 16.f, y / 8.f, 4, kCloudSeed) * 0.7f + tile_noise(x / 8.f, y / 4.f, 8, kCloudSeed + 1) * 0.3f;
  return n > 0.62f ? shade(kTintIndigo, 3) : (n > 0.55f ? shade(kTintIndigo, 2) : shade(kTintIndigo, 0));
}

Index washi(int x, int y) {  // paper with fibres
  const float n = tile_noise(x / 4.f, y / 4.f, 16, kPaperSeed) * 0.6f + tile_noise(x / 1.f, y / 8.f, 64, kPaperSeed + 1) * 0.4f;
  return tone(kPaper, 4, 7, n, x, y);
}

Index wood(int x, int y) {  // grain running across
  const float w = tile_noise(x / 16.f, y / 16.f, 4, kGrainSeed) * 6.f;
  const float g = 0.5f + 0.5f * std::sin((y + w) * 6.2831853f / 8.f);
  return tone(kWood, 1, 4, g * 0.8f + 0.1f * tile_noise(x / 2.f, y / 2.f, 32, kGrainSeed + 1), x, y);
}

Index shima(int x, int y) {  // stripes
  const int u = x % 16;
  return u < 2 ? shade(kGold, 2) : (u < 10 ? shade(kWood, 1) : shade(kWood, 2)) + 0 * y;
}

}  // namespace

Image8 wallpaper(int n) {
  using Pattern = Index (*)(int, int);
  static constexpr Pattern kPattern[kWallpapers] = {seigaiha, kikko, ichimatsu, shippo, yagasuri,
                                                    uroko,    kumo,  washi,     wood,   shima};
  Image8 img(T, T);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) img.row(y)[x] = kPattern[n](x, y);
  return img;
}

Image8 common_background() {
  Image8 img(kCommonBgW, kCommonBgH);
  for (int y = 0; y < kCommonBgH; ++y)
    for (int x = 0; x < kCommonBgW; ++x) {
      const float n = fbm(x / 90.f, y / 40.f, 4, kCloudSeed + 7);
      // Dark indigo, faint cloud bands: white and coloured text reads on every part of it.
      img.row(y)[x] = n > 0.615f ? shade(kSea, 2) : n > 0.6f ? shade(kSea, 3) : tone(kSea, 0, 1, n, x, y);
    }
  return img;
}

void write_backgrounds(const std::filesystem::path& out) {
  for (int n = 0; n < kWallpapers; ++n) write_resource(wallpaper(n), kWallpaperFirst + n, out);
  std::filesystem::create_directories(out / "GF");
  write_bmp(common_background(), out / "GF" / "CmnBg.bmp");
}

}  // namespace content
