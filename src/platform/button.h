// A push button in the Windows 95 look: pressed while the mouse is held on it
// (it takes the capture), shown released while the pointer is dragged off it
// and pressed again when it comes back; WM_COMMAND with BN_CLICKED to its
// parent when released on it. A release elsewhere clicks nothing. A disabled
// button ignores the mouse. It never draws a focus mark.
//
// With BS_OWNERDRAW in its style the parent draws it: WM_DRAWITEM with
// ODA_DRAWENTIRE when it paints (ODS_DISABLED when disabled) and ODA_SELECT
// when the pressed state changes (ODS_SELECTED while pressed).
#pragma once
#include "platform/owner_draw.h"
#include "platform/window.h"

class TButton : public TWindow {
 public:
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false,
          TModule* module = nullptr);
  // A button of the parent dialog's template, bound by its control id: place,
  // text and style come from the template when the dialog is set up.
  TButton(TWindow* parent, int resourceId, TModule* module = nullptr);
  bool IsDefault() const { return default_ || (Attr.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }
  bool IsPressed() const { return pressed_; }
  bool IsOwnerDraw() const { return (Attr.Style & BS_TYPEMASK) == BS_OWNERDRAW; }

  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvLButtonDown(UINT modKeys, const TPoint& point) override;
  void EvMouseMove(UINT modKeys, const TPoint& point) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvCaptureChanged(HWND newCapture) override;

 private:
  void SetPressed(bool on);
  void DrawItem(TDC& dc, UINT action);
  bool default_;
  bool drawnPressed_ = false;
  bool pressed_ = false;
  bool tracking_ = false;
};
