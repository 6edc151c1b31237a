// The siege screen's ground: the castle's picture and its boxes at the top left, the
// defenders' panels beside them, the message lines across, the attackers' panels below, and
// beside those the commands' buttons over their cost line and the picture of the siege lines.
// The boxes are dark: the window writes its figures on them in white, and the captions stand
// in gold in the blanks it leaves before them.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "face_draw.h"
#include "faces.h"
#include "noise.h"
#include "terrain.h"

namespace content {
namespace {

constexpr int kSiegeBgW = 640, kSiegeBgH = 395;
// The picture of the siege lines under the cost line, framed as the panels are: level with the
// attackers' last panel at the foot and with the defenders' panels on the right.
constexpr Well kSiegePicture{374, 272, 258, 118};

void sunk(Image8& img, const Well& b) {
  img.fill_rect(b.x, b.y, b.w, b.h, grey(2));
  bevel(img, b.x - 1, b.y - 1, b.w + 2, b.h + 2, grey(4), grey(12));
}

void captions(Image8& img) {
  struct Caption {
    int x0, x1, y;  // the blank before the figure, on the figure's line
    const char* text;
  };
  static const Caption kCaptions[] = {
      {192, 232, 104, "防御"},  // "+%2d" at 232, after the castle's name and its clan
      {11, 40, 121, "規模"},    // "%2d" at 40
      {120, 160, 121, "兵糧"},  // "%3d" at 160, in percent
      {184, 194, 121, "%"},
      {200, 224, 121, "町"},    // "%3d" at 224
      {80, 128, 156, "金銭"},   // "%6ld" at 128 in the 20-pixel face
      {374, 446, 250, "費用"},  // the prices at 462 and 534, under the buttons of betrayal and encirclement
  };
  for (const Caption& c : kCaptions) draw_caption(img, c.x0, c.x1, c.y, c.text, shade(kGold, 6), kBlack);
}

// A tall banner on its pole, hung from a cross-bar, with a gold disc of the clan's mark.
void banner(Image8& img, int x, int foot, int h, Index cloth) {
  img.fill_rect(x, foot - h, 1, h, shade(kWood, 1));
  img.fill_rect(x + 1, foot - h, 8, 1, shade(kWood, 2));
  img.fill_rect(x + 1, foot - h + 1, 8, h * 2 / 3, cloth);
  img.fill_rect(x + 3, foot - h + 4, 4, 4, shade(kGold, 6));
}

// Dusk over the castle on its hill, and before it the besiegers' curtain, banners and fires.
Image8 siege_lines(int w, int h) {
  Image8 img(w, h);
  const unsigned seed = 4021;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float t = float(y) / h + (dither(x, y) - 0.5f) * 0.12f;
      img.set(x, y, shade(kSea, t < 0.2f ? 2 : t < 0.38f ? 3 : 4));
    }
  // The far ranges, then the castle's hill, wooded, with the keep and its walls on top.
  const int cx = w * 3 / 5, hilltop = 48;
  for (int x = 0; x < w; ++x) {
    const int far = 46 + int(fbm(x / 45.f, 0.5f, 4, seed) * 24.f);
    for (int y = far; y < h; ++y) img.set(x, y, shade(kSea, y < far + 2 ? 2 : 1));
    // Flat on top, where the walls stand, falling away beyond them.
    const int off = std::max(0, std::abs(x - cx) - 64);
    const int top = std::min(h - 1, hilltop + off * off / 40 + int(fbm(x / 10.f, 2.f, 2, seed + 1) * 5.f) - 2);
    for (int y = top; y < h; ++y)
      img.set(x, y, shade(kForest, fbm(x / 6.f, y / 4.f, 2, seed + 2) > 0.5f ? 1 : 0));
  }
  castle_walls(img, cx, hilltop, 60);
  castle_keep(img, cx, hilltop + 2, 0);
  // The besiegers' ground before the hill.
  const int field = 84;
  for (int y = field; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set(x, y, shade(kHill, fbm(x / 20.f, y / 5.f, 2, seed + 3) > 0.55f ? 1 : 0));
  // Banners standing behind the curtain, the clan's colours alternating.
  for (int i = 0; i < 11; ++i)
    banner(img, 6 + 23 * i, field + 4, 22 + 5 * (i % 2), i % 3 == 1 ? shade(kLacquer, 3) : shade(kPaper, 6));
  // The curtain on its stakes: white cloth with a dark band and the clan's marks.
  const int top = field - 2, bottom = field + 14;
  img.fill_rect(0, top, w, bottom - top, shade(kPaper, 6));
  img.fill_rect(0, top + 6, w, 4, shade(kLacquer, 1));
  for (int x = 0; x < w; x += 32) {
    img.fill_rect(x, top - 2, 2, bottom - top + 5, shade(kWood, 0));
    img.fill_rect(x + 14, top + 6, 4, 4, shade(kGold, 6));
  }
  img.fill_rect(0, bottom, w, 1, grey(1));
  // Watch fires in front.
  for (int x : {30, 128, 226}) {
    img.fill_rect(x - 4, bottom + 14, 9, 2, shade(kWood, 0));
    for (int k = 0; k < 7; ++k) img.fill_rect(x - (6 - k) / 2, bottom + 13 - k, 7 - k, 1, shade(kGold, k < 3 ? 6 : 4));
  }
  return img;
}

}  // namespace

Image8 siege_background() {
  Image8 img(kSiegeBgW, kSiegeBgH);
  fill_lacquer(img, 0, 0, img.w, img.h, 4001);
  // The castle's picture, its values, the player's money and the cost line.
  for (const Well& b : {Well{8, 3, 260, 98}, Well{9, 102, 258, 38}, Well{9, 146, 258, 33}, Well{13, 184, 608, 27},
                        Well{374, 250, 261, 15}})
    sunk(img, b);
  // The corps panels, the defenders' on the right at the top, the attackers' on the left below.
  for (int g = 0; g < 3; ++g) {
    for (const auto& [x, y] : {std::pair{275, 5 + 60 * g}, std::pair{10, 217 + 60 * g}}) {
      img.fill_rect(x, y, 357, 53, grey(2));
      img.fill_rect(x, y, 357, 19, shade(kLacquer, 2));
      gold_frame(img, x - 1, y - 1, 359, 55);
    }
  }
  const Well& p = kSiegePicture;
  const Image8 lines = siege_lines(p.w, p.h);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) img.set(p.x + x, p.y + y, lines.at(x, y));
  gold_frame(img, kSiegePicture.x - 1, kSiegePicture.y - 1, kSiegePicture.w + 2, kSiegePicture.h + 2);
  captions(img);
  gold_frame(img, 0, 0, img.w, img.h);
  return img;
}

}  // namespace content
