// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "coast.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Decodes a table of integers into closed coast rings and fills their inside into a byte mask, row
// by row. The rings are decoded on the first call to coastline() and kept for the rest of the run.
// rasterise_land() scales them, turns their sides into edges sorted by upper end and walks down
// the rows with a list of the edges in reach.
constexpr std::int32_t kCoastData[] = {
#include "data/coastline.inc"
};

// The table holds the ring count, then for each ring its point count and that many x, y pairs in
// hundredths: 250, 400 becomes (2.5, 4.0).
std::vector<Ring> decode() {
  std::vector<Ring> rings;
  size_t i = 0;
  const std::int32_t count = kCoastData[i++];
  for (std::int32_t r = 0; r < count; ++r) {
    const std::int32_t n = kCoastData[i++];
    Ring ring;
    for (std::int32_t k = 0; k < n; ++k, i += 2)
      ring.push_back({kCoastData[i] / 100.0, kCoastData[i + 1] / 100.0});
    rings.push_back(std::move(ring));
  }
  return rings;
}

struct Edge {
  double y0, y1, x0, slope;  // y0 < y1
};

}  // namespace

const std::vector<Ring>& coastline() {
  static const std::vector<Ring> rings = decode();
  return rings;
}

std::vector<std::uint8_t> rasterise_land(int w, int h, double sx, double sy) {
  std::vector<Edge> edges;
  for (const Ring& r : coastline())
    for (size_t i = 0; i < r.size(); ++i) {
      PointF a = r[i], b = r[(i + 1) % r.size()];
      a.x *= sx, a.y *= sy, b.x *= sx, b.y *= sy;
      // A level side would divide by zero in the slope; its neighbours already supply the
      // crossings.
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)});
    }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<std::uint8_t> land(size_t(w) * size_t(h), 0);
  // These point into edges, which must not grow or be reordered from here on.
  std::vector<const Edge*> active;
  std::vector<double> xs;
  size_t next = 0;
  for (int y = 0; y < h; ++y) {
    const double yc = y + 0.5;
    while (next < edges.size() && edges[next].y0 <= yc) active.push_back(&edges[next++]);
    // An edge counts for y0 <= yc < y1, so a corner exactly on the centre line, where one side
    // ends and the next begins, gives one crossing and not two.
    std::erase_if(active, [&](const Edge* e) { return e->y1 <= yc; });
    xs.clear();
    for (const Edge* e : active)
      if (e->y0 <= yc) xs.push_back(e->x0 + (yc - e->y0) * e->slope);
    std::sort(xs.begin(), xs.end());
    std::uint8_t* row = land.data() + size_t(y) * size_t(w);
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // pixels whose centre x + 0.5 lies in [xs[k], xs[k+1])
      const int x0 = std::max(0, int(std::ceil(xs[k] - 0.5)));
      // Crossings at 2.2 and 5.5 give x0 = 2 and x1 = 5, so pixels 2 to 4 are filled.
      const int x1 = std::min(w, int(std::ceil(xs[k + 1] - 0.5)));
      for (int x = x0; x < x1; ++x) row[x] ^= 1;
    }
  }
  return land;
}

}  // namespace content
