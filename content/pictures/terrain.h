// The colours of land and sea, shared by the country map and the castle map.
#pragma once
#include "palette.h"

namespace content {

// Land at height h (0 shore .. 1 ridges) under light l (-1 shadow .. 1 lit), in forest of density
// f (0..1); t is the dither threshold of the pixel (0..1).
Index land_index(float h, float l, float f, float t);
// Sea d country-map pixels off the shore.
Index sea_index(float d, float t);
// One of n brightness steps (0 darkest) of a palette entry.
int brightness_step(Index i, int n);
// The 4 x 4 ordered-dither threshold of a pixel, in [0, 1).
inline float dither(int x, int y) {
  static constexpr unsigned char kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kBayer[y & 3][x & 3] + 0.5f) / 16.f;
}

// Line colours.
inline constexpr Index kCoastInk = shade(kSea, 0);
inline constexpr Index kBorderInk = shade(kLacquer, 1);

}  // namespace content
