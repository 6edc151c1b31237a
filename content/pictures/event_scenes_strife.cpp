// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
// The event scenes of risings, rebels and the clans' quarrels.
#include <cmath>

#include "event_scenes.h"
#include "noise.h"
#include "scene_motifs.h"

namespace content::scene {

// Paints the scenes of revolt, defection and feud, one whole picture per function, on the Canvas
// passed in. The outdoor scenes start with a sky and the feud with a room; distant things follow,
// then the nearer ones, and c.paper closes each picture. A single Person serves as a pattern:
// person paints it at its foot, while crowd takes a count and the bounds to spread copies in.
// Fields keep their values from one figure to the next, so only differences are written.
void peasant_rising(Canvas& c) {
  sky(c, hex(0x4a1a1a), hex(0xe88a4a), 58, 0.5f);
  const float hw = c.half_width();
  clouds(c, 5, 40, hex(0x5a2220), hex(0xd06a3a), 0.4f, 2101);
  range(c, 58, 14, 0.5f, hex(0x4a2a2a), hex(0xb8664a), 2102);
  farmhouse(c, {hw * 0.65f, 62}, 16, 0);
  // The smoke starts at y 52, ten above the foot of the farmhouse at the same x, so it seems to
  // rise from the house. Change both positions together.
  smoke(c, {hw * 0.65f, 52}, 40, -0.5f, hex(0x4a3030), 2103);
  // Laid after the house, whose foot at 62 is just under the horizon at 60, so the ground closes
  // over its base.
  ground(c, 60, hex(0x7a5a3a), hex(0x4a3624), 2104);
  // Straw-mat banners over the crowd.
  for (int k = 0; k < 3; ++k) nobori(c, {-hw * 0.5f + k * hw * 0.45f, 74 + 3.f * float(k)}, 36, hex(0xc8b074), hex(0x3a2a1c));
  Person p;
  p.hat = Hat::Bare, p.pose = Pose::Raise, p.hold = Hold::Hoe, p.facing = 1, p.robe = hex(0x5a5a4a), p.under = hex(0x7a6a50), p.height = 30;
  // p.foot is left unset, as crowd gets the area instead: x from -0.95 hw to 0.8 hw and y from 66
  // to 98.
  crowd(c, p, 16, -hw * 0.95f, hw * 0.8f, 66, 98, 2105);
  c.paper(0.08f, 2106);
}

void temple_rising(Canvas& c) {
  sky(c, hex(0x2a2a3a), hex(0xb8a890), 55, 0.5f);
  const float hw = c.half_width();
  range(c, 50, 18, 0.6f, hex(0x3a3a48), hex(0x9a9488), 2201);
  temple(c, {-hw * 0.45f, 62}, 40, hex(0x3a3a40));
  pine(c, {hw * 0.1f, 62}, 32, 0, 2202);
  ground(c, 62, hex(0x7a7260), hex(0x4a4234), 2203);
  // Spaces four banners 0.35 hw apart, from -0.3 hw to 0.75 hw. k % 2 sets every second one 2
  // lower, so the feet do not stand in a straight row.
  for (int k = 0; k < 4; ++k) nobori(c, {-hw * 0.3f + k * hw * 0.35f, 78 + 2.f * float(k % 2)}, 40, hex(0xeeeae0), kInk);
  Person p;
  p.hat = Hat::Hood, p.pose = Pose::Raise, p.hold = Hold::Spear, p.facing = 1, p.robe = hex(0x2a2a2e), p.under = hex(0xd8d4cc), p.height = 30;
  crowd(c, p, 14, -hw * 0.9f, hw * 0.9f, 68, 98, 2204);
  c.paper(0.08f, 2205);
}

void general_revolt(Canvas& c) {
  sky(c, hex(0x140c14), hex(0x8a3020), 62, 0.3f);
  const float hw = c.half_width();
  range(c, 60, 12, 0.4f, hex(0x1a1418), hex(0x4a2420), 2301);
  castle(c, {hw * 0.25f, 66}, 56, 3, hex(0xc8b8a0), hex(0x2a2628));
  // Both fires start within the castle's height, above its foot at 66, and so have to be painted
  // after it.
  flames(c, {hw * 0.2f, 44}, 26, 34, 2302);
  flames(c, {hw * 0.45f, 60}, 18, 22, 2303);
  smoke(c, {hw * 0.3f, 20}, 30, -0.7f, hex(0x2a2020), 2304);
  ground(c, 66, hex(0x3a2a22), hex(0x1e1614), 2305);
  Person p;
  p.hat = Hat::Helmet, p.pose = Pose::Walk, p.hold = Hold::Spear, p.facing = 1, p.robe = hex(0x6a2a24), p.under = hex(0x2a2a30), p.height = 30;
  p.flag = hex(0xe8e0c8);
  // The crowd ends at 0.1 hw, which leaves the burning castle, centred at 0.25 hw, mostly clear of
  // spears.
  crowd(c, p, 12, -hw * 0.95f, hw * 0.1f, 72, 98, 2306);
  c.paper(0.06f, 2307);
}

void vassal_defects(Canvas& c) {
  sky(c, hex(0x3a4450), hex(0xd0c8b0), 58, 0.45f);
  const float hw = c.half_width();
  clouds(c, 5, 35, hex(0x4a5058), hex(0xb8b4a4), 0.45f, 2401);
  range(c, 58, 16, 0.5f, hex(0x5a6468), hex(0xc0bca8), 2402);
  castle(c, {hw * 0.7f, 62}, 30, 2);
  ground(c, 60, hex(0x8a9068), hex(0x5a6440), 2403);
  // Two camps turning from each other, each under its own banners.
  Person p;
  p.hat = Hat::Helmet, p.pose = Pose::Walk, p.hold = Hold::Spear, p.facing = -1, p.robe = hex(0x2a3a6a), p.under = hex(0x2a2a30), p.height = 28;
  p.flag = hex(0x2a3a6a);
  crowd(c, p, 8, -hw * 0.95f, -hw * 0.2f, 68, 96, 2404);
  // Only the facing and the clan's colours change; helmet, spear, pose and height stay the same
  // for both camps.
  p.facing = 1, p.robe = hex(0x8a2a20), p.flag = hex(0xc83a22);
  crowd(c, p, 8, hw * 0.15f, hw * 0.9f, 68, 96, 2405);
  Mask rift = c.mask();
  // The crack runs down the gap that the crowds leave between -0.2 hw and 0.15 hw. It widens from
  // 0.4 at y 64 to 2.2 at the lower edge, as if coming nearer.
  c.stroke(rift, {{-2, 64}, {1, 72}, {-2, 82}, {2, 92}, {0, 100}}, 0.4f, 2.2f);
  c.fill(rift, kInk, 0.8f);
  c.paper(0.07f, 2406);
}

void vassal_independent(Canvas& c) {
  sky(c, hex(0x1e4a86), hex(0xf0e6cc), 58, 0.4f);
  const float hw = c.half_width();
  mist(c, 26, 4, hex(0xf8f0dc), 0.85f, 2501);
  range(c, 58, 20, 0.6f, hex(0x3a6a58), hex(0xd0d4b8), 2502);
  // A castle on its own hill, new banners raised on the walls.
  Mask hill = c.mask();
  // A bell curve with its top at y 52 in the middle, falling to about 60.8 at x = 30 and
  // flattening out at 66. The castle's foot at 54 sits just under the top, so it does not float.
  c.below(hill, [](float x) { return 66 - 14 * std::exp(-x * x / 900.f); });
  c.fill(hill, [](float x, float y) { return hex(0x4a6a3a) * (0.85f + 0.25f * value_noise(x * 0.4f, y * 0.4f, 2503)); });
  castle(c, {0, 54}, 44, 3);
  // Seven banners stand 9 apart from x -27 to 27, each step outwards 1.5 lower to go with the
  // slope. For negative odd k, k % 2 is -1, which still counts as true, so the two colours mirror
  // each other about the middle.
  for (int k = -3; k <= 3; ++k) nobori(c, {k * 9.f, 58 + std::abs(k) * 1.5f}, 16, k % 2 ? hex(0xd8b030) : hex(0xe8e0cc), hex(0x2a2a2a));
  // Covers the foot of the hill, whose sides level out at 66, a little above this ground's 70.
  ground(c, 70, hex(0x7a9a58), hex(0x4a6a34), 2504);
  pine(c, {-hw * 0.75f, 92}, 40, 0.1f, 2505);
  pine(c, {hw * 0.8f, 96}, 34, -0.1f, 2506);
  Person p;
  p.hat = Hat::Helmet, p.pose = Pose::Raise, p.hold = Hold::Fan, p.facing = 1, p.robe = hex(0xb83a24), p.under = hex(0x2a2a30), p.height = 30;
  p.foot = {-hw * 0.35f, 97};
  person(c, p);
  c.paper(0.06f, 2507);
}

void house_restored(Canvas& c) {
  sky(c, hex(0x6a3a5a), hex(0xf8d89a), 60, 0.35f);
  const float hw = c.half_width();
  // The sun shares x 0 with the castle painted after it, so it shows from behind the keep.
  sun(c, {0, 52}, 14, hex(0xe84a22), hex(0xf8c880));
  mist(c, 40, 4, hex(0xf8d8b0), 0.8f, 2601);
  range(c, 60, 14, 0.5f, hex(0x5a3a4a), hex(0xd8a88a), 2602);
  castle(c, {0, 66}, 40, 3, hex(0xe8dcc8), hex(0x3a3440));
  ground(c, 66, hex(0x8a8050), hex(0x5a5a34), 2603);
  nobori(c, {-hw * 0.35f, 90}, 44, hex(0xe8e4d8), kVermilion);
  nobori(c, {hw * 0.35f, 90}, 44, hex(0xe8e4d8), kVermilion);
  Person p;
  p.hat = Hat::Topknot, p.pose = Pose::Bow, p.facing = 1, p.robe = hex(0x3a4a6a), p.under = hex(0x5a5a64), p.height = 22;
  for (int k = 0; k < 4; ++k) {
    p.foot = {-hw * 0.25f + k * hw * 0.17f, 97};
    // The retainers stand at about -0.25, -0.08, 0.09 and 0.26 hw. The left two face right and the
    // right two face left, so all bow towards the middle.
    p.facing = k < 2 ? 1 : -1;
    person(c, p);
  }
  c.paper(0.07f, 2604);
}

void house_feud(Canvas& c) {
  room(c, 62, hex(0xb8a888), true);
  const float hw = c.half_width();
  // Two of the house face each other with drawn swords; a screen knocked over between them.
  Mask screen = c.mask();
  c.poly(screen, {{-6, 86}, {10, 84}, {12, 92}, {-4, 94}});
  c.fill(screen, kGoldLeaf * 0.9f);
  c.outline(screen, 0.3f, kInk);
  Person p;
  p.hat = Hat::Topknot, p.pose = Pose::Strike, p.hold = Hold::Sword, p.facing = 1, p.robe = hex(0x2a3a5a), p.under = hex(0x4a4a54), p.height = 44;
  // The extra 4 keeps the two fighters apart even on a narrow canvas; the other one stands at the
  // mirrored x.
  p.foot = {-hw * 0.35f - 4, 98};
  person(c, p);
  p.facing = -1, p.pose = Pose::Stand, p.robe = hex(0x7a2a22), p.under = hex(0x3a3032), p.foot = {hw * 0.35f + 4, 98};
  person(c, p);
  // Smaller and higher up than the fighters, so the figure reads as further back in the room. haze
  // is set only for this last figure; anyone painted after it would inherit it.
  p.pose = Pose::Kneel, p.hold = Hold::None, p.height = 26, p.robe = hex(0x5a5a4a), p.foot = {hw * 0.75f, 80}, p.haze = 0.1f;
  person(c, p);
  c.paper(0.05f, 2701);
}

}  // namespace content::scene
