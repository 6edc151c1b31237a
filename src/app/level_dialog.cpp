#include "app/level_dialog.h"

#include "platform/gfx/gdi.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"

namespace {
constexpr DialogControl kControls[] = {
    {101, DialogControlKind::Button, "初級", BS_OWNERDRAW, 4, 4, 48, 24},
    {102, DialogControlKind::Button, "中級", BS_OWNERDRAW, 60, 4, 48, 24},
    {103, DialogControlKind::Button, "上級", BS_OWNERDRAW, 116, 4, 48, 24},
};
const DialogTemplate kTemplate{"難易度", WS_POPUP | WS_CAPTION | DS_CENTER, kFaceProportionalGothic, 9,
                               0, 0, 168, 48, kControls};
constexpr ButtonFaces kFaces[] = {{303, 304}, {305, 306}, {307, 308}};
constexpr int kFirst = 101;
}  // namespace

const DialogTemplate& LevelTemplate() { return kTemplate; }

Level::Level(TWindow* parent, int resId) : PictureDlg(parent, RegisteredDialog(resId, kTemplate), LEVEL_BG, false) {}

void Level::SetupWindow() {
  PictureDlg::SetupWindow();
  // The faces carry the level names; the buttons show no text of their own.
  for (int i = 0; i < 3; ++i) SetButton(kFirst + i, "", true);
  FocusOn(kFirst);
}

LRESULT Level::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  const int i = int(id) - kFirst;
  if (notifyCode == BN_CLICKED && i >= 0 && i < 3) {
    CloseWindow(i);
    return 0;
  }
  // Nothing else closes it (the cancel command included).
  if (id == UINT(IDCANCEL)) return 0;
  return PictureDlg::EvCommand(id, ctl, notifyCode);
}

ButtonFaces Level::FacesOf(int ctlId) const {
  const int i = ctlId - kFirst;
  return i >= 0 && i < 3 ? kFaces[i] : ButtonFaces{};
}

void level_select() {
  int answer;
  {
    Level dlg(MainWin, LEVEL_DIALOG);
    answer = dlg.Execute();
  }
  // A run that ended without a pick (the program quitting) keeps the first level.
  GAME_LEVEL = uint8_t(answer >= 0 && answer <= 2 ? answer : 0);
}
