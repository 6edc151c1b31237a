/*
 * Draws text, textures, rims and whole buttons into palette pictures. Text is rendered by GDI into
 * a separate Surface, and its non-zero pixels are then stamped into the picture in one palette
 * index, so edges are never blended. Layout relies on a fixed-width face where one byte is half a
 * cell wide, which lets widths be worked out from byte counts without asking GDI. button_face
 * brings the parts together: plate, pressed shading, rims, then label.
 */
#include "face_draw.h"

#include <algorithm>

#include "noise.h"
#include "terrain.h"
#include "platform/gfx/gdi.h"

namespace content {
namespace {

// Tells the first byte of a two-byte Shift-JIS character. The gap from 0xA0 to 0xDF holds the
// half-width katakana, which are single bytes. The parameter is unsigned because a signed char
// would be negative for all these values.
bool lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The ink of the text as a mask the size of the picture.
Surface text_mask(const Image8& img, int x, int y, std::string_view sjis, int px, bool bold) {
  // Starts at 0 everywhere, so after drawing, any non-zero pixel is ink.
  Surface s(img.w, img.h, 0);
  TDC dc(s);
  const TFont font(kFaceFixedGothic, px, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL);
  dc.SelectObject(font);
  // Leaves the cell background unpainted, so only the strokes reach the mask.
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor(255, 255, 255));
  dc.TextOut(x, y, sjis);
  return s;
}

void put_mask(Image8& img, const Surface& s, int dx, int dy, Index ink) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.At(x, y) != 0) img.set(x + dx, y + dy, ink);
}

}  // namespace

void draw_text(Image8& img, int x, int y, std::string_view sjis, int px, Index ink, bool bold) {
  put_mask(img, text_mask(img, x, y, sjis, px, bold), 0, 0, ink);
}

void draw_text_shadowed(Image8& img, int x, int y, std::string_view sjis, int px, Index ink, Index shadow,
                        bool bold) {
  // One mask serves both passes. The shadow is stamped first, one pixel right and down, so the ink
  // covers it where they overlap.
  const Surface m = text_mask(img, x, y, sjis, px, bold);
  put_mask(img, m, 1, 1, shadow);
  put_mask(img, m, 0, 0, ink);
}

// A two-byte character counts as two halves: four bytes at 16 pixels give 32. px should be even,
// since px / 2 drops the remainder.
int text_width(std::string_view sjis, int px) { return int(sjis.size()) * (px / 2); }

void draw_caption(Image8& img, int x0, int x1, int y, std::string_view sjis, Index ink, std::optional<Index> shadow) {
  // Uses 16 pixels if the text leaves at least 2 spare, else 12. Ten bytes in a span of 70 need 82
  // at 16, so they are set at 12: 60 wide, starting 5 in and 2 lower to stay centred in the
  // 16-pixel line. Text too long even at 12 sticks out equally on both sides.
  const int px = text_width(sjis, 16) + 2 <= x1 - x0 ? 16 : 12;
  const int x = x0 + (x1 - x0 - text_width(sjis, px)) / 2, top = y + (16 - px) / 2;
  if (shadow)
    draw_text_shadowed(img, x, top, sjis, px, ink, *shadow);
  else
    draw_text(img, x, top, sjis, px, ink);
}

LabelPlace place_field_label(int x0, int y, const FieldLabel& l) {
  constexpr int kColumn = 8, kLine = 16, kSmall = 12;
  const int bytes = int(std::string_view(l.text).size());
  // The label should end one blank column before the figure at l.field.
  const int c = l.field - 1 - bytes;
  // After an earlier figure one more blank is wanted, hence from + 1. A four-byte label with from
  // 32 and field 38 gives c = 33 and just fits at full size; with from 0 and field 4, c is -1 and
  // the small face is used.
  if (c >= (l.from > 0 ? l.from + 1 : 0)) return {x0 + kColumn * c, y, kLine};
  // The small label keeps the same right end, but never starts left of column l.from.
  const int x = std::max(x0 + kColumn * l.from, x0 + kColumn * (l.field - 1) - text_width(l.text, kSmall));
  return {x, y + (kLine - kSmall) / 2, kSmall};
}

int column_height(std::string_view sjis, int px) {
  int h = 0;
  for (size_t i = 0; i < sjis.size(); ++i) {
    // A lead byte at the very end has no partner and counts as a half-width sign, so the string is
    // not read past its end.
    const bool wide = lead_byte((unsigned char)sjis[i]) && i + 1 < sjis.size();
    h += wide ? px : px / 2;
    if (wide) ++i;
  }
  return h;
}

// Steps through the string exactly as column_height does; callers centre the column with that
// height, so both must change together.
void draw_column(Image8& img, int cx, int y, std::string_view sjis, int px, Index ink, Index shadow) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    const bool wide = lead_byte((unsigned char)sjis[i]) && i + 1 < sjis.size();
    const std::string_view ch = sjis.substr(i, wide ? 2 : 1);
    // A half-width sign takes half a cell down: its glyph sits in the middle of a full cell.
    const int top = wide ? y : y - px / 4;
    // Each sign is centred on cx by its own width, so half-width and full-width signs share one
    // axis.
    draw_text_shadowed(img, cx - text_width(ch, px) / 2, top, ch, px, ink, shadow);
    y += wide ? px : px / 2;
    if (wide) ++i;
  }
}

void fill_lacquer(Image8& img, int x0, int y0, int w, int h, unsigned seed) {
  // Dark red lacquer with a faint brushed grain running across, lighter towards the top.
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      // x is stretched far more than y, which draws the noise out into horizontal streaks.
      const float g = fbm(x / 40.f, y / 3.f, 3, seed);
      const float light = 1.f - float(y - y0) / float(std::max(h, 1));
      // With g = 0.5 and no dither, the top row gives 0.85 (shade 2), the middle 0.6 (shade 1) and
      // the bottom about 0.35 (shade 0). The dither blurs the borders between these bands.
      const float v = g * 0.7f + light * 0.5f + (dither(x, y) - 0.5f) * 0.25f;
      img.set(x, y, shade(kLacquer, v > 0.78f ? 2 : v > 0.5f ? 1 : 0));
    }
}

void fill_paper(Image8& img, int x0, int y0, int w, int h, unsigned seed) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      // Mixes soft upright fibres with a speckle for each single pixel; seed + 3 keeps the two
      // patterns apart.
      const float n = fbm(x / 6.f, y / 18.f, 3, seed) * 0.6f + hash01(x, y, seed + 3) * 0.4f;
      img.set(x, y, shade(kPaper, n > 0.7f ? 7 : n > 0.42f ? 6 : 5));
    }
}

void bevel(Image8& img, int x, int y, int w, int h, Index light, Index dark) {
  img.fill_rect(x, y, w, 1, light);
  img.fill_rect(x, y, 1, h, light);
  // The dark sides come last, so they own the top right and bottom left corners.
  img.fill_rect(x, y + h - 1, w, 1, dark);
  img.fill_rect(x + w - 1, y, 1, h, dark);
}

void gold_frame(Image8& img, int x, int y, int w, int h) {
  bevel(img, x, y, w, h, shade(kGold, 6), shade(kGold, 1));
  // Two pixels further in, which leaves a ring of the ground between the lines. Light and dark are
  // swapped, so the inner edge looks sunk. The frame takes up 3 pixels on each side.
  bevel(img, x + 2, y + 2, w - 4, h - 4, shade(kGold, 1), shade(kGold, 5));
}

namespace {

// The largest face that holds the label inside the plate.
int label_px(std::string_view label, int w, int h, bool vertical) {
  for (int px : {20, 16, 14, 12}) {
    // The 20-pixel face is kept for horizontal labels on buttons at least 30 high.
    if (px == 20 && (h < 30 || vertical)) continue;
    if (vertical ? column_height(label, px) <= h - 6 && px <= w - 8 : text_width(label, px) <= w - 6 && px <= h - 4)
      return px;
  }
  // Returned even when 12 does not fit either, so a long label can run over the rims.
  return 12;
}

}  // namespace

Image8 button_face(int w, int h, std::string_view label, Press press, Ground ground, bool vertical) {
  // The plate starts one pixel in, so this black stays as the outermost border.
  Image8 img(w, h, kBlack);
  const bool down = press == Press::Pressed;
  // The plate.
  if (press == Press::Disabled) {
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x) img.set(x, y, grey(fbm(x / 30.f, y / 2.f, 2, 9400) > 0.55f ? 6 : 5));
  } else if (ground == Ground::Paper) {
    fill_paper(img, 1, 1, w - 2, h - 2, 9100);
  } else if (ground == Ground::Ink) {
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x) img.set(x, y, grey(fbm(x / 30.f, y / 2.f, 2, 9200) > 0.55f ? 3 : 2));
  } else {
    // The seeds are fixed, so the normal and pressed pictures of one size have the same grain and
    // it does not jump on a click.
    fill_lacquer(img, 1, 1, w - 2, h - 2, 9300);
  }
  // Paper keeps its plate unchanged; there the rims and the label alone show the press. A disabled
  // button never gets here, as down is false for it.
  if (down && ground != Ground::Paper) {
    // Pressed in: the plate a step darker.
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x) {
        const Index i = img.at(x, y);
        // Works on the exact indices the plates above use, so new plate shades must be added here.
        // The else chain moves a pixel once only: grey 3 becomes 2 and does not go on to 1.
        if (i == shade(kLacquer, 2) || i == shade(kLacquer, 1)) img.set(x, y, shade(kLacquer, 0));
        else if (i == grey(3)) img.set(x, y, grey(2));
        else if (i == grey(2)) img.set(x, y, grey(1));
      }
  }
  // The rims: gold raised, dark pressed in; grey when the command cannot be given.
  const Index hi = press == Press::Disabled ? grey(9) : shade(kGold, 6);
  const Index lo = press == Press::Disabled ? grey(3) : shade(kGold, 1);
  if (down) {
    // Swapping hi and lo puts the dark edge at the top and left, which makes the button look
    // pushed in.
    bevel(img, 1, 1, w - 2, h - 2, lo, hi);
    bevel(img, 2, 2, w - 4, h - 4, kBlack, shade(kGold, 3));
  } else {
    bevel(img, 1, 1, w - 2, h - 2, hi, lo);
    // Small buttons go without the second rim to leave room for the label.
    if (w > 24 && h > 20) bevel(img, 2, 2, w - 4, h - 4, shade(kGold, 4), shade(kGold, 2));
  }
  if (label.empty()) return img;
  // The label, one pixel lower and to the right when pressed.
  const int px = label_px(label, w, h, vertical);
  const int off = down ? 1 : 0;
  Index ink = down ? shade(kGold, 6) : shade(kPaper, 7), shadow = kBlack;
  if (ground == Ground::Paper) ink = down ? shade(kLacquer, 2) : kBlack, shadow = shade(kPaper, 4);
  // Must come after the Paper choice, since the disabled colours win on every ground.
  if (press == Press::Disabled) ink = grey(3), shadow = grey(9);
  if (vertical) {
    draw_column(img, w / 2 + off, (h - column_height(label, px)) / 2 + off, label, px, ink, shadow);
  } else {
    const int x = (w - text_width(label, px)) / 2 + off, y = (h - px) / 2 + off;
    draw_text_shadowed(img, x, y, label, px, ink, shadow, px >= 20);
  }
  return img;
}

}  // namespace content
