// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
// Land, sky and weather of the painted scenes.
#include <cmath>

#include "noise.h"
#include "scene_motifs.h"

namespace content::scene {
namespace {

// Paints the layers of a landscape, from sky and hills to trees, fire and weather, each straight
// over what the canvas already holds, so a scene has to call them from back to front. Some compute
// an opacity for every canvas pixel in a wash; the others collect shapes in a mask and fill it
// once. Shapes and textures are drawn from the seed passed in, so equal arguments repeat the same
// picture, and nothing but the canvas is kept between calls. This easing curve, clamped to 0..1,
// shapes most of the fades.
float smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3 - 2 * t);
}
// i picks the draw and the seed picks the series: callers use seed + 1, seed + 2 and so on to get
// unrelated values for the same item.
float rnd(std::uint32_t seed, int i) { return hash01(i, 17, seed); }

}  // namespace

// The opacity is left at 1, so this replaces the whole canvas and belongs before everything else.
// Below horizon_y the colour stays at horizon.
void sky(Canvas& c, Rgb top, Rgb horizon, float horizon_y, float band) {
  c.wash([&](float x, float y, float&) {
    const float t = smooth(y / horizon_y);
    Rgb s = mix(top, horizon, t);
    // The wiped band of the block's top edge, darker and a little uneven.
    const float b = band * (1 - smooth(y / 16.f)) * (0.85f + 0.3f * value_noise(x * 0.08f, 0.5f, 41));
    // The band has gone by y = 16. At y = 8, with band 0.4 and noise 0.5, b is 0.4 * 0.5 * 1 =
    // 0.2.
    s = mix(s, top * 0.55f, b);
    return s;
  });
}

void range(Canvas& c, float base_y, float height, float roughness, Rgb colour, Rgb mist, std::uint32_t seed) {
  // The ridge is worked out once per canvas column, because the shading below looks it up three
  // times for every pixel.
  std::vector<float> top(size_t(c.w));
  for (int x = 0; x < c.w; ++x) {
    const float u = c.ux(x);
    // Stretches the middle of the noise: 0.3 and less gives flat land, 0.7 and more full mass.
    const float broad = std::clamp((fbm(u / 40.f, 0.3f, 3, seed) - 0.3f) / 0.4f, 0.f, 1.f);
    // Folding the noise about 0.5 turns its smooth middle crossings into sharp crests.
    const float peaks = 1 - std::abs(2 * fbm(u / 14.f, 1.7f, 4, seed + 5) - 1);
    // The ridge stays at least a tenth of height above base_y. Full mass reaches exactly height at
    // roughness 0, but up to 1.27 times height at roughness 1, so leave room above.
    top[size_t(x)] = base_y - height * (0.1f + 0.9f * (broad * (1 - roughness) + roughness * broad * peaks * 1.3f));
  }
  // Turns a scene x back into its column. The clamp matters because the slope looks one unit to
  // each side, which leaves the canvas at its edges.
  auto top_at = [&](float x) { return top[size_t(std::clamp(int(x * c.unit + c.w * 0.5f), 0, c.w - 1))]; };
  Mask m = c.mask();
  c.below(m, top_at);
  c.fill(m, [&](float x, float y) {
    const float d = y - top_at(x);
    // Light from the upper left on the slopes; ink gathering at the ridge; soft washes and
    // strokes running down the slopes; the foot melting into the mist.
    const float slope = (top_at(x + 1.f) - top_at(x - 1.f)) * 0.5f;
    // y grows downwards, so a positive slope means the ridge falls to the right: that side is
    // darkened, and the side rising to the right is lit.
    const float lit = std::clamp(-slope * 0.6f, -1.f, 1.f);
    const float wash = fbm(x / 6.f, y / 3.f, 3, seed + 9);
    const float strokes = value_noise((x + y * 0.45f) * 0.7f, (y - x * 0.25f) * 0.2f, seed + 11);
    Rgb k = colour * (1.08f + 0.16f * lit - 0.3f * wash - 0.12f * strokes - 0.35f * std::exp(-d / 1.2f));
    // The mist is complete at height * 0.85 + 3 below the ridge, 20 units for a height of 20. The
    // 3 keeps the divisor above zero for a flat range.
    return mix(k, mist, std::pow(smooth(d / (height * 0.85f + 3)), 0.75f));
  });
}

void ground(Canvas& c, float y, Rgb far, Rgb near, std::uint32_t seed) {
  Mask m = c.mask();
  c.below(m, [y](float) { return y; });
  c.fill(m, [&](float x, float yy) {
    const float t = smooth((yy - y) / (100 - y));
    // Both noises change faster in y than in x, which draws the texture out into flat streaks.
    const float n = value_noise(x * 0.25f, yy * 1.1f, seed) * 0.6f + value_noise(x * 1.6f, yy * 3.f, seed + 3) * 0.4f;
    return mix(far, near, t) * (0.9f + 0.2f * n);
  });
  // Tufts of grass, larger near the viewer.
  Mask tufts = c.mask();
  for (int i = 0; i < 70; ++i) {
    const float t = rnd(seed, i);
    // Squaring t crowds the tufts towards the far edge, while size grows with t: at t = 0.5 a tuft
    // stands a quarter of the way down and has size 1.7.
    const float ty = y + (100 - y) * t * t, tx = (rnd(seed + 1, i) * 2 - 1) * c.half_width(), s = 0.6f + 2.2f * t;
    for (int k = -1; k <= 1; ++k) c.stroke(tufts, {{tx + k * s * 0.3f, ty}, {tx + k * s * 0.8f, ty - s * (1.2f - 0.3f * std::abs(k))}}, 0.25f * s, 0.05f);
  }
  // All tufts share one mask, so crossing blades are blended once and do not darken each other.
  c.fill(tufts, near * 0.65f, 0.45f);
}

void water(Canvas& c, float y, Rgb far, Rgb near, Rgb crest, float rough, std::uint32_t seed) {
  Mask m = c.mask();
  c.below(m, [y](float) { return y; });
  c.fill(m, [&](float x, float yy) {
    const float d = yy - y, t = smooth(d / (100 - y));
    Rgb w = mix(far, near, t);
    // Rows of crests, closer together far off, bending with the swell.
    const float row = std::sqrt(std::max(d, 0.f)) * (2.6f + rough) + 0.6f * std::sin(x * (0.25f - 0.15f * t) + 3 * value_noise(x * 0.05f, d * 0.2f, seed));
    // Each whole number passed by row starts a new wave. Since row follows the square root of the
    // depth, the rows spread out towards the viewer.
    const float f = row - std::floor(row);
    // The first part of each wave is crest, 0.12 of it far off and wider near the viewer in rough
    // water; up to 0.35 is a darker trough, and the rest keeps the plain colour.
    if (f < 0.12f + 0.1f * rough * t) w = mix(w, crest, 0.8f);
    else if (f < 0.35f) w = w * 0.88f;
    return w;
  });
}

void mist(Canvas& c, float y, float thick, Rgb colour, float alpha, std::uint32_t seed) {
  Mask m = c.mask();
  const float hw = c.half_width();
  for (int i = 0; i < 5; ++i) {
    // Centres fall up to 1.2 half-widths from the middle, so bars can run in from outside the
    // picture. len is half a bar's length.
    const float cx = -hw + (rnd(seed, i) * 1.2f - 0.1f) * 2 * hw, len = 25 + 40 * rnd(seed + 2, i);
    const float cy = y + (rnd(seed + 4, i) - 0.5f) * thick * 1.5f;
    c.poly(m, {{cx - len, cy}, {cx - len + 2, cy - thick / 2}, {cx + len - 2, cy - thick / 2}, {cx + len, cy},
               {cx + len - 2, cy + thick / 2}, {cx - len + 2, cy + thick / 2}});
  }
  // One fill for all five bars keeps the opacity even where they overlap.
  c.fill(m, colour, alpha);
}

void sun(Canvas& c, P at, float r, Rgb colour, Rgb halo) {
  c.wash([&](float x, float y, float& a) {
    const float d = std::hypot(x - at.x, y - at.y);
    // The halo is strongest over the disc and ends at 3.5 times r: with r = 6 it fades from 6 to
    // 21. The solid disc is then laid on top.
    a = 0.55f * (1 - smooth((d - r) / (r * 2.5f)));
    return halo;
  });
  Mask m = c.mask();
  c.ellipse(m, at, r, r);
  c.fill(m, colour);
}

// The colour is constant and only the opacity falls, reaching zero on the ellipse with radii rx
// and ry, so both must be non-zero.
void glow(Canvas& c, P at, float rx, float ry, Rgb colour, float alpha) {
  c.wash([&](float x, float y, float& a) {
    a = alpha * (1 - smooth(std::hypot((x - at.x) / rx, (y - at.y) / ry)));
    return colour;
  });
}

void clouds(Canvas& c, float y0, float y1, Rgb dark, Rgb light, float cover, std::uint32_t seed) {
  c.wash([&](float x, float y, float& a) {
    const float n = fbm(x / 30.f, y / 7.f, 4, seed);
    // Fades in over the 6 units below y0 and out over the last 6 above y1; a band from 0 to 30 is
    // at full strength between 6 and 24.
    const float fade = smooth((y - y0) / 6.f) * (1 - smooth((y - (y1 - 6)) / 6.f));
    // With cover 0.6, noise below 0.4 leaves clear sky and noise above about 0.69 is opaque.
    a = smooth((n - (1 - cover)) * 3.5f) * fade;
    // Lit where the mass rises towards the sky above, dark in its belly.
    const float rise = n - fbm(x / 30.f, (y - 1.5f) / 7.f, 4, seed);
    const float grain = fbm(x / 10.f, y / 5.f + 3, 3, seed + 7);
    return mix(dark, light, std::clamp(0.45f + rise * 14.f + (grain - 0.5f) * 0.6f, 0.f, 1.f));
  });
}

void rain(Canvas& c, int drops, float slant, Rgb colour, float alpha, std::uint32_t seed) {
  Mask m = c.mask();
  const float hw = c.half_width();
  for (int i = 0; i < drops; ++i) {
    // Drops start up to 10 units above the picture and a little beyond its sides, so the top and
    // edges are not left dry.
    const float x = (rnd(seed, i) * 2.2f - 1.1f) * hw, y = rnd(seed + 1, i) * 110 - 10, len = 5 + 9 * rnd(seed + 2, i);
    c.line(m, {x, y}, {x + slant * len, y + len}, 0.22f);
  }
  c.fill(m, colour, alpha);
}

void snowfall(Canvas& c, int flakes, std::uint32_t seed) {
  Mask m = c.mask();
  const float hw = c.half_width();
  for (int i = 0; i < flakes; ++i) {
    // Multiplying two draws favours small flakes: two halves give 0.425 in a range of 0.25 to
    // 0.95.
    const float r = 0.25f + 0.7f * rnd(seed + 2, i) * rnd(seed + 3, i);
    c.ellipse(m, {(rnd(seed, i) * 2 - 1) * hw, rnd(seed + 1, i) * 100}, r, r);
  }
  c.fill(m, hex(0xfbfbf6), 0.95f);
}

void cracks(Canvas& c, P at, float reach, std::uint32_t seed) {
  Mask m = c.mask();
  for (int arm = 0; arm < 6; ++arm) {
    // Each arm has its own sixth of the circle and is shifted by at most 0.6 of it, so the arms do
    // not bunch together.
    float a = 6.2831853f * (arm + rnd(seed, arm) * 0.6f) / 6;
    P p = at;
    std::vector<P> path = {p};
    for (int k = 0; k < 7; ++k) {
      a += (rnd(seed + 3, arm * 10 + k) - 0.5f) * 1.1f;
      // The vertical step is cut to 0.35, which lays the star of cracks flat on the ground instead
      // of facing the viewer.
      p = {p.x + std::cos(a) * reach / 7, p.y + std::sin(a) * reach / 7 * 0.35f};
      path.push_back(p);
      if (k == 3) c.stroke(m, {p, {p.x + std::cos(a + 1) * reach / 5, p.y + std::sin(a + 1) * reach / 14}}, 0.5f, 0.05f);
    }
    c.stroke(m, path, 1.4f, 0.1f);
  }
  c.fill(m, kInk, 0.92f);
}

void paddies(Canvas& c, float y0, float y1, Crop crop, std::uint32_t seed) {
  const float hw = c.half_width();
  Mask stalks = c.mask(), ears = c.mask();
  int i = 0;
  // Rows open up towards the viewer: the step is 0.6 at y0 and 1.8 ten units below.
  for (float y = y0; y < y1; y += 0.6f + (y - y0) * 0.12f) {
    const float t = (y - y0) / (y1 - y0), s = 0.8f + 5.f * t, gap = crop == Crop::Ripe ? 1.0f : 2.4f;
    // i runs on across the rows and advances only after a stalk is drawn, so one stalk's draws
    // belong together and rows do not repeat. The random start keeps stalks from lining up.
    for (float x = -hw - 2 + rnd(seed, i) * 2; x < hw + 2; x += s * gap * (0.8f + 0.4f * rnd(seed + 1, i++))) {
      const float hgt = s * (crop == Crop::Withered ? 0.8f : 1.6f), bend = crop == Crop::Ripe ? 0.6f : crop == Crop::Thin ? 0.25f : 0.9f;
      const float lean = (rnd(seed + 2, i) - 0.5f) * 0.6f;
      // Bend carries the tip sideways and down. Ripe stalks end at 0.76 of hgt, but withered ones
      // at 0.64, below their middle point at 0.7, so they droop.
      const P base{x, y}, mid{x + lean * hgt * 0.3f, y - hgt * 0.7f}, tip{x + (lean + bend) * hgt * 0.5f, y - hgt * (1 - bend * 0.4f)};
      c.stroke(stalks, {base, mid, tip}, 0.18f * s, 0.05f * s);
      if (crop == Crop::Ripe)
        c.ellipse(ears, {tip.x + (rnd(seed + 3, i) - 0.5f) * 0.3f * s, tip.y + 0.2f * s}, 0.15f * s, (0.32f + 0.12f * rnd(seed + 4, i)) * s,
                  0.3f + 0.5f * rnd(seed + 5, i));
    }
  }
  const Rgb stalk = crop == Crop::Ripe ? hex(0x8a8a34) : crop == Crop::Thin ? hex(0x8c9458) : hex(0x7a5a32);
  c.fill(stalks, stalk);
  if (crop == Crop::Ripe)
    c.fill(ears, [seed](float x, float y) { return mix(hex(0xc89830), hex(0xf4d46a), value_noise(x * 0.8f, y * 1.5f, seed + 6)); });
}

void pine(Canvas& c, P foot, float h, float lean, std::uint32_t seed) {
  Mask trunk = c.mask(), leaves = c.mask();
  const P top{foot.x + lean * h * 0.5f, foot.y - h};
  c.stroke(trunk, {foot, {foot.x + lean * h * 0.1f + 0.03f * h, foot.y - h * 0.4f}, {top.x - 0.05f * h, foot.y - h * 0.75f}, top},
           h * 0.07f, h * 0.02f);
  // Boughs alternate left and right from 0.35 of the height to the top, getting shorter as they
  // rise.
  for (int k = 0; k < 6; ++k) {
    const float t = 0.35f + 0.65f * float(k) / 5, side = k % 2 ? 1.f : -1.f;
    const P at{foot.x + lean * h * 0.5f * t + side * h * (0.12f + 0.18f * (1 - t)) * (0.8f + 0.4f * rnd(seed, k)), foot.y - h * t};
    c.stroke(trunk, {{foot.x + lean * h * 0.5f * t, at.y + h * 0.04f}, at}, h * 0.02f, h * 0.012f);
    const float rw = h * (0.26f - 0.14f * t) * (0.8f + 0.4f * rnd(seed + 1, k)), rh = h * 0.07f;
    c.ellipse(leaves, at, rw, rh);
    c.ellipse(leaves, {at.x - side * rw * 0.4f, at.y - rh * 0.5f}, rw * 0.6f, rh * 0.8f);
  }
  c.fill(trunk, hex(0x4a3424));
  c.fill(leaves, [&](float x, float y) {
    return kPine * (0.8f + 0.45f * value_noise(x * 1.5f, y * 3.f, seed + 4));
  });
  c.outline(leaves, 0.25f, kInk, 0.7f);
}

namespace {
// Adds one bough and its two forks to the caller's mask. Numbering the children id * 2 + 1 and id
// * 2 + 2 gives each bough its own draws; the root 1 has 3 and 4. The forks start at 0.6 of the
// width, just what the parent tapers to.
void branch(Canvas& c, Mask& m, P from, float a, float len, float width, int depth, std::uint32_t seed, int id) {
  const P to{from.x + std::cos(a) * len, from.y + std::sin(a) * len};
  const P mid{(from.x + to.x) / 2 + (rnd(seed, id) - 0.5f) * len * 0.3f, (from.y + to.y) / 2};
  c.stroke(m, {from, mid, to}, width, width * 0.6f);
  if (depth == 0) return;
  branch(c, m, to, a - 0.35f - 0.3f * rnd(seed + 1, id), len * 0.72f, width * 0.6f, depth - 1, seed, id * 2 + 1);
  branch(c, m, to, a + 0.3f + 0.3f * rnd(seed + 2, id), len * 0.68f, width * 0.6f, depth - 1, seed, id * 2 + 2);
}
}  // namespace

void bare_tree(Canvas& c, P foot, float h, float lean, std::uint32_t seed) {
  Mask m = c.mask();
  // The angle points straight up, since y grows downwards, and lean in radians tips it right.
  // Depth 5 makes 63 strokes, doubling with each further level.
  branch(c, m, foot, -1.5708f + lean, h * 0.4f, h * 0.08f, 5, seed, 1);
  c.fill(m, hex(0x2e2622));
}

void storm_tree(Canvas& c, P foot, float h, std::uint32_t seed) {
  Mask trunk = c.mask(), leaves = c.mask();
  const P top{foot.x + h * 0.45f, foot.y - h * 0.85f};
  c.stroke(trunk, {foot, {foot.x + h * 0.05f, foot.y - h * 0.45f}, {foot.x + h * 0.22f, foot.y - h * 0.75f}, top}, h * 0.07f, h * 0.02f);
  for (int k = 0; k < 26; ++k) {
    const float t = 0.4f + 0.6f * rnd(seed, k);
    // t squared follows the bent trunk, so the leaves stay near it; their strokes then all stream
    // to the right, as in a wind from the left.
    const P at{foot.x + h * 0.45f * t * t, foot.y - h * 0.85f * t + (rnd(seed + 1, k) - 0.5f) * h * 0.2f};
    c.stroke(leaves, {at, {at.x + h * (0.15f + 0.2f * rnd(seed + 2, k)), at.y + h * (rnd(seed + 3, k) - 0.3f) * 0.12f}}, h * 0.05f, h * 0.01f);
  }
  c.fill(trunk, hex(0x3a2a20));
  c.fill(leaves, hex(0x3c5a36));
  c.outline(leaves, 0.2f, kInk, 0.5f);
}

void flames(Canvas& c, P foot, float w, float h, std::uint32_t seed) {
  glow(c, {foot.x, foot.y - h * 0.4f}, w * 1.3f, h * 1.2f, hex(0xf08a30), 0.55f);
  // Tongues in three layers, each thinner and brighter, licking up and curling.
  const Rgb layers[3] = {hex(0xa8201a), hex(0xe86a1e), hex(0xfbd25a)};
  for (int l = 0; l < 3; ++l) {
    Mask m = c.mask();
    const float k = 1 - 0.27f * float(l);
    for (int i = 0; i < 14; ++i) {
      // The draws do not depend on the layer, so each brighter tongue repeats a darker one,
      // shorter and nearer the middle, and sits inside it.
      const float x = foot.x + (rnd(seed, i) - 0.5f) * w * k, tall = h * k * (0.35f + 0.65f * rnd(seed + 1, i));
      const float sway = (rnd(seed + 2, i) - 0.5f) * w * 0.35f;
      std::vector<P> path;
      for (int j = 0; j <= 6; ++j) {
        const float t = float(j) / 6;
        // The sway grows with t squared, so the roots hold still while the tips swing.
        path.push_back({x + sway * t * t + std::sin(t * 5.f + float(i)) * w * 0.05f, foot.y - tall * t});
      }
      c.stroke(m, path, w * 0.17f * k, 0.05f);
    }
    c.fill(m, [&](float x, float y) { return layers[l] * (0.9f + 0.2f * value_noise(x * 0.8f, y * 0.5f, seed + 3)); });
  }
  // Sparks flying off.
  Mask sparks = c.mask();
  for (int i = 0; i < 24; ++i) {
    const float r = 0.12f + 0.2f * rnd(seed + 4, i);
    c.ellipse(sparks, {foot.x + (rnd(seed + 5, i) - 0.5f) * w * 1.6f, foot.y - h * (0.6f + 0.8f * rnd(seed + 6, i))}, r, r);
  }
  c.fill(sparks, hex(0xfce08a));
}

void smoke(Canvas& c, P foot, float h, float drift, Rgb colour, std::uint32_t seed) {
  for (int i = 0; i < 14; ++i) {
    // A mask for each puff, unlike the mist, so that overlapping puffs build up denser smoke.
    Mask m = c.mask();
    const float t = float(i) / 13;
    const float r = h * (0.08f + 0.12f * t) * (0.8f + 0.4f * rnd(seed, i));
    c.ellipse(m, {foot.x + drift * t * t * h + (rnd(seed + 1, i) - 0.5f) * h * 0.12f, foot.y - t * h}, r * 1.3f, r);
    // Puffs grow and thin out as they rise: opacity drops from 0.45 at the foot to 0.25 at the
    // top.
    c.fill(m, colour * (0.85f + 0.3f * rnd(seed + 2, i)), 0.45f - 0.2f * t);
  }
}

}  // namespace content::scene
