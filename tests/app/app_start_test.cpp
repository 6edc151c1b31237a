// The program on the headless machine: the hidden frame, the start step, the
// failure path and the boxes the start may show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/help_window.h"
#include "app/main_client.h"
#include "app/r7app.h"
#include "app/start_dialog.h"
#include "platform/input.h"
#include "platform/menu_loop.h"
#include "platform/msgbox.h"
#include "platform/window_system.h"
#include "support/window_drag.h"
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
  EXPECT_EQ(app.Run(), 1);  // the program's status for a game stopped on an error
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

// A help file in the data root, by default of two blocks.
void WriteHelpFile(const std::filesystem::path& data, const std::string& text = "top\n@55530\nnew game\n") {
  std::filesystem::create_directories(data / "HELP");
  std::FILE* f = std::fopen((data / "HELP" / "ORVANE.TXT").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

TEST_F(AppTest, F1OpensTheHelpWindowWhenTheHelpFileIsThere) {
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  WriteHelpFile(Data());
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

// The start dialog is modal over the main frame shown behind it: dragged
// aside by its caption, it takes the presses on the frame's menu bar and on
// the main client beneath it, each refused with a beep, and no menu opens;
// the help still comes over it with F1.
TEST_F(AppTest, TheStartDialogDraggedAsideTakesThePressesBeneathIt) {
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  WriteHelpFile(Data());
  TR7App app;
  TPoint beneath[2];
  bool dragged = false, refused[2] = {}, helped = false;
  TRect expected;
  driver.Then([&] {
    app.Frame()->ShowWindow(SW_SHOWNA);  // behind the dialog
    const TRect title = menudraw::TitleRects(*app.Frame()).at(0);
    beneath[0] = app.Frame()->GetWindowRect().TopLeft() + drag::Middle(title);
    TWindow* dlg = driver.Find("StartDlg");
    ASSERT_TRUE(dlg && dlg->CaptionHeight() > 0);
    const TRect r = dlg->GetWindowRect();
    beneath[1] = drag::Middle(r);  // where the dialog stood
    const TPoint by = drag::Aside(r, beneath[1]);
    expected = r.OffsetBy(by.x, by.y);
    driver.Drag(*dlg, by);
  });
  for (int i = 0; i < 2; ++i)
    driver.Then([&, i] {
      TWindow* dlg = driver.Find("StartDlg");
      if (i == 0)
        dragged = dlg->GetWindowRect() == expected && WindowFromPoint(beneath[1])->GetTopLevel() == app.Frame();
      const int beeps = driver.Machine().Beeps();
      driver.Click(beneath[i]);
      driver.ThenNext([&, i, beeps] {
        refused[i] = driver.Machine().Beeps() == beeps + 1 && !MenuLoop::Active() &&
                     InnermostModalWindow() == driver.Find("StartDlg");
      });
    });
  driver.Then([&] {
    driver.Key("F1");
    driver.ThenNext([&] {
      helped = HelpWin != nullptr;
      driver.Key("Escape");
      driver.ThenNext([&] { driver.Press("StartDlg", START_QUIT); });
    });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(dragged) << "the dialog moved off the main client";
  EXPECT_TRUE(refused[0]) << "the menu bar";
  EXPECT_TRUE(refused[1]) << "the main client";
  EXPECT_TRUE(helped);
  EXPECT_TRUE(driver.Failures().empty()) << ::testing::PrintToString(driver.Failures());
}

// However the help was shut, by its close box or by Escape, F1 and the menu's
// ヘルプ open it again: each row shuts the help the row before opened.
TEST_F(AppTest, TheHelpShutByItsCloseBoxOrByEscapeOpensAgain) {
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  WriteHelpFile(Data());
  struct Row {
    bool closeBox;  // shut by the close box, or else by Escape
    bool menu;      // opened again by the menu's ヘルプ, or else by F1
  };
  const Row rows[] = {{true, false}, {true, true}, {false, false}, {false, true}, {true, false}};
  TR7App app;
  std::function<void(size_t)> row = [&](size_t i) {
    if (i == std::size(rows)) {
      close_help();  // off the start dialog's buttons
      driver.Press("StartDlg", START_QUIT);
      return;
    }
    const std::string name = std::string(rows[i].closeBox ? "close box" : "Escape") + ", then " +
                             (rows[i].menu ? "the menu" : "F1") + " (row " + std::to_string(i) + ")";
    if (rows[i].closeBox)
      EXPECT_TRUE(driver.CloseBox(HELP_TITLE)) << name;
    else
      driver.Key("Escape");
    driver.Then([&, i, name] {
      EXPECT_EQ(HelpWin, nullptr) << name;
      EXPECT_FALSE(driver.Expect(HELP_TITLE)) << name;
      EXPECT_TRUE(driver.Expect("StartDlg")) << name;
      if (rows[i].menu)
        app.CmOrvaneHelp();
      else
        driver.Key("F1");
      driver.Then([&, i, name] {
        EXPECT_TRUE(HelpWin && HelpWin->IsWindow()) << name;
        EXPECT_TRUE(driver.Expect(HELP_TITLE)) << name;
        row(i + 1);
      });
    });
  };
  driver.Then([&] {
    driver.Key("F1");
    driver.Then([&] {
      EXPECT_TRUE(driver.Expect(HELP_TITLE));
      row(0);
    });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(driver.Failures().empty()) << ::testing::PrintToString(driver.Failures());
}

// The help dragged past an edge of the screen by the outermost pixel of its
// caption keeps the whole height of its caption bar and 32 pixels of its width
// there, and Escape still shuts it.
TEST_F(AppTest, TheHelpDraggedPastAnEdgeKeepsItsCaptionOnTheScreen) {
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  WriteHelpFile(Data());
  struct Row {
    const char* name;
    bool lastColumn, lastRow;  // the caption bar's pixel pressed
    TPoint to;                 // where the pointer goes
  };
  const Row rows[] = {{"past the left edge", true, false, {-1, 300}},
                      {"past the top edge", false, true, {500, -1}},
                      {"far past the bottom-right", false, false, {5000, 5000}}};
  TRect bars[std::size(rows)];
  bool shut = false;
  TR7App app;
  driver.Then([&] { driver.Key("F1"); });
  for (size_t i = 0; i < std::size(rows); ++i)
    driver.Then([&, i] {
      ASSERT_NE(HelpWin, nullptr);
      const TRect bar = drag::CaptionBar(*HelpWin);
      const TPoint press{rows[i].lastColumn ? bar.right - 1 : bar.left, rows[i].lastRow ? bar.bottom - 1 : bar.top};
      PostInput({InputEvent::MouseMove, press});
      PostInput({InputEvent::LButtonDown, press});
      PostInput({InputEvent::MouseMove, rows[i].to});
      PostInput({InputEvent::LButtonUp, rows[i].to});
      driver.ThenNext([&, i] { bars[i] = drag::CaptionBar(*HelpWin); });
    });
  driver.Then([&] {
    driver.Key("Escape");
    driver.ThenNext([&] {
      shut = HelpWin == nullptr;
      driver.Press("StartDlg", START_QUIT);
    });
  });
  EXPECT_EQ(app.Run(), 0);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const TRect shown = bars[i] & TRect(0, 0, 1024, 768);
    EXPECT_GT(bars[i].Height(), 0) << rows[i].name;
    EXPECT_EQ(shown.Height(), bars[i].Height()) << rows[i].name;
    EXPECT_GE(shown.Width(), 32) << rows[i].name;
  }
  EXPECT_TRUE(shut);
  EXPECT_TRUE(driver.Failures().empty()) << ::testing::PrintToString(driver.Failures());
}

// The keys the help's first page lists: a line, a page (the lines shown but
// one), the start and the end of the text, never past either.
TEST_F(AppTest, TheHelpScrollsByItsKeys) {
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  constexpr int kLines = 100;
  std::string text;
  for (int i = 0; i < kLines; ++i) text += "line " + std::to_string(i) + "\n";
  WriteHelpFile(Data(), text);
  TR7App app;
  struct Step {
    UINT key;
    int top;  // the top line after it; -1: a page, -2: two pages, -3: the last page's top
  };
  const Step steps[] = {{VK_NEXT, -1}, {VK_NEXT, -2}, {VK_PRIOR, -1}, {VK_HOME, 0},  {VK_UP, 0},
                        {VK_DOWN, 1},  {VK_END, -3},  {VK_NEXT, -3},  {VK_DOWN, -3}, {VK_PRIOR, -4}};
  std::function<void(size_t)> step = [&](size_t i) {
    if (i == std::size(steps) || !HelpWin) {
      close_help();  // off the start dialog's buttons
      driver.Press("StartDlg", START_QUIT);
      return;
    }
    driver.Key(steps[i].key);
    driver.Then([&, i] {
      if (!HelpWin) {
        ADD_FAILURE() << "the help shut at step " << i;
        return step(i + 1);
      }
      const int shown = HelpWin->VisibleLines(), page = shown - 1, last = kLines - shown;
      const int want[] = {0, page, 2 * page, last, last - page};
      const int top = steps[i].top;
      EXPECT_EQ(HelpWin->TopLine(), top >= 0 ? top : want[-top]) << "step " << i;
      step(i + 1);
    });
  };
  driver.Then([&] {
    driver.Key("F1");
    driver.Then([&] {
      EXPECT_TRUE(HelpWin && HelpWin->VisibleLines() > 2 && HelpWin->VisibleLines() * 3 < kLines);
      EXPECT_TRUE(HelpWin && HelpWin->TopLine() == 0);
      step(0);
    });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(driver.Failures().empty()) << ::testing::PrintToString(driver.Failures());
}

// A window of the start dialog's own opened over the help: a palette, or with
// `shutByEscape` a picture that Escape shuts. Escape reaches it, not the start
// dialog, which Escape would end.
class OverHelp : public TWindow {
 public:
  OverHelp(TWindow* owner, TRect r, bool shutByEscape) : TWindow(owner, "over"), shutByEscape_(shutByEscape) {
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    Attr.X = r.left, Attr.Y = r.top, Attr.W = r.Width(), Attr.H = r.Height();
  }
  bool PreProcessMsg(MSG& msg) override {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE || msg.hwnd != GetHandle()) return false;
    if (shutByEscape_) Destroy();
    return true;
  }

 private:
  bool shutByEscape_;
};

// The help over the start dialog with a palette above its close box: a click
// there and Escape reach the palette, and the help stays; a click on its body,
// or F1, brings it forward, and its close box shuts it then. A picture opened
// over the help takes the keys while it stands there (the help does not
// scroll), and once it is shut the help has them back. The start dialog and the
// palette outlive all of it.
TEST_F(AppTest, TheHelpUnderAWindowOpenedAboveItComesForwardAsAPlayerBringsIt) {
  MakeRoot({"RES", "MAP", "GF", "SYS"});
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  WriteHelpFile(Data(), text);
  TR7App app;
  std::vector<std::function<void()>> steps;
  TWindow* over = nullptr;
  TRect help;
  const auto open = [&] {
    steps.push_back([&] { driver.Key("F1"); });
    steps.push_back([&] {
      ASSERT_TRUE(HelpWin);
      help = HelpWin->GetWindowRect();
    });
  };
  const auto body = [&] { return TPoint{(help.left + help.right) / 2, (help.top + help.bottom) / 2}; };
  for (const bool byF1 : {false, true}) {
    const std::string how = byF1 ? "F1" : "a click on its body";
    open();
    steps.push_back([&] {
      const TRect corner{help.right - 60, help.top - 10, help.right + 40, help.top + 60};
      over = new OverHelp(driver.Find("StartDlg"), corner, false);
      over->Create();
      // A click where the help's close box is: the palette over it takes it.
      driver.Click(drag::Middle(chrome::CloseBoxRect(*HelpWin).OffsetBy(help.left, help.top)));
    });
    steps.push_back([&] { driver.Key("Escape"); });
    steps.push_back([&, how, byF1] {
      EXPECT_TRUE(HelpWin) << how << ": shut under the palette";
      EXPECT_EQ(TWindow::GetActiveWindow(), over) << how;
      if (byF1)
        driver.Key("F1");
      else
        driver.Click(body());
    });
    steps.push_back([&, how] {
      EXPECT_EQ(TWindow::GetActiveWindow(), HelpWin) << how << ": the help not brought forward";
      driver.CloseBox(HELP_TITLE);
    });
    steps.push_back([&, how] {
      EXPECT_FALSE(HelpWin) << how << ": the close box did not shut the help";
      EXPECT_TRUE(over->IsWindow()) << how << ": the palette";
      over->Destroy();
    });
  }
  open();
  steps.push_back([&] {
    const TPoint mid = body();
    over = new OverHelp(driver.Find("StartDlg"), {mid.x - 100, mid.y - 50, mid.x + 100, mid.y + 50}, true);
    over->Create();
    driver.Key(VK_NEXT);
  });
  steps.push_back([&] {
    EXPECT_EQ(HelpWin ? HelpWin->TopLine() : -1, 0) << "the help scrolled under the picture";
    driver.Key("Escape");
  });
  steps.push_back([&] {
    EXPECT_FALSE(over->IsWindow()) << "Escape did not shut the picture";
    driver.Key(VK_NEXT);
  });
  steps.push_back([&] {
    EXPECT_GT(HelpWin ? HelpWin->TopLine() : -1, 0) << "the help has not its keys back";
    driver.Key("Escape");
  });
  steps.push_back([&] {
    EXPECT_FALSE(HelpWin);
    EXPECT_TRUE(driver.Expect("StartDlg"));
    driver.Press("StartDlg", START_QUIT);
  });
  size_t ran = 0;
  std::function<void()> step = [&] {
    if (ran == steps.size()) return;
    steps[ran++]();
    driver.Then(step);
  };
  driver.Then(step);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(ran, steps.size()) << "the game ended at step " << ran;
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
