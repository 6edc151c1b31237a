// The scenario dialog "新規シナリオ" (dialog 2): one button per scenario with
// its row text, and cancel. The answer is 1000 + row, or 2 for cancel.
#pragma once
#include "app/picture_dlg.h"

inline constexpr int NEWDATA_DIALOG = 2;
inline constexpr int NEWDATA_ROWS = 7;
inline constexpr int SLOT_ROWS_MAX = 8;  // room for row texts in both slot dialogs
inline constexpr int DIALOG_ROW_BYTES = 160;  // a row text with its NUL must fit
inline constexpr int ROW_BUTTON_FIRST = 101;
inline constexpr int ROW_ANSWER_FIRST = 1000;
inline constexpr const char* NEWDATA_BG = ".\\GF\\NewBg.bmp";
// Faces of the row buttons and of cancel.
inline constexpr ButtonFaces ROW_FACES{299, 300, true};

// Row texts and their enabled flags, as the two slot dialogs keep them.
struct DialogRows {
  char text[SLOT_ROWS_MAX][DIALOG_ROW_BYTES] = {};
  bool enabled[SLOT_ROWS_MAX] = {};
  // Stores the row; rows beyond `rows` and texts of 160 bytes or more are dropped.
  void Set(int row, int rows, const char* s, bool on);
};

class NewDataDlg : public PictureDlg {
 public:
  explicit NewDataDlg(TWindow* parent, int resId = NEWDATA_DIALOG);
  void SetBCaption(int row, const char* text, bool enabled) { rows_.Set(row, SLOT_ROWS_MAX, text, enabled); }
  void SetupWindow() override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;

 protected:
  ButtonFaces FacesOf(int ctlId) const override;

 private:
  DialogRows rows_;
};

// The dialog's template (for the check over every template).
const DialogTemplate& NewDataTemplate();
