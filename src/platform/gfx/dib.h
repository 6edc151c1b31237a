// 8-bit device-independent pictures, their BMP files, and logical palettes.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/geometry.h"

// One colour-table entry as a BMP file stores it.
struct RGBQUAD {
  uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
  constexpr bool operator==(const RGBQUAD&) const = default;
};

// One logical-palette entry.
struct PALETTEENTRY {
  uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
  constexpr bool operator==(const PALETTEENTRY&) const = default;
};
inline constexpr uint8_t PC_RESERVED = 0x01;
inline constexpr uint8_t PC_EXPLICIT = 0x02;
inline constexpr uint8_t PC_NOCOLLAPSE = 0x04;

// Why a picture could not be read.
enum class BmpErrorKind {
  Unreadable,     // the file could not be opened or read
  Unwritable,     // the file could not be written
  Truncated,      // shorter than its headers or its pixel rows
  NotBmp,         // no "BM" signature
  BadHeader,      // an info header size we do not know, or planes != 1
  NotEightBit,    // any depth but 8 bits per pixel
  Compressed,     // RLE or any other compression
  BadSize,        // zero or negative width, zero height, or a size too large to hold
  BadColorCount,  // more than 256 colours
  BadOffset,      // pixel data overlapping the headers or running past the end
};

class BmpError : public std::runtime_error {
 public:
  BmpError(BmpErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  BmpErrorKind Kind() const { return kind_; }

 private:
  BmpErrorKind kind_;
};

// An 8-bit picture. Rows are stored as the header says: bottom-up (last row
// first) for a positive header height, top-down for a negative one. The colour
// table always holds 256 entries (unused ones zero); NumColors() is the count
// the picture was made or loaded with.
class TDib {
 public:
  static constexpr int kMaxSide = 32768;  // larger pictures are refused

  // A new picture, pixels and colours zero. A negative height makes a
  // top-down picture of |height| rows. Throws BmpError(BadSize) for a zero or
  // oversized side. numColors is kept within 1..256.
  TDib(int width, int height, int numColors = 256);
  // Reads a BMP file: 8 bits per pixel, uncompressed, at most 256 colours.
  // A top-down file is turned bottom-up on reading, so every loaded picture
  // is stored as the files usually store it. Everything is checked before
  // anything is allocated or read; a failure throws BmpError.
  explicit TDib(const std::filesystem::path& file);
  static TDib FromBytes(std::span<const uint8_t> bytes);

  int Width() const { return width_; }
  int Height() const { return height_ < 0 ? -height_ : height_; }  // always positive
  int HeaderHeight() const { return height_; }                      // negative when top-down
  bool IsTopDown() const { return height_ < 0; }
  int BitsPerPixel() const { return 8; }
  int Stride() const { return stride_; }  // bytes per row, a multiple of 4
  static int StrideFor(int width) { return ((width * 8 + 31) / 32) * 4; }
  TSize Size() const { return {width_, Height()}; }

  // Every access that could change the pixels or the colours (the non-const ones, whether
  // they write or not) makes what it reaches new: the pixel rows drawn from it are
  // converted again (see PixelRow). GetBits reaches every row, ScreenRow its one row.
  uint8_t* GetBits() {
    Changed();
    return bits_.data();
  }
  const uint8_t* GetBits() const { return bits_.data(); }
  size_t BitsSize() const { return bits_.size(); }
  // The stored row that shows at top-down row y.
  uint8_t* ScreenRow(int y) {
    RowChanged(MemoryRow(y));
    return bits_.data() + size_t(MemoryRow(y)) * size_t(stride_);
  }
  // For a writer that steps from one row to the next by the stride itself: top-down rows
  // top..bottom-1 are about to be written.
  void RowsChanged(int top, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, Height()); ++y) RowChanged(MemoryRow(y));
  }
  const uint8_t* ScreenRow(int y) const { return bits_.data() + size_t(MemoryRow(y)) * size_t(stride_); }
  int MemoryRow(int y) const { return IsTopDown() ? y : Height() - 1 - y; }
  // Pixel at top-down (x, y); out-of-picture reads give 0, writes do nothing.
  uint8_t PixelAt(int x, int y) const;
  void SetPixelAt(int x, int y, uint8_t index);

  int NumColors() const { return numColors_; }
  void SetNumColors(int n) { numColors_ = n < 1 ? 1 : n > 256 ? 256 : n; }
  RGBQUAD* GetColors() {
    Changed();
    return colors_.data();
  }
  const RGBQUAD* GetColors() const { return colors_.data(); }
  // Colour of an entry; indices outside 0..255 give black.
  TColor GetColor(int index) const;
  // Sets an entry; indices outside 0..255 are ignored.
  void SetColor(int index, TColor c);

  // Top-down row y as 32-bit surface pixels through the colour table (its reserved bytes
  // left out), good at least in the columns left..right-1 (within the picture): converted
  // at the first call after the row or the whole picture changed, then kept.
  const uint32_t* PixelRow(int y, int left, int right) const;

  // Writes the picture as an 8-bit bottom-up BMP with NumColors() entries.
  std::vector<uint8_t> ToBytes() const;
  // Writes through a temporary file renamed into place. Throws BmpError(Unreadable).
  void WriteFile(const std::filesystem::path& file) const;

 private:
  TDib() = default;
  void Changed() { ++version_; }
  void RowChanged(int memoryRow) {
    if (size_t(memoryRow) < rowsMade_.size()) rowsMade_[size_t(memoryRow)].version = 0;
  }
  int width_ = 0, height_ = 0, stride_ = 0, numColors_ = 0;
  std::array<RGBQUAD, 256> colors_{};
  std::vector<uint8_t> bits_;
  // The converted rows (by memory row): the version of the whole picture each was
  // converted at (0 once the row itself is written) and the columns converted then.
  struct RowMade {
    uint64_t version = 0;
    int left = 0, right = 0;
  };
  uint64_t version_ = 1;
  // Leaves the pixels it makes room for as they are: a row's columns are converted before
  // they are read, so clearing them first would only be work thrown away.
  template <class T>
  struct Unfilled : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <class U>
    struct rebind {
      using other = Unfilled<U>;
    };
    template <class U>
    void construct(U* at) noexcept {
      ::new (static_cast<void*>(at)) U;
    }
  };
  mutable std::vector<uint32_t, Unfilled<uint32_t>> pixels_;
  mutable std::vector<RowMade> rowsMade_;
  mutable std::array<uint32_t, 256> pixelOf_{};
  mutable uint64_t pixelOfVersion_ = 0;
};

// A logical palette of up to 256 entries.
class TPalette {
 public:
  TPalette(const PALETTEENTRY* entries, int count);
  explicit TPalette(const TDib& dib);  // from a picture's colour table
  int GetNumEntries() const { return int(entries_.size()); }
  // Copies up to count entries from start; returns how many were copied
  // (0 when start is past the end).
  int GetPaletteEntries(int start, int count, PALETTEENTRY* out) const;
  int SetPaletteEntries(int start, int count, const PALETTEENTRY* in);
  // Same effect as SetPaletteEntries; entries without PC_RESERVED are kept.
  int AnimatePalette(int start, int count, const PALETTEENTRY* in);
  // Nearest entry by squared RGB distance; the lowest index wins a tie.
  int GetNearestPaletteIndex(TColor c) const;
  TColor GetColor(int index) const;  // black outside the palette

 private:
  std::vector<PALETTEENTRY> entries_;
};
