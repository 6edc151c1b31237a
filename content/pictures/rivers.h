// Rivers of the castle map: rain on every land cell of the ground grid runs down to the sea;
// where enough of it gathers, a river shows.
#pragma once
#include <vector>

namespace content {

struct RiverReach {
  float x0, y0, x1, y1;  // country-map pixels, downstream from (x0, y0) to (x1, y1)
  float width;           // in castle-map pixels
};

// Deterministic, built from the geography once.
const std::vector<RiverReach>& rivers();

}  // namespace content
