// The motifs the painted scenes are made of, in the manner of the period's prints and ink
// paintings: graded skies, ranges of hills fading into mist, waves, weather, trees, buildings and
// people. All sizes and places are in scene units (the picture is 100 high, x = 0 its middle).
#pragma once
#include <cstdint>

#include "scene_canvas.h"

namespace content::scene {

// ---- ink and colours the scenes share --------------------------------------------------------
inline constexpr Rgb kInk = hex(0x1c1a1e), kPaper = hex(0xf1e6cc), kVermilion = hex(0xc8402c),
                     kIndigo = hex(0x243c6a), kPrussian = hex(0x1e4f86), kPlaster = hex(0xeee8da),
                     kTile = hex(0x3a3f4a), kWood = hex(0x6b4a2e), kThatch = hex(0x9a7a4a),
                     kPine = hex(0x2f4a34), kSkin = hex(0xe7c39c), kGoldLeaf = hex(0xd8b04a),
                     kStone = hex(0x8c8a84), kStraw = hex(0xcdb070);

// ---- land, sky and weather (scene_land.cpp) -------------------------------------------------
// A sky graded from top to the horizon, with the dark band of a print along the top edge.
void sky(Canvas& c, Rgb top, Rgb horizon, float horizon_y, float band = 0.35f);
// A range of hills: a ridge line around base_y rising up to `height`, filled with the colour,
// brush-textured and fading into mist towards its foot.
void range(Canvas& c, float base_y, float height, float roughness, Rgb colour, Rgb mist, std::uint32_t seed);
// Level ground from y down, graded from far to near and tufted with grass.
void ground(Canvas& c, float y, Rgb far, Rgb near, std::uint32_t seed);
// Water from y down, with rows of crests that grow towards the viewer.
void water(Canvas& c, float y, Rgb far, Rgb near, Rgb crest, float rough, std::uint32_t seed);
// Long bands of mist lying across the picture.
void mist(Canvas& c, float y, float thick, Rgb colour, float alpha, std::uint32_t seed);
void sun(Canvas& c, P at, float r, Rgb colour, Rgb halo);
// Light spreading round a point, fading out at rx, ry.
void glow(Canvas& c, P at, float rx, float ry, Rgb colour, float alpha);
// Clouds rolled into heavy masses, for storms and smoke.
void clouds(Canvas& c, float y0, float y1, Rgb dark, Rgb light, float cover, std::uint32_t seed);
void rain(Canvas& c, int drops, float slant, Rgb colour, float alpha, std::uint32_t seed);
void snowfall(Canvas& c, int flakes, std::uint32_t seed);
// Earth split by cracks around a point.
void cracks(Canvas& c, P at, float reach, std::uint32_t seed);
// Rice in the paddies from y0 to y1: ripe (heavy golden ears), thin or withered.
enum class Crop { Ripe, Thin, Withered };
void paddies(Canvas& c, float y0, float y1, Crop crop, std::uint32_t seed);
void pine(Canvas& c, P foot, float h, float lean, std::uint32_t seed);
void bare_tree(Canvas& c, P foot, float h, float lean, std::uint32_t seed);
// A bent tree of the typhoon, its leaves torn sideways.
void storm_tree(Canvas& c, P foot, float h, std::uint32_t seed);
void flames(Canvas& c, P foot, float w, float h, std::uint32_t seed);
void smoke(Canvas& c, P foot, float h, float drift, Rgb colour, std::uint32_t seed);

// ---- buildings and things (scene_buildings.cpp) ---------------------------------------------
// A farmhouse of wood under a thatched roof, standing on `foot`, tilted by `tilt` radians.
void farmhouse(Canvas& c, P foot, float w, float tilt, bool snow = false);
// A castle keep on its stone base; tiers of plastered walls and upswept roofs.
void castle(Canvas& c, P foot, float size, int tiers, Rgb wall = kPlaster, Rgb roof = kTile);
// Scaffolding of poles and ties over a box.
void scaffold(Canvas& c, float x0, float y0, float x1, float y1);
// A temple hall with a great hipped roof.
void temple(Canvas& c, P foot, float w, Rgb roof);
// A gate of the court: vermilion pillars, a tiled roof.
void court_gate(Canvas& c, P foot, float w);
// A room: tatami from floor_y down, plastered wall and papered sliding doors behind.
void room(Canvas& c, float floor_y, Rgb wall, bool gold_doors);
// A foreign ship under sail.
void great_ship(Canvas& c, P waterline, float len);
// The mouth of a mine in a hillside, timbered; boarded up when closed.
void mine_mouth(Canvas& c, P foot, float w, bool closed);
void nobori(Canvas& c, P foot, float h, Rgb cloth, Rgb mark);
void bales(Canvas& c, P foot, float w);
void books(Canvas& c, P foot, float w);

// ---- people (scene_figures.cpp) -------------------------------------------------------------
enum class Hat { Topknot, Kasa, Eboshi, Helmet, Hood, Bare };
enum class Hold { None, Spear, Banner, Hoe, Sword, Scroll, Torch, Pick, Sickle, Fan, Bowl };
enum class Pose { Stand, Walk, Raise, Kneel, Bow, Lie, Strike };
struct Person {
  P foot;
  float height = 30;
  int facing = 1;  // 1 to the right, -1 to the left
  Rgb robe = kIndigo, under = kPaper;
  Hat hat = Hat::Topknot;
  Hold hold = Hold::None;
  Pose pose = Pose::Stand;
  Rgb flag = kPaper;  // banner cloth
  float haze = 0;     // 0 near, 1 lost in the distance
};
void person(Canvas& c, const Person& p);
// A crowd of people like p, spread over x0..x1 and rows from y0 (far) to y1 (near), drawn from
// the back; the far ones smaller and paler.
void crowd(Canvas& c, const Person& like, int n, float x0, float x1, float y0, float y1, std::uint32_t seed);

}  // namespace content::scene
