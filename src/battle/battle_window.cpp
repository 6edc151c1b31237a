// The battle window: its frame, its client with the ten command buttons, the
// paint and button modes, and the texts its screens show.
#include <cstring>

#include "battle/battle_board.h"
#include "battle/battle_client.h"
#include "battle/battle_board.h"
#include "platform/owner_draw.h"
#include "ui/bitmap8.h"
#include "ui/controls.h"
#include "ui/palette.h"
#include "ui/question.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"

namespace {
struct ButtonSpec {
  int id;
  const char* caption;
  int x, y, w, h;
  int faces[3];  // normal, disabled, pressed
};
// In the order the client keeps them.
const ButtonSpec kButtons[10] = {
    {100, "全軍進撃", 443, 285, 94, 27, {347, 348, 349}}, {101, "全軍後退", 443, 313, 94, 27, {350, 351, 352}},
    {105, "命令終了", 538, 341, 94, 27, {353, 354, 355}}, {102, "全軍退却", 443, 341, 94, 27, {356, 357, 358}},
    {103, "予備出陣", 538, 285, 94, 27, {359, 360, 361}}, {104, "戦力一覧", 538, 313, 94, 27, {362, 363, 364}},
    {106, "強襲", 374, 215, 71, 35, {383, 384, 385}},     {107, "内応", 446, 215, 71, 35, {389, 390, 391}},
    {109, "退却", 590, 215, 44, 35, {392, 393, 394}},     {108, "包囲", 518, 215, 71, 35, {386, 387, 388}},
};

// The table is not in id order (105 stands third), so a button is searched for and never indexed
// by its id.
const ButtonSpec* spec_of(int id) {
  for (const ButtonSpec& b : kButtons)
    if (b.id == id) return &b;
  return nullptr;
}

void store_text(char* field, size_t size, const char* text) {
  if (text == nullptr) text = "";
  // The old text stays when the new one is refused, while a null text empties the field. A field
  // of 8 bytes takes at most 7 and the NUL.
  if (std::strlen(text) >= size) return;  // too long: ignored
  std::strcpy(field, text);
}
}  // namespace

// ---- frame ---------------------------------------------------------------------------------

BattlePalette::BattlePalette(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                             TModule* module)
    : TFrameWindow(parent, title, client ? client : new BattleClient(nullptr, title, module), shrinkToClient,
                   module) {
  Attr.Style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;  // no system menu, hidden until a step shows it
  const TSize size = WindowSizeForClient({BATTLE_CLIENT_W, BATTLE_CLIENT_H});
  Attr.W = size.cx, Attr.H = size.cy;
  // The position (0, 0) counts as not yet set; the window then opens at its parent's top left
  // corner.
  if (BattlePalPos.x == 0 && BattlePalPos.y == 0 && parent && parent->IsWindow()) {
    const TRect r = parent->GetWindowRect();
    BattlePalPos = {r.left, r.top};
  }
  Attr.X = BattlePalPos.x, Attr.Y = BattlePalPos.y;
}

// Destroying the window here keeps this class's overrides, such as EvMove, in force during the
// teardown; in the base destructor they would no longer be called.
BattlePalette::~BattlePalette() { Destroy(); }

void BattlePalette::SetupWindow() { TFrameWindow::SetupWindow(); }

void BattlePalette::EvMove(const TPoint& clientOrigin) {
  TFrameWindow::EvMove(clientOrigin);
  // The message gives the client area's origin, but the constructor places the outer frame.
  // Storing the client origin would shift the window by its border and caption at each opening.
  const TRect r = GetWindowRect();
  BattlePalPos = {r.left, r.top};
}

// ---- client --------------------------------------------------------------------------------

BattleClient::BattleClient(TWindow* parent, const char* title, TModule* module) : GamePopup(parent, title, module) {
  Attr.W = BATTLE_CLIENT_W, Attr.H = BATTLE_CLIENT_H;
  for (int i = 0; i < 10; ++i) {
    const ButtonSpec& b = kButtons[i];
    // buttons[i] always belongs to kButtons[i]; button() and SetButtonMode rely on the two sharing
    // an index.
    buttons[i] = new MButton(this, b.id, b.caption, b.x, b.y, b.w, b.h, false, module);
    buttons[i]->Attr.Style |= BS_OWNERDRAW;
  }
}

BattleClient::~BattleClient() {
  // The window goes first, so a message handled during its teardown still finds the board and
  // pictures in place.
  Destroy();
  for (BitMap8*& p : BPanel) {
    delete p;
    // BPanel is global and outlives this client. BeginFieldOperations deletes each old panel
    // before loading a new one, so a pointer left here would be freed twice in the next battle.
    p = nullptr;
  }
  delete board;
  board = nullptr;
  delete board_picture;
  delete background;
  delete canvas;
  board_picture = background = nullptr;
  canvas = nullptr;
  // Cleared only if it still points here, so that another client's registration survives.
  if (BattleClientPointer == this) BattleClientPointer = nullptr;
}

bool BattleClient::Create() { return TWindow::Create(); }

void BattleClient::Destroy(int retVal) { TWindow::Destroy(retVal); }

// More idle time is wanted while steps are waiting to run; a call made from
// inside a step (its pause or popup) does nothing and lets the clock run.
bool BattleClient::IdleAction(long idleCount) {
  TWindow::IdleAction(idleCount);
  if (closed || !sequencer.GetStatus(2)) return false;
  BranchBattleCommand();
  // The step just run may have closed the battle, so closed is read again before more idle time is
  // asked for.
  return !closed;
}

bool BattleClient::CanClose() { return TWindow::CanClose(); }

void BattleClient::SetupWindow() {
  TWindow::SetupWindow();
  // All buttons start hidden and disabled until a step chooses a mode.
  SetButtonMode(0);
}

// Nothing is erased, so the painting itself has to cover the client.
bool BattleClient::EvEraseBkgnd(TDC&) { return false; }

MButton* BattleClient::button(int id) const {
  for (int i = 0; i < 10; ++i)
    if (kButtons[i].id == id) return buttons[i];
  return nullptr;
}

// Only clicks on the ten known ids are handled here; other ids and notifications go on to the base
// class. Ids 100 to 105 are the field commands, 106 to 109 those of the siege.
LRESULT BattleClient::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
  if (notifyCode != BN_CLICKED) return TWindow::EvCommand(id, hWndCtl, notifyCode);
  switch (id) {
    case 100: AllForwardClicked(); return 0;
    case 101: AllBackwardClicked(); return 0;
    case 102: FRetreatClicked(); return 0;
    case 103: UnitClicked(); return 0;
    case 104: ForceClicked(); return 0;
    case 105: CmdEndClicked(); return 0;
    case 106: AttackClicked(); return 0;
    case 107: NaiouClicked(); return 0;
    case 108: SiegeClicked(); return 0;
    case 109: CRetreatClicked(); return 0;
    default: return TWindow::EvCommand(id, hWndCtl, notifyCode);
  }
}

void BattleClient::EvDrawItem(UINT id, const DRAWITEMSTRUCT& item) {
  const ButtonSpec* b = spec_of(int(id));
  if (b == nullptr || item.CtlType != ODT_BUTTON || !item.hDC) return;
  int face;
  // A full redraw looks only at the disabled state, a selection change only at the pressed state.
  // Button 106 is redrawn with 384 while disabled, shows 385 when pressed and returns to 383 on
  // release.
  if (item.itemAction == ODA_DRAWENTIRE)
    face = b->faces[(item.itemState & ODS_DISABLED) ? 1 : 0];
  else if (item.itemAction == ODA_SELECT)
    face = b->faces[(item.itemState & ODS_SELECTED) ? 2 : 0];
  else
    return;
  DrawButtonFacePicture(item, face);
}

void BattleClient::EvLButtonUp(UINT, const TPoint& point) {
  // A click is kept only while its flag is set; otherwise the last position stays. The flag itself
  // is not changed here, and the same holds for the right button.
  if (lclick_flag) lclick_pos = point;
}

void BattleClient::EvRButtonUp(UINT, const TPoint& point) {
  if (rclick_flag) rclick_pos = point;
}

// ---- modes ---------------------------------------------------------------------------------

void BattleClient::SetPaintMode(int mode) {
  paint_mode = mode;
  TWindow* frame = GetParent();
  // Only modes 2 and 4 resize the frame, to a client of 640 by 395 or 635 by 438. The top left
  // corner stays where it is, and other modes keep the current size.
  if ((mode == 2 || mode == 4) && frame && frame->IsWindow()) {
    const TSize size = frame->WindowSizeForClient(mode == 2 ? TSize{640, 395} : TSize{635, 438});
    const TRect r = frame->GetWindowRect();
    // With SWP_NOZORDER the first argument is ignored, and SWP_NOACTIVATE keeps the focus from
    // moving when a step changes the view.
    frame->SetWindowPos(0, r.left, r.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The mode may be set before the window exists; it is then only stored.
  if (IsWindow()) Invalidate(false);
}

void BattleClient::SetButtonMode(int mode) {
  button_mode = mode;
  // Every button is disabled, even those shown below: showing a set does not open it for commands,
  // so enabling has to follow separately.
  for (MButton* b : buttons) b->EnableWindow(false);
  for (int i = 0; i < 10; ++i) {
    const bool field = kButtons[i].id <= 105;
    // Mode 1 shows ids 100 to 105, mode 2 shows 106 to 109, and any other mode, such as 0, shows
    // none.
    const bool show = (mode == 1 && field) || (mode == 2 && !field);
    buttons[i]->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

// ---- buttons -------------------------------------------------------------------------------


// ---- texts ---------------------------------------------------------------------------------

void BattleClient::SetButaiPanelText(int panel, const char* t1, const char* t2, const char* t3, uint8_t color) {
  if (panel < 0 || panel >= 10) return;
  MsButaiPanelText& p = panel_text[panel];
  // Each text is accepted or refused on its own, so one that is too long keeps its old value while
  // the others and the colour still change. Nothing is repainted here; the caller has to see to
  // that.
  store_text(p.text[0], sizeof p.text[0], t1);
  store_text(p.text[1], sizeof p.text[1], t2);
  store_text(p.text[2], sizeof p.text[2], t3);
  p.color = color;
}

void BattleClient::SetBattleText(int panel, const char* t1, const char* t2, const char* t3) {
  // Panels 0 and 1 are the only ones; other numbers are ignored, as are lines outside 0 and 1 in
  // SetKojoMsg.
  if (panel < 0 || panel >= 2) return;
  store_text(side_text[panel][0], sizeof side_text[panel][0], t1);
  store_text(side_text[panel][1], sizeof side_text[panel][1], t2);
  store_text(side_text[panel][2], sizeof side_text[panel][2], t3);
}

void BattleClient::SetKojoMsg(int line, const char* text) {
  if (line < 0 || line >= 2) return;
  store_text(kojo_msg[line], sizeof kojo_msg[line], text);
}
