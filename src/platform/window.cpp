// Windows: life, tree, geometry and state.
#include "platform/window.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <utility>

#include "platform/app.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/scroll_state.h"
#include "platform/scrollbar.h"
#include "platform/platform.h"
#include "platform/termination.h"
#include "platform/window_system.h"

namespace {
// Keeps the program's windows as a tree of TWindow objects and gives those objects on-screen
// windows known by handle. Create registers a handle and sets up children, Destroy tears the tree
// down and ends in WindowGone, and Dispatch turns a message into an Ev handler that falls back on
// DefWindowProc. The shared state (handles, z-order, focus, capture, timers) sits in the one
// WindowSystem. Handlers may shut or delete the very window being worked on, so methods hold a
// BusyGuard, which keeps the storage alive, and look at guard.Deleted() and handle_ again after
// sending. Place changes go through SetPlace, which fits them to the screen or the parent before
// the window is told.
const int kDefaultX = 40, kDefaultY = 30, kDefaultW = 640, kDefaultH = 480;

// The walk goes on past a top-level window to the one it was made with, so focus inside an owned
// popup also counts as focus inside its owner. A null w answers false.
bool IsDescendantOrSelf(TWindow* w, TWindow* of) {
  for (; w; w = w->GetParent())
    if (w == of) return true;
  return false;
}

// Whether Alt+F4 pressed in w is swallowed: w or a window it lies in, up to
// its top-level window, says so (a popup or frame whose control has the focus).
bool InSwallowingWindow(const TWindow& w) {
  // Stops after the first window that is not a child: an owner's wish to swallow the key does not
  // reach its popups.
  for (const TWindow* a = &w; a; a = a->IsChild() ? a->GetParent() : nullptr)
    if (a->SwallowsAltF4()) return true;
  return false;
}

// v moved into lo..hi; lo when the range is empty.
int Within(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

// An empty rectangle means that no placing rule applies: SetPlace then leaves the asked place as
// it is. That is the answer for a child without a caption or one whose parent has no window yet.
// Other children are held to the parent's client area, top-level windows to the screen.
TRect PlaceArea(const TWindow& w) {
  if (!w.IsChild()) return TRect(TPoint(0, 0), ScreenSize());
  const TWindow* parent = w.GetParent();
  if (w.CaptionHeight() == 0 || !parent || !parent->IsWindow()) return {};
  return parent->GetClientRect();
}

// Moves the rectangle without resizing it. In an area 0..800, a window 200 wide asked at 700 goes
// to 600. One 1000 wide has the empty range 0..-200, so Within gives 0 and its left edge stays in
// view; the top works the same way.
TPoint PlaceInArea(const TRect& r, const TRect& area) {
  return {Within(r.left, area.left, area.right - std::max(0, r.Width())),
          Within(r.top, area.top, area.bottom - std::max(0, r.Height()))};
}

TPoint KeepCaptionInArea(const TWindow& w, const TRect& r, const TRect& area) {
  // The bar is in the window's own coordinates, so the bounds below are turned into bounds for the
  // window's corner. With an area 0..800, a bar from 4 to 104 and 40 to keep, left may run from
  // 0+40-104 = -64 to 800-40-4 = 756. At -64 the bar ends at 40, so 40 of it still show.
  // Vertically the whole bar must fit.
  const TRect bar = chrome::FreeCaptionRect(w);
  if (bar.IsEmpty()) return r.TopLeft();
  const int kept = std::min(kCaptionKept, bar.Width());
  return {Within(r.left, area.left + kept - bar.right, area.right - kept - bar.left),
          Within(r.top, area.top - bar.top, area.bottom - bar.bottom)};
}

WindowSystem& WindowSystem::Get() {
  // Built on the first call, so a window made during static initialisation finds it ready.
  static WindowSystem ws;
  return ws;
}

BusyGuard::BusyGuard(const void* w) : w_(w) { WindowSystem::Get().busy.push_back(w_); }

BusyGuard::~BusyGuard() {
  auto& ws = WindowSystem::Get();
  // Guards live on the stack: this one is the innermost.
  ws.busy.pop_back();
  // A window may be guarded several times at once. Its memory goes back when the last guard on
  // that address leaves, and only if operator delete put it aside meanwhile. The destructor has
  // run by then, so raw storage is released here, not an object.
  if (!ws.deferredFree.empty() && !ws.Busy(w_) && ws.deferredFree.erase(w_)) ::operator delete(const_cast<void*>(w_));
}

uint64_t WindowRef::deleted_ = 0;

// The address alone is not enough: a new window may be allocated where a deleted one stood. The
// serial given at construction tells the two apart, so an old reference answers null and not the
// newcomer.
TWindow* WindowRef::Recheck() const {
  if (!w_) return nullptr;
  const auto& living = WindowSystem::Get().living;
  const auto it = living.find(w_);
  if (it == living.end() || it->second != serial_) return nullptr;
  deletions_ = deleted_;  // it stood after every deletion so far
  return w_;
}

void* TWindow::operator new(std::size_t size) {
  void* p = ::operator new(size);
  // The record lets DeletedWithParent tell windows made with new from those on a stack or inside
  // another object.
  WindowSystem::Get().heapWindows.insert(p);
  return p;
}

void TWindow::operator delete(void* p) {
  auto& ws = WindowSystem::Get();
  ws.heapWindows.erase(p);
  // The destructor is done, but a method of this window is still on the call stack under a
  // BusyGuard. The storage is handed to the outermost guard, which frees it on leaving.
  if (ws.Busy(p)) {
    ws.deferredFree.insert(p);
    return;
  }
  ::operator delete(p);
}

TWindow::TWindow(TWindow* parent, const char* title, TModule*)
    : parent_(parent), title_(title ? title : ""), serial_(WindowSystem::Get().nextSerial++) {
  auto& ws = WindowSystem::Get();
  // Registered before it joins the parent's list, with the serial that WindowRef compares. The
  // window has no handle until Create runs.
  ws.living.emplace(this, serial_);
  if (parent_) parent_->children_.push_back(this);
}

TWindow::~TWindow() {
  // From here on a reference to this window answers null.
  auto& ws = WindowSystem::Get();
  ws.living.erase(this);
  ++WindowRef::deleted_;
  // Virtual calls made from a destructor reach this class's versions, so a CleanupWindow
  // overridden in a derived class does not run from here. A class that needs its own clean-up must
  // be destroyed before its destructor ends.
  if (IsWindow()) Destroy();
  // Only the children made with new go with the window; the others (a question
  // on its asker's stack, a window whose modal run still has to return) are
  // their makers' to free: they are only taken off this window.
  while (!children_.empty()) {
    TWindow* c = children_.back();
    if (c->DeletedWithParent()) {
      // The child's destructor takes it out of children_ through its parent_, which is what moves
      // this loop on; popping here as well would drop a sibling.
      delete c;
    } else {
      children_.pop_back();
      // Without this the child's own destructor, or a walk up from it, would reach into the parent
      // already gone.
      c->parent_ = nullptr;
    }
  }
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
}

bool TWindow::DeletedWithParent() const {
  // The cast yields the address of the complete object, which is what operator new recorded. With
  // several base classes a plain this could differ from it and the lookup would miss.
  return !modal_ && WindowSystem::Get().heapWindows.count(dynamic_cast<const void*>(this));
}

// Changes the tree alone: the handle, the style and the place stay as they are, and no message is
// sent. The window joins the end of the new parent's list, which is the top among its siblings.
void TWindow::SetParent(TWindow* parent) {
  if (parent == parent_) return;
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

TWindow* TWindow::FromHandle(HWND h) { return WindowSystem::Get().Find(h); }

const std::string& TWindow::GetClassName() const {
  const std::type_info& type = typeid(*this);
  // The cache is tied to the type and not just filled once, because typeid gives the base class
  // while a constructor or destructor of that base runs. A name asked for early is thus replaced
  // once the object is complete.
  if (classNamed_ == &type) return className_;
  int status = 0;
  // The demangler returns a malloc'ed buffer, hence free as the deleter. If it fails, the raw type
  // name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  className_ = status == 0 && name ? name.get() : type.name();
  classNamed_ = &type;
  return className_;
}

// A popup's parent may be a control deep inside a frame; the owner is the top-level window around
// that control. Children have none.
TWindow* TWindow::GetOwner() const {
  if (IsChild() || !parent_) return nullptr;
  return parent_->GetTopLevel();
}

// as_const picks the const overload; without it this method would call itself for ever.
TWindow* TWindow::GetTopLevel() { return const_cast<TWindow*>(std::as_const(*this).GetTopLevel()); }

const TWindow* TWindow::GetTopLevel() const {
  const TWindow* w = this;
  while (w->IsChild() && w->parent_) w = w->parent_;
  return w;
}

// Climbs from owner to owner: a box owned by a dialog that is owned by the main frame answers the
// main frame.
TWindow* TWindow::GetRootOwner() {
  TWindow* w = GetTopLevel();
  while (TWindow* o = w->GetOwner()) w = o;
  return w;
}

// Depth first, in list order: a match nested in an early child comes before a later direct child.
// A popup is not matched itself, but its children are searched.
TWindow* TWindow::ChildWithId(int id) const {
  for (TWindow* c : children_) {
    if (c->IsChild() && c->Attr.Id == id) return c;
    if (TWindow* d = c->ChildWithId(id)) return d;
  }
  return nullptr;
}

// ---- Life ----------------------------------------------------------------------------------

bool TWindow::Create() {
  if (handle_) return true;
  auto& ws = WindowSystem::Get();
  if (IsChild() && (!parent_ || !parent_->IsWindow())) {
    if (parent_) return false;
    Attr.Style &= ~WS_CHILD;  // a child without a parent lives on the screen
  }
  // The default in X decides for Y too, whatever Y holds; W does the same for H.
  if (Attr.X == CW_USEDEFAULT) Attr.X = kDefaultX, Attr.Y = kDefaultY;
  if (Attr.W == CW_USEDEFAULT) Attr.W = kDefaultW, Attr.H = kDefaultH;
  handle_ = ws.nextHandle++;
  ws.byHandle[handle_] = this;
  // Only top-level windows stand in zorder, whose back is the top of the screen. Children are
  // ordered by their parent's children_ list.
  if (!IsChild()) ws.zorder.push_back(handle_);
  ResizeSurface();
  update_ = GetClientRect();
  erasePending_ = true;
  {
    // The set-up, or the first size and move it is told of, may delete it.
    BusyGuard guard(dynamic_cast<const void*>(this));
    SetupWindow();
    if (guard.Deleted() || !handle_) return false;
    // Made visible, it shows where the player can take it from the start.
    placePending_ = true;
    SetPlace(Placed(), PlaceWhy::Made);
    if (guard.Deleted() || !handle_) return false;
    // SetPlace stays silent for a window just made, so this is where the first WM_SIZE and WM_MOVE
    // are sent, once, with the final place.
    NotifyMoved(true, true);
    if (guard.Deleted() || !handle_) return false;
  }
  // Activation comes last: it sends messages and may set the focus, which should find a window
  // that is set up and placed.
  if ((Attr.Style & WS_VISIBLE) && !IsChild()) ws.Activate(this, false);
  ws.screenDirty = true;
  return true;
}

void TWindow::SetupWindow() { CreateChildren(); }

void TWindow::CreateChildren() {
  // Children made before this window existed get their windows now; owned
  // popups are created by their own Create calls. A child's set-up may wait
  // (a box), and what is shut meanwhile is passed over.
  const WindowList kids(children_);
  for (size_t i = 0; i < kids.size(); ++i)
    if (TWindow* c = kids[i]; c && c->parent_ == this && c->CreatedWithParent() && !c->IsWindow()) c->Create();
}

void TWindow::CleanupWindow() {}

void TWindow::Destroy(int retVal) {
  // Makes a second call harmless, including one from a handler inside an outer Destroy: the inner
  // call finishes the work and the outer one stops when it finds no handle_.
  if (!handle_) return;
  auto& ws = WindowSystem::Get();
  BusyGuard guard(dynamic_cast<const void*>(this));
  // Ends the loop in Execute with retVal, which has no use for a window that is not modal.
  if (modal_) EndModal(this, retVal);
  CleanupWindow();
  SendMessage(WM_DESTROY);
  // The handlers on the way may wait or shut windows (this one too): each
  // window is looked up by its handle when its turn comes.
  const auto gone = [&] { return guard.Deleted() || !handle_; };
  if (gone()) return;
  // Children go while this window still has its handle, so their clean-up can use the parent.
  // Handles are copied first because a handler may change children_ during the walk.
  std::vector<HWND> kids;
  for (TWindow* c : children_)
    if (c->IsWindow()) kids.push_back(c->handle_);
  for (HWND h : kids)
    if (TWindow* c = ws.Find(h)) c->Destroy();
  if (gone()) return;
  // Owned popups of this window made with another parent go too.
  std::vector<HWND> owned;
  // byHandle loses entries as windows are destroyed, so the handles are gathered before the first
  // Destroy. GetOwner also finds popups whose parent is some child of this window.
  for (auto& [h, w] : ws.byHandle)
    if (!w->IsChild() && w->GetOwner() == this) owned.push_back(h);
  for (HWND h : owned)
    if (TWindow* w = ws.Find(h)) w->Destroy();
  if (gone()) return;
  ws.WindowGone(this);
  if (TApplication* app = TApplication::Current(); app && app->GetMainWindow() == this) PostQuitMessage(0);
}

// Takes the handle out of the shared state, sending nothing until the very end. Queued messages
// and timers for it are dropped, so none can arrive later. The focus is tested before byHandle
// loses the entry, since Find could not resolve the window afterwards.
void WindowSystem::WindowGone(TWindow* w) {
  HWND h = w->handle_;
  KillTimersOf(h);
  if (capture == h) capture = 0;
  if (dragging == h) dragging = 0;
  if (pressedButton == h) pressedButton = 0;
  if (scrolling == h) scrolling = 0;
  if (TWindow* f = Find(focus); f && IsDescendantOrSelf(f, w)) focus = 0;
  posted.erase(std::remove_if(posted.begin(), posted.end(), [h](const MSG& m) { return m.hwnd == h; }), posted.end());
  zorder.erase(std::remove(zorder.begin(), zorder.end(), h), zorder.end());
  byHandle.erase(h);
  w->handle_ = 0;
  w->update_ = {};
  w->surface_.Resize(0, 0);
  w->surfaceStale_ = false;
  screenDirty = true;
  if (active == h) {
    active = 0;
    // Walks from the top of the z-order down, so the uppermost visible and enabled window takes
    // over. The search runs after the handle left zorder, so it cannot pick the window that is
    // going.
    for (auto it = zorder.rbegin(); it != zorder.rend(); ++it)
      if (TWindow* t = Find(*it); t && t->IsWindowVisible() && t->IsWindowEnabled()) {
        Activate(t, false);
        break;
      }
  }
}

// ---- Modal run -----------------------------------------------------------------------------

int TWindow::Execute() {
  BusyGuard guard(dynamic_cast<const void*>(this));
  // -1 tells that no window could be made, and no loop was run.
  if (!IsWindow() && !Create()) return -1;
  HWND h = handle_;
  modal_ = true;
  int result = RunModalLoop(this, true);
  if (guard.Deleted()) return result;  // deleted meanwhile
  // Cleared before Destroy, which would otherwise call EndModal for a loop that has already
  // returned.
  modal_ = false;
  // The handle is compared because the window may have been destroyed and created again during the
  // loop; a new window under another handle is left alone.
  if (handle_ == h && IsWindow()) Destroy(result);
  return result;
}

// A modal window is not destroyed here: EndModal lets the loop return, and Execute then destroys
// it with the result. Others are destroyed at once. A refusal from CanClose leaves everything as
// it was.
void TWindow::CloseWindow(int retVal) {
  BusyGuard guard(dynamic_cast<const void*>(this));
  const HWND h = handle_;
  if (!CanClose()) return;
  // A question asked on the way may have shut this window already.
  if (guard.Deleted() || handle_ != h) return;
  if (modal_)
    EndModal(this, retVal);
  else
    Destroy(retVal);
}

bool TWindow::CanClose() {
  // A child's answer may run a modal loop (the closing question) in which the
  // player shuts windows, this one's children among them: a child shut meanwhile
  // has nothing left to ask, and a window deleted meanwhile cannot be closed.
  BusyGuard guard(dynamic_cast<const void*>(this));
  if (guard.Deleted()) return false;
  const WindowList kids(children_);
  for (size_t i = 0; i < kids.size(); ++i) {
    TWindow* c = kids[i];
    if (!c || c->parent_ != this || !c->IsWindow()) continue;
    // The child's storage stays while it answers, even if it goes meanwhile.
    BusyGuard asked(dynamic_cast<const void*>(c));
    // The first refusal ends the round, so later children are not asked.
    if (!c->CanClose() || guard.Deleted()) return false;
  }
  return true;
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT TWindow::SendMessage(UINT msg, WPARAM wp, LPARAM lp) { return ::SendMessage(handle_, msg, wp, lp); }

bool TWindow::PostMessage(UINT msg, WPARAM wp, LPARAM lp) { return ::PostMessage(handle_, msg, wp, lp); }

bool TWindow::PreProcessMsg(MSG&) { return false; }

bool TWindow::IdleAction(long idleCount) {
  if (children_.empty()) return false;
  bool more = false;
  auto& ws = WindowSystem::Get();
  const void* self = dynamic_cast<const void*>(this);
  const WindowList kids(children_);
  for (size_t i = 0; i < kids.size(); ++i) {
    // A child deleted (or taken elsewhere) by an earlier sibling's idle work is skipped.
    TWindow* c = kids[i];
    if (!c || c->parent_ != this) continue;
    // The |= does not short-circuit: a child that asks for more idle time does not keep its
    // siblings from their turn.
    more |= ws.CallIdle(c, idleCount);
    if (ws.Deleted(self)) break;
  }
  return more;
}

LRESULT WindowSystem::Dispatch(TWindow* w, const MSG& msg) {
  const void* self = dynamic_cast<const void*>(w);
  BusyGuard guard(self);
  // Messages nest, since a handler may send another one to the same window. The outer message is
  // put back afterwards so that DefaultProcessing in the outer handler still sees its own.
  const MSG* prev = w->current_;
  w->current_ = &msg;
  LRESULT r = w->WindowProc(msg.message, msg.wParam, msg.lParam);
  if (!Deleted(self)) w->current_ = prev;
  return r;
}

// Works on the message as it was dispatched, not on the arguments of the Ev handler. An override
// that calls its base with changed values therefore does not change the default answer. Outside a
// dispatch there is no message and the answer is 0.
LRESULT TWindow::DefaultProcessing() {
  if (!current_) return 0;
  return DefWindowProc(current_->message, current_->wParam, current_->lParam);
}

LRESULT TWindow::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SYSKEYDOWN:
      if (wp == VK_F4 && (lp & KF_ALTDOWN_LPARAM) && !InSwallowingWindow(*this)) {
        // The close request goes to the close path of the program's main frame.
        if (TWindow* root = GetRootOwner()) root->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of its code: 0xF063 masks to 0xF060,
      // which is SC_CLOSE.
      if ((wp & 0xFFF0) == SC_CLOSE) SendMessage(WM_CLOSE);
      return 0;
    case WM_ACTIVATEAPP:
      if (TApplication* app = TApplication::Current(); app && app->GetMainWindow() == this)
        app->EvActivateApp(wp != 0, uint32_t(lp));
      return 0;
    case WM_CLOSE: {
      TApplication* app = TApplication::Current();
      // The main window asks the application whether it may close, and its Destroy posts the quit
      // message. Other windows ask themselves and their children through CloseWindow.
      if (app && app->GetMainWindow() == this) {
        // While a modal run stands (a question, a dialog, a wait) the program is not
        // asked to close: the run is answered first, and the request is not kept.
        if (ModalDepth() > 0) return 0;
        // The closing question may end with this window shut already.
        const HWND h = handle_;
        if (app->CanClose() && !WindowSystem::Get().Deleted(dynamic_cast<const void*>(this)) && handle_ == h)
          Destroy();
      } else {
        CloseWindow();
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Unpacks wp and lp into the arguments of one handler per message. The handlers are virtual entry
// points whose base versions mostly come back to DefWindowProc through DefaultProcessing.
LRESULT TWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  const TPoint pt = PointFromLParam(lp);
  const UINT keys = UINT(wp);
  switch (msg) {
    case WM_LBUTTONDOWN: EvLButtonDown(keys, pt); return 0;
    case WM_LBUTTONUP: EvLButtonUp(keys, pt); return 0;
    case WM_RBUTTONDOWN: EvRButtonDown(keys, pt); return 0;
    case WM_RBUTTONUP: EvRButtonUp(keys, pt); return 0;
    case WM_MOUSEMOVE: EvMouseMove(keys, pt); return 0;
    case WM_KEYDOWN: EvKeyDown(UINT(wp), UINT(LOWORD(lp)), UINT(HIWORD(lp))); return 0;
    case WM_KEYUP: EvKeyUp(UINT(wp), UINT(LOWORD(lp)), UINT(HIWORD(lp))); return 0;
    case WM_CHAR: EvChar(UINT(wp), UINT(LOWORD(lp)), UINT(HIWORD(lp))); return 0;
    case WM_SYSKEYDOWN: EvSysKeyDown(UINT(wp), UINT(LOWORD(lp)), UINT(HIWORD(lp))); return 0;
    case WM_SYSKEYUP: EvSysKeyUp(UINT(wp), UINT(LOWORD(lp)), UINT(HIWORD(lp))); return 0;
    case WM_TIMER:
      // This timer id is reserved in windows other than scroll bars: it repeats the scrolling of
      // the window's own bars and does not reach EvTimer. A scroll bar control gets it through its
      // own EvTimer.
      if (UINT(wp) == ScrollState::kRepeatTimer && !dynamic_cast<TScrollBar*>(this)) {
        RepeatWindowScroll(*this);
        return 0;
      }
      EvTimer(UINT(wp));
      return 0;
    case WM_HSCROLL: EvHScroll(UINT(LOWORD(wp)), UINT(HIWORD(wp)), HWND(lp)); return 0;
    case WM_VSCROLL: EvVScroll(UINT(LOWORD(wp)), UINT(HIWORD(wp)), HWND(lp)); return 0;
    case WM_WINDOWPOSCHANGING: EvWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lp)); return 0;
    case WM_GETMINMAXINFO: EvGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lp)); return 0;
    case WM_ACTIVATEAPP: EvActivateApp(wp != 0, uint32_t(lp)); return 0;
    case WM_MOVE: EvMove(pt); return 0;
    case WM_SIZE: EvSize(UINT(wp), TSize(LOWORD(lp), HIWORD(lp))); return 0;
    case WM_COMMAND: return EvCommand(UINT(LOWORD(wp)), HWND(lp), UINT(HIWORD(wp)));
    case WM_SYSCOMMAND: EvSysCommand(UINT(wp), pt); return 0;
    case WM_CLOSE: EvClose(); return 0;
    case WM_DESTROY: EvDestroy(); return 0;
    case WM_ACTIVATE: EvActivate(UINT(LOWORD(wp)), HIWORD(wp) != 0, HWND(lp)); return 0;
    case WM_SETFOCUS: EvSetFocus(HWND(wp)); return 0;
    case WM_KILLFOCUS: EvKillFocus(HWND(wp)); return 0;
    case WM_CAPTURECHANGED: EvCaptureChanged(HWND(lp)); return 0;
    case WM_SHOWWINDOW: EvShowWindow(wp != 0, UINT(lp)); return 0;
    case WM_PALETTECHANGED: EvPaletteChanged(HWND(wp)); return 0;
    case WM_QUERYNEWPALETTE: return EvQueryNewPalette();
    case WM_ERASEBKGND: return EvEraseBkgnd(*reinterpret_cast<TDC*>(wp));
    case WM_PAINT: EvPaint(); return 0;
    default: return DefWindowProc(msg, wp, lp);
  }
}

// The base handlers drop their arguments because DefaultProcessing takes them from current_. An
// override that wants the default behaviour calls its base version or DefaultProcessing itself.
void TWindow::EvLButtonDown(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvLButtonUp(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvRButtonDown(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvRButtonUp(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvMouseMove(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvKeyDown(UINT, UINT, UINT) { DefaultProcessing(); }
void TWindow::EvKeyUp(UINT, UINT, UINT) { DefaultProcessing(); }
void TWindow::EvChar(UINT, UINT, UINT) { DefaultProcessing(); }
void TWindow::EvSysKeyDown(UINT, UINT, UINT) { DefaultProcessing(); }
void TWindow::EvSysKeyUp(UINT, UINT, UINT) { DefaultProcessing(); }
void TWindow::EvTimer(UINT) { DefaultProcessing(); }
void TWindow::EvMove(const TPoint&) { DefaultProcessing(); }
void TWindow::EvSize(UINT, const TSize&) { DefaultProcessing(); }
LRESULT TWindow::EvCommand(UINT, HWND, UINT) {
  // Tells whoever sent the command that no override dealt with it. An override that calls this
  // base version therefore reports the command as unhandled.
  WindowSystem::Get().commandFellThrough = true;
  return DefaultProcessing();
}
void TWindow::EvSysCommand(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvClose() { DefaultProcessing(); }
void TWindow::EvDestroy() { DefaultProcessing(); }
void TWindow::EvActivate(UINT, bool, HWND) { DefaultProcessing(); }
void TWindow::EvSetFocus(HWND) { DefaultProcessing(); }
void TWindow::EvKillFocus(HWND) { DefaultProcessing(); }
void TWindow::EvCaptureChanged(HWND) { DefaultProcessing(); }
void TWindow::EvShowWindow(bool, UINT) { DefaultProcessing(); }
void TWindow::EvPaletteChanged(HWND) { DefaultProcessing(); }
bool TWindow::EvQueryNewPalette() { return DefaultProcessing() != 0; }
void TWindow::EvWindowPosChanging(WINDOWPOS&) { DefaultProcessing(); }
void TWindow::EvGetMinMaxInfo(MINMAXINFO&) { DefaultProcessing(); }
void TWindow::EvActivateApp(bool, uint32_t) { DefaultProcessing(); }
void TWindow::EvCommandEnable(TCommandEnabler&) { WindowSystem::Get().enablerFellThrough = true; }

namespace {
// The default answer to a scroll notification from a scroll bar control: the
// bar moves itself.
void ReflectScroll(UINT code, UINT pos, HWND ctl) {
  // The position travels as 16 unsigned bits and is read back as signed: 0xFFFF becomes -1. A
  // handle that is unknown or not a scroll bar is ignored.
  if (auto* bar = dynamic_cast<TScrollBar*>(TWindow::FromHandle(ctl))) bar->HandleNotification(code, int(int16_t(pos)));
}
}  // namespace

void TWindow::EvHScroll(UINT code, UINT pos, HWND ctl) { ReflectScroll(code, pos, ctl); }
void TWindow::EvVScroll(UINT code, UINT pos, HWND ctl) { ReflectScroll(code, pos, ctl); }

// ---- State and geometry --------------------------------------------------------------------

bool TWindow::ShowWindow(int cmd) {
  const bool was = (Attr.Style & WS_VISIBLE) != 0;
  const bool show = cmd != SW_HIDE;
  // Without a window just the style bit is kept; Create reads it later to decide on activation.
  if (!handle_) {
    Attr.Style = show ? (Attr.Style | WS_VISIBLE) : (Attr.Style & ~WS_VISIBLE);
    return was;
  }
  auto& ws = WindowSystem::Get();
  // A handler on the way may shut or delete this window: its storage stays to the end.
  BusyGuard guard(dynamic_cast<const void*>(this));
  if (show != was) {
    Attr.Style ^= WS_VISIBLE;
    SendMessage(WM_SHOWWINDOW, show, 0);
    if (guard.Deleted() || !handle_) return was;
    // Shown, it comes where the player can take it, wherever it was put meanwhile.
    if (show) SetPlace(Placed(), PlaceWhy::Shown);
    if (guard.Deleted() || !handle_) return was;
    ws.screenDirty = true;
    if (show) {
      Invalidate(true);
    } else {
      // Hidden windows must not receive keys, so the focus is dropped if it lies in this window or
      // below it. No WM_KILLFOCUS is sent for this.
      if (TWindow* f = ws.Find(ws.focus); f && IsDescendantOrSelf(f, this)) ws.focus = 0;
      if (ws.active == handle_) {
        ws.active = 0;
        for (auto it = ws.zorder.rbegin(); it != ws.zorder.rend(); ++it)
          if (TWindow* t = ws.Find(*it); t && t != this && t->IsWindowVisible()) {
            ws.Activate(t, false);
            break;
          }
      }
    }
  }
  if (guard.Deleted() || !handle_) return was;
  // Runs also when the window was visible already, so showing it again brings it to the front,
  // except with the two commands that ask for no activation.
  if (show && !IsChild() && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE) ws.Activate(this, false);
  return was;
}

// A child needs its whole chain up to the top-level window to be visible. The walk ends there: a
// hidden owner does not make its popup count as hidden.
bool TWindow::IsWindowVisible() const {
  for (const TWindow* w = this; w; w = w->parent_) {
    if (!w->handle_ || !(w->Attr.Style & WS_VISIBLE)) return false;
    if (!w->IsChild()) return true;
  }
  return true;
}

bool TWindow::EnableWindow(bool enable) {
  const bool wasDisabled = (Attr.Style & WS_DISABLED) != 0;
  // Returns the earlier state and sends nothing when there is no change, so callers can use the
  // answer to restore it.
  if (enable == !wasDisabled) return wasDisabled;
  Attr.Style ^= WS_DISABLED;
  if (handle_) {
    auto& ws = WindowSystem::Get();
    BusyGuard guard(dynamic_cast<const void*>(this));
    if (!enable) {
      if (TWindow* f = ws.Find(ws.focus); f && IsDescendantOrSelf(f, this)) ws.focus = 0;
      if (ws.capture == handle_) ReleaseCapture();
    }
    SendMessage(WM_ENABLE, enable);
    if (!guard.Deleted() && handle_) Invalidate(true);
  }
  return wasDisabled;
}

// Looks at this window's own bit; a disabled parent does not show here.
bool TWindow::IsWindowEnabled() const { return handle_ && !(Attr.Style & WS_DISABLED); }

void TWindow::MoveWindow(int x, int y, int w, int h, bool) { SetPlace(TRect(x, y, x + w, y + h), PlaceWhy::Moved); }

// The one way to a new place. The asked rectangle is fitted to the area, offered to the window
// through WM_WINDOWPOSCHANGING, fitted again, stored in Attr and reported by NotifyMoved. Moves
// the kit makes itself keep the size and are skipped when they change nothing.
void TWindow::SetPlace(TRect asked, PlaceWhy why) {
  const TRect before = Placed();
  BusyGuard guard(dynamic_cast<const void*>(this));
  auto& ws = WindowSystem::Get();
  // The kit's own move of a window made, shown or in a client sized, from where it stands.
  const bool kitsMove = why != PlaceWhy::Moved && why != PlaceWhy::Dragged;
  if (handle_) {
    // Where the player can take it again while it shows; no rule while it is hidden.
    const TRect area = (Attr.Style & WS_VISIBLE) ? PlaceArea(*this) : TRect();
    // A window made, moved by a call or still waiting for its first showing must lie wholly in the
    // area. One that is dragged, shown again or caught by its parent's resizing need only keep
    // part of its caption in reach.
    const bool whole = why == PlaceWhy::Made || why == PlaceWhy::Moved || placePending_;
    auto ruled = [&](const TRect& r) {
      return area.IsEmpty() ? r : TRect(whole ? PlaceInArea(r, area) : KeepCaptionInArea(*this, r, area), r.Size());
    };
    if (kitsMove) asked = ruled(asked);
    // The kit's own move is told to the window only when there is one.
    if (!kitsMove || asked != before) {
      // The window may change the move (or ask to be raised by clearing SWP_NOZORDER).
      WINDOWPOS pos{handle_, 0, asked.left, asked.top, asked.Width(), asked.Height(),
                    SWP_NOZORDER | SWP_NOACTIVATE | (kitsMove ? SWP_NOSIZE : 0u)};
      SendMessage(WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
      if (guard.Deleted() || !handle_) return;
      if (!kitsMove && !(pos.flags & SWP_NOZORDER)) ws.RaiseInZOrder(this);
      // The rule is applied again because the handler may have written another place into pos. For
      // the kit's own move a size written there is ignored.
      asked = ruled(TRect(TPoint(pos.x, pos.y), kitsMove ? asked.Size() : TSize(pos.cx, pos.cy)));
    }
    // Put at another place while hidden, it is placed whole when it comes to show.
    placePending_ = (Attr.Style & WS_VISIBLE) ? placePending_ && area.IsEmpty() : placePending_ || asked != before;
    if (kitsMove && asked == before) return;
  }
  const bool moved = asked.TopLeft() != before.TopLeft();
  const bool sized = asked.Size() != before.Size();
  // A negative extent is stored as 0: an asked width of -5 gives W = 0.
  Attr.X = asked.left, Attr.Y = asked.top, Attr.W = std::max(0, asked.Width()), Attr.H = std::max(0, asked.Height());
  // Create tells the window of its first place itself.
  if (why != PlaceWhy::Made) NotifyMoved(moved, sized);
}

void TWindow::KeepChildCaptions() {
  // A parent made smaller could leave a captioned child out of reach; giving each its present
  // place again lets SetPlace pull the caption back. The list is copied since handlers may shut
  // children on the way.
  const WindowList kids(children_);
  for (size_t i = 0; i < kids.size(); ++i)
    if (TWindow* c = kids[i]; c && c->parent_ == this && c->IsChild() && c->IsWindow() && c->CaptionHeight() > 0)
      c->SetPlace(c->Placed(), PlaceWhy::ParentSized);
}

void TWindow::NotifyMoved(bool moved, bool sized) {
  if (!handle_) return;
  BusyGuard guard(dynamic_cast<const void*>(this));
  WindowSystem::Get().screenDirty = true;
  if (sized) {
    // The surface has its new size before WM_SIZE goes out, so a handler that draws finds it
    // ready. The message carries the client size, not the window's.
    ResizeSurface();
    Invalidate(true);
    const TRect c = GetClientRect();
    SendMessage(WM_SIZE, 0, MAKELPARAM(c.Width(), c.Height()));
    if (!guard.Deleted() && handle_) KeepChildCaptions();
  }
  if (moved && !guard.Deleted() && handle_) {
    // WM_MOVE reports the corner of the client area: with X at 40 and a frame 4 thick, the window
    // hears 44.
    TPoint p = ClientRectInWindow().TopLeft() + TPoint(Attr.X, Attr.Y);
    SendMessage(WM_MOVE, 0, MAKELPARAM(p.x, p.y));
  }
}

bool TWindow::SetWindowPos(HWND after, int x, int y, int w, int h, uint32_t flags) {
  if (!handle_) return false;
  // Hiding comes before the move and showing after it, so the window is not seen at a place on the
  // way.
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  const int nx = (flags & SWP_NOMOVE) ? Attr.X : x, ny = (flags & SWP_NOMOVE) ? Attr.Y : y;
  const int nw = (flags & SWP_NOSIZE) ? Attr.W : w, nh = (flags & SWP_NOSIZE) ? Attr.H : h;
  // Called even when both flags keep place and size: the window still gets WM_WINDOWPOSCHANGING. A
  // handler may shut it, hence the tests of handle_ below.
  MoveWindow(nx, ny, nw, nh);
  if (!(flags & SWP_NOZORDER) && handle_) {
    auto& ws = WindowSystem::Get();
    if (after == HWND_BOTTOM && !IsChild()) {
      ws.zorder.erase(std::remove(ws.zorder.begin(), ws.zorder.end(), handle_), ws.zorder.end());
      ws.zorder.insert(ws.zorder.begin(), handle_);
      ws.screenDirty = true;
    } else if (after == HWND_TOP) {
      if (IsChild() || (flags & SWP_NOACTIVATE))
        ws.RaiseInZOrder(this);
      else
        ws.Activate(this, false);
    }
  }
  if ((flags & SWP_SHOWWINDOW) && handle_) ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  return true;
}

void TWindow::BringWindowToTop() {
  if (!handle_) return;
  auto& ws = WindowSystem::Get();
  if (IsChild())
    ws.RaiseInZOrder(this);
  else
    ws.Activate(this, false);
}

void WindowSystem::RaiseInZOrder(TWindow* w) {
  screenDirty = true;
  if (w->IsChild()) {
    // For a child, the end of the parent's list is the top; zorder is not touched.
    auto& c = w->parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
    c.push_back(w);
    return;
  }
  // The window goes to the top, its owned popups (in their order) above it, and
  // topmost windows stay above all.
  std::vector<HWND> raised{w->handle_};
  // raised grows while it is walked, so popups of popups are found as well. With zorder A, B, P,
  // T, where A owns P and T is topmost, raising A collects A and P.
  for (size_t i = 0; i < raised.size(); ++i)
    for (HWND h : zorder)
      if (TWindow* o = Find(h); o && o->GetOwner() && o->GetOwner()->handle_ == raised[i] &&
                                std::find(raised.begin(), raised.end(), h) == raised.end())
        raised.push_back(h);
  std::vector<HWND> rest;
  for (HWND h : zorder)
    if (std::find(raised.begin(), raised.end(), h) == raised.end()) rest.push_back(h);
  std::vector<HWND> ordered = rest;
  // In the same example rest is B, T, and adding A and then P gives B, T, A, P. The stable
  // partition then moves T behind the others without disturbing their order: B, A, P, T.
  for (HWND h : zorder)  // raised windows keep their relative order, owner first
    if (h == w->handle_) ordered.push_back(h);
  for (HWND h : zorder)
    if (h != w->handle_ && std::find(raised.begin(), raised.end(), h) != raised.end()) ordered.push_back(h);
  std::stable_partition(ordered.begin(), ordered.end(),
                        [this](HWND h) { return !(Find(h)->Attr.ExStyle & WS_EX_TOPMOST); });
  zorder = ordered;
}

void WindowSystem::Activate(TWindow* top, bool click) {
  // A child may be passed in; its top-level window is the one activated.
  top = top->GetTopLevel();
  RaiseInZOrder(top);
  HWND old = active;
  if (old != top->handle_) {
    // Set before the messages go out, so handlers already see the new active window. The window
    // losing activation may activate another or shut this one, which is why Find(active) is
    // compared with top before going on.
    active = top->handle_;
    if (TWindow* o = Find(old)) SendMessage(o->handle_, WM_ACTIVATE, WA_INACTIVE, LPARAM(top->handle_));
    if (Find(active) == top) SendMessage(top->handle_, WM_ACTIVATE, click ? WA_CLICKACTIVE : WA_ACTIVE, LPARAM(old));
    // Only a window whose caption changes its look is drawn again: every
    // other frame shows what it showed.
    for (HWND h : zorder)
      if (TWindow* t = Find(h); t && t->CaptionLooksActive() != t->chromeLookedActive_) t->DrawChrome();
  }
  if (Find(active) == top) {
    TWindow* f = Find(focus);
    // A focus already inside the window is kept, so a click on a frame does not take it from the
    // control that has it.
    if (!f || f->GetTopLevel() != top) top->SetFocus();
  }
}

TRect TWindow::GetWindowRect() const {
  TRect r = Placed();
  if (IsChild() && parent_) {
    // A child's place counts from the parent's client corner. MapToScreen calls back here for the
    // parent, so the sum climbs up to the top-level window, whose place is on the screen already.
    TPoint o = parent_->MapToScreen(TPoint(0, 0));
    r = r.OffsetBy(o.x, o.y);
  }
  return r;
}

TRect TWindow::ClientRectInWindow() const {
  const int t = chrome::FrameThickness(Attr.Style);
  const int cap = CaptionHeight();
  // With a frame 4 thick, a caption of 20 and no menu or scroll bars, a 200 by 100 window gives 4,
  // 24, 196, 96. A window too small for its frame gets an empty rectangle, not an inverted one.
  TRect r(t, t + cap + MenuBarHeight(), Attr.W - t, Attr.H - t);
  if (HasScrollBar(SB_VERT)) r.right -= ScrollState::kThickness;
  if (HasScrollBar(SB_HORZ)) r.bottom -= ScrollState::kThickness;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

TRect TWindow::GetClientRect() const {
  TRect c = ClientRectInWindow();
  return {0, 0, c.Width(), c.Height()};
}

TSize TWindow::WindowSizeForClient(TSize client) const {
  const int t = chrome::FrameThickness(Attr.Style);
  const int v = HasScrollBar(SB_VERT) ? ScrollState::kThickness : 0;
  const int h = HasScrollBar(SB_HORZ) ? ScrollState::kThickness : 0;
  // The reverse of ClientRectInWindow: with that frame and caption, a client of 192 by 72 asks for
  // 200 by 100. A part added to one of the two sums must be added to the other.
  return {client.cx + 2 * t + v, client.cy + 2 * t + CaptionHeight() + MenuBarHeight() + h};
}

TPoint TWindow::MapToScreen(TPoint p) const {
  TRect w = GetWindowRect();
  TRect c = ClientRectInWindow();
  return {p.x + w.left + c.left, p.y + w.top + c.top};
}

TPoint TWindow::MapToClient(TPoint p) const {
  TPoint o = MapToScreen(TPoint(0, 0));
  return {p.x - o.x, p.y - o.y};
}

void TWindow::SetCaption(const char* title) {
  title_ = title ? title : "";
  if (handle_) DrawChrome();
}

int TWindow::GetWindowText(char* buf, int size) const {
  if (!buf || size <= 0) return 0;
  // One byte is kept for the terminator: a buffer of 5 gets "Wind" from "Window" and the answer is
  // 4.
  int n = std::min(int(title_.size()), size - 1);
  std::memcpy(buf, title_.data(), size_t(n));
  buf[n] = 0;
  return n;
}

// ---- Input state ---------------------------------------------------------------------------

TWindow* TWindow::SetFocus() {
  auto& ws = WindowSystem::Get();
  TWindow* old = ws.Find(ws.focus);
  if (!handle_ || old == this) return old;
  BusyGuard guard(dynamic_cast<const void*>(this));
  const HWND oldHandle = old ? old->handle_ : 0;
  // Stored before either message, so GetFocus answers the new window inside both handlers.
  ws.focus = handle_;
  if (old) old->SendMessage(WM_KILLFOCUS, handle_);
  // The window that lost the focus may have shut either of the two meanwhile.
  if (!guard.Deleted() && handle_ && ws.focus == handle_) SendMessage(WM_SETFOCUS, oldHandle);
  // Looked up by handle again, because the old window may have been deleted while it was told; the
  // pointer old is not used after its message.
  return ws.Find(oldHandle);
}

TWindow* TWindow::GetFocus() {
  auto& ws = WindowSystem::Get();
  return ws.Find(ws.focus);
}

void TWindow::SetCapture() {
  auto& ws = WindowSystem::Get();
  if (!handle_ || ws.capture == handle_) return;
  TWindow* old = ws.Find(ws.capture);
  // The new holder is stored first, so the loser's handler sees it and can read its handle from
  // lParam. Release passes 0 there.
  ws.capture = handle_;
  if (old) old->SendMessage(WM_CAPTURECHANGED, 0, LPARAM(handle_));
}

// Frees the capture whichever window holds it, so the caller need not know the holder.
void TWindow::ReleaseCapture() {
  auto& ws = WindowSystem::Get();
  TWindow* old = ws.Find(ws.capture);
  ws.capture = 0;
  if (old) old->SendMessage(WM_CAPTURECHANGED, 0, 0);
}

TWindow* TWindow::GetCapture() {
  auto& ws = WindowSystem::Get();
  return ws.Find(ws.capture);
}

TWindow* TWindow::GetActiveWindow() {
  auto& ws = WindowSystem::Get();
  return ws.Find(ws.active);
}

void TWindow::SetActiveWindow() {
  if (handle_) WindowSystem::Get().Activate(this, false);
}

// ---- Timers --------------------------------------------------------------------------------

bool TWindow::SetTimer(UINT id, UINT ms) {
  if (!handle_) return false;
  auto& ws = WindowSystem::Get();
  // Setting an id that already runs restarts it with the new period, so one window has no two
  // timers with the same id. A period of 0 is raised to 1.
  KillTimer(id);
  const uint32_t period = std::max<uint32_t>(ms, 1);
  ws.timers.push_back({handle_, id, period, GetTickCount() + period});
  return true;
}

// Ids are counted per window: the same id in another window keeps running. The answer tells
// whether there was such a timer.
bool TWindow::KillTimer(UINT id) {
  auto& t = WindowSystem::Get().timers;
  auto it = std::remove_if(t.begin(), t.end(), [&](const TimerEntry& e) { return e.hwnd == handle_ && e.id == id; });
  bool found = it != t.end();
  t.erase(it, t.end());
  return found;
}

void WindowSystem::KillTimersOf(HWND h) {
  timers.erase(std::remove_if(timers.begin(), timers.end(), [h](const TimerEntry& e) { return e.hwnd == h; }),
               timers.end());
}

int TWindow::MessageBox(const char* text, const char* caption, UINT type) {
  return ::MessageBox(handle_, text, caption, type);
}

// ---- The whole system ----------------------------------------------------------------------

std::vector<TWindow*> TopLevelWindows() {
  auto& ws = WindowSystem::Get();
  std::vector<TWindow*> out;
  // Goes through zorder from the back of the screen to the front, so the last entry is the
  // uppermost window.
  for (HWND h : ws.zorder)
    if (TWindow* w = ws.Find(h); w && w->IsWindowVisible()) out.push_back(w);
  return out;
}

std::vector<TWindow*> AllTopLevelWindows() {
  auto& ws = WindowSystem::Get();
  std::vector<TWindow*> out;
  for (HWND h : ws.zorder)
    if (TWindow* w = ws.Find(h)) out.push_back(w);
  return out;
}

// Counts handles given out by Create, not objects: a window destroyed and created again counts
// twice.
uint32_t WindowsMade() { return uint32_t(WindowSystem::Get().nextHandle - 1); }

void ResetWindowSystem() {
  auto& ws = WindowSystem::Get();
  // Destroy what is left, top windows first; the objects belong to their makers.
  while (!ws.zorder.empty()) {
    // Destroy takes the handle out of zorder through WindowGone, which is what brings this loop to
    // its end. A handle that resolves to no window is popped by hand.
    TWindow* w = ws.Find(ws.zorder.back());
    if (!w) {
      ws.zorder.pop_back();
      continue;
    }
    w->Destroy();
  }
  // What remains is not in zorder. The pointers are copied because Destroy erases from byHandle,
  // which would upset a walk over the map itself. IsWindow passes over those that went along with
  // an earlier one.
  std::vector<TWindow*> rest;
  for (auto& [h, w] : ws.byHandle) rest.push_back(w);
  for (TWindow* w : rest)
    if (w->IsWindow()) w->Destroy();
  // The queues and flags are cleared after the windows are gone, because destroying them can post
  // messages, a quit request among them. nextHandle is not set back, so old handles do not come to
  // name new windows.
  ws.posted.clear();
  ws.input.clear();
  ws.timers.clear();
  ws.loops.clear();
  ws.capture = ws.focus = ws.active = ws.dragging = ws.pressedButton = ws.scrolling = 0;
  ws.keysDown.clear();
  ws.lButton = ws.rButton = ws.shift = ws.ctrl = ws.alt = false;
  ws.quit = false;
  ws.quitCode = 0;
  ForgetTerminationRequest();
  ws.idleCount = 0;
  ws.idleHeldMarks = 0;
  ws.idleWorked = false;
  ws.screenDirty = true;
  // The lock covers just the clearing of uiCalls and is taken after the last Destroy, so no window
  // handler runs while it is held.
  std::lock_guard lock(ws.uiMutex);
  ws.uiCalls.clear();
}
