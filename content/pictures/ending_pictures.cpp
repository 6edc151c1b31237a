// The pictures of the game's endings: the two sliding doors, the regent's court, the unified
// realm's castle and the fallen castle. They carry the game's palette as their colour table.
#include <algorithm>

#include "face_draw.h"
#include "faces.h"

namespace content {
namespace {

// The doors slide open from the middle of the 640-pixel stage, so each is at most a third of it.
constexpr int kDoorW = 212, kDoorH = 256;
// The regent's and the castle's pictures stand above the letter; the fallen castle fills more.
constexpr int kSceneW = 480, kSceneH = 264, kFallW = 480, kFallH = 360;

// Rows from y0 to y1 in the ramp's shades, from shade k0 at the top to k1 at the bottom.
void gradient(Image8& img, int y0, int y1, Ramp r, int k0, int k1) {
  for (int y = y0; y < y1; ++y) {
    const int k = k0 + (k1 - k0) * (y - y0) / std::max(1, y1 - y0 - 1);
    img.fill_rect(0, y, img.w, 1, shade(r, k));
  }
}

void disc(Image8& img, int cx, int cy, int r, Index i) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) img.set(cx + x, cy + y, i);
}

// A ridge of hills along y, rising and falling by a fixed rhythm.
void ridge(Image8& img, int y, int amp, int period, Index i) {
  for (int x = 0; x < img.w; ++x) {
    const int t = x % period, top = y - amp * std::min(t, period - t) * 2 / period;
    img.fill_rect(x, top, 1, img.h - top, i);
  }
}

// A castle's keep as a silhouette: stone base and three stepped roofs, centred on cx.
void keep(Image8& img, int cx, int base, int scale, Index wall, Index roof) {
  img.fill_rect(cx - 9 * scale, base - 4 * scale, 18 * scale, 4 * scale, wall);
  for (int f = 0; f < 3; ++f) {
    const int half = (7 - 2 * f) * scale, y = base - (4 + 5 * (f + 1)) * scale;
    img.fill_rect(cx - half, y + scale, 2 * half, 4 * scale, wall);
    for (int k = 0; k < scale; ++k) img.fill_rect(cx - half - 2 * scale + k, y + k, 2 * half + 4 * scale - 2 * k, 1, roof);
  }
}

Image8 door(bool left) {
  Image8 img(kDoorW, kDoorH);
  fill_lacquer(img, 0, 0, kDoorW, kDoorH, left ? 5001 : 5002);
  fill_paper(img, 8, 8, kDoorW - 16, kDoorH - 16, left ? 5003 : 5004);
  // Gold clouds drifting across the paper.
  for (int b = 0; b < 3; ++b) {
    const int y = 36 + b * 72 + (left ? 0 : 18);
    for (int x = 14; x < kDoorW - 14; ++x) {
      const int h = 6 + (x / 7 + b) % 4;
      img.fill_rect(x, y - h / 2, 1, h, shade(kGold, 4 + (x / 11 + b) % 3));
    }
  }
  gold_frame(img, 8, 8, kDoorW - 16, kDoorH - 16);
  // The pull, near the edge where the doors meet.
  const int hx = left ? kDoorW - 24 : 24;
  disc(img, hx, kDoorH / 2, 7, shade(kGold, 2));
  disc(img, hx, kDoorH / 2, 4, shade(kLacquer, 0));
  return img;
}

Image8 court() {
  Image8 img(kSceneW, kSceneH);
  gradient(img, 0, kSceneH, kTintGold, 4, 1);
  disc(img, kSceneW / 2, 70, 36, shade(kGold, 7));
  // The hall: a wide roof on pillars, a raised floor of lacquer.
  const int base = kSceneH - 40;
  for (int k = 0; k < 30; ++k)
    img.fill_rect(60 + k * 2, 110 + k, kSceneW - 120 - k * 4, 1, shade(kRoof, k < 4 ? 4 : 1));
  for (int x = 100; x <= kSceneW - 110; x += 56) img.fill_rect(x, 140, 10, base - 140, shade(kTintRed, 2));
  img.fill_rect(40, base, kSceneW - 80, 14, shade(kLacquer, 1));
  img.fill_rect(0, base + 14, kSceneW, kSceneH - base - 14, shade(kPaper, 3));
  gold_frame(img, 0, 0, kSceneW, kSceneH);
  return img;
}

Image8 unified_castle() {
  Image8 img(kSceneW, kSceneH);
  gradient(img, 0, kSceneH, kSea, 8, 3);
  ridge(img, 200, 50, 160, shade(kMountain, 1));
  ridge(img, 226, 24, 96, shade(kForest, 1));
  keep(img, kSceneW / 2, 236, 6, shade(kPaper, 7), shade(kRoof, 1));
  img.fill_rect(0, 236, kSceneW, kSceneH - 236, shade(kPlain, 2));
  gold_frame(img, 0, 0, kSceneW, kSceneH);
  return img;
}

Image8 fallen_castle() {
  Image8 img(kFallW, kFallH);
  gradient(img, 0, kFallH, kTintRed, 0, 4);
  // Smoke rising from the keep.
  for (int y = 20; y < 200; ++y) {
    const int x = kFallW / 2 + 30 + (y * 7 / 13) % 24 - (200 - y) / 4;
    img.fill_rect(x - (200 - y) / 6, y, 12 + (200 - y) / 3, 1, grey(2 + y % 3));
  }
  ridge(img, 300, 30, 120, kBlack);
  keep(img, kFallW / 2, 300, 7, grey(1), kBlack);
  img.fill_rect(0, 300, kFallW, kFallH - 300, kBlack);
  return img;
}

}  // namespace

void add_ending_pictures(std::vector<FacePicture>& v) {
  v.push_back({"ENDING/FUSUMAL.BMP", kDoorW, kDoorH, "ending: left door", [] { return door(true); }});
  v.push_back({"ENDING/FUSUMAR.BMP", kDoorW, kDoorH, "ending: right door", [] { return door(false); }});
  v.push_back({"ENDING/KANPAKU.BMP", kSceneW, kSceneH, "ending: appointed regent", court});
  v.push_back({"ENDING/ENDSIRO.BMP", kSceneW, kSceneH, "ending: the realm unified", unified_castle});
  v.push_back({"ENDING/RAKUJYO.BMP", kFallW, kFallH, "ending: the clan's fall", fallen_castle});
}

}  // namespace content
