// What the game's own popups share (the confirm box, the battle's questions,
// notices and command windows): the player cannot close one by Alt+F4, it
// repaints in the game's palette on the palette messages, its owner-drawn
// buttons are drawn by EvDrawItem, and while it runs modally the windows behind
// it take no input, so no other command can start and nothing can take away
// the window that asked.
#pragma once
#include "platform/owner_draw.h"
#include "platform/window.h"

class GamePopup : public TWindow {
 public:
  using TWindow::TWindow;
  bool SwallowsAltF4() const override { return true; }
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;
  // WM_DRAWITEM goes to EvDrawItem and counts as handled.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // An owner-drawn button of the popup: the default draws nothing.
  virtual void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item);
};
