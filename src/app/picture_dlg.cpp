/*
 * Draws dialogs whose buttons are pictures over a stretched background, and adds a variant built
 * from a column of row buttons. The background is loaded once in the constructor, while button
 * faces are loaded again at each draw. WindowProc passes draw requests to EvDrawItem, which asks
 * the derived class through FacesOf what to paint. In the row variant, texts and flags wait in
 * DialogRows until SetupWindow copies them to the buttons, so rows have to be set before then.
 */
#include "app/picture_dlg.h"

#include <cstring>
#include <string>

#include "platform/button.h"
#include "platform/files.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/font.h"
#include "platform/msgbox.h"
#include "platform/resources.h"
#include "ui/bitmap8.h"
#include "ui/palette.h"
#include "ui/ui_hooks.h"

namespace {

// The picture's name as the player is told it: without the leading ".\".
std::string shown_name(const char* path) {
  if (path[0] == '.' && path[1] == '\\') return path + 2;
  return path;
}

std::unique_ptr<TDib> load_background(const char* path, bool inGlobalColours) {
  std::unique_ptr<TDib> dib;
  try {
    auto file = FindGameFile(path);
    // Thrown into the catch below, so a missing file and an undecodable one end in the same
    // message and a null picture.
    if (!file) throw BmpError(BmpErrorKind::Unreadable, path);
    dib = std::make_unique<TDib>(*file);
  } catch (const std::exception&) {
    MessageBox(0, shown_name(path).c_str(), FILE_ERROR_CAPTION, MB_OK | MB_ICONINFORMATION);
    return nullptr;
  }
  if (inGlobalColours && GlobalPalette) {
    PALETTEENTRY pe[256];
    const int n = GlobalPalette->GetPaletteEntries(0, 256, pe);
    // Only the colour table changes; the pixels keep their indices, which now select
    // GlobalPalette's colours.
    dib->SetNumColors(256);
    for (int i = 0; i < n; ++i) dib->SetColor(i, TColor(pe[i].peRed, pe[i].peGreen, pe[i].peBlue));
  }
  return dib;
}

void stretch(TDC& dc, const TDib& pic, const TRect& to) {
  dc.StretchDIBits(to.left, to.top, to.Width(), to.Height(), 0, 0, pic.Width(), pic.Height(), pic);
}

}  // namespace

void DialogRows::Set(int row, int rows, const char* s, bool on) {
  // The terminating NUL needs a byte too, so 159 bytes is the longest text kept; a rejected call
  // leaves the row as it was.
  if (row < 0 || row >= rows || row >= ROWS_MAX || !s || std::strlen(s) >= DIALOG_ROW_BYTES) return;
  std::strcpy(text[row], s);
  enabled[row] = on;
}

int RegisteredDialog(int id, const DialogTemplate& tmpl) {
  // Compares addresses, not contents: the same template object is registered once, however many
  // dialogs are made from it.
  if (FindDialogResource(id) != &tmpl) RegisterDialogResource(id, tmpl);
  return id;
}

PictureDlg::PictureDlg(TWindow* parent, int resId, const char* background, bool inGlobalColours)
    : TDialog(parent, resId), bg_(load_background(background, inGlobalColours)) {}

// Defined here because the header only forward-declares TDib, and unique_ptr needs the complete
// type to delete it.
PictureDlg::~PictureDlg() = default;

void PictureDlg::SetButton(int id, const char* text, bool enabled) {
  TWindow* b = ChildWithId(id);
  if (!b) return;
  if (text) b->SetWindowText(text);
  b->EnableWindow(enabled);
}

void PictureDlg::FocusOn(int id) {
  if (TWindow* b = ChildWithId(id)) b->SetFocus();
}

bool PictureDlg::EvEraseBkgnd(TDC& dc) {
  TDialog::EvEraseBkgnd(dc);
  // Without a picture, the base class's erase above is what remains visible.
  if (!bg_) return true;
  RealizeGlobalPalette(dc);
  stretch(dc, *bg_, GetClientRect());
  return true;
}

void PictureDlg::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON || !item.hDC) return;
  const ButtonFaces faces = FacesOf(int(ctlId));
  // A zero normal face marks a button this dialog does not draw.
  if (!faces.normal) return;
  TDC& dc = *item.hDC;
  const TRect& r = item.rcItem;
  RealizeGlobalPalette(dc);
  try {
    const TDib face = LoadBitmapResource((item.itemState & ODS_SELECTED) ? faces.pressed : faces.normal);
    stretch(dc, face, r);
  } catch (const std::exception&) {
    // A face the pack lacks leaves the button plain.
  }
  if (!faces.text) return;
  TWindow* button = ChildWithId(int(ctlId));
  const char* text = button ? button->GetCaption() : nullptr;
  if (!text || !*text) return;
  const TFont& font = GetDialogFont();
  dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  const int len = int(std::strlen(text));
  // Counts bytes, so a two-byte character takes two half widths. With half width 8, 10 bytes in a
  // button 184 wide start at 92 - 40 = 52.
  const int x = r.Width() / 2 - font.Face().HalfWidth() * len / 2;
  const int y = r.Height() / 2 - font.GetHeight() / 2;
  dc.TextOut(r.left + x, r.top + y, text);
}

void PictureDlg::EvPaletteChanged(HWND changer) {
  TDialog::EvPaletteChanged(changer);
  RepaintOnPaletteChanged(*this, changer);
}

bool PictureDlg::EvQueryNewPalette() {
  TDialog::EvQueryNewPalette();
  return RepaintOnQueryNewPalette(*this);
}

LRESULT PictureDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    EvDrawItem(UINT(wp), *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return 1;
  }
  return TDialog::WindowProc(msg, wp, lp);
}

// ---- RowsDlg ------------------------------------------------------------------------------

RowsDlg::RowsDlg(TWindow* parent, int resId, const char* background, bool inGlobalColours, int rows,
                 ButtonFaces rowFaces)
    : PictureDlg(parent, resId, background, inGlobalColours), count_(rows < ROWS_MAX ? rows : ROWS_MAX), faces_(rowFaces) {}

void RowsDlg::SetupWindow() {
  PictureDlg::SetupWindow();
  // An empty text is passed as nullptr, which keeps the template's caption; a row never set stays
  // disabled, as its flag starts false.
  for (int k = 0; k < count_; ++k)
    SetButton(ROW_BUTTON_FIRST + k, rows_.text[k][0] ? rows_.text[k] : nullptr, rows_.enabled[k]);
  FocusOn(IDCANCEL);
}

void RowsDlg::EnableRows(bool on) {
  // Switching back on restores each row's own flag, so rows that were disabled stay so.
  for (int k = 0; k < count_; ++k) SetButton(ROW_BUTTON_FIRST + k, nullptr, on && rows_.enabled[k]);
  SetButton(IDCANCEL, nullptr, on);
}

LRESULT RowsDlg::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  // Button 103 gives k = 2 and by default the answer 1002; cancel gives a negative k and goes to
  // the base class.
  const int k = int(id) - ROW_BUTTON_FIRST;
  if (notifyCode == BN_CLICKED && k >= 0 && k < count_) {
    RowPressed(k);
    return 0;
  }
  return PictureDlg::EvCommand(id, ctl, notifyCode);
}

ButtonFaces RowsDlg::FacesOf(int ctlId) const {
  if (ctlId == IDCANCEL) return CANCEL_FACES;
  if (ctlId >= ROW_BUTTON_FIRST && ctlId < ROW_BUTTON_FIRST + count_) return faces_;
  return {};
}
