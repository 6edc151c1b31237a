// Static text: a line (or lines) of text in the dialog's font, left, centred
// or right (SS_LEFT, SS_CENTER, SS_RIGHT), on the dialog face.
#pragma once
#include "platform/window.h"

class TFont;

class TStatic : public TWindow {
 public:
  TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h, unsigned textLimit = 0,
          TModule* module = nullptr);
  // A static of the parent dialog's template, bound by its control id.
  TStatic(TWindow* parent, int resourceId, unsigned textLimit = 0, TModule* module = nullptr);
  void SetText(const char* text);
  int GetText(char* buf, int size) const { return GetWindowText(buf, size); }
  void SetFont(const TFont* font) { font_ = font; }
  void Paint(TDC& dc, bool erase, TRect& rect) override;

 private:
  unsigned textLimit_;
  const TFont* font_ = nullptr;
};
