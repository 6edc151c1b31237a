// An 8-bit picture being made: palette indices, top row first.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "palette.h"

namespace content {

struct Image8 {
  int w = 0, h = 0;
  std::vector<Index> px;

  Image8() = default;
  Image8(int width, int height, Index fill = 0)
      : w(width), h(height), px(size_t(width) * size_t(height), fill) {}
  Index* row(int y) { return px.data() + size_t(y) * size_t(w); }
  const Index* row(int y) const { return px.data() + size_t(y) * size_t(w); }
  Index at(int x, int y) const { return row(y)[x]; }
  void set(int x, int y, Index i) {
    if (x >= 0 && y >= 0 && x < w && y < h) row(y)[x] = i;
  }
  void fill_rect(int x, int y, int rw, int rh, Index i);
  // The block (x, y, rw, rh) as a picture of its own.
  Image8 crop(int x, int y, int rw, int rh) const;
};

// Writes an 8-bit bottom-up BMP whose colour table is the game's palette.
void write_bmp(const Image8& img, const std::filesystem::path& file);

}  // namespace content
