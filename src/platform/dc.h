// Device contexts of windows: the client area, the whole window, the screen.
// They draw into the window's retained picture; the screen shows it when the
// pump next composes.
#pragma once
#include "platform/gfx/gdi.h"
#include "platform/window.h"

// The client area of a window (outside painting).
class TClientDC : public TDC {
 public:
  explicit TClientDC(TWindow& w);
  explicit TClientDC(HWND h);

 private:
  Surface scratch_;  // for a window that does not exist
};

// The whole window rectangle, frame included.
class TWindowDC : public TDC {
 public:
  explicit TWindowDC(TWindow& w);

 private:
  Surface scratch_;
};

// A DC for the screen: measuring text in the default font; what is drawn on it
// is not shown.
class TScreenDC : public TDC {
 public:
  TScreenDC();

 private:
  Surface scratch_;
};
