// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
// The event scenes of the weather and the harvest.
#include <cmath>

#include "event_scenes.h"
#include "noise.h"
#include "scene_motifs.h"

namespace content::scene {

// Paints one picture for each weather or harvest event onto the Canvas it is given. The scenes
// work from back to front: sky first, then far hills or clouds, then ground or water, then houses,
// trees and figures, and c.paper last, over everything. Later calls cover earlier ones, so the
// order of the lines is the depth of the picture. x runs from -half_width to half_width with 0 in
// the middle, and y grows downwards. Custom shapes are drawn into a mask, which then gets its
// colour through fill and sometimes an outline.
void earthquake(Canvas& c) {
  sky(c, hex(0x5a4a40), hex(0xdcc490), 58);
  clouds(c, 5, 40, hex(0x6a5a4c), hex(0xc8b088), 0.45f, 1101);
  range(c, 58, 20, 0.6f, hex(0x6c6a70), hex(0xd0c0a0), 1102);
  range(c, 64, 10, 0.4f, hex(0x4e5048), hex(0xb8a888), 1103);
  ground(c, 62, hex(0x9a8460), hex(0x6a5236), 1104);
  farmhouse(c, {-40, 76}, 24, -0.16f);
  farmhouse(c, {22, 70}, 18, 0.2f);
  farmhouse(c, {62, 78}, 22, 0.32f);
  smoke(c, {10, 72}, 30, 0.8f, hex(0xb09870), 1105);
  smoke(c, {-50, 76}, 24, -0.6f, hex(0xa89070), 1106);
  cracks(c, {-5, 88}, 45, 1107);
  cracks(c, {50, 92}, 30, 1108);
  Person p;
  p.hat = Hat::Bare, p.pose = Pose::Raise, p.facing = -1, p.robe = hex(0x5a6a7a), p.under = hex(0x8a7a60);
  p.foot = {-12, 96}, p.height = 26;
  person(c, p);
  // The same Person is painted again with only the changed fields set; the bare head, the facing
  // and the under colour carry over from the first figure. A field added for the first figure must
  // be reset here if the second should not have it.
  p.foot = {4, 92}, p.height = 22, p.pose = Pose::Walk, p.robe = hex(0x8a5a3a);
  person(c, p);
  c.paper(0.08f, 1109);
}

void heavy_rain(Canvas& c) {
  sky(c, hex(0x2e3236), hex(0x8a9290), 55, 0.5f);
  clouds(c, 0, 45, hex(0x2a2e32), hex(0x7a8284), 0.6f, 1201);
  range(c, 55, 14, 0.5f, hex(0x5a6264), hex(0x9aa09c), 1202);
  water(c, 62, hex(0x7a8070), hex(0x5a5a48), hex(0xa8aa98), 0.8f, 1203);
  farmhouse(c, {55, 66}, 22, 0);
  // A bridge over the swollen river, people hurrying across under straw hats.
  Mask bridge = c.mask(), posts = c.mask();
  const float hw = c.half_width();
  std::vector<P> arch;
  for (int i = 0; i <= 16; ++i) {
    const float t = float(i) / 16;
    // t runs from 0 to 1 over 17 points. x goes from just outside the left edge to 0.3 hw - 2, and
    // y from 84 at both ends up to 68 in the middle (t = 0.5, where the sine is 1).
    arch.push_back({-hw - 2 + (hw * 1.3f) * t, 84 - 16 * std::sin(3.1416f * t)});
  }
  c.stroke(bridge, arch, 2.2f, 2.2f);
  // Posts hang from arch points 1, 4, 7, 10 and 13 and drop straight down to y 100, so they follow
  // the arch if its shape changes.
  for (int i = 1; i < 16; i += 3) c.line(posts, arch[size_t(i)], {arch[size_t(i)].x, 100}, 0.9f);
  // The posts have their own mask because they take another colour. They are filled before the
  // bridge so that the deck covers their upper ends.
  c.fill(posts, hex(0x3a2e24));
  c.fill(bridge, hex(0x6a5038));
  c.outline(bridge, 0.25f, kInk);
  Person p;
  p.hat = Hat::Kasa, p.pose = Pose::Walk, p.facing = 1, p.robe = hex(0x3a4a5a), p.under = hex(0x5a4a3a), p.height = 20;
  for (int k = 0; k < 3; ++k) {
    // Gives points 6, 9 and 12 of the arch. A fourth walker would still fit at 15, but a fifth
    // would read past the last point, 16.
    const size_t i = size_t(6 + 3 * k);
    // The arch is the middle line of a stroke 2.2 wide, so the feet go up by half of that, 1.1, to
    // stand on top of the deck. At point 9 the line is at about y 68.3 and the feet are at 67.2.
    p.foot = {arch[i].x, arch[i].y - 1.1f};
    p.robe = k == 1 ? hex(0x6a4030) : hex(0x3a4a5a);
    person(c, p);
  }
  // The rain comes after the figures so that it falls in front of them too.
  rain(c, 1400, -0.18f, hex(0x2a3036), 0.55f, 1204);
  c.paper(0.06f, 1205);
}

void drought(Canvas& c) {
  sky(c, hex(0xb8482a), hex(0xf4d89a), 62, 0.3f);
  sun(c, {c.half_width() * 0.45f, 24}, 11, hex(0xd8301c), hex(0xf8c070));
  range(c, 60, 12, 0.4f, hex(0xb08a60), hex(0xe8c890), 1301);
  ground(c, 58, hex(0xd0a870), hex(0xa87a48), 1302);
  const float hw = c.half_width();
  // Splits the width into nine equal strips with one crack in the middle of each: k = 0 gives x =
  // -8/9 hw and k = 4 gives 0. The hash moves each one down from y 72 by up to 16 and sets its
  // size between 14 and 22. The cracks use the numbers 1304 to 1312, so more of them would run
  // into 1314, which the paddies use.
  for (int k = 0; k < 9; ++k) cracks(c, {-hw + (k + 0.5f) * 2 * hw / 9, 72 + 16 * hash01(k, 0, 1303)}, 14 + 8 * hash01(k, 1, 1303), 1304 + k);
  paddies(c, 62, 70, Crop::Withered, 1314);
  bare_tree(c, {-hw * 0.6f, 80}, 36, 0.15f, 1315);
  Person p;
  p.hat = Hat::Kasa, p.pose = Pose::Kneel, p.facing = 1, p.robe = hex(0x6a5a44), p.under = hex(0x8a7050), p.height = 30;
  p.foot = {-8, 94};
  person(c, p);
  c.paper(0.08f, 1316);
}

void typhoon(Canvas& c) {
  sky(c, hex(0x1e2a2a), hex(0x70867c), 60, 0.5f);
  clouds(c, 0, 55, hex(0x1a2222), hex(0x8a9a90), 0.7f, 1401);
  water(c, 58, hex(0x2a4a52), hex(0x1a3038), hex(0xdce4dc), 2.f, 1402);
  const float hw = c.half_width();
  // A dark headland running out into the sea from the left.
  Mask land = c.mask();
  c.below(land, [hw](float x) {
    // t is 0 at the left edge and reaches 1 at x = 0.2 hw, where the headland ends.
    const float t = (x + hw) / (hw * 1.2f);
    // The shore falls along a parabola from about y 66 at the left to 100 at t = 1, with up to 3
    // of noise added. Beyond that, 200 lies far under the picture, so no land appears there and
    // the sea stays visible.
    return t > 1 ? 200.f : 66 + 34 * t * t + 3 * fbm(x / 6.f, 0.5f, 3, 1408);
  });
  // The noise scales the base colour between about 0.75 and 1.15 of its brightness, which breaks
  // up the flat mass.
  c.fill(land, [](float x, float y) { return hex(0x2e3226) * (0.75f + 0.4f * fbm(x / 4.f, y / 2.f, 3, 1403)); });
  c.outline(land, 0.3f, kInk, 0.7f);
  // The feet of the trees and the house must stay below the shore line worked out above. At x =
  // -0.75 hw, t is about 0.21 and the shore is near y 67.5, so a foot at 76 stands on land. Moving
  // them right or up can put them in the sea.
  storm_tree(c, {-hw * 0.75f, 76}, 40, 1404);
  storm_tree(c, {-hw * 0.45f, 82}, 30, 1405);
  farmhouse(c, {-hw * 0.2f, 88}, 20, 0.05f);
  rain(c, 1200, 0.9f, hex(0xc8d0cc), 0.45f, 1406);
  c.paper(0.06f, 1407);
}

void heavy_snow(Canvas& c) {
  sky(c, hex(0x4a5466), hex(0xc8ccd4), 55, 0.4f);
  range(c, 52, 22, 0.7f, hex(0xe4e8ee), hex(0xd0d4dc), 1501);
  range(c, 60, 12, 0.5f, hex(0xf0f2f4), hex(0xdde0e6), 1502);
  ground(c, 62, hex(0xe4e6ea), hex(0xf8f8f6), 1503);
  const float hw = c.half_width();
  pine(c, {-hw * 0.7f, 78}, 34, 0.1f, 1504);
  pine(c, {hw * 0.75f, 74}, 28, -0.1f, 1505);
  farmhouse(c, {-15, 74}, 26, 0, true);
  farmhouse(c, {30, 70}, 18, 0, true);
  Person p;
  p.hat = Hat::Kasa, p.pose = Pose::Walk, p.facing = -1, p.robe = hex(0x9a8050), p.under = hex(0x4a4a52), p.height = 26;
  p.foot = {hw * 0.35f, 95};
  person(c, p);
  // Laid after the houses and the walker, so the flakes also pass in front of them.
  snowfall(c, 700, 1506);
  c.paper(0.05f, 1507);
}

void poor_harvest(Canvas& c) {
  sky(c, hex(0x6a6a68), hex(0xc8c2b0), 55);
  clouds(c, 8, 40, hex(0x6a6860), hex(0xb0aa98), 0.4f, 1601);
  range(c, 56, 14, 0.5f, hex(0x7a7c70), hex(0xb8b4a0), 1602);
  ground(c, 58, hex(0x8a8060), hex(0x6a5a40), 1603);
  paddies(c, 60, 100, Crop::Thin, 1604);
  const float hw = c.half_width();
  bare_tree(c, {hw * 0.7f, 70}, 30, -0.1f, 1605);
  Person p;
  p.hat = Hat::Kasa, p.pose = Pose::Stand, p.hold = Hold::Hoe, p.facing = -1, p.robe = hex(0x4a5058), p.under = hex(0x7a6a50), p.height = 34;
  p.foot = {hw * 0.3f, 96};
  person(c, p);
  // The hoe must be taken away explicitly, since p still holds it from the first figure; the hat
  // and the under colour are kept on purpose of the same reuse.
  p.pose = Pose::Bow, p.hold = Hold::None, p.facing = 1, p.height = 26, p.foot = {-hw * 0.3f, 90}, p.robe = hex(0x6a5040);
  person(c, p);
  c.paper(0.07f, 1606);
}

void rich_harvest(Canvas& c) {
  sky(c, hex(0x2a5a9a), hex(0xe8e4c8), 50, 0.4f);
  const float hw = c.half_width();
  sun(c, {-hw * 0.6f, 18}, 7, hex(0xd83a22), hex(0xf8d8a0));
  mist(c, 30, 4, hex(0xf4ecd8), 0.8f, 1701);
  range(c, 52, 16, 0.5f, hex(0x4a7a5a), hex(0xc8d0b0), 1702);
  ground(c, 55, hex(0xc8b060), hex(0xa88a3a), 1703);
  paddies(c, 56, 100, Crop::Ripe, 1704);
  // This second band is laid over the far edge of the paddies, at the same y 56 where they begin,
  // and so must follow them.
  mist(c, 56, 3, hex(0xf8f0d0), 0.6f, 1705);
  bales(c, {hw * 0.55f, 92}, 22);
  Person p;
  p.hat = Hat::Kasa, p.pose = Pose::Bow, p.hold = Hold::Sickle, p.facing = 1, p.robe = hex(0x2a4a7a), p.under = hex(0xe0d8c0), p.height = 30;
  p.foot = {-hw * 0.35f, 95};
  person(c, p);
  p.pose = Pose::Walk, p.hold = Hold::None, p.facing = -1, p.robe = hex(0xa04030), p.height = 28, p.foot = {hw * 0.15f, 97};
  person(c, p);
  c.paper(0.07f, 1706);
}

void famine(Canvas& c) {
  sky(c, hex(0x3a2630), hex(0xc88a6a), 60, 0.5f);
  range(c, 60, 12, 0.5f, hex(0x4a3a3a), hex(0xa07a64), 1801);
  ground(c, 60, hex(0x8a6a50), hex(0x5a4232), 1802);
  const float hw = c.half_width();
  bare_tree(c, {-hw * 0.55f, 82}, 48, 0.1f, 1803);
  bare_tree(c, {hw * 0.7f, 72}, 30, -0.15f, 1804);
  farmhouse(c, {hw * 0.3f, 70}, 18, 0.08f);
  // Crows over the field.
  Mask crows = c.mask();
  for (int k = 0; k < 9; ++k) {
    // The second argument of hash01 (0, 1, 2) picks a separate value for the same crow. The place
    // falls within 0.8 hw of the middle and between y 18 and 40.
    const P at{(hash01(k, 0, 1805) * 1.6f - 0.8f) * hw, 18 + 22 * hash01(k, 1, 1805)};
    const float s = 1.2f + 1.2f * hash01(k, 2, 1805);
    // Five points make a pair of wings 4 s wide with the body as the lowest point. The right tip
    // is raised a little more than the left (1.2 s against s), and the line thins from 0.5 s to
    // 0.2 s.
    c.stroke(crows, {{at.x - 2 * s, at.y - s}, {at.x - s, at.y - 0.3f * s}, at, {at.x + s, at.y - 0.4f * s}, {at.x + 2 * s, at.y - 1.2f * s}}, 0.5f * s, 0.2f * s);
  }
  c.fill(crows, kInk);
  Person p;
  p.hat = Hat::Bare, p.pose = Pose::Kneel, p.hold = Hold::Bowl, p.facing = 1, p.robe = hex(0x6a6050), p.under = hex(0x5a4a3a), p.height = 30;
  p.foot = {-10, 95};
  person(c, p);
  p.pose = Pose::Stand, p.facing = -1, p.height = 34, p.foot = {12, 97}, p.robe = hex(0x585048), p.hold = Hold::None;
  person(c, p);
  // The lying figure still has the bare head, empty hands, robe and facing of the standing one.
  p.pose = Pose::Lie, p.height = 24, p.foot = {-hw * 0.2f - 20, 90};
  person(c, p);
  c.paper(0.09f, 1806);
}

void epidemic(Canvas& c) {
  sky(c, hex(0x161a2e), hex(0x4a4a64), 60, 0.4f);
  const float hw = c.half_width();
  // The pale disc is painted before the clouds, so they can drift across it.
  sun(c, {hw * 0.55f, 20}, 6, hex(0xe8e0c0), hex(0x6a6a80));
  clouds(c, 5, 62, hex(0x2e2440), hex(0x6a6478), 0.55f, 1901);
  range(c, 62, 10, 0.4f, hex(0x2a2a3a), hex(0x4a4a5a), 1902);
  ground(c, 62, hex(0x3a3a3a), hex(0x2a2622), 1903);
  farmhouse(c, {-hw * 0.6f, 72}, 22, 0);
  farmhouse(c, {-hw * 0.15f, 68}, 16, 0);
  farmhouse(c, {hw * 0.6f, 74}, 20, 0);
  // Lantern light falling on the sick man's bed.
  const P lamp{6, 80};
  // The glow goes down before the bed, the lantern and the figures; painted later it would tint
  // them.
  glow(c, lamp, 30, 21, hex(0xd8a050), 0.6f);
  Mask bed = c.mask(), light = c.mask();
  c.rect(bed, -28, 88, 10, 94);
  c.fill(bed, hex(0x9a8a70));
  c.outline(bed, 0.25f, kInk);
  // lamp is the middle of the lantern's lower edge, so the body spans x 4.4 to 7.6 and y 75 to 80.
  // Moving lamp moves the glow with it.
  c.rect(light, lamp.x - 1.6f, lamp.y - 5, lamp.x + 1.6f, lamp.y);
  c.fill(light, hex(0xf8e0a0));
  c.outline(light, 0.2f, kInk);
  Person p;
  p.hat = Hat::Bare, p.pose = Pose::Lie, p.facing = 1, p.robe = hex(0xd8d0c0), p.under = hex(0x8a8070), p.height = 30;
  // x -9 is the middle of the bed, which spans -28 to 10; move the two together.
  p.foot = {-9, 89};
  person(c, p);
  p.pose = Pose::Kneel, p.facing = -1, p.robe = hex(0x4a3a5a), p.under = hex(0x3a3a40), p.height = 28, p.foot = {20, 95};
  person(c, p);
  c.paper(0.08f, 1904);
}

}  // namespace content::scene
