// The choice dialogs on their own: their templates, the row texts they keep,
// the slot question, the ways each one closes, and the pictures they draw.
#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.h"
#include "app/clan_choice.h"
#include "app/level_dialog.h"
#include "app/load_dialog.h"
#include "app/newdata_dialog.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "ui/question.h"
#include "world/tables.h"

namespace {

// Each row pairs a template with the control ids its dialog answers to: 101 upward for the choices
// and 2 for cancel, which the level dialog lacks. The failure message is streamed only when the
// list has entries, so front() is not reached on an empty one.
TEST(DialogTemplates, EveryChoiceDialogIsWellFormed) {
  struct Case {
    const char* name;
    const DialogTemplate& tmpl;
    std::vector<int> handled;
  } cases[] = {
      {"scenarios", NewDataTemplate(), {101, 102, 103, 104, 105, 106, 107, 2}},
      {"slots", LoadTemplate(), {101, 102, 103, 104, 105, 106, 107, 108, 2}},
      {"clans", SelDaimyouTemplate(), {101, 102, 103, 104, 2}},
      {"levels", LevelTemplate(), {101, 102, 103}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problems = CheckDialogTemplate(c.tmpl, c.handled);
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  EXPECT_FALSE(LevelTemplate().style & WS_SYSMENU);  // no way to close it but a level
}

// A row is kept when its index lies in 0 to rows - 1 and its text has at most 159 bytes, which
// makes 160 with the terminator. With 8 rows, index 7 is stored while 8 and -1 are dropped without
// a trace.
TEST(DialogRows, KeepsRowsThatFit) {
  struct Case {
    const char* what;
    int row, rows;
    size_t length;
    bool kept;
  } cases[] = {
      {"first row", 0, 8, 10, true},       {"159 bytes", 3, 8, 159, true},
      {"160 bytes", 3, 8, 160, false},     {"row 8 of the load dialog", 8, 8, 10, false},
      {"row 7 of the load dialog", 7, 8, 10, true}, {"negative row", -1, 8, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh rows for each case, so a set flag can only come from this one Set call.
    DialogRows rows;
    const std::string text(c.length, 'a');
    rows.Set(c.row, c.rows, text.c_str(), true);
    // The range test comes first, since enabled[-1] would read outside the array.
    const bool stored = c.row >= 0 && c.row < ROWS_MAX && rows.enabled[c.row];
    EXPECT_EQ(stored, c.kept);
    if (c.kept) {
      EXPECT_EQ(std::string(rows.text[c.row]), text);
    }
  }
}

TEST(SaveQuestion, NamesTheSlotInFullWidth) {
  struct Case {
    int slot;
    const char* text;
  } cases[] = {
      {1, "スロット１にセーブしてもよろしいですか？"},
      {2, "スロット２にセーブしてもよろしいですか？"},
      {8, "スロット８にセーブしてもよろしいですか？"},
  };
  for (const Case& c : cases) {
    char q[80];
    save_question(c.slot, q, sizeof q);
    EXPECT_STREQ(q, c.text);
  }
}

class ChoiceDialogs : public AppTest {
 protected:
  void SetUp() override { MakeRoot({"RES", "GF"}); }
  void TearDown() override {
    EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
    AppTest::TearDown();
  }
  // Index 2, button 103, is the one empty slot. Indexes 8 to 10 have no button among 101 to 108
  // and must do no harm.
  static void FillSlots(LoadDlg& dlg) {
    for (int i = 0; i < 11; ++i) dlg.SetBCaption(i, i == 2 ? "----年" : "1560年", i != 2);
  }
};

// A row button answers 1000 plus its row, so 101 gives 1000 and 107 gives 1006. The cancel button
// and Escape both give 2.
TEST_F(ChoiceDialogs, EachWayOutOfTheScenarioDialog) {
  struct Case {
    const char* key;  // nullptr: press the button
    int button;
    int answer;
  } cases[] = {{nullptr, 101, 1000}, {nullptr, 107, 1006}, {nullptr, 2, 2}, {"Escape", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    NewDataDlg dlg(nullptr);
    for (int s = 0; s < NEWDATA_ROWS; ++s) dlg.SetBCaption(s, "1560年 春  シナリオ名 [x]", true);
    // Capturing the loop's locals by reference holds because Execute() runs the step before this
    // pass ends.
    driver.Then([&] {
      if (c.key) driver.Key(c.key);
      else driver.Press("NewDataDlg", c.button);
    });
    EXPECT_EQ(dlg.Execute(), c.answer);
  }
}

TEST_F(ChoiceDialogs, LoadModeOffersOnlySavedSlots) {
  LoadDlg dlg(nullptr, false);
  FillSlots(dlg);
  driver.Then([&] {
    TWindow* w = driver.Find("LoadDlg");
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->GetCaption(), "保存シナリオ");
    EXPECT_FALSE(w->ChildWithId(103)->IsWindowEnabled());
    EXPECT_TRUE(w->ChildWithId(104)->IsWindowEnabled());
    driver.Press("LoadDlg", 103);  // a disabled slot does nothing
  });
  // This step also proves that the press on 103 left the dialog open: had it closed, the answer
  // could not be 1007.
  driver.Then([&] { driver.Press("LoadDlg", 108); });
  EXPECT_EQ(dlg.Execute(), 1007);
}

// Slot 102 is refused at the question, then slot 104 is confirmed, so the question comes up twice
// within a single Execute().
TEST_F(ChoiceDialogs, SaveModeAsksAndNoKeepsTheDialogOpen) {
  LoadDlg dlg(nullptr, true);
  FillSlots(dlg);
  int asked = 0;
  driver.Then([&] { driver.Press("LoadDlg", 102); });
  driver.Then([&] {
    ++asked;
    EXPECT_TRUE(driver.Expect("McSelectYN"));
    driver.Press("McSelectYN", kYnCancelId);
  });
  driver.Then([&] {
    TWindow* w = driver.Find("LoadDlg");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(driver.Expect("McSelectYN"));
    // Every button as its flag says again: the empty slot stays off in this fixture's flags.
    EXPECT_TRUE(w->ChildWithId(101)->IsWindowEnabled());
    EXPECT_FALSE(w->ChildWithId(103)->IsWindowEnabled());
    EXPECT_TRUE(w->ChildWithId(2)->IsWindowEnabled());
    driver.Press("LoadDlg", 104);
  });
  driver.Then([&] {
    ++asked;
    driver.Press("McSelectYN", kYnOkId);
  });
  // The answer belongs to the confirmed slot, 104 as 1003; the refused 102 would have been 1001.
  EXPECT_EQ(dlg.Execute(), 1003);
  EXPECT_EQ(asked, 2);
}

// Slot answers run from 1000 to 1007, so 999 and 1008 test the values just outside both ends.
TEST_F(ChoiceDialogs, AnyOtherCloseOfTheSlotDialogIsACancel) {
  for (int result : {0, 999, 1008, -1}) {
    LoadDlg dlg(nullptr, false);
    FillSlots(dlg);
    driver.Then([&] { dlg.CloseWindow(result); });
    EXPECT_EQ(dlg.Execute(), 2) << result;
  }
}

TEST_F(ChoiceDialogs, ClanDialogOffersItsRowsAndCancel) {
  struct Case {
    int button;
    int answer;
  } cases[] = {{101, 1000}, {102, 1001}, {2, 2}};
  for (const Case& c : cases) {
    SelDaimyou dlg(nullptr);
    dlg.SetDaimyouStr(0, "  武田  家 信玄");
    dlg.SetDaimyouStr(1, "  上杉  家 謙信");
    // Row 4 would need a fifth button, but the rows end at 104.
    dlg.SetDaimyouStr(4, "dropped");
    driver.Then([&] {
      TWindow* w = driver.Find("SelDaimyou");
      ASSERT_NE(w, nullptr);
      EXPECT_FALSE(w->ChildWithId(103)->IsWindowEnabled());  // a row without text
      driver.Press("SelDaimyou", c.button);
    });
    EXPECT_EQ(dlg.Execute(), c.answer) << c.button;
  }
}

TEST_F(ChoiceDialogs, LevelIsOnlyEverPickedByItsButtons) {
  struct Case {
    int button;
    uint8_t level;
  } cases[] = {{101, 0}, {102, 1}, {103, 2}};
  for (const Case& c : cases) {
    // 9 is none of the levels 0 to 2, so finding it later shows that neither key picked one.
    GAME_LEVEL = 9;
    driver.Then([&] {
      driver.Key("Escape");  // on a plain dialog this would be 2, the hardest level
    });
    driver.Then([&] {
      driver.Key("Alt+F4");
    });
    driver.Then([&] {
      EXPECT_EQ(GAME_LEVEL, 9);
      EXPECT_TRUE(driver.Expect("Level"));
      driver.Press("Level", c.button);
    });
    level_select();
    EXPECT_EQ(GAME_LEVEL, c.level);
  }
}

TEST_F(ChoiceDialogs, MissingBackgroundIsNamedAndTheDialogWorks) {
  std::filesystem::remove(Data() / "GF" / "SelLvBg.bmp");
  // The answer is set before the dialog is built because the error box already appears in the
  // constructor, ahead of Execute().
  driver.Answer(IDOK);
  Level dlg(nullptr);
  EXPECT_FALSE(dlg.HasBackground());
  ASSERT_EQ(driver.Machine().Boxes().size(), 1u);
  EXPECT_EQ(driver.Machine().Boxes()[0].text, "GF\\SelLvBg.bmp");
  EXPECT_EQ(driver.Machine().Boxes()[0].caption, "ﾌｧｲﾙｴﾗｰ");
  driver.Then([&] { driver.Press("Level", 101); });
  // This dialog answers with the level itself, 0 for button 101, without the 1000 the other choice
  // dialogs add.
  EXPECT_EQ(dlg.Execute(), 0);
}

}  // namespace
