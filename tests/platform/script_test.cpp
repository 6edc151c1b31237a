// Scripts run inside the program's own loops: message boxes answered from the
// script, virtual time moved by run and advance, failures naming their line.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless/script.h"
#include "platform/msgbox.h"
#include "window_probe.h"

namespace {

// A program whose main window asks a yes/no question when clicked and
// writes down the answer; a 100 ms timer counts while it runs.
class QuestionApp : public TApplication {
 public:
  Log log;
  Probe* main = nullptr;
  int answer = 0;
  void InitMainWindow() override {
    if (main) return;
    main = new Probe(log, "main", {0, 0, 400, 300}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    main->onLButtonDown = [this] { answer = main->MessageBox("続けますか？", "質問", MB_YESNO); };
    SetMainWindow(main);
  }
  ~QuestionApp() override { delete main; }
};

struct Outcome {
  int code;
  std::vector<std::string> errors;
};

Outcome RunScript(QuestionApp& app, TestDriver& d, const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(ParseScript(lines, commands, error)) << error;
  Outcome o{0, {}};
  QueueScript(d, commands, [&](const std::string& e) {
    o.errors.push_back(e);
    PostQuitMessage(1);
  });
  o.code = app.Run();
  return o;
}

TEST(Scripts, AnswersGoToTheBoxesInOrder) {
  TestDriver d;
  QuestionApp app;
  const Outcome o = RunScript(app, d, "answer no\nclick 100 100\nexpect main\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_TRUE(o.errors.empty());
  EXPECT_EQ(app.answer, IDNO);
}

TEST(Scripts, AnUnexpectedBoxFailsTheLineThatOpenedIt) {
  TestDriver d;
  QuestionApp app;
  const Outcome o = RunScript(app, d, "run\n\nclick 100 100\nexpect main\n");
  EXPECT_EQ(o.code, 1);
  ASSERT_EQ(o.errors.size(), 1u);
  EXPECT_EQ(o.errors[0].rfind("line 3: unexpected message box", 0), 0u) << o.errors[0];
  EXPECT_EQ(app.answer, IDNO);  // the cautious answer
}

TEST(Scripts, RunAndAdvanceMoveTheVirtualClock) {
  TestDriver d;
  QuestionApp app;
  uint32_t seenAt = 0;
  app.InitMainWindow();
  app.main->Create();
  app.main->SetTimer(1, 100);
  app.main->onTimer = [&](UINT) { seenAt = d.Now(); };
  const Outcome o = RunScript(app, d, "advance 1000\nrun 250\nquit\nadvance 5000\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(app.main->ticks, 12);
  EXPECT_EQ(seenAt, 1200u);
  EXPECT_EQ(d.Now(), 1250u);  // nothing runs after quit
}

// await with a control: the clock runs on until the control of the window is
// enabled, not merely until the window shows.
TEST(Scripts, AwaitingAControlWaitsUntilItIsEnabled) {
  TestDriver d;
  QuestionApp app;
  app.InitMainWindow();
  app.main->Create();
  Log log;
  Probe* button = new Probe(log, "button", {10, 10, 60, 30}, app.main, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  button->Attr.Id = 7;
  button->Create();
  uint32_t enabledAt = 0;
  app.main->SetTimer(1, 100);
  app.main->onTimer = [&](UINT) {
    if (app.main->ticks == 20) {
      button->EnableWindow(true);
      enabledAt = d.Now();
    }
  };
  const Outcome o = RunScript(app, d, "await main\nexpect main\nawait main 7\nquit\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_TRUE(o.errors.empty());
  EXPECT_EQ(enabledAt, 2000u);
  EXPECT_GE(d.Now(), enabledAt);
  EXPECT_LT(d.Now(), enabledAt + 300) << "the script goes on once the control is enabled";
}

}  // namespace
