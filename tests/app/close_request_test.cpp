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
#include <tuple>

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

// A test name's word for each request.
const char* word_of(Request r) {
  switch (r) {
    case Request::HelpAltF4: return "HelpAltF4";
    case Request::FrameCloseBox: return "FrameCloseBox";
    case Request::WindowManager: return "WindowManager";
  }
  return "";
}

class CloseRequest;

// A wait of the player's turn: how it is brought up (it stands once the steps have run),
// whether it stands, and how a player answers it, the game going on.
struct Wait {
  const char* name;
  const char* word;  // in the test's name
  int ownQuestions;  // yes/no questions the wait itself shows
  void (*open)(CloseRequest&);
  bool (*standing)(CloseRequest&);
  void (*answer)(CloseRequest&);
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
  // A menu command, as the menu posts it.
  void Command(UINT id) {
    Do([this, id] { Frame().PostMessage(WM_COMMAND, id, 0); });
  }
  void Press(const char* window, int id) {
    Do([this, window, id] { driver.Press(window, id); });
  }
  void Escape() {
    Do([this] { driver.Key("Escape"); });
  }
  bool Shows(const char* window) const { return driver.Expect(window); }

  friend struct WaitSteps;
};

struct WaitSteps {
  static void quit(CloseRequest& t) { t.Command(CM_EXIT); }
  static void save(CloseRequest& t) { t.Command(CM_SAVE); }
  static void saveQuestion(CloseRequest& t) {
    t.Command(CM_SAVE);
    t.Press("保存シナリオ", 101);
  }
  static void load(CloseRequest& t) { t.Command(CM_OPEN); }
  static void end(CloseRequest& t) {
    t.driver.AnswerByInput();  // the save check stands for the player
    t.Command(CM_END);
  }
  static bool question(CloseRequest& t) { return t.Shows("McSelectYN"); }
  static bool dialog(CloseRequest& t) { return t.Shows("保存シナリオ"); }
  static bool box(CloseRequest&) { return OpenMessageBox() != 0; }
  static void cancel(CloseRequest& t) { t.Press("McSelectYN", kYnCancelId); }
  static void confirm(CloseRequest& t) { t.Press("McSelectYN", kYnOkId); }
  static void escape(CloseRequest& t) { t.Escape(); }
};

const Wait kWaits[] = {
    {"the quit question", "QuitQuestion", 1, WaitSteps::quit, WaitSteps::question, WaitSteps::cancel},
    {"the save dialog", "SaveDialog", 0, WaitSteps::save, WaitSteps::dialog, WaitSteps::escape},
    {"the save question", "SaveQuestion", 1, WaitSteps::saveQuestion, WaitSteps::question, WaitSteps::confirm},
    {"the load dialog", "LoadDialog", 0, WaitSteps::load, WaitSteps::dialog, WaitSteps::escape},
    {"the save check of ending", "EndSaveCheck", 0, WaitSteps::end, WaitSteps::box, WaitSteps::escape},
};

// One wait and one request a game, each row on its own.
class CloseUnderAWait : public CloseRequest, public ::testing::WithParamInterface<std::tuple<int, Request>> {};

TEST_P(CloseUnderAWait, NothingMoreIsAskedAndNothingIsKeptForAfterTheWait) {
  const Wait& wait = kWaits[std::get<0>(GetParam())];
  const Request r = std::get<1>(GetParam());
  SCOPED_TRACE(std::string(wait.name) + ", " + name_of(r));
  wait.open(*this);
  Do([this, &wait] { EXPECT_TRUE(wait.standing(*this)) << "the wait did not come\n" << driver.WindowTree(); });
  Make(r);
  Do([this, &wait] {
    EXPECT_TRUE(wait.standing(*this)) << "the wait went";
    EXPECT_EQ(questions(), wait.ownQuestions) << "asked over the wait";
    if (driver.Expect("HelpWindow")) driver.Key("Escape");
  });
  wait.answer(*this);
  // Answered: nothing asked now, nor a moment later; the turn is the player's again.
  Do([] { EXPECT_EQ(questions(), 0) << "asked after the wait"; });
  Do([this] {
    EXPECT_EQ(questions(), 0) << "asked after the wait";
    EXPECT_EQ(OpenMessageBox(), HWND(0));
    EXPECT_FALSE(driver.Expect("保存シナリオ"));
    EXPECT_TRUE(driver.Expect(kArmamentCaption)) << "the game did not go on";
    EXPECT_TRUE(Frame().IsWindow());
  });
  ASSERT_TRUE(Play());
}

INSTANTIATE_TEST_SUITE_P(EachWaitAndWayIn, CloseUnderAWait,
                         ::testing::Combine(::testing::Range(0, int(std::size(kWaits))),
                                            ::testing::Values(Request::HelpAltF4, Request::FrameCloseBox,
                                                              Request::WindowManager)),
                         [](const auto& info) {
                           return std::string(kWaits[std::get<0>(info.param)].word) + "_" +
                                  word_of(std::get<1>(info.param));
                         });

// With no wait standing each request asks once (the window manager's second and third
// requests come while the first one's question stands); cancelled, the game goes on.
TEST_F(CloseRequest, WithNoWaitEachRequestAsksOnceAndCancelledTheGameGoesOn) {
  for (Request r : {Request::HelpAltF4, Request::FrameCloseBox, Request::WindowManager}) {
    // The player's turn itself runs in no modal loop.
    Do([r] { EXPECT_EQ(ModalDepth(), 0) << name_of(r); });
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
                         ::testing::Values(Request::HelpAltF4, Request::FrameCloseBox, Request::WindowManager),
                         [](const auto& info) { return std::string(word_of(info.param)); });

}  // namespace
