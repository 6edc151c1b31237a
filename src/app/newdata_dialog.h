// The scenario dialog "新規シナリオ" (dialog 2): one button per scenario with
// its row text, and cancel. The answer is 1000 + row, or 2 for cancel.
#pragma once
#include "app/picture_dlg.h"

inline constexpr int NEWDATA_DIALOG = 2;
inline constexpr int NEWDATA_ROWS = 7;
inline constexpr const char* NEWDATA_BG = ".\\GF\\NewBg.bmp";
// Faces of the scenario and slot rows.
inline constexpr ButtonFaces ROW_FACES{299, 300, true};

class NewDataDlg : public RowsDlg {
 public:
  explicit NewDataDlg(TWindow* parent, int resId = NEWDATA_DIALOG);
  // Ignored beyond the seven rows and for texts of 160 bytes or more.
  void SetBCaption(int row, const char* text, bool enabled) { SetRow(row, text, enabled); }
};

// The dialog's template (for the check over every template).
const DialogTemplate& NewDataTemplate();
