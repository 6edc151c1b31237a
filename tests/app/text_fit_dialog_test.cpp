// The start dialog's caption and the save dialog's question, as the player sees
// them: the caption shows whole in its bar, the question's text keeps a margin
// from the box's edges. Writes <build>/screenshots/<Suite>.<Test>/text_fit_*.png to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/load_dialog.h"
#include "app/main_client.h"
#include "app/start_dialog.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "support/text_fit.h"
#include "ui/question.h"
#include "ui/ui_hooks.h"

namespace {

TEST(TextFitDialogs, StartDialogCaptionShowsWhole) {
  TestDriver driver;
  StartDlg dlg(nullptr, 0, nullptr);
  dlg.Create();
  driver.Run();
  EXPECT_TRUE(textfit::CaptionShowsWhole(dlg));
  driver.Screenshot(textfit::ShotFile("text_fit_start_dialog.png"));
}

// The save dialog asks before it writes a slot; its question is 40 bytes, the
// whole width of the box in the 16-pixel face.
TEST(TextFitDialogs, SaveQuestionKeepsAMarginAroundItsText) {
  namespace fs = std::filesystem;
  const fs::path game = ORVANE_GAME_DIR;
  ASSERT_TRUE(fs::exists(game / "GF" / "CmnBg.bmp")) << "no generated content in " << game;
  SetFileRoots(game, fs::temp_directory_path());
  CommonBg = LoadPattern(COMMON_BG_FILE, nullptr);
  ASSERT_NE(CommonBg, nullptr);
  char question[80];
  save_question(1, question, sizeof question);
  TestDriver driver;
  driver.Then([&] {
    const TWindow* box = driver.Find("McSelectYN");
    ASSERT_NE(box, nullptr);
    const TRect client = box->ClientRectInWindow();
    const Surface painted = textfit::Part(box->GetSurface(), client);
    const Surface bare = textfit::PictureOnly(*CommonBg, {client.Width(), client.Height()});
    EXPECT_TRUE(textfit::TextClearOfBorderAndLabels(painted, bare, {}, 16, kYnTextMargin));
    driver.Screenshot(textfit::ShotFile("text_fit_save_question.png"));
    driver.Press("McSelectYN", kYnCancelId);
  });
  EXPECT_EQ(select_yn(nullptr, question, YES_STR, NO_STR), 1);
  delete CommonBg;
  CommonBg = nullptr;
}

}  // namespace
