// Message boxes: answers from the driver, keys, the owner disabled meanwhile,
// and a box nobody expected failing the run.
#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "window_probe.h"

namespace {

// Checks what MessageBox returns when the driver has a queued answer, has none, or leaves the box
// to real input. In the input tests the box opens inside a WM_USER handler and blocks there in its
// own loop, so the key or press must be queued with Then before d.Run(0) starts. Failures() tells
// an expected box from one that went wrong.
TEST(MessageBoxes, ReturnTheQueuedAnswer) {
  struct Case {
    UINT type;
    int answer;
  };
  for (Case c : {Case{MB_OK, IDOK}, Case{MB_YESNO, IDYES}, Case{MB_YESNO, IDNO}, Case{MB_YESNOCANCEL, IDCANCEL},
                 Case{MB_OKCANCEL | MB_ICONHAND, IDCANCEL}}) {
    TestDriver d;
    d.Answer(c.answer);
    EXPECT_EQ(MessageBox(0, "一行目\n二行目", "警告！！", c.type), c.answer);
    EXPECT_TRUE(d.Failures().empty());
  }
}

TEST(MessageBoxes, AnswerThatTheBoxHasNotFails) {
  TestDriver d;
  d.Answer(IDYES);
  // An MB_OK box has no Yes, so the queued answer is not handed back: the call yields IDOK and
  // records one failure.
  EXPECT_EQ(MessageBox(0, "text", "caption", MB_OK), IDOK);
  EXPECT_EQ(d.Failures().size(), 1u);
}

TEST(MessageBoxes, UnexpectedBoxFailsAndTakesTheCautiousAnswer) {
  struct Case {
    UINT type;
    int answer;
  };
  for (Case c : {Case{MB_OK, IDOK}, Case{MB_YESNO, IDNO}, Case{MB_YESNOCANCEL, IDCANCEL}}) {
    TestDriver d;
    EXPECT_EQ(MessageBox(0, "セーブデータが壊れています", "エラー", c.type), c.answer);
    ASSERT_EQ(d.Failures().size(), 1u);
    EXPECT_NE(d.Failures()[0].find("unexpected message box"), std::string::npos);
  }
}

TEST(MessageBoxes, KeysAndButtonsAnswer) {
  struct Case {
    UINT type;
    std::function<void(TestDriver&)> act;
    int answer;
  };
  // Return presses the default button, the first unless MB_DEFBUTTON2 moves it. Escape cancels, or
  // gives OK where that is the only button.
  const Case cases[] = {
      {MB_YESNO, [](TestDriver& d) { d.Key("Return"); }, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, [](TestDriver& d) { d.Key("Return"); }, IDNO},
      {MB_YESNOCANCEL, [](TestDriver& d) { d.Key("Escape"); }, IDCANCEL},
      {MB_OK, [](TestDriver& d) { d.Key("Escape"); }, IDOK},
      {MB_YESNO, [](TestDriver& d) { d.Key("n"); }, IDNO},
      {MB_YESNOCANCEL, [](TestDriver& d) { d.Press("質問", IDNO); }, IDNO},
  };
  for (const Case& c : cases) {
    TestDriver d;
    Log log;
    Probe w(log, "w", {0, 0, 100, 100});
    w.Create();
    int got = 0;
    w.onUser = [&] { got = w.MessageBox("続けますか？", "質問", c.type); };
    w.PostMessage(WM_USER);
    d.AnswerByInput();
    d.Then([&] { c.act(d); });
    d.Run(0);
    EXPECT_EQ(got, c.answer);
  }
}

TEST(MessageBoxes, OwnerIsDisabledWhileTheBoxIsUp) {
  TestDriver d;
  Log log;
  Probe owner(log, "owner", {0, 0, 300, 300});
  owner.Create();
  // Starts true so that the test fails if the step below never runs.
  bool enabledDuring = true;
  owner.onUser = [&] { owner.MessageBox("t", "c", MB_OK); };
  owner.PostMessage(WM_USER);
  d.AnswerByInput();
  d.Then([&] {
    // Read before Return, because closing the box enables the owner again.
    enabledDuring = owner.IsWindowEnabled();
    d.Key("Return");
  });
  d.Run(0);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

}  // namespace
