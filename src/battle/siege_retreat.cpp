/*
 * Runs a popup with three owner-drawn rows for the garrison's corps and a closing button below
 * them. The allowance must be set before SetupWindow, which builds the status line from it and
 * chooses which closing button to show. A row click passes through EvCommand to Click, which
 * changes the mark in GSTAT and the count in chosen_; phase_882_sub then rebuilds the row's text
 * and invalidates its button, and EvDrawItem draws from that text. Both closing buttons only close
 * the window, since the marks already stand in GSTAT.
 */
#include "battle/siege_retreat.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/battle_state.h"
#include "battle/siege_rules.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "ui/bitmap8.h"
#include "ui/controls.h"
#include "ui/ui_hooks.h"
#include "world/text.h"

Retreat::Retreat(TWindow* parent, const char* title, TModule* module) : GamePopup(parent, title, module) {
  Attr.Style = (Attr.Style & ~(WS_CHILD | WS_SYSMENU | WS_THICKFRAME)) | WS_POPUP | WS_CAPTION;
  const TSize size = WindowSizeForClient(kRetreatClientSize);
  Attr.W = size.cx, Attr.H = size.cy;
  const TRect around = parent && parent->IsWindow()
                           ? parent->GetWindowRect()
                           : TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // Centres the window over the parent, or over the screen without one: a parent at 100 that is
  // 800 wide and a window of 260 give 100 + 540 / 2 = 370.
  Attr.X = around.left + (around.Width() - size.cx) / 2;
  Attr.Y = around.top + (around.Height() - size.cy) / 2;
  const char* rowCaptions[3] = {"ｽﾛｯﾄ1", "ｽﾛｯﾄ2", "ｽﾛｯﾄ3"};
  for (int g = 0; g < 3; ++g)
    buttons_[g] = new MButton(this, kRetreatRowId + g, rowCaptions[g], kRetreatRowAt.x,
                              kRetreatRowAt.y + kRetreatRowStep * g, kRetreatRowSize.cx, kRetreatRowSize.cy, false,
                              module);
  // This button and the next share one place, so one of the two must stay hidden.
  buttons_[3] = new MButton(this, kRetreatFixId, "決定", kRetreatCloseAt.x, kRetreatCloseAt.y, kRetreatCloseSize.cx,
                            kRetreatCloseSize.cy, false, module);
  buttons_[4] = new MButton(this, kRetreatConfirmId, "確認", kRetreatCloseAt.x, kRetreatCloseAt.y,
                            kRetreatCloseSize.cx, kRetreatCloseSize.cy, false, module);
  // Without this style Windows draws the buttons itself and EvDrawItem is not asked for them.
  for (MButton* b : buttons_) b->Attr.Style |= BS_OWNERDRAW;
}

// Destroys the window while the members and overrides of this class still exist.
Retreat::~Retreat() { Destroy(); }

MButton* Retreat::Button(int id) const {
  const int i = id - kRetreatRowId;
  return i >= 0 && i < 5 ? buttons_[i] : nullptr;
}

void Retreat::SetupWindow() {
  TWindow::SetupWindow();
  for (int g = 0; g < 3; ++g) phase_882_sub(g);
  if (allowance_ != 0) {
    char digit[4];
    // One digit is enough, as a side has at most three groups.
    std::snprintf(digit, sizeof digit, "%d", allowance_ % 10);
    std::snprintf(status_, sizeof status_, "%2s軍団退却できます", val_knj(digit).c_str());
    buttons_[3]->ShowWindow(SW_SHOW);
    buttons_[4]->ShowWindow(SW_HIDE);
  } else {
    std::snprintf(status_, sizeof status_, "%s", "  退却できません");
    buttons_[3]->ShowWindow(SW_HIDE);
    buttons_[4]->ShowWindow(SW_SHOW);
  }
}

void Retreat::phase_882_sub(int g) {
  if (g < 0 || g > 2) return;
  MButton* b = buttons_[g];
  if (group_present(DEF, g)) {
    // Any larger mark is read as 2, so that the index stays inside GS_STR.
    const uint16_t mark = GSTAT[g] <= 2 ? GSTAT[g] : 2;
    std::snprintf(rows_[g], sizeof rows_[g], "%12s軍団  %4s", busyo_name(group_leader(DEF, g).general).c_str(),
                  GS_STR[mark]);
    ConvertName(rows_[g]);
    b->EnableWindow(true);
  } else {
    std::snprintf(rows_[g], sizeof rows_[g], "%s", "－－－－－－－－－  －－");
    b->EnableWindow(false);
  }
  if (b->IsWindow()) b->Invalidate(false);
}

void Retreat::Click(int g) {
  if (g < 0 || g > 2) return;
  // A group marked neither stay nor leave matches no branch and keeps its mark. With an allowance
  // of 1 and one group marked, a click on a second group changes nothing until the first is
  // unmarked, which frees its place in chosen_.
  if (GSTAT[g] == GSTAT_LEAVE) {
    GSTAT[g] = GSTAT_STAY;
    --chosen_;
  } else if (GSTAT[g] == GSTAT_STAY && chosen_ < allowance_) {
    GSTAT[g] = GSTAT_LEAVE;
    ++chosen_;
  }
  phase_882_sub(g);
}

void Retreat::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  // Centres the title by its length in bytes, taking 8 pixels for each: 22 bytes start at 124 - 88
  // = 36.
  dc.TextOut(kRetreatClientSize.cx / 2 - 4 * int(std::strlen(kRetreatTitle)), kRetreatTitleY, kRetreatTitle);
  dc.TextOut(kRetreatStatusAt.x, kRetreatStatusAt.y, status_);
}

bool Retreat::EvEraseBkgnd(TDC& dc) {
  RealizeGlobalPalette(dc);
  const TRect c = GetClientRect();
  if (CommonBg)
    CommonBg->Display(dc, 0, 0, CommonBg->Width() - 1, CommonBg->Height() - 1, c.left, c.top, c.right - 1,
                      c.bottom - 1);
  // Reports the background as erased even without a picture, so the default erase does not paint
  // over it.
  return true;
}

LRESULT Retreat::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED) {
    switch (id) {
      case kRetreatRowId: Btn1Clicked(); return 0;
      case kRetreatRowId + 1: Btn2Clicked(); return 0;
      case kRetreatRowId + 2: Btn3Clicked(); return 0;
      case kRetreatFixId: FixClicked(); return 0;
      case kRetreatConfirmId: ConfirmClicked(); return 0;
      default: break;
    }
  }
  return TWindow::EvCommand(id, ctl, notifyCode);
}

void Retreat::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON || !item.hDC) return;
  const int i = int(ctlId) - kRetreatRowId;
  if (i < 0 || i > 4) return;
  int state = 0;
  // A whole redraw gives the normal or disabled state, a selection change the pressed or released
  // one. Focus changes are left out, as no face shows the focus.
  if (item.itemAction == ODA_DRAWENTIRE && (item.itemState & ODS_DISABLED)) state = 1;
  else if (item.itemAction == ODA_SELECT && (item.itemState & ODS_SELECTED)) state = 2;
  else if (item.itemAction != ODA_DRAWENTIRE && item.itemAction != ODA_SELECT) return;
  // Each kind of button has a pair in kRetreatFaces, normal first and pressed second; the three
  // rows share the first pair.
  const int* faces = i < 3 ? &kRetreatFaces[0] : i == 3 ? &kRetreatFaces[2] : &kRetreatFaces[4];
  // Rows show their normal face when disabled; the closing buttons show nothing.
  const int face = state == 2 ? faces[1] : state == 1 && i >= 3 ? 0 : faces[0];
  const TRect& r = item.rcItem;
  if (face != 0) DrawButtonFacePicture(item, face);
  if (i < 3) {
    TDC& dc = *item.hDC;
    dc.SelectObject(GameFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::White);
    const int h = dc.GetTextExtent(rows_[i]).cy;
    dc.TextOut(r.left + 2, r.top + (r.Height() - h) / 2, rows_[i]);
  }
}
