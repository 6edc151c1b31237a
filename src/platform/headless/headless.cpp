// The headless machine and the test driver.
#include "platform/headless/headless.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/app.h"
#include "platform/gfx/png.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/menu_loop.h"
#include "platform/msgbox.h"
#include "platform/window_system.h"

namespace {
// A modal loop left without steps runs on through its timers for at most this
// much virtual time before it counts as stuck.
constexpr uint32_t kStarveLimitMs = 10 * 60 * 1000;
constexpr long kSettleLimit = 50'000'000;

bool Before(uint32_t a, uint32_t b) { return int32_t(a - b) < 0; }

std::string Title(const TWindow& w) { return w.GetCaption(); }

// A window as a failure names it: its title, else its class.
std::string Named(const TWindow& w) {
  return "\"" + (Title(w).empty() ? w.GetClassName() : SjisToUtf8(Title(w))) + "\"";
}

TRect ScreenRect() {
  const TSize s = ScreenSize();
  return {0, 0, s.cx, s.cy};
}

TPoint Middle(const TRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Whether window w is `target` or lies inside it.
bool Inside(const TWindow* w, const TWindow& target) {
  for (; w; w = w->IsChild() ? w->GetParent() : nullptr)
    if (w == &target) return true;
  return false;
}

// Why a click at the screen point would not reach `target` (or a window inside it), as a
// player's click goes to the window on top there: off the screen, outside the window or
// beneath another window; empty when it reaches it.
std::string Misses(TPoint at, const TWindow& target) {
  if (!ScreenRect().Contains(at)) return "off the screen";
  if (!target.GetWindowRect().Contains(at)) return "outside the window";
  const TWindow* under = WindowFromPoint(at);
  if (Inside(under, target)) return "";
  if (!under) return "on no window";
  return "beneath " + Named(under->GetTopLevel() == target.GetTopLevel() ? *under : *under->GetTopLevel());
}

// A point of a screen area where a click reaches `target`: the middle of the largest part
// of it that shows on the screen (the windows in front of target's own left out) and is
// target's own there; none when no part of the area shows.
std::optional<TPoint> ReachPoint(const TWindow& target, const TRect& area) {
  std::vector<TRect> parts = ShownParts(*target.GetTopLevel(), area & ScreenRect());
  std::stable_sort(parts.begin(), parts.end(), [](const TRect& a, const TRect& b) {
    return long(a.Width()) * a.Height() > long(b.Width()) * b.Height();
  });
  for (const TRect& p : parts)
    if (Misses(Middle(p), target).empty()) return Middle(p);
  return std::nullopt;
}

// Why no click reaches `target` in the area (none of it shows), for a failure.
std::string Unreached(const TWindow& target, const TRect& area) {
  const TRect on = area & ScreenRect();
  if (on.IsEmpty()) return "off the screen";
  const std::string why = Misses(Middle(on), target);
  return why.empty() ? "covered" : why;
}

TRect ClientOnScreen(const TWindow& w) {
  const TRect r = w.GetWindowRect();
  return w.ClientRectInWindow().OffsetBy(r.left, r.top);
}

// The close box of top-level window w on the screen; empty when it has none.
TRect CloseBoxOnScreen(const TWindow& w) {
  const TRect box = chrome::CloseBoxRect(w);
  if (box.IsEmpty()) return {};
  const TPoint at = w.GetWindowRect().TopLeft();
  return box.OffsetBy(at.x, at.y);
}

// Where window w can show on the screen: the screen, for a child the part of it inside
// its parents' clients.
TRect ViewOf(const TWindow& w) {
  TRect view = ScreenRect();
  for (const TWindow* c = &w; c->IsChild() && c->GetParent(); c = c->GetParent())
    view = view & ClientOnScreen(*c->GetParent());
  return view;
}

// The free bar of window w's caption (left of the boxes drawn in it), where the driver
// presses to drag it (a player may take it by its minimise and maximise boxes too), where
// it can show (ViewOf).
TRect CaptionBand(const TWindow& w) {
  const TRect r = w.GetWindowRect();
  return chrome::FreeCaptionRect(w).OffsetBy(r.left, r.top) & ViewOf(w);
}

// The window a player drags to move window w: w itself or the nearest window it lies in
// that has a caption (the map sheet of a map's client); none when there is none.
TWindow* CaptionedHolder(TWindow& w) {
  for (TWindow* c = &w; c; c = c->IsChild() ? c->GetParent() : nullptr)
    if (c->CaptionHeight() > 0) return c;
  return nullptr;
}

// A point of window w's free caption bar (left of its boxes) on the screen that no window in
// front of it covers (for a child, no other child either, and inside its parent's client);
// none when it has no caption or all of it is covered. For a drag by `by`, the first that
// lets the pointer go all the way on the screen's bounds (one pixel past each edge), else
// the one that goes furthest: a player who drags a window far to the left takes it by the
// right of its caption.
std::optional<TPoint> CaptionPoint(const TWindow& w, TPoint by = {}) {
  const TSize screen = ScreenSize();
  auto short_of = [&](TPoint p) {  // how far the pointer falls short of p + by
    const TPoint end = p + by;
    return std::abs(end.x - std::clamp(end.x, -1, screen.cx)) + std::abs(end.y - std::clamp(end.y, -1, screen.cy));
  };
  auto taken = [&w](TPoint p) {
    return chrome::HitTest(w, p) == chrome::Hit::Caption && (!w.IsChild() || WindowFromPoint(p) == &w);
  };
  std::optional<TPoint> best;
  for (const TRect& part : ShownParts(*w.GetTopLevel(), CaptionBand(w)))
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        if ((!best || short_of({x, y}) < short_of(*best)) && taken({x, y})) {
          best = TPoint{x, y};
          if (short_of(*best) == 0) return best;
        }
  return best;
}

// A point where a click reaches top-level window w, on its caption when any of
// it shows (a click there only brings the window forward), else on its body;
// none when the windows in front of it cover both.
std::optional<TPoint> ShowingPoint(const TWindow& w) {
  if (const std::optional<TPoint> at = CaptionPoint(w)) return at;
  return ReachPoint(w, ClientOnScreen(w));
}

// The topmost window in front of top-level window w over an area that a player could drag
// aside by its caption; none when there is none. The help is left to its own closers.
TWindow* CaptionedCover(const TWindow& w, const TRect& area) {
  const std::vector<TWindow*> tops = TopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend() && *it != &w; ++it)
    if (!((*it)->Attr.ExStyle & WS_EX_TRANSPARENT) && !((*it)->GetWindowRect() & area).IsEmpty() &&
        !(*it)->JoinsModalLoops() && (*it)->IsWindowEnabled() && WindowSystem::Get().InputAllowed(*it) &&
        CaptionPoint(**it))
      return *it;
  return nullptr;
}

// Where a player clicks to clear the way to an area of top-level window w that windows in
// front cover: the close box of the help in front of it over the area, where that shows,
// else w's caption, which brings it forward; none when neither shows.
std::optional<TPoint> ClearingPoint(const TWindow& w, const TRect& area) {
  const std::vector<TWindow*> tops = TopLevelWindows();
  for (auto it = std::find(tops.begin(), tops.end(), &w); it != tops.end(); ++it)
    if (*it != &w && (*it)->JoinsModalLoops() && !((*it)->GetWindowRect() & area).IsEmpty())
      if (const std::optional<TPoint> at = ReachPoint(**it, CloseBoxOnScreen(**it))) return at;
  return CaptionPoint(w);
}
}  // namespace


// ---- The machine ---------------------------------------------------------------------------

bool HeadlessBackend::StepTime(const WaitInfo& info) {
  // Time moves to the next deadline of any kind, never past the target.
  auto moveTo = [&](uint32_t target) {
    if (info.nextOther && Before(*info.nextOther, target)) target = *info.nextOther;
    if (Before(now_, target)) now_ = target;
  };
  if (advanceTo_) {
    if (Before(now_, *advanceTo_)) {
      uint32_t next = *advanceTo_;
      if (info.nextTimer && Before(*info.nextTimer, next)) next = *info.nextTimer;
      moveTo(next);
      return true;
    }
    advanceTo_.reset();
  }
  if (runUntil_) {
    // A run goes on while window timers do (timed waits, animations).
    if (info.nextTimer && !Before(*runUntil_, *info.nextTimer)) {
      moveTo(*info.nextTimer);
      return true;
    }
    // Time runs out with timers still going: the run ends at its limit.
    if (info.nextTimer && Before(now_, *runUntil_)) moveTo(*runUntil_);
    if (!Before(now_, *runUntil_) || !info.nextTimer) runUntil_.reset();
    return runUntil_.has_value();
  }
  return false;
}

bool HeadlessBackend::Wait(const WaitInfo& info) {
  auto fail = [this](const std::string& s) {
    if (fail_) fail_(s);
  };
  if (IsQuitting()) return false;
  if (info.messageBox && info.modalWindow != inputBox_) {
    // A box takes the next answer at once; a box nobody expected fails the run.
    if (answers_.empty() && !boxesByInput_) {
      const BoxSeen& b = boxes_.empty() ? BoxSeen{"", "", 0} : boxes_.back();
      fail("unexpected message box \"" + SjisToUtf8(b.caption) + "\": " + SjisToUtf8(b.text));
      return false;
    }
    // From now on the box waits for input: a press on its button for an answer given,
    // else the steps that follow, like any window.
    inputBox_ = info.modalWindow;
    if (!answers_.empty()) {
      if (answers_.front() != 0) answering_ = Answering{info.modalWindow, answers_.front(), 2};
      answers_.pop_front();
    }
  }
  if (answering_ && answering_->box == info.modalWindow) {
    const Answering a = *answering_;
    answering_.reset();
    std::string why;
    switch (pressBox_(a.box, a.id, a.clearings > 0, why)) {
      case Reach::Pressed: return true;
      case Reach::Cleared: answering_ = Answering{a.box, a.id, a.clearings - 1}; return true;
      case Reach::Failed: fail(why); return false;
    }
  }
  if (StepTime(info)) {
    starveStart_.reset();
    return true;
  }
  if (!steps_.empty() && !inStep_) {
    starveStart_.reset();
    auto step = std::move(steps_.front());
    steps_.pop_front();
    inStep_ = true;
    step();
    inStep_ = false;
    return true;
  }
  if (info.loopDepth == 0) return false;
  if (!starveStart_) starveStart_ = now_;
  std::optional<uint32_t> next = info.nextTimer;
  if (info.nextOther && (!next || Before(*info.nextOther, *next))) next = info.nextOther;
  if (next && Before(now_ - *starveStart_, kStarveLimitMs)) {
    if (Before(now_, *next)) now_ = *next;
    return true;
  }
  TWindow* w = TWindow::FromHandle(info.modalWindow);
  fail("the modal loop of \"" + (w ? SjisToUtf8(Title(*w)) + "\" (" + w->GetClassName() + ")" : std::string("?\"")) +
       " waits for input that never comes");
  starveStart_.reset();
  return false;
}

void HeadlessBackend::MessageBoxOpened(HWND, const char* caption, const char* text, UINT type) {
  boxes_.push_back({caption ? caption : "", text ? text : "", type});
}

// ---- The driver ----------------------------------------------------------------------------

TestDriver::TestDriver(TSize screen, uint32_t startTime) : backend_(startTime) {
  ResetWindowSystem();
  InstallBackend(&backend_, screen);
  backend_.fail_ = [this](const std::string& s) { Fail(s); };
  backend_.pressBox_ = [this](HWND box, int id, bool clear, std::string& why) {
    return PressBoxButton(box, id, clear, why);
  };
}

TestDriver::~TestDriver() {
  ResetWindowSystem();
  InstallBackend(nullptr);
}

void TestDriver::Fail(const std::string& what) {
  failures_.push_back(what);
  if (onFailure_) onFailure_(what);
}

bool TestDriver::AtTopLevel() const { return !backend_.inStep_ && ModalDepth() == 0; }

void TestDriver::Settle() {
  long worked = 0;
  for (;;) {
    const PumpStep s = PumpOnce(true);
    if (s == PumpStep::Quit) return;
    if (s == PumpStep::Worked) {
      if (++worked > kSettleLimit) {
        Fail("the program never stops working");
        return;
      }
      continue;
    }
    WaitInfo info{NextTimerDeadline(), NextOtherDeadline(), s == PumpStep::Held, 0, 0, false};
    if (backend_.StepTime(info)) continue;
    if (!backend_.steps_.empty()) {
      auto step = std::move(backend_.steps_.front());
      backend_.steps_.pop_front();
      backend_.inStep_ = true;
      step();
      backend_.inStep_ = false;
      continue;
    }
    return;
  }
}

void TestDriver::Run(uint32_t ms) {
  backend_.runUntil_ = backend_.now_ + ms;
  if (AtTopLevel()) Settle();
}

void TestDriver::Advance(uint32_t ms) {
  backend_.advanceTo_ = backend_.now_ + ms;
  if (AtTopLevel()) Settle();
}

bool TestDriver::Click(TPoint screen, bool right) {
  if (!ScreenRect().Contains(screen)) {
    const TSize s = ScreenSize();
    Fail("the point " + std::to_string(screen.x) + ", " + std::to_string(screen.y) + " is off the screen (" +
         std::to_string(s.cx) + " x " + std::to_string(s.cy) + ")");
    return false;
  }
  PostClick(screen, right);
  if (AtTopLevel()) Settle();
  return true;
}

bool TestDriver::ClickIn(const std::string& window, TPoint client) {
  TWindow* w = Find(window);
  if (!w) {
    Fail("no window \"" + SjisToUtf8(window) + "\"");
    return false;
  }
  const TPoint at = w->MapToScreen(client);
  const std::string why = w->IsWindowVisible() ? Misses(at, *w) : "on a hidden window";
  if (!why.empty()) {
    Fail("the point " + std::to_string(client.x) + ", " + std::to_string(client.y) + " of \"" + SjisToUtf8(window) +
         "\" is " + why);
    return false;
  }
  return Click(at);
}

namespace {
// The topmost visible top-level window of the title or class.
TWindow* TopLevel(const std::string& window) {
  TWindow* w = nullptr;
  for (TWindow* t : AllTopLevelWindows())
    if (t->IsWindowVisible() && (Title(*t) == window || t->GetClassName() == window)) w = t;
  return w;
}
}  // namespace

bool TestDriver::Enabled(const std::string& window, int id) const {
  TWindow* w = TopLevel(window);
  TWindow* c = w ? w->ChildWithId(id) : nullptr;
  return c && c->IsWindowVisible() && c->IsWindowEnabled();
}

bool TestDriver::Press(const std::string& window, int id) {
  TWindow* w = TopLevel(window);
  if (!w) {
    Fail("no top-level window \"" + SjisToUtf8(window) + "\"");
    return false;
  }
  TWindow* c = w->ChildWithId(id);
  if (!c || !c->IsWindowVisible()) {
    Fail("no control " + std::to_string(id) + " in \"" + SjisToUtf8(window) + "\"");
    return false;
  }
  // A point of it that shows: a player presses a button where he sees it.
  const std::optional<TPoint> at = ReachPoint(*c, c->GetWindowRect());
  if (!at) {
    Fail("control " + std::to_string(id) + " of \"" + SjisToUtf8(window) + "\" is " +
         Unreached(*c, c->GetWindowRect()));
    return false;
  }
  return Click(*at);
}

bool TestDriver::CloseBox(const std::string& window) {
  TWindow* w = TopLevel(window);
  const TRect box = w ? CloseBoxOnScreen(*w) : TRect();
  if (box.IsEmpty()) {
    Fail("no close box on \"" + SjisToUtf8(window) + "\"");
    return false;
  }
  const std::optional<TPoint> at = ReachPoint(*w, box);
  if (!at) {
    Fail("the close box of \"" + SjisToUtf8(window) + "\" is " + Unreached(*w, box));
    return false;
  }
  return Click(*at);
}

namespace {
// A caption drag on the kit's input path: the mouse onto the caption point, the
// button down, the mouse moved by `by`, the button up. The mouse goes as far as the
// real window's pointer does: one pixel past each edge of the screen.
void PostDrag(TPoint at, TPoint by) {
  InputEvent e;
  e.point = at;
  PostInput(e);
  e.kind = InputEvent::LButtonDown;
  PostInput(e);
  e.kind = InputEvent::MouseMove;
  const TSize screen = ScreenSize();
  e.point = {std::clamp(at.x + by.x, -1, screen.cx), std::clamp(at.y + by.y, -1, screen.cy)};
  PostInput(e);
  e.kind = InputEvent::LButtonUp;
  PostInput(e);
}
}  // namespace

bool TestDriver::Drag(const std::string& window, TPoint by) {
  TWindow* w = TopLevel(window);
  if (!w)
    if (TWindow* c = Find(window); c && c->IsChild() && c->IsWindowVisible()) w = c;
  if (!w) {
    Fail("no window \"" + SjisToUtf8(window) + "\"");
    return false;
  }
  return Drag(*w, by, window);
}

bool TestDriver::Drag(const TWindow& w, TPoint by, const std::string& named) {
  const std::optional<TPoint> at = CaptionPoint(w, by);
  if (!at) {
    // Built in steps: GCC 12 at -O3 reports a false overlap for the literal put first.
    std::string what = w.CaptionHeight() == 0 ? "" : "the caption of ";
    what.append(1, '"').append(SjisToUtf8(named.empty() ? w.GetClassName() : named));
    what.append(w.CaptionHeight() == 0 ? "\" has no caption" : "\" is covered");
    Fail(what);
    return false;
  }
  PostDrag(*at, by);
  if (AtTopLevel()) Settle();
  return true;
}

TPoint TestDriver::Aside(const TRect& r, const TRect& area, TSize screen) {
  const TPoint moves[] = {
      {area.right - r.left, 0}, {area.left - r.right, 0}, {0, area.bottom - r.top}, {0, area.top - r.bottom}};
  TPoint best{};
  long kept = -1;
  for (const TPoint& m : moves) {
    const long w = std::min<long>(r.right + m.x, screen.cx) - std::max<long>(r.left + m.x, 0);
    const long h = std::min<long>(r.bottom + m.y, screen.cy) - std::max<long>(r.top + m.y, 0);
    const long on = w > 0 && h > 0 ? w * h : 0;
    if (on > kept) kept = on, best = m;
  }
  return best;
}

void TestDriver::DragAny(unsigned n, TPoint by) {
  std::vector<std::pair<const TWindow*, TPoint>> captions;
  for (const TWindow* t : TopLevelWindows())
    if (t->CaptionHeight() > 0)
      if (const std::optional<TPoint> at = CaptionPoint(*t)) captions.emplace_back(t, *at);
  if (captions.empty()) return;
  const auto& [w, at] = captions[n % captions.size()];
  // The offset that keeps the whole window on the screen (none for a window larger than it).
  const TRect r = w->GetWindowRect();
  const TSize screen = ScreenSize();
  auto kept = [](int d, int lo, int hi) { return hi < lo ? 0 : std::clamp(d, lo, hi); };
  PostDrag(at, {kept(by.x, -r.left, screen.cx - r.right), kept(by.y, -r.top, screen.cy - r.bottom)});
  if (AtTopLevel()) Settle();
}

void TestDriver::Key(UINT vk, bool alt) {
  PostKeyStroke(vk, alt);
  if (AtTopLevel()) Settle();
}

bool TestDriver::Key(const std::string& name) {
  std::string n = name;
  bool alt = false;
  if (n.rfind("Alt+", 0) == 0) alt = true, n = n.substr(4);
  UINT vk = 0;
  if (n == "Return" || n == "Enter") vk = VK_RETURN;
  else if (n == "Escape" || n == "Esc") vk = VK_ESCAPE;
  else if (n == "Space") vk = VK_SPACE;
  else if (n == "Tab") vk = VK_TAB;
  else if (n == "Up") vk = VK_UP;
  else if (n == "Down") vk = VK_DOWN;
  else if (n == "Left") vk = VK_LEFT;
  else if (n == "Right") vk = VK_RIGHT;
  else if (n == "Alt" && !alt) vk = VK_MENU, alt = true;
  else if (n.size() >= 2 && n[0] == 'F' && n.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int f = std::stoi(n.substr(1));
    if (f >= 1 && f <= 12) vk = VK_F1 + UINT(f - 1);
  } else if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) {
    vk = UINT(std::toupper(static_cast<unsigned char>(n[0])));
  }
  if (vk == 0) {
    Fail("unknown key \"" + name + "\"");
    return false;
  }
  Key(vk, alt);
  return true;
}

void TestDriver::Answer(int id) { backend_.answers_.push_back(id); }

HeadlessBackend::Reach TestDriver::PressBoxButton(HWND box, int id, bool clear, std::string& why) {
  using Reach = HeadlessBackend::Reach;
  TWindow* w = TWindow::FromHandle(box);
  const TWindow* button = w ? w->ChildWithId(id) : nullptr;
  if (!button || !button->IsWindowVisible()) {
    why = "the message box has no button " + std::to_string(id);
    return Reach::Failed;
  }
  const TRect area = button->GetWindowRect();
  if (const std::optional<TPoint> at = ReachPoint(*button, area)) {
    Click(*at);
    return Reach::Pressed;
  }
  if (const std::optional<TPoint> at = clear ? ClearingPoint(*w, area) : std::nullopt) {
    Click(*at);
    return Reach::Cleared;
  }
  why = "button " + std::to_string(id) + " of the message box " + Named(*w) + " is " + Unreached(*button, area);
  return Reach::Failed;
}

void TestDriver::AnswerByInput() { backend_.answers_.push_back(0); }

void TestDriver::Then(std::function<void()> step) { backend_.steps_.push_back(std::move(step)); }
void TestDriver::ThenNext(std::function<void()> step) { backend_.steps_.push_front(std::move(step)); }

bool TestDriver::CanChoose(UINT command) const {
  if (ModalDepth() != 0 || OpenMessageBox() || MenuLoop::Active()) return false;
  TApplication* app = TApplication::Current();
  auto* frame = app ? dynamic_cast<TFrameWindow*>(app->GetMainWindow()) : nullptr;
  if (!frame || !frame->IsWindowVisible() || !frame->IsWindowEnabled() || !frame->GetMenu()) return false;
  const TMenu::Item* item = frame->GetMenu()->FindCommand(command);
  if (!item) return false;
  TCommandEnabler ce(command);
  frame->EvCommandEnable(ce);
  return ce.GetHandled() ? ce.IsEnabled() : !(item->state & (MF_GRAYED | MF_DISABLED));
}

void TestDriver::ShutInnermost(const std::vector<Closer>& closers) {
  // A box's cautious answer pressed where it shows, the way to it cleared first when
  // windows cover it; else the Escape below.
  if (const HWND box = OpenMessageBox()) {
    const TWindow* w = TWindow::FromHandle(box);
    std::string why;
    for (int a : {IDCANCEL, IDNO, IDOK})
      if (w && w->ChildWithId(a)) {
        if (PressBoxButton(box, a, true, why) == HeadlessBackend::Reach::Failed) Key(VK_ESCAPE);
        return;
      }
  }
  // The way to a closer's point that no click reaches cleared as a player clears it,
  // and the closer tried again: a window whose point lies out of view (off the screen;
  // for a map sheet, off its frame's client) dragged back into it by its caption, the
  // window in front over that caption dragged aside first when it covers all of it;
  // one that other windows cover brought forward by a click on its caption, or, for a
  // top-level one whose caption is covered too, the window in front over the point
  // dragged aside by its caption. Not the same window twice in a row, nor one that
  // takes no input now: one that stays beneath (a modal window holds the input) is
  // left to what follows.
  const HWND clearedBefore = cleared_;
  cleared_ = 0;
  bool clearedNow = false;
  auto clear = [&](TWindow& top, const TRect& area) {
    const TRect view = ViewOf(top), in = area & top.GetWindowRect(), shown = in & view;
    if (in.IsEmpty() || top.GetHandle() == clearedBefore || !WindowSystem::Get().InputAllowed(&top)) return false;
    bool acted = false;
    if (shown.IsEmpty()) {
      // The whole window brought into view, or, larger than that, the area's part of it;
      // its caption covered, the window in front over it dragged aside first.
      const TRect r = top.GetWindowRect(), band = CaptionBand(top);
      const TRect moved = r.Width() <= view.Width() && r.Height() <= view.Height() ? r : in;
      const TPoint by = PlaceInArea(moved, view) - moved.TopLeft();
      if (CaptionPoint(top, by))
        acted = Drag(top, by);
      else if (TWindow* cover = CaptionedCover(*top.GetTopLevel(), band))
        acted = Drag(*cover, Aside(cover->GetWindowRect(), band, ScreenSize()));
    } else if (const std::optional<TPoint> at = CaptionPoint(top)) {
      acted = Click(*at);
    } else if (TWindow* cover = top.IsChild() ? nullptr : CaptionedCover(top, shown)) {
      acted = Drag(*cover, Aside(cover->GetWindowRect(), shown, ScreenSize()));
    }
    if (acted) cleared_ = top.GetHandle(), clearedNow = true;
    return acted;
  };
  // Where a closer with a point clicks in w: a left click at its point when no other
  // window covers it there; a right click there too, or where windows in front cover
  // it, at a point of w that shows (a right click anywhere on a board gives its
  // choice up).
  auto pointIn = [](const TWindow& w, const Closer& c) -> std::optional<TPoint> {
    if (Misses(w.MapToScreen(c.at), w).empty()) return w.MapToScreen(c.at);
    if (c.control == Closer::kRightClick) return ReachPoint(w, ClientOnScreen(w));
    return std::nullopt;
  };
  // A closer's click in w where it reaches w (pointIn); else, when nothing of what it
  // clicks (its point; for a right click, w's client) is in view, the window w lies in
  // dragged back by its caption (a map sheet pushed to the foot of its frame's client),
  // the click left to the next look. False when it does neither.
  auto clickIn = [&](TWindow& w, const Closer& c) {
    const bool right = c.control == Closer::kRightClick;
    if (const std::optional<TPoint> at = pointIn(w, c)) return Click(*at, right);
    const TRect area = right ? ClientOnScreen(w) : TRect(w.MapToScreen(c.at), TSize(1, 1));
    TWindow* holder = CaptionedHolder(w);
    return holder && (area & ViewOf(w)).IsEmpty() && clear(*holder, area);
  };
  // A closer acts only where a click reaches its window: a control or the close box
  // at a point of it that shows, a left click at its point; the innermost modal
  // window's own closer comes first.
  auto press = [&](TWindow* top, const Closer& c) {
    if (!top || !top->IsWindowVisible() || !top->IsWindowEnabled() || c.control == Closer::kRightClick) return false;
    TRect area;  // where the click goes
    std::optional<TPoint> at;
    if (c.control == Closer::kLeftClick) {
      area = TRect(top->MapToScreen(c.at), TSize(1, 1));
      at = pointIn(*top, c);
    } else if (c.control == 0) {
      if (top->CloseBoxGreyed()) return false;
      area = CloseBoxOnScreen(*top);
      at = ReachPoint(*top, area);
    } else if (const TWindow* control = top->ChildWithId(c.control);
               control && control->IsWindowVisible() && control->IsWindowEnabled()) {
      area = control->GetWindowRect();
      at = ReachPoint(*control, area);
    }
    return at ? Click(*at) : clear(*top, area);
  };
  // The first closer, from closerTurn_ on, that `use` takes.
  auto inTurn = [&](auto use) {
    for (size_t k = 0; k < closers.size(); ++k) {
      const size_t i = (closerTurn_ + k) % closers.size();
      const Closer& c = closers[i];
      if (use(c)) {
        closerTurn_ = clearedNow ? i : i + 1;  // a window the way was cleared to gets its closer next
        return true;
      }
    }
    return false;
  };
  auto named = [](const TWindow* w, const std::string& name) {
    return w && (Title(*w) == name || w->GetClassName() == name);
  };
  // The two halves of a hidden wait's closer "OUTER>WINDOW"; false for any other closer.
  auto halves = [](const Closer& c, std::string& outer, std::string& window) {
    const size_t cut = c.window.find('>');
    if (cut == std::string::npos) return false;
    outer = c.window.substr(0, cut), window = c.window.substr(cut + 1);
    return true;
  };
  auto running = [&](const std::string& outer) {
    for (int d = 0; d + 1 < ModalDepth(); ++d)
      if (named(ModalWindow(d), outer)) return true;
    return false;
  };
  if (!MenuLoop::Active()) {
    TWindow* m = InnermostModalWindow();
    if (m && inTurn([&](const Closer& c) {
          std::string outer, window;
          return halves(c, outer, window) && c.control > 0 && named(m, window) && running(outer) && press(m, c);
        }))
      return;
    if (m && inTurn([&](const Closer& c) { return named(m, c.window) && press(m, c); })) return;
    // Any shown window of the name, the topmost first (one that shows nothing may
    // stand above the one a player sees).
    if (inTurn([&](const Closer& c) {
          const std::vector<TWindow*> tops = TopLevelWindows();
          return std::any_of(tops.rbegin(), tops.rend(), [&](TWindow* t) { return named(t, c.window) && press(t, c); });
        }))
      return;
    if (m && inTurn([&](const Closer& c) {
          std::string outer, window;
          if (!halves(c, outer, window) || c.control >= 0 || !named(m, outer)) return false;
          TWindow* w = Find(window);
          if (!w || !w->IsWindowVisible() || !w->IsWindowEnabled()) return false;
          return clickIn(*w, c);
        }))
      return;
    // A window that joins every modal loop (the help) without the keys stands
    // behind the one they go to (a palette clicked above its close box): a
    // player clicks a part of it that shows, and it comes forward with its
    // close box and its Escape.
    for (TWindow* t : TopLevelWindows())
      if (t->JoinsModalLoops() && t->IsWindowEnabled() && t != TWindow::GetActiveWindow())
        if (const std::optional<TPoint> at = ShowingPoint(*t)) {
          Click(*at);
          return;
        }
  }
  Key(VK_ESCAPE);
  if (ModalDepth() != 0) return;
  // Once a window was dragged back, the clicks wait for it to stand at its new place.
  for (const Closer& c : closers)
    if (c.control == Closer::kRightClick)
      if (TWindow* w = Find(c.window); w && w->IsWindowVisible() && w->IsWindowEnabled())
        if (clickIn(*w, c) && clearedNow) return;
}

namespace {
// The controls a click could reach under w: shown, enabled child windows
// without children of their own.
void Controls(const TWindow& w, std::vector<const TWindow*>& out) {
  for (const TWindow* c : w.Children()) {
    if (!c->IsChild() || !c->IsWindow() || !c->IsWindowVisible() || !c->IsWindowEnabled()) continue;
    const size_t before = out.size();
    Controls(*c, out);
    if (out.size() == before) out.push_back(c);
  }
}
}  // namespace

void TestDriver::Poke(unsigned n) {
  std::vector<const TWindow*> controls;
  for (const TWindow* t : AllTopLevelWindows())
    if (t->IsWindowVisible() && t->IsWindowEnabled()) Controls(*t, controls);
  // Only those a click reaches, each at a point of it that shows.
  std::vector<TPoint> points;
  for (const TWindow* c : controls)
    if (const std::optional<TPoint> at = ReachPoint(*c, c->GetWindowRect())) points.push_back(*at);
  if (!points.empty()) Click(points[n % points.size()]);
}

void TestDriver::Tap(const std::string& window, int id) { Tap(window, id, 2); }

void TestDriver::Tap(const std::string& window, int id, int clearings) {
  TWindow* w = TopLevel(window);
  if (!w || !w->IsWindowEnabled() || (id == 0 && w->CloseBoxGreyed())) return;
  const TWindow* target = id == 0 ? w : w->ChildWithId(id);
  if (!target || !target->IsWindowVisible() || !target->IsWindowEnabled()) return;
  const TRect area = id == 0 ? CloseBoxOnScreen(*w) : target->GetWindowRect();
  if (area.IsEmpty()) return;
  if (const std::optional<TPoint> at = ReachPoint(*target, area)) {
    Click(*at);
    return;
  }
  if (clearings == 0) return;
  // The way cleared as a player clears it, then the control once more.
  const std::optional<TPoint> clear = ClearingPoint(*w, area);
  if (!clear) return;
  Click(*clear);
  auto again = [this, window, id, clearings] { Tap(window, id, clearings - 1); };
  if (AtTopLevel())
    again();
  else
    ThenNext(again);
}

namespace {
TWindow* FindIn(TWindow* w, const std::string& name, bool visibleOnly) {
  const auto& kids = w->Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    TWindow* c = *it;
    if (!c->IsChild() || !c->IsWindow()) continue;
    if (TWindow* d = FindIn(c, name, visibleOnly)) return d;
  }
  if (visibleOnly && !w->IsWindowVisible()) return nullptr;
  return (Title(*w) == name || w->GetClassName() == name) ? w : nullptr;
}

void TreeLines(std::ostringstream& out, const TWindow& w, int depth) {
  const TRect r = w.GetWindowRect();
  out << depth << ' ' << w.GetClassName() << ' ' << w.GetId() << " \"" << SjisToUtf8(Title(w)) << "\" " << r.left
      << ' ' << r.top << ' ' << r.Width() << ' ' << r.Height() << ' ' << (w.IsWindowVisible() ? 1 : 0) << ' '
      << (w.IsWindowEnabled() ? 1 : 0) << '\n';
  for (const TWindow* c : w.Children())
    if (c->IsChild() && c->IsWindow()) TreeLines(out, *c, depth + 1);
}
}  // namespace

TWindow* TestDriver::Find(const std::string& name) const {
  const std::vector<TWindow*> tops = AllTopLevelWindows();
  for (bool visibleOnly : {true, false})
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
      if (TWindow* w = FindIn(*it, name, visibleOnly)) return w;
  return nullptr;
}

bool TestDriver::Expect(const std::string& name) const {
  TWindow* w = Find(name);
  return w && w->IsWindowVisible();
}

std::string TestDriver::WindowTree() const {
  std::ostringstream out;
  for (const TWindow* w : AllTopLevelWindows()) TreeLines(out, *w, 0);
  return out.str();
}

Surface TestDriver::Screen() const {
  Surface s;
  ComposeScreen(s);
  return s;
}

void TestDriver::Screenshot(const std::filesystem::path& png) const { WritePng(Screen(), png); }
