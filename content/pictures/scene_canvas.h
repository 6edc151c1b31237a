// Full-colour painting for the pictures drawn as scenes (the event pictures and the endings).
// A scene is painted several times larger than its picture, in scene units: the picture is 100
// units high whatever its size, x = 0 is its middle, so a wider picture shows more at the sides
// and nothing is squashed. Shapes are laid as masks and filled flat, shaded or textured.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace content::scene {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
// A colour written as 0xRRGGBB.
constexpr Rgb hex(std::uint32_t v) { return {float(v >> 16), float((v >> 8) & 255), float(v & 255)}; }

struct P {
  float x = 0, y = 0;
};

// The pixels a shape covers, kept in tiles of 64 x 64 made only where the shape reaches.
class Mask {
 public:
  Mask(int width, int height) : w(width), h(height), tw_((width + 63) / 64), tiles_(size_t(tw_) * size_t((height + 63) / 64)) {}
  int w, h;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // the box of the pixels set, inclusive

  bool on(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const auto& t = tiles_[size_t(y >> 6) * size_t(tw_) + size_t(x >> 6)];
    return t && t[size_t((y & 63) * 64 + (x & 63))];
  }
  // Sets the pixels from..to of row y.
  void set_row(int y, int from, int to);
  // Calls f(x, y) for every pixel set, once each.
  template <class F>
  void each(F f) const {
    for (size_t i = 0; i < tiles_.size(); ++i) {
      if (!tiles_[i]) continue;
      const int tx = int(i % size_t(tw_)) * 64, ty = int(i / size_t(tw_)) * 64;
      for (int y = 0; y < 64 && ty + y < h; ++y)
        for (int x = 0; x < 64 && tx + x < w; ++x)
          if (tiles_[i][size_t(y * 64 + x)]) f(tx + x, ty + y);
    }
  }
  // Adds every pixel of another mask of the same canvas.
  void add(const Mask& o) {
    o.each([this](int x, int y) { set_row(y, x, x); });
  }

 private:
  int tw_;
  std::vector<std::unique_ptr<std::uint8_t[]>> tiles_;
};

class Canvas {
 public:
  // A canvas for a picture of pw x ph pixels, painted `over` times larger each way.
  Canvas(int pw, int ph, int over);
  int w, h;       // canvas pixels
  float unit;     // canvas pixels per scene unit
  std::vector<Rgb> rgb;

  // Scene units from the middle to the left or right edge.
  float half_width() const { return w * 0.5f / unit; }
  // Scene point of a canvas pixel's centre.
  float ux(int x) const { return (x + 0.5f - w * 0.5f) / unit; }
  float uy(int y) const { return (y + 0.5f) / unit; }

  Mask mask() const { return Mask(w, h); }
  // Shapes in scene units. A polygon is filled even-odd.
  void poly(Mask& m, const std::vector<P>& pts) const;
  void poly(Mask& m, std::initializer_list<P> pts) const { poly(m, std::vector<P>(pts)); }
  void ellipse(Mask& m, P c, float rx, float ry, float turn = 0) const;
  void rect(Mask& m, float x0, float y0, float x1, float y1) const { poly(m, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
  // A brush stroke along the points, its width running from w0 to w1.
  void stroke(Mask& m, const std::vector<P>& pts, float w0, float w1) const;
  void line(Mask& m, P a, P b, float width) const { stroke(m, {a, b}, width, width); }
  // Everything below the curve y = top(x).
  template <class F>
  void below(Mask& m, F top) const {
    for (int x = 0; x < w; ++x) {
      const int y0 = std::max(0, int(top(ux(x)) * unit + 0.5f));
      for (int y = y0; y < h; ++y) m.set_row(y, x, x);
    }
  }

  // Paint over the mask: a flat colour, or colour(x, y) at each pixel, at the given opacity.
  void fill(const Mask& m, Rgb c, float alpha = 1) {
    fill(m, [c](float, float) { return c; }, alpha);
  }
  template <class F>
  void fill(const Mask& m, F colour, float alpha = 1) {
    m.each([&](int x, int y) { blend(x, y, colour(ux(x), uy(y)), alpha); });
  }
  // Paint over the whole canvas; colour(x, y, alpha&) may lower the opacity pixel by pixel.
  template <class F>
  void wash(F colour) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float a = 1;
        const Rgb c = colour(ux(x), uy(y), a);
        if (a > 0) blend(x, y, c, std::min(a, 1.f));
      }
  }
  // An ink line of the given width along the mask's edge, inside it.
  void outline(const Mask& m, float width, Rgb ink, float alpha = 1);
  // Fibres of the paper over everything: a little lighter and darker by a slow noise.
  void paper(float strength, std::uint32_t seed);

  void blend(int x, int y, Rgb c, float a) {
    Rgb& p = rgb[size_t(y) * size_t(w) + size_t(x)];
    p = mix(p, c, a);
  }
};

}  // namespace content::scene
