// The painted pictures: the event pictures of both sets and the endings' scenes. Each is painted
// with detail rather than a few flat fills, and a shape keeps its proportions whatever the
// picture's shape. (The event pictures' sizes and colour ranges are checked with the window that
// shows them.)
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "picture_support.h"
#include "pictures/scene_canvas.h"

namespace {

using picture_test::data_root;
using picture_test::load;
using picture_test::Picture;

const char* const kEventNames[26] = {"E1",  "E2",  "E3",  "E4",  "E5",  "E6",    "E7",  "E8",    "E9",
                                     "E10", "E11", "E13", "E16", "E17", "E18",   "E19", "E20",   "E20_1",
                                     "E23", "E24", "E25", "E25_1", "E26", "E27", "E28", "E14"};

struct Set {
  const char* folder;
  int w, h;
};
constexpr Set kSets[] = {{"EVENT", 471, 268}, {"EVENT2", 384, 147}};

int luma(const TColor& c) { return (c.Red() * 3 + c.Green() * 6 + c.Blue()) / 10; }

// How much the picture has in it: the colours it shows, and the share of pixels that differ
// clearly from the one to their right (edges, strokes, dithered washes).
struct Detail {
  size_t colours = 0;
  double busy = 0;
};
Detail detail_of(const Picture& p) {
  std::set<unsigned char> used(p.px.begin(), p.px.end());
  int busy = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x + 1 < p.w; ++x) busy += std::abs(luma(p.table[p.at(x, y)]) - luma(p.table[p.at(x + 1, y)])) > 6;
  return {used.size(), double(busy) / double(p.w * p.h)};
}

// Every scene is painted, not laid in a handful of flat colours: most of its 64 colours show,
// and a good share of it is strokes, edges and grain.
TEST(PictureScenes, EventPicturesArePaintedWithDetail) {
  for (const Set& s : kSets)
    for (const char* name : kEventNames) {
      const std::string file = std::string(s.folder) + "/" + name + ".BMP";
      const Detail d = detail_of(load(data_root() / file));
      EXPECT_GE(d.colours, 48u) << file;
      EXPECT_GT(d.busy, 0.05) << file;
    }
}

// No two events share a picture, in either set.
TEST(PictureScenes, EveryEventHasAPictureOfItsOwn) {
  for (const Set& s : kSets) {
    std::set<std::string> seen;  // as text: a set of byte vectors makes GCC 12 warn falsely
    for (const char* name : kEventNames) {
      const Picture p = load(data_root() / (std::string(s.folder) + "/" + name + ".BMP"));
      EXPECT_TRUE(seen.emplace(p.px.begin(), p.px.end()).second) << s.folder << "/" << name;
    }
  }
}

TEST(PictureScenes, EndingScenesArePaintedWithDetail) {
  for (const char* file : {"ENDING/FUSUMAL.BMP", "ENDING/FUSUMAR.BMP", "ENDING/KANPAKU.BMP", "ENDING/ENDSIRO.BMP",
                           "ENDING/RAKUJYO.BMP"}) {
    const Detail d = detail_of(load(data_root() / file));
    EXPECT_GE(d.colours, 40u) << file;
    EXPECT_GT(d.busy, 0.05) << file;
  }
}

// The fall's words are written white over a black shadow at the stage's (224, 380), on the
// picture centred on the 640 x 475 stage: the ground there is dark, so they can be read.
TEST(PictureScenes, TheFallenCastleLeavesDarkGroundForItsWords) {
  const Picture p = load(data_root() / "ENDING" / "RAKUJYO.BMP");
  const int left = (640 - p.w) / 2, top = (475 - p.h) / 2;
  long sum = 0, n = 0;
  for (int y = 380 - top; y < 380 - top + 18; ++y)
    for (int x = 224 - left; x < 224 - left + 8 * 20; ++x) sum += luma(p.table[p.at(x, y)]), ++n;
  EXPECT_LT(sum / n, 60);
}

// A scene is laid out in units of the picture's height: a round shape painted on the wide second
// set's canvas is as round as on the first set's, nothing is squeezed to fit the width.
TEST(PictureScenes, ShapesKeepTheirProportionsOnEitherSet) {
  for (const Set& s : kSets) {
    SCOPED_TRACE(s.folder);
    content::scene::Canvas c(s.w, s.h, 2);
    content::scene::Mask m = c.mask();
    c.ellipse(m, {c.half_width() * 0.5f, 50}, 20, 20);
    const int w = m.x1 - m.x0 + 1, h = m.y1 - m.y0 + 1;
    EXPECT_NEAR(w, h, 2);
    EXPECT_NEAR(h, 0.4 * c.h, 2);
    // The middle of the scene is the middle of the picture.
    EXPECT_NEAR((m.x0 + m.x1) / 2.0, c.w / 2.0 + c.half_width() * 0.5 * c.unit, 2);
  }
}

}  // namespace
