/*
 * Gives popups the palette handling shared with PaletteClient and hands WM_DRAWITEM, which
 * owner-drawn buttons send to their parent, to EvDrawItem, whose version here draws nothing.
 */
#include "ui/popup.h"

#include "ui/palette.h"

void GamePopup::EvPaletteChanged(HWND changer) {
  DefaultProcessing();
  RepaintOnPaletteChanged(*this, changer);
}

bool GamePopup::EvQueryNewPalette() {
  DefaultProcessing();
  return RepaintOnQueryNewPalette(*this);
}

LRESULT GamePopup::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_DRAWITEM) return TWindow::WindowProc(msg, wp, lp);
  EvDrawItem(UINT(wp), *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
  return 1;
}

void GamePopup::EvDrawItem(UINT, const DRAWITEMSTRUCT&) {}
