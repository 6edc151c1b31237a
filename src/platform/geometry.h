// Points, sizes, rectangles and colours, with the framework's names and semantics:
// a rectangle holds left/top inclusive and right/bottom exclusive.
#pragma once
#include <algorithm>
#include <cstdint>

// Provides small value types for positions, extents, rectangles and colours, usable in constant
// expressions. Operations return new values and leave their operands alone. Rectangles are
// half-open, so a width is a plain difference and neighbours can share an edge without sharing a
// pixel. Colours keep red in the low byte, while surface pixels keep blue there, so Pixel and
// FromPixel swap the order at that border.
struct TPoint {
  int x = 0, y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int x_, int y_) : x(x_), y(y_) {}
  constexpr TPoint operator+(const TPoint& o) const { return {x + o.x, y + o.y}; }
  constexpr TPoint operator-(const TPoint& o) const { return {x - o.x, y - o.y}; }
  constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
  int cx = 0, cy = 0;
  constexpr TSize() = default;
  constexpr TSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
  constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  // Point (10, 20) with size (30, 40) gives {10, 20, 40, 60}; column 39 is the last one inside.
  constexpr TRect(const TPoint& p, const TSize& s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr TSize Size() const { return {Width(), Height()}; }
  constexpr TPoint TopLeft() const { return {left, top}; }
  constexpr TPoint BottomRight() const { return {right, bottom}; }
  // Inverted rectangles count as empty too, although their Width or Height is negative.
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr TRect OffsetBy(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // Each side moves, so the width changes by 2 * dx. Negative values shrink and can invert a small
  // rectangle.
  constexpr TRect InflatedBy(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  constexpr TRect operator&(const TRect& o) const {
    TRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    // {0, 0, 10, 10} & {20, 0, 30, 10} would give left 20 and right 10. Returning the zero
    // rectangle instead makes all empty results equal and keeps loops over them from running.
    return r.IsEmpty() ? TRect{} : r;
  }
  constexpr TRect operator|(const TRect& o) const {
    // An empty operand is skipped; otherwise a default rectangle would stretch the union to the
    // point (0, 0).
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  constexpr bool operator==(const TRect&) const = default;
};

// A colour as the game gives it: 0x00BBGGRR.
struct TColor {
  // The top byte takes no part in Red, Green or Blue, but it is kept and compared; TDC::PixelOf
  // reads it to recognise palette entries.
  uint32_t value = 0;
  constexpr TColor() = default;
  constexpr explicit TColor(uint32_t v) : value(v) {}
  // Channels are masked, not clamped: 256 becomes 0.
  constexpr TColor(int r, int g, int b)
      : value(uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16)) {}
  constexpr uint8_t Red() const { return uint8_t(value); }
  constexpr uint8_t Green() const { return uint8_t(value >> 8); }
  constexpr uint8_t Blue() const { return uint8_t(value >> 16); }
  // The colour as a pixel of a Surface (0x00RRGGBB).
  constexpr uint32_t Pixel() const { return (uint32_t(Red()) << 16) | (uint32_t(Green()) << 8) | Blue(); }
  // Pixel 0x00FF8000 has red 255, green 128 and blue 0, and becomes value 0x000080FF. The top byte
  // is dropped.
  static constexpr TColor FromPixel(uint32_t p) { return TColor(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)); }
  constexpr bool operator==(const TColor&) const = default;
  static const TColor Black, White, LtGray, Gray, LtRed, LtBlue, LtYellow;
};
// Defined after the struct because a constexpr member needs the complete type; inline lets several
// sources include the header.
inline constexpr TColor TColor::Black{0, 0, 0};
inline constexpr TColor TColor::White{255, 255, 255};
inline constexpr TColor TColor::LtGray{192, 192, 192};
inline constexpr TColor TColor::Gray{128, 128, 128};
inline constexpr TColor TColor::LtRed{255, 0, 0};
inline constexpr TColor TColor::LtBlue{0, 0, 255};
inline constexpr TColor TColor::LtYellow{255, 255, 0};
