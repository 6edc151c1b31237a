// A plain push button in the Windows 95 look: pressed while the mouse is held
// on it (it takes the capture), WM_COMMAND with BN_CLICKED to its parent when
// released on it. A release elsewhere clicks nothing.
#pragma once
#include "platform/window.h"

class TButton : public TWindow {
 public:
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false,
          TModule* module = nullptr);
  bool IsDefault() const { return default_; }
  bool IsPressed() const { return pressed_; }

  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvLButtonDown(UINT modKeys, const TPoint& point) override;
  void EvMouseMove(UINT modKeys, const TPoint& point) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvCaptureChanged(HWND newCapture) override;

 private:
  void SetPressed(bool on);
  bool default_;
  bool pressed_ = false;
  bool tracking_ = false;
};
