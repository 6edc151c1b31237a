// The headless machine: no display, a virtual clock, scripted input and
// answers, screenshots. The test driver below drives it from tests; the
// script runner (script.h) drives it from `orvane --headless --script FILE`.
//
// Virtual time moves only when the pump has nothing to do: then it jumps to
// the next timer, so timed waits and animations pass at CPU speed.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text_codes.h"
#include "platform/window.h"

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(uint32_t startTime = 0) : now_(startTime) {}
  uint32_t Now() override { return now_; }
  bool Wait(const WaitInfo& info) override;
  void MessageBoxOpened(HWND box, const char* caption, const char* text, UINT type) override;
  void Beep() override { ++beeps_; }

  // Moves time forward by the rules of a run or an advance in progress; false
  // when neither asks for more.
  bool StepTime(const WaitInfo& info);

  struct BoxSeen {
    std::string caption, text;  // Shift-JIS
    UINT type;
  };
  const std::vector<BoxSeen>& Boxes() const { return boxes_; }
  int Beeps() const { return beeps_; }

 private:
  friend class TestDriver;
  uint32_t now_;
  std::optional<uint32_t> runUntil_, advanceTo_, starveStart_;
  std::deque<int> answers_;  // 0: the box is answered by input from steps
  bool boxesByInput_ = false;  // every box without an answer waits for the steps' input
  HWND inputBox_ = 0;
  // A box's answer being pressed: its button, and the clearings of the way to it left.
  struct Answering {
    HWND box;
    int id, clearings;
  };
  std::optional<Answering> answering_;
  // The driver's press of a box's button where it shows (TestDriver::PressBoxButton).
  enum class Reach { Pressed, Cleared, Failed };
  std::function<Reach(HWND box, int id, bool clear, std::string& why)> pressBox_;
  std::deque<std::function<void()>> steps_;
  std::function<void(const std::string&)> fail_;
  std::vector<BoxSeen> boxes_;
  int beeps_ = 0;
  bool inStep_ = false;
};

// Drives the window kit from a test or a script. Installs a HeadlessBackend
// for its lifetime.
//
// Called from the test body (no message loop running), each action pumps
// until nothing is left to do. Inside a modal loop the test cannot run, so
// steps given to Then() run there, one each time the innermost loop has
// nothing to do; from inside a step, actions only queue their input (or set
// the time to reach) and the loop goes on. A modal loop left with no steps
// runs on through its timers; if it still waits, that is a failure and the
// loop ends with -1.
class TestDriver {
 public:
  explicit TestDriver(TSize screen = {1024, 768}, uint32_t startTime = 0);
  ~TestDriver();
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  HeadlessBackend& Machine() { return backend_; }
  uint32_t Now() const { return backend_.now_; }

  // Pumps until only the player is awaited (no timers left to reach), or ms of
  // virtual time have passed.
  void Run(uint32_t ms = 60000);
  // Moves the virtual clock ms forward, pumping through every timer on the way.
  void Advance(uint32_t ms);
  // Time passes without pumping, as while the program computes for that long.
  void Busy(uint32_t ms) { backend_.now_ += ms; }
  // The tools press only what a player can reach: a point on the screen, in the
  // window on top there. Each fails (Fail) when its point is not such a point.
  //
  // A click at a screen point; fails off the screen.
  bool Click(TPoint screen, bool right = false);
  // A left click at a client point of a window (title or class, at any depth); fails
  // when the point is off the screen or another window (or another child) covers it.
  bool ClickIn(const std::string& window, TPoint client);
  // A click on control id inside a top-level window named by title or class, at a
  // point of it that shows (the middle of the largest part that no window in front
  // covers and the screen holds); fails when none of it shows.
  bool Press(const std::string& window, int id);
  // A click on the close box of a top-level window named by title or class, where it
  // shows; fails when it has none or it is covered or off the screen.
  bool CloseBox(const std::string& window);
  // Drags a window named by title or class by its caption, as a player does: a top-level
  // one, else a shown child (an MDI child, any captioned child): the button pressed on a
  // point of its caption bar on the screen that no other window covers (for a child, no
  // other child either, and inside its parent's client; on the bar left of its boxes; for a drag
  // far to one side, as far along the caption as the move needs), the mouse moved by `by`
  // but no further than the real window's pointer goes (one pixel past each edge of the
  // screen), the button let go. The kit decides what the drag does (a window behind a
  // modal one stays, with a beep). Fails when there is no such window, it has no caption
  // or no part of its caption shows on the screen.
  bool Drag(const std::string& window, TPoint by);
  // The same for the window given (named so in a failure, its class when `named` is empty).
  bool Drag(const TWindow& w, TPoint by, const std::string& named = "");
  // The same for the n-th (n taken modulo their count) visible top-level window
  // whose caption shows, by `by` cut so that the window stays on the screen; nothing
  // when no caption shows.
  void DragAny(unsigned n, TPoint by);
  // How far to move a window's rectangle r so that it no longer covers `area`: just past
  // it to the right, left, below or above, whichever keeps the most of r on a screen of
  // that size.
  static TPoint Aside(const TRect& r, const TRect& area, TSize screen);
  // Keys by name: "Return", "Escape", "F1".."F12", "Alt+F4", "Alt+F" (a mnemonic),
  // "Alt" alone, "Up", "Down", "Left", "Right", letters, digits.
  bool Key(const std::string& name);
  void Key(UINT vk, bool alt = false);
  // The next message box takes this answer (IDOK, IDYES...): its button pressed where it
  // shows, as a player presses it; when the help (or another window) covers it, the way
  // is cleared first as Tap clears it. Fails when the box has no such button or no click
  // can reach it.
  void Answer(int id);
  // The next message box is expected and answered by the input of the steps
  // that follow (keys, presses), like any other window.
  void AnswerByInput();
  // From now on (or no longer) every message box that has no answer given is
  // answered by the input of the steps, as a player answers it: a box nobody
  // expected no longer fails the run.
  void AnswerAllByInput(bool on) { backend_.boxesByInput_ = on; }
  // A step for the innermost loop to run when it has nothing to do.
  void Then(std::function<void()> step);
  // The same, before the steps already queued (a step that waits for
  // something queues its next look this way).
  void ThenNext(std::function<void()> step);

  // A window by title (Shift-JIS) or class name; visible ones first.
  TWindow* Find(const std::string& titleOrClass) const;
  bool Expect(const std::string& titleOrClass) const;
  // Whether the topmost visible top-level window of that title or class has
  // control id shown and enabled (the window that Press would click in).
  bool Enabled(const std::string& window, int id) const;
  // Whether the main frame's menu command can be chosen now: no modal loop,
  // message box or open menu in the way, and the command's enablers agree.
  bool CanChoose(UINT command) const;
  // Shuts the innermost thing that stands open, as a player who wants his game
  // back would: a message box gets its cautious answer (cancel, no, OK) pressed
  // where it shows, the way to it cleared first as Tap clears it (else an Escape);
  // a shown window named by a closer with a control, that control enabled, gets
  // it pressed where it shows (or, for a closer with a left click, a click at
  // its client point where nothing covers it), the way to it cleared first: a
  // window whose control lies off the screen dragged back onto it by its caption,
  // one that others cover brought forward by its caption, or, that covered too,
  // the window in front over the control dragged aside by its caption; a window
  // that joins every modal loop (the help) while another has the keys is brought
  // forward by a click on a part of it that shows; else comes an Escape, and a
  // right click at the client point of each shown window named by a closer with a
  // point, or where other windows cover that point at a point of the window that
  // shows (the cancel of a command that waits for a click on a map); when nothing of
  // that window is in view (a map sheet pushed below the foot of its frame's client),
  // the window it lies in is dragged back into view by its caption first (the window
  // in front over all of that caption dragged aside before), and the click comes on a
  // later call; so is a closer's left click whose point lies out of view. The closers
  // are tried in turn, each call starting after the one used last, so a window that
  // shuts by a sequence (a choice, then its button) gets it.
  // A closer named "OUTER>WINDOW" belongs to a hidden wait of the program (a
  // modal loop of the title or class OUTER that shows nothing and waits on
  // other windows): while OUTER runs it presses its control in WINDOW when
  // WINDOW is the innermost modal window, ahead of WINDOW's own closers; and
  // while OUTER itself is the innermost, after the shown windows' closers, it
  // clicks (left or right, as the closer says) at WINDOW's client point where
  // nothing covers it (a right click, where it is covered, at a point of WINDOW
  // that shows).
  struct Closer {
    static constexpr int kRightClick = -1, kLeftClick = -2;
    std::string window;  // title or class
    int control = kRightClick;  // a control to press, 0 the close box, or a click at `at`
    TPoint at{};
  };
  void ShutInnermost(const std::vector<Closer>& closers);
  // A click on one of the controls the player could click now (shown and
  // enabled, in a shown and enabled top-level window, some part of it showing):
  // the n-th of them, n taken modulo their count, at a point of it that shows.
  void Poke(unsigned n);
  // Random input: a click on control id (0: the close box) of the topmost shown
  // top-level window of that title or class, where it shows, as a player who wants
  // to answer it does: when the help (a window that joins every modal loop) stands
  // in front of it, the help is shut first by its close box; when other windows
  // cover it, the window is brought forward by a click on its caption. Nothing when
  // there is no such window or control, or nothing of it can be reached.
  void Tap(const std::string& window, int id);

  // The window tree, one line per window: depth, class, id, title (UTF-8),
  // x y w h on the screen, visible 0/1, enabled 0/1.
  std::string WindowTree() const;
  Surface Screen() const;
  void Screenshot(const std::filesystem::path& png) const;

  // What went wrong (unexpected message boxes, loops left waiting, bad steps).
  const std::vector<std::string>& Failures() const { return failures_; }
  void Fail(const std::string& what);
  // Called with every failure (the script runner ends the program there).
  void OnFailure(std::function<void(const std::string&)> f) { onFailure_ = std::move(f); }

 private:
  bool AtTopLevel() const;
  void Tap(const std::string& window, int id, int clearings);
  // Button id of open message box `box` pressed where it shows (Pressed); where windows in
  // front cover all of it and `clear` is set, the click that clears the way as Tap clears
  // it (Cleared); else nothing (Failed, with why no click reaches it).
  HeadlessBackend::Reach PressBoxButton(HWND box, int id, bool clear, std::string& why);
  void Settle();
  HeadlessBackend backend_;
  size_t closerTurn_ = 0;  // where ShutInnermost starts looking
  HWND cleared_ = 0;       // the window ShutInnermost cleared the way to last, if its last act
  std::vector<std::string> failures_;
  std::function<void(const std::string&)> onFailure_;
};
