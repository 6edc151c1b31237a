// Modal boxes take all input (a window whose class says nothing, the game's
// popups, dialogs, message boxes): while one runs, the windows behind it hear
// no click and no key, as behind a system modal box; only a modal window whose
// class says so leaves the program live. Alt+F4 is swallowed by a window that
// says so and otherwise asks the main window to close. A window on its maker's
// stack, or running its modal loop, is never freed with its parent.
#include <gtest/gtest.h>

#include <algorithm>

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

// A modal popup whose class says whether it takes all input; a click on it notes itself.
class Box : public Listener {
 public:
  Box(Log& log, bool takesAll, const char* name = "box", TRect r = {400, 0, 600, 200})
      : Listener(log, name, r), takesAll_(takesAll) {}
  bool ModalTakesAllInput() const override { return takesAll_; }

 private:
  bool takesAll_;
};

// A popup whose class says whether it swallows Alt+F4, as the game's popups do.
class AltF4Box : public Listener {
 public:
  AltF4Box(Log& log, bool swallows) : Listener(log, "box", {400, 0, 600, 200}), swallows_(swallows) {}
  bool SwallowsAltF4() const override { return swallows_; }

 private:
  bool swallows_;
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

// Runs a popup box with PokeBehind inside, then a click on the box; answers 5.
int RunPoked(Fixture& f, TWindow& box) {
  f.d.Then([&] { PokeBehind(f.d, f.behind); });
  f.d.Then([&] { f.d.Click(Centre(box)); });
  f.d.Then([&] { box.CloseWindow(5); });
  return box.Execute();
}

bool Heard(const Log& log, const std::string& what) { return std::find(log.begin(), log.end(), what) != log.end(); }

TEST(ModalInput, BehindABoxThatTakesAllInputNoClickOrKeyArrives) {
  struct Case {
    const char* kind;
    std::function<int(Fixture&)> run;  // runs the box with PokeBehind inside, returns its answer
    int answer;
    bool keyToBox;  // the box notes the key pressed behind it
  };
  const Case cases[] = {
      {"popup whose class says nothing", [](Fixture& f) {
         Listener box(f.log, "box", {400, 0, 600, 200});
         return RunPoked(f, box);
       }, 5, true},
      {"popup whose class says it takes all input", [](Fixture& f) {
         Box box(f.log, true);
         return RunPoked(f, box);
       }, 5, true},
      {"dialog", [](Fixture& f) {
         TDialog dlg(nullptr, kAskId);
         f.d.Then([&] { PokeBehind(f.d, f.behind); });
         f.d.Then([&] { f.d.Press("問い", IDOK); });
         return dlg.Execute();
       }, IDOK, false},
      {"message box", [](Fixture& f) {
         f.d.AnswerByInput();
         f.d.Then([&] { PokeBehind(f.d, f.behind); });
         // Keys go to the box: Return answers it.
         f.d.Then([&] { f.d.Key("Return"); });
         return ::MessageBox(0, "続けますか？", "確認", MB_OKCANCEL);
       }, IDOK, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    const int beeps = f.d.Machine().Beeps();
    EXPECT_EQ(c.run(f), c.answer) << c.kind;
    EXPECT_FALSE(f.BehindHeard()) << c.kind << ": " << ::testing::PrintToString(f.log);
    EXPECT_EQ(f.d.Machine().Beeps() - beeps, 2) << c.kind << ": each press behind beeps";
    if (c.keyToBox) {
      EXPECT_TRUE(Heard(f.log, "box:key 65")) << c.kind << ": " << ::testing::PrintToString(f.log);
    }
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
  Box wait(f.log, false, "wait", {700, 0, 800, 100});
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

TEST(ModalInput, AModalWindowWhoseClassSaysItLeavesTheOthersLiveDoes) {
  // As the clan choice's watch, which waits for a click on the map.
  Fixture f;
  Box watch(f.log, false);
  const int beeps = f.d.Machine().Beeps();
  f.d.Then([&] { PokeBehind(f.d, f.behind); });
  f.d.Then([&] { watch.CloseWindow(2); });
  EXPECT_EQ(watch.Execute(), 2);
  EXPECT_EQ(f.log, (Log{"behind:down 150,150", "behind:up 150,150", "behind:rdown", "behind:key 65"}));
  EXPECT_EQ(f.d.Machine().Beeps(), beeps);
}

// Alt+F4 in a popup owned by the main window, while the popup runs modally or
// stands beside it, pressed with the focus on the popup or on a control in it:
// one whose class swallows it keeps it and the main window hears nothing; in
// any other it reaches the main window's close path, which closes the program,
// but under a modal run nothing.
TEST(ModalInput, AltF4IsSwallowedByAWindowThatSaysSoAndElseReachesTheMainWindowsClosePath) {
  for (const bool swallows : {true, false})
    for (const bool modal : {true, false})
      for (const bool onControl : {false, true}) {
        SCOPED_TRACE(std::string(swallows ? "swallowing" : "not swallowing") + (modal ? ", modal" : ", beside") +
                     (onControl ? ", the focus on a control" : ""));
        TestDriver d;
        Log log;
        TApplication app;
        Listener main(log, "main", {0, 0, 380, 280}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        app.SetMainWindow(&main);
        main.Create();
        AltF4Box box(log, swallows);
        box.SetParent(&main);
        TWindow control(&box, "control");
        control.Attr.Style = WS_CHILD | WS_VISIBLE;
        control.Attr.W = 40, control.Attr.H = 20;
        d.Run();
        log.clear();
        if (modal) {
          bool running = false;
          d.Then([&] {
            if (onControl) control.SetFocus();
            d.Key("Alt+F4");
          });
          d.Then([&] {
            running = ModalDepth() == 1 && box.IsWindow();
            box.CloseWindow(1);
          });
          EXPECT_EQ(box.Execute(), 1);
          EXPECT_TRUE(running);
        } else {
          box.Create();
          (onControl ? static_cast<TWindow&>(control) : box).SetFocus();
          d.Key("Alt+F4");
        }
        Log closes;
        for (const std::string& l : log)
          if (l.ends_with(":close")) closes.push_back(l);
        EXPECT_EQ(closes, swallows ? Log{} : Log{"main:close"});
        EXPECT_EQ(main.IsWindow(), swallows || modal);
        EXPECT_EQ(IsQuitting(), !swallows && !modal);
        EXPECT_TRUE(d.Failures().empty());
      }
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

// The main frame's accelerator: Ctrl+S saves.
const AccelEntry kFrameAccel[] = {{'S', true, false, false, 55532}};

TEST(ModalInput, TheMenuOfTheFrameBehindTheBoxStaysShut) {
  TestDriver d;
  Log log;
  RegisterMenuResource(101, kMenuFrameMenu);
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
