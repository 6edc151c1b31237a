/*
 * Runs the slot dialog for both loading and saving on top of RowsDlg, which is given the
 * background and the number of rows. A pressed row passes through RowPressed, which asks first in
 * save mode, and then through CloseWindow, which limits the results that can leave the dialog.
 */
#include "app/load_dialog.h"

#include <cstdio>

#include "ui/question.h"

namespace {
constexpr auto kControls =
    RowControls<LOAD_ROWS>(2, 2, 184, 12, {IDCANCEL, DialogControlKind::Button, "ｷｬﾝｾﾙ", BS_OWNERDRAW, 138, 100, 48, 12});
const DialogTemplate kTemplate{"保存シナリオ", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME,
                               "FixedSys", 8, 0, 0, 188, 114, kControls};
constexpr const char* kFullDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８"};
}  // namespace

const DialogTemplate& LoadTemplate() { return kTemplate; }

void save_question(int slot, char* out, int size) {
  const char* digit = slot >= 1 && slot <= LOAD_ROWS ? kFullDigits[slot - 1] : "？";
  std::snprintf(out, size_t(size), "スロット%sにセーブしてもよろしいですか？", digit);
}

LoadDlg::LoadDlg(TWindow* parent, bool saveMode, int resId)
    : RowsDlg(parent, RegisteredDialog(resId, kTemplate), saveMode ? SAVE_BG : LOAD_BG, true, LOAD_ROWS, ROW_FACES),
      save_(saveMode) {}

void LoadDlg::RowPressed(int row) {
  if (save_) {
    char question[80];
    save_question(row + 1, question, sizeof question);
    // The slots and cancel stay disabled while the question is open.
    EnableButton(false);
    const int answer = select_yn(this, question, YES_STR, NO_STR);
    EnableButton(true);
    // Any answer but 0 returns to the dialog, with its buttons enabled again.
    if (answer != 0) return;
  }
  CloseWindow(ROW_ANSWER_FIRST + row);
}

void LoadDlg::CloseWindow(int result) {
  // Rows 0 to 7 pass as ROW_ANSWER_FIRST to ROW_ANSWER_FIRST + 7.
  if (result < ROW_ANSWER_FIRST || result >= ROW_ANSWER_FIRST + LOAD_ROWS) result = IDCANCEL;
  RowsDlg::CloseWindow(result);
}
