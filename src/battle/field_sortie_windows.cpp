// The sortie of a reserve general into a free unit, the choice of a general
// (for the sortie and for a swap) and the list of both sides' forces, with
// the battle window's buttons that open them.
#include <cstdio>

#include "battle/battle_client.h"
#include "battle/battle_board.h"
#include "battle/field_view.h"
#include "battle/field_windows.h"
#include "flow/command.h"
#include "platform/gfx/gdi.h"
#include "ui/controls.h"
#include "ui/palette.h"
#include "ui/ui_hooks.h"

namespace {
// Lets the player send a reserve general into a free unit, pick one for a swap, or look at both
// forces. The battle window's buttons open modal windows: the sortie window offers the units that
// may go out and opens the choice of general on top of itself. The result travels back through
// GlobalVariable, which holds the chosen BS entry of side 0, or -1 for no choice. It must
// therefore be reset before a choice and read before the next one.
struct UnitButton {
  const char* caption;
  int x, y, faces[3];
};
// The index is the unit number, 5 being the detached unit, and 100 plus the index is the button's
// id.
constexpr UnitButton kUnitButtons[6] = {
    {"第壱部隊", 4, 26, {365, 366, 367}},  {"第弐部隊", 89, 26, {368, 369, 370}}, {"第参部隊", 174, 26, {371, 372, 373}},
    {"第四部隊", 4, 54, {374, 375, 376}},  {"第五部隊", 89, 54, {377, 378, 379}}, {"別動隊", 174, 54, {380, 381, 382}},
};
constexpr TSize kUnitButtonSize{83, 27};
constexpr TPoint kSelUnitOffset{80, 80};
constexpr TPoint kSelUnitQuestion{26, 6};
constexpr TPoint kSelBQuestion{144, 8};
constexpr int kSelBPanelsTop = 34, kSelBItemsTop = 32;
constexpr TPoint kForceEnemy{16, 28}, kForceOwn{16, 256};

const TFont& big_font() {
  // Built on the first call and then kept, so painting does not create a new font each time.
  static const TFont f(kFaceFixedGothic, 20);
  return f;
}
}  // namespace

int PanelItemAt(TPoint p, int top) {
  for (int a = 0; a < BS_MAX; ++a)
    if (PanelItemRect(a, top).Contains(p)) return a;
  return -1;
}

// Corners included: the rectangle reaches one pixel past the right and bottom edge.
TRect PanelItemRect(int item, int top) {
  // Four panels to a row: item 6 with top 32 starts at x 8 + 127 * 2 = 262 and y 32 + 68 = 100.
  const int x = 8 + 127 * (item % 4), y = top + 68 * (item / 4);
  return {x, y, x + 127, y + 68};
}

// ---- sortie ---------------------------------------------------------------------------------

SelUnitClient::SelUnitClient(TWindow* parent, const char* title, TModule* module) : FieldWindow(parent, title, module) {
  Attr.W = kSelUnitSize.cx, Attr.H = kSelUnitSize.cy;
  for (int k = 0; k < 6; ++k) {
    const UnitButton& b = kUnitButtons[k];
    AddButton(100 + k, b.caption, b.x, b.y, kUnitButtonSize.cx, kUnitButtonSize.cy, b.faces[0], b.faces[1],
              b.faces[2]);
  }
  LoadBackground(".\\GF\\SelUBg.bmp", "GF\\SelUBg.bmp", "No file find!!");
}

// A unit may be sent out into a free front slot that no enemy in column 6
// blocks, or as the detached unit when there is none and no fog.
void SelUnitClient::SetupWindow() {
  FieldWindow::SetupWindow();
  for (int k = 0; k < FRONT_UNITS; ++k) {
    // A new front unit enters at column 7, so an enemy in column 6 of its own row or a
    // neighbouring one stands right before the entry. Units 0 and 4 have one neighbour each, hence
    // the range test on m. A flag of 1 disables the button.
    bool blocked = unit_exists(0, k);
    for (int m = k - 1; m <= k + 1; ++m)
      if (m >= 0 && m < FRONT_UNITS && unit_exists(1, m) && BT[1][m].col == 6) blocked = true;
    BCOM_FLG[k] = blocked ? 1 : 0;
  }
  BCOM_FLG[UNIT_DETACHED] = unit_exists(0, UNIT_DETACHED) || TENKI == TENKI_FOG ? 1 : 0;
  for (int k = 0; k < 6; ++k) Button(100 + k)->EnableWindow(BCOM_FLG[k] == 0);
}

void SelUnitClient::Paint(TDC& dc, bool erase, TRect& rect) {
  FieldWindow::Paint(dc, erase, rect);
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  dc.TextOut(kSelUnitQuestion.x, kSelUnitQuestion.y, "どの部隊を出陣させますか？");
}

LRESULT SelUnitClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED && id >= 100 && id <= 105) {
    UnitClicked(int(id) - 100);
    return 0;
  }
  return FieldWindow::EvCommand(id, ctl, notifyCode);
}

// The inner block destroys the choice window before its result is used. SetButai takes the general
// from GlobalVariable, and the sortie window closes even when nobody was chosen.
void SelUnitClient::UnitClicked(int unit) {
  {
    SelBPalette choice(this);
    choice.Client()->SetButaiNo(unit);
    choice.Execute();
  }
  SetButai(unit);
  if (TWindow* frame = GetParent()) frame->CloseWindow(0);
}

// With no general chosen GlobalVariable is -1 and nothing is placed. The detached unit goes to row
// 0, front unit k to row k + 1, both in column 7. Setting acted keeps the newcomer from being
// chosen again while the mark stands.
void SelUnitClient::SetButai(int unit) {
  if (GlobalVariable < 0 || GlobalVariable >= BS_MAX || unit < 0 || unit > UNIT_DETACHED) return;
  const int g = GlobalVariable;
  BS[0][g].unit = uint8_t(unit);
  BS[0][g].acted = 1;
  place_unit(0, unit, uint8_t(g), unit == UNIT_DETACHED ? 0 : unit + 1, 7);
  if (BattleClientPointer) BattleClientPointer->disp_butai_panel(0, unit);
}

SelUnit::SelUnit(TWindow* parent, const char* title, TWindow* client, bool, TModule* module)
    : FieldFrame(parent, title, client ? client : new SelUnitClient(nullptr, title, module), kSelUnitSize, WS_CAPTION,
                 module) {
  Attr.ExStyle |= WS_EX_TOOLWINDOW;
  const TRect p = AroundRect(parent);
  MoveTo({p.left + p.Width() / 2 + kSelUnitOffset.x, p.top + p.Height() / 2 + kSelUnitOffset.y});
}

// ---- general choice -------------------------------------------------------------------------

SelBClient::SelBClient(TWindow* parent, const char* title, TModule* module) : FieldWindow(parent, title, module) {
  Attr.W = kSelBSize.cx, Attr.H = kSelBSize.cy;
  // Clears an earlier result, so closing the window without a click counts as no choice.
  GlobalVariable = -1;
  LoadBackground(".\\GF\\SelBBg.bmp", "GF\\SelBBg.bmp", "No file find!!");
}

void SelBClient::SetButaiNo(int unit) {
  // The unit number only selects the question in Paint. A number out of range is ignored, which
  // keeps the index into BUTAI_NAME valid.
  if (unit >= 0 && unit <= UNIT_RESERVE) unit_ = unit;
}

void SelBClient::Paint(TDC& dc, bool erase, TRect& rect) {
  if (!background_) dc.FillRect(GetClientRect(), TColor(128, 128, 128));
  FieldWindow::Paint(dc, erase, rect);
  char text[64];
  if (unit_ == UNIT_DETACHED)
    std::snprintf(text, sizeof text, "%s", "誰を別動隊にするか選んで下さい");
  else if (unit_ == UNIT_RESERVE)
    std::snprintf(text, sizeof text, "%s", "交替する武将を選んで下さい");
  else
    std::snprintf(text, sizeof text, "誰を第%2s部隊にするか選んで下さい", BUTAI_NAME[unit_]);
  dc.SelectObject(big_font());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::White);
  dc.TextOut(kSelBQuestion.x, kSelBQuestion.y, text);
  disp_buslst_wind(dc, 8, kSelBPanelsTop, 0, 1);
}

void SelBClient::EvLButtonUp(UINT, const TPoint& point) {
  const int a = CheckItem(point.x, point.y);
  if (a < 0) return;
  const BS_DATA& e = BS[0][a];
  // Accepts a general of side 0 who is in reserve, has not acted and has spirit left. A click on
  // another panel does nothing and leaves the window open.
  if (e.general == BS_NONE || e.unit != UNIT_RESERVE || e.acted != 0 || e.spirit == 0) return;
  GlobalVariable = a;
  if (TWindow* frame = GetParent()) frame->CloseWindow(0);
}

SelBPalette::SelBPalette(TWindow* parent, const char* title, TWindow* client, bool, TModule* module)
    : FieldFrame(parent, title, client ? client : new SelBClient(nullptr, title, module), kSelBSize, WS_CAPTION | WS_SYSMENU, module) {
  const TRect p = AroundRect(parent);
  MoveTo({p.left + (p.Width() - Attr.W) / 2, p.top});
}

// The cast is unchecked, so a client handed to the constructor must be a SelBClient if this is to
// be called.
SelBClient* SelBPalette::Client() const { return static_cast<SelBClient*>(GetClientWindow()); }

// ---- forces ---------------------------------------------------------------------------------

ForceClient::ForceClient(TWindow* parent, TModule* module) : TWindow(parent, nullptr, module) {
  Attr.W = kForceSize.cx, Attr.H = kForceSize.cy;
}

// Paint fills the whole client area itself. Reporting the background as erased spares a separate
// erase and its flicker.
bool ForceClient::EvEraseBkgnd(TDC&) { return true; }

void ForceClient::Paint(TDC& dc, bool, TRect&) {
  dc.FillRect(GetClientRect(), TColor(128, 128, 128));
  DisplayCommonBg(dc, GetClientRect());
  disp_buslst_wind(dc, kForceEnemy.x, kForceEnemy.y, 1, 1);
  disp_buslst_wind(dc, kForceOwn.x, kForceOwn.y, 0, 1);
}

ForcePalette::ForcePalette(TWindow* parent, const char* title, TWindow* client, bool, TModule* module)
    : FieldFrame(parent, title, client ? client : new ForceClient(nullptr, module), kForceSize, WS_CAPTION | WS_SYSMENU, module) {
  const TRect p = AroundRect(parent);
  MoveTo({p.left + (p.Width() - Attr.W) / 2, p.top + (p.Height() - Attr.H) / 2});
}

// ---- the battle window's buttons ------------------------------------------------------------

void BattleClient::UnitClicked() {
  DisableAllUnitCmdBtn();
  // The sortie window can be closed before a choice window has reset this value, and an old entry
  // number would then pass for a new sortie below.
  GlobalVariable = -1;
  {
    SelUnit sortie(this, "予備出陣");
    sortie.Execute();
  }
  if (GlobalVariable != -1) move_all_butai(0);
  EnableAllUnitCmdBtn();
}

uint8_t BattleClient::choose_reserve() {
  {
    SelBPalette choice(this);
    choice.Client()->SetButaiNo(UNIT_RESERVE);
    choice.Execute();
  }
  // No reset is needed before this, because the SelBClient constructor sets -1. The caller gets an
  // entry number of side 0, or BT_NONE when nobody was picked; the swap itself is not done here.
  return GlobalVariable >= 0 && GlobalVariable < BS_MAX ? uint8_t(GlobalVariable) : BT_NONE;
}

void BattleClient::ForceClicked() {
  DisableAllUnitCmdBtn();
  {
    ForcePalette forces(this);
    forces.Execute();
  }
  EnableAllUnitCmdBtn();
}
