// A request to close the program in the player's turn: from the help (Alt+F4 with
// the help holding the keys), from the frame's close box, or from the window
// manager, which sends its request three times over. With no wait standing the
// quit is asked once and either answer holds; while a wait of the turn stands
// (the quit question itself, the save dialog, the save question, the load
// dialog, the save check of ending the scenario) nothing more is asked, nothing
// is asked once the wait is answered, and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/menu100.h"
#include "app/playing_fixture.h"
#include "platform/msgbox.h"

namespace {

// The yes/no questions standing (the quit question is one).
int questions() {
  int n = 0;
  for (TWindow* w : AllTopLevelWindows())
    if (w->IsWindowVisible() && w->GetClassName() == std::string("McSelectYN")) ++n;
  return n;
}

enum class Request { HelpAltF4, FrameCloseBox, WindowManager };

const char* name_of(Request r) {
  switch (r) {
    case Request::HelpAltF4: return "Alt+F4 in the help";
    case Request::FrameCloseBox: return "the frame's close box";
    case Request::WindowManager: return "the window manager's close, sent three times";
  }
  return "";
}

struct Wait {
  const char* name;
  int ownQuestions;  // yes/no questions the wait itself shows
};
const Wait kWaits[] = {
    {"the quit question", 1}, {"the save dialog", 0},          {"the save question", 1},
    {"the load dialog", 0},   {"the save check of ending", 0},
};

class CloseRequest : public PlayingApp {
 protected:
  void SetUp() override {
    PlayingApp::SetUp();
    std::filesystem::copy(std::filesystem::path(ORVANE_GAME_DIR) / "HELP", Data() / "HELP",
                          std::filesystem::copy_options::recursive);
  }
  // The request as the player (or the desktop) makes it. Alt+F4 goes to the help,
  // opened by F1 first.
  void Make(Request r) {
    switch (r) {
      case Request::HelpAltF4:
        Do([this] { driver.Key("F1"); });
        Do([this] {
          EXPECT_TRUE(driver.Expect("HelpWindow"));
          driver.Key("Alt+F4");
        });
        break;
      case Request::FrameCloseBox: Do([this] { driver.CloseBox("TDecoratedMDIFrame"); }); break;
      case Request::WindowManager:
        Do([this] {
          for (int i = 0; i < 3; ++i) app_->EvWindowManagerClose();
        });
        break;
    }
  }
  // Brings the wait up; it stands once the step has run.
  void Open(int wait) {
    switch (wait) {
      case 0: Do([this] { Frame().PostMessage(WM_COMMAND, CM_EXIT, 0); }); break;
      case 1: Do([this] { Frame().PostMessage(WM_COMMAND, CM_SAVE, 0); }); break;
      case 2:
        Do([this] { Frame().PostMessage(WM_COMMAND, CM_SAVE, 0); });
        Do([this] { driver.Press("保存シナリオ", 101); });
        break;
      case 3: Do([this] { Frame().PostMessage(WM_COMMAND, CM_OPEN, 0); }); break;
      case 4:
        Do([this] {
          driver.AnswerByInput();
          Frame().PostMessage(WM_COMMAND, CM_END, 0);
        });
        break;
    }
  }
  bool Standing(int wait) {
    switch (wait) {
      case 0:
      case 2: return driver.Expect("McSelectYN");
      case 1:
      case 3: return driver.Expect("保存シナリオ");
      default: return OpenMessageBox() != 0;
    }
  }
  // Answers the wait as a player does, the game going on.
  void Answer(int wait) {
    switch (wait) {
      case 0: Do([this] { driver.Press("McSelectYN", kYnCancelId); }); break;
      case 1:
      case 3:
      case 4: Do([this] { driver.Key("Escape"); }); break;
      case 2: Do([this] { driver.Press("McSelectYN", kYnOkId); }); break;
    }
  }
};

TEST_F(CloseRequest, UnderAWaitOfTheTurnNothingMoreIsAskedAndNothingIsKeptForAfterIt) {
  for (int w = 0; w < int(std::size(kWaits)); ++w)
    for (Request r : {Request::HelpAltF4, Request::FrameCloseBox, Request::WindowManager}) {
      const std::string row = std::string(kWaits[w].name) + ", " + name_of(r);
      Open(w);
      Do([this, w, row] { EXPECT_TRUE(Standing(w)) << row << ": the wait did not come\n" << driver.WindowTree(); });
      Make(r);
      Do([this, w, row] {
        EXPECT_TRUE(Standing(w)) << row << ": the wait went";
        EXPECT_EQ(questions(), kWaits[w].ownQuestions) << row << ": asked over the wait";
        if (driver.Expect("HelpWindow")) driver.Key("Escape");
      });
      Answer(w);
      // Answered: nothing asked now, nor a moment later; the turn is the player's again.
      Do([this, row] { EXPECT_EQ(questions(), 0) << row << ": asked after the wait"; });
      Do([this, row] {
        EXPECT_EQ(questions(), 0) << row << ": asked after the wait";
        EXPECT_EQ(OpenMessageBox(), HWND(0)) << row;
        EXPECT_FALSE(driver.Expect("保存シナリオ")) << row;
        EXPECT_TRUE(driver.Expect(kArmamentCaption)) << row << ": the game did not go on";
        EXPECT_TRUE(Frame().IsWindow()) << row;
      });
    }
  ASSERT_TRUE(Play());
}

// With no wait standing each request asks once (the window manager's second and third
// requests come while the first one's question stands); cancelled, the game goes on.
TEST_F(CloseRequest, WithNoWaitEachRequestAsksOnceAndCancelledTheGameGoesOn) {
  for (Request r : {Request::HelpAltF4, Request::FrameCloseBox, Request::WindowManager}) {
    Make(r);
    Do([this, r] {
      EXPECT_EQ(questions(), 1) << name_of(r);
      if (driver.Expect("HelpWindow")) driver.Key("Escape");
    });
    Do([this] { driver.Press("McSelectYN", kYnCancelId); });
    Do([this, r] {
      EXPECT_EQ(questions(), 0) << name_of(r);
      EXPECT_TRUE(driver.Expect(kArmamentCaption)) << name_of(r);
    });
  }
  ASSERT_TRUE(Play());
}

// Confirmed, each request ends the program with its windows closed.
class CloseConfirmed : public CloseRequest, public ::testing::WithParamInterface<Request> {};

TEST_P(CloseConfirmed, WithNoWaitTheRequestConfirmedEndsTheProgram) {
  Make(GetParam());
  Do([this] {
    EXPECT_EQ(questions(), 1);
    if (driver.Expect("HelpWindow")) driver.Key("Escape");
  });
  Do([this] { driver.Press("McSelectYN", kYnOkId); });
  app_->Run();
  EXPECT_TRUE(inTurn_);
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
  EXPECT_FALSE(Frame().IsWindow());
  EXPECT_EQ(PHASE_END, 0);
}

INSTANTIATE_TEST_SUITE_P(EachWayIn, CloseConfirmed,
                         ::testing::Values(Request::HelpAltF4, Request::FrameCloseBox, Request::WindowManager));

}  // namespace
