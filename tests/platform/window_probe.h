// Small windows that write down what reaches them, for the window kit's tests.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/gfx/gdi.h"
#include "platform/headless/headless.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "support/geometry_print.h"

using Log = std::vector<std::string>;

// A popup at a given place that logs its messages; hooks let a test act inside
// the handlers.
class Probe : public TWindow {
 public:
  // The probe holds a reference to the log, so the log must outlive it. Several probes may share
  // one log, which then shows the order of messages across windows.
  Probe(Log& log, const char* name, TRect r, TWindow* parent = nullptr, uint32_t style = WS_POPUP | WS_VISIBLE)
      : TWindow(parent, name), log_(log), name_(name) {
    Attr.Style = style;
    // The rectangle gives corners while Attr wants a size: {10, 20, 110, 70} becomes place 10, 20
    // and size 100 x 50.
    Attr.X = r.left, Attr.Y = r.top, Attr.W = r.Width(), Attr.H = r.Height();
  }
  std::function<void(UINT)> onTimer;
  std::function<void()> onPaint, onUser, onLButtonDown, onRButtonDown;
  std::function<bool()> onIdle;
  // When false, the base's erasing is skipped and the handler answers false; the base's own answer
  // is dropped either way.
  bool eraseAnswer = true;
  int ticks = 0;

  void Note(const std::string& what) { log_.push_back(name_ + ":" + what); }
  void EvTimer(UINT id) override {
    // Counted before the hook runs, so onTimer already sees the current tick in ticks.
    ++ticks;
    Note("timer" + std::to_string(id));
    // Hooks start empty, and calling an empty std::function throws, hence the test before each
    // call.
    if (onTimer) onTimer(id);
  }
  void Paint(TDC&, bool, TRect&) override {
    Note("paint");
    if (onPaint) onPaint();
  }
  bool EvEraseBkgnd(TDC& dc) override {
    Note("erase");
    if (eraseAnswer) TWindow::EvEraseBkgnd(dc);
    return eraseAnswer;
  }
  void EvLButtonDown(UINT, const TPoint& p) override {
    Note("down " + std::to_string(p.x) + "," + std::to_string(p.y));
    if (onLButtonDown) onLButtonDown();
  }
  // Unlike the left button, this press is not logged, and a hook replaces the base's handling
  // instead of adding to it.
  void EvRButtonDown(UINT modKeys, const TPoint& p) override {
    if (onRButtonDown) onRButtonDown();
    else TWindow::EvRButtonDown(modKeys, p);
  }
  void EvLButtonUp(UINT, const TPoint& p) override { Note("up " + std::to_string(p.x) + "," + std::to_string(p.y)); }
  LRESULT EvCommand(UINT id, HWND, UINT notify) override {
    Note("command " + std::to_string(id) + "/" + std::to_string(notify));
    return 0;
  }
  void EvClose() override {
    Note("close");
    TWindow::EvClose();
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // WM_USER ends here with 0 and never reaches TWindow.
    if (msg == WM_USER) {
      Note("user");
      if (onUser) onUser();
      return 0;
    }
    return TWindow::WindowProc(msg, wp, lp);
  }
  bool IdleAction(long n) override {
    bool more = TWindow::IdleAction(n);
    // The hook runs even if the base already wants more idle time; a short-circuiting || would
    // skip it.
    if (onIdle) more |= onIdle();
    return more;
  }

 private:
  Log& log_;
  std::string name_;
};

// Counts idle calls by modal depth.
class CountingApp : public TApplication {
 public:
  std::vector<int> idleAtDepth = std::vector<int>(8, 0);
  bool IdleAction(long n) override {
    // Depths from 7 up share the last of the eight slots, so depth 9 counts in slot 7.
    ++idleAtDepth[size_t(std::min(ModalDepth(), 7))];
    return TApplication::IdleAction(n);
  }
};

inline TPoint Centre(const TWindow& w) {
  const TRect r = w.GetWindowRect();
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A main frame, which writes its commands down as "command N", and a menu for
// it: ﾌｧｲﾙ with 保存 (command 55532).
inline const MenuEntry kMenuFrameMenu[] = {
    {MENU_POPUP, 0, "ﾌｧｲﾙ(&F)"}, {MENU_ITEM, 55532, "保存(&S)"}, {MENU_END},
};

class MenuFrame : public TFrameWindow {
 public:
  explicit MenuFrame(Log& log) : TFrameWindow(nullptr, "main"), log_(log) {
    Attr.X = 0, Attr.Y = 0, Attr.W = 380, Attr.H = 280;
  }
  LRESULT EvCommand(UINT id, HWND, UINT) override {
    // Unlike Probe's entries, this one carries neither window name nor notify code.
    log_.push_back("command " + std::to_string(id));
    return 0;
  }

 private:
  Log& log_;
};
