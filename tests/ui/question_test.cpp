// The confirm box and the yes/no question on the headless machine.
#include <unistd.h>

#include <string>
#include <vector>

#include "flow/sequencer.h"
#include "platform/app.h"
#include "platform/gfx/gdi.h"
#include "platform/input.h"
#include "ui/controls.h"
#include "ui_fixture.h"

namespace {

const CMD_TBL kSteps[] = {{0x01000000u, 0}, {0x02000000u, 0}, {CMD_END, 0}};

class Question : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WriteGamePictures();
    CommonBg = LoadPattern(".\\GF\\CmnBg.bmp", nullptr);
    ASSERT_NE(CommonBg, nullptr);
  }
  void TearDown() override {
    delete CommonBg;
    UiTest::TearDown();
  }
  static McSelectYN* Box() { return dynamic_cast<McSelectYN*>(InnermostModalWindow()); }
  // A sequencer standing in for the main one; it outlives the test body, so
  // MainSequencer never points at a dead one before TearDown clears it.
  R7Command seq{kSteps};
};

TEST_F(Question, ConfirmIsZeroCancelIsOne) {
  for (auto [id, expect] : {std::pair{kYnOkId, 0}, std::pair{kYnCancelId, 1}}) {
    d.Then([&, id = id] { d.Press("McSelectYN", id); });
    EXPECT_EQ(select_yn("出陣しますか？", YES_STR, NO_STR), expect) << id;
    EXPECT_EQ(d.Find("McSelectYN"), nullptr) << "the box is gone";
  }
}

TEST_F(Question, FlagIsDownAndTheSequencerPausedOnlyWhileTheBoxIsUp) {
  MainSequencer = &seq;
  for (bool runningBefore : {true, false}) {
    SCOPED_TRACE(runningBefore ? "running before" : "stopped before");
    if (!runningBefore) seq.Stop();
    ASSERT_EQ(seq.GetStatus(2), runningBefore);
    int flagInside = -1, idleInside = 0;
    bool runningInside = true;
    d.Then([&] {
      flagInside = CancelOkFlag;
      runningInside = seq.GetStatus(2);
      idleInside = main.idle;
    });
    d.Then([&] {
      idleInside = main.idle - idleInside;
      d.Press("McSelectYN", kYnOkId);
    });
    EXPECT_EQ(CancelOkFlag, 1);
    EXPECT_EQ(select_yn("降伏しますか？", YES_STR, NO_STR), 0);
    EXPECT_EQ(flagInside, 0);
    EXPECT_FALSE(runningInside);
    EXPECT_GT(idleInside, 0) << "idle processing goes on under the box";
    EXPECT_EQ(CancelOkFlag, 1);
    EXPECT_EQ(seq.GetStatus(2), runningBefore);
  }
}

TEST_F(Question, PalettesRepaintWhileTheBoxIsUp) {
  OpenMsgPalette();
  d.Run();
  bool repainted = false;
  d.Then([&] { disp_msg("使者が参りました"); });
  d.Then([&] {
    repainted = !MsgPal->Client()->HasUpdate() && ClientShows(*MsgPal->Client(), kMsgWhite);
    d.Press("McSelectYN", kYnCancelId);
  });
  EXPECT_EQ(select_yn("会いますか？", YES_STR, NO_STR), 1);
  EXPECT_TRUE(repainted);
}

TEST_F(Question, TheBoxUsedDirectlyGivesOneOrTwoAndTouchesNothing) {
  MainSequencer = &seq;
  for (auto [id, expect] : {std::pair{kYnOkId, 1}, std::pair{kYnCancelId, 2}}) {
    McSelectYN box(&main);
    box.Set("ゲームを終了してもよろしいですか？", 309, 310, 311, 312);
    bool untouched = false;
    d.Then([&, id = id] {
      untouched = CancelOkFlag == 1 && seq.GetStatus(2);
      d.Press("McSelectYN", id);
    });
    EXPECT_EQ(box.Execute(), expect);
    EXPECT_TRUE(untouched);
  }
}

TEST_F(Question, AltF4AndTheCloseRequestLeaveItOpen) {
  bool stillUp = false;
  d.Then([&] { d.Key("Alt+F4"); });
  d.Then([&] {
    if (Box()) Box()->PostMessage(WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN_LPARAM);
  });
  d.Then([&] {
    stillUp = Box() != nullptr && Box()->IsWindowVisible();
    d.Press("McSelectYN", kYnOkId);
  });
  EXPECT_EQ(select_yn("退却しますか？", YES_STR, NO_STR), 0);
  EXPECT_TRUE(stillUp);
}

// A palette that asks from a click, as the clan grid does; the answers are
// written down outside it, since the palette may be gone when one comes.
class AskingPalette : public TWindow {
 public:
  explicit AskingPalette(std::vector<int>& answers) : TWindow(nullptr, "grid"), answers_(answers) {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 0, Attr.Y = 0, Attr.W = 300, Attr.H = 200;
  }
  void EvLButtonUp(UINT, const TPoint&) override {
    std::vector<int>& answers = answers_;
    answers.push_back(-1);  // asking
    answers.back() = select_yn(this, "よろしいですか？", YES_STR, NO_STR);
  }

 private:
  std::vector<int>& answers_;
};

TEST_F(Question, ClicksAndKeysBehindTheBoxAskNothingMore) {
  std::vector<int> answers;
  AskingPalette grid(answers);
  grid.Create();
  d.Run();
  const TPoint behind{150, 100};
  int depth = 0;
  size_t asked = 0;
  d.Then([&] {
    d.Click(behind);
    d.Click(behind, true);
    grid.SetFocus();
    d.Key("Return");
  });
  d.Then([&] {
    depth = ModalDepth();
    asked = answers.size();
    d.Press("McSelectYN", kYnCancelId);
  });
  d.Click(behind);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(asked, 1u);
  EXPECT_EQ(answers, (std::vector<int>{1}));
  // With the box gone the palette asks again.
  d.Then([&] { d.Press("McSelectYN", kYnOkId); });
  d.Click(behind);
  EXPECT_EQ(answers, (std::vector<int>{1, 0}));
}

TEST_F(Question, AnAskerDeletedUnderTheBoxEndsItWithCancel) {
  std::vector<int> answers;
  auto* grid = new AskingPalette(answers);
  grid->Create();
  d.Run();
  // The palette goes while its question is up (another command rebuilding it):
  // the question, which lives on the asker's stack, is not freed with it.
  d.Then([&] { delete grid; });
  d.Click({150, 100});
  EXPECT_EQ(answers, (std::vector<int>{1}));
  EXPECT_EQ(d.Find("McSelectYN"), nullptr);
  EXPECT_EQ(CancelOkFlag, 1);
}

TEST_F(Question, GeometryLinesAndFaces) {
  McSelectYN box(&main);
  box.Create();
  const TRect w = box.GetWindowRect();
  EXPECT_EQ(box.GetClientRect().Size(), kYnClientSize);
  EXPECT_EQ(w.left, 1024 / 2 - w.Width() / 2);
  EXPECT_EQ(w.top, 768 / 2 - w.Height() / 2);
  d.Run();
  // The shared background, the white text and the faces of both buttons.
  EXPECT_EQ(ClientPixel(box, {2, 2}), kCommonBgColor);
  EXPECT_TRUE(ClientShows(box, TColor::White));
  TWindow* ok = box.ChildWithId(kYnOkId);
  TWindow* cancel = box.ChildWithId(kYnCancelId);
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->GetWindowRect().TopLeft(), box.MapToScreen(kYnOkAt));
  EXPECT_EQ(ClientPixel(*ok, {5, 5}), kFaceColor[0]);
  EXPECT_EQ(ClientPixel(*cancel, {5, 5}), kFaceColor[2]);
  // Held down: the pressed face; let go outside: the normal one, no answer.
  const TRect r = ok->GetWindowRect();
  PostInput({InputEvent::LButtonDown, {r.left + 4, r.top + 4}});
  d.Run(0);
  EXPECT_EQ(ClientPixel(*ok, {5, 5}), kFaceColor[1]);
  PostInput({InputEvent::MouseMove, {r.left - 50, r.top}});
  PostInput({InputEvent::LButtonUp, {r.left - 50, r.top}});
  d.Run(0);
  EXPECT_EQ(ClientPixel(*ok, {5, 5}), kFaceColor[0]);
  EXPECT_TRUE(box.IsWindow());
  // A disabled button shows no picture.
  cancel->EnableWindow(false);
  d.Run(0);
  EXPECT_NE(ClientPixel(*cancel, {5, 5}), kFaceColor[2]);
}

struct SplitCase {
  const char* text;
  std::vector<std::string> lines;
  std::vector<int> ys;
};

TEST(QuestionText, SplitsIntoAtMostThreeLinesPlacedByTheirCount) {
  TestDriver d;
  const std::string longLine(200, 'x');
  const SplitCase cases[] = {
      {"a", {"a"}, {26}},
      {"a\nb", {"a", "b"}, {14, 34}},
      {"a\nb\nc", {"a", "b", "c"}, {4, 24, 44}},
      {"a\n", {"a", ""}, {14, 34}},
      {"a\nb\nc\nd", {"a", "b", "c"}, {4, 24, 44}},
      {"a\nb\nc\n", {"a", "b", "c"}, {4, 24, 44}},
      {"", {""}, {26}},
      {longLine.c_str(), {std::string(159, 'x')}, {26}},
  };
  for (const SplitCase& c : cases) {
    McSelectYN box(nullptr);
    box.Set(c.text, 309, 310, 311, 312);
    ASSERT_EQ(box.LineCount(), int(c.lines.size())) << c.text;
    for (int i = 0; i < box.LineCount(); ++i) {
      EXPECT_EQ(box.LineText(i), c.lines[size_t(i)]) << c.text;
      EXPECT_EQ(box.LinePos(i).y, c.ys[size_t(i)]) << c.text;
    }
  }
}

// Lines are centred in the game's face while the longest keeps 8 pixels clear
// at both sides, else in the 14- or the 12-pixel face; a line too long for any
// is centred in the narrowest and cut at both sides.
TEST(QuestionText, LinesTooWideForTheFaceTakeANarrowerOne) {
  TestDriver d;
  const std::string ten = "一二三四五六七八九十";
  struct Case {
    std::string text;
    int face;
    std::vector<int> xs;
  } cases[] = {
      {ten, 16, {80}},
      {ten + ten.substr(0, 18), 16, {8}},                  // 38 bytes: 304 pixels
      {ten + ten, 14, {20}},                               // 40 bytes, as the save dialog asks
      {ten + "\n" + ten + ten, 14, {90, 20}},               // the longest line decides
      {ten + ten + ten.substr(0, 8), 12, {16}},            // 48 bytes
      {ten + ten + ten, 12, {-20}},                        // 60 bytes
  };
  for (const Case& c : cases) {
    McSelectYN box(nullptr);
    box.Set(c.text.c_str(), 309, 310, 311, 312);
    EXPECT_EQ(box.LineFont().GetHeight(), c.face) << c.text;
    for (int i = 0; i < box.LineCount(); ++i) EXPECT_EQ(box.LinePos(i).x, c.xs[size_t(i)]) << c.text;
  }
}

}  // namespace
