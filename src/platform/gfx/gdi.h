// Device contexts over 32-bit surfaces: text, fills, lines, pictures.
//
// Coordinates given to a TDC are logical: logical (0, 0) lands on the
// surface at the DC's origin. Every write is clipped to the DC's clip
// rectangle (surface coordinates) and to the surface.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/geometry.h"
#include "platform/gfx/dib.h"
#include "platform/surface.h"

// A colour naming an entry of the DC's selected palette (black when none is
// selected); any colour is otherwise taken as its RGB.
constexpr TColor PALETTEINDEX(int index) { return TColor(0x01000000u | uint32_t(index & 0xFFFF)); }
constexpr TColor PALETTERGB(int r, int g, int b) { return TColor(0x02000000u | TColor(r, g, b).value); }

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Raster operations understood by BitBlt, StretchBlt and the DIB outputs.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;   // dst | src
inline constexpr uint32_t SRCAND = 0x008800C6;     // dst & src
inline constexpr uint32_t SRCINVERT = 0x00660046;  // dst ^ src
inline constexpr uint32_t DSTINVERT = 0x00550009;  // ~dst
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;

// Colour use of a DIB output: the picture's own table is always used.
inline constexpr unsigned DIB_RGB_COLORS = 0;
inline constexpr unsigned DIB_PAL_COLORS = 1;

// Font weights and pitches.
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr uint8_t DEFAULT_PITCH = 0;
inline constexpr uint8_t FIXED_PITCH = 1;
inline constexpr uint8_t VARIABLE_PITCH = 2;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t SHIFTJIS_CHARSET = 128;

// Face names the game asks for. A leading '@' asks for the vertical form
// (text written top to bottom). Any other name gets the fixed Gothic face.
inline constexpr const char* kFaceFixedGothic = "Gothic";
inline constexpr const char* kFaceProportionalGothic = "PGothic";
inline constexpr const char* kFaceVerticalFixedGothic = "@Gothic";

// DrawText formats.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOPREFIX = 0x0800;  // '&' drawn as it stands

class FontFace;  // glyph source behind a TFont (font.h)
struct Glyph;
struct Sampler;

// A font as the game creates it: by face name and cell height in pixels
// (a negative height is taken as its magnitude; 0 gives 16).
//   12, 14, 16 px fixed: bitmap faces, exactly 6, 7, 8 px per byte.
//   other heights, the proportional face and the vertical form: outline
//   Gothic rendered without smoothing, height / 2 px per byte when fixed.
// Weight >= FW_SEMIBOLD takes the bold cut of the bitmap faces, and draws
// outline glyphs twice, one pixel apart; the advance does not change.
class TFont {
 public:
  TFont(const char* face, int height, int width = 0, int escapement = 0, int orientation = 0,
        int weight = FW_NORMAL, uint8_t pitchAndFamily = FIXED_PITCH, uint8_t italic = 0,
        uint8_t underline = 0, uint8_t strikeout = 0, uint8_t charSet = DEFAULT_CHARSET);
  int GetHeight() const { return height_; }
  int GetWeight() const { return weight_; }
  bool IsBold() const { return weight_ >= FW_SEMIBOLD; }
  bool IsVertical() const { return vertical_; }
  bool IsFixed() const { return fixed_; }
  // Cell width of one byte for fixed faces.
  int CellWidth() const;
  const FontFace& Face() const { return *face_; }

  // The font of a DC that had none selected: 16 px fixed Gothic.
  static const TFont& Default();

 private:
  int height_, weight_;
  bool vertical_, fixed_;
  std::shared_ptr<const FontFace> face_;
};

class TBrush {
 public:
  explicit TBrush(TColor c) : color_(c) {}
  TColor GetColor() const { return color_; }
  bool IsNull() const { return null_; }
  static const TBrush& Null();  // a hollow brush: Rectangle leaves the inside alone

 private:
  struct NullTag {};
  explicit TBrush(NullTag) : color_(TColor::White), null_(true) {}
  TColor color_;
  bool null_ = false;
};

class TPen {
 public:
  explicit TPen(TColor c, int width = 1) : color_(c), width_(width < 1 ? 1 : width) {}
  TColor GetColor() const { return color_; }
  int GetWidth() const { return width_; }
  bool IsNull() const { return null_; }
  static const TPen& Null();  // draws nothing

 private:
  struct NullTag {};
  explicit TPen(NullTag) : color_(TColor::Black), width_(1), null_(true) {}
  TColor color_;
  int width_;
  bool null_ = false;
};

// A 32-bit off-screen picture for a TMemoryDC.
class TBitmap {
 public:
  TBitmap(int width, int height, TColor fill = TColor::Black) : surface_(width, height, fill.Pixel()) {}
  int Width() const { return surface_.width; }
  int Height() const { return surface_.height; }
  Surface& GetSurface() { return surface_; }
  const Surface& GetSurface() const { return surface_; }

 private:
  Surface surface_;
};

class TDC {
 public:
  // A DC drawing into target; logical (0, 0) is target's point origin; writes
  // are limited to clip (target coordinates) and the target.
  TDC(Surface& target, TPoint origin, TRect clip);
  explicit TDC(Surface& target) : TDC(target, {0, 0}, target.Bounds()) {}
  virtual ~TDC() = default;
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  Surface& GetSurface() const { return *target_; }
  TPoint GetOrigin() const { return origin_; }
  void SetOrigin(TPoint p) { origin_ = p; }
  TRect GetClip() const { return clip_; }  // target coordinates
  void SetClip(const TRect& r);            // target coordinates, cut to the target
  void IntersectClipRect(const TRect& r);  // logical coordinates
  // The clip box in logical coordinates.
  TRect GetClipBox() const { return clip_.OffsetBy(-origin_.x, -origin_.y); }

  // Attributes. Each setter returns the previous value.
  TColor SetTextColor(TColor c);
  TColor GetTextColor() const { return textColor_; }
  TColor SetBkColor(TColor c);
  TColor GetBkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }

  // Selected objects are used by reference: keep them alive while selected.
  void SelectObject(const TFont& f) { font_ = &f; }
  void SelectObject(const TBrush& b) { brush_ = &b; }
  void SelectObject(const TPen& p) { pen_ = &p; }
  void SelectObject(const TPalette& p, bool forceBackground = false) { SelectPalette(p, forceBackground); }
  void SelectPalette(const TPalette& p, bool forceBackground = false);
  void RestoreFont() { font_ = nullptr; }
  void RestoreBrush() { brush_ = nullptr; }
  void RestorePen() { pen_ = nullptr; }
  void RestorePalette() { palette_ = nullptr; }
  void RestoreObjects();
  const TFont& GetFont() const;
  const TPalette* GetPalette() const { return palette_; }
  // Colours are shown as given: nothing changes, 0 entries are reported.
  int RealizePalette() { return 0; }

  // Text in Shift-JIS bytes. (x, y) is the top-left of the first cell. The
  // vertical form writes top to bottom in a column one cell height wide whose
  // top-right corner is (x, y) (the line turned a quarter clockwise), glyphs
  // upright. An opaque background fills the cells with the background colour
  // first.
  bool TextOut(int x, int y, std::string_view sjis);
  bool TextOut(int x, int y, const char* sjis, int len);
  bool TextOut(const TPoint& p, std::string_view sjis) { return TextOut(p.x, p.y, sjis); }
  // Width and height of the text in the selected font (vertical form: the
  // column's width and its length downwards).
  TSize GetTextExtent(std::string_view sjis) const;
  TSize GetTextExtent(const char* sjis, int len) const;
  // Text in a rectangle, aligned by format (DT_*), one line per '\n' unless
  // DT_SINGLELINE; "&x" underlines x and "&&" draws '&' unless DT_NOPREFIX.
  // Not clipped to r. Returns the height of the text.
  int DrawText(std::string_view sjis, const TRect& r, unsigned format);

  // Fills.
  bool FillRect(const TRect& r, const TBrush& b);
  bool FillRect(const TRect& r, TColor c);
  bool FrameRect(const TRect& r, const TBrush& b);  // one-pixel outline inside r
  bool InvertRect(const TRect& r);
  // Outline with the selected pen (right and bottom excluded, as a rectangle
  // is), filled with the selected brush.
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const TRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }

  // Lines with the selected pen; LineTo does not draw its end point.
  TPoint MoveTo(int x, int y);
  TPoint MoveTo(const TPoint& p) { return MoveTo(p.x, p.y); }
  bool LineTo(int x, int y);
  bool LineTo(const TPoint& p) { return LineTo(p.x, p.y); }
  TPoint GetCurrentPosition() const { return pos_; }

  TColor SetPixel(int x, int y, TColor c);  // returns the colour set, or black when clipped
  TColor GetPixel(int x, int y) const;      // black outside the target

  // Pixel copies between DCs (the source read through its own origin, cut to
  // its surface).
  bool BitBlt(int dx, int dy, int w, int h, const TDC& src, int sx, int sy, uint32_t rop = SRCCOPY);
  bool BitBlt(const TRect& dst, const TDC& src, const TPoint& srcPt, uint32_t rop = SRCCOPY) {
    return BitBlt(dst.left, dst.top, dst.Width(), dst.Height(), src, srcPt.x, srcPt.y, rop);
  }
  // Nearest-neighbour stretch; a negative width or height mirrors.
  bool StretchBlt(int dx, int dy, int dw, int dh, const TDC& src, int sx, int sy, int sw, int sh,
                  uint32_t rop = SRCCOPY);

  // 8-bit picture output through the picture's own colour table. The source
  // rectangle has its y counted from the picture's bottom row, as the files
  // store it: sy = 0, sh = height is the whole picture. A source rectangle
  // running past the picture is cut to it (and the destination with it).
  // Nearest-neighbour scaling. Returns the number of destination rows drawn
  // (after clipping).
  int StretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const TDib& dib,
                    unsigned usage = DIB_RGB_COLORS, uint32_t rop = SRCCOPY);
  // 1:1 copy of a w x h block whose bottom-left is (sx, sy) in picture
  // coordinates counted from the bottom; only picture rows startScan ..
  // startScan + numScans - 1 (from the bottom) are supplied. Returns the
  // number of destination rows drawn.
  int SetDIBitsToDevice(int dx, int dy, int w, int h, int sx, int sy, int startScan, int numScans,
                        const TDib& dib, unsigned usage = DIB_RGB_COLORS);
  // Convenience: the picture's top-down rectangle src drawn at dst's size.
  int DrawDib(const TRect& dst, const TDib& dib, const TRect& src);
  int DrawDib(TPoint at, const TDib& dib);  // whole picture 1:1

 protected:
  void Retarget(Surface& target, TPoint origin, TRect clip);

 private:
  void PutPixel(int x, int y, uint32_t pixel);  // logical coordinates, clipped
  TRect ToTarget(const TRect& r) const;          // logical to target, clipped
  uint32_t PixelOf(TColor c) const;              // a colour, or a palette entry, as a pixel
  // The clip as the target is now (it may have been resized since).
  TRect Writable() const { return clip_ & target_->Bounds(); }
  void DrawLine(TPoint a, TPoint b, const TPen& pen, bool includeEnd);
  int PutDib(const Sampler& s, const TDib& dib, int firstRow, int endRow, uint32_t rop);
  void DrawGlyph(const Glyph& g, int x, int y, uint32_t pixel, bool bold);
  void DrawLineOfText(std::string_view line, const TRect& r, int y, unsigned format);

  Surface* target_;
  TPoint origin_;
  TRect clip_;
  TColor textColor_ = TColor::Black;
  TColor bkColor_ = TColor::White;
  int bkMode_ = OPAQUE;
  const TFont* font_ = nullptr;
  const TBrush* brush_ = nullptr;
  const TPen* pen_ = nullptr;
  const TPalette* palette_ = nullptr;
  TPoint pos_;
};

// A DC over an off-screen TBitmap. Without a bitmap it draws into a 1 x 1
// surface of its own.
class TMemoryDC : public TDC {
 public:
  TMemoryDC();
  explicit TMemoryDC(TBitmap& bitmap);
  explicit TMemoryDC(const TDC&) : TMemoryDC() {}  // compatible with any DC
  void SelectObject(TBitmap& bitmap);
  using TDC::SelectObject;
  void RestoreBitmap();

 private:
  Surface own_;
};
