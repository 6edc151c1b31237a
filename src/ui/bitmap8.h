// The game's 8-bit pictures: window backgrounds, the maps and their overlays,
// button faces, icon sheets and battle pieces.
//
// Pixels are colour indices stored bottom-up as in a BMP file; every
// coordinate given here is top-down (y = 0 is the top row). TRect arguments
// are half-open, corner pairs given as integers are inclusive.
//
// Every operation whose coordinates or sizes may come from a file is cut to
// both pictures: nothing is ever read or written outside them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/geometry.h"
#include "platform/gfx/dib.h"

class TDC;
class TModule;

// Keys of the sprite transfer.
inline constexpr uint8_t kOverlayKey = 122;  // province overlays of the country and ending maps
inline constexpr uint8_t kMarkerKey = 65;    // battle markers
inline constexpr uint8_t kPieceKey = 12;     // battle pieces

// The row loops of MultiBlt. Each copies `rows` rows of w bytes, stepping both
// pointers by their own stride after each row (a negative stride walks
// upwards in memory). Nothing happens when w or rows is 0.
void DibCopyBlt8(uint8_t* dst, int w, int rows, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride);
// The same, leaving the destination byte alone where the source byte is the key.
void DibSpriteBlt8(uint8_t* dst, int w, int rows, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                   uint8_t key);

// Copies the w x h block of src to (x, y) of dst, cut to dst. w = 0 means the
// source's width, h = 0 its height; a block larger than the source is cut to
// it. With h below the source's height the block is the source's bottom h
// rows. Mode 0 copies every pixel; any other mode skips source pixels equal to
// the key. dst may be top-down (negative header height).
void MultiBlt(TDib& dst, int mode, int x, int y, const TDib& src, int w, int h, uint8_t key);

// A bitmap resource of the game by id, read from the content pack
// ("RES\BMPnnnn.BMP"). Throws BmpError when it is missing or unreadable.
TDib LoadResourceDib(int id);

class BitMap8;
// The way every window background and most picture sheets are read: the
// file's pixels in a new picture whose colour table is then the palette's
// 256 entries (the file's own table when palette is null); pixel indices are
// kept. Null when the file could not be read.
BitMap8* LoadPattern(const char* file, const TPalette* palette);
BitMap8* LoadPattern(int resId, const TPalette* palette);

class BitMap8 : public TDib {
 public:
  // A new picture, pixels and colours zero, 256 entries.
  BitMap8(int width, int height);
  // A BMP file (a game path such as ".\GF\MsgBg.bmp"). A picture that is not
  // 8 bits per pixel throws the integer 0; a missing or damaged file throws
  // BmpError.
  explicit BitMap8(const char* file);
  // A bitmap resource, with the same checks.
  BitMap8(TModule* module, int resId);
  // Adopts a picture already read.
  explicit BitMap8(TDib&& dib);

  int GetStride() const { return Stride(); }
  int GetWidth() const { return Width(); }
  int GetHeight() const { return Height(); }
  int GetSkipColor() const { return skip_; }

  // ---- Output to a device context (through the picture's own colours) ----
  // The whole picture 1:1 at (0, 0).
  bool Display(TDC& dc);
  // The part under r at the same place of the DC. An r reaching past the
  // picture is cut to it.
  void Display(TDC& dc, TRect& r);
  // Stretches the source rectangle (inclusive corners, either order) onto the
  // destination rectangle (inclusive corners, either order); the source is
  // cut to the picture.
  bool Display(TDC& dc, int sx1, int sy1, int sx2, int sy2, int dx1, int dy1, int dx2, int dy2);

  // ---- Pixel transfer inside the canvas ----
  // The w x h block at (sx, sy) of src to (dx, dy); w = 0 / h = 0 take the
  // source's size. Each index plus the colour offset (mod 256) is written
  // unless it equals this picture's skip colour.
  void CopyBlock(int dx, int dy, const TDib& src, int sx, int sy, int w, int h, int colorOffset = 0);
  // The same block as plain row copies: no offset, no skip colour.
  void SpeedCopyBlock(int dx, int dy, const TDib& src, int sx, int sy, int w, int h);
  // A block inside this picture, skipping the skip colour; w or h of 0 copies
  // nothing. Rows top to bottom, pixels left to right: an overlapping copy
  // reads pixels it has already written.
  void CopyBlock(int dx, int dy, int sx, int sy, int w, int h);
  void SetSkipBits(int index) { skip_ = index; }
  // A BMP file stamped at (x, y) at its full size (cut to this picture); with
  // copyPalette its colour table is copied over this one, as many entries as
  // the file has. False when the file could not be read.
  bool PutBmp(const char* file, int x, int y, bool copyPalette);
  void MultiBlt(int mode, int x, int y, const TDib& src, int w, int h, uint8_t key) {
    ::MultiBlt(*this, mode, x, y, src, w, h, key);
  }

  // ---- Colour table ----
  void SetPalette(int index, uint8_t r, uint8_t g, uint8_t b);
  void SetPalette(int index, const TDib& dib, int first, int n);
  void SetPalette(int index, const TPalette& palette, int first, int n);
  // The nearest colour of the table; the lowest index wins a tie.
  uint8_t GetSamePalette(uint8_t r, uint8_t g, uint8_t b) const;

  // ---- Drawing in raw colour indices ----
  void Line(int x1, int y1, int x2, int y2, uint8_t color);
  void DrawRect(int x1, int y1, int x2, int y2, uint8_t color);
  void FillRect(int x1, int y1, int x2, int y2, uint8_t color);

 protected:
  // Visits every pixel of the line rule between the two points (top-down
  // coordinates), both ends included, in drawing order; the visitor gets
  // the pixel's byte (never outside the picture).
  template <class Visit>
  void ForEachLinePixel(int x1, int y1, int x2, int y2, Visit visit);
  // The byte of (x, y), or null outside the picture.
  uint8_t* At(int x, int y);

 private:
  int skip_ = -1;
};

template <class Visit>
void BitMap8::ForEachLinePixel(int x1, int y1, int x2, int y2, Visit visit) {
  // The rule runs in memory rows, so rounding follows the stored picture.
  const int h = Height();
  // Each end as (major, minor): x and the memory row, swapped for a steep line.
  int p[2][2] = {{x1, h - 1 - y1}, {x2, h - 1 - y2}};
  const bool steep = std::abs(x2 - x1) < std::abs(p[1][1] - p[0][1]);
  if (steep) std::swap(p[0][0], p[0][1]), std::swap(p[1][0], p[1][1]);
  if (p[0][0] > p[1][0]) std::swap(p[0], p[1]);
  const int major = p[1][0] - p[0][0], minor = std::abs(p[1][1] - p[0][1]);
  const int step = p[1][1] >= p[0][1] ? 1 : -1;
  int d = 2 * minor - major, b = p[0][1];
  for (int a = p[0][0]; a <= p[1][0]; ++a) {
    const int x = steep ? b : a, row = steep ? a : b;
    if (uint8_t* px = At(x, h - 1 - row)) visit(*px);
    if (d >= 0) b += step, d -= 2 * major;
    d += 2 * minor;
  }
}
