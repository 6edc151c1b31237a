// Reading the game's pictures from its files and resources, and showing them
// on a device context.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/gfx/gdi.h"
#include "ui/bitmap8.h"

namespace {
// Pictures are read from their files once, and again when a file is rewritten.
TDib ReadGamePicture(const char* gamePath) {
  static FileCache<TDib> pictures;
  const std::string path = gamePath ? gamePath : "";
  const auto host = FindGameFile(path);
  if (!host) throw BmpError(BmpErrorKind::Unreadable, "no such picture: " + path);
  try {
    return pictures.Get(*host, [](const std::filesystem::path& file) { return TDib(file); });
  } catch (const BmpError& e) {
    if (e.Kind() == BmpErrorKind::NotEightBit) throw 0;
    throw;
  }
}
}  // namespace

TDib LoadResourceDib(int id) {
  char path[32];
  std::snprintf(path, sizeof path, "RES\\BMP%04d.BMP", id);
  return ReadGamePicture(path);
}

namespace {
BitMap8* Adopt(const TDib& dib, const TPalette* palette) {
  auto* pic = new BitMap8(dib.Width(), dib.Height());
  pic->MultiBlt(0, 0, 0, dib, 0, 0, 0);
  if (palette)
    pic->SetPalette(0, *palette, 0, 256);
  else
    pic->SetPalette(0, dib, 0, 256);
  return pic;
}
}  // namespace

BitMap8* LoadPattern(const char* file, const TPalette* palette) {
  try {
    return Adopt(ReadGamePicture(file), palette);
  } catch (...) {
    return nullptr;
  }
}

BitMap8* LoadPattern(int resId, const TPalette* palette) {
  try {
    return Adopt(LoadResourceDib(resId), palette);
  } catch (...) {
    return nullptr;
  }
}

BitMap8::BitMap8(const char* file) : TDib(ReadGamePicture(file)) {}

BitMap8::BitMap8(TModule*, int resId) : TDib(LoadResourceDib(resId)) {}

// ---- Output --------------------------------------------------------------------------------

bool BitMap8::Display(TDC& dc) {
  if (Width() <= 0 || Height() <= 0) return false;
  dc.StretchDIBits(0, 0, Width(), Height(), 0, 0, Width(), Height(), *this, DIB_RGB_COLORS, SRCCOPY);
  return true;
}

void BitMap8::Display(TDC& dc, TRect& r) {
  if (r.IsEmpty()) return;
  // A rectangle reaching past the picture is cut to it; one lying wholly
  // outside draws nothing (said once, never from inside a paint by a box).
  const TRect cut = r & TRect(0, 0, Width(), Height());
  if (cut.IsEmpty()) {
    static bool told = false;
    if (!told)
      std::fprintf(stderr, "BitMap8 - SetDIBitsToDevice [%d %d %d %d] %d %d\n", r.left, r.top, r.right, r.bottom,
                   r.left, Height() - r.bottom);
    told = true;
    return;
  }
  dc.SetDIBitsToDevice(cut.left, cut.top, cut.Width(), cut.Height(), cut.left, Height() - cut.bottom, 0, Height(),
                       *this, DIB_RGB_COLORS);
}

bool BitMap8::Display(TDC& dc, int sx1, int sy1, int sx2, int sy2, int dx1, int dy1, int dx2, int dy2) {
  const int sl = std::min(sx1, sx2), st = std::min(sy1, sy2), sr = std::max(sx1, sx2), sb = std::max(sy1, sy2);
  const int dl = std::min(dx1, dx2), dt = std::min(dy1, dy2), dr = std::max(dx1, dx2), db = std::max(dy1, dy2);
  // The source rows counted from the picture's bottom, as the output takes them.
  dc.StretchDIBits(dl, dt, dr - dl + 1, db - dt + 1, sl, Height() - 1 - sb, sr - sl + 1, sb - st + 1, *this,
                   DIB_RGB_COLORS, SRCCOPY);
  return true;
}
