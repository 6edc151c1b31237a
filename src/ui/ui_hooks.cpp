// What the windows kit takes from the main window of the game.
#include "ui/ui_hooks.h"

#include "platform/gfx/gdi.h"
#include "ui/bitmap8.h"

// Keeps the pointers the windows kit shares with the game's main window, and the drawing helpers
// that do without whichever is still null.
TWindow* MainWin = nullptr;
TPalette* GlobalPalette = nullptr;
TFont* GSFont = nullptr;
BitMap8* CommonBg = nullptr;
R7Command* MainSequencer = nullptr;
void (*PlayVbeep)(int n) = nullptr;

const TFont& GameFont() {
  static const TFont fallback(kFaceFixedGothic, 16);
  return GSFont ? *GSFont : fallback;
}

void RealizeGlobalPalette(TDC& dc) {
  if (!GlobalPalette) return;
  dc.SelectPalette(*GlobalPalette);
  dc.RealizePalette();
}

void DisplayCommonBg(TDC& dc, const TRect& r) {
  RealizeGlobalPalette(dc);
  // The corners are inclusive: a 320 x 100 client ends at 319, 99.
  if (CommonBg) CommonBg->Display(dc, r.left, r.top, r.right - 1, r.bottom - 1, r.left, r.top, r.right - 1, r.bottom - 1);
}
