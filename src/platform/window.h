// Windows: the tree of top-level windows, owned popups and children, with
// their geometry, state, retained pictures, painting and message handlers.
//
// A TWindow is made with its parent (the owner, for a popup), then Create()
// makes it exist on the screen. Deleting a window runs its destructors at once
// (which destroy it and delete its child windows made with new); when that
// happens while one of its own handlers runs, its storage is kept until the
// handler returns, so the handler can finish. A child that lives in a scope
// (a question on its asker's stack) or runs its own modal loop belongs to
// whoever made it: the parent's end only takes it off the parent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/surface.h"

class TDC;
class TMenu;
class TCommandEnabler;
struct WindowScrollBars;
class TModule;  // resources come from the content pack by id; the module is never needed

class TWindow {
 public:
  struct TWindowAttr {
    uint32_t Style = WS_CHILD | WS_VISIBLE;
    uint32_t ExStyle = 0;
    int X = 0, Y = 0, W = 0, H = 0;  // window rectangle: parent client (child) or screen
    int Id = 0;
    int AccelTable = 0;  // accelerator resource of a frame (0: none)
  };
  TWindowAttr Attr;

  explicit TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;
  // The pair frees a window deleted while one of its handlers still runs only
  // when that handler returns (window.cpp). Both stay out of line: with the new
  // inlined, GCC saw ::operator new paired with this delete and warned of a
  // mismatch (-Wmismatched-new-delete) although the two belong together.
  static void* operator new(std::size_t size);
  static void operator delete(void* p);

  // ---- Life ----------------------------------------------------------------------------
  // Makes the window exist (and its child objects' windows); false if its parent
  // does not exist yet.
  virtual bool Create();
  // Removes the window (and its children's) from the screen; the object stays.
  virtual void Destroy(int retVal = 0);
  virtual void SetupWindow();    // the window exists: creates the child windows
  virtual void CleanupWindow();  // the window is about to go
  bool IsWindow() const { return handle_ != 0; }
  HWND GetHandle() const { return handle_; }
  operator HWND() const { return handle_; }
  TWindow* GetParent() const { return parent_; }   // the window given as parent
  void SetParent(TWindow* parent);                 // before Create
  TWindow* GetOwner() const;                       // popups: the parent's top-level window
  TWindow* GetTopLevel();                          // this or the nearest non-child ancestor
  const TWindow* GetTopLevel() const;
  TWindow* GetRootOwner();                         // the top of the owner chain
  const std::vector<TWindow*>& Children() const { return children_; }  // every window made with this parent
  TWindow* ChildWithId(int id) const;              // searched at any depth
  int GetId() const { return Attr.Id; }
  bool IsChild() const { return (Attr.Style & WS_CHILD) != 0; }
  // Owned popups that come to exist with their parent's window (tooltips).
  virtual bool CreatedWithParent() const { return IsChild(); }
  static TWindow* FromHandle(HWND h);
  // The class of the window as the game names it (its C++ class), named once and kept.
  const std::string& GetClassName() const;

  // ---- Modal run -----------------------------------------------------------------------
  // Creates the window if needed, runs a nested message loop (idle processing
  // included) until CloseWindow(v), destroys the window and returns v; -1 if the
  // window could not be made or the loop could never end.
  virtual int Execute();
  // Closes the window when CanClose agrees: a modal window ends its loop with
  // retVal, any other is destroyed.
  virtual void CloseWindow(int retVal = 0);
  virtual bool CanClose();  // asks the child windows first
  bool IsModal() const { return modal_; }
  // While this window's modal loop runs, the windows outside it take no input
  // (as behind a system modal box): only it, the windows it owns and those of
  // the loops opened inside it. Every modal window does so unless its class
  // answers false: a wait that leaves the rest of the program live.
  virtual bool ModalTakesAllInput() const { return true; }
  // A window that takes part in whichever modal loop is innermost (the help):
  // it takes input while any loop runs, and the mouse over it even while
  // another window holds the capture. Closing it gives the windows beneath
  // their input back.
  virtual bool JoinsModalLoops() const { return false; }

  // ---- Messages ------------------------------------------------------------------------
  LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0);
  bool PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0);
  // Seen before a queued message for this window (or a child of it) is dispatched;
  // true consumes it.
  virtual bool PreProcessMsg(MSG& msg);
  // Idle processing: asks the child windows; true asks for more idle time.
  virtual bool IdleAction(long idleCount);
  // Every message arrives here; it calls the handlers below.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultProcessing();  // inside a handler: the default for the current message
  // Alt+F4 pressed in a window: by default (DefWindowProc) the close path of the
  // top of its owner chain; swallowed when the window, or one it lies in up to
  // its top-level window, answers true.
  virtual bool SwallowsAltF4() const { return false; }

  // Painting. Paint gets a DC clipped to the invalid part of the client area.
  virtual void Paint(TDC& dc, bool erase, TRect& rect);
  // Default: fills the client area with the background colour; returns true.
  virtual bool EvEraseBkgnd(TDC& dc);

  virtual void EvLButtonDown(UINT modKeys, const TPoint& point);
  virtual void EvLButtonUp(UINT modKeys, const TPoint& point);
  virtual void EvRButtonDown(UINT modKeys, const TPoint& point);
  virtual void EvRButtonUp(UINT modKeys, const TPoint& point);
  virtual void EvMouseMove(UINT modKeys, const TPoint& point);
  virtual void EvKeyDown(UINT key, UINT repeatCount, UINT flags);
  virtual void EvKeyUp(UINT key, UINT repeatCount, UINT flags);
  virtual void EvChar(UINT key, UINT repeatCount, UINT flags);
  virtual void EvSysKeyDown(UINT key, UINT repeatCount, UINT flags);
  virtual void EvSysKeyUp(UINT key, UINT repeatCount, UINT flags);
  virtual void EvTimer(UINT timerId);
  virtual void EvMove(const TPoint& clientOrigin);
  virtual void EvSize(UINT sizeType, const TSize& size);
  virtual LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode);
  virtual void EvSysCommand(UINT cmdType, const TPoint& point);
  virtual void EvClose();
  virtual void EvDestroy();
  virtual void EvActivate(UINT active, bool minimized, HWND other);
  virtual void EvSetFocus(HWND lost);
  virtual void EvKillFocus(HWND gets);
  virtual void EvCaptureChanged(HWND newCapture);
  virtual void EvShowWindow(bool show, UINT status);
  virtual void EvPaletteChanged(HWND changer);
  virtual bool EvQueryNewPalette();
  // Scroll notifications: from the window's own bars (ctl 0) or a scroll bar control.
  virtual void EvHScroll(UINT scrollCode, UINT thumbPos, HWND hWndCtl);
  virtual void EvVScroll(UINT scrollCode, UINT thumbPos, HWND hWndCtl);
  // A move about to happen (in the parent's client coordinates for a child,
  // else on the screen); the handler may change it. What the kit keeps of its
  // answer: see SetPlace (and an MDI sheet's activation, which offers
  // SWP_NOMOVE | SWP_NOSIZE, reads only SWP_NOZORDER).
  virtual void EvWindowPosChanging(WINDOWPOS& windowPos);
  virtual void EvGetMinMaxInfo(MINMAXINFO& info);
  // The program became the active one, or stopped being it. The default, on
  // the application's main window, tells the application.
  virtual void EvActivateApp(bool active, uint32_t threadId);
  // A menu item about to be shown: the default leaves it as it is.
  virtual void EvCommandEnable(TCommandEnabler& ce);

  // ---- State and geometry --------------------------------------------------------------
  bool ShowWindow(int cmd);  // returns whether it was visible
  void Show(int cmd) { ShowWindow(cmd); }
  bool IsWindowVisible() const;  // visible itself and every parent
  bool EnableWindow(bool enable);  // returns whether it was disabled
  bool IsWindowEnabled() const;
  void MoveWindow(int x, int y, int w, int h, bool repaint = false);
  void MoveWindow(const TRect& r, bool repaint = false) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }
  bool SetWindowPos(HWND after, int x, int y, int w, int h, uint32_t flags);
  void BringWindowToTop();
  TRect GetWindowRect() const;  // screen coordinates
  TRect GetClientRect() const;  // (0, 0, width, height) of the client area
  void ClientToScreen(TPoint& p) const { p = MapToScreen(p); }
  void ScreenToClient(TPoint& p) const { p = MapToClient(p); }
  TPoint MapToScreen(TPoint client) const;
  TPoint MapToClient(TPoint screen) const;
  // Where the client area sits inside the window rectangle.
  TRect ClientRectInWindow() const;
  // The window rectangle a client area of this size needs with the current style.
  TSize WindowSizeForClient(TSize client) const;

  // Title text (Shift-JIS bytes).
  void SetCaption(const char* title);
  void SetWindowText(const char* title) { SetCaption(title); }
  const char* GetCaption() const { return title_.c_str(); }
  int GetWindowText(char* buf, int size) const;
  int GetWindowTextLength() const { return int(title_.size()); }

  // Input state.
  TWindow* SetFocus();  // returns the window that had the focus
  static TWindow* GetFocus();
  void SetCapture();
  static void ReleaseCapture();
  static TWindow* GetCapture();
  static TWindow* GetActiveWindow();
  void SetActiveWindow();

  // Painting.
  void Invalidate(bool erase = true);
  void InvalidateRect(const TRect& r, bool erase = true);  // client coordinates
  void Validate();
  void UpdateWindow();  // paints now if anything is invalid
  bool HasUpdate() const { return !update_.IsEmpty(); }
  void SetBkgndColor(TColor c) { bkgnd_ = c; hasBkgnd_ = true; }
  void SetNoBkgnd() { hasBkgnd_ = false; }
  TColor GetBkgndColor() const { return bkgnd_; }

  // Timers: WM_TIMER with the id every `ms` milliseconds; one pending tick at
  // most, never caught up. Setting an id again restarts it.
  bool SetTimer(UINT id, UINT ms);
  bool KillTimer(UINT id);

  // Message box owned by this window (platform/msgbox.h).
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

  // ---- Window scroll bars (WS_HSCROLL, WS_VSCROLL) -----------------------------------------
  // A bar shows while its style bit is set and its range is larger than its
  // page (a page of 0 means the bar always shows); a bar that appears or
  // disappears changes the client size (WM_SIZE).
  int SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw = true);
  bool GetScrollInfo(int bar, SCROLLINFO& info) const;
  int SetScrollPos(int bar, int pos, bool redraw = true);  // returns the old position
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int minPos, int maxPos, bool redraw = true);
  void GetScrollRange(int bar, int& minPos, int& maxPos) const;
  bool HasScrollBar(int bar) const;  // shown now
  WindowScrollBars& ScrollBars();    // inside the window kit
  // Moves the client picture by (dx, dy) and invalidates the uncovered strips.
  void ScrollWindow(int dx, int dy);

  // ---- Frame look ----------------------------------------------------------------------
  // Height of the caption bar (0 without WS_CAPTION).
  virtual int CaptionHeight() const;
  // Height of the menu bar (frames with a menu).
  virtual int MenuBarHeight() const { return 0; }
  // Whether the caption shows the active colours.
  virtual bool CaptionLooksActive() const;
  // The window's system menu (WS_SYSMENU): Restore, Move, Size, Minimise,
  // Maximise, a separator and Close at position 6. Greying Close also greys the
  // caption's close box.
  TMenu* GetSystemMenu(bool revert = false);
  // Icon and cursor resources by id (the cursor shows while the pointer is over
  // the window; 0 is the standard arrow).
  void SetIcon(TModule* module, int iconResId) { (void)module, iconId_ = iconResId; }
  void SetIconSm(TModule* module, int iconResId) { (void)module, iconSmId_ = iconResId; }
  int GetIconId() const { return iconSmId_ ? iconSmId_ : iconId_; }
  bool SetCursor(TModule* module, int cursorResId);
  int GetCursorId() const { return cursorId_; }
  // Close is greyed in the system menu (the close box then does nothing).
  bool CloseBoxGreyed() const;
  // The retained picture of the whole window (frame and client), filled with
  // the background and the frame drawn when first asked for after the window
  // was made or sized.
  Surface& GetSurface() {
    FillSurface();
    return surface_;
  }
  const Surface& GetSurface() const {
    const_cast<TWindow*>(this)->FillSurface();
    return surface_;
  }
  // Draws the frame and caption into the retained picture.
  void DrawChrome();

 protected:
  TWindow* parent_;
  std::string title_;

 private:
  friend struct WindowSystem;
  friend class WindowRef;
  void Link();
  void Unlink();
  void CreateChildren();
  // Why a window's rectangle is set; each reason takes the kit's rule for it.
  enum class PlaceWhy {
    Made,     // Create: where it was put beforehand
    Shown,    // shown after being hidden
    Moved,    // MoveWindow, SetWindowPos: the program's own move
    Dragged,  // the player's caption drag
    ParentSized,  // a child whose parent's client area was sized
  };
  // The one way a window's rectangle is set once it exists. A shown window is
  // kept where the player can take it again (PlaceArea): whole when it is made
  // or the program places it, by its caption when the player drags it, when it
  // is shown again where it stood or when its parent's client was sized. A
  // window placed while hidden is placed whole when it comes to show.
  // The window's own WM_WINDOWPOSCHANGING hears the move before it is made: the
  // program's (Moved) and the player's (Dragged) as asked, before the rule; the
  // kit's own (Made, Shown, ParentSized, asked being where it stands) once the
  // rule has moved it, with SWP_NOSIZE, and not at all when the rule leaves it
  // where it stands. Of the answer the kit keeps the position, the size unless
  // SWP_NOSIZE was offered, and of the flags only SWP_NOZORDER, read for the
  // program's and the player's moves (cleared: the window is raised); the
  // other flags are not read, SWP_NOMOVE and SWP_NOSIZE set by the handler
  // included. The rule is then applied to the answer again. WM_SIZE and
  // WM_MOVE tell the window what changed.
  void SetPlace(TRect asked, PlaceWhy why);
  // The window rectangle as Attr holds it: in the parent's client coordinates
  // for a child, on the screen for any other.
  TRect Placed() const { return {Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H}; }
  // A child with a caption keeps its caption in this window's client area
  // when that is sized.
  void KeepChildCaptions();
  void ResizeSurface();
  void FillSurface();
  void NotifyMoved(bool moved, bool sized);
  void EvPaint();
  void UpdateScrollBars(const TRect& clientBefore);
  // Whether the destructor deletes this child: made with new and not in a modal run.
  bool DeletedWithParent() const;

  const uint64_t serial_;  // which window this is: never given twice, unlike its storage
  HWND handle_ = 0;
  std::vector<TWindow*> children_;
  bool modal_ = false;
  // Put at a place while hidden (or made hidden): placed whole when shown.
  bool placePending_ = true;
  Surface surface_;
  bool surfaceStale_ = false;  // sized since last filled: filled when next used
  bool chromeLookedActive_ = false;  // the caption's look when the chrome was last drawn
  TRect update_;  // client coordinates
  bool erasePending_ = false;
  TColor bkgnd_ = TColor::White;
  bool hasBkgnd_ = true;
  const MSG* current_ = nullptr;  // the message being handled, for DefaultProcessing
  std::unique_ptr<WindowScrollBars> scroll_;  // window scroll bars, made when first set
  std::unique_ptr<TMenu> systemMenu_;
  int iconId_ = 0, iconSmId_ = 0, cursorId_ = 0;
  // GetClassName's answer, and the class it was made for: a window asked while
  // its own constructor ran is named again once it is whole.
  mutable std::string className_;
  mutable const std::type_info* classNamed_ = nullptr;
};

// A weak reference to a window: taken of a window, it answers that window as
// long as the object lives, and null once it has been deleted (never a window
// made since at the freed one's storage). For whoever keeps a window across a
// wait or a call that may delete it; whether it still shows on the screen is
// its handle's question (IsWindow). While no window at all has been deleted
// since it was last asked, it answers without a look-up.
class WindowRef {
 public:
  WindowRef() = default;
  explicit WindowRef(TWindow* w) : w_(w), serial_(w ? w->serial_ : 0), deletions_(deleted_) {}
  TWindow* Get() const { return deletions_ == deleted_ ? w_ : Recheck(); }

 private:
  friend class TWindow;
  TWindow* Recheck() const;  // some window was deleted since it was last asked
  static uint64_t deleted_;  // windows deleted so far
  TWindow* w_ = nullptr;
  uint64_t serial_ = 0;
  mutable uint64_t deletions_ = 0;  // windows deleted so far when it was last asked
};

// The screen: every window in z-order, composed into one picture.
void ComposeScreen(Surface& screen);
// The same for one area of a screen composed before (the whole of it when the
// screen's size has changed since).
void ComposeScreen(Surface& screen, const TRect& area);
// The topmost visible window under a screen point (a child at any depth), or null.
TWindow* WindowFromPoint(TPoint screen);
// The parts of a screen area where visible top-level window w shows: the area
// less the windows in front of it (a click-through one such as a tooltip left out).
std::vector<TRect> ShownParts(const TWindow& w, const TRect& area);
// Visible top-level windows from bottom to top.
std::vector<TWindow*> TopLevelWindows();
// Every existing top-level window, hidden ones included, from bottom to top.
std::vector<TWindow*> AllTopLevelWindows();
// How many windows have been made so far (handles are never given twice).
uint32_t WindowsMade();
// Destroys and forgets every window, timer and queued message (for tests).
void ResetWindowSystem();
