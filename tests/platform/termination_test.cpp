// A request from outside to end (SIGTERM, SIGINT) ends the program wherever it
// stands: a window that takes the close request closes as by its close box;
// one that ignores it, a question the close path asks, or a message box without
// a cancel button no longer keeps it running: every modal loop returns and the
// application's Run gives 0.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/termination.h"
#include "window_probe.h"

namespace {

// Where the windows' own notes go: the cases look only at what they write down.
Log& Scratch() {
  static Log log;
  return log;
}

// A popup whose close box and close command do nothing.
class Stubborn : public Probe {
 public:
  Stubborn(Log& noted, const char* name, TWindow* parent)
      : Probe(Scratch(), name, {500, 0, 600, 100}, parent), noted_(noted) {}
  void EvClose() override { noted_.push_back(std::string(GetCaption()) + " refused to close"); }

 private:
  Log& noted_;
};

class Main : public Probe {
 public:
  using Probe::Probe;
  std::function<bool()> onCanClose;
  bool CanClose() override { return onCanClose ? onCanClose() : Probe::CanClose(); }
};

class EndingApp : public TApplication {
 public:
  explicit EndingApp(Main& main) : main_(main) {}
  void InitMainWindow() override { SetMainWindow(&main_); }

 private:
  Main& main_;
};

const DialogControl kDlgControls[] = {{IDOK, DialogControlKind::Button, "OK", 0, 2, 2, 40, 14}};
const DialogTemplate kDlg{"難易度", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER, "FixedSys", 8, 0, 0, 44, 30,
                          kDlgControls};
constexpr int kDlgId = 4712;

// A dialog that ignores closing, as the game's choices that must be answered.
class MustAnswer : public TDialog {
 public:
  explicit MustAnswer(TWindow* parent) : TDialog(parent, kDlgId) {}
  void EvClose() override {}
};

TEST(Termination, ASignalEndsTheProgramWhereverItStands) {
  CatchTerminationSignals();
  RegisterDialogResource(kDlgId, kDlg);
  struct Case {
    const char* where;
    // Sets up what the main window opens on WM_USER (and how it closes);
    // notes what the modal runs returned.
    std::function<void(Main&, Log&)> arrange;
    Log returned;
    bool mainClosed;
  };
  const Case cases[] = {
      {"the main window", [](Main&, Log&) {}, {}, true},
      {"a main window that refuses to close",
       [](Main& m, Log&) { m.onCanClose = [] { return false; }; }, {}, false},
      {"a popup that ignores closing",
       [](Main& m, Log& r) {
         m.onUser = [&] {
           Stubborn s(r, "stubborn", &m);
           r.push_back("stubborn " + std::to_string(s.Execute()));
         };
       },
       {"stubborn refused to close", "stubborn -1"}, false},
      {"a question the close path asks",
       [](Main& m, Log& r) {
         m.onCanClose = [&] {
           Stubborn q(r, "question", &m);
           r.push_back("question " + std::to_string(q.Execute()));
           return false;
         };
       },
       {"question -1"}, false},
      {"a dialog that must be answered inside a popup",
       [](Main& m, Log& r) {
         m.onUser = [&] {
           Probe outer(Scratch(), "outer", {500, 0, 700, 200}, &m);
           outer.onUser = [&] {
             MustAnswer dlg(&outer);
             r.push_back("dialog " + std::to_string(dlg.Execute()));
           };
           outer.Create();
           outer.PostMessage(WM_USER);
           r.push_back("outer " + std::to_string(outer.Execute()));
         };
       },
       {"dialog -1", "outer -1"}, false},
      {"a yes/no message box",
       [](Main& m, Log& r) {
         m.onUser = [&] { r.push_back("box " + std::to_string(m.MessageBox("続けますか？", "確認", MB_YESNO))); };
       },
       {"box 7"}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TestDriver d;
    Log returned;
    Main main(Scratch(), "main", {0, 0, 400, 300});
    EndingApp app(main);
    c.arrange(main, returned);
    if (std::string(c.where) == "a yes/no message box") d.AnswerByInput();
    d.Then([&] { main.PostMessage(WM_USER); });
    d.Then([&] { raise(i % 2 ? SIGINT : SIGTERM); });
    EXPECT_EQ(app.Run(), 0) << c.where;
    EXPECT_TRUE(IsQuitting()) << c.where;
    EXPECT_EQ(ModalDepth(), 0) << c.where;
    EXPECT_EQ(returned, c.returned) << c.where;
    EXPECT_EQ(!main.IsWindow(), c.mainClosed) << c.where;
    EXPECT_TRUE(d.Failures().empty()) << c.where << ": " << ::testing::PrintToString(d.Failures());
  }
}

}  // namespace
