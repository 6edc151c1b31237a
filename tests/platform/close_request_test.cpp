// A request to close the program (Alt+F4 in a window that takes input in every
// modal run, the main window's close box, the window manager's close sent three
// times) reaches the main window's closing question only while no modal run
// stands: over the question itself, a box that takes all input or a wait that
// leaves the rest live, it asks nothing, and nothing is asked once the run is over.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window_probe.h"

namespace close_request {

Log& Scratch() {
  static Log log;
  return log;
}

// A run that takes all input, like the game's questions: its class says nothing.
class Question : public Probe {
 public:
  Question(const char* name, TWindow* owner) : Probe(Scratch(), name, {400, 0, 600, 200}, owner) {}
};

// A run that leaves the rest live, like the game's timed notices.
class LiveWait : public Probe {
 public:
  explicit LiveWait(TWindow* owner) : Probe(Scratch(), "wait", {400, 0, 600, 200}, owner) {}
  bool ModalTakesAllInput() const override { return false; }
};

// The main window: its closing question is a modal run, answered by the test.
class Main : public Probe {
 public:
  Main() : Probe(Scratch(), "main", {0, 0, 400, 300}, nullptr, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU) {}
  int asked = 0;
  bool CanClose() override {
    ++asked;
    Question q("quit", this);
    return q.Execute() == IDOK;
  }
};

// Like the help: it takes input in every modal run.
class Helper : public Probe {
 public:
  explicit Helper(TWindow* owner)
      : Probe(Scratch(), "helper", {620, 300, 820, 500}, owner, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU) {}
  bool JoinsModalLoops() const override { return true; }
};

class MainApp : public TApplication {
 public:
  explicit MainApp(Main& main) : main_(main) {}
  void InitMainWindow() override { SetMainWindow(&main_); }

 private:
  Main& main_;
};

enum class Standing { Nothing, TheQuestion, ABox, ALiveWait };
enum class Request { HelperAltF4, MainCloseBox, WindowManager };

TEST(MainWindowClose, OnlyWithNoModalRunStandingIsTheQuitAskedAndThenOnce) {
  struct Row {
    Standing standing;
    const char* what;
    int asked;  // closing questions asked in all
  };
  const Row rows[] = {
      {Standing::Nothing, "nothing", 1},
      {Standing::TheQuestion, "the question", 1},
      {Standing::ABox, "a box that takes all input", 0},
      {Standing::ALiveWait, "a wait that leaves the rest live", 0},
  };
  const std::pair<Request, const char*> requests[] = {{Request::HelperAltF4, "Alt+F4 in the helper"},
                                                      {Request::MainCloseBox, "the main window's close box"},
                                                      {Request::WindowManager, "the window manager's close"}};
  for (const Row& row : rows)
    for (const auto& [request, how] : requests) {
      SCOPED_TRACE(std::string(how) + " over " + row.what);
      TestDriver d;
      Main main;
      MainApp app(main);
      std::unique_ptr<Helper> helper;
      Log ended;
      main.onUser = [&] {
        Question box("box", &main);
        LiveWait wait(&main);
        ended.push_back(std::to_string(row.standing == Standing::ABox ? box.Execute() : wait.Execute()));
      };
      d.Then([&] {
        helper = std::make_unique<Helper>(&main);
        helper->Create();
        if (row.standing == Standing::TheQuestion) app.EvWindowManagerClose();
        if (row.standing == Standing::ABox || row.standing == Standing::ALiveWait) main.PostMessage(WM_USER);
      });
      d.Then([&] {
        EXPECT_EQ(ModalDepth(), row.standing == Standing::Nothing ? 0 : 1);
        switch (request) {
          case Request::HelperAltF4:
            d.Click(Centre(*helper));
            d.Key("Alt+F4");
            break;
          case Request::MainCloseBox: d.CloseBox("main"); break;
          case Request::WindowManager:
            for (int i = 0; i < 3; ++i) app.EvWindowManagerClose();
            break;
        }
      });
      // Every run standing is cancelled, one a pass, as long as any stands.
      for (int i = 0; i < 4; ++i)
        d.Then([&] {
          if (TWindow* w = InnermostModalWindow()) EndModal(w, IDCANCEL);
        });
      d.Then([&] {
        EXPECT_EQ(ModalDepth(), 0);
        EXPECT_EQ(main.asked, row.asked);
        helper.reset();
        PostQuitMessage(0);
      });
      app.Run();
      EXPECT_EQ(main.asked, row.asked) << "asked after the run";
      EXPECT_TRUE(main.IsWindow());
      EXPECT_EQ(ended.size(), row.standing == Standing::ABox || row.standing == Standing::ALiveWait ? 1u : 0u);
      EXPECT_TRUE(d.Failures().empty()) << ::testing::PrintToString(d.Failures());
    }
}

}  // namespace close_request
