// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "scene_canvas.h"

#include <cmath>

#include "noise.h"

namespace content::scene {

// Marks the pixels from..to of a row, both ends included, after clipping to the mask; an empty or
// outside row changes nothing, so callers need not test for it.
void Mask::set_row(int y, int from, int to) {
  from = std::max(from, 0), to = std::min(to, w - 1);
  if (from > to || y < 0 || y >= h) return;
  for (int x = from; x <= to;) {
    auto& t = tiles_[size_t(y >> 6) * size_t(tw_) + size_t(x >> 6)];
    // A 64 x 64 tile is made, zeroed, when a row first touches it, so a small shape on a large
    // canvas costs little memory.
    if (!t) t = std::make_unique<std::uint8_t[]>(64 * 64);
    // Stops at the last column of the tile: a row from 60 to 130 is filled as 60..63, 64..127 and
    // 128..130.
    const int end = std::min(to, (x | 63));
    std::fill(t.get() + (y & 63) * 64 + (x & 63), t.get() + (y & 63) * 64 + (end & 63) + 1, std::uint8_t(1));
    x = end + 1;
  }
  x0 = std::min(x0, from), x1 = std::max(x1, to), y0 = std::min(y0, y), y1 = std::max(y1, y);
}

// One unit is a hundredth of the canvas height, so a drawing keeps its proportions at any size: ph
// 200 with over 2 gives 4 pixels per unit.
Canvas::Canvas(int pw, int ph, int over)
    : w(pw * over), h(ph * over), unit(float(ph * over) / 100.f), rgb(size_t(w) * size_t(h), Rgb{255, 255, 255}) {}

// Fills by the even-odd rule, one row of pixel centres at a time; x 0 is the middle of the canvas.
// Fewer than three points draw nothing.
void Canvas::poly(Mask& m, const std::vector<P>& pts) const {
  const size_t n = pts.size();
  if (n < 3) return;
  std::vector<float> xs;
  float top = 1e9f, bottom = -1e9f;
  for (const P& p : pts) top = std::min(top, p.y * unit), bottom = std::max(bottom, p.y * unit);
  const int y0 = std::max(0, int(std::floor(top))), y1 = std::min(h - 1, int(std::ceil(bottom)));
  for (int y = y0; y <= y1; ++y) {
    const float cy = y + 0.5f;
    xs.clear();
    for (size_t i = 0; i < n; ++i) {
      const P& a = pts[i];
      const P& b = pts[(i + 1) % n];
      const float ay = a.y * unit, by = b.y * unit;
      // An edge includes only one of its ends, so a shared corner is not counted twice; level
      // edges are skipped, which also keeps the division below from being by zero.
      if ((ay <= cy) == (by <= cy)) continue;
      const float ax = w * 0.5f + a.x * unit, bx = w * 0.5f + b.x * unit;
      xs.push_back(ax + (bx - ax) * (cy - ay) / (by - ay));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Takes the pixels whose centres lie between the crossings: 2.3 and 5.7 give 2..5.
      const int from = std::max(0, int(std::ceil(xs[k] - 0.5f))), to = std::min(w - 1, int(std::floor(xs[k + 1] - 0.5f)));
      m.set_row(y, from, to);
    }
  }
}

void Canvas::ellipse(Mask& m, P c, float rx, float ry, float turn) const {
  std::vector<P> pts;
  // Larger ellipses get more corners to stay smooth, from 20 up to 160.
  const int n = 20 + int(std::max(rx, ry) * unit);
  const float cs = std::cos(turn), sn = std::sin(turn);
  for (int i = 0; i < std::min(n, 160); ++i) {
    const float a = 6.2831853f * float(i) / float(std::min(n, 160));
    const float x = rx * std::cos(a), y = ry * std::sin(a);
    pts.push_back({c.x + x * cs - y * sn, c.y + x * sn + y * cs});
  }
  poly(m, pts);
}

void Canvas::stroke(Mask& m, const std::vector<P>& pts, float w0, float w1) const {
  if (pts.empty()) return;
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
  auto width_at = [&](float d) { return total > 0 ? w0 + (w1 - w0) * d / total : w0; };
  float d = 0;
  // A round start; for a single point it is the whole stroke, a dot of width w0.
  ellipse(m, pts[0], w0 / 2, w0 / 2);
  for (size_t i = 1; i < pts.size(); ++i) {
    const P a = pts[i - 1], b = pts[i];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const float ra = width_at(d) / 2, rb = width_at(d + len) / 2;
    d += len;
    if (len > 0) {
      const float nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
      poly(m, {{a.x + nx * ra, a.y + ny * ra}, {b.x + nx * rb, b.y + ny * rb}, {b.x - nx * rb, b.y - ny * rb},
               {a.x - nx * ra, a.y - ny * ra}});
    }
    // Rounds the joint between two segments; under 0.7 pixels of radius the notch would hardly
    // show, so the work is saved.
    if (rb * unit > 0.7f) ellipse(m, b, rb, rb);
  }
}

void Canvas::outline(const Mask& m, float width, Rgb ink, float alpha) {
  const int r = std::max(1, int(width * unit + 0.5f));
  const int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
  m.each([&](int x, int y) {
    bool edge = false;
    for (int k = 0; k < 8 && !edge; ++k) {
      // Diagonal probes go 0.7 of the way, close to 1 / sqrt 2, so the line is about equally thick
      // in all directions.
      const int s = k < 4 ? r : std::max(1, r * 7 / 10);
      const int nx = x + dirs[k][0] * s, ny = y + dirs[k][1] * s;
      // The line lies inside the shape, and a probe that leaves the canvas does not count, so a
      // shape cut off by the border gets no line along it.
      edge = nx >= 0 && ny >= 0 && nx < w && ny < h && !m.on(nx, ny);
    }
    if (edge) blend(x, y, ink, alpha);
  });
}

void Canvas::paper(float strength, std::uint32_t seed) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = ux(x), fy = uy(y);
      // Long fibres across the sheet and a fine tooth.
      const float n = value_noise(fx * 0.35f, fy * 2.2f, seed) * 0.6f + value_noise(fx * 2.5f, fy * 2.5f, seed + 7) * 0.4f;
      // Noise of 0.5 changes nothing; with strength 0.1, noise of 0.8 brightens by 3 percent. As a
      // factor it leaves black untouched.
      const float k = 1.f + (n - 0.5f) * strength;
      Rgb& p = rgb[size_t(y) * size_t(w) + size_t(x)];
      p = {std::clamp(p.r * k, 0.f, 255.f), std::clamp(p.g * k, 0.f, 255.f), std::clamp(p.b * k, 0.f, 255.f)};
    }
}

}  // namespace content::scene
