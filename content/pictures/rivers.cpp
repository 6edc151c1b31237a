// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "rivers.h"

#include <cmath>
#include <cstdint>
#include <queue>

#include "geography.h"

namespace content {
namespace {

constexpr int GW = Geography::kGridW, GH = Geography::kGridH;
constexpr int kRiverCells = 700;  // cells of land that feed the smallest river shown

std::vector<RiverReach> trace() {
  const Geography& g = Geography::get();
  const int n = GW * GH;
  // Sea cells keep level 0 but never enter the queue, so that value is never read.
  std::vector<float> level(size_t(n), 0.f);
  for (int y = 0; y < GH; ++y)
    for (int x = 0; x < GW; ++x)
      if (g.land(x, y)) level[size_t(y) * GW + x] = g.height((x + 0.5) / Geography::kCells, (y + 0.5) / Geography::kCells);
  // Priority flood from the shore: every land cell drains to the lowest way out, pits filled.
  struct Cell {
    float level;
    std::int32_t i;
    // With std::greater the queue yields the lowest cell first; equal levels go by index, so the
    // same ground gives the same rivers on every run.
    bool operator>(const Cell& o) const { return level != o.level ? level > o.level : i > o.i; }
  };
  std::priority_queue<Cell, std::vector<Cell>, std::greater<>> q;
  std::vector<std::int32_t> down(size_t(n), -1);
  std::vector<std::uint8_t> done(size_t(n), 0);
  for (int y = 0; y < GH; ++y)
    for (int x = 0; x < GW; ++x) {
      const int i = y * GW + x;
      if (!g.land(x, y)) continue;
      const bool shore = !g.land(x + 1, y) || !g.land(x - 1, y) || !g.land(x, y + 1) || !g.land(x, y - 1);
      if (shore) done[size_t(i)] = 1, q.push({level[size_t(i)], i});
    }
  // Cells in the order they leave the queue: each comes after the cell it drains into, and a shore
  // cell keeps -1 in down.
  std::vector<std::int32_t> order;
  order.reserve(size_t(n) / 4);
  while (!q.empty()) {
    const Cell c = q.top();
    q.pop();
    order.push_back(c.i);
    const int x = c.i % GW, y = c.i / GW;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy, j = ny * GW + nx;
        if ((dx == 0 && dy == 0) || !g.land(nx, ny) || done[size_t(j)]) continue;
        done[size_t(j)] = 1;
        down[size_t(j)] = c.i;
        // A cell lower than its outlet is lifted just above it, so that water can leave a pit:
        // 0.10 reached from 0.20 enters as 0.20001.
        q.push({std::max(level[size_t(j)], c.level + 1e-5f), j});
      }
  }
  // Gather the rain, uphill cells first.
  std::vector<std::int32_t> rain(size_t(n), 1);
  // Walking the order backwards, a cell passes on its sum only after the cells that drain into it
  // have added theirs.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (down[size_t(*it)] >= 0) rain[size_t(down[size_t(*it)])] += rain[size_t(*it)];
  std::vector<RiverReach> out;
  for (std::int32_t i : order) {
    const std::int32_t d = down[size_t(i)];
    if (d < 0 || rain[size_t(i)] < kRiverCells) continue;
    const float k = 1.f / Geography::kCells;
    // The width grows by 1 each time the gathered rain doubles: 700 cells give 1, 1400 give 2, and
    // 5600 or more stay at 4.
    out.push_back({(i % GW + 0.5f) * k, (i / GW + 0.5f) * k, (d % GW + 0.5f) * k, (d / GW + 0.5f) * k,
                   std::min(4.f, 1.f + std::log2(float(rain[size_t(i)]) / kRiverCells))});
  }
  return out;
}

}  // namespace

const std::vector<RiverReach>& rivers() {
  static const std::vector<RiverReach> r = trace();
  return r;
}

}  // namespace content
