// Block transfers, colour search and the line rule of the game's 8-bit pictures.
#include "ui/bitmap8.h"

#include "platform/gfx/gdi.h"
#include "ui/r7bitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
using Pixels = std::set<std::pair<int, int>>;

// A picture whose every pixel has its own value: (x + 7 * y) mod 256, never 0.
TDib Numbered(int w, int h, bool topDown = false) {
  TDib d(w, topDown ? -h : h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.SetPixelAt(x, y, uint8_t(1 + (x + 7 * y) % 255));
  return d;
}

// The pixels that differ from value v.
Pixels NotEqual(const TDib& d, uint8_t v) {
  Pixels out;
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x)
      if (d.PixelAt(x, y) != v) out.insert({x, y});
  return out;
}

// What a block copy must show, worked out on screen coordinates alone: block
// pixel (i, j) is source pixel (i, srcH - h + j), landing on (x + i, y + j).
std::vector<uint8_t> Expected(int W, int H, const TDib& src, int x, int y, int w, int h) {
  std::vector<uint8_t> img(size_t(W * H), 0);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int dx = x + i, dy = y + j;
      if (dx >= 0 && dy >= 0 && dx < W && dy < H) img[size_t(dy * W + dx)] = src.PixelAt(i, src.Height() - h + j);
    }
  return img;
}

std::vector<uint8_t> Screen(const TDib& d) {
  std::vector<uint8_t> img;
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x) img.push_back(d.PixelAt(x, y));
  return img;
}

struct BltCase {
  const char* what;
  int x, y, w, h;  // as given to MultiBlt (0 = the source's size)
  int ew, eh;      // the block that must land
};

TEST(MultiBlt, ClipsToTheDestinationAndTakesBottomRowsForAReducedHeight) {
  const TDib src = Numbered(32, 32);
  const BltCase cases[] = {
      {"whole at the origin", 0, 0, 0, 0, 32, 32},
      {"off the top left", -8, -8, 0, 0, 32, 32},
      {"off the right edge", 100, 0, 0, 0, 32, 32},
      {"below the bottom", 0, 100, 0, 0, 32, 32},
      {"a corner", 90, 90, 0, 0, 32, 32},
      {"reduced height", 10, 10, 32, 16, 32, 16},
      {"reduced width and height off the left", -5, 3, 20, 9, 20, 9},
      {"a block larger than the source", 4, 4, 64, 64, 32, 32},
  };
  for (bool topDown : {false, true}) {
    for (const BltCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (topDown ? " (top-down destination)" : ""));
      TDib dst(100, topDown ? -100 : 100);
      MultiBlt(dst, 0, c.x, c.y, src, c.w, c.h, 0);
      EXPECT_EQ(Screen(dst), Expected(100, 100, src, c.x, c.y, c.ew, c.eh));
    }
  }
}

TEST(MultiBlt, OffTopLeftLandsTheLowerRightPart) {
  const TDib src = Numbered(32, 32);
  TDib dst(100, 100);
  MultiBlt(dst, 0, -8, -8, src, 0, 0, 0);
  EXPECT_EQ(dst.PixelAt(0, 0), src.PixelAt(8, 8));
  EXPECT_EQ(dst.PixelAt(23, 23), src.PixelAt(31, 31));
  Pixels touched = NotEqual(dst, 0);
  EXPECT_EQ(touched.size(), 24u * 24u);
  EXPECT_EQ(*touched.rbegin(), std::make_pair(23, 23));
}

TEST(MultiBlt, KeyIsSkippedOnlyOutsideModeZero) {
  TDib src(4, 1);
  const uint8_t row[4] = {kOverlayKey, 5, kOverlayKey, 7};
  for (int x = 0; x < 4; ++x) src.SetPixelAt(x, 0, row[x]);
  struct {
    int mode;
    uint8_t expect[4];
  } cases[] = {{0, {kOverlayKey, 5, kOverlayKey, 7}}, {1, {9, 5, 9, 7}}, {7, {9, 5, 9, 7}}};
  for (const auto& c : cases) {
    TDib dst(4, 1);
    for (int x = 0; x < 4; ++x) dst.SetPixelAt(x, 0, 9);
    MultiBlt(dst, c.mode, 0, 0, src, 0, 0, kOverlayKey);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.PixelAt(x, 0), c.expect[x]) << "mode " << c.mode << " x " << x;
  }
}

TEST(RowLoops, DoNothingForAnEmptyBlock) {
  uint8_t dst[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const uint8_t src[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  DibCopyBlt8(dst, 0, 2, 4, src, 4);
  DibSpriteBlt8(dst, 4, 0, 4, src, 4, 0);
  for (uint8_t v : dst) EXPECT_EQ(v, 1);
  // A copy of 7 bytes: whole words and the odd bytes after them.
  DibCopyBlt8(dst, 7, 1, 8, src, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], i < 7 ? 2 : 1);
}

TEST(RowLoops, SpriteLeavesExactlyTheKeyedBytesAtEveryWidth) {
  // Widths on both sides of whole 16- and 32-byte steps, two rows walked
  // bottom-up (a negative stride), keys scattered unevenly over the row.
  constexpr uint8_t kKey = 122;
  for (int w = 1; w <= 70; ++w) {
    SCOPED_TRACE("width " + std::to_string(w));
    const ptrdiff_t stride = 72;
    std::vector<uint8_t> src(size_t(2 * stride)), dst(size_t(2 * stride)), want;
    for (size_t i = 0; i < src.size(); ++i) {
      src[i] = (i * 7) % 5 == 0 || i % 13 == 3 ? kKey : uint8_t(1 + i % 200);
      dst[i] = uint8_t(201 + i % 50);
    }
    want = dst;
    for (ptrdiff_t r = 0; r < 2; ++r)
      for (ptrdiff_t i = 0; i < w; ++i)
        if (src[size_t(stride * (1 - r) + i)] != kKey) want[size_t(stride * (1 - r) + i)] = src[size_t(stride * (1 - r) + i)];
    DibSpriteBlt8(dst.data() + stride, w, 2, -stride, src.data() + stride, -stride, kKey);
    EXPECT_EQ(dst, want);
  }
}

TEST(RowLoops, SpriteWithinOneRowReadsWhatItHasWritten) {
  // A row stamped onto itself one byte to the right, byte by byte from the
  // left: each byte written is read again at the next step, so the first
  // unkeyed byte runs on to the end.
  constexpr uint8_t kKey = 9;
  std::vector<uint8_t> row(48);
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(10 + i);
  row[0] = kKey;
  std::vector<uint8_t> want = row;
  for (size_t i = 0; i + 1 < want.size(); ++i)
    if (want[i] != kKey) want[i + 1] = want[i];
  DibSpriteBlt8(row.data() + 1, 47, 1, 0, row.data(), 0, kKey);
  EXPECT_EQ(row, want);
  EXPECT_EQ(row[1], 11);
  EXPECT_EQ(row[47], 11);
}

TEST(BitMap8, StrideRoundsTheWidthUpToFourBytes) {
  const std::pair<int, int> cases[] = {{10, 12}, {12, 12}, {13, 16}, {1, 4}};
  for (auto [w, stride] : cases) EXPECT_EQ(BitMap8(w, 1).GetStride(), stride) << w;
  EXPECT_EQ(BitMap8(3, 3).GetSkipColor(), -1);
}

TEST(BitMap8, CopyBlockAddsTheOffsetThenTestsTheSkipColour) {
  TDib src(3, 1);
  src.SetPixelAt(0, 0, 240);  // becomes 0: the skip colour, not written
  src.SetPixelAt(1, 0, 0);    // becomes 16: written
  src.SetPixelAt(2, 0, 250);  // becomes 10 (mod 256): written
  struct {
    int skip;
    uint8_t expect[3];
  } cases[] = {{0, {99, 16, 10}}, {-1, {0, 16, 10}}, {16, {0, 99, 10}}};
  for (const auto& c : cases) {
    BitMap8 dst(3, 1);
    dst.FillRect(0, 0, 2, 0, 99);
    dst.SetSkipBits(c.skip);
    dst.CopyBlock(0, 0, src, 0, 0, 0, 0, 16);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.PixelAt(x, 0), c.expect[x]) << "skip " << c.skip << " x " << x;
  }
}

TEST(BitMap8, BlockCopiesStayInsideBothPictures) {
  const TDib src = Numbered(8, 8);
  // Positions and sizes that run past either picture: only the common part moves.
  BitMap8 a(6, 6), b(6, 6);
  a.CopyBlock(-2, 3, src, 5, -1, 10, 10, 0);
  b.SpeedCopyBlock(-2, 3, src, 5, -1, 10, 10);
  // Source columns 5..7 land on x 0; source rows 0..2 land from y 4.
  for (const BitMap8* d : {&a, &b}) {
    EXPECT_EQ(d->PixelAt(0, 4), src.PixelAt(7, 0));
    EXPECT_EQ(d->PixelAt(0, 5), src.PixelAt(7, 1));
    EXPECT_EQ(NotEqual(*d, 0), (Pixels{{0, 4}, {0, 5}}));
  }
}

TEST(BitMap8, CopyInsideThePictureSmearsForward) {
  BitMap8 pic(8, 2);
  const char* abcd = "ABCD";
  for (int x = 0; x < 4; ++x) pic.SetPixelAt(x, 0, uint8_t(abcd[x]));
  pic.CopyBlock(1, 0, 0, 0, 4, 1);
  std::string row;
  for (int x = 0; x < 5; ++x) row += char(pic.PixelAt(x, 0));
  EXPECT_EQ(row, "AAAAA");
  // w or h of 0 copies nothing.
  pic.CopyBlock(0, 1, 0, 0, 0, 1);
  pic.CopyBlock(0, 1, 0, 0, 4, 0);
  EXPECT_EQ(pic.PixelAt(0, 1), 0);
}

TEST(BitMap8, NearestColourLowestIndexWinsATie) {
  BitMap8 pic(1, 1);
  // Start all white so black is far from everything.
  for (int i = 0; i < 256; ++i) pic.SetPalette(i, 255, 255, 255);
  EXPECT_EQ(pic.GetSamePalette(0, 0, 0), 0) << "the largest distance still beats the start value";
  pic.SetPalette(5, 10, 20, 30);
  pic.SetPalette(9, 10, 20, 30);
  EXPECT_EQ(pic.GetSamePalette(10, 20, 30), 5);
  pic.SetPalette(3, 100, 0, 0);
  pic.SetPalette(4, 120, 0, 0);
  EXPECT_EQ(pic.GetSamePalette(110, 0, 0), 3) << "equal distance";
  EXPECT_EQ(pic.GetSamePalette(111, 0, 0), 4);
}

TEST(BitMap8, PaletteCopiesStopAtTheEndOfTheTable) {
  TDib from(1, 1);
  for (int i = 0; i < 256; ++i) from.SetColor(i, TColor(i, 1, 2));
  BitMap8 pic(1, 1);
  pic.SetPalette(250, from, 0, 10);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(pic.GetColor(i), i >= 250 ? TColor(i - 250, 1, 2) : TColor(0, 0, 0)) << i;
  BitMap8 none(1, 1);
  none.SetPalette(256, 1, 2, 3);
  none.SetPalette(256, from, 0, 10);
  EXPECT_EQ(NotEqual(none, 0).size(), 0u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(none.GetColor(i), TColor(0, 0, 0));
  // From a logical palette: entries that cannot be read are skipped.
  PALETTEENTRY e[4] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 4, 4, 0}};
  const TPalette four(e, 4);
  BitMap8 p(1, 1);
  p.SetPalette(100, 7, 7, 7);
  p.SetPalette(98, four, 2, 4);
  EXPECT_EQ(p.GetColor(98), TColor(3, 3, 3));
  EXPECT_EQ(p.GetColor(99), TColor(4, 4, 4));
  EXPECT_EQ(p.GetColor(100), TColor(7, 7, 7));
}

struct LineCase {
  const char* what;
  int height, x1, y1, x2, y2;
  Pixels expect;
};

Pixels LinePixels(int h, int x1, int y1, int x2, int y2) {
  BitMap8 pic(12, h);
  pic.Line(x1, y1, x2, y2, 1);
  return NotEqual(pic, 0);
}

TEST(BitMap8, LineRuleSetsExactlyThesePixels) {
  const LineCase cases[] = {
      {"a point", 8, 3, 3, 3, 3, {{3, 3}}},
      {"45 degrees", 8, 0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"shallow", 8, 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {"shallow, ends swapped", 8, 4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      // Steep lines run from the end lower on the screen (the lower stored
      // row), so the step falls nearer the top.
      {"steep, even height", 8, 0, 0, 1, 4, {{1, 4}, {1, 3}, {0, 2}, {0, 1}, {0, 0}}},
      {"steep, odd height", 9, 0, 0, 1, 4, {{1, 4}, {1, 3}, {0, 2}, {0, 1}, {0, 0}}},
      {"steep, ends swapped", 8, 1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}, {0, 0}}},
      {"horizontal", 8, 5, 2, 1, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {"partly outside", 4, -2, 1, 2, 1, {{0, 1}, {1, 1}, {2, 1}}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(LinePixels(c.height, c.x1, c.y1, c.x2, c.y2), c.expect) << c.what;
}

TEST(BitMap8, RectanglesFromCornersInAnyOrder) {
  BitMap8 a(16, 16), b(16, 16);
  a.FillRect(10, 10, 5, 5, 3);
  b.FillRect(5, 5, 10, 10, 3);
  EXPECT_EQ(NotEqual(a, 0), NotEqual(b, 0));
  EXPECT_EQ(NotEqual(a, 0).size(), 36u);
  BitMap8 c(16, 16);
  c.DrawRect(1, 1, 4, 3, 2);
  EXPECT_EQ(NotEqual(c, 0), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
  BitMap8 d(4, 4);
  d.FillRect(-5, 2, 100, 100, 1);  // cut to the picture
  EXPECT_EQ(NotEqual(d, 0).size(), 8u);
}

// The picture on a surface of its size, drawn 1:1.
std::vector<uint32_t> Drawn(const TDib& d) {
  Surface s(d.Width(), d.Height(), 0x123456);
  TDC dc(s);
  dc.DrawDib({0, 0}, d);
  return s.pixels;
}

// A picture's rows are converted to pixels once and kept for the drawings that
// follow; every way the game writes its pictures must show at the next drawing,
// as the same picture drawn fresh shows it.
TEST(BitMap8, EveryChangeShowsAtTheNextDrawing) {
  const TDib other = Numbered(12, 9);
  const struct {
    const char* change;
    std::function<void(R7BitMap&)> make;
  } cases[] = {
      {"a copy through the key", [&](R7BitMap& p) { p.MultiBlt(1, 2, 1, other, 6, 5, 30); }},
      {"a plain copy", [&](R7BitMap& p) { p.MultiBlt(0, -3, 4, other, 0, 0, 0); }},
      {"a block with an offset", [&](R7BitMap& p) { p.CopyBlock(1, 2, other, 0, 0, 5, 4, 9); }},
      {"a block in rows", [&](R7BitMap& p) { p.SpeedCopyBlock(4, 0, other, 2, 3, 6, 6); }},
      {"a block inside", [](R7BitMap& p) { p.CopyBlock(3, 3, 0, 0, 6, 5); }},
      {"one colour", [](R7BitMap& p) { p.SetPalette(8, 1, 2, 3); }},
      {"colours from a picture", [&](R7BitMap& p) { p.SetPalette(0, other, 5, 40); }},
      {"colours from a palette",
       [](R7BitMap& p) {
         const std::vector<PALETTEENTRY> e(16, PALETTEENTRY{40, 50, 60, 0});
         p.SetPalette(20, TPalette(e.data(), 16), 0, 16);
       }},
      {"the colour table written", [](R7BitMap& p) { p.GetColors()[9] = {1, 1, 1, 0}; }},
      {"the bits written", [](R7BitMap& p) { p.GetBits()[p.Stride() + 2] = 77; }},
      {"a pixel", [](R7BitMap& p) { p.SetPixelAt(5, 5, 3); }},
      {"a line", [](R7BitMap& p) { p.Line(0, 0, 11, 8, 4); }},
      {"a rectangle", [](R7BitMap& p) { p.DrawRect(1, 1, 9, 7, 5); }},
      {"a filled rectangle", [](R7BitMap& p) { p.FillRect(2, 2, 6, 6, 6); }},
      {"an XORed box", [](R7BitMap& p) { p.xbox(0, 0, 8, 8, 0x21); }},
      {"a basic pixel", [](R7BitMap& p) { p.Pixel(7, 1, kBasicRed); }},
      {"a patterned box", [](R7BitMap& p) { p.tbox(0, 0, 1, 2, 9); }},
      {"a tiled box", [](R7BitMap& p) { p.pboxf(0, 0, 1, 2, 3); }},
      {"another picture put in its place", [&](R7BitMap& p) { static_cast<TDib&>(p) = other; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    R7BitMap pic(Numbered(12, 9));
    for (int i = 0; i < 256; ++i) pic.SetPalette(i, uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
    const std::vector<uint32_t> before = Drawn(pic);
    c.make(pic);
    const std::vector<uint32_t> after = Drawn(pic);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Drawn(TDib::FromBytes(pic.ToBytes())));
  }
}

}  // namespace
