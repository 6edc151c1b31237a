// The backgrounds of the dialogs, palettes and reports, the castle pictures and the game icon.
// Labels stand in the gaps the palettes leave between their figures: column c of a line
// starts at x = 4 + 8c (one byte of the 16-pixel face is 8 pixels).
#include <algorithm>
#include <cmath>

#include "face_draw.h"
#include "faces.h"
#include "noise.h"
#include "terrain.h"

namespace content {
namespace {

constexpr int col(int c) { return 4 + 8 * c; }

struct Label {
  int c, y;
  const char* text;
};

void ink_ground(Image8& img, int x0, int y0, int w, int h, unsigned seed) {
  // Black lacquer over wood: a faint grain running across.
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const float g = fbm(x / 48.f, y / 4.f, 3, seed) + (dither(x, y) - 0.5f) * 0.08f;
      img.set(x, y, g > 0.6f ? shade(kWood, 0) : grey(g > 0.45f ? 2 : 1));
    }
}

// Indigo night with drifting cloud bands, as the shared background.
void indigo_ground(Image8& img, unsigned seed) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float n = fbm(x / 90.f, y / 40.f, 4, seed);
      img.set(x, y, n > 0.615f ? shade(kSea, 2) : n > 0.6f ? shade(kSea, 3) : shade(kSea, dither(x, y) < n ? 1 : 0));
    }
}

void labels_on_dark(Image8& img, std::initializer_list<Label> l) {
  for (const Label& a : l) draw_text_shadowed(img, col(a.c), a.y, a.text, 16, shade(kGold, 6), kBlack);
}
void labels_on_paper(Image8& img, std::initializer_list<Label> l) {
  for (const Label& a : l) draw_text(img, col(a.c), a.y, a.text, 16, shade(kLacquer, 3));
}

// A paper palette of three 20-pixel lines, ruled faintly between them.
Image8 paper_lines(int w, int h, unsigned seed) {
  Image8 img(w, h);
  fill_paper(img, 0, 0, w, h, seed);
  for (int y = 20; y < h; y += 20)
    for (int x = 3; x < w - 3; x += 2) img.set(x, y, shade(kPaper, 3));
  bevel(img, 0, 0, w, h, shade(kPaper, 7), shade(kPaper, 2));
  return img;
}

}  // namespace

Image8 palette_panel(int w, int h, const std::vector<Well>& wells, unsigned seed) {
  Image8 img(w, h);
  ink_ground(img, 0, 0, w, h, seed);
  gold_frame(img, 0, 0, w, h);
  // Each button sits in a well sunk into the panel.
  for (const Well& b : wells) {
    img.fill_rect(b.x - 1, b.y - 1, b.w + 2, b.h + 2, kBlack);
    bevel(img, b.x - 2, b.y - 2, b.w + 4, b.h + 4, shade(kGold, 1), shade(kGold, 4));
  }
  return img;
}

Image8 message_line_background() {
  Image8 img(634, 20);
  indigo_ground(img, 3101);
  img.fill_rect(0, 0, 634, 1, shade(kGold, 3));
  img.fill_rect(0, 19, 634, 1, shade(kGold, 1));
  return img;
}

Image8 dialog_background(int w, int h, unsigned seed) {
  Image8 img(w, h);
  indigo_ground(img, seed);
  gold_frame(img, 0, 0, w, h);
  return img;
}

Image8 clan_choice_background() {
  // The rows' text "%8s家 %6s %3d万%1d千石 %8s" is centred on 320-pixel buttons at x 4, so
  // it starts at x 16; the heading band above the rows names its columns.
  Image8 img = dialog_background(328, 152, 2005);
  constexpr int x0 = 16;
  const Label heads[] = {{0, 4, "大名家"}, {11, 4, "当主"}, {18, 4, "石高"}, {29, 4, "家格"}};
  for (const Label& a : heads) draw_text_shadowed(img, x0 + 8 * a.c, a.y, a.text, 16, shade(kGold, 6), kBlack);
  img.fill_rect(4, 22, 320, 1, shade(kGold, 3));
  return img;
}

Image8 castle_report_background() {
  // Copied under the castle picture at y 98; the figures stand at y 100, 118 and 136 of the
  // report, so 2, 20 and 38 here. The corps buttons cover y 58 and below.
  Image8 img(260, 131);
  ink_ground(img, 0, 0, 260, 131, 3201);
  img.fill_rect(0, 0, 260, 1, shade(kGold, 5));
  // Each label ends at least 4 pixels before its figure's first cell and stays clear
  // of the figure before it at full width.
  const Index gold = shade(kGold, 6);
  draw_text_shadowed(img, 180, 2, "防御", 16, gold, kBlack);     // "+%2d" at 220
  draw_text_shadowed(img, 2, 22, "規模", 12, gold, kBlack);      // "%2d/%2d" at 30
  draw_text_shadowed(img, 84, 20, "兵糧(%)", 16, gold, kBlack);  // "%3d" at 148
  draw_text_shadowed(img, 180, 20, "町", 16, gold, kBlack);      // "%3d/%-3d" at 202
  draw_text_shadowed(img, 50, 38, "兵数", 16, gold, kBlack);     // "%5u" at 90
  draw_text_shadowed(img, 170, 38, "鉄砲", 16, gold, kBlack);    // "%5u" at 210
  img.fill_rect(2, 56, 256, 1, shade(kGold, 2));
  return img;
}

Image8 corps_report_background() {
  // Lines at y 26, 46, 66, 86 (the four generals) and 106 (the corps' totals).
  Image8 img(392, 128);
  ink_ground(img, 0, 0, 392, 128, 3301);
  gold_frame(img, 0, 0, 392, 128);
  labels_on_dark(img, {{0, 5, "武将名"}, {15, 5, "齢"}, {18, 5, "忠"}, {21, 5, "武"}, {24, 5, "知"},
                       {27, 5, "政"}, {30, 5, "俸禄"}, {36, 5, "兵数"}, {43, 5, "鉄砲"}});
  img.fill_rect(4, 23, 384, 1, shade(kGold, 3));
  img.fill_rect(4, 104, 384, 1, shade(kGold, 2));
  labels_on_dark(img, {{4, 106, "士気"}, {13, 106, "疲労"}});
  return img;
}

// The clan and province palettes' lines start at x 4, y 2 / 22 / 42; each label stands
// in the blanks before its figure (see the lines' formats).
namespace {
void field_labels_on_paper(Image8& img, int y, std::initializer_list<FieldLabel> l) {
  for (const FieldLabel& a : l) {
    const LabelPlace p = place_field_label(col(0), y, a);
    draw_text(img, p.x, p.y, a.text, p.px, shade(kLacquer, 3));
  }
}
}  // namespace

Image8 clan_background() {
  Image8 img = paper_lines(368, 60, 3401);
  field_labels_on_paper(img, 2, {{32, 38, "威信"}});
  field_labels_on_paper(img, 22, {{0, 4, "石高"}, {8, 15, "行動"}, {17, 23, "資金"}, {30, 41, "鉱山"}});
  field_labels_on_paper(img, 42, {{0, 5, "動員"}, {8, 14, "軍団"}, {17, 23, "兵数"}, {30, 38, "鉄砲"}});
  return img;
}

Image8 province_background() {
  Image8 img = paper_lines(272, 60, 3501);
  field_labels_on_paper(img, 2, {{20, 28, "石高"}});
  field_labels_on_paper(img, 22, {{0, 5, "支配"}, {8, 16, "収穫"}, {19, 28, "鉱山"}});
  field_labels_on_paper(img, 42, {{0, 5, "民忠"}, {8, 16, "兵質"}, {19, 28, "城数"}});
  return img;
}

Image8 year_background() {
  Image8 img = paper_lines(104, 60, 3601);
  labels_on_paper(img, {{4, 2, "年"}});
  return img;
}

namespace {

// A storey of a keep: white walls under a dark tiled roof with upturned eaves.
void storey(Image8& img, int cx, int base, int wall_w, int wall_h) {
  const Index wall = shade(kPaper, 7), wall_shade = shade(kPaper, 4), roof = shade(kRoof, 0),
              roof_lit = shade(kRoof, 2);
  img.fill_rect(cx - wall_w / 2, base - wall_h, wall_w, wall_h, wall);
  img.fill_rect(cx + wall_w / 2 - 3, base - wall_h, 3, wall_h, wall_shade);
  // Windows in a row.
  for (int x = cx - wall_w / 2 + 4; x + 3 < cx + wall_w / 2 - 3; x += 8) img.fill_rect(x, base - wall_h + 3, 3, 3, grey(3));
  const int eave = wall_w / 2 + 6, top = base - wall_h;
  for (int k = 0; k < 6; ++k) {
    const int half = eave - (5 - k) * 2 + (k == 5 ? 2 : 0);
    img.fill_rect(cx - half, top - 6 + k, 2 * half, 1, k < 2 ? roof_lit : roof);
  }
}

}  // namespace

void castle_keep(Image8& img, int cx, int ground, int size) {
  // A battered stone base in staggered courses, then the storeys.
  const int bw = 70 + 28 * size, bh = 14 + 4 * size;
  for (int k = 0; k < bh; ++k) {
    const int half = bw / 2 - (bh - k) / 3, course = k / 5;
    for (int x = cx - half; x < cx + half; ++x) {
      const bool mortar = k % 5 == 4 || (x + course * 5) % 11 == 0;
      img.set(x, ground - bh + k, mortar ? shade(kRoof, 2) : x > cx + half - 6 ? shade(kRoof, 3) : shade(kRoof, 4));
    }
  }
  // The great keep's storeys are lower, so all five roofs fit under the sky.
  const int step = size == 2 ? 15 : 18;
  int base = ground - bh, w = bw - 18;
  int top_w = w;
  for (int s = 0; s <= size; ++s) {
    storey(img, cx, base, w, step - 5);
    base -= step;
    top_w = w;
    w = w * 3 / 4;
  }
  // The golden fish at the ends of the top ridge.
  const int ridge = top_w / 2 - 4;
  img.fill_rect(cx - ridge - 2, base - 3, 2, 3, shade(kGold, 6));
  img.fill_rect(cx + ridge, base - 3, 2, 3, shade(kGold, 6));
}

void castle_walls(Image8& img, int cx, int ground, int reach) {
  for (int side : {-1, 1})
    for (int d = 34; d < reach; ++d) {
      const int x = cx + side * d;
      img.fill_rect(x, ground - 9, 1, 9, shade(kPaper, 6));
      img.fill_rect(x, ground - 12, 1, 3, shade(kRoof, 1));
    }
}

Image8 castle_picture(int n) {
  constexpr int W = 260, H = 98;
  const int size = std::clamp(n / 2, 0, 2);
  const bool mountain = n % 2 == 1;
  Image8 img(W, H);
  // Evening sky over distant hills.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float t = float(y) / H + (dither(x, y) - 0.5f) * 0.12f;
      img.set(x, y, t < 0.25f ? shade(kSea, 5) : t < 0.45f ? shade(kSea, 6) : t < 0.62f ? shade(kSea, 7) : shade(kSea, 8));
    }
  const unsigned seed = 4000u + unsigned(n);
  const int ground_y = mountain ? 62 + 7 * size : 80;
  for (int x = 0; x < W; ++x) {
    // Two far ranges, the farther paler.
    const int far = 30 + int(fbm(x / 50.f, 0.5f, 4, seed) * 40.f) - 8;
    const int mid = 46 + int(fbm(x / 35.f, 1.5f, 4, seed + 5) * 34.f) - 8;
    for (int y = far; y < H; ++y) img.set(x, y, shade(kPeak, y < far + 3 ? 1 : 0));
    for (int y = mid; y < H; ++y) img.set(x, y, shade(kForest, y < mid + 2 ? 2 : 0));
    // The near ground: a hill the castle stands on, or the plain with its paddies.
    const float dx = float(x - W / 2) / (mountain ? 70.f : 200.f);
    int near = mountain ? ground_y + int(dx * dx * 30.f) + int(fbm(x / 12.f, 3.f, 2, seed + 1) * 5.f)
                        : ground_y + int(fbm(x / 30.f, 3.f, 2, seed + 1) * 4.f) - 2;
    near = std::min(near, H - 1);
    for (int y = near; y < H; ++y) {
      const bool wood = fbm(x / 6.f, y / 4.f, 2, seed + 2) > (mountain ? 0.5f : 0.66f);
      img.set(x, y, wood ? shade(kForest, 1 + (y - near) % 2) : mountain ? shade(kHill, 1) : shade(kCoastPlain, (y / 3) % 2 + 1));
    }
  }
  const int cx = W / 2;
  if (size > 0) castle_walls(img, cx, ground_y, 60 + 20 * size);
  castle_keep(img, cx, ground_y + 2, size);
  bevel(img, 0, 0, W, H, shade(kGold, 5), shade(kGold, 1));
  return img;
}

Image8 game_icon() {
  // A gold ring on lacquer holding a small white keep.
  Image8 img(32, 32, kBlack);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float d = std::hypot(x - 15.5f, y - 15.5f);
      if (d < 13.f) img.set(x, y, shade(kLacquer, y < 14 ? 3 : 2));
      else if (d < 15.8f) img.set(x, y, d < 14.4f ? shade(kGold, 5) : shade(kGold, 3));
    }
  img.fill_rect(8, 21, 16, 4, shade(kRoof, 4));   // stone base
  img.fill_rect(10, 17, 12, 4, shade(kPaper, 7)); // walls
  img.fill_rect(7, 15, 18, 2, kBlack);            // roofs
  img.fill_rect(12, 11, 8, 4, shade(kPaper, 7));
  img.fill_rect(10, 9, 12, 2, kBlack);
  img.fill_rect(15, 7, 2, 2, shade(kGold, 6));
  return img;
}

}  // namespace content
