#include "app/newdata_dialog.h"

#include <cstring>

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
    {IDCANCEL, DialogControlKind::Button, "ｷｬﾝｾﾙ", BS_OWNERDRAW, 138, 88, 48, 12},
};
const DialogTemplate kTemplate{"新規シナリオ", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME,
                               "FixedSys", 8, 0, 0, 188, 102, kControls};
}  // namespace

const DialogTemplate& NewDataTemplate() { return kTemplate; }

void DialogRows::Set(int row, int rows, const char* s, bool on) {
  if (row < 0 || row >= rows || !s || std::strlen(s) >= DIALOG_ROW_BYTES) return;
  std::strcpy(text[row], s);
  enabled[row] = on;
}

NewDataDlg::NewDataDlg(TWindow* parent, int resId)
    : PictureDlg(parent, RegisteredDialog(resId, kTemplate), NEWDATA_BG, false) {}

void NewDataDlg::SetupWindow() {
  PictureDlg::SetupWindow();
  for (int k = 0; k < NEWDATA_ROWS; ++k)
    SetButton(ROW_BUTTON_FIRST + k, rows_.text[k][0] ? rows_.text[k] : nullptr, rows_.enabled[k]);
  FocusOn(IDCANCEL);
}

LRESULT NewDataDlg::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  const int k = int(id) - ROW_BUTTON_FIRST;
  if (notifyCode == BN_CLICKED && k >= 0 && k < NEWDATA_ROWS) {
    CloseWindow(ROW_ANSWER_FIRST + k);
    return 0;
  }
  return PictureDlg::EvCommand(id, ctl, notifyCode);
}

ButtonFaces NewDataDlg::FacesOf(int ctlId) const {
  if (ctlId == IDCANCEL) return CANCEL_FACES;
  if (ctlId >= ROW_BUTTON_FIRST && ctlId < ROW_BUTTON_FIRST + NEWDATA_ROWS) return ROW_FACES;
  return {};
}
