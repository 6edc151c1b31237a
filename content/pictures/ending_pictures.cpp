// Drawn on every build, also in debug builds: optimise this file.
#pragma GCC optimize("O2")
// The pictures of the game's endings: the two sliding doors, the regent's court, the unified
// realm's castle and the fallen castle. They are painted like the event pictures and dithered into
// the game's palette, which they carry as their colour table.
#include <cmath>

#include "faces.h"
#include "noise.h"
#include "scene_motifs.h"
#include "scene_reduce.h"

namespace content {
namespace {

using namespace scene;

// The doors slide open from the middle of the 640-pixel stage, so each is at most a third of it.
constexpr int kDoorW = 212, kDoorH = 256;
// The regent's and the castle's pictures stand above the letter; the fallen castle fills more.
constexpr int kSceneW = 480, kSceneH = 264, kFallW = 480, kFallH = 360;
constexpr int kOver = 2;

// The palette's entries a painting may be dithered into: its ramps of ink, paper, lacquer, gold,
// sea, land, wood, roofs and skin, and the province tints; not the windows' pure colours, the
// clans' bright ones or the keys.
const std::vector<Index>& painting_indices() {
  static const std::vector<Index> v = [] {
    std::vector<Index> out;
    for (int r = 0; r < kRampCount; ++r) {
      if (r == kUi || r == kClan) continue;
      for (int k = 0; k < kRampSize[size_t(r)]; ++k) out.push_back(shade(Ramp(r), k));
    }
    return out;
  }();
  return v;
}

Image8 painted(int w, int h, void (*paint)(Canvas&)) {
  Canvas c(w, h, kOver);
  paint(c);
  const Picture p = reduce(c, kOver);
  std::vector<Rgb> colours;
  for (Index i : painting_indices()) {
    const TColor t = global_palette()[i];
    colours.push_back({float(t.Red()), float(t.Green()), float(t.Blue())});
  }
  Image8 img(w, h);
  img.px = diffuse(p, colours, painting_indices());
  return img;
}

// Gold leaf with clouds of raised gold, the ground of the doors.
void gold_ground(Canvas& c, std::uint32_t seed) {
  c.wash([&](float x, float y, float&) {
    const float cloud = fbm(x / 16.f, y / 7.f, 4, seed);
    const float leaf = hash01(int((x + 200) / 3.1f), int(y / 3.1f), seed + 1);  // the squares of the leaf
    Rgb g = mix(hex(0xb88a34), hex(0xe8c870), 0.55f + 0.2f * leaf);
    if (cloud > 0.56f) g = mix(g, hex(0xf4dc94), 0.7f);
    return g;
  });
}

// The lacquered frame and the pull of a door; the pull on the side where the doors meet.
void door_frame(Canvas& c, bool left) {
  const float hw = c.half_width();
  Mask frame = c.mask(), inner = c.mask(), pull = c.mask(), rim = c.mask();
  constexpr float kRail = 3.5f;
  c.rect(frame, -hw, 0, hw, kRail);
  c.rect(frame, -hw, 100 - kRail, hw, 100);
  c.rect(frame, -hw, kRail, -hw + kRail, 100 - kRail);
  c.rect(frame, hw - kRail, kRail, hw, 100 - kRail);
  c.rect(inner, -hw + kRail, kRail, hw - kRail, 100 - kRail);
  c.fill(frame, [](float x, float y) { return hex(0x3a0c08) * (0.8f + 0.4f * value_noise(x * 0.5f, y * 0.08f, 5001)); });
  c.outline(inner, 0.5f, hex(0x8a6a2a));
  const P at{left ? hw - 10 : -hw + 10, 50};
  c.ellipse(rim, at, 4.2f, 4.2f);
  c.fill(rim, hex(0xd8b050));
  c.outline(rim, 0.4f, hex(0x5a3a10));
  c.ellipse(pull, at, 2.6f, 2.6f);
  c.fill(pull, hex(0x2a0a06));
}

// Indigo water with lines of foam along the foot of a door.
void door_water(Canvas& c, float phase) {
  Mask m = c.mask();
  c.below(m, [phase](float x) { return 84 + 3 * std::sin(x * 0.1f + phase); });
  c.fill(m, [](float x, float y) { return std::fmod(y + 2 * std::sin(x * 0.3f) + 100.f, 3.f) < 0.8f ? hex(0xe8e0c8) : hex(0x2a4a8a); });
}

// A great pine by the water on the left door; hills and a smaller pine on the right.
void door_left(Canvas& c) {
  gold_ground(c, 5002);
  const float hw = c.half_width();
  door_water(c, 0);
  pine(c, {-hw * 0.3f, 90}, 80, 0.5f, 5003);
  door_frame(c, true);
}

void door_right(Canvas& c) {
  gold_ground(c, 5004);
  const float hw = c.half_width();
  door_water(c, 2);
  range(c, 84, 30, 0.7f, hex(0x3a6a4a), hex(0xd8c070), 5005);
  pine(c, {hw * 0.4f, 88}, 46, -0.4f, 5006);
  door_frame(c, false);
}

// The regent receives his appointment in the hall of the court: blinds half raised on the dais,
// gold doors behind, courtiers bowing.
void court(Canvas& c) {
  room(c, 58, hex(0xc8b490), true);
  const float hw = c.half_width();
  Mask blind = c.mask(), tassel = c.mask(), dais = c.mask();
  c.rect(blind, -hw * 0.55f, 6, hw * 0.55f, 30);
  c.fill(blind, [](float x, float y) { return std::fmod(y + 100.f, 1.2f) < 0.35f ? hex(0x6a5a30) : hex(0xc8b070) * (0.95f + 0.05f * std::sin(x)); });
  c.rect(tassel, -hw * 0.56f, 5, hw * 0.56f, 7.5f);
  c.fill(tassel, hex(0x6a2a5a));
  c.rect(dais, -hw * 0.4f, 62, hw * 0.4f, 70);
  c.fill(dais, [](float x, float y) { return mix(hex(0xd8c890), hex(0x8a3a2a), y > 68 ? 1.f : 0.f) * (0.95f + 0.05f * std::sin(x * 2)); });
  c.outline(dais, 0.3f, kInk);
  Person p;
  p.hat = Hat::Eboshi, p.pose = Pose::Kneel, p.hold = Hold::Fan, p.facing = 1, p.robe = hex(0x2a1a2e), p.under = hex(0xe8e0d0), p.height = 40;
  p.foot = {0, 66};
  person(c, p);
  p.pose = Pose::Bow, p.hold = Hold::None, p.height = 30, p.robe = hex(0x7a2a22), p.under = hex(0x3a3a44);
  for (int k = 0; k < 4; ++k) {
    p.foot = {(k < 2 ? -1.f : 1.f) * hw * (0.55f + 0.22f * float(k % 2)), 94 - 4.f * float(k % 2)};
    p.facing = k < 2 ? 1 : -1;
    p.robe = k % 2 ? hex(0x2a3a5a) : hex(0x5a2a5a);
    person(c, p);
  }
  c.paper(0.05f, 5007);
}

// The castle of the realm at sunrise over its town, banners on every wall.
void unified_castle(Canvas& c) {
  sky(c, hex(0x1e3a7a), hex(0xf4d49a), 62, 0.4f);
  const float hw = c.half_width();
  sun(c, {hw * 0.55f, 30}, 9, hex(0xe8401e), hex(0xf8d090));
  mist(c, 22, 4, hex(0xf8e4c0), 0.9f, 5101);
  range(c, 58, 24, 0.7f, hex(0x3a5a6a), hex(0xe0d0b0), 5102);
  range(c, 66, 12, 0.5f, hex(0x2e4a3c), hex(0xc8c0a0), 5103);
  castle(c, {0, 74}, 62, 4);
  mist(c, 76, 4, hex(0xf4e8d0), 0.85f, 5104);
  ground(c, 78, hex(0x6a7a50), hex(0x3a4a2c), 5105);
  for (int k = 0; k < 7; ++k) farmhouse(c, {-hw * 0.9f + k * hw * 0.3f + (k > 3 ? 8.f : 0.f), 90 + 3.f * float(k % 2)}, 14, 0);
  for (int k = -2; k <= 2; ++k) nobori(c, {k * 15.f, 80}, 20, k % 2 ? hex(0xd8a830) : hex(0xe8e2d0), kVermilion);
  c.paper(0.05f, 5106);
}

// The clan's last castle burning at night; the ground at the foot stays dark for the words.
void fallen_castle(Canvas& c) {
  sky(c, hex(0x0e0a10), hex(0x9a3420), 70, 0.3f);
  const float hw = c.half_width();
  smoke(c, {10, 40}, 40, -0.9f, hex(0x2a1e1e), 5201);
  range(c, 72, 14, 0.5f, hex(0x140e10), hex(0x3a1a16), 5202);
  castle(c, {0, 76}, 60, 3, hex(0x9a8a7a), hex(0x1e1a1c));
  flames(c, {-4, 44}, 22, 30, 5203);
  flames(c, {14, 70}, 20, 22, 5204);
  flames(c, {-20, 74}, 16, 16, 5205);
  ground(c, 76, hex(0x1e1612), hex(0x0c0a0a), 5206);
  // Fallen banners and broken spears lie in the field.
  Mask wreck = c.mask();
  for (int k = 0; k < 6; ++k) {
    const float x = -hw * 0.8f + k * hw * 0.32f, y = 82 + 4.f * float(k % 3);
    c.line(wreck, {x, y}, {x + 10, y - 5 + 2.f * float(k % 2)}, 0.5f);
  }
  c.fill(wreck, hex(0x3a2a20));
  Person p;
  p.hat = Hat::Helmet, p.pose = Pose::Kneel, p.facing = 1, p.robe = hex(0x3a2020), p.under = hex(0x1a1a1e), p.height = 22, p.haze = 0;
  p.foot = {-hw * 0.6f, 86};
  person(c, p);
  c.paper(0.05f, 5207);
}

}  // namespace

void add_ending_pictures(std::vector<FacePicture>& v) {
  v.push_back({"ENDING/FUSUMAL.BMP", kDoorW, kDoorH, "ending: left door", [] { return painted(kDoorW, kDoorH, door_left); }});
  v.push_back({"ENDING/FUSUMAR.BMP", kDoorW, kDoorH, "ending: right door", [] { return painted(kDoorW, kDoorH, door_right); }});
  v.push_back({"ENDING/KANPAKU.BMP", kSceneW, kSceneH, "ending: appointed regent", [] { return painted(kSceneW, kSceneH, court); }});
  v.push_back({"ENDING/ENDSIRO.BMP", kSceneW, kSceneH, "ending: the realm unified", [] { return painted(kSceneW, kSceneH, unified_castle); }});
  v.push_back({"ENDING/RAKUJYO.BMP", kFallW, kFallH, "ending: the clan's fall", [] { return painted(kFallW, kFallH, fallen_castle); }});
}

}  // namespace content
