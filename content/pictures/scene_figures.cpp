// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
// The people of the painted scenes: heads, robes and arms, what they carry, in crowds.
#include <algorithm>
#include <cmath>

#include "noise.h"
#include "scene_motifs.h"

namespace content::scene {
namespace {

// Draws one robed figure, or a crowd of them, from a Person description. A Body holds the joints
// in scene units: pose_of places them from the foot point, height and facing, and person builds
// masks around them, lets prop add whatever is held, then fills the masks from back to front.
// crowd varies one model figure and calls person for each copy, farthest first. Painting covers
// what is already on the canvas, so the order of fills, and of figures, decides what hides what.
struct Body {
  P head, neck, hip, hand_front, hand_back, foot_front, foot_back;
  bool kneeling = false;  // seated on the heels
  bool lying = false;
};

// Offsets are fractions of the height, and y grows downwards, so minus is up. With height 20, foot
// (0, 90) and facing 1, the standing head lands at (0.4, 72) and the hip at (0, 80.4). The
// standing joints are set first and each pose overwrites only those it moves; facing mirrors the x
// offsets.
Body pose_of(const Person& p) {
  const float H = p.height, f = float(p.facing);
  const P o = p.foot;
  Body b;
  b.head = {o.x + f * 0.02f * H, o.y - 0.9f * H};
  b.neck = {o.x, o.y - 0.8f * H};
  b.hip = {o.x, o.y - 0.48f * H};
  b.hand_front = {o.x + f * 0.16f * H, o.y - 0.52f * H};
  b.hand_back = {o.x - f * 0.1f * H, o.y - 0.5f * H};
  b.foot_front = {o.x + f * 0.05f * H, o.y};
  b.foot_back = {o.x - f * 0.05f * H, o.y};
  switch (p.pose) {
    case Pose::Stand: break;
    case Pose::Walk:
      b.foot_front = {o.x + f * 0.14f * H, o.y}, b.foot_back = {o.x - f * 0.12f * H, o.y};
      b.hand_front = {o.x + f * 0.2f * H, o.y - 0.55f * H};
      break;
    case Pose::Raise:
      b.foot_front = {o.x + f * 0.12f * H, o.y}, b.foot_back = {o.x - f * 0.1f * H, o.y};
      b.hand_front = {o.x + f * 0.2f * H, o.y - 1.08f * H};
      b.hand_back = {o.x - f * 0.18f * H, o.y - 0.6f * H};
      break;
    case Pose::Strike:
      b.foot_front = {o.x + f * 0.16f * H, o.y}, b.foot_back = {o.x - f * 0.14f * H, o.y};
      b.hand_front = {o.x + f * 0.04f * H, o.y - 1.02f * H}, b.hand_back = {o.x - f * 0.02f * H, o.y - 0.98f * H};
      break;
    case Pose::Kneel:
    case Pose::Bow: {
      b.kneeling = true;
      // Kneel and Bow share one set of formulas, bend being how far the trunk tips. The neck is
      // 0.55 H above the ground at bend 0 and about 0.39 H at 0.65, while the hands sink from 0.22
      // H to about 0.10 H and reach further forward.
      const float bend = p.pose == Pose::Bow ? 0.65f : 0.f;
      b.hip = {o.x - f * 0.05f * H, o.y - 0.2f * H};
      b.neck = {o.x + f * (0.02f + 0.2f * bend) * H, o.y - (0.55f - 0.25f * bend) * H};
      // Measured from the neck, so the neck has to be placed first.
      b.head = {b.neck.x + f * (0.02f + 0.08f * bend) * H, b.neck.y - (0.1f - 0.06f * bend) * H};
      b.hand_front = {o.x + f * (0.14f + 0.14f * bend) * H, o.y - (0.22f - 0.18f * bend) * H};
      b.hand_back = {o.x + f * (0.08f + 0.12f * bend) * H, o.y - (0.2f - 0.16f * bend) * H};
      b.foot_front = b.foot_back = {o.x - f * 0.15f * H, o.y};
      break;
    }
    case Pose::Lie:
      b.lying = true;
      // A lying figure is centred on its foot point: the head goes 0.45 H towards the facing side
      // and the feet as far the other way.
      b.head = {o.x + f * 0.45f * H, o.y - 0.08f * H};
      b.neck = {o.x + f * 0.36f * H, o.y - 0.08f * H};
      b.hip = {o.x, o.y - 0.08f * H};
      b.hand_front = b.hand_back = {o.x + f * 0.1f * H, o.y - 0.12f * H};
      b.foot_front = b.foot_back = {o.x - f * 0.45f * H, o.y - 0.06f * H};
      break;
  }
  return b;
}

// Even at haze 1 a quarter of the figure's own colour remains, so it never melts wholly into the
// grey.
Rgb hazed(Rgb c, float haze) { return mix(c, hex(0xb8b4a8), haze * 0.75f); }

// Mostly this only adds to the caller's masks, which person fills after the body so that held
// things lie in front. Everything hangs from the front hand, except the flag and its pole, which
// start at the neck.
void prop(Canvas& c, const Person& p, const Body& b, Mask& wood, Mask& metal, Mask& cloth, Mask& paper) {
  const float H = p.height, f = float(p.facing);
  const P h = b.hand_front;
  switch (p.hold) {
    case Hold::None: break;
    case Hold::Banner: {  // the small flag on a soldier's back, and his spear
      const P back{b.neck.x - f * 0.08f * H, b.neck.y};
      c.line(wood, {back.x, back.y + 0.1f * H}, {back.x, back.y - 0.55f * H}, 0.02f * H);
      // The flag trails behind the back. Facing 1 it spans back.x - 0.16 H to back.x, facing -1 it
      // spans back.x to back.x + 0.16 H; min and max keep the left edge first in both cases.
      c.rect(cloth, std::min(back.x, back.x - f * 0.16f * H), back.y - 0.53f * H, std::max(back.x, back.x - f * 0.16f * H), back.y - 0.2f * H);
      // The spear comes from the next case, so Spear must stay directly below Banner.
      [[fallthrough]];
    }
    case Hold::Spear:
      c.line(wood, {h.x - f * 0.1f * H, h.y + 0.45f * H}, {h.x + f * 0.12f * H, h.y - 0.75f * H}, 0.025f * H);
      c.stroke(metal, {{h.x + f * 0.12f * H, h.y - 0.74f * H}, {h.x + f * 0.135f * H, h.y - 0.9f * H}}, 0.035f * H, 0.005f * H);
      break;
    case Hold::Hoe:
      c.line(wood, {h.x - f * 0.05f * H, h.y + 0.3f * H}, {h.x + f * 0.05f * H, h.y - 0.25f * H}, 0.025f * H);
      c.poly(metal, {{h.x + f * 0.05f * H, h.y - 0.25f * H}, {h.x + f * 0.2f * H, h.y - 0.2f * H}, {h.x + f * 0.19f * H, h.y - 0.14f * H}, {h.x + f * 0.04f * H, h.y - 0.2f * H}});
      break;
    case Hold::Sword:
      // In a strike the hands are above the head, so the blade runs back over the shoulder; in the
      // other poses it points forward and up.
      if (p.pose == Pose::Strike)
        c.stroke(metal, {h, {h.x - f * 0.25f * H, h.y - 0.3f * H}, {h.x - f * 0.42f * H, h.y - 0.5f * H}}, 0.025f * H, 0.012f * H);
      else
        c.stroke(metal, {h, {h.x + f * 0.3f * H, h.y - 0.12f * H}, {h.x + f * 0.55f * H, h.y - 0.3f * H}}, 0.025f * H, 0.012f * H);
      c.line(wood, {h.x, h.y}, {h.x - f * 0.06f * H, h.y + 0.05f * H}, 0.03f * H);
      break;
    case Hold::Scroll:
      c.rect(paper, h.x - 0.02f * H, h.y - 0.09f * H, h.x + f * 0.22f * H, h.y + 0.02f * H);
      c.rect(wood, h.x + f * 0.2f * H, h.y - 0.1f * H, h.x + f * 0.235f * H, h.y + 0.03f * H);
      break;
    // The one prop that paints at once: flames goes straight to the canvas, so the body and the
    // shaft, filled later, cover it where they overlap.
    case Hold::Torch:
      c.line(wood, {h.x, h.y + 0.15f * H}, {h.x + f * 0.04f * H, h.y - 0.2f * H}, 0.03f * H);
      flames(c, {h.x + f * 0.04f * H, h.y - 0.2f * H}, 0.1f * H, 0.22f * H, uint32_t(p.foot.x * 10));
      break;
    case Hold::Pick:
      c.line(wood, {h.x - f * 0.08f * H, h.y + 0.2f * H}, {h.x + f * 0.08f * H, h.y - 0.25f * H}, 0.025f * H);
      c.stroke(metal, {{h.x - f * 0.05f * H, h.y - 0.3f * H}, {h.x + f * 0.08f * H, h.y - 0.27f * H}, {h.x + f * 0.22f * H, h.y - 0.16f * H}}, 0.03f * H, 0.008f * H);
      break;
    case Hold::Sickle:
      c.stroke(metal, {h, {h.x + f * 0.08f * H, h.y - 0.06f * H}, {h.x + f * 0.13f * H, h.y + 0.01f * H}}, 0.02f * H, 0.008f * H);
      break;
    case Hold::Fan:
      c.poly(paper, {h, {h.x + f * 0.2f * H, h.y - 0.12f * H}, {h.x + f * 0.16f * H, h.y + 0.06f * H}});
      break;
    case Hold::Bowl:
      c.ellipse(wood, {h.x, h.y - 0.01f * H}, 0.06f * H, 0.03f * H);
      break;
  }
}

}  // namespace

// Works in three stages: the pose branch, head and hat fill the masks, prop adds to them, and the
// fills at the end lay them over each other. Moving a shape to another mask changes both its
// colour and its depth.
void person(Canvas& c, const Person& p) {
  const float H = p.height, f = float(p.facing);
  const Body b = pose_of(p);
  Mask robe = c.mask(), under = c.mask(), skin = c.mask(), hair = c.mask(), hat = c.mask(), crest = c.mask();
  Mask wood = c.mask(), metal = c.mask(), cloth = c.mask(), paper = c.mask(), sleeves = c.mask();
  Mask legs = c.mask(), belt = c.mask(), collar = c.mask();
  const float sh = 0.11f * H;  // half the shoulders
  // Two long ellipses stand for the whole body here; legs, belt, collar, sleeves and hands stay
  // empty, and filling an empty mask paints nothing.
  if (b.lying) {
    c.ellipse(under, {b.hip.x - f * 0.05f * H, b.hip.y}, 0.42f * H, 0.09f * H);
    c.ellipse(robe, {b.hip.x + f * 0.12f * H, b.hip.y - 0.01f * H}, 0.26f * H, 0.1f * H);
  } else if (b.kneeling) {
    // Seated on the heels: a mound of thighs and skirt, the knees in front.
    const P o = p.foot;
    c.poly(under, {{o.x - f * 0.2f * H, o.y}, {o.x - f * 0.21f * H, o.y - 0.14f * H}, {o.x - f * 0.12f * H, o.y - 0.24f * H},
                   {o.x + f * 0.06f * H, o.y - 0.2f * H}, {o.x + f * 0.2f * H, o.y - 0.13f * H}, {o.x + f * 0.25f * H, o.y - 0.06f * H},
                   {o.x + f * 0.24f * H, o.y}});
    c.poly(robe, {{b.neck.x - sh, b.neck.y + 0.02f * H}, {b.neck.x + sh, b.neck.y + 0.02f * H}, {b.hip.x + f * 0.16f * H, b.hip.y},
                  {b.hip.x - f * 0.14f * H, b.hip.y + 0.02f * H}});
  } else {
    // Legs below the hem, then the skirt of the hakama and the upper robe with its belt.
    auto knee = [&](P foot) { return P{b.hip.x + (foot.x - b.hip.x) * 0.6f, p.foot.y - 0.2f * H}; };
    // The knee sits 0.2 H above the ground and the hem at 0.17 H, so the skirt, filled later,
    // hides the top of the leg and no gap shows.
    c.stroke(legs, {knee(b.foot_back), b.foot_back}, 0.065f * H, 0.05f * H);
    c.stroke(legs, {knee(b.foot_front), b.foot_front}, 0.065f * H, 0.05f * H);
    c.ellipse(skin, {b.foot_front.x + f * 0.02f * H, b.foot_front.y - 0.012f * H}, 0.042f * H, 0.018f * H);
    c.ellipse(skin, {b.foot_back.x + f * 0.02f * H, b.foot_back.y - 0.012f * H}, 0.042f * H, 0.018f * H);
    // A wider step widens the hem. Walking, the feet are 0.26 H apart, so spread is 0.13 H and the
    // hem reaches about 0.23 H to each side, against 0.175 H when standing.
    const float spread = std::abs(b.foot_front.x - b.foot_back.x) * 0.5f;
    c.poly(under, {{b.hip.x - 0.12f * H, b.hip.y}, {b.hip.x + 0.12f * H, b.hip.y}, {p.foot.x + 0.14f * H + spread * 0.7f, p.foot.y - 0.17f * H},
                   {p.foot.x - 0.14f * H - spread * 0.7f, p.foot.y - 0.17f * H}});
    // The robe ends 0.03 H below the hip, overlapping the top of the skirt; the belt then covers
    // that seam.
    c.poly(robe, {{b.neck.x - sh, b.neck.y + 0.02f * H}, {b.neck.x + sh, b.neck.y + 0.02f * H}, {b.hip.x + 0.12f * H, b.hip.y + 0.03f * H},
                  {b.hip.x - 0.12f * H, b.hip.y + 0.03f * H}});
    c.rect(belt, b.hip.x - 0.12f * H, b.hip.y - 0.015f * H, b.hip.x + 0.12f * H, b.hip.y + 0.03f * H);
  }
  if (!b.lying) {
    // The collar of the under-robe; arms in wide sleeves, hands bare.
    c.poly(collar, {{b.neck.x - 0.06f * H, b.neck.y + 0.015f * H}, {b.neck.x + 0.06f * H, b.neck.y + 0.015f * H},
                    {b.neck.x + f * 0.02f * H, b.neck.y + 0.13f * H}});
    const P sf{b.neck.x + f * sh * 0.8f, b.neck.y + 0.05f * H}, sb{b.neck.x - f * sh * 0.8f, b.neck.y + 0.05f * H};
    // The elbow is the midpoint of shoulder and hand, lowered by 0.04 H and pushed 0.05 H forwards
    // for out = 1 or backwards for -1, which keeps the arm from being a straight bar.
    auto elbow = [&](P s, P h, float out) { return P{(s.x + h.x) / 2 + out * f * 0.05f * H, (s.y + h.y) / 2 + 0.04f * H}; };
    c.stroke(sleeves, {sb, elbow(sb, b.hand_back, -1), b.hand_back}, 0.1f * H, 0.07f * H);
    c.stroke(sleeves, {sf, elbow(sf, b.hand_front, 1), b.hand_front}, 0.1f * H, 0.07f * H);
    c.ellipse(skin, b.hand_front, 0.032f * H, 0.032f * H);
    c.ellipse(skin, b.hand_back, 0.03f * H, 0.03f * H);
  }
  // The head and what covers it.
  const P hd = b.head;
  const float hr = 0.072f * H;
  c.ellipse(skin, hd, hr, hr * 1.12f);
  switch (p.hat) {
    case Hat::Topknot:
    case Hat::Bare:
      // The cap of hair is shifted up and to the back of the head, leaving the face side bare.
      c.ellipse(hair, {hd.x - f * hr * 0.4f, hd.y - hr * 0.5f}, hr * 0.85f, hr * 0.7f);
      if (p.hat == Hat::Topknot) c.stroke(hair, {{hd.x - f * hr * 0.2f, hd.y - hr * 1.05f}, {hd.x + f * hr * 0.7f, hd.y - hr * 1.3f}}, hr * 0.35f, hr * 0.2f);
      break;
    case Hat::Kasa:
      c.poly(hat, {{hd.x - hr * 2.4f, hd.y - hr * 0.25f}, {hd.x + hr * 2.4f, hd.y - hr * 0.25f}, {hd.x, hd.y - hr * 1.7f}});
      break;
    case Hat::Eboshi:
      // The eboshi goes into the hair mask, not the hat mask, so hair and cap come out as one
      // black shape.
      c.ellipse(hair, {hd.x - f * hr * 0.4f, hd.y - hr * 0.5f}, hr * 0.85f, hr * 0.7f);
      c.stroke(hair, {{hd.x - f * hr * 0.1f, hd.y - hr * 0.8f}, {hd.x - f * hr * 0.3f, hd.y - hr * 2.6f}, {hd.x - f * hr * 0.9f, hd.y - hr * 3.0f}}, hr * 1.3f, hr * 0.7f);
      break;
    case Hat::Helmet:
      c.ellipse(hat, {hd.x, hd.y - hr * 0.45f}, hr * 1.15f, hr * 0.9f);
      c.poly(hat, {{hd.x - hr * 1.6f, hd.y + hr * 0.2f}, {hd.x + hr * 1.6f, hd.y + hr * 0.2f}, {hd.x + hr * 1.1f, hd.y - hr * 0.5f}, {hd.x - hr * 1.1f, hd.y - hr * 0.5f}});
      // The crest has its own mask because it is gilded and goes on after the ink outline.
      c.stroke(crest, {{hd.x - hr * 0.9f, hd.y - hr * 2.2f}, {hd.x, hd.y - hr * 1.1f}, {hd.x + hr * 0.9f, hd.y - hr * 2.2f}}, hr * 0.3f, hr * 0.12f);
      break;
    case Hat::Hood:
      c.ellipse(hat, {hd.x - f * hr * 0.15f, hd.y - hr * 0.1f}, hr * 1.3f, hr * 1.35f);
      c.poly(hat, {{hd.x - hr * 1.3f, hd.y}, {hd.x + hr * 1.3f, hd.y}, {hd.x + hr * 1.5f, hd.y + hr * 2.f}, {hd.x - hr * 1.5f, hd.y + hr * 2.f}});
      break;
  }
  // Must run before the fills below: they read the masks it adds to, and a torch's flames have to
  // be on the canvas before the body covers them.
  prop(c, p, b, wood, metal, cloth, paper);
  Mask eye = c.mask(), face = c.mask();
  // The hood covers the whole head, so a smaller oval of skin is laid over it again to open the
  // face. For other hats this mask stays empty.
  if (p.hat == Hat::Hood) c.ellipse(face, {hd.x + f * hr * 0.3f, hd.y + hr * 0.1f}, hr * 0.62f, hr * 0.72f);
  c.ellipse(eye, {hd.x + f * hr * 0.5f, hd.y - hr * 0.05f}, hr * 0.14f, hr * 0.1f);

  // Outlining the union puts ink round the silhouette only, not along each seam between the parts.
  // Crest and held things are left out.
  Mask all = c.mask();
  for (const Mask* m : {&robe, &under, &sleeves, &skin, &hair, &hat, &legs}) all.add(*m);
  const float hz = p.haze;
  // Robes lit from the side the figure faces, with soft folds.
  auto shaded = [&](Rgb base) {
    // base is copied because it is a parameter of the outer lambda and is gone once that returns;
    // the rest refers to locals of person, which outlive the fills.
    return [&, base](float x, float y) {
      // Runs from -1 to 1 within 0.2 H of the neck, giving a brightness of 0.80 on the far side
      // and 1.04 on the lit one, before the folds take off up to a fifth. Dividing by H keeps the
      // number of folds the same at any size.
      const float side = std::clamp((x - b.neck.x) * f / (0.2f * H), -1.f, 1.f);
      const float folds = 0.9f + 0.1f * std::sin((x * 1.3f + y * 0.4f) * 12.f / H);
      return hazed(base * ((0.92f + 0.12f * side) * folds), hz);
    };
  };
  // Bare-headed and straw-hatted figures get bare legs; the others wear a dark shade of the
  // under-robe.
  c.fill(legs, hazed(p.hat == Hat::Bare || p.hat == Hat::Kasa ? kSkin * 0.92f : p.under * 0.6f, hz));
  c.fill(under, shaded(p.under));
  c.fill(robe, shaded(p.robe));
  c.fill(belt, hazed(mix(p.robe, p.under, 0.5f) * 0.6f, hz));
  c.fill(collar, hazed(hex(0xeee6d4), hz));
  c.fill(sleeves, shaded(p.robe * 0.92f));
  c.fill(skin, hazed(kSkin, hz));
  c.fill(hair, hazed(hex(0x1a1616), hz));
  const Rgb hat_colour = p.hat == Hat::Kasa ? kStraw : p.hat == Hat::Hood ? hex(0xe8e4dc) : hex(0x22201e);
  c.fill(hat, [&](float x, float y) { return hazed(hat_colour * (0.85f + 0.15f * std::sin((x + y) * 30.f / H)), hz); });
  c.fill(face, hazed(kSkin, hz));
  // The width has a floor of 0.12 units, reached at height 10, so small figures keep a line; at
  // height 20 it is 0.24. It follows the body fills, which would cover it, and precedes the eye
  // and held things.
  c.outline(all, std::max(0.12f, 0.012f * H), hazed(kInk, hz), 0.9f);
  c.fill(eye, hazed(kInk, hz));
  c.fill(crest, hazed(kGoldLeaf, hz));
  c.fill(wood, hazed(hex(0x5a4028), hz));
  c.fill(metal, hazed(hex(0xc8ccd0), hz));
  c.fill(cloth, hazed(p.flag, hz));
  c.outline(cloth, 0.1f, kInk, 0.6f);
  c.fill(paper, hazed(kPaper, hz));
}

// Everything random comes from the seed and the figure's index, so the same arguments place the
// same crowd. y0 is the far edge and y1 the near one; n of zero or less draws nobody.
void crowd(Canvas& c, const Person& like, int n, float x0, float x1, float y0, float y1, std::uint32_t seed) {
  struct Place {
    float x, y;
    int i;
  };
  std::vector<Place> at;
  // The index travels with the place, so sorting does not change which draws a figure gets. The
  // second argument of hash01 keeps position, height, dye and pose independent of each other.
  for (int i = 0; i < n; ++i) at.push_back({x0 + (x1 - x0) * hash01(i, 1, seed), y0 + (y1 - y0) * hash01(i, 2, seed), i});
  // Small y is far away and must be painted first, so nearer figures overlap farther ones. Equal
  // rows keep their order of creation.
  std::stable_sort(at.begin(), at.end(), [](const Place& a, const Place& b) { return a.y < b.y; });
  for (const Place& pl : at) {
    Person p = like;
    // 0 at the far edge, 1 at the near one. The floor avoids dividing by zero when y0 equals y1;
    // everyone then counts as far.
    const float t = (pl.y - y0) / std::max(0.01f, y1 - y0);
    p.foot = {pl.x, pl.y};
    // With a model height of 20 and a middle draw of 0.5, a figure is 12 high at the far edge and
    // 20 at the near one.
    p.height = like.height * (0.6f + 0.4f * t) * (0.92f + 0.16f * hash01(pl.i, 3, seed));
    p.haze = std::max(like.haze, (1 - t) * 0.35f);
    static constexpr Rgb kDyes[4] = {hex(0x3a4a6a), hex(0x6a4a32), hex(0x5a5a50), hex(0x7a3a2a)};
    p.robe = mix(like.robe, kDyes[pl.i % 4], 0.45f * hash01(pl.i, 4, seed));
    // A raised-arms crowd gets some walkers, so that it does not move as one.
    if (like.pose == Pose::Raise && hash01(pl.i, 5, seed) < 0.4f) p.pose = Pose::Walk;
    if (like.hold == Hold::Spear && pl.i % 3 == 0) p.hold = Hold::Banner;
    if (like.hold == Hold::Hoe && pl.i % 3 == 1) p.hold = Hold::Spear;
    // The tests read like.hold, not p.hold, so a hoe turned into a spear never becomes a banner,
    // and the last match wins: index 4 gets a spear, 7 matches both hoe rules and gets a torch, 3
    // keeps the hoe.
    if (like.hold == Hold::Hoe && pl.i % 5 == 2) p.hold = Hold::Torch;
    person(c, p);
  }
}

}  // namespace content::scene
