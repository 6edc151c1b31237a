// The application and the one message pump.
//
// The pump takes work in this order: posted messages, then input, then paint,
// then timers; when all are empty it runs idle processing (the application,
// then down the window chain). While idle asks for more, the loop does not
// block. Modal loops (TWindow::Execute) run the same pump, nested; message
// boxes run it without idle processing.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/messages.h"
#include "platform/menu.h"
#include "platform/window.h"

class TApplication {
 public:
  explicit TApplication(const char* name = nullptr);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Makes the main window (InitMainWindow), creates and shows it, then pumps
  // until the program quits. Returns the quit code.
  virtual int Run();
  virtual void InitMainWindow() {}
  virtual void InitInstance();
  // Idle processing: by default the main window's (and so its children's); for
  // windows without a parent that are not the main window too.
  virtual bool IdleAction(long idleCount);
  // Sees every queued message first; true consumes it.
  virtual bool ProcessAppMsg(MSG& msg);
  // Asked before the main window closes (the main window's CanClose).
  virtual bool CanClose();
  // The program became the active one on the desktop, or stopped being it
  // (WM_ACTIVATEAPP reaching the main window).
  virtual void EvActivateApp(bool active, uint32_t threadId);
  // The last stop of a command (menu, accelerator) that neither the frame nor
  // its client took, and of the command enablers.
  virtual LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode);
  virtual void EvCommandEnable(TCommandEnabler& ce);
  // The program was asked from outside to end (platform/termination.h); called at
  // the pump's next wait. By default the innermost modal window, else the main
  // window, gets the close command (without a main window: the quit). When the
  // program still waits at a later turn of the pump, it quits: every modal loop
  // returns.
  virtual void EvTerminate();
  // The window manager asks the program to close (its close box, its Alt+F4): the
  // main window gets the close command, as from its own close box (without a
  // main window: the quit).
  void EvWindowManagerClose();

  void SetMainWindow(TWindow* w) { mainWindow_ = w; }
  TWindow* GetMainWindow() const { return mainWindow_; }
  const char* GetName() const { return name_; }
  int nCmdShow = SW_SHOWNORMAL;

  static TApplication* Current();

 private:
  const char* name_;
  TWindow* mainWindow_ = nullptr;
  TApplication* previous_;
};

// What one pass of the pump did.
enum class PumpStep {
  Worked,  // a message, an input, a paint or a timer was handled, or idle asked for more
  Held,    // only idle ran, and all it did was hold the player's turn
  Nothing, // nothing at all to do
  Quit,    // the program is quitting
};
PumpStep PumpOnce(bool runIdle);

// Called from idle processing when the idle work of this pass was only a held
// step (the game waiting for the player): the loop may then wait for input.
void IdleWaitsForPlayer();

// Posts to a window's queue (false when the window does not exist).
bool PostMessage(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
// Calls the window's handler at once (0 when it does not exist).
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
// Ends every message loop; TApplication::Run returns the code.
void PostQuitMessage(int code);
bool IsQuitting();
int QuitCode();
// Clears a pending quit (tests that quit and go on).
void ClearQuit();

// A nested message loop for the window until EndModal is called for it (or the
// window goes, or nothing can ever end it: -1). Message boxes pass idle=false.
int RunModalLoop(TWindow* window, bool idle, bool messageBox = false);
// Ends the loop of the window with the value (a loop that is not the innermost
// one ends when the loops inside it have returned).
bool EndModal(TWindow* window, int value);
// How many modal loops are running.
int ModalDepth();
// The window of the innermost modal loop (null when none).
TWindow* InnermostModalWindow();
// The window of modal loop `depth`, 0 the outermost (null when there is none).
TWindow* ModalWindow(int depth);

// The earliest timer deadline (GetTickCount), if any timer exists.
std::optional<uint32_t> NextTimerDeadline();
// True when some timer exists.
bool AnyTimers();

// Timed work beside the window timers (sound plays that end): the pump polls
// each source on every pass, and when it would wait, time may move to the
// source's next deadline. Such deadlines do not keep a headless run going.
// Returns an id for RemoveTimedSource. Sources outlive ResetWindowSystem.
int AddTimedSource(std::function<std::optional<uint32_t>()> next, std::function<void()> poll);
void RemoveTimedSource(int id);
std::optional<uint32_t> NextOtherDeadline();

// Hands a function to the UI thread: it runs inside the pump, between
// messages. Safe to call from any thread (sound completions).
void PostToUiThread(std::function<void()> fn);
