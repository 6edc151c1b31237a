// 8-bit pictures on 32-bit surfaces: their own colours, their row order,
// and clipping on both sides of the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/gdi.h"

namespace {

constexpr uint32_t kBack = 0x123456;  // what the surface holds before drawing

// A picture from rows of digits (top row first); colour i is (i*10, i*20, i*30).
TDib PictureOf(const std::vector<std::string>& rows) {
  TDib dib(int(rows[0].size()), int(rows.size()));
  for (int i = 0; i < 10; ++i) dib.SetColor(i, TColor(i * 10, i * 20, i * 30));
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x) dib.SetPixelAt(x, y, uint8_t(rows[size_t(y)][size_t(x)] - '0'));
  return dib;
}

uint32_t Shown(int index) { return TColor(index * 10, index * 20, index * 30).Pixel(); }

// The surface as rows of digits ('.' where it still holds kBack, '?' for any
// other colour).
std::vector<std::string> Digits(const Surface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height; ++y) {
    std::string row;
    for (int x = 0; x < s.width; ++x) {
      char c = '?';
      if (s.At(x, y) == kBack) c = '.';
      for (int i = 0; i < 10; ++i)
        if (s.At(x, y) == Shown(i)) c = char('0' + i);
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

const std::vector<std::string> kPicture = {"1234", "5678", "9123", "4567"};

TEST(DibOutput, ShowsThePicturesOwnColoursNotThePalettes) {
  TDib dib(2, 1);
  dib.SetColor(1, TColor(10, 20, 30));
  dib.SetPixelAt(0, 0, 1);
  std::vector<PALETTEENTRY> entries(256, PALETTEENTRY{200, 0, 0, 0});
  const TPalette palette(entries.data(), 256);
  Surface s(2, 1, kBack);
  TDC dc(s);
  dc.SelectPalette(palette);
  EXPECT_EQ(dc.RealizePalette(), 0);
  dc.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, dib);
  EXPECT_EQ(s.At(0, 0), TColor(10, 20, 30).Pixel());
  EXPECT_EQ(s.At(1, 0), 0u);  // entry 0 of the picture: black
}

TEST(DibOutput, CountsSourceRowsFromTheBottom) {
  const TDib dib = PictureOf(kPicture);
  Surface s(4, 4, kBack);
  TDC dc(s);
  // The whole picture: top row first on the surface.
  EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 4, 4, dib), 4);
  EXPECT_EQ(Digits(s), kPicture);
  // sy = 0, sh = 1 is the bottom row.
  Surface one(4, 1, kBack);
  TDC dc1(one);
  dc1.StretchDIBits(0, 0, 4, 1, 0, 0, 4, 1, dib);
  EXPECT_EQ(Digits(one), std::vector<std::string>{"4567"});
}

struct ClipCase {
  const char* name;
  int dx, dy, dw, dh, sx, sy, sw, sh;
  std::vector<std::string> expected;
};

TEST(DibOutput, CutsASourceRectangleRunningPastThePicture) {
  const TDib dib = PictureOf(kPicture);
  const std::vector<ClipCase> cases = {
      // Two columns past the right edge and two rows past the top.
      {"past right and top", 0, 0, 6, 6, 2, 0, 6, 6,
       {"......", "......", "34....", "78....", "23....", "67...."}},
      // Starts left of and below the picture.
      {"past left and bottom", 0, 0, 6, 6, -2, -2, 6, 6,
       {"..1234", "..5678", "..9123", "..4567", "......", "......"}},
      {"wholly outside", 0, 0, 4, 4, 10, 10, 4, 4, {"......", "......", "......", "......", "......", "......"}},
      // Stretched twice over from a block one row above the picture.
      {"stretched past the top", 0, 0, 6, 6, 0, 2, 3, 3,
       {"......", "......", "112233", "112233", "556677", "556677"}},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s(6, 6, kBack);
    TDC dc(s);
    dc.StretchDIBits(c.dx, c.dy, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh, dib);
    EXPECT_EQ(Digits(s), c.expected);
  }
}

TEST(DibOutput, CopiesTheBlockUnderARectangleToTheSamePlace) {
  // What a window does to redraw the part of its background under r:
  // destination r.left, r.top; source column r.left, row height - r.bottom.
  const TDib dib = PictureOf(kPicture);
  const TRect r(2, 1, 7, 9);  // runs past the picture's right and bottom
  Surface s(8, 10, kBack);
  TDC dc(s);
  dc.SetDIBitsToDevice(r.left, r.top, r.Width(), r.Height(), r.left, dib.Height() - r.bottom, 0, dib.Height(), dib);
  const std::vector<std::string> expected = {"........", "..78....", "..23....", "..67....", "........",
                                             "........", "........", "........", "........", "........"};
  EXPECT_EQ(Digits(s), expected);
}

TEST(DibOutput, SuppliesOnlyTheGivenScanLines) {
  const TDib dib = PictureOf(kPicture);
  Surface s(4, 4, kBack);
  TDC dc(s);
  // Scan lines 1 and 2 from the bottom: the picture's middle rows.
  EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 4, 4, 0, 0, 1, 2, dib), 2);
  EXPECT_EQ(Digits(s), (std::vector<std::string>{"....", "5678", "9123", "...."}));
}

TEST(DibOutput, KeepsToTheDcClipAndOrigin) {
  const TDib dib = PictureOf(kPicture);
  Surface s(6, 6, kBack);
  TDC dc(s, {1, 1}, TRect(0, 0, 4, 3));
  dc.DrawDib({0, 0}, dib);
  EXPECT_EQ(Digits(s), (std::vector<std::string>{"......", ".123..", ".567..", "......", "......", "......"}));
  // A picture drawn far outside the surface writes nothing.
  Surface t(2, 2, kBack);
  TDC far(t);
  EXPECT_EQ(far.StretchDIBits(-1000000, -1000000, 4, 4, 0, 0, 4, 4, dib), 0);
  EXPECT_EQ(Digits(t), (std::vector<std::string>{"..", ".."}));
}

TEST(DibOutput, EveryIndexShowsItsOwnColourInRunsOfAnyLength) {
  // 256 colours, each channel apart, the reserved byte of each entry set (as
  // some files store it); a 41-column picture whose rows hold every index.
  // Cut by the DC to runs of 0 to 41 columns starting anywhere, and read from
  // a shifted source column, each pixel is its entry's colour.
  TDib dib(41, 7);
  for (int i = 0; i < 256; ++i) {
    dib.SetColor(i, TColor(i, 255 - i, (i * 37) % 256));
    dib.GetColors()[i].rgbReserved = uint8_t(0xFF - i);
  }
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 41; ++x) dib.SetPixelAt(x, y, uint8_t(x * 5 + y * 41));
  for (const int shift : {0, 3}) {
    for (int left = 0; left <= 12; ++left) {
      for (int right = left; right <= 41; ++right) {
        SCOPED_TRACE("shift " + std::to_string(shift) + ", columns " + std::to_string(left) + ".." +
                     std::to_string(right));
        Surface s(41, 7, kBack);
        TDC dc(s, {0, 0}, TRect(left, 0, right, 7));
        dc.DrawDib(TRect(0, 0, 41 - shift, 7), dib, TRect(shift, 0, 41, 7));
        for (int y = 0; y < 7; ++y)
          for (int x = 0; x < 41; ++x) {
            const bool drawn = x >= left && x < right && x < 41 - shift;
            const uint32_t want = drawn ? dib.GetColor(dib.PixelAt(x + shift, y)).Pixel() : kBack;
            ASSERT_EQ(s.At(x, y), want) << "at " << x << ", " << y;
          }
      }
    }
  }
}

TEST(DibOutput, DrawsTopDownPicturesTheRightWayUp) {
  TDib dib(1, -2);
  dib.SetColor(1, TColor(10, 20, 30));
  dib.SetPixelAt(0, 0, 1);
  EXPECT_EQ(dib.GetBits()[0], 1);  // top row stored first
  Surface s(1, 2, kBack);
  TDC dc(s);
  dc.DrawDib({0, 0}, dib);
  EXPECT_EQ(s.At(0, 0), Shown(1));
  EXPECT_EQ(s.At(0, 1), 0u);
}

}  // namespace
