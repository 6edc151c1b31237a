// The program on the headless machine: the hidden frame, the start step, the
// failure path and the boxes the start may show.
#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.h"
#include "app/help_window.h"
#include "app/main_client.h"
#include "app/r7app.h"
#include "app/start_dialog.h"
#include "platform/msgbox.h"
#include "ui/ui_hooks.h"

namespace {

TEST_F(AppTest, StartsHiddenAtTheStartDialogWhateverTheShowCommand) {
  MakeRoot({"RES", "MAP", "GF", "SYS", "DA", "DB", "DC", "DD"});
  TR7App app;
  app.nCmdShow = SW_SHOWMAXIMIZED;
  bool checked = false;
  driver.Then([&] {
    checked = true;
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_TRUE(app.Frame()->IsWindow());
    EXPECT_FALSE(app.Frame()->IsWindowVisible());
    EXPECT_STREQ(app.Frame()->GetCaption(), APP_TITLE);
    EXPECT_EQ(app.Frame()->GetIconId(), APP_ICON);
    ASSERT_NE(app.Frame()->GetMenu(), nullptr);
    EXPECT_EQ(MainWin, app.Client());
    EXPECT_TRUE(driver.Expect("StartDlg"));
    EXPECT_EQ(ORVANE_END, 1);  // system start has run
    EXPECT_NE(CommonBg, nullptr);
    EXPECT_NE(GlobalPalette, nullptr);
    driver.Press("StartDlg", START_QUIT);
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(driver.Failures().empty());
}

// Each way out of the start dialog: the answer, and whether the program ended.
struct StartAnswer {
  const char* name;
  const char* key;  // a key instead of a press (nullptr: press the button)
  int button;
  int mode;         // StartMode afterwards
};

class StartAnswers : public AppTest, public ::testing::WithParamInterface<StartAnswer> {};

TEST_P(StartAnswers, ReachTheLoadStepOrEndTheProgram) {
  const StartAnswer& c = GetParam();
  MakeRoot({"RES", "MAP", "GF", "SYS", "DA", "DB", "DC", "DD", "DE", "DF", "DG"});
  TR7App app;
  int shown = 0;
  std::function<void()> answer = [&] {
    ++shown;
    if (shown == 2) {  // back at the start dialog: end the run
      driver.Press("StartDlg", START_QUIT);
      return;
    }
    if (c.key) {
      driver.Key(c.key);
    } else {
      driver.Press("StartDlg", c.button);
    }
    // A new game or a continuation opens the scenario or slot dialog:
    // cancelled, it comes back to the start dialog.
    if (c.mode != 2)
      driver.Then([&] {
        driver.Key("Escape");
        driver.Then(answer);
      });
  };
  driver.Then(answer);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(shown, c.mode == 2 ? 1 : 2);
  EXPECT_TRUE(driver.Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, StartAnswers,
                         ::testing::Values(StartAnswer{"new_game", nullptr, START_NEW, 0},
                                           StartAnswer{"continue", nullptr, START_CONTINUE, 1},
                                           StartAnswer{"quit", nullptr, START_QUIT, 2},
                                           StartAnswer{"escape", "Escape", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, AFailedStepShowsTheErrorBoxAndClosesTheFrame) {
  // No scenario folders: the scenario check fails after its retry prompt.
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  TR7App app;
  driver.Then([&] {
    driver.Answer(IDCANCEL);  // the missing-file prompt: give up
    driver.Answer(IDOK);      // the failure box
    driver.Press("StartDlg", START_NEW);
  });
  EXPECT_EQ(app.Run(), 0);
  ASSERT_FALSE(driver.Machine().Boxes().empty());
  const auto& last = driver.Machine().Boxes().back();
  EXPECT_EQ(last.caption, STEP_FAILED_CAPTION);
  EXPECT_EQ(last.text, STEP_FAILED_TEXT);
  EXPECT_EQ(last.type & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_FALSE(app.Frame()->IsWindow());
  EXPECT_EQ(EnableMainCanClose, 0);
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(AppTest, AMissingCommonBackgroundIsReportedOnceAndTheGameGoesOn) {
  MakeRoot({"RES", "MAP", "SYS"});
  TR7App app;
  driver.Answer(IDOK);
  driver.Then([&] {
    EXPECT_EQ(CommonBg, nullptr);
    EXPECT_TRUE(driver.Expect("StartDlg"));
    driver.Press("StartDlg", START_QUIT);
  });
  EXPECT_EQ(app.Run(), 0);
  ASSERT_EQ(driver.Machine().Boxes().size(), 1u);
  EXPECT_EQ(driver.Machine().Boxes()[0].text, COMMON_BG_FILE);
  EXPECT_EQ(driver.Machine().Boxes()[0].caption, "Error!!(R7MDICLIENTｺﾝｽﾄﾗｸﾀ)");
  EXPECT_TRUE(driver.Failures().empty());
}

TEST_F(AppTest, WithoutThePaletteSourceTheProgramEndsThroughTheStartBox) {
  MakeRoot({"GF"});
  TR7App app;
  driver.Answer(IDOK);  // "構築に失敗しました"
  EXPECT_ANY_THROW(app.Run());
  ASSERT_EQ(driver.Machine().Boxes().size(), 1u);
  EXPECT_EQ(driver.Machine().Boxes()[0].text, "構築に失敗しました");
  EXPECT_EQ(GlobalPalette, nullptr);
  EXPECT_EQ(GSFont, nullptr);
}

TEST_F(AppTest, F1OpensTheHelpWindowWhenTheHelpFileIsThere) {
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  std::filesystem::create_directories(Data() / "HELP");
  {
    std::FILE* f = std::fopen((Data() / "HELP" / "ORVANE.TXT").c_str(), "wb");
    std::fputs("top\n@55530\nnew game\n", f);
    std::fclose(f);
  }
  TR7App app;
  driver.Then([&] {
    driver.Key("F1");
    driver.Then([&] {
      EXPECT_NE(HelpWin, nullptr);
      EXPECT_TRUE(driver.Expect(HELP_TITLE));
      EXPECT_FALSE(app.HelpUsed());  // only the menu item counts
      app.CmOrvaneHelp();
      EXPECT_TRUE(app.HelpUsed());
      // Escape closes it; the start dialog below takes the press again.
      driver.Key("Escape");
      driver.Then([&] {
        EXPECT_EQ(HelpWin, nullptr);
        driver.Press("StartDlg", START_QUIT);
      });
    });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(driver.Failures().empty()) << ::testing::PrintToString(driver.Failures());
}

TEST_F(AppTest, WithoutAHelpFileF1OpensNothing) {
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  TR7App app;
  driver.Then([&] {
    driver.Key("F1");
    driver.Then([&] {
      EXPECT_EQ(HelpWin, nullptr);
      app.CmOrvaneHelp();
      EXPECT_FALSE(app.HelpUsed());
      driver.Press("StartDlg", START_QUIT);
    });
  });
  EXPECT_EQ(app.Run(), 0);
}

}  // namespace
