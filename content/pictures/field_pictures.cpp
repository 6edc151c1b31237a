/*
 * Draws the pictures of the field battle (weather announcements, fields, unit panels, pieces,
 * blows and board markers) and writes them as BMP files. field_pictures builds one table whose
 * entries hold a drawing function, and nothing is drawn until write_field_pictures calls it. The
 * drawing is layered: lines, discs and diamonds make up figures, and these are composed into whole
 * pictures. Later strokes cover earlier ones, so the order of calls inside a picture matters.
 * Pieces, blows and markers start from a key colour that the table names beside them.
 */
#include "field_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "face_draw.h"
#include "noise.h"
#include "resources.h"

namespace content {
namespace {

constexpr int kFieldW = 634, kFieldH = 438, kStripH = 68;
constexpr int kPanelW = 127, kPanelH = 68;
constexpr int kPieceW = 90, kPieceH = 62, kMarkerW = 90, kMarkerH = 45;
constexpr int kPlacementDrop = 74;

constexpr Index basic(int n) { return Index(kBasicFirst + n); }

std::string res(int id) { return resource_path({}, id).generic_string(); }

// ---- drawing helpers -----------------------------------------------------------------------

void disc(Image8& img, float cx, float cy, float rx, float ry, Index c) {
  for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
      // Tests the pixel's middle, hence the half: the shadow of a piece, centred on 22 with radius
      // 19, fills columns 3 to 40. Both radii divide and must not be zero.
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) img.set(x, y, c);
    }
}

void line(Image8& img, int x1, int y1, int x2, int y2, Index c, int width = 1) {
  // Steps along the longer axis, so the line has no gaps. From (6, 20) to (38, 48) there are 32
  // steps, and step 16 gives y = 20 + 28 * 16 / 32 = 34. When both ends meet, n is 0 and the tests
  // below draw one dot instead of dividing.
  const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= n; ++i) {
    const int x = x1 + (n ? (x2 - x1) * i / n : 0), y = y1 + (n ? (y2 - y1) * i / n : 0);
    // Width grows to the right only, so a level line stays one pixel high.
    for (int w = 0; w < width; ++w) img.set(x + w, y, c);
  }
}

// A diamond outline round (cx, cy) of half sizes hw x hh.
void diamond(Image8& img, int cx, int cy, int hw, int hh, Index c, int width = 1) {
  for (int k = 0; k < width; ++k) {
    // Two across for one down keeps the cell's slope: half sizes 43 x 21 at width 3 give 43 x 21,
    // 41 x 20 and 39 x 19.
    const int w = hw - 2 * k, h = hh - k;
    line(img, cx - w, cy, cx, cy - h, c);
    line(img, cx, cy - h, cx + w, cy, c);
    line(img, cx + w, cy, cx, cy + h, c);
    line(img, cx, cy + h, cx - w, cy, c);
  }
}

void fill_diamond(Image8& img, int cx, int cy, int hw, int hh, Index c) {
  for (int y = -hh; y <= hh; ++y) {
    // Multiplies before dividing to keep the fractions. With 42 x 20, row 0 reaches 42 to either
    // side, row 10 reaches 21 and row 20 is one dot. hh must not be 0.
    const int w = hw * (hh - std::abs(y)) / hh;
    for (int x = -w; x <= w; ++x) img.set(cx + x, cy + y, c);
  }
}

// A star of n rays round (cx, cy).
void burst(Image8& img, int cx, int cy, int r, int rays, Index outer, Index inner) {
  for (int i = 0; i < rays; ++i) {
    const float a = 6.2831853f * float(i) / float(rays) + 0.3f;
    // Odd rays get the full length and even ones two thirds: 5 and 3 for r = 5.
    const int len = (i % 2) ? r : r * 2 / 3;
    line(img, cx, cy, cx + int(std::cos(a) * float(len)), cy + int(std::sin(a) * float(len) * 0.8f), outer, 2);
  }
  disc(img, float(cx), float(cy), float(r) / 3.0f, float(r) / 3.5f, inner);
}

void puff(Image8& img, int cx, int cy, int r, unsigned seed) {
  for (int i = 0; i < 5; ++i) {
    const float dx = (hash01(i, 1, seed) - 0.5f) * float(r) * 1.6f, dy = (hash01(i, 2, seed) - 0.5f) * float(r);
    disc(img, float(cx) + dx, float(cy) + dy, float(r) * 0.6f, float(r) * 0.5f, grey(11 + i % 3));
  }
  disc(img, float(cx), float(cy), float(r) * 0.35f, float(r) * 0.3f, kWhite);
}

// ---- the pieces ----------------------------------------------------------------------------

enum class Look { Ready, Acted, Confused, Plain };

struct Colours {
  Index armour, armour_dark, flag, flag_dark;
};

// Plain is decided first and ignores the side. A side other than 0 takes the reds, and Confused
// shares the colours of Ready, so only the stance and the marks in piece tell the two apart.
Colours colours(int side, Look look) {
  if (look == Look::Plain) return {grey(10), grey(6), grey(13), grey(8)};
  if (side == 0) {
    if (look == Look::Acted) return {shade(kTintIndigo, 1), shade(kTintIndigo, 0), grey(8), grey(5)};
    return {basic(1), shade(kTintIndigo, 0), shade(kTintIndigo, 4), basic(1)};
  }
  if (look == Look::Acted) return {shade(kTintRed, 1), shade(kTintRed, 0), grey(8), grey(5)};
  return {basic(2), shade(kTintRed, 0), shade(kTintRed, 4), basic(2)};
}

// A foot soldier standing at (x, y) (his feet), facing right, spear raised or forward.
void soldier(Image8& img, int x, int y, const Colours& c, bool lunge) {
  line(img, x - 2, y, x - 1, y - 5, grey(2), 2);  // legs
  line(img, x + 2, y, x + 1, y - 5, grey(2), 2);
  img.fill_rect(x - 3, y - 12, 7, 7, c.armour);  // body
  img.fill_rect(x - 3, y - 7, 7, 2, c.armour_dark);
  disc(img, float(x) + 0.5f, float(y) - 15.0f, 2.6f, 2.6f, shade(kSkin, 3));  // head
  img.fill_rect(x - 3, y - 19, 7, 2, grey(1));                                  // helmet
  // Each branch is one statement joined by commas; a further step needs a comma or braces to stay
  // in its branch.
  if (lunge)
    line(img, x, y - 10, x + 14, y - 13, shade(kWood, 1), 1), img.set(x + 15, y - 13, kWhite);
  else
    line(img, x + 4, y - 2, x + 7, y - 24, shade(kWood, 1), 1), img.set(x + 7, y - 25, kWhite);
}

// A horseman at (x, y) (the horse's hooves), facing right.
void horseman(Image8& img, int x, int y, const Colours& c, bool lunge) {
  // The horse comes first, so that the rider covers its back.
  const Index horse = shade(kWood, 2), horse_dark = shade(kWood, 0);
  disc(img, float(x), float(y) - 9.0f, 9.0f, 4.5f, horse);
  line(img, x + 6, y - 11, x + 11, y - 17, horse, 3);  // neck
  disc(img, float(x) + 12.5f, float(y) - 17.0f, 3.0f, 2.0f, horse);
  for (int lx : {-6, -3, 4, 7}) line(img, x + lx, y - 6, x + lx, y, horse_dark, 1);
  line(img, x - 9, y - 10, x - 12, y - 5, horse_dark, 1);  // tail
  img.fill_rect(x - 3, y - 20, 6, 7, c.armour);
  disc(img, float(x), float(y) - 23.0f, 2.5f, 2.5f, shade(kSkin, 3));
  img.fill_rect(x - 3, y - 27, 6, 2, grey(1));
  if (lunge)
    line(img, x, y - 17, x + 20, y - 19, shade(kWood, 1), 1), img.set(x + 21, y - 19, kWhite);
  else
    line(img, x + 3, y - 13, x + 6, y - 34, shade(kWood, 1), 1);
}

// The banner of a unit: taller the higher its spirit (frame 0..5).
void banner(Image8& img, int x, int top, int frame, const Colours& c, bool tattered) {
  line(img, x, top, x, 46, shade(kWood, 0), 1);
  // Frame 0 gives a cloth 8 rows high and frame 5 one of 28. Under the detached unit's top of 10
  // that ends at row 38, still above the foot of the pole at 46.
  const int h = 8 + 4 * frame;
  img.fill_rect(x + 1, top + 1, 8, h, c.flag);
  img.fill_rect(x + 1, top + 1, 8, 2, c.flag_dark);
  disc(img, float(x) + 5.0f, float(top) + 4.0f + float(h) / 2.0f, 2.2f, 2.2f, kWhite);
  // Cuts three notches out of the last two rows of the cloth by painting them in kBattleKeyB. That
  // works only on a picture grounded in the same key, as piece's is.
  if (tattered)
    for (int i = 0; i < 8; i += 3) img.fill_rect(x + 1 + i, top + h - 1, 2, 2, kBattleKeyB);
}

void mirror(Image8& img, int axis) {
  // Mirrors the figure columns 0..2*axis about x = axis.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < axis; ++x) {
      // About axis 22, column 0 changes places with 44 and 21 with 23, while 22 stays put. Done
      // twice, the swap undoes itself.
      const int m = 2 * axis - x;
      if (m >= img.w) continue;
      const Index a = img.at(x, y), b = img.at(m, y);
      img.set(x, y, b), img.set(m, y, a);
    }
}

constexpr int kFigureAxis = 22;  // the piece stands round x = 22 of its picture (the cell's centre)

// Composes a unit facing right: shadow, men, banner, dizzy marks, later ones over earlier. frame
// changes only the height of the banner, and lunge only the weapons. The mirror for side 1 comes
// last so that it turns the banner and marks too.
Image8 piece(int side, bool detached, Look look, int frame, bool lunge = false) {
  Image8 img(kPieceW, kPieceH, kBattleKeyB);
  const Colours c = colours(side, look);
  disc(img, 22, 47, 19, 6, grey(3));  // its shadow on the cell
  const bool confused = look == Look::Confused;
  if (detached) {
    horseman(img, 14, 50, c, lunge);
    horseman(img, 28, 46, c, lunge);
    banner(img, 2, 10, frame, c, false);
  } else {
    // Confusion breaks the ranks: the men at 10, 24 and 18 move to 13, 21 and 21, and the fourth
    // stands two rows lower.
    const int dx = confused ? 3 : 0;
    soldier(img, 10 + dx, 49, c, lunge);
    soldier(img, 24 - dx, 51, c, lunge);
    soldier(img, 18 + dx, 43, c, lunge);
    soldier(img, 31, 45 + (confused ? 2 : 0), c, lunge);
    banner(img, 2, 6, frame, c, confused);
  }
  if (confused) {
    // Dizzy marks over the unit.
    for (int i = 0; i < 3; ++i) {
      const int x = 12 + 10 * i, y = 14 + (i % 2) * 4;
      line(img, x, y - 6, x, y - 1, basic(6), 2);
      img.fill_rect(x, y + 1, 2, 2, basic(6));
    }
  }
  if (side == 1) mirror(img, kFigureAxis);
  return img;
}

// ---- the blows -----------------------------------------------------------------------------

enum class Blow { Guns, Attack, Charge, ChargeDetached };

// Frame 0 is the unit that strikes, with its banner at full height. Frames 1 and 2 show the hit on
// a bare key ground and do not depend on the side.
Image8 blow(int side, Blow b, int frame) {
  if (frame == 0) {
    // The acting unit, weapons forward; guns with their flashes and smoke.
    Image8 img = piece(side, b == Blow::ChargeDetached, Look::Ready, 5, b != Blow::Guns);
    if (side == 1) mirror(img, kFigureAxis);
    if (b == Blow::Guns) {
      for (int i = 0; i < 3; ++i) {
        burst(img, 44 + 4 * i, 30 + 6 * i, 5, 6, basic(6), kWhite);
        puff(img, 56 + 6 * i, 26 + 6 * i, 7, unsigned(11 + i));
      }
    } else if (b == Blow::Charge || b == Blow::ChargeDetached) {
      for (int i = 0; i < 4; ++i) puff(img, 4 + 5 * i, 50 - 2 * i, 4, unsigned(21 + i));  // dust behind
      for (int i = 0; i < 3; ++i) line(img, 40, 30 + 6 * i, 58, 26 + 6 * i, kWhite, 1);   // speed lines
    }
    if (side == 1) mirror(img, kFigureAxis);
    return img;
  }
  Image8 img(kPieceW, kPieceH, kBattleKeyB);
  // Frame 2 repeats the hit of frame 1 at a larger size: the smoke of Guns grows from radius 10 to
  // 14.
  const int big = frame == 2 ? 1 : 0;
  switch (b) {
    case Blow::Guns:
      puff(img, 22, 34, 10 + 4 * big, unsigned(31 + frame));
      burst(img, 18, 36, 8 + 4 * big, 8, basic(6), basic(2));
      burst(img, 30, 28, 5 + 3 * big, 6, basic(6), kWhite);
      break;
    case Blow::Attack:
      burst(img, 22, 34, 12 + 5 * big, 10, kWhite, basic(6));
      // The two strokes cross at (22, 34), the middle of the star.
      line(img, 6, 20, 38, 48, grey(14), 2);
      line(img, 38, 20, 6, 48, grey(14), 2);
      break;
    case Blow::Charge:
    case Blow::ChargeDetached:
      puff(img, 22, 42, 12 + 3 * big, unsigned(41 + frame));
      burst(img, 22, 32, 14 + 5 * big, 12, basic(2), basic(6));
      burst(img, 22, 32, 7 + 3 * big, 8, basic(6), kWhite);
      break;
  }
  return img;
}

// ---- markers -------------------------------------------------------------------------------

Image8 marker(int kind) {
  // Markers use kBattleKeyA where pieces use kBattleKeyB; the key named in the table must match
  // the ground here.
  Image8 img(kMarkerW, kMarkerH, kBattleKeyA);
  const Index c = kind == 0 ? basic(6) : kind == 1 ? basic(2) : basic(3);
  diamond(img, 45, 22, 44, 22, grey(1), 1);
  diamond(img, 45, 22, 43, 21, c, 3);
  // Paints bars of key colour over the finished outline, three columns in every eight from 6 to
  // 80, which leaves dashes five columns wide and both side corners whole.
  if (kind == 2)  // a target in the fog: a broken line
    for (int x = 6; x < 84; x += 8) img.fill_rect(x, 0, 3, kMarkerH, kBattleKeyA);
  return img;
}

// ---- the field and its strips --------------------------------------------------------------

struct Weather {
  // The letter goes into the file names and also picks the weather marks, the sky and the seed of
  // the ground.
  const char* code;   // H fair, A rain, K fog, Y snow
  const char* label;  // the class's name
  Ramp ground;
  int lift;           // how far the field's shades are raised (fog and snow are pale)
};
const Weather kWeather[4] = {
    {"H", "晴", kPlain, 0}, {"A", "雨", kForest, 0}, {"K", "霧", kPlain, 2}, {"Y", "雪", kGrey, 0}};

Index ground_shade(const Weather& w, float n) {
  // Snow ignores lift: n = 0.25 gives 12 and n = 0.9 gives 12 + 3 = 15.
  if (w.ground == kGrey) return grey(std::clamp(12 + int(n * 3.5f), 11, 15));  // snow
  const int size = kRampSize[size_t(w.ground)];
  // In a ramp of 8 shades n = 0.25 picks shade 2, or 4 with the fog's lift of 2. The clamp catches
  // n = 1, which would point one past the last shade.
  return shade(w.ground, std::clamp(int(n * float(size)) + w.lift, 0, size - 1));
}

// The board's cells, drawn faintly on the ground: rows 1..5 are the field, rows 0 and 6 the flanks.
void board_grid(Image8& img, int drop, const Weather& w) {
  const Index rule = w.ground == kGrey ? grey(9) : grey(4);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 8; ++c) {
      // A step in r goes 44 right and 22 down, a step in c 44 left and 22 down. Cell (0, 0) is
      // centred at (342, 78) and cell (6, 7) at (298, 364), plus drop. The side cells reach past
      // the picture's edges.
      const int cx = 320 + 44 * r - 44 * c + 22, cy = 38 + 22 * r + 22 * c + 40 + drop;
      // Filled before the outline and two pixels smaller, so the rule stays visible.
      if (r == 0 || r == 6) fill_diamond(img, cx, cy, 42, 20, ground_shade(w, 0.25f));
      diamond(img, cx, cy, 44, 22, rule);
    }
}

// bottom must be greater than top, since their difference is a divisor. Marks start inside the
// band, but a rain streak runs on seven rows, so it can pass bottom.
void weather_marks(Image8& img, const Weather& w, int top, int bottom, unsigned seed) {
  if (w.code[0] == 'A')  // rain: slanting streaks
    for (int i = 0; i < 900; ++i) {
      const int x = int(hash32(i, 1, seed) % unsigned(img.w)), y = top + int(hash32(i, 2, seed) % unsigned(bottom - top));
      line(img, x, y, x - 3, y + 7, grey(11), 1);
    }
  if (w.code[0] == 'Y')  // snow: flakes
    for (int i = 0; i < 700; ++i) {
      const int x = int(hash32(i, 3, seed) % unsigned(img.w)), y = top + int(hash32(i, 4, seed) % unsigned(bottom - top));
      img.fill_rect(x, y, 2, 2, kWhite);
    }
  // Noise stretched to 60 across and 14 down gives flat bands; only alternate pixels are painted,
  // so the ground shows through.
  if (w.code[0] == 'K')  // fog: pale bands
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < img.w; ++x)
        if (value_noise(float(x) / 60.0f, float(y) / 14.0f, seed) > 0.62f && (x + y) % 2 == 0) img.set(x, y, grey(13));
}

void ground(Image8& img, const Weather& w, int top, unsigned seed) {
  for (int y = top; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.set(x, y, ground_shade(w, value_noise(float(x) / 23.0f, float(y) / 11.0f, seed)));
}

// The strips where the panels stand: dark lacquer with five sunk places.
void strip(Image8& img, int y) {
  // y in the seed gives the two strips different values, 5000 at the top and 5370 at the bottom.
  fill_lacquer(img, 0, y, img.w, kStripH, unsigned(5000 + y));
  for (int k = 0; k < 5; ++k) {
    img.fill_rect(k * kPanelW + 3, y + 3, kPanelW - 6, kStripH - 6, shade(kLacquer, 1));
    bevel(img, k * kPanelW + 2, y + 2, kPanelW - 4, kStripH - 4, grey(2), shade(kLacquer, 5));
  }
}

Image8 field_picture(const Weather& w) {
  Image8 img(kFieldW, kFieldH);
  ground(img, w, 0, 7100 + unsigned(w.code[0]));
  board_grid(img, 0, w);
  // Marks start between the strips, in rows 68 to 369. The strips come last and cover the streaks
  // and board corners that reach under them.
  weather_marks(img, w, kStripH, kFieldH - kStripH, 7200);
  strip(img, 0);
  strip(img, kFieldH - kStripH);
  return img;
}

// The announcement: the sky of the day above the field where the armies form up.
Image8 announcement(const Weather& w) {
  Image8 img(kFieldW, kFieldH);
  constexpr int kSky = 110;
  const Ramp sky = w.code[0] == 'H' ? kSea : kGrey;
  for (int y = 0; y < kSky; ++y)
    for (int x = 0; x < img.w; ++x) {
      // A fair sky steps from 8 at the top to 3 from row 70 on, a dull one from 11 to 8, and rain
      // runs three lower. The min below keeps the shade inside a shorter ramp.
      const int k = w.code[0] == 'H' ? std::clamp(8 - y / 14, 3, 8) : std::clamp(11 - y / 30 + (w.code[0] == 'A' ? -3 : 0), 5, 13);
      img.set(x, y, shade(sky, std::min(k, kRampSize[size_t(sky)] - 1)));
    }
  if (w.code[0] == 'H') {
    disc(img, 560, 44, 24, 24, basic(6));
    disc(img, 560, 44, 18, 18, kWhite);
  } else {
    for (int i = 0; i < 7; ++i)
      disc(img, float(60 + 90 * i), 30.0f + float(i % 3) * 12.0f, 48.0f, 16.0f, grey(w.code[0] == 'A' ? 6 : 12));
  }
  ground(img, w, kSky, 7300 + unsigned(w.code[0]));
  // The drop puts the top corner of the board at row 130, 20 below the end of the sky.
  board_grid(img, kPlacementDrop, w);
  // Falls over sky and ground alike, but before the plate, so no mark crosses the text.
  weather_marks(img, w, 0, kFieldH, 7400);
  // The day's weather in a plate at the top left.
  img.fill_rect(12, 10, 96, 84, shade(kLacquer, 1));
  gold_frame(img, 12, 10, 96, 84);
  draw_text_shadowed(img, 28, 22, "天候", 16, shade(kGold, 6), kBlack, true);
  draw_text_shadowed(img, 52, 56, w.label, 16, kWhite, kBlack, true);
  gold_frame(img, 0, 0, img.w, img.h);
  return img;
}

// The combat strip: the general's name on the left, his soldiers and spirit with their bars.
Image8 combat_strip() {
  Image8 img(kFieldW, kStripH);
  fill_lacquer(img, 0, 0, img.w, img.h, 7500);
  img.fill_rect(4, 20, 120, 24, grey(1));
  bevel(img, 3, 19, 122, 26, grey(3), shade(kLacquer, 5));
  for (int y : {14, 38}) {
    img.fill_rect(128, y, 84, 18, grey(1));
    img.fill_rect(216, y, 412, 16, kBlack);
    bevel(img, 215, y - 1, 414, 18, grey(4), shade(kLacquer, 6));
  }
  gold_frame(img, 0, 0, img.w, img.h);
  return img;
}

// A unit panel: the name on a dark band, the black bar box, paper for the figures.
Image8 unit_panel(Ramp band, bool acted, unsigned seed) {
  Image8 img(kPanelW, kPanelH);
  fill_paper(img, 0, 0, img.w, img.h, seed);
  // Greys one pixel in three, along diagonals. It precedes the band and the bar box, which then
  // cover it.
  if (acted)
    for (int y = 20; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        if ((x + y) % 3 == 0) img.set(x, y, grey(10));
  // An acted unit's name is written in light red: its band is near black.
  img.fill_rect(0, 0, img.w, 19, acted ? grey(1) : shade(band, 1));
  // Takes the last two of the band's 19 rows, so the bar box can begin at row 19.
  img.fill_rect(0, 17, img.w, 2, shade(band, acted ? 0 : 3));
  img.fill_rect(8, 19, 113, 16, kBlack);
  bevel(img, 0, 0, img.w, img.h, shade(band, 3), grey(2));
  return img;
}

}  // namespace

const std::vector<FieldPicture>& field_pictures() {
  static const std::vector<FieldPicture> v = [] {
    std::vector<FieldPicture> p;
    for (const Weather& w : kWeather) {
      // kWeather lives as long as the program, so the closures may keep references to its entries.
      // The -1 stands where pieces and markers give their key colour.
      p.push_back({std::string("GF/FOpP") + w.code + "Bg.BMP", kFieldW, kFieldH, -1,
                   std::string("field battle: weather announcement ") + w.code, [&w] { return announcement(w); }});
      p.push_back({std::string("GF/FOp") + w.code + "Bg.BMP", kFieldW, kFieldH, -1,
                   std::string("field battle: field ") + w.code, [&w] { return field_picture(w); }});
    }
    p.push_back({"GF/BattleBd.bmp", kFieldW, kStripH, -1, "field battle: combat strip", combat_strip});
    const struct {
      int id;
      Ramp band;
      bool acted;
      const char* what;
    } panels[] = {{67, kTintIndigo, false, "own unit"},  {68, kClan, false, "own posted general"},
                  {69, kTintIndigo, true, "own unit acted"}, {70, kTintRed, false, "enemy unit"},
                  {71, kTintRed, true, "enemy unit acted"}};
    // panels ends with this lambda, so q is copied into the closure.
    for (const auto& q : panels)
      p.push_back({res(q.id), kPanelW, kPanelH, -1, std::string("field panel: ") + q.what,
                   [q] { return unit_panel(q.band, q.acted, unsigned(7600 + q.id)); }});
    // Makes six entries, one per banner height, on the ids first to first + 5: own units take 10
    // to 15, detached ones 16 to 21. The inner closure copies the arguments and f, which are gone
    // when it is called.
    auto pieces = [&](int first, int side, bool detached, Look look, const char* what) {
      for (int f = 0; f < 6; ++f)
        p.push_back({res(first + f), kPieceW, kPieceH, kBattleKeyB, std::string("piece: ") + what,
                     [=] { return piece(side, detached, look, f); }});
    };
    pieces(10, 0, false, Look::Ready, "own unit");
    pieces(16, 0, true, Look::Ready, "own detached unit");
    pieces(22, 0, false, Look::Acted, "own unit acted");
    pieces(28, 0, true, Look::Acted, "own detached unit acted");
    pieces(34, 0, false, Look::Confused, "own unit confused");
    pieces(40, 1, false, Look::Ready, "enemy unit");
    pieces(52, 1, false, Look::Acted, "enemy unit acted");
    pieces(58, 1, false, Look::Confused, "enemy unit confused");
    pieces(72, 0, false, Look::Plain, "plain piece");
    for (int m = 0; m < 3; ++m)
      p.push_back({res(64 + m), kMarkerW, kMarkerH, kBattleKeyA, "board marker", [m] { return marker(m); }});
    // Three frames each, so the eight blows fill 399 to 422 without overlap, though they are not
    // listed in order of id.
    const struct {
      int first, side;
      Blow blow;
    } blows[] = {{399, 0, Blow::Guns},   {411, 1, Blow::Guns},   {402, 0, Blow::Attack},
                 {414, 1, Blow::Attack}, {405, 0, Blow::Charge}, {408, 0, Blow::ChargeDetached},
                 {417, 1, Blow::Charge}, {420, 1, Blow::ChargeDetached}};
    for (const auto& b : blows)
      for (int f = 0; f < 3; ++f)
        p.push_back({res(b.first + f), kPieceW, kPieceH, kBattleKeyB, "battle blow",
                     [b, f] { return blow(b.side, b.blow, f); }});
    return p;
  }();
  return v;
}

// Draws and writes one picture at a time, in table order. A directory that cannot be made throws,
// and the pictures after it are not written.
void write_field_pictures(const std::filesystem::path& out) {
  for (const FieldPicture& f : field_pictures()) {
    const std::filesystem::path file = out / f.file;
    std::filesystem::create_directories(file.parent_path());
    write_bmp(f.draw(), file);
  }
}

}  // namespace content
