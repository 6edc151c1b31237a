// The look shared by the game's choice dialogs: owner-drawn buttons with a
// picture face (the pressed face while held down) and the button's text in
// white, centred by the font's average character width, over a background
// picture stretched across the client area, all in GlobalPalette. Most of them
// offer a column of rows, each a button with its own text, and cancel.
#pragma once
#include <array>
#include <memory>

#include "platform/dialog.h"
#include "platform/owner_draw.h"

class TDib;

// Face pictures of a button: normal and pressed (0 when the dialog does not
// draw that button), and whether its text is drawn over the face.
struct ButtonFaces {
  int normal = 0, pressed = 0;
  bool text = false;
};

// The cancel button's faces, shared by the choice dialogs (its text is on the face).
inline constexpr ButtonFaces CANCEL_FACES{313, 314};

inline constexpr int ROW_BUTTON_FIRST = 101;   // row k is button 101 + k
inline constexpr int ROW_ANSWER_FIRST = 1000;  // and answers 1000 + k
inline constexpr int ROWS_MAX = 8;
inline constexpr int DIALOG_ROW_BYTES = 160;   // a row text with its NUL must fit

// The template controls of a column of N row buttons from (x, y) downwards,
// each w x h dialog units, and the cancel button.
template <int N>
constexpr std::array<DialogControl, N + 1> RowControls(int x, int y, int w, int h, DialogControl cancel) {
  std::array<DialogControl, N + 1> c{};
  for (int k = 0; k < N; ++k) c[size_t(k)] = {ROW_BUTTON_FIRST + k, DialogControlKind::Button, "", BS_OWNERDRAW, x, y + h * k, w, h};
  c[N] = cancel;
  return c;
}

// Row texts and their enabled flags.
struct DialogRows {
  char text[ROWS_MAX][DIALOG_ROW_BYTES] = {};
  bool enabled[ROWS_MAX] = {};
  // Stores the row; rows from `rows` on and texts of 160 bytes or more are dropped.
  void Set(int row, int rows, const char* s, bool on);
};

class PictureDlg : public TDialog {
 public:
  // The background is read from the game path when the dialog is made; a
  // picture that cannot be read is reported ("GF\NewBg.bmp" under "ﾌｧｲﾙｴﾗｰ")
  // and the dialog works without one. With inGlobalColours its colour table
  // is replaced by GlobalPalette's.
  PictureDlg(TWindow* parent, int resId, const char* background, bool inGlobalColours);
  ~PictureDlg() override;

  bool HasBackground() const { return bg_ != nullptr; }

  bool EvEraseBkgnd(TDC& dc) override;
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  virtual void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item);

 protected:
  virtual ButtonFaces FacesOf(int ctlId) const = 0;
  // Gives a button its text (nullptr keeps it) and enabled state.
  void SetButton(int id, const char* text, bool enabled);
  void FocusOn(int id);

 private:
  std::unique_ptr<TDib> bg_;
};

// A column of row buttons and cancel: after set-up each row shows its text and
// is enabled by its flag, and the focus is on cancel; a row pressed ends the
// dialog with 1000 + row.
class RowsDlg : public PictureDlg {
 public:
  RowsDlg(TWindow* parent, int resId, const char* background, bool inGlobalColours, int rows, ButtonFaces rowFaces);
  void SetRow(int row, const char* text, bool enabled) { rows_.Set(row, count_, text, enabled); }
  int RowCount() const { return count_; }

  void SetupWindow() override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  virtual void RowPressed(int row) { CloseWindow(ROW_ANSWER_FIRST + row); }

 protected:
  ButtonFaces FacesOf(int ctlId) const override;
  // Every row button by its flag (or all off), and cancel.
  void EnableRows(bool on);

 private:
  DialogRows rows_;
  int count_;
  ButtonFaces faces_;
};

// Registers the template under its id once and answers the id (for a
// dialog's base initialiser).
int RegisteredDialog(int id, const DialogTemplate& tmpl);

// The shared caption of a picture that could not be read.
inline constexpr const char* FILE_ERROR_CAPTION = "ﾌｧｲﾙｴﾗｰ";
