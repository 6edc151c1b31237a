// The event pictures: a simple scene for each seasonal event, drawn on a
// 471 x 268 canvas and sampled down for the small set. Every picture brings
// its own 64 colours (indices 0..63): a sky ramp, a ground ramp, an accent
// ramp and sixteen fixed colours.
#include "event_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gfx/dib.h"
#include "rng.h"

namespace content {
namespace {

constexpr int W = 471, H = 268;
constexpr int kSmallW = 384, kSmallH = 147;

// The fixed colours after the three ramps.
enum : uint8_t {
  SKY = 0, GROUND = 16, ACCENT = 32,
  BLACK = 48, WHITE, DARK, GREY, RED, GOLD, SKIN, WOOD, WALL, ROOF, BLUE, LEAF, STRAW, PURPLE, FIRE, LIGHT
};
constexpr TColor kFixed[16] = {{16, 16, 16},   {250, 250, 245}, {70, 70, 76},   {140, 140, 146},
                               {190, 30, 30},  {225, 185, 40},  {230, 190, 150}, {120, 80, 40},
                               {235, 230, 215}, {60, 70, 95},   {40, 70, 170},   {50, 130, 50},
                               {215, 195, 110}, {120, 60, 150}, {245, 120, 20},  {200, 200, 205}};

struct Look {
  TColor sky_top, sky_low, ground_top, ground_low, accent_a, accent_b;
  int horizon;
};

class Canvas {
 public:
  explicit Canvas(const Look& look) : look_(look), px_(size_t(W) * H, 0) {
    for (int y = 0; y < H; ++y) {
      const bool sky = y < look.horizon;
      const int span = sky ? look.horizon : H - look.horizon;
      const int at = sky ? y : y - look.horizon;
      const uint8_t base = sky ? SKY : GROUND;
      const uint8_t c = uint8_t(base + std::min(15, at * 16 / std::max(1, span)));
      for (int x = 0; x < W; ++x) px_[size_t(y) * W + x] = c;
    }
  }
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < W && y < H) px_[size_t(y) * W + x] = c;
  }
  uint8_t at(int x, int y) const { return px_[size_t(y) * W + x]; }
  void rect(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) set(i, j, c);
  }
  void disc(int cx, int cy, int r, uint8_t c) {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r) set(cx + i, cy + j, c);
  }
  void line(int x1, int y1, int x2, int y2, uint8_t c, int thick = 1) {
    const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
    for (int k = 0; k < n; ++k) {
      const int x = x1 + (x2 - x1) * k / std::max(1, n - 1), y = y1 + (y2 - y1) * k / std::max(1, n - 1);
      rect(x - thick / 2, y - thick / 2, thick, thick, c);
    }
  }
  // A filled triangle.
  void tri(int x1, int y1, int x2, int y2, int x3, int y3, uint8_t c) {
    const int top = std::min({y1, y2, y3}), bottom = std::max({y1, y2, y3});
    for (int y = top; y <= bottom; ++y) {
      int lo = W, hi = -1;
      const int xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
      for (int e = 0; e < 3; ++e) {
        const int ax = xs[e], ay = ys[e], bx = xs[(e + 1) % 3], by = ys[(e + 1) % 3];
        if ((y < std::min(ay, by)) || (y > std::max(ay, by)) || ay == by) continue;
        const int x = ax + (bx - ax) * (y - ay) / (by - ay);
        lo = std::min(lo, x), hi = std::max(hi, x);
      }
      for (int x = lo; x <= hi; ++x) set(x, y, c);
    }
  }

  // ---- motifs ----
  void sun(int x, int y, int r) {
    disc(x, y, r + 4, ACCENT + 8);
    disc(x, y, r, GOLD);
  }
  void mountain(int x, int base, int w, int h, uint8_t c) { tri(x - w / 2, base, x + w / 2, base, x, base - h, c); }
  void house(int x, int y, int w, uint8_t roof = WOOD) {
    rect(x, y - w / 2, w, w / 2, WALL);
    rect(x + w / 3, y - w / 4, w / 4, w / 4, WOOD);
    tri(x - 6, y - w / 2, x + w + 6, y - w / 2, x + w / 2, y - w, roof);
  }
  void castle(int x, int y, int s) {
    rect(x - s, y - s / 2, 2 * s, s / 2, GREY);  // stone base
    for (int t = 0; t < 3; ++t) {
      const int w = s * (3 - t) / 2, top = y - s / 2 - (t + 1) * s / 3;
      rect(x - w / 2, top, w, s / 3, WALL);
      tri(x - w / 2 - 8, top, x + w / 2 + 8, top, x, top - s / 5, ROOF);
    }
  }
  // A standing figure: head at (x, y - 5h/6), feet at (x, y).
  void figure(int x, int y, int h, uint8_t robe) {
    tri(x - h / 4, y, x + h / 4, y, x, y - h * 2 / 3, robe);
    rect(x - h / 10, y - h * 3 / 4, h / 5, h / 6, robe);
    disc(x, y - h * 5 / 6, h / 9, SKIN);
  }
  void banner(int x, int y, int h, uint8_t cloth) {
    line(x, y, x, y - h, WOOD, 2);
    rect(x + 1, y - h, h / 4, h / 2, cloth);
  }
  void spear(int x, int y, int h) {
    line(x, y, x + h / 5, y - h, WOOD, 2);
    line(x + h / 5, y - h, x + h / 5 + 3, y - h - 8, LIGHT, 2);
  }
  void crowd(Rng& rng, int n, int y0, uint8_t robe, bool spears, uint8_t cloth) {
    for (int i = 0; i < n; ++i) {
      const int x = 30 + int(rng.below(W - 60)), y = y0 + int(rng.below(40)), h = 30 + int(rng.below(14));
      figure(x, y, h, uint8_t(robe + (i % 2 ? 1 : 0)));
      if (spears && i % 2 == 0) spear(x + 6, y - h / 2, h);
      if (cloth && i % 5 == 0) banner(x - 8, y - h / 3, h + 20, cloth);
    }
  }
  void stalks(Rng& rng, int n, uint8_t c, int droop) {
    for (int i = 0; i < n; ++i) {
      const int x = int(rng.below(W)), y = look_.horizon + 20 + int(rng.below(H - look_.horizon - 20));
      line(x, y, x + droop, y - 16, c);
      if (c == GOLD) disc(x + droop, y - 16, 2, GOLD);
    }
  }
  void rain(Rng& rng, int n) {
    for (int i = 0; i < n; ++i) {
      const int x = int(rng.below(W + 60)), y = int(rng.below(H));
      line(x, y, x - 6, y + 14, LIGHT);
    }
  }
  void snow(Rng& rng, int n) {
    for (int i = 0; i < n; ++i) disc(int(rng.below(W)), int(rng.below(H)), 1 + int(rng.below(2)), WHITE);
  }
  void crack(Rng& rng, int x, int y) {
    for (int k = 0; k < 12; ++k) {
      const int nx = x + rng.between(-20, 20), ny = y + rng.between(6, 14);
      line(x, y, nx, ny, BLACK, 3);
      x = nx, y = ny;
    }
  }
  void waves(int y, uint8_t c) {
    for (int x = 0; x < W; x += 24)
      for (int k = 0; k < 12; ++k) set(x + k, y + int(4 * std::sin(k * 0.5)), c), set(x + k, y + 1 + int(4 * std::sin(k * 0.5)), c);
  }
  void spiral(int cx, int cy) {
    for (int k = 0; k < 500; ++k) {
      const double a = k * 0.05, r = k * 0.25;
      disc(cx + int(r * std::cos(a)), cy + int(r * std::sin(a) * 0.6), 2, uint8_t(ACCENT + k % 16));
    }
  }
  void ship(int x, int y) {
    tri(x - 90, y - 20, x + 90, y - 20, x + 60, y + 10, WOOD);
    rect(x - 90, y - 30, 180, 10, WOOD);
    for (int m = -1; m <= 1; ++m) {
      line(x + m * 45, y - 30, x + m * 45, y - 130, WOOD, 3);
      rect(x + m * 45 - 25, y - 120, 50, 60, WHITE);
    }
    rect(x + 40, y - 150, 20, 12, RED);
  }
  void tunnel(int x, int y, bool closed) {
    disc(x, y, 26, BLACK);
    rect(x - 26, y, 52, 26, BLACK);
    line(x - 28, y + 26, x - 28, y - 10, WOOD, 5);
    line(x + 28, y + 26, x + 28, y - 10, WOOD, 5);
    line(x - 32, y - 12, x + 32, y - 12, WOOD, 5);
    if (closed)
      for (int k = 0; k < 4; ++k) line(x - 28, y - 2 + k * 8, x + 28, y + 4 + k * 8, WOOD, 4);
  }
  void books(int x, int y) {
    const uint8_t covers[4] = {RED, BLUE, LEAF, PURPLE};
    for (int k = 0; k < 4; ++k) {
      rect(x - k * 3, y - (k + 1) * 14, 90, 12, covers[k]);
      rect(x - k * 3 + 4, y - (k + 1) * 14 + 4, 82, 2, WHITE);
    }
  }
  void fire(Rng& rng, int x, int y) {
    for (int k = 0; k < 40; ++k)
      disc(x + rng.between(-30, 30), y - int(rng.below(50)), rng.between(4, 9), k % 3 ? FIRE : RED);
  }

  // The picture at w x h, sampled from the canvas.
  TDib picture(int w, int h, const std::vector<TColor>& colours) const {
    TDib d(w, h, 256);
    for (int i = 0; i < 64; ++i) d.SetColor(i, colours[size_t(i)]);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) d.SetPixelAt(x, y, at(x * W / w, y * H / h));
    return d;
  }

 private:
  Look look_;
  std::vector<uint8_t> px_;
};

TColor mix(TColor a, TColor b, int k, int n) {
  auto m = [&](int p, int q) { return uint8_t(p + (q - p) * k / n); };
  return TColor(m(a.Red(), b.Red()), m(a.Green(), b.Green()), m(a.Blue(), b.Blue()));
}

std::vector<TColor> colours_of(const Look& look) {
  std::vector<TColor> c(64);
  for (int i = 0; i < 16; ++i) {
    c[size_t(SKY + i)] = mix(look.sky_top, look.sky_low, i, 15);
    c[size_t(GROUND + i)] = mix(look.ground_top, look.ground_low, i, 15);
    c[size_t(ACCENT + i)] = mix(look.accent_a, look.accent_b, i, 15);
    c[size_t(BLACK + i)] = kFixed[i];
  }
  return c;
}

constexpr TColor kBlueSky{90, 140, 210}, kPaleSky{190, 215, 235}, kGreyTop{80, 85, 95}, kGreyLow{150, 155, 160};
constexpr TColor kGreen{90, 140, 60}, kDarkGreen{40, 80, 30}, kBrown{140, 105, 60}, kDarkBrown{80, 55, 30};
constexpr TColor kDusk{120, 40, 40}, kOrange{230, 150, 60};

struct Scene {
  const char* name;
  Look look;
  void (*draw)(Canvas&, Rng&);
};

const Scene kScenes[26] = {
    {"E1", {kGreyTop, kDusk, kBrown, kDarkBrown, {90, 60, 40}, {200, 120, 60}, 110},
     [](Canvas& c, Rng& r) {
       c.mountain(120, 110, 260, 70, DARK);
       c.house(250, 190, 70);
       c.line(230, 200, 330, 170, WOOD, 6);
       c.crack(r, 150, 140);
       c.crack(r, 360, 150);
     }},
    {"E2", {kGreyTop, kGreyLow, kGreen, kDarkGreen, {60, 90, 160}, {110, 150, 210}, 130},
     [](Canvas& c, Rng& r) {
       c.rect(0, 200, W, 68, ACCENT + 4);
       c.house(300, 205, 80);
       c.rain(r, 260);
       c.waves(215, ACCENT + 12);
     }},
    {"E3", {kOrange, {250, 210, 120}, {210, 180, 100}, {160, 120, 60}, {240, 200, 80}, {255, 240, 160}, 120},
     [](Canvas& c, Rng& r) {
       c.sun(360, 50, 30);
       for (int k = 0; k < 5; ++k) c.crack(r, 40 + k * 90, 150);
       c.stalks(r, 40, WOOD, 8);
     }},
    {"E4", {kGreyTop, kGreyLow, kGreen, kDarkGreen, {40, 60, 120}, {90, 120, 190}, 150},
     [](Canvas& c, Rng& r) {
       c.spiral(235, 70);
       c.rect(0, 200, W, 68, BLUE);
       c.waves(200, WHITE);
       c.waves(230, LIGHT);
       for (int k = 0; k < 3; ++k) c.line(60 + k * 40, 200, 100 + k * 40, 140, WOOD, 5);
       c.rain(r, 120);
     }},
    {"E5", {{170, 175, 185}, {225, 230, 235}, {245, 245, 250}, {215, 220, 230}, {200, 210, 225}, {255, 255, 255}, 140},
     [](Canvas& c, Rng& r) {
       c.mountain(100, 140, 240, 90, LIGHT);
       c.mountain(380, 140, 200, 70, LIGHT);
       c.house(220, 215, 80, ROOF);
       c.rect(212, 167, 96, 6, WHITE);
       c.snow(r, 400);
     }},
    {"E6", {{140, 140, 130}, {190, 180, 150}, kBrown, kDarkBrown, {120, 100, 60}, {170, 150, 90}, 120},
     [](Canvas& c, Rng& r) { c.stalks(r, 60, WOOD, 10); c.figure(380, 230, 60, DARK); }},
    {"E7", {kBlueSky, kPaleSky, {220, 190, 90}, {170, 140, 50}, {240, 210, 90}, {255, 240, 150}, 110},
     [](Canvas& c, Rng& r) {
       c.sun(80, 45, 26);
       c.stalks(r, 400, GOLD, 3);
       c.figure(320, 240, 70, BLUE);
       c.rect(350, 200, 30, 40, STRAW);
     }},
    {"E8", {kDusk, {180, 110, 80}, kBrown, kDarkBrown, {100, 70, 50}, {150, 110, 70}, 130},
     [](Canvas& c, Rng& r) {
       c.stalks(r, 15, WOOD, 12);
       for (int k = 0; k < 4; ++k) c.figure(90 + k * 90, 235, 50, DARK);
       c.disc(400, 60, 18, LIGHT);
     }},
    {"E9", {{70, 50, 90}, {130, 100, 130}, {100, 110, 80}, {60, 70, 50}, {60, 40, 70}, {110, 80, 120}, 120},
     [](Canvas& c, Rng& r) {
       for (int k = 0; k < 3; ++k) c.house(50 + k * 140, 190, 80);
       for (int k = 0; k < 6; ++k) c.disc(60 + int(r.below(360)), 40 + int(r.below(40)), 30, ACCENT + 4);
       c.rect(150, 235, 60, 12, PURPLE);
       c.disc(146, 238, 7, SKIN);
     }},
    {"E10", {kDusk, kOrange, kBrown, kDarkBrown, {180, 60, 30}, {240, 140, 60}, 120},
     [](Canvas& c, Rng& r) { c.crowd(r, 16, 190, WOOD, true, STRAW); }},
    {"E11", {{60, 60, 70}, {150, 130, 110}, kBrown, kDarkBrown, {200, 200, 200}, {255, 255, 255}, 120},
     [](Canvas& c, Rng& r) {
       c.house(330, 140, 110, DARK);
       c.crowd(r, 14, 190, DARK, true, WHITE);
     }},
    {"E13", {kBlueSky, kPaleSky, kBrown, kDarkBrown, {230, 190, 40}, {255, 240, 150}, 150},
     [](Canvas& c, Rng& r) {
       c.mountain(235, 200, 420, 170, DARK);
       c.tunnel(235, 170, false);
       for (int k = 0; k < 12; ++k) c.disc(200 + int(r.below(70)), 160 + int(r.below(30)), 2, ACCENT + 15);
       c.figure(320, 230, 50, WOOD);
     }},
    {"E16", {kBlueSky, kPaleSky, {40, 80, 150}, {20, 50, 110}, {60, 110, 180}, {140, 190, 230}, 150},
     [](Canvas& c, Rng&) {
       c.waves(175, ACCENT + 10);
       c.ship(230, 200);
       c.waves(235, ACCENT + 14);
       c.house(400, 150, 50);
     }},
    {"E17", {kBlueSky, kPaleSky, kGreen, kDarkGreen, {150, 150, 150}, {210, 210, 210}, 170},
     [](Canvas& c, Rng&) {
       c.castle(200, 220, 110);
       for (int k = 0; k < 5; ++k) c.line(300 + k * 20, 230, 300 + k * 20, 110, WOOD, 3);
       for (int k = 0; k < 4; ++k) c.line(300, 220 - k * 30, 380, 220 - k * 30, WOOD, 3);
       c.figure(420, 240, 50, BLUE);
     }},
    {"E18", {{150, 110, 170}, {220, 200, 230}, {200, 190, 160}, {150, 140, 110}, {120, 60, 150}, {200, 160, 220}, 150},
     [](Canvas& c, Rng&) {
       c.rect(60, 90, 350, 70, ACCENT + 2);
       c.house(150, 160, 170, ROOF);
       c.figure(330, 240, 90, PURPLE);
       c.rect(312, 160, 36, 6, GOLD);
     }},
    {"E19", {kBlueSky, kPaleSky, kGreen, kDarkGreen, {200, 170, 60}, {250, 230, 150}, 160},
     [](Canvas& c, Rng&) {
       c.castle(360, 200, 90);
       c.figure(150, 240, 80, PURPLE);
       for (int k = 0; k < 3; ++k) c.figure(60 + k * 30, 245, 55, DARK), c.banner(80 + k * 30, 230, 70, WHITE);
     }},
    {"E20", {kDusk, kOrange, kBrown, kDarkBrown, {200, 60, 20}, {250, 160, 40}, 150},
     [](Canvas& c, Rng& r) {
       c.castle(320, 190, 100);
       c.fire(r, 330, 100);
       c.crowd(r, 8, 200, DARK, true, RED);
     }},
    {"E20_1", {{120, 90, 60}, {170, 140, 100}, {160, 120, 80}, {110, 80, 50}, {200, 170, 120}, {240, 220, 180}, 150},
     [](Canvas& c, Rng&) {
       c.rect(40, 160, 390, 20, WOOD);
       c.figure(150, 240, 90, LEAF);
       c.rect(190, 200, 40, 30, RED);
       c.rect(260, 220, 120, 16, WHITE);
       c.disc(256, 222, 9, SKIN);
     }},
    {"E23", {kGreyTop, kGreyLow, kGreen, kDarkGreen, {80, 80, 90}, {160, 160, 170}, 150},
     [](Canvas& c, Rng&) {
       c.castle(110, 190, 80);
       c.banner(250, 230, 90, BLUE);
       c.figure(300, 240, 70, DARK);
       c.figure(360, 245, 70, DARK);
       c.line(200, 200, 280, 200, RED, 3);
     }},
    {"E24", {kBlueSky, kPaleSky, kGreen, kDarkGreen, {200, 40, 40}, {250, 130, 130}, 160},
     [](Canvas& c, Rng&) {
       c.castle(110, 200, 80);
       c.castle(360, 200, 80);
       c.line(170, 160, 220, 165, BLACK, 5);
       c.line(250, 165, 300, 160, BLACK, 5);
     }},
    {"E25", {{240, 160, 90}, {250, 220, 150}, kGreen, kDarkGreen, {240, 170, 60}, {255, 230, 150}, 160},
     [](Canvas& c, Rng& r) {
       c.sun(235, 160, 50);
       c.castle(235, 230, 80);
       c.banner(300, 160, 80, RED);
       c.crowd(r, 5, 225, BLUE, false, 0);
     }},
    {"E25_1", {{110, 80, 60}, {160, 130, 100}, {150, 110, 70}, {100, 70, 40}, {180, 150, 110}, {220, 200, 160}, 150},
     [](Canvas& c, Rng&) {
       c.figure(150, 240, 100, PURPLE);
       c.figure(320, 240, 100, BLUE);
       c.line(180, 160, 250, 130, LIGHT, 3);
       c.line(290, 160, 230, 130, LIGHT, 3);
     }},
    {"E26", {kBlueSky, kPaleSky, kGreen, kDarkGreen, {30, 90, 40}, {80, 150, 80}, 170},
     [](Canvas& c, Rng&) {
       c.mountain(90, 170, 200, 110, DARK);
       for (int k = 0; k < 3; ++k) c.tri(330 + k * 40, 200, 370 + k * 40, 200, 350 + k * 40, 120, LEAF);
       c.figure(200, 245, 110, WHITE);
       c.line(215, 170, 290, 110, LIGHT, 3);
     }},
    {"E27", {{120, 90, 60}, {170, 140, 100}, {180, 150, 100}, {130, 100, 60}, {200, 180, 140}, {240, 230, 200}, 140},
     [](Canvas& c, Rng&) {
       c.figure(235, 200, 100, ROOF);
       c.rect(200, 150, 70, 30, STRAW);
       for (int k = 0; k < 5; ++k) c.figure(60 + k * 85, 262, 55, DARK);
     }},
    {"E28", {kBlueSky, kPaleSky, {200, 180, 140}, {150, 130, 90}, {60, 110, 180}, {140, 190, 230}, 140},
     [](Canvas& c, Rng&) {
       c.rect(0, 110, W, 30, ACCENT + 8);
       c.ship(360, 120);
       c.books(120, 240);
       c.rect(260, 200, 100, 60, STRAW);
     }},
    {"E14", {kGreyTop, kGreyLow, {120, 110, 100}, {80, 70, 60}, {100, 100, 100}, {160, 160, 160}, 150},
     [](Canvas& c, Rng&) {
       c.mountain(235, 210, 420, 170, DARK);
       c.tunnel(235, 180, true);
       c.figure(340, 240, 50, GREY);
     }},
};

}  // namespace

void write_event_pictures(const std::filesystem::path& out) {
  std::filesystem::create_directories(out / "EVENT");
  std::filesystem::create_directories(out / "EVENT2");
  for (int i = 0; i < 26; ++i) {
    const Scene& s = kScenes[i];
    Canvas c(s.look);
    Rng rng(0xE7E47000u + uint64_t(i));
    s.draw(c, rng);
    const std::vector<TColor> colours = colours_of(s.look);
    const std::string name = std::string(s.name) + ".BMP";
    c.picture(W, H, colours).WriteFile(out / "EVENT" / name);
    c.picture(kSmallW, kSmallH, colours).WriteFile(out / "EVENT2" / name);
  }
}

}  // namespace content
