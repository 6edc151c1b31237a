// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
// The event scenes of works, trade, the court and the realm's visitors.
#include <cmath>

#include "event_scenes.h"
#include "noise.h"
#include "scene_motifs.h"

namespace content::scene {
namespace {

// A rocky hillside rising towards the middle, for the mines.
void hillside(Canvas& c, Rgb rock, std::uint32_t seed) {
  // y grows downwards, so the smallest value of the profile is the summit: before the noise it is
  // 30 at x = 0 and 40 at x = 50.
  Mask m = c.mask();
  c.below(m, [&](float x) { return 30 + 0.004f * x * x + 6 * fbm(x / 10.f, 0.5f, 3, seed); });
  c.fill(m, [&](float x, float y) {
    // seed + 1 keeps the grain of the rock independent of the ridge line. Dividing x by 6 but y by
    // 3 stretches the grain sideways into layers.
    const float n = fbm(x / 6.f, y / 3.f, 4, seed + 1);
    return rock * (0.65f + 0.6f * n);
  });
  c.outline(m, 0.3f, kInk, 0.6f);
}

}  // namespace

// Painted from back to front, as later calls lie over earlier ones. Positions along x are mostly
// fractions of the half width, so the scene spreads to fit either picture shape, while sizes stay
// fixed. The constant seeds make it come out the same on each build.
void mine_found(Canvas& c) {
  sky(c, hex(0x2a5a8a), hex(0xe4e0cc), 45, 0.4f);
  const float hw = c.half_width();
  range(c, 40, 16, 0.6f, hex(0x5a7a84), hex(0xd0d4c4), 3101);
  hillside(c, hex(0x8a7a62), 3102);
  pine(c, {-hw * 0.55f, 48}, 22, 0.1f, 3103);
  pine(c, {hw * 0.6f, 52}, 18, -0.1f, 3104);
  mine_mouth(c, {0, 78}, 24, false);
  // Gold shining in the spoil at the mouth.
  Mask gold = c.mask();
  // The second argument of hash01 picks separate values for x, y and size of the same grain. With
  // all three at 0.5 a grain lies at (0, 84) and is 0.7 in radius across. One mask gathers the
  // forty, so a single fill colours them.
  for (int k = 0; k < 40; ++k)
    c.ellipse(gold, {-14 + 28 * hash01(k, 0, 3105), 80 + 8 * hash01(k, 1, 3105)}, 0.4f + 0.6f * hash01(k, 2, 3105), 0.35f);
  c.fill(gold, hex(0xf0c840));
  glow(c, {0, 83}, 20, 10, hex(0xf8e090), 0.4f);
  ground(c, 84, hex(0x9a8a6a), hex(0x6a5a44), 3106);
  Person p;
  p.hat = Hat::Bare, p.pose = Pose::Raise, p.hold = Hold::Pick, p.facing = -1, p.robe = hex(0x4a4a52), p.under = hex(0x6a5a44), p.height = 30;
  p.foot = {hw * 0.35f, 97};
  person(c, p);
  // The same Person is changed for the second figure; whatever is not set again, here the bare
  // head and the under colour, carries over from the first.
  p.pose = Pose::Kneel, p.hold = Hold::Bowl, p.facing = 1, p.robe = hex(0x7a5a3a), p.foot = {-hw * 0.35f, 96}, p.height = 26;
  person(c, p);
  // paper() closes each scene in this file, after the last figure, so that it works on the
  // complete painting.
  c.paper(0.06f, 3107);
}

// Uses the same hillside and the same place for the mine mouth as mine_found(), but with the last
// argument of mine_mouth() true, greyer colours and a bare tree instead of the pines.
void mine_closed(Canvas& c) {
  sky(c, hex(0x3a3c40), hex(0xb0b0aa), 45, 0.5f);
  const float hw = c.half_width();
  range(c, 40, 14, 0.6f, hex(0x5a5c5e), hex(0xa8a8a2), 3201);
  hillside(c, hex(0x6a6660), 3202);
  bare_tree(c, {-hw * 0.55f, 52}, 22, 0.1f, 3203);
  mine_mouth(c, {0, 78}, 24, true);
  ground(c, 84, hex(0x7a766c), hex(0x4a4842), 3204);
  // An overturned cart and a pick left behind.
  Mask cart = c.mask(), wheel = c.mask();
  // The right side stands 2 higher than the left, which tips the cart. The wheel has a mask of its
  // own because it takes another colour, and it is filled after the cart's outline so that it lies
  // on top.
  c.poly(cart, {{hw * 0.3f, 86}, {hw * 0.3f + 16, 84}, {hw * 0.3f + 18, 92}, {hw * 0.3f + 2, 94}});
  c.ellipse(wheel, {hw * 0.3f + 4, 96}, 3, 3);
  c.fill(cart, kWood);
  c.outline(cart, 0.3f, kInk);
  c.fill(wheel, hex(0x3a2a20));
  // The rain goes over hill and cart but before the walker, whose figure is therefore not crossed
  // by it.
  rain(c, 500, -0.1f, hex(0x50545a), 0.4f, 3205);
  Person p;
  p.hat = Hat::Kasa, p.pose = Pose::Walk, p.facing = -1, p.robe = hex(0x5a5450), p.under = hex(0x4a4440), p.height = 26;
  p.foot = {-hw * 0.3f, 97};
  person(c, p);
  c.paper(0.1f, 3206);
}

// The far range and the water are both given 50, the same value as the sky, so that they meet at
// one level; move the three together.
void foreign_trade(Canvas& c) {
  sky(c, hex(0x1e5a9a), hex(0xf0ead4), 50, 0.45f);
  const float hw = c.half_width();
  mist(c, 22, 4, hex(0xfaf4e2), 0.9f, 3301);
  range(c, 50, 8, 0.4f, hex(0x6a8a8a), hex(0xd8dcd0), 3302);
  water(c, 50, hex(0x5a8ab0), hex(0x1e4a7a), hex(0xf4f4ec), 0.6f, 3303);
  great_ship(c, {-hw * 0.1f, 68}, 70);
  // The quay: merchants, bales and chests.
  Mask quay = c.mask();
  // The edge of the quay slopes gently down to the right, from 83 at x = -50 to 85 at x = 50.
  c.below(quay, [](float x) { return 84 + 0.02f * x; });
  c.fill(quay, [](float x, float y) { return hex(0xb89a6a) * (0.9f + 0.15f * value_noise(x * 0.5f, y, 3304)); });
  c.outline(quay, 0.3f, kInk, 0.6f);
  bales(c, {hw * 0.6f, 96}, 20);
  Person p;
  p.hat = Hat::Eboshi, p.pose = Pose::Bow, p.facing = -1, p.robe = hex(0x5a3a6a), p.under = hex(0x3a3a44), p.height = 26;
  p.foot = {hw * 0.25f, 98};
  person(c, p);
  p.hat = Hat::Bare, p.pose = Pose::Stand, p.hold = Hold::Scroll, p.facing = 1, p.robe = hex(0x2a2a2a), p.under = hex(0x8a2a22), p.height = 32;
  p.foot = {-hw * 0.05f, 99};
  person(c, p);
  // hold must be cleared here, or this walker would also carry the scroll of the figure before.
  // The under colour is left as it was.
  p.hat = Hat::Topknot, p.pose = Pose::Walk, p.hold = Hold::None, p.facing = 1, p.robe = hex(0x3a6a5a), p.height = 28, p.foot = {-hw * 0.6f, 97};
  person(c, p);
  c.paper(0.06f, 3305);
}

// The scaffold is placed from the castle's own x, -hw * 0.15f, so the two stay together at any
// width: with hw = 100 the castle stands at -15 and the scaffold spans -27 to -1.
void castle_works(Canvas& c) {
  sky(c, hex(0x2a5a8a), hex(0xeee6cc), 55, 0.4f);
  const float hw = c.half_width();
  range(c, 55, 16, 0.5f, hex(0x4a6a6a), hex(0xd0d0b8), 3401);
  ground(c, 62, hex(0xb8a070), hex(0x8a7048), 3402);
  castle(c, {-hw * 0.15f, 72}, 56, 2);
  scaffold(c, -hw * 0.15f - 12, 22, -hw * 0.15f + 14, 44);
  // A great stone on a sledge hauled by a team on a rope.
  Mask stone = c.mask(), rope = c.mask(), sledge = c.mask();
  // Stone, sledge, hauling team and overseer are all placed from sx, so changing it moves the
  // whole group. Only the far end of the rope is tied to the picture's width.
  const float sx = hw * 0.45f;
  c.poly(stone, {{sx - 7, 88}, {sx - 6, 80}, {sx, 77}, {sx + 7, 79}, {sx + 8, 88}});
  c.fill(stone, [](float x, float y) { return kStone * (0.75f + 0.4f * value_noise(x * 0.6f, y * 0.6f, 3403)); });
  c.outline(stone, 0.35f, kInk);
  c.rect(sledge, sx - 9, 88, sx + 10, 90);
  c.fill(sledge, kWood);
  // The rope starts at the left end of the sledge and runs left, the way the team walks.
  c.line(rope, {sx - 9, 86}, {-hw * 0.9f, 92}, 0.35f);
  c.fill(rope, hex(0x6a5030));
  Person p;
  p.hat = Hat::Bare, p.pose = Pose::Walk, p.facing = -1, p.robe = hex(0x4a5a6a), p.under = hex(0xd8d0c0), p.height = 24;
  // With hw = 100, sx is 45 and the feet stand at x = 29, 19, 9 and -1. Each man is 0.6 lower than
  // the one before and so nearer, and being painted later he covers him where they overlap.
  for (int k = 0; k < 4; ++k) {
    p.foot = {sx - 16 - k * 10.f, 96 + k * 0.6f};
    p.robe = k % 2 ? hex(0x8a5a3a) : hex(0x4a5a6a);
    person(c, p);
  }
  p.hat = Hat::Eboshi, p.pose = Pose::Raise, p.hold = Hold::Fan, p.facing = -1, p.robe = hex(0x7a2a2a), p.height = 28, p.foot = {sx + 16, 97};
  person(c, p);
  c.paper(0.06f, 3404);
}

// Gate and ground share the level 66, and the ground is painted after the gate so that it meets
// the gate's foot. The figures follow last, at 94 to 97, in front of both.
void court_envoy(Canvas& c) {
  sky(c, hex(0x4a3a6a), hex(0xf0e2c8), 50, 0.4f);
  const float hw = c.half_width();
  mist(c, 24, 5, hex(0xf4e6d0), 0.85f, 3501);
  court_gate(c, {0, 66}, 34);
  ground(c, 66, hex(0xd8ccb0), hex(0xb8a888), 3502);
  pine(c, {-hw * 0.8f, 80}, 36, 0.1f, 3503);
  Person p;
  p.hat = Hat::Eboshi, p.pose = Pose::Stand, p.hold = Hold::Scroll, p.facing = 1, p.robe = hex(0x5a2a6a), p.under = hex(0xd8c8b0), p.height = 40;
  p.foot = {-hw * 0.2f, 97};
  person(c, p);
  // The attendant keeps the hat and the facing of the envoy; his smaller height and higher foot
  // set him a little further back.
  p.pose = Pose::Stand, p.hold = Hold::None, p.robe = hex(0xe8e2d4), p.under = hex(0x6a2a22), p.height = 32, p.foot = {-hw * 0.4f, 94};
  person(c, p);
  p.hat = Hat::Topknot, p.pose = Pose::Bow, p.facing = -1, p.robe = hex(0x2a3a5a), p.under = hex(0x4a4a54), p.height = 30, p.foot = {hw * 0.3f, 97};
  person(c, p);
  c.paper(0.06f, 3504);
}

// Two ranges, a distant castle and mist are laid down before the ground, then the road, then the
// train upon it. The retainers go on after the palanquin.
void wandering_shogun(Canvas& c) {
  sky(c, hex(0x6a5a4a), hex(0xe8d8b8), 48, 0.4f);
  const float hw = c.half_width();
  range(c, 45, 22, 0.7f, hex(0x6a6a64), hex(0xd8ccb0), 3601);
  range(c, 56, 14, 0.5f, hex(0x4a5a48), hex(0xc8c0a4), 3602);
  castle(c, {hw * 0.75f, 58}, 16, 2);
  mist(c, 58, 3, hex(0xeee4cc), 0.8f, 3603);
  ground(c, 62, hex(0x9a9070), hex(0x6a6448), 3604);
  // A mountain road with the house's small train: a palanquin, retainers, a torn banner.
  Mask road = c.mask();
  // The road climbs from 92 on the left to 74 on the right. Its ends lie 5 beyond the picture's
  // sides so that they are not seen.
  c.stroke(road, {{-hw - 5, 92}, {-hw * 0.3f, 86}, {hw * 0.3f, 82}, {hw + 5, 74}}, 10, 6);
  c.fill(road, hex(0xc8b890));
  Mask palanquin = c.mask(), poles = c.mask();
  // Body, roof, poles and bearers are all measured from pq, so the palanquin can be moved by this
  // one point.
  const P pq{0, 78};
  c.rect(palanquin, pq.x - 6, pq.y - 9, pq.x + 6, pq.y);
  c.poly(palanquin, {{pq.x - 7.5f, pq.y - 9}, {pq.x + 7.5f, pq.y - 9}, {pq.x + 4, pq.y - 12}, {pq.x - 4, pq.y - 12}});
  c.line(poles, {pq.x - 16, pq.y - 7}, {pq.x + 16, pq.y - 8}, 0.6f);
  c.fill(palanquin, hex(0x2a1e1a));
  c.fill(poles, kWood);
  c.outline(palanquin, 0.25f, kGoldLeaf, 0.9f);
  Person p;
  p.hat = Hat::Topknot, p.pose = Pose::Walk, p.facing = 1, p.robe = hex(0x4a4a5a), p.under = hex(0x8a8070), p.height = 22;
  // The bearers' offsets lie outside the body, which reaches 6 to each side, and within the poles,
  // which reach 16.
  for (float x : {-13.f, 12.f}) {
    p.foot = {pq.x + x, pq.y + 6};
    person(c, p);
  }
  p.hold = Hold::Banner, p.flag = hex(0xd8d0b8), p.robe = hex(0x5a4a3a);
  // The banner men trail off down the road: with hw = 100 they stand at x = -35, -47 and -59, each
  // 1.5 lower than the last.
  for (int k = 0; k < 3; ++k) {
    p.foot = {-hw * 0.35f - k * 12.f, 90 + k * 1.5f};
    person(c, p);
  }
  p.hat = Hat::Eboshi, p.hold = Hold::None, p.robe = hex(0x6a5a7a), p.foot = {hw * 0.3f, 84};
  person(c, p);
  c.paper(0.08f, 3605);
}

// An indoor scene: room() takes the place of sky and ground, and the bedding must be painted
// before the patient who lies on it.
void physician(Canvas& c) {
  room(c, 58, hex(0xc8b89a), false);
  const float hw = c.half_width();
  Mask futon = c.mask(), box = c.mask(), pot = c.mask();
  c.rect(futon, -hw * 0.7f, 84, -hw * 0.7f + 44, 92);
  c.fill(futon, [](float x, float y) { return mix(hex(0x8a9ab0), hex(0xe8e4d8), 0.5f + 0.5f * std::sin(x * 0.8f) * std::sin(y)); });
  c.outline(futon, 0.3f, kInk);
  Person p;
  p.hat = Hat::Bare, p.pose = Pose::Lie, p.facing = -1, p.robe = hex(0xe8e2d4), p.under = hex(0x8a9ab0), p.height = 40;
  // The bedding is 44 wide, so adding 22 puts the patient at its middle.
  p.foot = {-hw * 0.7f + 22, 86};
  person(c, p);
  // The physician, shaven-headed, his medicine chest beside him.
  p.pose = Pose::Kneel, p.facing = -1, p.robe = hex(0x2a2a3a), p.under = hex(0x5a4a3a), p.height = 40, p.hold = Hold::Bowl;
  p.foot = {hw * 0.15f, 97};
  person(c, p);
  c.rect(box, hw * 0.4f, 86, hw * 0.4f + 12, 97);
  // Three gold bars across the chest at 88, 91 and 94, each 0.6 high and 1 short of either side.
  // They have their own mask and are filled after the box, which would otherwise hide them.
  for (int k = 0; k < 3; ++k) c.rect(pot, hw * 0.4f + 1, 88 + k * 3.f, hw * 0.4f + 11, 88.6f + k * 3.f);
  c.fill(box, hex(0x5a1e18));
  c.fill(pot, kGoldLeaf);
  c.outline(box, 0.3f, kInk);
  // This figure sits behind the bedding, with its foot at 80 against the bedding's upper edge at
  // 84; a little haze sets it back further.
  p.pose = Pose::Kneel, p.hat = Hat::Topknot, p.hold = Hold::None, p.facing = 1, p.robe = hex(0x6a3a2a), p.height = 30, p.foot = {-hw * 0.85f, 80}, p.haze = 0.1f;
  person(c, p);
  c.paper(0.05f, 3701);
}

// Ranges and mists alternate, and the order matters: each mist is centred 2 below the level given
// to the range before it and veils its foot before anything nearer is painted. The second range is
// darker than the first, which adds to the depth.
void sword_master(Canvas& c) {
  sky(c, hex(0x5a6a70), hex(0xeae6d8), 55, 0.3f);
  const float hw = c.half_width();
  range(c, 40, 26, 0.8f, hex(0x6a7070), hex(0xe4e2d8), 3801);
  mist(c, 42, 6, hex(0xf2efe6), 0.9f, 3802);
  range(c, 56, 18, 0.7f, hex(0x3e4a46), hex(0xdedcd2), 3803);
  mist(c, 58, 5, hex(0xf2efe6), 0.85f, 3804);
  ground(c, 70, hex(0xb8b098), hex(0x8a8468), 3805);
  pine(c, {-hw * 0.7f, 96}, 62, 0.25f, 3806);
  pine(c, {hw * 0.8f, 90}, 40, -0.2f, 3807);
  Person p;
  // At 50 this is the tallest figure in these scenes, painted after both pines so that neither
  // covers him.
  p.hat = Hat::Topknot, p.pose = Pose::Strike, p.hold = Hold::Sword, p.facing = 1, p.robe = hex(0xe6e2d6), p.under = hex(0x2a2e3a), p.height = 50;
  p.foot = {-4, 98};
  person(c, p);
  c.paper(0.07f, 3808);
}

// The teacher's foot is at 72, within the dais that spans 70 to 76, so the dais has to be painted
// before him. The listeners follow in the foreground.
void strategy_lecture(Canvas& c) {
  room(c, 56, hex(0xc0b090), true);
  const float hw = c.half_width();
  Mask dais = c.mask();
  c.rect(dais, -18, 70, 18, 76);
  c.fill(dais, hex(0x8a6a3a));
  c.outline(dais, 0.3f, kInk);
  Person p;
  p.hat = Hat::Eboshi, p.pose = Pose::Kneel, p.hold = Hold::Scroll, p.facing = -1, p.robe = hex(0x4a3a6a), p.under = hex(0x6a5a4a), p.height = 30;
  p.foot = {4, 72};
  person(c, p);
  p.hat = Hat::Topknot, p.hold = Hold::None, p.pose = Pose::Bow, p.height = 30, p.facing = 1;
  // With hw = 100 the listeners sit at x = -85, -45, -5, 35 and 75, those with odd k 6 higher,
  // which makes two staggered rows.
  for (int k = 0; k < 5; ++k) {
    p.foot = {-hw * 0.85f + k * hw * 0.4f, 96 - (k % 2) * 6.f};
    // Each listener turns towards the middle, where the teacher sits at x = 4: the one at -5 faces
    // right, the one at 35 left.
    p.facing = p.foot.x < 0 ? 1 : -1;
    p.pose = k % 2 ? Pose::Kneel : Pose::Bow;
    p.robe = k % 2 ? hex(0x2a3a5a) : hex(0x6a3a2a);
    person(c, p);
  }
  books(c, {hw * 0.65f, 74}, 12);
  c.paper(0.05f, 3901);
}

void new_learning(Canvas& c) {
  room(c, 60, hex(0xc8b898), false);
  const float hw = c.half_width();
  // A round window on the sea, the foreign ship far off.
  Mask window = c.mask();
  c.ellipse(window, {-hw * 0.45f, 36}, 14, 14);
  // The window spans y = 22 to 50 with the horizon at 38. Each divisor is the height of its part,
  // so both blends run from 0 to 1: the sky at y = 30 is half way between its colours.
  c.fill(window, [](float, float y) { return y < 38 ? mix(hex(0x4a7aaa), hex(0xe8e4d0), (y - 22) / 16) : mix(hex(0x3a6a9a), hex(0x1e3e6a), (y - 38) / 12); });
  c.outline(window, 0.8f, kWood);
  Mask table = c.mask(), globe = c.mask(), stand = c.mask(), scope = c.mask();
  // The top and both legs go into one mask, so the single fill leaves no seam between them.
  c.rect(table, -hw * 0.1f, 78, hw * 0.7f, 81);
  c.rect(table, -hw * 0.05f, 81, -hw * 0.05f + 2, 94);
  c.rect(table, hw * 0.65f - 2, 81, hw * 0.65f, 94);
  c.fill(table, hex(0x3a2418));
  c.ellipse(globe, {hw * 0.5f, 70}, 7, 7);
  c.fill(globe, [&](float x, float y) {
    // The noise decides between land and sea at 0.55; raising that limit leaves less land.
    const float land = fbm(x / 3.f, y / 3.f, 3, 4001);
    return land > 0.55f ? hex(0x8a7a40) : hex(0x3a6a8a);
  });
  c.outline(globe, 0.3f, kInk);
  // The cradle dips to 78, the level of the table top, while the globe, 7 in radius about y = 70,
  // ends at 77 and hangs just clear of it.
  c.stroke(stand, {{hw * 0.5f - 8, 70}, {hw * 0.5f - 6, 76}, {hw * 0.5f, 78}, {hw * 0.5f + 6, 76}, {hw * 0.5f + 8, 70}}, 0.6f, 0.6f);
  c.fill(stand, kGoldLeaf);
  c.line(scope, {hw * 0.05f, 76}, {hw * 0.3f, 70}, 1.6f);
  c.fill(scope, hex(0xb08a40));
  c.outline(scope, 0.2f, kInk);
  books(c, {hw * 0.2f, 78}, 12);
  Person p;
  p.hat = Hat::Topknot, p.pose = Pose::Kneel, p.hold = Hold::Scroll, p.facing = 1, p.robe = hex(0x2a4a3a), p.under = hex(0x5a4a3a), p.height = 36;
  p.foot = {-hw * 0.45f, 97};
  person(c, p);
  // Hat, pose, hold and both colours are set afresh, so nothing of the kneeling scholar's look
  // passes to the visitor.
  p.hat = Hat::Bare, p.pose = Pose::Stand, p.hold = Hold::None, p.facing = -1, p.robe = hex(0x2a2a2a), p.under = hex(0x6a2a22), p.height = 40;
  p.foot = {hw * 0.85f, 99};
  person(c, p);
  c.paper(0.05f, 4002);
}

}  // namespace content::scene
