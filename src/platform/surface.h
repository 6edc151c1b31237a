// A retained 32-bit picture: each window draws into one, and the compositor
// builds the virtual screen from them in z-order.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/geometry.h"

struct Surface {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0) { Resize(w, h, fill); }
  void Resize(int w, int h, uint32_t fill = 0) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pixels.assign(size_t(width) * size_t(height), fill);
  }
  TRect Bounds() const { return {0, 0, width, height}; }
  uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
  const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
  void Set(int x, int y, uint32_t p) {
    if (x >= 0 && y >= 0 && x < width && y < height) Row(y)[x] = p;
  }
};
