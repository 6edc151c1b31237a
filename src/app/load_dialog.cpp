#include "app/load_dialog.h"

#include <cstdio>

#include "ui/question.h"

namespace {
constexpr uint32_t kRowStyle = BS_OWNERDRAW;
constexpr DialogControl kControls[] = {
    {101, DialogControlKind::Button, "", kRowStyle, 2, 2, 184, 12},
    {102, DialogControlKind::Button, "", kRowStyle, 2, 14, 184, 12},
    {103, DialogControlKind::Button, "", kRowStyle, 2, 26, 184, 12},
    {104, DialogControlKind::Button, "", kRowStyle, 2, 38, 184, 12},
    {105, DialogControlKind::Button, "", kRowStyle, 2, 50, 184, 12},
    {106, DialogControlKind::Button, "", kRowStyle, 2, 62, 184, 12},
    {107, DialogControlKind::Button, "", kRowStyle, 2, 74, 184, 12},
    {108, DialogControlKind::Button, "", kRowStyle, 2, 86, 184, 12},
    {IDCANCEL, DialogControlKind::Button, "ｷｬﾝｾﾙ", BS_OWNERDRAW, 138, 100, 48, 12},
};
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
    : PictureDlg(parent, RegisteredDialog(resId, kTemplate), saveMode ? SAVE_BG : LOAD_BG, true), save_(saveMode) {}

void LoadDlg::SetupWindow() {
  PictureDlg::SetupWindow();
  for (int k = 0; k < LOAD_ROWS; ++k)
    SetButton(ROW_BUTTON_FIRST + k, rows_.text[k][0] ? rows_.text[k] : nullptr, rows_.enabled[k]);
  FocusOn(IDCANCEL);
}

void LoadDlg::EnableButton(bool on) {
  for (int k = 0; k < LOAD_ROWS; ++k) SetButton(ROW_BUTTON_FIRST + k, nullptr, on && rows_.enabled[k]);
  SetButton(IDCANCEL, nullptr, on);
}

LRESULT LoadDlg::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  const int k = int(id) - ROW_BUTTON_FIRST;
  if (notifyCode != BN_CLICKED || k < 0 || k >= LOAD_ROWS) return PictureDlg::EvCommand(id, ctl, notifyCode);
  if (save_) {
    char question[80];
    save_question(k + 1, question, sizeof question);
    EnableButton(false);
    const int answer = select_yn(this, question, YES_STR, NO_STR);
    EnableButton(true);
    if (answer != 0) return 0;
  }
  CloseWindow(ROW_ANSWER_FIRST + k);
  return 0;
}

void LoadDlg::CloseWindow(int result) {
  if (result < ROW_ANSWER_FIRST || result >= ROW_ANSWER_FIRST + LOAD_ROWS) result = IDCANCEL;
  PictureDlg::CloseWindow(result);
}

ButtonFaces LoadDlg::FacesOf(int ctlId) const {
  if (ctlId == IDCANCEL) return CANCEL_FACES;
  if (ctlId >= ROW_BUTTON_FIRST && ctlId < ROW_BUTTON_FIRST + LOAD_ROWS) return ROW_FACES;
  return {};
}
