// The look shared by the game's choice dialogs: owner-drawn buttons with a
// picture face (the pressed face while held down) and the button's text in
// white, centred by the font's average character width, over a background
// picture stretched across the client area, all in GlobalPalette.
#pragma once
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
  // Gives the template's owner-drawn buttons their texts and enabled states
  // (text nullptr keeps the template's), then puts the focus on focusId.
  void SetButton(int id, const char* text, bool enabled);
  void FocusOn(int id);

 private:
  std::unique_ptr<TDib> bg_;
};

// Registers the template under its id once and answers the id (for a
// dialog's base initialiser).
int RegisteredDialog(int id, const DialogTemplate& tmpl);

// The shared caption of a picture that could not be read.
inline constexpr const char* FILE_ERROR_CAPTION = "ﾌｧｲﾙｴﾗｰ";
