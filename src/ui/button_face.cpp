// The faces of the game's owner-drawn buttons, read from the bitmap resources.
#include "platform/owner_draw.h"
#include "ui/bitmap8.h"
#include "ui/controls.h"
#include "ui/ui_hooks.h"

void DrawButtonFacePicture(const DRAWITEMSTRUCT& item, int face) {
  if (!item.hDC) return;
  try {
    BitMap8 pic(nullptr, face);
    RealizeGlobalPalette(*item.hDC);
    const TRect& r = item.rcItem;
    pic.Display(*item.hDC, 0, 0, pic.Width() - 1, pic.Height() - 1, r.left, r.top, r.right - 1, r.bottom - 1);
  } catch (...) {
    // A missing face leaves the button plain.
  }
}
