// Pixel arithmetic shared by the copies of the drawing layer.
#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "platform/gfx/gdi.h"

inline uint32_t ApplyRop(uint32_t rop, uint32_t dst, uint32_t src) {
  switch (rop) {
    case SRCPAINT: return dst | src;
    case SRCAND: return dst & src;
    case SRCINVERT: return (dst ^ src) & 0xFFFFFF;
    case DSTINVERT: return ~dst & 0xFFFFFF;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFF;
    default: return src;
  }
}

// Nearest-neighbour mapping of a destination rectangle onto a source
// rectangle. A negative width or height on either side mirrors that axis.
struct Sampler {
  TRect dst;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  bool mirrorX = false, mirrorY = false;

  static Sampler Make(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
    Sampler s;
    auto norm = [](int& at, int& len, bool& mirror) {
      if (len < 0) {
        at += len;
        len = -len;
        mirror = !mirror;
      }
    };
    norm(dx, dw, s.mirrorX);
    norm(dy, dh, s.mirrorY);
    norm(sx, sw, s.mirrorX);
    norm(sy, sh, s.mirrorY);
    s.dst = TRect(dx, dy, dx + dw, dy + dh);
    s.sx = sx;
    s.sy = sy;
    s.sw = sw;
    s.sh = sh;
    return s;
  }
  bool Valid() const { return !dst.IsEmpty() && sw > 0 && sh > 0; }
  // Source column of destination column x (inside dst).
  int SourceX(int x) const {
    int64_t i = x - dst.left;
    if (mirrorX) i = dst.Width() - 1 - i;
    return sx + int(i * sw / dst.Width());
  }
  int SourceY(int y) const {
    int64_t i = y - dst.top;
    if (mirrorY) i = dst.Height() - 1 - i;
    return sy + int(i * sh / dst.Height());
  }
};
