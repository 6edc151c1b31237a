// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "terrain.h"

#include <algorithm>
#include <cmath>

namespace content {

Index land_index(float h, float l, float f, float t) {
  static constexpr Ramp kBands[] = {kCoastPlain, kPlain, kHill, kHighland, kMountain, kPeak};
  static constexpr float kTop[] = {0.08f, 0.30f, 0.50f, 0.68f, 0.86f, 9.f};
  int band = 0;
  while (h > kTop[band]) ++band;
  Ramp r = kBands[band];
  if (f > 0.56f && band >= 1 && band <= 4) r = kForest;
  const float k = std::clamp(1.6f + 1.9f * l + (t - 0.5f), 0.f, 3.f);
  return shade(r, int(k + 0.5f));
}

Index sea_index(float d, float t) {
  // Shallow water near the shore, deepening offshore.
  const float k = std::clamp(6.4f - d * 0.9f + (t - 0.5f) * 1.2f, 1.f, 6.f);
  return shade(kSea, int(k));
}

int brightness_step(Index i, int n) {
  const TColor c = global_palette()[i];
  const int y = (c.Red() * 3 + c.Green() * 6 + c.Blue()) / 10;
  return std::clamp(y * n / 230, 0, n - 1);
}

}  // namespace content
