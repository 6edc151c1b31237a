// Fills, lines, copies between DCs and palettes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/gdi.h"

namespace {

// Draws through a TDC onto a small Surface and then reads the surface itself, often as rows of
// characters, to see which pixels changed. A DC adds its origin to logical coordinates to reach
// the surface and keeps within a clip that its constructor takes in surface coordinates. Blits
// apply the source DC's origin in the same way. A surface starts black unless given a fill value,
// so a test that must see black being written starts from another colour. The last test uses a
// TPalette alone, without a DC.
constexpr TColor kInk(255, 0, 0);

// The surface as rows: '#' for kInk, 'o' for any other non-black, '.' black.
std::vector<std::string> Marks(const Surface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height; ++y) {
    std::string row;
    // The ink test has to come first, since kInk is non-zero too and would otherwise be marked
    // 'o'.
    for (int x = 0; x < s.width; ++x) row += s.At(x, y) == kInk.Pixel() ? '#' : s.At(x, y) ? 'o' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(Dc, LineToLeavesOutItsEndPoint) {
  Surface s(5, 5);
  TDC dc(s);
  const TPen pen(kInk);
  dc.SelectObject(pen);
  dc.MoveTo(0, 0);
  // Paints columns 0 to 3 only. The corner (4, 0) is lit by the next line, which starts there.
  dc.LineTo(4, 0);
  dc.LineTo(4, 4);
  dc.MoveTo(0, 4);
  // Paints (0, 4), (1, 3) and (2, 2). Pixel (3, 1) stays black, yet becomes the current position.
  dc.LineTo(3, 1);
  EXPECT_EQ(Marks(s), (std::vector<std::string>{"#####", "....#", "..#.#", ".#..#", "#...."}));
  EXPECT_EQ(dc.GetCurrentPosition(), TPoint(3, 1));
}

TEST(Dc, RectangleFramesWithThePenAndFillsWithTheBrush) {
  Surface s(6, 5);
  TDC dc(s);
  const TPen pen(kInk);
  const TBrush brush(TColor::White);
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  dc.Rectangle(1, 0, 5, 4);  // right and bottom excluded
  EXPECT_EQ(Marks(s), (std::vector<std::string>{".####.", ".#oo#.", ".#oo#.", ".####.", "......"}));
  // With the null brush the inside is left alone. The white brush would have turned the middle of
  // the second row into 'o'.
  dc.SelectObject(TBrush::Null());
  dc.FillRect(TRect(0, 0, 6, 5), TColor::Black);
  dc.Rectangle(0, 0, 3, 3);
  EXPECT_EQ(Marks(s)[1], "#.#...");
}

TEST(Dc, WritesOnlyInsideItsClip) {
  Surface s(6, 4);
  // The origin maps logical (0, 0) to surface (2, 1). The clip covers surface columns 1 to 4 and
  // rows 1 and 2.
  TDC dc(s, {2, 1}, TRect(1, 1, 5, 3));
  dc.FillRect(TRect(-10, -10, 100, 100), kInk);
  dc.SetPixel(-2, 2, kInk);  // target (0, 3): outside the clip
  // This lands on surface (12, 11), off the 6 by 4 surface, and the call answers black.
  EXPECT_EQ(dc.SetPixel(10, 10, kInk), TColor::Black);
  EXPECT_EQ(Marks(s), (std::vector<std::string>{"......", ".####.", ".####.", "......"}));
  // The clip box comes back in logical coordinates: 1 - 2 = -1, 1 - 1 = 0, 5 - 2 = 3, 3 - 1 = 2.
  EXPECT_EQ(dc.GetClipBox(), TRect(-1, 0, 3, 2));
  // Narrowing in logical coordinates: one line of the clip left.
  dc.FillRect(TRect(-10, -10, 100, 100), TColor::Black);
  // On the surface this is (2, 2) to (12, 11). Its overlap with the old clip is (2, 2) to (5, 3),
  // three pixels of row 2.
  dc.IntersectClipRect(TRect(0, 1, 10, 10));
  dc.FillRect(TRect(-10, -10, 100, 100), kInk);
  EXPECT_EQ(Marks(s), (std::vector<std::string>{"......", "......", "..###.", "......"}));
}

TEST(Dc, PaletteIndexColoursComeFromTheSelectedPalette) {
  std::vector<PALETTEENTRY> entries(256);
  entries[7] = {255, 0, 0, 0};
  const TPalette palette(entries.data(), 256);
  // Grey at first, so the '.' in column 0 shows that black was really written there.
  Surface s(3, 1, 0x777777);
  TDC dc(s);
  dc.FillRect(TRect(0, 0, 1, 1), PALETTEINDEX(7));  // no palette selected: black
  dc.SelectPalette(palette);
  dc.FillRect(TRect(1, 0, 2, 1), PALETTEINDEX(7));
  dc.SetPixel(2, 0, PALETTERGB(255, 0, 0));
  EXPECT_EQ(Marks(s), std::vector<std::string>{".##"});
}

TEST(Dc, StaysInsideASurfaceThatShrankUnderIt) {
  Surface s(16, 16);
  TDC dc(s);
  s.Resize(2, 2);  // a window made smaller while its DC is held
  dc.FillRect(TRect(0, 0, 16, 16), kInk);
  dc.SetTextColor(TColor::White);
  dc.TextOut(0, 0, "AB");
  dc.DrawDib({0, 0}, TDib(16, 16));
  dc.SetPixel(10, 10, kInk);
  const TPen pen(kInk);
  dc.SelectObject(pen);
  // Every point of this line has x + y = 15, so it misses the 2 by 2 surface altogether.
  dc.MoveTo(0, 15);
  dc.LineTo(15, 0);
  EXPECT_EQ(s.pixels.size(), 4u);
}

TEST(Dc, BitBltWithinOneSurfaceCopiesThePixelsAsTheyWere) {
  Surface s(5, 1);
  TDC dc(s);
  dc.SetPixel(0, 0, kInk);
  dc.SetPixel(1, 0, TColor::White);
  // Source and target overlap: columns 0 to 3 go to 1 to 4. Copying left to right in place would
  // read pixels already overwritten and smear the first one into "#####".
  dc.BitBlt(1, 0, 4, 1, dc, 0, 0);
  EXPECT_EQ(Marks(s), std::vector<std::string>{"##o.."});
}

TEST(Dc, BitBltAndStretchBltBetweenMemoryAndWindow) {
  TBitmap bitmap(2, 2);
  TMemoryDC mem(bitmap);
  mem.SetPixel(0, 0, kInk);
  mem.SetPixel(1, 1, TColor::White);
  Surface s(4, 4);
  TDC dc(s);
  // A source block running past the bitmap copies only what the bitmap has.
  dc.BitBlt(1, 1, 3, 3, mem, 0, 0);
  EXPECT_EQ(Marks(s), (std::vector<std::string>{"....", ".#..", "..o.", "...."}));
  // Each bitmap pixel becomes a 2 by 2 block, and the bitmap's black pixels are copied as well.
  dc.StretchBlt(0, 0, 4, 4, mem, 0, 0, 2, 2);
  EXPECT_EQ(Marks(s), (std::vector<std::string>{"##..", "##..", "..oo", "..oo"}));
  // Both sides' origins count: logical (0, 0) of each DC.
  Surface shifted(3, 3);
  TDC moved(shifted, {2, 1}, shifted.Bounds());
  TDC movedSource(bitmap.GetSurface(), {-1, -1}, bitmap.GetSurface().Bounds());
  // Target (0, 0) + (2, 1) is (2, 1). Source (2, 2) + (-1, -1) is the white pixel at (1, 1).
  moved.BitBlt(0, 0, 1, 1, movedSource, 2, 2);
  moved.BitBlt(-1, 1, 1, 1, movedSource, 1, 1);
  EXPECT_EQ(Marks(shifted), (std::vector<std::string>{"...", "..o", ".#."}));
  // DSTINVERT flips the destination and takes nothing from the source. Pixel (0, 0) held kInk
  // after the stretch, and only its 24 colour bits change.
  dc.BitBlt(0, 0, 1, 1, mem, 0, 0, DSTINVERT);
  EXPECT_EQ(s.At(0, 0), kInk.Pixel() ^ 0xFFFFFF);
}

TEST(Dc, OneToOneCopiesFromAnotherSurfaceTakeWhatBothHold) {
  // Every source pixel its own value; the target starts filled with kBack.
  constexpr uint32_t kBack = 0xABCDEF;
  TBitmap bitmap(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) bitmap.GetSurface().Set(x, y, uint32_t(1 + x + 10 * y));
  // The clip is in surface coordinates, while dx, dy and sx, sy are logical points of their own
  // DCs.
  struct Case {
    const char* what;
    TPoint origin;
    TRect clip;
    int dx, dy, w, h;
    TPoint sourceOrigin;
    int sx, sy;
  } cases[] = {
      {"whole", {0, 0}, {0, 0, 9, 8}, 0, 0, 7, 5, {0, 0}, 0, 0},
      {"past the source's right and bottom", {0, 0}, {0, 0, 9, 8}, 1, 1, 8, 7, {0, 0}, 2, 1},
      {"from left of and above the source", {0, 0}, {0, 0, 9, 8}, 0, 0, 6, 5, {0, 0}, -2, -3},
      {"cut by the clip", {0, 0}, {2, 1, 5, 4}, 0, 0, 7, 5, {0, 0}, 0, 0},
      {"both origins", {2, 1}, {0, 0, 9, 8}, -1, 0, 5, 4, {1, 2}, 0, -1},
      {"off the target", {0, 0}, {0, 0, 9, 8}, 20, 0, 7, 5, {0, 0}, 0, 0},
      {"nothing from the source", {0, 0}, {0, 0, 9, 8}, 0, 0, 7, 5, {0, 0}, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(9, 8, kBack);
    TDC dc(s, c.origin, c.clip);
    const TDC source(bitmap.GetSurface(), c.sourceOrigin, bitmap.GetSurface().Bounds());
    // The result is true even for the cases that copy nothing.
    EXPECT_TRUE(dc.BitBlt(c.dx, c.dy, c.w, c.h, source, c.sx, c.sy));
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        // Logical point of the target, then the source pixel under it.
        const int lx = x - c.origin.x, ly = y - c.origin.y;
        // In "both origins", surface (1, 1) is logical (-1, 0), so fx = 0 + 0 + 1 = 1 and fy = -1
        // + 0 + 2 = 1, which holds 1 + 1 + 10 = 12.
        const int fx = c.sx + (lx - c.dx) + c.sourceOrigin.x, fy = c.sy + (ly - c.dy) + c.sourceOrigin.y;
        // A pixel changes only where the clip, the destination block and the bitmap all cover it.
        // Anywhere else kBack must survive.
        const bool copied = c.clip.Contains({x, y}) && TRect(c.dx, c.dy, c.dx + c.w, c.dy + c.h).Contains({lx, ly}) &&
                            bitmap.GetSurface().Bounds().Contains({fx, fy});
        ASSERT_EQ(s.At(x, y), copied ? bitmap.GetSurface().At(fx, fy) : kBack) << x << "," << y;
      }
  }
}

TEST(Palette, ReadsEntriesOneAtATimeAndFindsTheNearest) {
  std::vector<PALETTEENTRY> entries(256);
  entries[5] = {10, 20, 30, PC_RESERVED};
  entries[9] = {10, 20, 30, 0};
  entries[7] = {100, 100, 100, 0};
  entries[8] = {110, 100, 100, 0};
  TPalette palette(entries.data(), 256);
  PALETTEENTRY e;
  EXPECT_EQ(palette.GetPaletteEntries(255, 1, &e), 1);
  EXPECT_EQ(palette.GetPaletteEntries(256, 1, &e), 0);
  EXPECT_EQ(palette.GetPaletteEntries(-1, 1, &e), 0);
  EXPECT_EQ(palette.GetNearestPaletteIndex(TColor(10, 20, 30)), 5);    // the lower of two exact entries
  EXPECT_EQ(palette.GetNearestPaletteIndex(TColor(105, 100, 100)), 7);  // equally near: the lower
  const PALETTEENTRY bright[2] = {{1, 1, 1, PC_RESERVED}, {2, 2, 2, 0}};
  // Entry 5 was created with PC_RESERVED and takes the new colour. Entry 6 is within the range but
  // keeps its black, and the result counts only the entries changed.
  EXPECT_EQ(palette.AnimatePalette(5, 2, bright), 1);  // entry 6 is not reserved
  EXPECT_EQ(palette.GetColor(5), TColor(1, 1, 1));
  EXPECT_EQ(palette.GetColor(6), TColor(0, 0, 0));
  // Only entry 255 fits. The second colour would go to 256, past the end, so it is dropped and not
  // counted.
  EXPECT_EQ(palette.SetPaletteEntries(255, 2, bright), 1);
  EXPECT_EQ(palette.GetColor(255), TColor(1, 1, 1));
}

}  // namespace
