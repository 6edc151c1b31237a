// The pump: the order it takes work in, idle processing in nested modal
// loops, message boxes without idle, and which loop CloseWindow ends.
#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "window_probe.h"

namespace {

TEST(Pump, TakesPostedThenInputThenPaintThenTimersThenIdle) {
  TestDriver d;
  CountingApp app;
  Log log;
  Probe w(log, "w", {100, 100, 300, 200});
  ASSERT_TRUE(w.Create());
  d.Run();
  log.clear();
  int idleCalls = 0;
  w.onIdle = [&] {
    if (idleCalls++ == 0) w.Note("idle");
    return false;
  };
  // Queued in the opposite order of their priority.
  w.SetTimer(1, 10);
  d.Busy(10);
  w.Invalidate(false);
  PostClick(Centre(w));
  w.PostMessage(WM_USER);
  d.Run(0);
  EXPECT_EQ(log, (Log{"w:user", "w:down 100,50", "w:up 100,50", "w:paint", "w:timer1", "w:idle"}));
}

TEST(Pump, PaintWaitsWhileMessagesKeepComing) {
  TestDriver d;
  Log log;
  Probe w(log, "w", {0, 0, 50, 50});
  w.Create();
  d.Run();
  log.clear();
  int left = 3;
  w.onUser = [&] {
    w.Invalidate();
    if (--left > 0) w.PostMessage(WM_USER);
  };
  w.PostMessage(WM_USER);
  d.Run(0);
  // Three invalidations, one paint after the last message.
  EXPECT_EQ(log, (Log{"w:user", "w:user", "w:user", "w:erase", "w:paint"}));
}

// A modal window that opens a second modal window from its first timer tick
// and ends with what that one returned, plus 10.
class Outer : public Probe {
 public:
  using Probe::Probe;
  int innerResult = 0;
  void SetupWindow() override {
    Probe::SetupWindow();
    SetTimer(1, 50);
  }
};

TEST(Pump, IdleRunsInsideOneAndTwoNestedModalLoops) {
  TestDriver d;
  CountingApp app;
  Log log;
  Outer outer(log, "outer", {0, 0, 100, 100});
  Probe inner(log, "inner", {10, 10, 50, 50});
  outer.onTimer = [&](UINT) {
    outer.KillTimer(1);
    inner.onTimer = [&](UINT) {
      if (inner.ticks == 3) inner.CloseWindow(7);
    };
    inner.Create();
    inner.SetTimer(2, 100);
    outer.innerResult = inner.Execute();
    outer.CloseWindow(outer.innerResult + 10);
  };
  EXPECT_EQ(outer.Execute(), 17);
  EXPECT_EQ(outer.innerResult, 7);
  EXPECT_GT(app.idleAtDepth[1], 0);
  EXPECT_GT(app.idleAtDepth[2], 0);
  EXPECT_FALSE(outer.IsWindow());
  EXPECT_FALSE(inner.IsWindow());
  EXPECT_EQ(d.Now(), 50u + 300u);
  EXPECT_TRUE(d.Failures().empty());
}

TEST(Pump, MessageBoxPumpsMessagesButRunsNoIdle) {
  TestDriver d;
  CountingApp app;
  Log log;
  Probe w(log, "w", {0, 0, 100, 100});
  bool boxUp = false;
  bool idleDuringBox = false, userDuringBox = false;
  int answer = 0;
  w.onIdle = [&] {
    idleDuringBox |= boxUp;
    return false;
  };
  w.onUser = [&] { userDuringBox = boxUp; };
  w.onTimer = [&](UINT) {
    w.KillTimer(1);
    w.PostMessage(WM_USER);
    boxUp = true;
    answer = w.MessageBox("保存しますか？", "確認", MB_YESNOCANCEL | MB_ICONQUESTION);
    boxUp = false;
    w.CloseWindow(answer);
  };
  w.Create();
  w.SetTimer(1, 100);
  d.Answer(IDNO);
  EXPECT_EQ(w.Execute(), IDNO);
  EXPECT_TRUE(userDuringBox);
  EXPECT_FALSE(idleDuringBox);
  ASSERT_EQ(d.Machine().Boxes().size(), 1u);
  EXPECT_EQ(d.Machine().Boxes()[0].caption, "確認");
  EXPECT_TRUE(d.Failures().empty());
}

TEST(Pump, CloseWindowFromATimerEndsThatWindowsLoop) {
  // The outer window's timer closes it while an inner loop runs: the inner
  // loop goes on to its own end, then the outer one returns its value.
  TestDriver d;
  Log log;
  Probe outer(log, "outer", {0, 0, 200, 200});
  Probe inner(log, "inner", {20, 20, 50, 50});
  int innerResult = -5;
  bool outerShownAtInnerEnd = true;
  outer.onUser = [&] {
    inner.Create();
    inner.SetTimer(2, 1000);
    innerResult = inner.Execute();
  };
  outer.onTimer = [&](UINT id) {
    if (id == 1) {
      outer.KillTimer(1);
      outer.CloseWindow(5);
    }
  };
  inner.onTimer = [&](UINT) {
    outerShownAtInnerEnd = outer.IsWindowVisible();
    inner.CloseWindow(2);
  };
  outer.Create();
  outer.SetTimer(1, 300);
  outer.PostMessage(WM_USER);
  EXPECT_EQ(outer.Execute(), 5);
  EXPECT_EQ(innerResult, 2);
  EXPECT_FALSE(outerShownAtInnerEnd);
  EXPECT_EQ(d.Now(), 1000u);

  // And an inner window closed from its own timer ends only the inner loop.
  Log log2;
  Probe a(log2, "a", {0, 0, 100, 100}), b(log2, "b", {0, 0, 40, 40});
  int bResult = 0;
  a.onUser = [&] {
    b.Create();
    b.SetTimer(1, 100);
    bResult = b.Execute();
    a.SetTimer(1, 500);
  };
  b.onTimer = [&](UINT) { b.CloseWindow(3); };
  a.onTimer = [&](UINT) { a.CloseWindow(4); };
  a.Create();
  a.PostMessage(WM_USER);
  const uint32_t start = d.Now();
  EXPECT_EQ(a.Execute(), 4);
  EXPECT_EQ(bResult, 3);
  EXPECT_EQ(d.Now() - start, 600u);
}

TEST(Pump, ModalLoopThatNobodyEndsFailsInsteadOfHanging) {
  TestDriver d;
  Log log;
  Probe w(log, "stuck", {0, 0, 10, 10});
  EXPECT_EQ(w.Execute(), -1);
  ASSERT_EQ(d.Failures().size(), 1u);
  EXPECT_NE(d.Failures()[0].find("stuck"), std::string::npos);
}

TEST(Pump, StepsRunInsideTheInnermostLoop) {
  TestDriver d;
  Log log;
  Probe w(log, "w", {100, 100, 300, 200});
  w.Create();
  d.Then([&] { d.Advance(250); });
  d.Then([&] { w.Note("at " + std::to_string(d.Now())); });
  d.Then([&] { d.Click(Centre(w)); });
  w.onLButtonDown = [&] { w.CloseWindow(9); };
  EXPECT_EQ(w.Execute(), 9);
  EXPECT_EQ(log.back(), "w:down 100,50");
  EXPECT_NE(std::find(log.begin(), log.end(), "w:at 250"), log.end());
}

// A window deleted by one of its own handlers is gone at once (its
// destructors ran); the dispatch that called the handler finishes without
// touching freed storage (the sanitizer would say so).
class Doomed : public TWindow {
 public:
  Doomed(TWindow* parent, bool& alive, TRect r) : TWindow(parent), alive_(alive) {
    alive_ = true;
    Attr.Style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    Attr.X = r.left, Attr.Y = r.top, Attr.W = r.Width(), Attr.H = r.Height();
  }
  ~Doomed() override { alive_ = false; }
  // Deletes the window named (itself or its parent), as a close button does.
  TWindow* victim = nullptr;
  bool* aliveAfterDelete = nullptr;
  void EvLButtonDown(UINT, const TPoint&) override {
    bool* probe = aliveAfterDelete;
    bool& alive = alive_;
    delete victim;
    *probe = alive;
  }

 private:
  bool& alive_;
};

TEST(Pump, WindowDeletedInsideItsOwnHandler) {
  TestDriver d;
  for (bool deleteParent : {false, true}) {
    bool parentAlive = false, childAlive = false, seen = true;
    auto* parent = new Doomed(nullptr, parentAlive, {0, 0, 100, 100});
    auto* child = new Doomed(parent, childAlive, {10, 10, 60, 60});
    child->victim = deleteParent ? static_cast<TWindow*>(parent) : child;
    child->aliveAfterDelete = &seen;
    parent->Create();
    const HWND h = child->GetHandle();
    d.Run();
    d.Click({20, 20});
    EXPECT_FALSE(seen) << deleteParent;  // the destructor had run when delete returned
    EXPECT_FALSE(childAlive);
    EXPECT_EQ(parentAlive, !deleteParent);
    EXPECT_EQ(TWindow::FromHandle(h), nullptr);
    EXPECT_FALSE(PostMessage(h, WM_USER));  // a message for the gone window is dropped
    if (!deleteParent) delete parent;
  }
}

TEST(Pump, DeletingAFrameDeletesItsChildWindows) {
  TestDriver d;
  Log log;
  bool childAlive = true;
  struct Child : TWindow {
    bool& alive;
    Child(TWindow* p, bool& a) : TWindow(p), alive(a) {}
    ~Child() override { alive = false; }
  };
  auto* frame = new Probe(log, "frame", {0, 0, 100, 100});
  auto* child = new Child(frame, childAlive);
  child->Attr.W = child->Attr.H = 10;
  frame->Create();
  EXPECT_TRUE(child->IsWindow());
  delete frame;
  EXPECT_FALSE(childAlive);
}

}  // namespace
