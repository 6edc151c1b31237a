/*
 * Shows captioned popups centred on their parent, whose picture buttons each close them with a
 * result value. AddButton enters a button's id, result and pictures in choices_, and the click and
 * drawing handlers both find the button there by its id. The derived windows add their buttons in
 * the constructor and paint their texts over the shared background. The sally popup must get its
 * type before its window is set up, because the choice of visible buttons is made once, at that
 * point.
 */
#include "battle/battle_popups.h"

#include <cstring>

#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "ui/bitmap8.h"
#include "ui/controls.h"
#include "ui/ui_hooks.h"

BattlePopup::BattlePopup(TWindow* parent, const char* title, TSize client, TModule* module)
    : GamePopup(parent, title, module) {
  Attr.Style = WS_POPUP | WS_CAPTION;  // no system menu, no sizing frame
  const TSize size = WindowSizeForClient(client);
  Attr.W = size.cx, Attr.H = size.cy;
  // Without a live parent window the popup is centred on the screen. A popup 320 wide over a
  // parent at x 100 and 640 wide lands at 100 + (640 - 320) / 2 = 260.
  const TRect p = parent && parent->IsWindow() ? parent->GetWindowRect() : TRect(TPoint(0, 0), ScreenSize());
  Attr.X = p.left + (p.Width() - size.cx) / 2;
  Attr.Y = p.top + (p.Height() - size.cy) / 2;
  Attr.Style |= WS_VISIBLE;
}

MButton* BattlePopup::AddButton(int id, const char* caption, int x, int y, int result, int face, int pressedFace) {
  auto* b = new MButton(this, id, caption, x, y, 88, 24, false, nullptr);
  // Owner drawing makes Windows ask for the picture through EvDrawItem instead of drawing a
  // standard button.
  b->Attr.Style |= BS_OWNERDRAW;
  // choices_ has three slots and the index is not checked, so a popup may add at most three
  // buttons.
  choices_[choiceCount_++] = {id, result, {face, pressedFace}, b};
  return b;
}

bool BattlePopup::EvEraseBkgnd(TDC& dc) {
  TWindow::EvEraseBkgnd(dc);
  DisplayCommonBg(dc, GetClientRect());
  return true;
}

LRESULT BattlePopup::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED)
    for (int i = 0; i < choiceCount_; ++i)
      if (choices_[i].id == int(id)) {
        CloseWindow(choices_[i].result);
        return 0;
      }
  return TWindow::EvCommand(id, ctl, notifyCode);
}

void BattlePopup::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  for (int i = 0; i < choiceCount_; ++i) {
    if (choices_[i].id != int(ctlId) || item.CtlType != ODT_BUTTON || !item.hDC) continue;
    int face;
    if (item.itemAction == ODA_DRAWENTIRE) {
      if (item.itemState & ODS_DISABLED) return;  // a disabled button is not painted
      face = choices_[i].faces[0];
    } else if (item.itemAction == ODA_SELECT) {
      face = choices_[i].faces[(item.itemState & ODS_SELECTED) ? 1 : 0];
    } else {
      // Focus changes need no new picture.
      return;
    }
    DrawButtonFacePicture(item, face);
  }
}

void BattlePopup::TextCentred(TDC& dc, int y, const char* text) {
  // 160 is half of the 320 pixel client, and 4 is half a byte's width: a text of 20 bytes starts
  // at 160 - 80 = 80.
  dc.TextOut(160 - int(std::strlen(text)) * 4, y, text);
}

// ---- the sally question ----------------------------------------------------------------------

Phase840Win::Phase840Win(TWindow* parent, const char* title, TModule* module)
    : BattlePopup(parent, title, {320, 144}, module) {
  AddButton(100, "はい", 56, 116, 1, 433, 434);
  AddButton(101, "いいえ", 176, 116, 2, 435, 436);
  // This button covers x 116 to 204 and so overlaps both others; SetupWindow must never show all
  // three.
  AddButton(102, "確認", 116, 116, 0, 437, 438);
}

void Phase840Win::SetWindowType(int type) { type_ = type; }

void Phase840Win::SetText(int line, const char* text) {
  // A refused text leaves the line as it was. 159 bytes still fit, as the buffer has one more for
  // the NUL.
  if (line < 0 || line > 3 || text == nullptr || std::strlen(text) > size_t(kLineBytes)) return;
  std::strcpy(lines_[line], text);
}

void Phase840Win::SetupWindow() {
  BattlePopup::SetupWindow();
  // The indices follow the order of the AddButton calls in the constructor.
  choices_[0].button->ShowWindow(type_ == 1 ? SW_SHOW : SW_HIDE);
  choices_[1].button->ShowWindow(type_ == 1 ? SW_SHOW : SW_HIDE);
  choices_[2].button->ShowWindow(type_ == 1 ? SW_HIDE : SW_SHOW);
}

void Phase840Win::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  TextCentred(dc, 4, lines_[0]);
  dc.TextOut(4, 24, lines_[1]);
  dc.TextOut(20, 40, lines_[2]);
  dc.TextOut(4, 60, "我が軍の戦力");
  dc.TextOut(20, 76, lines_[3]);
  TextCentred(dc, 96, type_ == 1 ? "野戦をしますか？" : "野戦可能な武将がいません");
}

// ---- too few to take the field ---------------------------------------------------------------

Phase850Win::Phase850Win(TWindow* parent, const char* title, TModule* module)
    : BattlePopup(parent, title, {320, 68}, module) {
  AddButton(100, "確認", 116, 40, 0, 437, 438);
}

void Phase850Win::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  TextCentred(dc, 4, "兵が少なすぎて野戦が行えません");
  TextCentred(dc, 20, "退却します");
}
