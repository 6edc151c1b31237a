/*
 * Builds the opening choice as a popup window from a table of three owner-drawn buttons; the
 * resource number passed in is not used. A click or Escape closes the window with an answer code
 * for the modal run. Painting goes through the global palette, and a button's face is loaded each
 * time the button asks to be drawn.
 */
#include "app/start_dialog.h"

#include "platform/button.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "ui/bitmap8.h"
#include "ui/palette.h"
#include "ui/ui_hooks.h"

namespace {
// Dialog units are two pixels each way in the dialog's 12 px face.
constexpr int kUnit = 2;
constexpr TSize kClient{124 * kUnit, 56 * kUnit};
struct ButtonPlace {
  int id;
  const char* text;
  int x, y;
  int face;  // the normal face; the pressed one follows it
};
constexpr ButtonPlace kButtons[] = {
    {START_NEW, "新規ゲームの開始", 2, 2, 293},
    {START_CONTINUE, "保存シナリオの継続", 2, 18, 295},
    {START_QUIT, "終了", 2, 40, 297},
};
constexpr TSize kButton{120 * kUnit, 14 * kUnit};
}  // namespace

StartDlg::StartDlg(TWindow* parent, int, TModule* module)
    : TWindow(parent, "Orvane ～Dunmarchの果て～  ゲーム開始", module) {
  Attr.Style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  // Attr takes the outer size, so the frame is added to the 248 x 112 client area before centring.
  const TSize size = WindowSizeForClient(kClient);
  const TSize screen = ScreenSize();
  Attr.W = size.cx, Attr.H = size.cy;
  Attr.X = (screen.cx - size.cx) / 2, Attr.Y = (screen.cy - size.cy) / 2;
  for (const ButtonPlace& b : kButtons) {
    auto* button = new TButton(this, b.id, b.text, b.x * kUnit, b.y * kUnit, kButton.cx, kButton.cy);
    // Makes the button send WM_DRAWITEM to this window instead of painting itself; EvDrawItem
    // depends on it.
    button->Attr.Style |= BS_OWNERDRAW;
  }
}

void StartDlg::SetupWindow() {
  TWindow::SetupWindow();
  if (TWindow* quit = ChildWithId(START_QUIT)) quit->SetFocus();
}

LRESULT StartDlg::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  switch (id) {
    case START_NEW: NewClicked(); return 0;
    case START_CONTINUE: ContinueClicked(); return 0;
    case START_QUIT: CloseWindow(START_ANSWER_QUIT); return 0;
    default: return TWindow::EvCommand(id, ctl, notifyCode);
  }
}

bool StartDlg::PreProcessMsg(MSG& msg) {
  // Caught before dispatch because the focus normally sits on a button, which would otherwise
  // receive the key.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    CloseWindow(START_ANSWER_QUIT);
    return true;
  }
  return TWindow::PreProcessMsg(msg);
}

bool StartDlg::EvEraseBkgnd(TDC& dc) {
  TWindow::EvEraseBkgnd(dc);
  RealizeGlobalPalette(dc);
  if (CommonBg) {
    TRect r = GetClientRect();
    CommonBg->Display(dc, r);
  }
  return true;
}

void StartDlg::EvPaletteChanged(HWND changer) {
  TWindow::EvPaletteChanged(changer);
  // This window's own change must not cause a repaint: erasing realises the palette again, and the
  // two could chase each other without end.
  if (changer == GetHandle()) return;
  Invalidate(true);
}

void StartDlg::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON || !item.hDC) return;
  for (const ButtonPlace& b : kButtons) {
    if (UINT(b.id) != ctlId) continue;
    RealizeGlobalPalette(*item.hDC);
    try {
      // A held continue button shows 295 + 1 = 296. The picture is stretched to the button's
      // rectangle, so its own size need not match.
      const TDib face = LoadBitmapResource(b.face + ((item.itemState & ODS_SELECTED) ? 1 : 0));
      const TRect& r = item.rcItem;
      item.hDC->StretchDIBits(r.left, r.top, r.Width(), r.Height(), 0, 0, face.Width(), face.Height(), face);
    } catch (const std::exception&) {
      // A face the pack lacks leaves the button plain.
    }
  }
}

LRESULT StartDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    EvDrawItem(UINT(wp), *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return 1;
  }
  return TWindow::WindowProc(msg, wp, lp);
}

bool StartDlg::EvQueryNewPalette() {
  TWindow::EvQueryNewPalette();
  return false;  // realising changes no entry on this screen
}
