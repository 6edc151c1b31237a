// The event pictures: a painted scene for each seasonal event, in two sets of their own shapes
// (471 x 268 and the wide 384 x 147). Each scene is painted twice as large in full colour,
// averaged down and dithered into the 64 colours chosen for that picture (indices 0..63).
#include "event_pictures.h"

#include <string>
#include <vector>

#include "event_scenes.h"
#include "parallel.h"
#include "platform/gfx/dib.h"
#include "scene_reduce.h"

namespace content {
namespace {

constexpr int kLargeW = 471, kLargeH = 268, kSmallW = 384, kSmallH = 147;
constexpr int kOver = 2;      // canvas pixels per picture pixel, each way
constexpr int kColours = 64;  // colours a picture brings

struct EventScene {
  const char* name;
  void (*paint)(scene::Canvas&);
};

// In the order of the game's picture table.
const EventScene kScenes[26] = {
    {"E1", scene::earthquake},        {"E2", scene::heavy_rain},       {"E3", scene::drought},
    {"E4", scene::typhoon},           {"E5", scene::heavy_snow},       {"E6", scene::poor_harvest},
    {"E7", scene::rich_harvest},      {"E8", scene::famine},           {"E9", scene::epidemic},
    {"E10", scene::peasant_rising},   {"E11", scene::temple_rising},   {"E13", scene::mine_found},
    {"E16", scene::foreign_trade},    {"E17", scene::castle_works},    {"E18", scene::court_envoy},
    {"E19", scene::wandering_shogun}, {"E20", scene::general_revolt},  {"E20_1", scene::physician},
    {"E23", scene::vassal_defects},   {"E24", scene::vassal_independent}, {"E25", scene::house_restored},
    {"E25_1", scene::house_feud},     {"E26", scene::sword_master},    {"E27", scene::strategy_lecture},
    {"E28", scene::new_learning},     {"E14", scene::mine_closed},
};

TDib event_picture(const EventScene& s, int w, int h) {
  scene::Canvas c(w, h, kOver);
  s.paint(c);
  const scene::Picture p = scene::reduce(c, kOver);
  const std::vector<scene::Rgb> colours = scene::choose_colours(p, kColours);
  std::vector<std::uint8_t> index(colours.size());
  for (size_t i = 0; i < index.size(); ++i) index[i] = std::uint8_t(i);
  const std::vector<std::uint8_t> px = scene::diffuse(p, colours, index);
  TDib d(w, h, 256);
  for (int i = 0; i < kColours; ++i) d.SetColor(i, TColor(std::uint8_t(colours[size_t(i)].r), std::uint8_t(colours[size_t(i)].g), std::uint8_t(colours[size_t(i)].b)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.SetPixelAt(x, y, px[size_t(y) * size_t(w) + size_t(x)]);
  return d;
}

}  // namespace

void write_event_pictures(const std::filesystem::path& out) {
  std::filesystem::create_directories(out / "EVENT");
  std::filesystem::create_directories(out / "EVENT2");
  // Every picture stands alone, so the 52 are painted side by side.
  parallel_rows(2 * 26, [&](int job) {
    const EventScene& s = kScenes[job % 26];
    const bool large = job < 26;
    const TDib d = event_picture(s, large ? kLargeW : kSmallW, large ? kLargeH : kSmallH);
    d.WriteFile(out / (large ? "EVENT" : "EVENT2") / (std::string(s.name) + ".BMP"));
  });
}

}  // namespace content
