// The save-slot dialog "保存シナリオ" (dialog 1), in load mode to continue a
// game and in save mode to save one: one button per slot with its row text,
// and cancel. A slot chosen in save mode is confirmed first. The answer is
// 1000 + slot, or 2 for cancel (any other close is a cancel).
#pragma once
#include "app/newdata_dialog.h"

inline constexpr int LOAD_DIALOG = 1;
inline constexpr int LOAD_ROWS = 8;
inline constexpr const char* LOAD_BG = ".\\GF\\LoadBg.bmp";
inline constexpr const char* SAVE_BG = ".\\GF\\SaveBg.bmp";

// "スロット１にセーブしてもよろしいですか？" with the slot number 1..8 in full width.
void save_question(int slot, char* out, int size);

class LoadDlg : public RowsDlg {
 public:
  LoadDlg(TWindow* parent, bool saveMode, int resId = LOAD_DIALOG);
  // Rows 8 and above (the automatic saves) are dropped.
  void SetBCaption(int row, const char* text, bool enabled) { SetRow(row, text, enabled); }
  // Off: every slot button and cancel disabled; on: each slot by its row flag, and cancel.
  void EnableButton(bool on) { EnableRows(on); }
  bool SaveMode() const { return save_; }

  void RowPressed(int row) override;
  void CloseWindow(int result) override;

 private:
  bool save_;
};

const DialogTemplate& LoadTemplate();
