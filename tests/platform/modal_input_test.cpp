// Modal boxes that take all input (the game's popups, dialogs, message boxes):
// while one runs, the windows behind it hear no click and no key, as behind a
// system modal box; a modal window that does not say so leaves the program
// live; and a window on its maker's stack, or running its modal loop, is never
// freed with its parent.
#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/menu_loop.h"
#include "platform/msgbox.h"
#include "window_probe.h"

namespace {

// A window that notes the input reaching it (and nothing of its painting).
class Listener : public Probe {
 public:
  using Probe::Probe;
  void EvKeyDown(UINT key, UINT, UINT) override { Note("key " + std::to_string(key)); }
  void EvRButtonDown(UINT, const TPoint&) override { Note("rdown"); }
  void Paint(TDC&, bool, TRect&) override {}
  bool EvEraseBkgnd(TDC& dc) override { return TWindow::EvEraseBkgnd(dc); }
};

// A modal popup that may or may not take all input; a click on it notes itself.
class Box : public Listener {
 public:
  Box(Log& log, bool takesAll) : Listener(log, "box", {400, 0, 600, 200}), takesAll_(takesAll) {}
  bool ModalTakesAllInput() const override { return takesAll_; }

 private:
  bool takesAll_;
};

const DialogControl kAskControls[] = {{IDOK, DialogControlKind::Button, "決定", 0, 2, 2, 60, 14}};
const DialogTemplate kAsk{"問い", WS_POPUP | WS_CAPTION | DS_MODALFRAME, "FixedSys", 8, 200, 0, 64, 30, kAskControls};
constexpr int kAskId = 4711;

// What the player does behind the box: a left click, a right click, and a key
// while the focus is still (or again) on the window behind.
void PokeBehind(TestDriver& d, Listener& behind) {
  d.Click(Centre(behind));
  d.Click(Centre(behind), true);
  behind.SetFocus();
  d.Key(UINT('A'));
}

struct Fixture {
  TestDriver d;
  Log log;
  Listener behind{log, "behind", {0, 300, 300, 600}};
  Fixture() {
    RegisterDialogResource(kAskId, kAsk);
    behind.Create();
    d.Run();
    log.clear();
  }
  bool BehindHeard() const {
    for (const std::string& l : log)
      if (l.rfind("behind:", 0) == 0) return true;
    return false;
  }
};

TEST(ModalInput, BehindABoxThatTakesAllInputNoClickOrKeyArrives) {
  struct Case {
    const char* kind;
    std::function<int(Fixture&)> run;  // runs the box with PokeBehind inside, returns its answer
    int answer;
  };
  const Case cases[] = {
      {"popup", [](Fixture& f) {
         Box box(f.log, true);
         f.d.Then([&] { PokeBehind(f.d, f.behind); });
         f.d.Then([&] { f.d.Click(Centre(box)); });
         f.d.Then([&] { box.CloseWindow(5); });
         return box.Execute();
       }, 5},
      {"dialog", [](Fixture& f) {
         TDialog dlg(nullptr, kAskId);
         f.d.Then([&] { PokeBehind(f.d, f.behind); });
         f.d.Then([&] { f.d.Press("問い", IDOK); });
         return dlg.Execute();
       }, IDOK},
      {"message box", [](Fixture& f) {
         f.d.AnswerByInput();
         f.d.Then([&] { PokeBehind(f.d, f.behind); });
         // Keys go to the box: Return answers it.
         f.d.Then([&] { f.d.Key("Return"); });
         return ::MessageBox(0, "続けますか？", "確認", MB_OKCANCEL);
       }, IDOK},
  };
  for (const Case& c : cases) {
    Fixture f;
    EXPECT_EQ(c.run(f), c.answer) << c.kind;
    EXPECT_FALSE(f.BehindHeard()) << c.kind << ": " << ::testing::PrintToString(f.log);
    EXPECT_TRUE(f.d.Failures().empty()) << c.kind;
    // With the box gone the window behind takes input again.
    f.log.clear();
    PokeBehind(f.d, f.behind);
    EXPECT_EQ(f.log, (Log{"behind:down 150,150", "behind:up 150,150", "behind:rdown", "behind:key 65"})) << c.kind;
  }
}

TEST(ModalInput, TheBoxItselfAndTheLoopsOpenedInsideItTakeInput) {
  Fixture f;
  Box box(f.log, true);
  // A wait opened from the box: a modal loop of its own, which leaves the rest live.
  Listener wait(f.log, "wait", {700, 0, 800, 100});
  int waited = -1;
  box.onUser = [&] {
    // Before the steps already queued, in this order.
    f.d.ThenNext([&] { wait.CloseWindow(3); });
    f.d.ThenNext([&] { f.d.Click(Centre(box)); });
    f.d.ThenNext([&] { f.d.Click(Centre(wait)); });
    waited = wait.Execute();
  };
  f.d.Then([&] { box.PostMessage(WM_USER); });
  f.d.Then([&] { f.d.Click(Centre(f.behind)); });
  f.d.Then([&] { box.CloseWindow(1); });
  EXPECT_EQ(box.Execute(), 1);
  EXPECT_EQ(waited, 3);
  EXPECT_EQ(f.log, (Log{"box:user", "wait:down 50,50", "wait:up 50,50", "box:down 100,100", "box:up 100,100"}));
}

TEST(ModalInput, AModalWindowThatDoesNotTakeAllInputLeavesTheOthersLive) {
  // As the clan choice's watch, which waits for a click on the map.
  Fixture f;
  Box watch(f.log, false);
  f.d.Then([&] { f.d.Click(Centre(f.behind)); });
  f.d.Then([&] { watch.CloseWindow(2); });
  EXPECT_EQ(watch.Execute(), 2);
  EXPECT_EQ(f.log, (Log{"behind:down 150,150", "behind:up 150,150"}));
}

TEST(ModalInput, AWindowBehindHoldingTheMouseGetsNothingWhileTheBoxIsUp) {
  Fixture f;
  Box box(f.log, true);
  f.behind.SetCapture();
  f.d.Then([&] { f.d.Click(Centre(box)); });
  f.d.Then([&] { box.CloseWindow(1); });
  EXPECT_EQ(box.Execute(), 1);
  EXPECT_EQ(f.log, (Log{"box:down 100,100", "box:up 100,100"}));
  EXPECT_EQ(TWindow::GetCapture(), &f.behind);
}

// A window that takes part in every modal loop (as the help does) or, for the opposite
// rows, one that does not, opened inside the loop as F1 opens the help.
class Joiner : public Listener {
 public:
  Joiner(Log& log, bool joins) : Listener(log, "joiner", {620, 300, 820, 500}), joins_(joins) {
    Attr.Style |= WS_CAPTION | WS_SYSMENU;
  }
  bool JoinsModalLoops() const override { return joins_; }

 private:
  bool joins_;
};

// Inside every kind of modal wait a window that joins the loops takes a click, a key and
// its close box (the windows behind still hear nothing), even while the wait holds the
// mouse; once it has shut, the wait is answered by the player's input. A window that does
// not join hears no click and keeps standing, and the wait is answered all the same.
TEST(ModalInput, AWindowThatJoinsTheLoopsTakesInputInsideEachAndTheWaitIsAnsweredAfter) {
  struct Case {
    const char* kind;
    // runs the wait, with `inside` as its first step, and answers it by input; returns the answer
    std::function<int(Fixture&, std::function<void()> inside)> run;
    int answer;
  };
  const Case cases[] = {
      {"popup", [](Fixture& f, std::function<void()> inside) {
         Box box(f.log, true);
         f.d.Then(inside);
         f.d.Then([&] { f.d.Click(Centre(box)); });
         f.d.Then([&] { box.CloseWindow(5); });
         return box.Execute();
       }, 5},
      {"dialog", [](Fixture& f, std::function<void()> inside) {
         TDialog dlg(nullptr, kAskId);
         f.d.Then(inside);
         f.d.Then([&] { f.d.Key("Escape"); });
         return dlg.Execute();
       }, IDCANCEL},
      {"message box", [](Fixture& f, std::function<void()> inside) {
         f.d.AnswerByInput();
         f.d.Then(inside);
         f.d.Then([&] { f.d.Key("Return"); });
         return ::MessageBox(0, "続けますか？", "確認", MB_OKCANCEL);
       }, IDOK},
      {"wait holding the mouse", [](Fixture& f, std::function<void()> inside) {
         Box box(f.log, false);
         box.Create();
         box.SetCapture();
         f.d.Then(inside);
         f.d.Then([&] { f.d.Click(Centre(f.behind)); });
         f.d.Then([&] { box.CloseWindow(6); });
         return box.Execute();
       }, 6},
  };
  for (const Case& c : cases)
    for (const bool joins : {true, false}) {
      SCOPED_TRACE(std::string(c.kind) + (joins ? ", joining" : ", not joining"));
      Fixture f;
      Joiner joiner(f.log, joins);
      const auto inside = [&] {
        joiner.Create();
        f.d.ThenNext([&] { f.d.CloseBox("joiner"); });
        f.d.ThenNext([&] { f.d.Key(UINT('A')); });
        f.d.ThenNext([&] { f.d.Click(Centre(joiner)); });
      };
      EXPECT_EQ(c.run(f, inside), c.answer);
      Log heard;
      for (const std::string& l : f.log)
        if (l.rfind("joiner:", 0) == 0 && l != "joiner:paint" && l != "joiner:erase") heard.push_back(l);
      if (joins)
        EXPECT_EQ(heard, (Log{"joiner:down 97,77", "joiner:up 97,77", "joiner:key 65", "joiner:close"}));
      else
        for (const std::string& l : heard) EXPECT_EQ(l, "joiner:key 65") << "reached the window that does not join";
      EXPECT_EQ(joiner.IsWindow(), !joins) << "the close box";
      EXPECT_FALSE(f.BehindHeard()) << ::testing::PrintToString(f.log);
      EXPECT_TRUE(f.d.Failures().empty());
    }
}

// The main frame with a menu and an accelerator, its commands written down.
const MenuEntry kFrameMenu[] = {
    {MENU_POPUP, 0, "ﾌｧｲﾙ(&F)"}, {MENU_ITEM, 55532, "保存(&S)"}, {MENU_END},
};
const AccelEntry kFrameAccel[] = {{'S', true, false, false, 55532}};

class MenuFrame : public TFrameWindow {
 public:
  explicit MenuFrame(Log& log) : TFrameWindow(nullptr, "main"), log_(log) {
    Attr.X = 0, Attr.Y = 0, Attr.W = 380, Attr.H = 280;
  }
  LRESULT EvCommand(UINT id, HWND, UINT) override {
    log_.push_back("command " + std::to_string(id));
    return 0;
  }

 private:
  Log& log_;
};

TEST(ModalInput, TheMenuOfTheFrameBehindTheBoxStaysShut) {
  TestDriver d;
  Log log;
  RegisterMenuResource(101, kFrameMenu);
  RegisterAccelResource(101, kFrameAccel);
  MenuFrame frame(log);
  frame.AssignMenu(101);
  frame.Attr.AccelTable = 101;
  frame.Create();
  d.Run();
  // The box is owned by the frame, as the game's questions are: keys the box
  // does not use must not open the frame's menu or give its accelerators.
  Box box(log, true);
  box.SetParent(&frame);
  const TRect bar = menudraw::TitleRects(frame)[0];
  bool menuOpened = false;
  d.Then([&] {
    d.Key("Alt+F");
    d.Key("F10");
    d.Key("Alt");
    PostKeyStroke('S', false, false, true);
    d.Click({bar.left + 4, bar.top + 4});
  });
  d.Then([&] {
    menuOpened = MenuLoop::Active() != nullptr;
    box.CloseWindow(1);
  });
  EXPECT_EQ(box.Execute(), 1);
  EXPECT_FALSE(menuOpened);
  // The keys went to the box (F10 and Ctrl+S as plain keys); no command came.
  EXPECT_EQ(log, (Log{"box:key 121", "box:key 83"}));
  // With the box gone the accelerator reaches the frame.
  log.clear();
  PostKeyStroke('S', false, false, true);
  d.Run();
  EXPECT_EQ(log, (Log{"command 55532"}));
}

// A popup that lives on its maker's stack, and a heap window it makes.
class Counted : public TWindow {
 public:
  Counted(TWindow* parent, int& alive) : TWindow(parent), alive_(alive) {
    ++alive_;
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = Attr.H = 50;
  }
  ~Counted() override { --alive_; }

 private:
  int& alive_;
};

TEST(ModalInput, AParentDeletedUnderAQuestionOnItsMakersStackFreesOnlyItsOwn) {
  TestDriver d;
  int alive = 0;
  auto* owner = new Counted(nullptr, alive);
  new Counted(owner, alive);  // made with new: the owner's to free
  owner->Create();
  int answer = -5;
  {
    Counted question(owner, alive);
    d.Then([&] { delete owner; });
    answer = question.Execute();
    // The question's loop ended with its window; the object stays its maker's.
    EXPECT_FALSE(question.IsWindow());
    EXPECT_EQ(question.GetParent(), nullptr);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(d.Failures().empty());
}

TEST(ModalInput, AHeapWindowInItsModalRunIsLeftToWhoeverRunsIt) {
  TestDriver d;
  int alive = 0;
  auto* owner = new Counted(nullptr, alive);
  owner->Create();
  auto* wait = new Counted(owner, alive);
  d.Then([&] { delete owner; });
  wait->Execute();
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(wait->GetParent(), nullptr);
  delete wait;
  EXPECT_EQ(alive, 0);
}

}  // namespace
