// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
#include "scene_reduce.h"

#include <algorithm>
#include <cmath>

namespace content::scene {
namespace {

// Distance as the eye weighs it: green counts most, blue least.
float distance(Rgb a, Rgb b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Plain linear search. The comparison is strict, so of two equally near colours the earlier one
// wins. An empty list also gives 0, so callers must pass at least one colour before indexing with
// the result.
size_t nearest(Rgb c, const std::vector<Rgb>& colours) {
  size_t best = 0;
  float bd = 1e30f;
  for (size_t k = 0; k < colours.size(); ++k) {
    const float d = distance(c, colours[k]);
    if (d < bd) bd = d, best = k;
  }
  return best;
}

float channel(Rgb c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; }

}  // namespace

// Integer division drops the right and bottom remainder that doesn't fill a block: with over = 4,
// a canvas 1282 wide gives 320 pixels and its last two columns are not read. `over` must not be 0.
Picture reduce(const Canvas& c, int over) {
  Picture p{c.w / over, c.h / over, {}};
  p.rgb.resize(size_t(p.w) * size_t(p.h));
  const float k = 1.f / float(over * over);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      Rgb s;
      for (int j = 0; j < over; ++j)
        for (int i = 0; i < over; ++i) {
          const Rgb& q = c.rgb[size_t(y * over + j) * size_t(c.w) + size_t(x * over + i)];
          s.r += q.r, s.g += q.g, s.b += q.b;
        }
      p.rgb[size_t(y) * size_t(p.w) + size_t(x)] = s * k;
    }
  return p;
}

std::vector<Rgb> choose_colours(const Picture& p, int n) {
  // Median cut over a regular sample of the pixels: always split the box of widest spread.
  std::vector<Rgb> sample;
  // Every fifth pixel, starting with the first; the refining rounds below work on this sample too,
  // not on the full picture.
  for (size_t i = 0; i < p.rgb.size(); i += 5) sample.push_back(p.rgb[i]);
  struct Box {
    size_t from, to;
  };
  // Each box is a half-open range of `sample`. Together they cover it without overlap, and a split
  // reorders pixels only inside its own range, so the other boxes stay valid.
  std::vector<Box> boxes = {{0, sample.size()}};
  // Scores a box by its widest weighted channel range times the root of its pixel count, and
  // reports that channel in `axis`. So 100 pixels spanning 50 in green score 50 * 1.2 * 10 = 600
  // and are split before 4 pixels spanning 200 in red, at 200 * 2 = 400.
  auto spread = [&](const Box& b, int& axis) {
    float best = -1;
    for (int k = 0; k < 3; ++k) {
      float lo = 1e9f, hi = -1e9f;
      for (size_t i = b.from; i < b.to; ++i) lo = std::min(lo, channel(sample[i], k)), hi = std::max(hi, channel(sample[i], k));
      const float wgt = k == 1 ? 1.2f : k == 0 ? 1.f : 0.8f;
      if ((hi - lo) * wgt > best) best = (hi - lo) * wgt, axis = k;
    }
    return best * std::sqrt(float(b.to - b.from));
  };
  while (int(boxes.size()) < n) {
    size_t pick = 0;
    int axis = 0;
    float widest = -1;
    for (size_t b = 0; b < boxes.size(); ++b) {
      int a = 0;
      const float s = boxes[b].to - boxes[b].from > 1 ? spread(boxes[b], a) : -1;
      if (s > widest) widest = s, pick = b, axis = a;
    }
    // A score of 0 means that the boxes still holding several pixels are each of one colour, and
    // single pixels score -1. Nothing is left to split, so fewer than n boxes may come out.
    if (widest <= 0) break;
    Box& b = boxes[pick];
    // The chosen box holds at least two pixels, so neither half is empty. A full sort isn't
    // needed: nth_element puts the lower values before mid and the higher ones from mid on.
    const size_t mid = (b.from + b.to) / 2;
    std::nth_element(sample.begin() + long(b.from), sample.begin() + long(mid), sample.begin() + long(b.to),
                     [axis](Rgb a, Rgb c) { return channel(a, axis) < channel(c, axis); });
    // push_back may move the vector's storage and leave `b` dangling, hence the fresh lookup by
    // index on the next line.
    boxes.push_back({mid, b.to});
    boxes[pick].to = mid;
  }
  std::vector<Rgb> colours;
  for (const Box& b : boxes) {
    Rgb s;
    for (size_t i = b.from; i < b.to; ++i) s.r += sample[i].r, s.g += sample[i].g, s.b += sample[i].b;
    // The max keeps an empty sample from dividing by zero; its single box then gives black.
    colours.push_back(s * (1.f / float(std::max<size_t>(1, b.to - b.from))));
  }
  // A few rounds of moving each colour to the middle of the pixels nearest it.
  for (int round = 0; round < 4; ++round) {
    // Sums are gathered against the colours of the previous round and applied only after the whole
    // sample is assigned. A colour that drew no pixels stays where it was.
    std::vector<Rgb> sum(colours.size());
    std::vector<float> count(colours.size(), 0);
    for (const Rgb& c : sample) {
      const size_t k = nearest(c, colours);
      sum[k].r += c.r, sum[k].g += c.g, sum[k].b += c.b, count[k] += 1;
    }
    for (size_t k = 0; k < colours.size(); ++k)
      if (count[k] > 0) colours[k] = sum[k] * (1.f / count[k]);
  }
  for (Rgb& c : colours) c = {std::round(std::clamp(c.r, 0.f, 255.f)), std::round(std::clamp(c.g, 0.f, 255.f)),
                              std::round(std::clamp(c.b, 0.f, 255.f))};
  while (int(colours.size()) < n) colours.push_back(colours.back());
  // The order is by brightness, so a caller's index list must be matched to the colours after this
  // sort. Colours repeated to fill up to n end up side by side.
  std::stable_sort(colours.begin(), colours.end(), [](Rgb a, Rgb b) {
    return a.r * 3 + a.g * 6 + a.b < b.r * 3 + b.g * 6 + b.b;
  });
  return colours;
}

// `colours` must not be empty, and `index` needs an entry for each of them.
std::vector<std::uint8_t> diffuse(const Picture& p, const std::vector<Rgb>& colours,
                                  const std::vector<std::uint8_t>& index) {
  // Floyd and Steinberg's weights, the rows walked in turn from either side; the error carried on
  // is damped a little so that flat washes stay quiet.
  constexpr float kCarry = 0.85f;
  std::vector<std::uint8_t> out(p.rgb.size());
  // Error rows are shifted by one cell, pixel x using cell x + 1. The spare cell at either end
  // catches error pushed past the border, so the loop needs no edge tests.
  std::vector<Rgb> cur(size_t(p.w) + 2), next(size_t(p.w) + 2);
  for (int y = 0; y < p.h; ++y) {
    // After the swap `next` still holds the errors of the row just finished; left in, they would
    // be counted again.
    std::fill(next.begin(), next.end(), Rgb{});
    const bool right = y % 2 == 0;
    for (int i = 0; i < p.w; ++i) {
      const int x = right ? i : p.w - 1 - i, d = right ? 1 : -1;
      const Rgb& src = p.rgb[size_t(y) * size_t(p.w) + size_t(x)];
      const Rgb& e = cur[size_t(x + 1)];
      // Clamping keeps piled-up error from asking for colours outside the range and smearing over
      // a long run of pixels.
      const Rgb want{std::clamp(src.r + e.r, 0.f, 255.f), std::clamp(src.g + e.g, 0.f, 255.f),
                     std::clamp(src.b + e.b, 0.f, 255.f)};
      const size_t k = nearest(want, colours);
      out[size_t(y) * size_t(p.w) + size_t(x)] = index[k];
      const Rgb err = Rgb{want.r - colours[k].r, want.g - colours[k].g, want.b - colours[k].b} * kCarry;
      auto add = [](Rgb& t, Rgb v, float f) { t.r += v.r * f, t.g += v.g * f, t.b += v.b * f; };
      // The shares follow the walking direction through d. A wanted red of 100 painted as 80
      // leaves 20 * 0.85 = 17, of which 17 * 7/16, about 7.4, goes to the pixel visited next and
      // the rest to the row below.
      add(cur[size_t(x + 1 + d)], err, 7.f / 16);
      add(next[size_t(x + 1 - d)], err, 3.f / 16);
      add(next[size_t(x + 1)], err, 5.f / 16);
      add(next[size_t(x + 1 + d)], err, 1.f / 16);
    }
    std::swap(cur, next);
  }
  return out;
}

}  // namespace content::scene
