// The game's push buttons and scroll bars: they never take on the focused
// look (no focus mark, no blinking thumb). Owners make the buttons owner-drawn
// (BS_OWNERDRAW) and paint their faces from bitmap resources in WM_DRAWITEM.
#pragma once
#include "platform/button.h"
#include "platform/scrollbar.h"

class MButton : public TButton {
 public:
  MButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false,
          TModule* module = nullptr)
      : TButton(parent, id, text, x, y, w, h, isDefault, module) {}
  // Swallowed, not passed on.
  void EvSetFocus(HWND) override {}
  void EvKillFocus(HWND) override {}
};

struct DRAWITEMSTRUCT;

// Paints bitmap resource `face` stretched over the owner-drawn button of `item`, in the
// game's palette. The face is read for this one drawing; one that cannot be read leaves
// the button as it is.
void DrawButtonFacePicture(const DRAWITEMSTRUCT& item, int face);

class MScrollBar : public TScrollBar {
 public:
  MScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHorizontal, TModule* module = nullptr)
      : TScrollBar(parent, id, x, y, w, h, isHorizontal, module) {}
  void EvSetFocus(HWND) override {}
  void EvKillFocus(HWND) override {}
};
