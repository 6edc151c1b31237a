// The difficulty dialog "難易度" (dialog 4): three picture buttons, 初級, 中級
// and 上級. It has no system menu and no cancel button, and Escape does not
// close it: the player always picks a level himself.
#pragma once
#include "app/picture_dlg.h"

inline constexpr int LEVEL_DIALOG = 4;
inline constexpr const char* LEVEL_BG = ".\\GF\\SelLvBg.bmp";

class Level : public PictureDlg {
 public:
  explicit Level(TWindow* parent, int resId = LEVEL_DIALOG);
  void SetupWindow() override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  // Escape, Alt+F4 and the close request pick nothing.
  void CmCancel() override {}
  void EvClose() override {}

 protected:
  ButtonFaces FacesOf(int ctlId) const override;
};

const DialogTemplate& LevelTemplate();

// Runs the dialog and stores its answer (0 初級, 1 中級, 2 上級) in GAME_LEVEL.
void level_select();
