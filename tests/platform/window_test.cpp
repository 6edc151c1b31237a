// The window tree: owned popups over their owner, geometry of frames and
// floating frames, the tree listing of the test driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/button.h"
#include "platform/frame.h"
#include "platform/platform.h"
#include "platform/window_system.h"
#include "window_probe.h"

namespace {

TEST(Windows, ClientAreaByStyle) {
  struct Case {
    uint32_t style;
    uint32_t exStyle;
    TRect client;  // inside a 200 x 100 window
  };
  const Case cases[] = {
      {WS_POPUP, 0, {0, 0, 200, 100}},
      {WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
      {WS_POPUP | WS_DLGFRAME, 0, {3, 3, 197, 97}},
      {WS_POPUP | WS_CAPTION, 0, {3, 23, 197, 97}},
      {WS_OVERLAPPEDWINDOW, 0, {4, 24, 196, 96}},
      {WS_POPUP | WS_CAPTION | WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW, {3, 18, 197, 97}},
  };
  for (const Case& c : cases) {
    TWindow w(nullptr);
    w.Attr.Style = c.style;
    w.Attr.ExStyle = c.exStyle;
    w.Attr.W = 200, w.Attr.H = 100;
    EXPECT_EQ(w.ClientRectInWindow(), c.client) << std::hex << c.style;
    EXPECT_EQ(w.WindowSizeForClient(c.client.Size()), TSize(200, 100)) << std::hex << c.style;
  }
}

// A floating frame's caption is its share of a normal one, but never lower than
// the 12-pixel face needs with a clear row above and below and the bar's line.
TEST(Windows, FloatingFrameCaptionIsItsShareButHoldsTheSmallFace) {
  TestDriver d;
  const struct {
    int percent, height;
  } cases[] = {{58, 15}, {75, 15}, {100, 20}, {150, 30}};
  for (const auto& c : cases) {
    TFloatingFrame palette(nullptr, "メッセージ", nullptr, false, c.percent);
    EXPECT_EQ(palette.CaptionHeight(), c.height) << c.percent;
  }
  TFloatingFrame palette(nullptr, "メッセージ");
  palette.Attr.Style &= ~WS_THICKFRAME;
  EXPECT_EQ(palette.CaptionHeight(), GetSystemMetrics(SM_CYSMCAPTION));
  // A 634 x 20 client: the frame adds the dialog border and the small caption.
  EXPECT_EQ(palette.WindowSizeForClient({634, 20}), TSize(640, 20 + 6 + 15));
}

TEST(Windows, OwnedPopupsStayAboveTheirOwner) {
  TestDriver d;
  Log log;
  Probe frame(log, "frame", {0, 0, 500, 400}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Probe client(log, "client", {0, 0, 400, 300}, &frame, WS_CHILD | WS_VISIBLE);
  Probe other(log, "other", {100, 100, 300, 300});
  frame.Create();
  // A popup made with a child window as parent is owned by its top-level window.
  Probe palette(log, "palette", {10, 10, 60, 60}, &client, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  palette.Create();
  other.Create();
  EXPECT_EQ(palette.GetOwner(), &frame);
  EXPECT_EQ(TopLevelWindows(), (std::vector<TWindow*>{&frame, &palette, &other}));
  frame.BringWindowToTop();
  EXPECT_EQ(TopLevelWindows(), (std::vector<TWindow*>{&other, &frame, &palette}));
  EXPECT_EQ(TWindow::GetActiveWindow(), &frame);
  // Destroying the owner takes its owned popups along.
  frame.Destroy();
  EXPECT_FALSE(palette.IsWindow());
  EXPECT_TRUE(other.IsWindow());
}

TEST(Windows, MovesReportTheClientOriginAndShowHideWorks) {
  TestDriver d;
  Log log;
  struct Mover : Probe {
    using Probe::Probe;
    std::vector<TPoint> moves;
    void EvMove(const TPoint& p) override { moves.push_back(p); }
  } w(log, "w", {10, 20, 110, 70}, nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  w.Create();
  w.MoveWindow(30, 40, 100, 50);
  ASSERT_EQ(w.moves.size(), 2u);
  EXPECT_EQ(w.moves[0], TPoint(13, 43));
  EXPECT_EQ(w.moves[1], TPoint(33, 63));
  EXPECT_EQ(w.GetWindowRect(), TRect(30, 40, 130, 90));
  EXPECT_EQ(w.MapToScreen({0, 0}), TPoint(33, 63));
  w.ShowWindow(SW_HIDE);
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_EQ(WindowFromPoint({50, 60}), nullptr);
  w.ShowWindow(SW_SHOW);
  EXPECT_EQ(WindowFromPoint({50, 60}), &w);
}

TEST(Windows, TreeListsEveryWindowWithItsPlaceAndState) {
  TestDriver d;
  TFrameWindow frame(nullptr, "本陣 Main");
  frame.Attr.X = 10, frame.Attr.Y = 20, frame.Attr.W = 300, frame.Attr.H = 200;
  TButton* ok = new TButton(&frame, 100, "決定", 5, 6, 88, 24);
  frame.Create();
  ok->EnableWindow(false);
  // The listing is UTF-8; the literals here are Shift-JIS like the game's.
  EXPECT_EQ(d.WindowTree(), SjisToUtf8("0 TFrameWindow 0 \"本陣 Main\" 10 20 300 200 1 1\n"
                                       "1 TButton 100 \"決定\" 19 50 88 24 1 0\n"));
  EXPECT_TRUE(d.Expect("本陣 Main"));
  EXPECT_TRUE(d.Expect("TButton"));
  frame.ShowWindow(SW_HIDE);
  EXPECT_FALSE(d.Expect("TButton"));
}

// A window is named by its class once and keeps the name; asked while a base's
// constructor ran, it was that base then, and answers to its own class once made.
class NamedWhileMade : public TFrameWindow {
 public:
  explicit NamedWhileMade(std::string& early) : TFrameWindow(nullptr, "評定") { early = GetClassName(); }
};
class CouncilFrame : public NamedWhileMade {
 public:
  using NamedWhileMade::NamedWhileMade;
};

TEST(Windows, AWindowAnswersToItsOwnClassOnceMadeThoughAskedWhileMade) {
  TestDriver d;
  std::string early;
  CouncilFrame frame(early);
  frame.Create();
  EXPECT_EQ(early, "(anonymous namespace)::NamedWhileMade");
  EXPECT_EQ(frame.GetClassName(), "(anonymous namespace)::CouncilFrame");
  EXPECT_EQ(d.Find("(anonymous namespace)::CouncilFrame"), &frame);
  EXPECT_EQ(d.Find("(anonymous namespace)::NamedWhileMade"), nullptr);
}

TEST(Windows, ActiveCaptionIsNavyWithWhiteTextInactiveIsGrey) {
  TestDriver d;
  TFrameWindow a(nullptr, "甲斐 Kai"), b(nullptr, "乙");
  for (TFrameWindow* f : {&a, &b}) f->Attr.X = 0, f->Attr.Y = 0, f->Attr.W = 300, f->Attr.H = 100;
  b.Attr.Y = 200;
  a.Create();
  b.Create();
  auto captionColours = [](const TWindow& w) {
    std::set<uint32_t> seen;
    const Surface& s = w.GetSurface();
    for (int y = 4; y < 23; ++y)
      for (int x = 4; x < 200; ++x) seen.insert(s.At(x, y));
    return seen;
  };
  EXPECT_EQ(captionColours(b), (std::set<uint32_t>{0x000080, 0xFFFFFF}));
  EXPECT_EQ(captionColours(a), (std::set<uint32_t>{0x808080, 0xC0C0C0}));
  a.SetActiveWindow();
  EXPECT_EQ(captionColours(a), (std::set<uint32_t>{0x000080, 0xFFFFFF}));
}

// Activation draws again only the frames whose caption changes its look; every
// frame, drawn again or not, is what a fresh drawing of it shows.
TEST(Windows, AfterEachActivationEveryFrameIsAsDrawnAfresh) {
  TestDriver d;
  Log log;
  Probe a(log, "a", {0, 0, 300, 100}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Probe b(log, "b", {0, 200, 300, 300}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  a.Create();
  b.Create();
  Probe owned(log, "owned", {20, 120, 140, 180}, &a, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  owned.Create();
  // The caption bar's colour: its most common one along a row through it.
  const auto caption = [](const TWindow& w) {
    std::map<uint32_t, int> seen;
    const Surface& s = w.GetSurface();
    for (int x = 0; x < s.width; ++x) ++seen[s.At(x, 6)];
    return std::max_element(seen.begin(), seen.end(), [](auto& l, auto& r) { return l.second < r.second; })->first;
  };
  struct Step {
    const char* what;
    TWindow* activate;
    bool aActive, bActive;
  } steps[] = {{"a", &a, true, false},
               {"its own popup: a keeps its look", &owned, true, false},
               {"b", &b, false, true},
               {"a's popup again", &owned, true, false},
               {"b again", &b, false, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.activate->SetActiveWindow();
    for (Probe* w : {&a, &b, &owned}) {
      const std::vector<uint32_t> shown = w->GetSurface().pixels;
      w->DrawChrome();
      EXPECT_TRUE(w->GetSurface().pixels == shown) << (w == &a ? "a" : w == &b ? "b" : "owned");
    }
    EXPECT_EQ(caption(a), step.aActive ? chrome::kActiveCaption : chrome::kInactiveCaption);
    EXPECT_EQ(caption(owned), step.aActive ? chrome::kActiveCaption : chrome::kInactiveCaption);
    EXPECT_EQ(caption(b), step.bActive ? chrome::kActiveCaption : chrome::kInactiveCaption);
  }
}

// A window (made with new, as the game's are) that takes the activation, the focus and the
// capture at a step of its own making and is then deleted or destroyed there, as a window
// whose set-up finds it has nothing to show shuts itself.
class ShutWhileMade : public Probe {
 public:
  enum class Step { Setup, FirstSize, FirstMove };
  // What is known of it after: whether it is alive, the handle it had while made, and
  // whether it held the activation, the focus and the capture when it was shut.
  struct Trace {
    bool alive = false;
    HWND had = 0;
    bool held = false;
  };
  ShutWhileMade(Log& log, Step step, bool deletes, Trace& trace)
      : Probe(log, "made", {100, 100, 300, 200}, nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE),
        step_(step), deletes_(deletes), trace_(trace) {
    trace_.alive = true;
  }
  ~ShutWhileMade() override { trace_.alive = false; }

  void SetupWindow() override {
    Probe::SetupWindow();
    if (step_ == Step::Setup) Shut();
  }
  void EvSize(UINT, const TSize&) override {
    if (step_ == Step::FirstSize) Shut();
  }
  void EvMove(const TPoint&) override {
    if (step_ == Step::FirstMove) Shut();
  }

 private:
  void Shut() {
    trace_.had = GetHandle();
    SetActiveWindow();
    SetFocus();
    SetCapture();
    trace_.held = TWindow::GetActiveWindow() == this && TWindow::GetFocus() == this && TWindow::GetCapture() == this;
    if (deletes_) delete this;
    else Destroy();
  }
  Step step_;
  bool deletes_;
  Trace& trace_;
};

// Create answers false for a window shut as it is made, reads nothing of one deleted then, and
// the window system keeps nothing of it: no handle, no place among the windows, and the
// activation and the focus back with the window under it, the capture with none. (A window
// deleted by its first size or move: the rows of ShutUnderAWait.)
TEST(Windows, AWindowShutAsItIsMadeIsNotMadeAndLeavesNoTrace) {
  using Step = ShutWhileMade::Step;
  const struct {
    const char* what;
    Step step;
    bool deletes;
  } cases[] = {
      {"deleted in its own set-up", Step::Setup, true},
      {"destroyed in its own set-up", Step::Setup, false},
      {"destroyed by its first size", Step::FirstSize, false},
      {"destroyed by its first move", Step::FirstMove, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDriver d;
    Log log;
    Probe under(log, "under", {0, 0, 400, 300}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    under.Create();
    ShutWhileMade::Trace trace;
    auto* made = new ShutWhileMade(log, c.step, c.deletes, trace);
    EXPECT_FALSE(made->Create());
    EXPECT_EQ(trace.alive, !c.deletes);
    if (trace.alive) {
      EXPECT_FALSE(made->IsWindow());
      delete made;
    }
    ASSERT_TRUE(trace.held);
    EXPECT_EQ(TWindow::FromHandle(trace.had), nullptr);
    EXPECT_EQ(d.Find("made"), nullptr);
    EXPECT_EQ(AllTopLevelWindows(), (std::vector<TWindow*>{&under}));
    EXPECT_EQ(TWindow::GetActiveWindow(), &under);
    EXPECT_EQ(TWindow::GetFocus(), &under);
    EXPECT_EQ(TWindow::GetCapture(), nullptr);
    EXPECT_TRUE(d.Failures().empty()) << ::testing::PrintToString(d.Failures());
  }
}

}  // namespace
