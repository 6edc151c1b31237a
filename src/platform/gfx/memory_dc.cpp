// Device contexts over off-screen bitmaps.
#include "platform/gfx/gdi.h"

namespace {

// What a memory DC stands on while its own surface is being built.
Surface& Placeholder() {
  static Surface s(1, 1);
  return s;
}

}  // namespace

TMemoryDC::TMemoryDC() : TDC(Placeholder()) {
  own_.Resize(1, 1);
  Retarget(own_, {0, 0}, own_.Bounds());
}

TMemoryDC::TMemoryDC(TBitmap& bitmap) : TMemoryDC() { SelectObject(bitmap); }

void TMemoryDC::SelectObject(TBitmap& bitmap) {
  Surface& s = bitmap.GetSurface();
  Retarget(s, {0, 0}, s.Bounds());
}

void TMemoryDC::RestoreBitmap() { Retarget(own_, {0, 0}, own_.Bounds()); }
