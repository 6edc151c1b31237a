/*
 * Shared helpers of the report windows: they load and free pictures, find and repaint rows, check
 * a line's length, ask a frame to close and paint owner-drawn buttons. They keep no state; callers
 * pass in their own arrays and windows. A row's right and bottom edges belong to it, both in hit
 * testing and in repainting.
 */
#include "commands/info_windows.h"

#include <cstring>

#include "platform/app.h"
#include "platform/gfx/gdi.h"
#include "platform/msgbox.h"
#include "ui/bitmap8.h"
#include "ui/ui_hooks.h"

namespace {
constexpr UINT kMiddleButton = 0x0010;
}

void load_report_pictures(BitMap8** pictures, int count, const char* const* files, const char* failText) {
  for (int i = 0; i < count; ++i) {
    pictures[i] = LoadPattern(files[i], nullptr);
    if (!pictures[i]) {
      ::MessageBox(0, failText, "No file find!!", MB_OK | MB_ICONINFORMATION);
      // Later slots are left untouched, so the caller's array must start out null before
      // free_report_pictures may run over it.
      return;
    }
  }
}

void free_report_pictures(BitMap8** pictures, int count) {
  for (int i = 0; i < count; ++i) {
    delete pictures[i];
    pictures[i] = nullptr;
  }
}

int report_row_at(int rows, void (*rowRect)(int row, TRect& r), int x, int y) {
  for (int i = 0; i < rows; ++i) {
    TRect r;
    rowRect(i, r);
    // Where two rows share an edge, the lower index wins.
    if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) return i;
  }
  return -1;
}

void repaint_report_row(TWindow& client, bool created, const TRect& row) {
  if (!created || !client.IsWindow()) return;
  // InvalidateRect excludes the right and bottom edges, so a row ending at 99 is passed as 100.
  client.InvalidateRect(TRect(row.left, row.top, row.right + 1, row.bottom + 1), false);
}

bool report_line_fits(bool placeInList, const char* text, int size, const char* errorText) {
  // The strict comparison leaves room for the NUL: 160 bytes hold at most 159 of text.
  if (placeInList && text && std::strlen(text) < size_t(size)) return true;
  if (!errorText) return false;
  TApplication* app = TApplication::Current();
  ::MessageBox(0, errorText, app ? app->GetName() : "", MB_OK);
  return false;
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
