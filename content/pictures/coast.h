// The coastline (content/data/coastline.inc) and the land it encloses.
#pragma once
#include <cstdint>
#include <vector>

namespace content {

struct PointF {
  double x, y;
};
using Ring = std::vector<PointF>;

// The rings of the coast in country-map pixels.
const std::vector<Ring>& coastline();

// Land of a w x h raster whose pixel (x, y) covers map point ((x + 0.5) / sx, (y + 0.5) / sy):
// 1 where that point lies inside the coast (even-odd rule), top row first.
std::vector<std::uint8_t> rasterise_land(int w, int h, double sx, double sy);

}  // namespace content
