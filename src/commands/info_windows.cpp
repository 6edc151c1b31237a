#include "commands/info_windows.h"

#include "platform/gfx/gdi.h"
#include "ui/bitmap8.h"
#include "ui/ui_hooks.h"

namespace {
constexpr UINT kMiddleButton = 0x0010;
}

void close_report(TWindow* frame) {
  if (frame && frame->IsWindow()) frame->PostMessage(WM_CLOSE);
}

void draw_button_face(const DRAWITEMSTRUCT& item, int normalFace, int pressedFace) {
  if (item.CtlType != ODT_BUTTON || !item.hDC) return;
  if ((item.itemAction & ODA_DRAWENTIRE) && (item.itemState & ODS_DISABLED)) return;
  const bool pressed = (item.itemAction & ODA_SELECT) && (item.itemState & ODS_SELECTED);
  const int face = pressed ? pressedFace : normalFace;
  if (face < 0) return;
  TDC& dc = *item.hDC;
  RealizeGlobalPalette(dc);
  const TRect& r = item.rcItem;
  try {
    BitMap8 picture(nullptr, face);
    picture.Display(dc, 0, 0, picture.Width() - 1, picture.Height() - 1, r.left, r.top, r.right - 1, r.bottom - 1);
  } catch (...) {
    // A missing face leaves the plate as it is.
  }
}

bool mouse_button_held(UINT modKeys) { return (modKeys & (MK_LBUTTON | MK_RBUTTON | kMiddleButton)) != 0; }
