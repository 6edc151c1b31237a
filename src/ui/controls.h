// The game's push buttons and scroll bars: they never show the keyboard focus,
// and their owners paint the button faces from bitmap resources.
#pragma once
#include "platform/button.h"
#include "ui/owner_draw.h"

class MButton : public TButton {
 public:
  MButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false,
          TModule* module = nullptr);

  // With BS_OWNERDRAW in its style, the parent gets WM_DRAWITEM: a full draw,
  // or a selection change when the pressed state changed since the last one.
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  // The focus never shows: both are swallowed.
  void EvSetFocus(HWND) override {}
  void EvKillFocus(HWND) override {}

 private:
  bool drawnPressed_ = false;
};
