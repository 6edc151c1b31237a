// The message pump: queue, timers, idle processing, modal loops, the application.
#include <algorithm>

#include "platform/app.h"
#include "platform/platform.h"
#include "platform/termination.h"
#include "platform/window_system.h"

namespace {
// Drives the program by taking one piece of work at a time from the shared WindowSystem state:
// messages, input, paints, timers, then idle work. Run and RunModalLoop both repeat PumpOnce, and
// only when it reports no real work do they show the screen, offer a pending termination and let
// the backend wait. Modal loops nest on the C++ stack and are listed in ws.loops, innermost last.
// A quit flag, left set until ClearQuit, unwinds them all.
TApplication* gCurrentApp = nullptr;

// True once now has reached due, also across the clock's wrap: now 5 and due 0xFFFFFFFB differ by
// 10, so it is due. This holds only while the two lie less than 2^31 ms apart.
bool Due(uint32_t now, uint32_t due) { return int32_t(now - due) >= 0; }

// The first visible window with something to paint: parents before children,
// bottom windows before top ones.
TWindow* FindPaint(TWindow* w) {
  if (!w->IsWindowVisible()) return nullptr;
  if (w->HasUpdate()) return w;
  for (TWindow* c : w->Children())
    if (c->IsChild() && c->IsWindow())
      if (TWindow* p = FindPaint(c)) return p;
  return nullptr;
}

bool PaintOne(WindowSystem& ws) {
  for (HWND h : ws.zorder) {
    TWindow* top = ws.Find(h);
    if (!top) continue;
    if (TWindow* p = FindPaint(top)) {
      p->UpdateWindow();
      return true;
    }
  }
  return false;
}

bool TimerOne(WindowSystem& ws) {
  const uint32_t now = GetTickCount();
  TimerEntry* best = nullptr;
  for (TimerEntry& t : ws.timers)
    if (Due(now, t.due) && (!best || int32_t(t.due - best->due) < 0)) best = &t;
  if (!best) return false;
  // One pending tick, never caught up: the next deadline is the first one of
  // the timer's period after now.
  const uint32_t late = now - best->due;
  // With due 1000, period 100 and now 1250, late is 250 and due moves by 3 periods to 1300. The
  // period must not be zero. The deadline moves before delivery because the handler may change the
  // timer list, which would leave best dangling, or run a modal loop that would find the same tick
  // still due.
  best->due += (late / best->period + 1) * best->period;
  MSG m{best->hwnd, WM_TIMER, best->id, 0, now, ws.cursor};
  ws.Deliver(m);
  return true;
}

void RunUiCalls(WindowSystem& ws) {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(ws.uiMutex);
    // The list is swapped out under the lock and run after it is released, so a call may itself
    // use PostToUiThread without deadlock. What it adds waits for the next turn of the pump.
    calls.swap(ws.uiCalls);
  }
  for (auto& f : calls) f();
}

void PresentIfDirty(WindowSystem& ws) {
  Backend& b = CurrentBackend();
  if ((!ws.screenDirty && ws.screenDamage.IsEmpty()) || !b.ShowsScreen()) return;
  static Surface screen;
  const TSize size = ScreenSize();
  const bool whole = ws.screenDirty || screen.width != size.cx || screen.height != size.cy;
  const TRect area = whole ? TRect(0, 0, size.cx, size.cy) : ws.screenDamage & TRect(0, 0, size.cx, size.cy);
  // Both marks are cleared before composing and presenting, so a change marked during Present is
  // kept for the next time instead of being lost.
  ws.screenDirty = false;
  ws.screenDamage = {};
  ComposeScreen(screen, area);
  b.Present(screen, area);
}

// Before the pump waits: an outstanding request to end goes to the application,
// which ends the program as the player would. When the program still waits at
// a later turn of the pump (a window that ignores closing, a question asked by
// the close path), the program quits: every modal loop returns at once.
// True when it did something: the pump then goes on before it waits.
bool OfferTermination() {
  if (!TerminationRequested()) return false;
  TApplication* app = TApplication::Current();
  if (app && !TerminationOffered()) {
    MarkTerminationOffered();
    app->EvTerminate();
  } else {
    PostQuitMessage(0);
  }
  return true;
}

bool DefaultIdle(long idleCount) {
  auto& ws = WindowSystem::Get();
  bool more = false;
  // A copy, because idle handlers may open, close or reorder windows. Find then skips handles that
  // have died meanwhile, and |= lets each remaining window run even after one has asked for more.
  std::vector<HWND> order = ws.zorder;
  for (HWND h : order)
    if (TWindow* w = ws.Find(h); w && !w->GetParent()) more |= ws.CallIdle(w, idleCount);
  return more;
}
}  // namespace

bool WindowSystem::CallIdle(TWindow* w, long idleCount) {
  BusyGuard guard(dynamic_cast<const void*>(w));
  // IdleWaitsForPlayer raises the count from inside IdleAction, so an unchanged count afterwards
  // means this window did not declare itself held.
  const long marks = idleHeldMarks;
  const bool more = w->IdleAction(idleCount);
  // Asking for more without holding the player's turn is real work.
  if (more && idleHeldMarks == marks) idleWorked = true;
  return more;
}

void WindowSystem::Deliver(const MSG& msg) {
  MSG m = msg;
  if (!Find(m.hwnd)) return;
  if (TApplication* app = TApplication::Current(); app && app->ProcessAppMsg(m)) return;
  for (TWindow* p = Find(m.hwnd); p; p = p->GetParent()) {
    // The address of the complete object, whatever base p points to, serves as the identity to
    // check after the handler. If PreProcessMsg destroyed p, even GetParent would read freed
    // memory, so the walk must end there.
    const void* self = dynamic_cast<const void*>(p);
    BusyGuard guard(self);
    if (p->PreProcessMsg(m)) return;
    if (!Find(m.hwnd) || Deleted(self)) return;
  }
  if (TWindow* target = Find(m.hwnd)) Dispatch(target, m);
}

// Each call handles at most one message, input event, paint or timer and returns, so a later
// source gets its turn only when the earlier ones are empty. A steady stream of posted messages
// therefore holds back painting and timers. UI calls and source polls run on each call, ahead of
// the quit test.
PumpStep PumpOnce(bool runIdle) {
  auto& ws = WindowSystem::Get();
  CurrentBackend().Poll();
  RunUiCalls(ws);
  const auto sources = ws.timedSources;  // a poll may add or remove sources
  for (auto& src : sources)
    if (src.poll) src.poll();
  if (ws.quit) return PumpStep::Quit;
  if (!ws.posted.empty()) {
    MSG m = ws.posted.front();
    ws.posted.pop_front();
    ws.idleCount = 0;
    ws.Deliver(m);
    return PumpStep::Worked;
  }
  if (!ws.input.empty()) {
    InputEvent e = ws.input.front();
    ws.input.pop_front();
    ws.idleCount = 0;
    ws.RouteInput(e);
    return PumpStep::Worked;
  }
  if (PaintOne(ws)) {
    ws.idleCount = 0;
    return PumpStep::Worked;
  }
  if (TimerOne(ws)) {
    ws.idleCount = 0;
    return PumpStep::Worked;
  }
  if (!runIdle) return PumpStep::Nothing;
  ws.idleHeldMarks = 0;
  ws.idleWorked = false;
  TApplication* app = TApplication::Current();
  // Handlers see 0 on the first idle turn after a message, input event, paint or timer, then 1, 2
  // and so on while nothing else arrives.
  const long count = ws.idleCount++;
  const bool more = app ? app->IdleAction(count) : DefaultIdle(count);
  if (ws.quit) return PumpStep::Quit;
  if (!more) return PumpStep::Nothing;
  // Held only when every window that asked for more was holding the turn.
  const bool held = ws.idleHeldMarks > 0 && !ws.idleWorked;
  return held ? PumpStep::Held : PumpStep::Worked;
}

void IdleWaitsForPlayer() { ++WindowSystem::Get().idleHeldMarks; }

bool PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto& ws = WindowSystem::Get();
  if (!ws.Find(hwnd)) return false;
  ws.posted.push_back({hwnd, msg, wp, lp, GetTickCount(), ws.cursor});
  return true;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto& ws = WindowSystem::Get();
  TWindow* w = ws.Find(hwnd);
  if (!w) return 0;
  return ws.Dispatch(w, {hwnd, msg, wp, lp, GetTickCount(), ws.cursor});
}

void PostQuitMessage(int code) {
  auto& ws = WindowSystem::Get();
  // Nothing is unwound here: each loop leaves when its own PumpOnce sees the flag, the inner ones
  // first.
  ws.quit = true;
  ws.quitCode = code;
}

bool IsQuitting() { return WindowSystem::Get().quit; }
int QuitCode() { return WindowSystem::Get().quitCode; }
void ClearQuit() {
  WindowSystem::Get().quit = false;
  WindowSystem::Get().quitCode = 0;
}

int RunModalLoop(TWindow* window, bool idle, bool messageBox) {
  auto& ws = WindowSystem::Get();
  if (!window || !window->IsWindow()) return -1;
  // Lives on this stack frame while ws.loops holds its address, so it has to be taken off the list
  // before returning.
  ModalLoop loop;
  loop.window = window->GetHandle();
  loop.idle = idle;
  loop.takesAllInput = window->ModalTakesAllInput();
  ws.loops.push_back(&loop);
  while (!loop.done && ws.Find(loop.window)) {
    PumpStep s = PumpOnce(idle);
    // Going round again at once means the screen is presented only when the work has run dry, not
    // after each message.
    if (s == PumpStep::Worked) continue;
    if (s == PumpStep::Quit) break;
    if (loop.done || !ws.Find(loop.window)) break;
    PresentIfDirty(ws);
    if (OfferTermination()) continue;
    WaitInfo info{NextTimerDeadline(), NextOtherDeadline(), s == PumpStep::Held, int(ws.loops.size()), loop.window,
                  messageBox};
    if (!CurrentBackend().Wait(info)) break;
  }
  ws.loops.erase(std::remove(ws.loops.begin(), ws.loops.end(), &loop), ws.loops.end());
  return loop.result;
}

bool EndModal(TWindow* window, int value) {
  auto& ws = WindowSystem::Get();
  if (!window) return false;
  // Searches from the innermost loop outwards and skips those already done, so if one window runs
  // two loops, a second call ends the outer one.
  for (size_t i = ws.loops.size(); i-- > 0;) {
    ModalLoop* l = ws.loops[i];
    if (l->window != window->GetHandle() || l->done) continue;
    l->done = true;
    l->result = value;
    // A loop with others inside it ends when they have returned; its window
    // leaves the screen meanwhile.
    if (i + 1 != ws.loops.size()) window->ShowWindow(SW_HIDE);
    return true;
  }
  return false;
}

int ModalDepth() { return int(WindowSystem::Get().loops.size()); }

TWindow* InnermostModalWindow() {
  auto& ws = WindowSystem::Get();
  return ws.loops.empty() ? nullptr : ws.Find(ws.loops.back()->window);
}

TWindow* ModalWindow(int depth) {
  auto& ws = WindowSystem::Get();
  return depth >= 0 && depth < int(ws.loops.size()) ? ws.Find(ws.loops[size_t(depth)]->window) : nullptr;
}

std::optional<uint32_t> NextTimerDeadline() {
  auto& ws = WindowSystem::Get();
  if (ws.timers.empty()) return std::nullopt;
  const uint32_t now = GetTickCount();
  const TimerEntry* best = &ws.timers.front();
  for (const TimerEntry& t : ws.timers)
    if (int32_t(t.due - now) < int32_t(best->due - now)) best = &t;
  // An overdue timer is reported as now, so the wait comes out as zero or less and the pump
  // returns to it directly.
  return Due(now, best->due) ? now : best->due;
}

int AddTimedSource(std::function<std::optional<uint32_t>()> next, std::function<void()> poll) {
  auto& ws = WindowSystem::Get();
  const int id = ws.nextSourceId++;
  ws.timedSources.push_back({id, std::move(next), std::move(poll)});
  return id;
}

void RemoveTimedSource(int id) {
  auto& s = WindowSystem::Get().timedSources;
  s.erase(std::remove_if(s.begin(), s.end(), [id](const auto& t) { return t.id == id; }), s.end());
}

std::optional<uint32_t> NextOtherDeadline() {
  const uint32_t now = GetTickCount();
  std::optional<uint32_t> best;
  for (auto& src : WindowSystem::Get().timedSources) {
    std::optional<uint32_t> d = src.next ? src.next() : std::nullopt;
    // Measured from now, so a deadline already past gives a negative distance and wins over those
    // to come.
    if (d && (!best || int32_t(*d - now) < int32_t(*best - now))) best = d;
  }
  return best;
}

bool AnyTimers() { return !WindowSystem::Get().timers.empty(); }

void PostToUiThread(std::function<void()> fn) {
  auto& ws = WindowSystem::Get();
  std::lock_guard lock(ws.uiMutex);
  ws.uiCalls.push_back(std::move(fn));
}

// ---- The application -----------------------------------------------------------------------

TApplication::TApplication(const char* name) : name_(name ? name : ""), previous_(gCurrentApp) {
  gCurrentApp = this;
}

TApplication::~TApplication() {
  // Applications can nest, and each one hands back to the one before it. One destroyed while it is
  // not current leaves the current one alone.
  if (gCurrentApp == this) gCurrentApp = previous_;
}

TApplication* TApplication::Current() { return gCurrentApp; }

void TApplication::InitInstance() {
  InitMainWindow();
  if (mainWindow_ && !mainWindow_->IsWindow()) {
    // Creating it without the visible style leaves the showing to ShowWindow, which applies
    // nCmdShow. A window that InitMainWindow has already created is left as it is.
    mainWindow_->Attr.Style &= ~WS_VISIBLE;
    if (mainWindow_->Create()) mainWindow_->ShowWindow(nCmdShow);
  }
}

int TApplication::Run() {
  auto& ws = WindowSystem::Get();
  InitInstance();
  while (true) {
    PumpStep s = PumpOnce(true);
    if (s == PumpStep::Worked) continue;
    if (s == PumpStep::Quit) break;
    PresentIfDirty(ws);
    if (OfferTermination()) continue;
    // Depth 0 and no modal window tell the backend that this is the outermost loop.
    WaitInfo info{NextTimerDeadline(), NextOtherDeadline(), s == PumpStep::Held, 0, 0, false};
    if (!CurrentBackend().Wait(info)) break;
  }
  return ws.quitCode;
}

bool TApplication::IdleAction(long idleCount) { return DefaultIdle(idleCount); }

bool TApplication::ProcessAppMsg(MSG&) { return false; }

void TApplication::EvTerminate() {
  // The innermost modal window is asked first, since the main window is still waiting beneath it.
  // The close is posted, so it runs on a later turn of the pump.
  TWindow* target = InnermostModalWindow();
  if (!target) target = mainWindow_;
  if (target && target->IsWindow())
    target->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
  else
    PostQuitMessage(0);
}

void TApplication::EvWindowManagerClose() {
  // Goes to the main window even while a modal window is up, unlike EvTerminate.
  if (mainWindow_)
    mainWindow_->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
  else
    PostQuitMessage(0);
}

bool TApplication::CanClose() { return !mainWindow_ || mainWindow_->CanClose(); }

void TApplication::EvActivateApp(bool, uint32_t) {}

LRESULT TApplication::EvCommand(UINT, HWND, UINT) {
  WindowSystem::Get().commandFellThrough = true;
  return 0;
}

void TApplication::EvCommandEnable(TCommandEnabler&) { WindowSystem::Get().enablerFellThrough = true; }
