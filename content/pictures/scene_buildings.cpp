// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
// Buildings and things of the painted scenes.
#include <cmath>

#include "noise.h"
#include "scene_motifs.h"

namespace content::scene {
namespace {

// An upswept roof: eaves at y from cx - hw to cx + hw, the ridge `rise` above, the eave tips
// curling up by `curl`.
std::vector<P> roof_shape(float cx, float y, float hw, float rise, float curl) {
  std::vector<P> pts;
  const float ridge = hw * 0.42f;
  for (int i = 0; i <= 8; ++i) {  // left slope, tip to ridge, hollowed
    const float t = float(i) / 8;
    // At t 0 this is the tip, raised by curl and pushed out by 0.6 curl; at t 1 it is the ridge
    // end, exactly rise above y. The squared terms make the slope flat near the eave and steeper
    // towards the ridge.
    pts.push_back({cx - hw - curl * 0.6f + (hw + curl * 0.6f - ridge) * t, y - curl * (1 - t) * (1 - t) - rise * t * t * 0.35f - rise * 0.65f * t});
  }
  // The same slope mirrored, with t running down, so the outline goes on from the ridge to the
  // right tip without crossing itself.
  for (int i = 8; i >= 0; --i) {
    const float t = float(i) / 8;
    pts.push_back({cx + hw + curl * 0.6f - (hw + curl * 0.6f - ridge) * t, y - curl * (1 - t) * (1 - t) - rise * t * t * 0.35f - rise * 0.65f * t});
  }
  // The underside lies a little below y and is narrower than the eaves, which leaves the tips
  // free.
  pts.push_back({cx + hw * 0.9f, y + rise * 0.12f});
  pts.push_back({cx - hw * 0.9f, y + rise * 0.12f});
  return pts;
}

// Rows are waves in y counted from the eave, so they move with the roof; the dark column lines
// follow the canvas x, so neighbouring roofs share one pattern. Rows vary the colour from 0.85 to
// 1.1, and a column line takes another 15 percent off.
void tiled(Canvas& c, const Mask& m, Rgb roof, float y_eave) {
  c.fill(m, [&](float x, float y) {
    const float rows = std::sin((y - y_eave) * 6.f) * 0.5f + 0.5f, cols = std::sin(x * 4.f) > 0.85f ? 0.85f : 1.f;
    return roof * ((0.85f + 0.25f * rows) * cols);
  });
  c.outline(m, 0.22f, kInk, 0.85f);
}

void draw_roof(Canvas& c, float cx, float y, float hw, float rise, float curl, Rgb roof) {
  Mask m = c.mask();
  c.poly(m, roof_shape(cx, y, hw, rise, curl));
  tiled(c, m, roof, y);
  // The plaster strip goes on after the tiles because it covers their lower edge, from just above
  // y down to the underside of the roof shape.
  Mask eave = c.mask();
  c.rect(eave, cx - hw * 0.9f, y - rise * 0.05f, cx + hw * 0.9f, y + rise * 0.12f);
  c.fill(eave, kPlaster * 0.9f);
}

// A plastered wall with a row of dark windows and posts.
void wall(Canvas& c, float x0, float y0, float x1, float y1, Rgb plaster, int windows) {
  Mask m = c.mask();
  c.rect(m, x0, y0, x1, y1);
  c.fill(m, [&](float x, float y) { return plaster * (0.92f + 0.08f * value_noise(x * 0.8f, y * 0.8f, 77)); });
  Mask dark = c.mask();
  // Windows and the gaps between them are equally wide, with a gap at both ends: 3 windows cut the
  // wall into 7 strips, and strips 1, 3 and 5, counted from 0, become dark.
  const float ww = (x1 - x0) / float(2 * windows + 1);
  for (int k = 0; k < windows; ++k)
    c.rect(dark, x0 + ww * float(2 * k + 1), y0 + (y1 - y0) * 0.3f, x0 + ww * float(2 * k + 2), y0 + (y1 - y0) * 0.62f);
  c.fill(dark, kInk * 1.4f);
  c.outline(m, 0.18f, kInk, 0.7f);
}

}  // namespace

void farmhouse(Canvas& c, P foot, float w, float tilt, bool snow) {
  const float cs = std::cos(tilt), sn = std::sin(tilt);
  // Turns house coordinates into canvas ones: the origin is the middle of the ground line, up is
  // negative y, and tilt rotates about foot. Parts built through T lean together; a point given
  // without it would stay upright.
  auto T = [&](float x, float y) { return P{foot.x + x * cs - y * sn, foot.y + x * sn + y * cs}; };
  Mask walls = c.mask(), posts = c.mask(), door = c.mask(), thatch = c.mask(), cap = c.mask();
  const float hw = w / 2, wh = w * 0.32f;
  c.poly(walls, {T(-hw, 0), T(hw, 0), T(hw, -wh), T(-hw, -wh)});
  for (int k = 0; k <= 4; ++k) {
    const float x = -hw + w * float(k) / 4;
    c.poly(posts, {T(x - w * 0.018f, 0), T(x + w * 0.018f, 0), T(x + w * 0.018f, -wh), T(x - w * 0.018f, -wh)});
  }
  c.poly(posts, {T(-hw, -wh * 0.92f), T(hw, -wh * 0.92f), T(hw, -wh), T(-hw, -wh)});
  c.poly(door, {T(-hw * 0.2f, 0), T(hw * 0.25f, 0), T(hw * 0.25f, -wh * 0.8f), T(-hw * 0.2f, -wh * 0.8f)});
  const float rh = w * 0.5f;
  // The eaves hang below the wall top and past its sides, so the thatch has to be filled after
  // walls, posts and door to cover their upper ends.
  c.poly(thatch, {T(-hw * 1.18f, -wh * 0.85f), T(hw * 1.18f, -wh * 0.85f), T(hw * 0.55f, -wh - rh), T(-hw * 0.55f, -wh - rh)});
  // The ridge piece starts half a unit inside the thatch, so no gap opens between the two shapes
  // in the shared mask.
  c.poly(thatch, {T(-hw * 0.3f, -wh - rh + 0.5f), T(hw * 0.3f, -wh - rh + 0.5f), T(hw * 0.22f, -wh - rh * 1.12f), T(-hw * 0.22f, -wh - rh * 1.12f)});
  c.fill(walls, hex(0xcdb894));
  c.fill(posts, hex(0x4a3222));
  c.fill(door, hex(0x2a2220));
  c.fill(thatch, [&](float x, float y) {
    // The noise changes quickly in x and slowly in y, which draws it out into streaks running down
    // the roof.
    const float streak = value_noise(x * 2.2f, y * 0.25f, 91) * 0.7f + value_noise(x * 6.f, y * 0.6f, 93) * 0.3f;
    return kThatch * (0.7f + 0.5f * streak);
  });
  c.outline(thatch, 0.25f, kInk, 0.8f);
  c.outline(walls, 0.2f, kInk, 0.6f);
  if (snow) {
    // The snow reaches slightly beyond the thatch at the eaves and the ridge, so it hides the
    // outline already drawn there; it must come last.
    c.poly(cap, {T(-hw * 1.2f, -wh * 0.8f), T(hw * 1.2f, -wh * 0.8f), T(hw * 1.1f, -wh * 1.15f), T(hw * 0.5f, -wh - rh * 1.02f),
                 T(-hw * 0.5f, -wh - rh * 1.02f), T(-hw * 1.1f, -wh * 1.15f)});
    c.ellipse(cap, T(0, -wh - rh * 1.08f), hw * 0.45f, rh * 0.12f);
    c.fill(cap, [](float x, float y) { return mix(hex(0xfafaf6), hex(0xc8d0dc), 0.5f + 0.5f * std::sin(x * 0.7f + y * 0.3f)); });
    c.outline(cap, 0.15f, hex(0x8090a8), 0.6f);
  }
}

// Builds from the ground up: y holds the level on which the next storey stands, and each storey is
// painted over the one below. All sizes are shares of s, so the castle scales as a whole.
void castle(Canvas& c, P foot, float s, int tiers, Rgb plaster, Rgb roof) {
  // The stone base, its sides curving out at the foot.
  Mask base = c.mask();
  std::vector<P> pts;
  const float bh = s * 0.24f, wb = s * 0.52f, wt = s * 0.4f;
  for (int i = 0; i <= 10; ++i) {
    const float t = float(i) / 10;
    // The squared t keeps the flare near the ground: half-way down the side has moved out only a
    // quarter of the way, from 0.40 s to 0.43 s, against 0.52 s at the foot.
    pts.push_back({foot.x - wt - (wb - wt) * t * t, foot.y - bh + bh * t});
  }
  for (int i = 10; i >= 0; --i) {
    const float t = float(i) / 10;
    pts.push_back({foot.x + wt + (wb - wt) * t * t, foot.y - bh + bh * t});
  }
  c.poly(base, pts);
  c.fill(base, [&](float x, float y) {
    // Courses are 0.035 s high and stones 0.06 s wide; adding half a stone per course staggers the
    // upright joints.
    const float row = (y - foot.y) / (s * 0.035f), col = x / (s * 0.06f) + std::floor(row) * 0.5f;
    const bool joint = row - std::floor(row) < 0.14f || col - std::floor(col) < 0.08f;
    // The hash takes the whole numbers of stone and course, so one stone has a single shade
    // throughout and the picture is the same each time.
    return kStone * ((joint ? 0.6f : 0.9f) + 0.25f * hash01(int(std::floor(col)), int(std::floor(row)), 55));
  });
  c.outline(base, 0.25f, kInk, 0.8f);
  float y = foot.y - bh;
  for (int t = 0; t < tiers; ++t) {
    // Storeys narrow evenly: with 3 tiers the half widths are 0.36 s, about 0.27 s and about 0.19
    // s. Dividing by tiers, not tiers - 1, keeps the top storey well above the 0.10 s limit. The
    // ground storey is taller than the others.
    const float hw = s * (0.36f - 0.26f * float(t) / float(std::max(1, tiers))), wh = s * (t == 0 ? 0.14f : 0.1f);
    // One window fewer on each higher storey: 6, 5 and 4 for 3 tiers.
    wall(c, foot.x - hw, y - wh, foot.x + hw, y, plaster, 3 + (tiers - t));
    y -= wh;
    const float rise = s * 0.07f;
    // The eave lies 0.4 rise below the wall top so that the roof overlaps the wall, which puts its
    // ridge 0.6 rise above that top.
    draw_roof(c, foot.x, y + rise * 0.4f, hw + s * 0.06f, rise, s * 0.035f, roof);
    // The lowest roof gets no gable. The tip stays at 0.55 rise, just under the ridge, so the wall
    // of the next storey does not cut it off.
    if (t > 0 && t < tiers) {  // a gable over the middle of the roof
      Mask g = c.mask();
      c.poly(g, {{foot.x - hw * 0.35f, y + rise * 0.3f}, {foot.x + hw * 0.35f, y + rise * 0.3f}, {foot.x, y - rise * 0.55f}});
      c.fill(g, plaster * 0.95f);
      c.outline(g, 0.25f, roof * 0.6f);
    }
    // Moves y up to the ridge of the roof just drawn, where the next wall starts. Change this
    // together with the 0.4 in the roof call, or a gap or an overlap appears between storeys.
    y -= rise * 0.6f;
  }
  // The topmost roof and the golden fish on its ridge.
  const float top = y;
  Mask fish = c.mask();
  // The two ellipses are upright and turned by opposite angles, so they mirror each other about
  // the middle of the ridge.
  c.ellipse(fish, {foot.x - s * 0.08f, top - s * 0.02f}, s * 0.012f, s * 0.028f, 0.4f);
  c.ellipse(fish, {foot.x + s * 0.08f, top - s * 0.02f}, s * 0.012f, s * 0.028f, -0.4f);
  c.fill(fish, kGoldLeaf);
}

// Needs x0 < x1 and y0 < y1: the loops step by a fifth of the width and a quarter of the height,
// and a step of zero would never bring them to an end.
void scaffold(Canvas& c, float x0, float y0, float x1, float y1) {
  Mask m = c.mask();
  // Six poles, each leaning 0.3 to the left at the top; the 0.01 keeps rounding in the added steps
  // from losing the last one.
  for (float x = x0; x <= x1 + 0.01f; x += (x1 - x0) / 5) c.line(m, {x, y1}, {x + 0.3f, y0}, 0.45f);
  for (float y = y1; y >= y0; y -= (y1 - y0) / 4) c.line(m, {x0 - 1, y}, {x1 + 1, y}, 0.4f);
  // One brace for each of the five bays, rising over the lowest quarter only; here the 0.01
  // prevents a sixth brace from starting at the last pole.
  for (float x = x0; x < x1 - 0.01f; x += (x1 - x0) / 5) c.line(m, {x, y1}, {x + (x1 - x0) / 5, y1 - (y1 - y0) / 4}, 0.3f);
  // Poles, bars and braces share one mask, so the outline follows the joined shape and draws no
  // lines across the crossings.
  c.fill(m, hex(0x8a6a40));
  c.outline(m, 0.1f, kInk, 0.6f);
}

void temple(Canvas& c, P foot, float w, Rgb roof) {
  Mask steps = c.mask(), pillars = c.mask(), inside = c.mask();
  c.rect(steps, foot.x - w * 0.55f, foot.y - w * 0.05f, foot.x + w * 0.55f, foot.y);
  c.fill(steps, kStone);
  c.outline(steps, 0.2f, kInk, 0.6f);
  const float hh = w * 0.3f;
  c.rect(inside, foot.x - w * 0.42f, foot.y - w * 0.05f - hh, foot.x + w * 0.42f, foot.y - w * 0.05f);
  c.fill(inside, hex(0x2a1c18));
  // Six pillars at equal distances, the outer two centred on the edges of the dark interior, so
  // the interior is framed on both sides.
  for (int k = 0; k <= 5; ++k) {
    const float x = foot.x - w * 0.42f + w * 0.84f * float(k) / 5;
    c.rect(pillars, x - w * 0.015f, foot.y - w * 0.05f - hh, x + w * 0.015f, foot.y - w * 0.05f);
  }
  // A beam over the top 12 percent of the pillars; it shares their mask and so gets the same red.
  c.rect(pillars, foot.x - w * 0.45f, foot.y - w * 0.05f - hh, foot.x + w * 0.45f, foot.y - w * 0.05f - hh * 0.88f);
  c.fill(pillars, hex(0x8a3a24));
  // The eave sits slightly below the pillar tops and the roof is wider than the steps; drawn last,
  // it hides where pillars and beam end.
  draw_roof(c, foot.x, foot.y - w * 0.05f - hh * 0.95f, w * 0.62f, w * 0.3f, w * 0.07f, roof);
}

void court_gate(Canvas& c, P foot, float w) {
  Mask walls = c.mask(), red = c.mask(), dark = c.mask();
  const float h = w * 0.55f;
  c.rect(walls, foot.x - w * 1.6f, foot.y - h * 0.55f, foot.x + w * 1.6f, foot.y);
  c.fill(walls, [&](float x, float y) { return kPlaster * (std::fmod(y - foot.y + 100.f, h * 0.12f) < h * 0.02f ? 0.8f : 0.95f) * (0.97f + 0.03f * std::sin(x)); });
  c.outline(walls, 0.2f, kInk, 0.5f);
  // The side roofs reach in to about 0.45 w from the middle, so they come before the gate, whose
  // posts and beam then cover their inner ends.
  draw_roof(c, foot.x - w * 1.05f, foot.y - h * 0.55f, w * 0.6f, w * 0.12f, w * 0.03f, kTile);
  draw_roof(c, foot.x + w * 1.05f, foot.y - h * 0.55f, w * 0.6f, w * 0.12f, w * 0.03f, kTile);
  c.rect(dark, foot.x - w * 0.42f, foot.y - h, foot.x + w * 0.42f, foot.y);
  c.fill(dark, hex(0x3a2a22));
  for (float x : {-0.45f, 0.45f, -0.15f, 0.15f}) c.rect(red, foot.x + w * x - w * 0.035f, foot.y - h, foot.x + w * x + w * 0.035f, foot.y);
  c.rect(red, foot.x - w * 0.52f, foot.y - h, foot.x + w * 0.52f, foot.y - h * 0.9f);
  c.fill(red, kVermilion);
  c.outline(red, 0.2f, kInk, 0.7f);
  draw_roof(c, foot.x, foot.y - h * 0.95f, w * 0.68f, w * 0.25f, w * 0.06f, kTile);
}

void room(Canvas& c, float floor_y, Rgb wall_colour, bool gold_doors) {
  const float hw = c.half_width();
  Mask back = c.mask(), doors = c.mask(), frame = c.mask(), floor = c.mask(), seams = c.mask();
  c.rect(back, -hw, 0, hw, floor_y);
  c.fill(back, [&](float x, float y) { return wall_colour * (0.92f + 0.08f * value_noise(x * 0.3f, y * 0.3f, 301)); });
  const float top = floor_y - 38, pw = 15;
  // Starts at or left of the left edge and goes on until the right edge is passed, so cut-off
  // panels fill both ends whatever the width. The 0.4 on each side leaves a gap between
  // neighbours.
  for (float x = -hw - std::fmod(hw, pw); x < hw; x += pw) c.rect(doors, x + 0.4f, top, x + pw - 0.4f, floor_y);
  if (gold_doors) {
    c.fill(doors, [&](float x, float y) {
      // Dividing x by 9 and y by 4 makes the clouds wider than tall. Above 0.55 the gold is flat
      // and bright, below it is a mottled, duller mix.
      const float cloud = fbm(x / 9.f, y / 4.f, 3, 303);
      return cloud > 0.55f ? kGoldLeaf * 1.08f : mix(hex(0xc9a050), kGoldLeaf, 0.4f + 0.4f * value_noise(x * 2, y * 2, 305));
    });
  } else {
    c.fill(doors, [&](float x, float y) {
      // The bars stand 3.75 apart, a quarter of a panel, and 4.75 apart in height, an eighth of
      // the 38 units of a door. The added 200 and 100 keep fmod's arguments positive left of the
      // middle and above the doors.
      const bool bar = std::fmod(x + 200.f, 3.75f) < 0.35f || std::fmod(y - top + 100.f, 4.75f) < 0.35f;
      return bar ? hex(0x8a6a48) : hex(0xf3eedf);
    });
  }
  // A carved transom over the doors, and the beam above it.
  Mask transom = c.mask();
  c.rect(transom, -hw, top - 10, hw, top - 2.2f);
  c.fill(transom, [&](float x, float y) {
    // Zero along a sine curve centred 6 units above the doors, the middle of the transom; points
    // within 0.9 of it in height become wood, as does an upright every 15 units.
    const float wave = std::sin(x * 0.9f) * 1.6f + (y - top + 6);
    return std::abs(wave) < 0.9f || std::fmod(x + 200.f, pw) < 0.6f ? kWood * 0.9f : wall_colour * 0.55f;
  });
  c.rect(frame, -hw, top - 11.5f, hw, top - 10);
  c.rect(frame, -hw, top - 2.2f, hw, top);
  c.rect(frame, -hw, floor_y - 0.8f, hw, floor_y + 0.6f);
  c.fill(frame, kWood);
  c.outline(doors, 0.25f, kWood * 0.7f);
  c.rect(floor, -hw, floor_y + 0.6f, hw, 100);
  // Blends from the dark tone at the wall to the light one at the bottom edge, y 100; floor_y must
  // stay below 100 or the division fails.
  c.fill(floor, [&](float x, float y) { return mix(hex(0xb8a86a), hex(0xd8c888), (y - floor_y) / (100 - floor_y)) * (0.94f + 0.06f * std::sin(x * 2.5f)); });
  // The mats' borders run to a point far behind the wall.
  const P vanish{0, floor_y - 60};
  for (float x = -hw * 3; x <= hw * 3; x += 18) {
    // Ratio of the distances from the vanishing point to the bottom edge and to the wall. With
    // floor_y 70 it is 90 / 60 = 1.5, so a seam at x 18 below meets the wall at x 12. Seams far
    // outside the bottom edge still enter the picture higher up, hence the range of three half
    // widths.
    const float k = (100 - vanish.y) / (floor_y - vanish.y);
    c.line(seams, {x / k, floor_y + 0.6f}, {x, 100}, 0.5f);
  }
  // Each gap is larger than the last, which gives depth: with floor_y 70 the cross seams lie at
  // 76, 83.4 and about 97.5. They also grow thicker towards the viewer.
  for (float y = floor_y + 6; y < 100; y += (y - floor_y) * 0.9f + 2) c.line(seams, {-hw, y}, {hw, y}, 0.25f + (y - floor_y) * 0.02f);
  c.fill(seams, hex(0x3a4a34));
}

void great_ship(Canvas& c, P wl, float len) {
  Mask hull = c.mask(), trim = c.mask(), masts = c.mask(), sails = c.mask(), ropes = c.mask(), flags = c.mask();
  const float hl = len / 2, hh = len * 0.16f;
  std::vector<P> pts;
  for (int i = 0; i <= 12; ++i) {  // the keel's curve
    const float t = float(i) / 12;
    // Runs from left to right and sags at most 0.35 hh below wl.y. The points after it go on up
    // the bow and back along the deck to the stern, so their order must be kept for a single
    // closed outline.
    pts.push_back({wl.x - hl * 0.85f + len * 0.85f * t, wl.y + hh * 0.35f * std::sin(3.1416f * t)});
  }
  pts.push_back({wl.x + hl, wl.y - hh * 0.9f});  // bow
  pts.push_back({wl.x + hl * 0.55f, wl.y - hh * 0.6f});
  pts.push_back({wl.x - hl * 0.45f, wl.y - hh * 0.65f});
  pts.push_back({wl.x - hl * 0.6f, wl.y - hh * 1.5f});  // the castle of the stern
  pts.push_back({wl.x - hl * 0.98f, wl.y - hh * 1.6f});
  pts.push_back({wl.x - hl * 0.92f, wl.y});
  c.poly(hull, pts);
  c.fill(hull, [&](float, float y) { return hex(0x2a2422) * (1.1f - 0.3f * (y - wl.y + hh * 1.6f) / (hh * 2)); });
  c.line(trim, {wl.x - hl * 0.9f, wl.y - hh * 0.3f}, {wl.x + hl * 0.8f, wl.y - hh * 0.35f}, len * 0.012f);
  c.line(trim, {wl.x - hl * 0.95f, wl.y - hh * 1.2f}, {wl.x - hl * 0.55f, wl.y - hh * 1.15f}, len * 0.01f);
  c.fill(trim, kGoldLeaf);
  for (int k = 0; k < 4; ++k) c.rect(trim, wl.x - hl * 0.3f + k * len * 0.12f, wl.y - hh * 0.2f, wl.x - hl * 0.3f + k * len * 0.12f + len * 0.03f, wl.y - hh * 0.05f);
  c.fill(trim, kGoldLeaf * 0.9f);
  // Position of each mast as a share of the half length, and a factor for its height that also
  // scales its sails.
  const float mx[3] = {-0.3f, 0.12f, 0.5f}, mh[3] = {0.95f, 1.15f, 0.8f};
  for (int k = 0; k < 3; ++k) {
    const float x = wl.x + hl * mx[k], top = wl.y - hh * 0.6f - len * 0.55f * mh[k];
    c.line(masts, {x, wl.y - hh * 0.6f}, {x, top}, len * 0.012f);
    for (int s = 0; s < 2; ++s) {
      // Both sails hang from the mast top downwards. For len 100 and the middle mast, factor 1.15,
      // the first spans 8 to 26.4 below the top and the second 31 to 49.4.
      const float y0 = top + len * 0.08f + s * len * 0.2f * mh[k], y1 = y0 + len * 0.16f * mh[k], sw = len * (0.14f - 0.03f * s) * mh[k];
      c.line(masts, {x - sw * 1.1f, y0}, {x + sw * 1.1f, y0}, len * 0.006f);
      std::vector<P> sail;
      for (int i = 0; i <= 6; ++i) sail.push_back({x - sw + 2 * sw * float(i) / 6, y0});
      for (int i = 6; i >= 0; --i) {
        const float t = float(i) / 6;
        // The lower edge, taken from right to left; the sine is zero at both corners, so only the
        // middle bellies out, to the right and downwards.
        sail.push_back({x - sw + 2 * sw * t + sw * 0.25f * std::sin(3.1416f * t), y1 + (y1 - y0) * 0.15f * std::sin(3.1416f * t)});
      }
      c.poly(sails, sail);
    }
    c.line(ropes, {x, top}, {wl.x + hl, wl.y - hh * 0.9f}, 0.12f);
    c.line(ropes, {x, top}, {wl.x - hl * 0.95f, wl.y - hh * 1.55f}, 0.12f);
    c.poly(flags, {{x, top}, {x + len * 0.08f, top + len * 0.015f}, {x, top + len * 0.03f}});
  }
  // The order sets what lies in front: sails cover masts and ropes, and the flags come last of the
  // rigging.
  c.fill(ropes, kInk, 0.7f);
  c.fill(masts, hex(0x4a3424));
  c.fill(sails, [&](float x, float y) { return hex(0xeee2c4) * (0.85f + 0.15f * std::sin(x * 1.2f) + 0.05f * std::sin(y)); });
  c.outline(sails, 0.2f, hex(0x6a5a40));
  c.fill(flags, kVermilion);
  c.outline(hull, 0.25f, kInk);
}

void mine_mouth(Canvas& c, P foot, float w, bool closed) {
  Mask hole = c.mask(), wood = c.mask();
  const float hw = w / 2, h = w * 0.9f;
  c.poly(hole, {{foot.x - hw, foot.y}, {foot.x - hw * 0.95f, foot.y - h * 0.75f}, {foot.x - hw * 0.6f, foot.y - h},
                {foot.x + hw * 0.6f, foot.y - h}, {foot.x + hw * 0.95f, foot.y - h * 0.75f}, {foot.x + hw, foot.y}});
  // A faint lightening, 1.6 times the base colour at a point 0.3 h above the foot, fading to the
  // plain colour at distance w; the max stops it from going darker beyond that.
  c.fill(hole, [&](float x, float y) { return hex(0x141010) * (1 + 0.6f * std::max(0.f, 1 - std::hypot(x - foot.x, y - foot.y + h * 0.3f) / w)); });
  c.rect(wood, foot.x - hw - w * 0.08f, foot.y - h, foot.x - hw + w * 0.04f, foot.y);
  c.rect(wood, foot.x + hw - w * 0.04f, foot.y - h, foot.x + hw + w * 0.08f, foot.y);
  c.rect(wood, foot.x - hw - w * 0.16f, foot.y - h - w * 0.1f, foot.x + hw + w * 0.16f, foot.y - h + w * 0.02f);
  if (closed)
    for (int k = 0; k < 5; ++k) {
      const float y = foot.y - h * 0.12f - k * h * 0.19f;
      // The upper edge is level while the right end of the lower edge goes up or down by turns, so
      // the five planks look roughly cut.
      c.poly(wood, {{foot.x - hw, y}, {foot.x + hw, y - w * 0.04f * (k % 2 ? 1 : -1)}, {foot.x + hw, y - w * 0.1f}, {foot.x - hw, y - w * 0.1f}});
    }
  c.fill(wood, [&](float x, float y) { return kWood * (0.8f + 0.35f * value_noise(x * 0.6f, y * 4.f, 401)); });
  c.outline(wood, 0.2f, kInk, 0.8f);
}

void nobori(Canvas& c, P foot, float h, Rgb cloth, Rgb mark) {
  Mask pole = c.mask(), flag = c.mask(), crest = c.mask();
  const float fw = h * 0.16f;
  // The lower limit keeps the pole visible on small banners: below a height of about 17 the width
  // stays at 0.25.
  c.line(pole, foot, {foot.x, foot.y - h}, std::max(0.25f, h * 0.015f));
  c.line(pole, {foot.x, foot.y - h * 0.98f}, {foot.x + fw * 1.05f, foot.y - h * 0.98f}, std::max(0.2f, h * 0.012f));
  c.poly(flag, {{foot.x + 0.1f, foot.y - h * 0.97f}, {foot.x + fw, foot.y - h * 0.97f}, {foot.x + fw * 1.08f, foot.y - h * 0.35f},
                {foot.x + 0.1f, foot.y - h * 0.3f}});
  c.ellipse(crest, {foot.x + fw * 0.52f, foot.y - h * 0.82f}, fw * 0.3f, fw * 0.3f);
  c.fill(pole, hex(0x3a2a1c));
  // The wave covers roughly one period across the cloth whatever its size, and the y term slants
  // the folds.
  c.fill(flag, [&](float x, float y) { return cloth * (0.88f + 0.15f * std::sin((x - foot.x) * 6.f / fw + y * 0.2f)); });
  c.fill(crest, mark);
  c.outline(flag, std::max(0.12f, h * 0.006f), kInk, 0.7f);
}

void bales(Canvas& c, P foot, float w) {
  Mask m = c.mask(), ropes = c.mask();
  const float r = w / 6;
  const int rows[3] = {3, 2, 1};
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < rows[row]; ++k) {
      // Centres each row on foot.x: three bales lie at -2r, 0 and 2r, two at -r and r, so each
      // upper bale rests between two lower ones. Rows are 1.5 r apart but bales 1.7 r high, so
      // they overlap slightly.
      const P at{foot.x - r * 2 * float(rows[row] - 1) / 2 + r * 2 * float(k), foot.y - r * 0.9f - row * r * 1.5f};
      c.ellipse(m, at, r * 1.05f, r * 0.85f);
      for (float d : {-0.55f, 0.f, 0.55f}) c.line(ropes, {at.x + d * r, at.y - r * 0.8f}, {at.x + d * r, at.y + r * 0.8f}, 0.25f);
    }
  c.fill(m, [&](float x, float y) { return kStraw * (0.8f + 0.25f * value_noise(x * 3.f, y * 0.8f, 501)); });
  c.fill(ropes, hex(0x6a5030));
  c.outline(m, 0.2f, kInk, 0.7f);
}

void books(Canvas& c, P foot, float w) {
  const Rgb covers[4] = {hex(0x2a3a5a), hex(0x6a2a24), hex(0x2e4a38), hex(0x4a3a5a)};
  for (int k = 0; k < 4; ++k) {
    Mask b = c.mask(), stitch = c.mask();
    // The books are stacked upwards in steps of 0.09 w with a thickness of 0.08 w, which leaves a
    // thin gap, and are shifted left and right by turns.
    const float y1 = foot.y - k * w * 0.09f, y0 = y1 - w * 0.08f, dx = (k % 2 ? 1 : -1) * w * 0.03f;
    c.rect(b, foot.x - w / 2 + dx, y0, foot.x + w / 2 + dx, y1);
    for (int s = 0; s < 4; ++s) c.line(stitch, {foot.x - w / 2 + dx + w * 0.04f, y0 + w * 0.02f * (s + 0.5f)}, {foot.x - w / 2 + dx + w * 0.09f, y0 + w * 0.02f * (s + 0.5f)}, 0.15f);
    c.fill(b, covers[k]);
    // The title slip joins the stitches' mask, as both are paper-coloured; that mask is filled
    // after the cover so that it stays visible.
    c.rect(stitch, foot.x + w * 0.15f + dx, y0 + w * 0.01f, foot.x + w * 0.3f + dx, y1 - w * 0.01f);
    c.fill(stitch, kPaper);
    c.outline(b, 0.15f, kInk);
  }
}

}  // namespace content::scene
