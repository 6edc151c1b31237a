// The backend behind the window kit (a real display or the headless test
// machine), the one clock, and the screen the windows live on.
//
// The backend is chosen once, at start-up. Every hook has a safe default, so a
// backend overrides only what it does differently.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/surface.h"

// What the pump knows when it has nothing left to do.
struct WaitInfo {
  std::optional<uint32_t> nextTimer;  // GetTickCount of the earliest timer deadline
  std::optional<uint32_t> nextOther;  // the earliest deadline of other timed work (sound ends)
  bool playerHeld = false;            // idle work was only a held step (the player's turn)
  int loopDepth = 0;                  // 0: the outermost loop; each modal loop adds one
  HWND modalWindow = 0;               // the innermost modal window, if any
  bool messageBox = false;            // the innermost loop is a message box's
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Milliseconds of the one clock (wraps at 2^32). Default: the real clock.
  virtual uint32_t Now();
  // Collects input that has arrived, posting it through PostInput (platform/input.h).
  virtual void Poll() {}
  // Called when the pump has nothing to do. Returns true when the loop should
  // look again (input may have come, time has moved), false when nothing will
  // ever come (the loop then gives up: a modal loop ends with -1, a run returns).
  // Default: sleep until the next timer, if there is one.
  virtual bool Wait(const WaitInfo& info);
  // Whether Present wants the composed screen after each change.
  virtual bool ShowsScreen() const { return false; }
  // The virtual screen changed (inside `changed`, screen coordinates); show it.
  virtual void Present(const Surface& /*screen*/, const TRect& /*changed*/) {}
  // A message box opened (it is drawn and running when this is called).
  virtual void MessageBoxOpened(HWND /*box*/, const char* /*caption*/, const char* /*text*/, UINT /*type*/) {}
  virtual void Beep() {}
  // Brings the program's display window in front of the desktop's others.
  virtual void RaiseDisplay() {}
};

// Installs the backend (not owned; it must outlive the windows) and the size of
// the virtual screen. Without one a default backend with the real clock is used.
void InstallBackend(Backend* backend, TSize screen = {1024, 768});
Backend& CurrentBackend();
TSize ScreenSize();

// Where a display window of this size shows the virtual screen: scaled by the
// largest whole factor that fits, centred with black bars; shrunk to fit,
// keeping its shape, when the window is smaller than the screen.
TRect ScaledScreenPlace(TSize window, TSize screen);

// The one clock: virtual on the headless backend, real on the display.
uint32_t GetTickCount();

int GetSystemMetrics(int index);
// The standard system beep (any type).
void MessageBeep(UINT type);
