// Windows shut under a wait: every walk over windows, and every call that keeps
// a window across a handler or a modal loop, passes over a window the player
// (or the program) shut or deleted on the way, and reads nothing of it. The
// help is the model: it takes input inside every wait and deletes itself when
// its close box is clicked.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "platform/mdi.h"
#include "platform/msgbox.h"
#include "window_probe.h"

namespace shut_under_wait {

// A window that counts the windows of its kind alive, and lets a test act in
// its handlers.
class Part : public Probe {
 public:
  Part(Log& log, const char* name, TRect r, int& alive, TWindow* parent = nullptr,
       uint32_t style = WS_POPUP | WS_VISIBLE)
      : Probe(log, name, r, parent, style), alive_(alive) {
    ++alive_;
  }
  ~Part() override { --alive_; }
  std::function<bool()> onCanClose;
  std::function<void()> onSetup, onDestroy, onShow, onMoving, onSize, onMove, onEnable, onKillFocus;

  // Its children first, then its own question, as the game's client asks.
  bool CanClose() override { return TWindow::CanClose() && (!onCanClose || onCanClose()); }
  void SetupWindow() override {
    if (onSetup) onSetup();
    TWindow::SetupWindow();
  }
  void EvDestroy() override {
    if (onDestroy) onDestroy();
  }
  void EvShowWindow(bool, UINT) override {
    if (onShow) onShow();
  }
  void EvWindowPosChanging(WINDOWPOS&) override {
    if (onMoving) onMoving();
  }
  void EvSize(UINT, const TSize&) override {
    if (onSize) onSize();
  }
  void EvMove(const TPoint&) override {
    if (onMove) onMove();
  }
  void EvKillFocus(HWND) override {
    if (onKillFocus) onKillFocus();
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg != WM_ENABLE || !onEnable) return Probe::WindowProc(msg, wp, lp);
    onEnable();
    return 0;
  }

 private:
  int& alive_;
};

// A child frame of an MDI client that counts its kind alive and lets a test act
// as it is activated.
class Sheet : public TMDIChild {
 public:
  Sheet(TMDIClient& client, const char* title, int x, int& alive) : TMDIChild(client, title), alive_(alive) {
    Attr.X = x, Attr.W = 200, Attr.H = 150;
    ++alive_;
  }
  ~Sheet() override { --alive_; }
  std::function<void()> onMoving;
  void EvWindowPosChanging(WINDOWPOS&) override {
    if (onMoving) onMoving();
  }

 private:
  int& alive_;
};

// A window like the help: it takes part in every modal loop, and its close box
// deletes it.
class Helper : public Part {
 public:
  Helper(Log& log, int& alive, TWindow* owner) : Part(log, "helper", {620, 300, 820, 500}, alive, owner) {
    Attr.Style |= WS_CAPTION | WS_SYSMENU;
  }
  bool JoinsModalLoops() const override { return true; }
  void EvClose() override { delete this; }
};

// A question (it takes all input, as any modal run whose class says nothing),
// answered after the steps given.
class Question : public Probe {
 public:
  explicit Question(Log& log) : Probe(log, "question", {400, 0, 600, 200}) {}
};

// Runs a question whose first step is `inside` and which is then answered.
int Ask(TestDriver& d, Log& log, const std::function<void()>& inside, int answer) {
  Question q(log);
  d.Then(inside);
  d.Then([&] { q.CloseWindow(answer); });
  return q.Execute();
}

// A frame (a heap window, as the game's are) with a child that may ask a
// question and, made after it, a helper it owns.
struct Scene {
  TestDriver d;
  Log log;
  int alive = 0;
  Part* frame = new Part(log, "frame", {0, 0, 300, 300}, alive);
  Part* asker = new Part(log, "asker", {0, 0, 100, 100}, alive, frame, WS_CHILD | WS_VISIBLE);
  Helper* helper = new Helper(log, alive, frame);
  ~Scene() { delete frame; }  // a frame deleted meanwhile is null here
  void Make() {
    frame->Create();
    helper->Create();
    d.Run();
  }
  // The player shuts the helper by its close box.
  void ShutHelper() { d.CloseBox("helper"); }
  // The asker's question on closing: the helper shut under it, then this answer.
  void AskerAsks(int answer) {
    asker->onCanClose = [this, answer] { return Ask(d, log, [this] { ShutHelper(); }, answer) == 1; };
  }
  void DeleteFrame() { delete std::exchange(frame, nullptr); }
  // A client with two sheets, the second active, for the MDI rows.
  TMDIClient* client = nullptr;
  Sheet *first = nullptr, *second = nullptr;
  void MakeSheets() {
    client = new TMDIClient;
    client->Attr.W = 600, client->Attr.H = 400;
    first = new Sheet(*client, "first", 0, alive);
    second = new Sheet(*client, "second", 300, alive);
    client->Create();
    client->ActivateChild(second);
  }
  // Why the row could not be tried here (it is then skipped).
  const char* skip = nullptr;
};

struct Case {
  const char* name;  // the test's name
  const char* what;
  // sets the scene's hooks up, runs the walk and says what it answered
  std::function<bool(Scene&)> run;
  bool answer;
  int alive;  // windows of the scene left alive
};

const Case kCases[] = {
    {"CanCloseAnsweredYes", "the frame asked whether it may close, the helper shut under the question, answered yes",
     [](Scene& s) {
       s.Make();
       s.AskerAsks(1);
       return s.frame->CanClose();
     },
     true, 2},
    {"CanCloseAnsweredNo", "the same, answered no",
     [](Scene& s) {
       s.Make();
       s.AskerAsks(0);
       return s.frame->CanClose();
     },
     false, 2},
    {"FrameDeletedUnderItsQuestion", "the frame closed, and deleted under the question",
     [](Scene& s) {
       s.Make();
       s.asker->onCanClose = [&] { return Ask(s.d, s.log, [&] { s.DeleteFrame(); }, 1) == 1; };
       s.frame->CloseWindow();
       return s.frame == nullptr;
     },
     true, 0},
    {"CloseWindow", "the frame closed, the helper shut under the question",
     [](Scene& s) {
       s.Make();
       s.AskerAsks(1);
       s.frame->CloseWindow();
       return !s.frame->IsWindow();
     },
     true, 2},
    {"Destroy", "the frame destroyed, the helper shut under a question its child asks as it goes",
     [](Scene& s) {
       s.Make();
       s.asker->onDestroy = [&] { Ask(s.d, s.log, [&] { s.ShutHelper(); }, 1); };
       s.frame->Destroy();
       return !s.frame->IsWindow() && !s.asker->IsWindow();
     },
     true, 2},
    {"CreateChildren", "the frame made, a child made after the asker deleted under a question the asker asks as it is made",
     [](Scene& s) {
       auto* later = new Part(s.log, "later", {0, 0, 50, 50}, s.alive, s.frame, WS_CHILD | WS_VISIBLE);
       s.asker->onSetup = [&s, later] { Ask(s.d, s.log, [later] { delete later; }, 1); };
       return s.frame->Create() && s.asker->IsWindow();
     },
     true, 3},
    {"ShowWindow", "the frame shown, and deleted by its own handler",
     [](Scene& s) {
       s.frame->Attr.Style &= ~WS_VISIBLE;
       s.Make();
       s.frame->onShow = [&] { s.DeleteFrame(); };
       s.frame->ShowWindow(SW_SHOW);
       return s.frame == nullptr;
     },
     true, 0},
    {"MoveWindow", "the frame moved, and deleted by its own handler",
     [](Scene& s) {
       s.Make();
       s.frame->onMoving = [&] { s.DeleteFrame(); };
       s.frame->MoveWindow(10, 10, 200, 200);
       return s.frame == nullptr;
     },
     true, 0},
    {"IdleAction", "the frame's idle work, the child's idle deleting the helper made after it",
     [](Scene& s) {
       s.Make();
       auto* late = new Part(s.log, "late", {0, 0, 50, 50}, s.alive, s.frame, WS_CHILD | WS_VISIBLE);
       late->Create();
       s.asker->onIdle = [&s, late, done = false]() mutable {
         if (!done) {
           delete late;
           delete s.helper;
           done = true;
         }
         return false;
       };
       s.frame->IdleAction(0);
       return true;
     },
     true, 2},
    // The rows below delete a window under its own question or by its own
    // handler, each behind no other check than the one it names.
    {"CanCloseStopsWhenDeleted", "the frame asked whether it may close, deleted under its child's question before its own",
     [](Scene& s) {
       s.Make();
       s.asker->onCanClose = [&] { return Ask(s.d, s.log, [&] { s.DeleteFrame(); }, 1) == 1; };
       s.frame->onCanClose = [] { return true; };
       Part* frame = s.frame;
       return frame->CanClose();
     },
     false, 0},
    {"CloseWindowDeletedUnderItsOwnQuestion", "the frame closed, deleted under its own question",
     [](Scene& s) {
       s.Make();
       s.frame->onCanClose = [&] { return Ask(s.d, s.log, [&] { s.DeleteFrame(); }, 1) == 1; };
       s.frame->CloseWindow();
       return s.frame == nullptr;
     },
     true, 0},
    {"CloseWindowShutAndMadeAgainUnderItsOwnQuestion", "the frame closed, shut and made again under its own question",
     [](Scene& s) {
       s.Make();
       s.frame->onCanClose = [&] {
         return Ask(s.d, s.log, [&] { s.frame->Destroy(), s.frame->Create(); }, 1) == 1;
       };
       s.frame->CloseWindow();
       return s.frame->IsWindow() && s.asker->IsWindow();
     },
     true, 3},
    {"DestroyDeletedByItsOwnHandler", "the frame destroyed, and deleted by its own WM_DESTROY handler",
     [](Scene& s) {
       s.Make();
       s.frame->onDestroy = [&] { s.DeleteFrame(); };
       s.frame->Destroy();
       return s.frame == nullptr;
     },
     true, 0},
    {"CreateDeletedByItsFirstSize", "the frame made, and deleted by its own WM_SIZE handler as it is made",
     [](Scene& s) {
       s.frame->onSize = [&] { s.DeleteFrame(); };
       return !s.frame->Create() && s.frame == nullptr;
     },
     true, 0},
    {"CreateDeletedByItsFirstMove", "the frame made, and deleted by its own WM_MOVE handler as it is made",
     [](Scene& s) {
       s.frame->onMove = [&] { s.DeleteFrame(); };
       return !s.frame->Create() && s.frame == nullptr;
     },
     true, 0},
    {"EnableWindowDeletedByItsOwnHandler", "the frame disabled, and deleted by its own WM_ENABLE handler",
     [](Scene& s) {
       s.Make();
       s.frame->onEnable = [&] { s.DeleteFrame(); };
       s.frame->EnableWindow(false);
       return s.frame == nullptr;
     },
     true, 0},
    {"SetFocusDeletedByTheLosersHandler", "the frame given the focus, and deleted by its child's WM_KILLFOCUS handler",
     [](Scene& s) {
       s.Make();
       s.asker->SetFocus();
       s.asker->onKillFocus = [&] { s.DeleteFrame(); };
       // The window that had the focus is gone too.
       return s.frame->SetFocus() == nullptr && s.frame == nullptr && TWindow::GetFocus() == nullptr;
     },
     true, 0},
    {"ActivateChildDeletedByItsOwnHandler", "an MDI sheet activated, and deleted by its own WM_WINDOWPOSCHANGING handler",
     [](Scene& s) {
       s.Make();
       s.MakeSheets();
       s.first->onMoving = [&] { delete std::exchange(s.first, nullptr); };
       s.client->ActivateChild(s.first);
       const bool answer = s.first == nullptr && s.client->GetMDIChildren().size() == 1;
       delete s.client;
       return answer;
     },
     true, 3},
    {"ActivateChildOldActiveDeleted", "an MDI sheet activated, the one active before deleted by its handler",
     [](Scene& s) {
       s.Make();
       s.MakeSheets();
       s.first->onMoving = [&] { delete std::exchange(s.second, nullptr); };
       s.client->ActivateChild(s.first);
       const bool answer = s.client->GetActiveMDIChild() == s.first && s.client->GetMDIChildren().size() == 1;
       delete s.client;
       return answer;
     },
     true, 3},
    {"CanCloseWindowMadeAtAFreedOnesPlace",
     "the frame asked whether it may close, the child after the asker deleted under the asker's question and another "
     "that would answer no made in its storage",
     [](Scene& s) {
       s.Make();
       auto* later = new Part(s.log, "later", {0, 0, 50, 50}, s.alive, s.frame, WS_CHILD | WS_VISIBLE);
       later->Create();
       s.asker->onCanClose = [&s, later] {
         const void* freed = later;
         delete later;
         auto* newer = new Part(s.log, "newer", {0, 0, 50, 50}, s.alive, s.frame, WS_CHILD | WS_VISIBLE);
         newer->Create();
         newer->onCanClose = [] { return false; };
         if (static_cast<const void*>(newer) != freed)
           s.skip = "the allocator did not hand the freed window's storage out again at once (the sanitizer's never does)";
         return true;
       };
       return s.frame->CanClose();
     },
     true, 4},
    {"MessageBoxOwner", "a message box whose owner is deleted while it stands",
     [](Scene& s) {
       s.Make();
       s.d.AnswerByInput();
       s.d.Then([&] { s.DeleteFrame(); });
       s.d.Then([&] { s.d.Key("Return"); });
       return ::MessageBox(s.asker->GetHandle(), "続けますか？", "確認", MB_OKCANCEL) == IDOK;
     },
     true, 0},
};

// A row shows as its name (and the printer reads none of its padding).
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ShutUnderAWait : public ::testing::TestWithParam<Case> {};

TEST_P(ShutUnderAWait, TheWalkPassesOverTheWindowsShutOnTheWayAndReadsNothingOfThem) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.what);
  Scene s;
  const bool answer = c.run(s);
  if (s.skip) GTEST_SKIP() << s.skip;
  EXPECT_EQ(answer, c.answer);
  EXPECT_TRUE(s.d.Failures().empty()) << ::testing::PrintToString(s.d.Failures());
  EXPECT_EQ(s.alive, c.alive);
}

INSTANTIATE_TEST_SUITE_P(Walks, ShutUnderAWait, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace shut_under_wait
