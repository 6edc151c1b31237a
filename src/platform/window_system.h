// Inside the window kit: the one state every window, the pump and the input
// routing share. Not for the game.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"

struct TimerEntry {
  HWND hwnd;
  UINT id;
  uint32_t period;
  uint32_t due;
};

struct ModalLoop {
  HWND window = 0;
  bool done = false;
  int result = -1;
  bool idle = true;
  bool takesAllInput = false;  // the windows outside it take no input meanwhile
};

struct WindowSystem {
  HWND nextHandle = 1;
  std::unordered_map<HWND, TWindow*> byHandle;
  std::vector<HWND> zorder;  // windows that are not children, bottom to top
  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  std::vector<TimerEntry> timers;
  std::vector<ModalLoop*> loops;
  HWND capture = 0, focus = 0, active = 0;
  HWND dragging = 0;  // a window moved by its caption
  TPoint dragOffset;
  HWND pressedButton = 0;  // caption close box held down
  HWND scrolling = 0;      // a window whose own scroll bar is held
  int scrollingBar = 0;    // SB_HORZ or SB_VERT
  // Set by the default command and enabler handlers: nobody took the command.
  bool commandFellThrough = false;
  bool enablerFellThrough = false;
  std::unordered_set<UINT> keysDown;  // every key held now
  TPoint cursor;
  bool lButton = false, rButton = false, shift = false, ctrl = false, alt = false;
  bool quit = false;
  int quitCode = 0;
  bool screenDirty = true;  // the whole screen is to be composed again
  TRect screenDamage;       // else this part of it (screen coordinates)
  void Damage(const TRect& r) { screenDamage = screenDamage | r; }
  long idleCount = 0;
  // Idle bookkeeping of one pass: how often the player's turn was held, and
  // whether some window's idle work was more than that.
  long idleHeldMarks = 0;
  bool idleWorked = false;
  // Calls a window's IdleAction and notes whether it did real work.
  bool CallIdle(TWindow* w, long idleCount);
  // Windows with a handler running, one entry for each handler, the innermost last
  // (storage kept if deleted meanwhile). Handlers nest only a few deep.
  std::vector<const void*> busy;
  bool Busy(const void* w) const { return std::find(busy.begin(), busy.end(), w) != busy.end(); }
  std::unordered_set<const void*> deferredFree;
  // Whether a window with a handler running was deleted meanwhile (its storage kept).
  bool Deleted(const void* w) const { return !deferredFree.empty() && deferredFree.count(w); }
  // Windows made with new (their storage), for the parent's destructor.
  std::unordered_set<const void*> heapWindows;
  // Every window object from its constructor to its destructor, with the serial
  // number it was made with (never given twice, unlike its storage): what a
  // WindowRef asks once some window has been deleted since it last asked.
  std::unordered_map<const TWindow*, uint64_t> living;
  uint64_t nextSerial = 1;
  struct TimedSource {
    int id;
    std::function<std::optional<uint32_t>()> next;
    std::function<void()> poll;
  };
  std::vector<TimedSource> timedSources;
  int nextSourceId = 1;
  std::mutex uiMutex;
  std::vector<std::function<void()>> uiCalls;

  static WindowSystem& Get();

  TWindow* Find(HWND h) const {
    auto it = byHandle.find(h);
    return it == byHandle.end() ? nullptr : it->second;
  }
  // Calls a window's handler with the message, keeping it alive meanwhile.
  LRESULT Dispatch(TWindow* w, const MSG& msg);
  // Delivers a message taken from the queue: the application and the window's
  // chain see it first.
  void Deliver(const MSG& msg);
  void RaiseInZOrder(TWindow* top);
  void Activate(TWindow* top, bool click);
  void RouteInput(const InputEvent& e);
  // Whether a window may take input now: no modal loop that takes all input
  // runs, or the window belongs to it or to a loop opened inside it.
  bool InputAllowed(TWindow* w) const;
  // The window of the innermost modal loop when some loop takes all input.
  TWindow* ModalInputWindow() const;
  void KillTimersOf(HWND h);
  void WindowGone(TWindow* w);
};

// The windows of a list taken for a walk whose calls may run a modal loop or
// deliver input, and so delete some of them on the way: each is null once it
// has been deleted (never a window made since at its storage).
class WindowList {
 public:
  explicit WindowList(const std::vector<TWindow*>& windows) : windows_(windows.begin(), windows.end()) {}
  size_t size() const { return windows_.size(); }
  // The i-th window, or null once it has been deleted.
  TWindow* operator[](size_t i) const { return windows_[i].Get(); }

 private:
  std::vector<WindowRef> windows_;
};

// Keeps a window's storage alive while one of its handlers runs (or a call of its
// own that sends it messages), and tells whether it was deleted meanwhile.
class BusyGuard {
 public:
  explicit BusyGuard(const void* w);
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  bool Deleted() const { return WindowSystem::Get().Deleted(w_); }

 private:
  const void* w_;
};

// Where the player can take a window again: the screen for a top-level
// window, its parent's client area (in the parent's client coordinates) for a
// child with a caption. Empty when the kit keeps no rule for the window (a
// child without a caption, or one whose parent has no client area yet).
TRect PlaceArea(const TWindow& w);
// Where the kit puts a window asked for at rectangle r in area: there when the
// whole of it fits, else moved in by the least amount; on an axis where it is
// larger than the area, its edge at the area's.
TPoint PlaceInArea(const TRect& r, const TRect& area);
// Where a window dragged by its caption to rectangle r stands: moved in by the
// least amount that keeps the whole height of its caption bar and at least
// kCaptionKept pixels of its free bar (FreeCaptionRect: left of the boxes
// drawn in it; all of a narrower one) in area, so that it can always be taken
// by its caption again.
inline constexpr int kCaptionKept = 32;
TPoint KeepCaptionInArea(const TWindow& w, const TRect& r, const TRect& area);

// A window's own scroll bars: the bar rectangle in window coordinates, the
// mouse on it, and the repeat timer's tick.
TRect WindowScrollBarRect(const TWindow& w, int bar);
void PressWindowScroll(TWindow& w, int bar, TPoint windowPoint);
void TrackWindowScroll(TWindow& w, TPoint windowPoint, bool release);
void RepeatWindowScroll(TWindow& w);
void DrawWindowScrollBars(TWindow& w);

class TFont;

// Frame metrics of the Windows 95 look.
namespace chrome {
inline constexpr int kCaption = 20;         // normal caption bar
inline constexpr int kSmallCaptionPercent = 58;
// A title keeps a row clear above and below it; the smallest face is 12 px, so
// a small caption is never lower than 12 + 2 rows of bar and its bottom line,
// whatever share of a normal caption it asks for.
inline constexpr int kSmallCaptionFace = 12;
inline constexpr int kCaptionTextMargin = 1;
int SmallCaptionHeight(int percent);  // of a caption asking for that share
inline constexpr int kThickFrame = 4;
inline constexpr int kDialogFrame = 3;
inline constexpr int kBorder = 1;
inline constexpr int kButtonW = 16, kButtonH = 14;  // caption buttons
// Border thickness on each side for the style.
int FrameThickness(uint32_t style);
// Where a screen point falls on a window's frame. Caption is anywhere on the
// caption bar but its close box: the minimise and maximise boxes do nothing, so
// a press on them takes the window as one on the rest of the bar does.
enum class Hit { None, Client, Caption, Close, Frame, MenuBar, HScroll, VScroll };
Hit HitTest(const TWindow& w, TPoint screen);
TRect CloseBoxRect(const TWindow& w);  // window coordinates; empty without one
// The caption's free bar: the caption bar left of the boxes drawn in it (the
// close box, and the minimise and maximise boxes where drawn, with the 2 px
// between and beside them), in window coordinates; empty without a caption.
// A drag keeps it in reach (KeepCaptionInArea) and the title is cut at it; a
// press takes the window by the rest of the caption bar too, all but the close
// box (HitTest).
TRect FreeCaptionRect(const TWindow& w);
void Draw(TWindow& w);
// The bold face a title is drawn in: the largest whose cell fits a bar of that
// height with a clear row above and below and whose text fits the width; the
// smallest (cut at the width) when none does.
const TFont& CaptionFont(int barHeight, int width, const char* title);
// Win95 raised 3D edge inside r.
void Bevel(Surface& s, const TRect& r, bool raised, bool deep = true);
void Fill(Surface& s, const TRect& r, uint32_t pixel);
inline constexpr uint32_t kFace = 0xC0C0C0, kShadow = 0x808080, kHilite = 0xFFFFFF, kDark = 0x000000;
inline constexpr uint32_t kActiveCaption = 0x000080, kInactiveCaption = 0x808080;
inline constexpr uint32_t kDesktop = 0x008080;
}  // namespace chrome
