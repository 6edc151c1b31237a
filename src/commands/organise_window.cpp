// The organisation window and its client.
#include "commands/organise_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "screen/palette_group.h"
#include "commands/list_rows.h"
#include "commands/list_window.h"
#include "commands/organise_rules.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "flow/main_steps.h"
#include "platform/gfx/gdi.h"
#include "platform/messages.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

OrganizePalette* OrganizePal = nullptr;
uint8_t OrganizePalFlag = 0;
GAME_STATE(OrganizePalFlag);

namespace {

// What is kept from one click to the next, for the program and not per window.
struct Pick {
  int row = -1;
  uint16_t general = NONE16, corps = NONE16;
  int targetRow = -1;
  uint16_t target = NONE16, targetCorps = NONE16;
  // Remembers the row last framed, so that mouse movement inside one row does not invalidate it
  // again and again.
  int lastCursorRow = -1;
};
Pick g_pick;
GAME_STATE(g_pick);

void refresh(void (*hook)()) {
  if (hook) hook();
}

TColor colour_of_code(uint8_t code) {
  switch (code) {
    case LST_WHITE: return TColor(255, 255, 255);
    case LST_RED: return TColor(255, 0, 0);
    case LST_YELLOW: return TColor(255, 255, 0);
    default: return TColor(0, 255, 0);
  }
}

// Gives NONE16 when the castle or its owner is not valid. That matches no listed general, so
// sgund_line then labels every status 1 general 世継.
uint16_t head_of_owner(uint16_t castle) {
  const uint8_t owner = valid_castle(castle) ? S[castle].owner : NONE8;
  return valid_clan(owner) ? D[owner].head : NONE16;
}

}  // namespace

uint8_t sgund_line(uint16_t castle, int row, char (&out)[80]) {
  const LstEntry& e = LST[row];
  const uint8_t code = LST_COL[e.state & 7];
  if (!valid_general(e.id)) {
    std::snprintf(out, sizeof out, "%s", ORG_EMPTY_ROW);
    return code;
  }
  const BUSYO_DATA& b = B[e.id];
  char loyalty[8], stipend[8];
  // A general of status 1 shows no figures for loyalty and stipend: the first column gets dashes,
  // the second tells the clan's head from the others.
  if (b.status == 1) {
    std::snprintf(loyalty, sizeof loyalty, "--");
    std::snprintf(stipend, sizeof stipend, "%s", e.id == head_of_owner(castle) ? "当主" : "世継");
  } else {
    std::snprintf(loyalty, sizeof loyalty, "%2d", b.loyalty / 10);
    std::snprintf(stipend, sizeof stipend, "%4d", b.stipend);
  }
  // The stored values are scaled for display and the division drops the remainder: a loyalty of 87
  // prints as 8, while 25 soldiers print as 250.
  std::snprintf(out, sizeof out, "%12s %2d %2s %2d %2d %2d %4s %4d %4d", busyo_name(e.id).c_str(), b.age, loyalty,
                b.war / 10, b.intel / 10, b.politics / 10, stipend, b.soldiers * 10, b.guns * 10);
  ConvertName(out);
  return code;
}

// ---- the client -----------------------------------------------------------------------

OrganizeClient::OrganizeClient(TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, ORG_BACKGROUND, ORG_BACKGROUND_NAME, "No file find!!") {
  Attr.W = ORG_CLIENT.cx;
  Attr.H = ORG_CLIENT.cy;
  auto button = [this](int id, const char* text, TPoint at) {
    auto* b = new MButton(this, id, text, at.x, at.y, ORG_BUTTON.cx, ORG_BUTTON.cy);
    // The button type is a number in the low style bits, not a single flag, so the old type has to
    // be cleared before BS_OWNERDRAW goes in. Owner drawing is what brings WM_DRAWITEM to
    // WindowProc.
    b->Attr.Style = (b->Attr.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    return b;
  };
  end_ = button(ORG_END_ID, "終了", ORG_END_AT);
  cancel_ = button(ORG_CANCEL_ID, "中止", ORG_CANCEL_AT);
  SaveKSDGB();
}

OrganizeClient::~OrganizeClient() {
  Destroy();
  disp_msg(COM16_PROMPT);
  // The reload has to come before the redraws below, or they would still show the moves that were
  // just taken back.
  if (!confirmed_) LoadKSDGB();
  CST2 = 0;
  // The castle list and this window share LST, which now holds generals, so a list that is still
  // open must be filled again.
  if (ListPalFlag) disp_list_wind();
  SCREEN_MODE = 1;
  refresh(CommandScreen.disp_daimyo_wind);
  refresh(CommandScreen.disp_kuni_wind);
  disp_amap_wind();
}

void OrganizeClient::SetupWindow() {
  PaletteClient::SetupWindow();
  // The rows are filled here and not in the constructor because the opener sets castle_ only after
  // construction.
  set_sgund_list(castle_);
  disp_msg(ORG_PROMPT);
}

// The leading :: selects the free function; without it the method would call itself without end.
void OrganizeClient::set_sgund_list(uint16_t castle) { ::set_sgund_list(castle); }

// A row outside 0..11 leaves rect untouched. Row 6, the third row of the second corps, gets top 28
// + 120 + 2 * 20 = 188 and bottom 208.
void OrganizeClient::GetItemRect(int row, TRect& rect) const {
  if (row < 0 || row >= ORG_ROWS) return;
  const int top = ORG_ROW_TOP + (row / ORG_ROWS_PER_CORPS) * ORG_CORPS_PITCH + (row % ORG_ROWS_PER_CORPS) * ORG_ROW_H;
  rect = TRect(ORG_ROW_LEFT, top, ORG_ROW_RIGHT, top + ORG_ROW_H);
}

// Right and bottom edges are exclusive, so y = 208 belongs to row 7 and not to row 6 as well. Four
// rows fill 80 of the 120 pixels of a corps block; the 40 below them, such as y = 108 to 147, give
// -1.
int OrganizeClient::CheckItem(const TPoint& point) const {
  for (int row = 0; row < ORG_ROWS; ++row) {
    TRect r;
    GetItemRect(row, r);
    if (r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom) return row;
  }
  return -1;
}

// Both the old and the new row are invalidated, since PaintText frames only cursor_ and the old
// frame must be painted over. Passing -1 removes the frame.
void OrganizeClient::SetCursorMark(int row) {
  TRect r;
  previous_ = cursor_;
  if (previous_ >= 0) {
    GetItemRect(previous_, r);
    InvalidateRect(r, false);
  }
  cursor_ = row;
  if (cursor_ >= 0) {
    GetItemRect(cursor_, r);
    InvalidateRect(r, false);
  }
}

void OrganizeClient::disp_sgund_list_one(TDC& dc, int row) {
  char text[80];
  dc.SetTextColor(colour_of_code(sgund_line(castle_, row, text)));
  TRect r;
  GetItemRect(row, r);
  dc.TextOut(r.left + ORG_TEXT_AT.x, r.top + ORG_TEXT_AT.y, text);
}

void OrganizeClient::PaintText(TDC& dc) {
  for (int row = 0; row < ORG_ROWS; ++row) disp_sgund_list_one(dc, row);
  if (cursor_ >= 0) {
    TRect r;
    GetItemRect(cursor_, r);
    dc.FrameRect(r, TBrush(TColor::White));
  }
}

void OrganizeClient::Renew() {
  // Refilling also renews the row states, so the marks set by Pick and Target disappear.
  set_sgund_list(castle_);
  Invalidate(false);
  refresh(CommandScreen.disp_daimyo_wind);
  disp_msg(ORG_PROMPT);
  pick_ = 0;
}

void OrganizeClient::Pick(int row) {
  LstEntry& e = LST[row];
  // The refusal leaves pick_ at 0, so the next click is again a first click.
  if (e.state == ORG_SUBMITTED_ROW) {
    disp_msg(ORG_SUBMITTED);
    return;
  }
  e.state = ORG_PICKED;
  g_pick.row = row;
  g_pick.general = e.id;
  g_pick.corps = B[e.id].corps;
  char text[80];
  std::snprintf(text, sizeof text, ORG_WHERE, busyo_name(e.id).c_str());
  ConvertName(text);
  disp_msg(text);
  pick_ = 1;
  TRect r;
  GetItemRect(row, r);
  InvalidateRect(r, false);
}

void OrganizeClient::Target(int row) {
  LstEntry& e = LST[row];
  e.state = ORG_TARGET;
  g_pick.targetRow = row;
  g_pick.target = e.id;
  // The corps comes from the garrison slot and not from a general, because the clicked row may be
  // empty. Row 6 gives slot 1; NONE16 there means the slot has no corps.
  g_pick.targetCorps = valid_castle(castle_) ? S[castle_].garrison[row / ORG_ROWS_PER_CORPS] : NONE16;
  TRect r;
  GetItemRect(row, r);
  InvalidateRect(r, false);
  const uint16_t s = g_pick.general, from = g_pick.corps, c = g_pick.targetCorps;
  if (valid_general(s) && valid_corps(from)) {
    // The row decides the move: a general on it means an exchange, an empty row of an existing
    // corps means joining it, and an empty garrison slot means a new corps.
    if (g_pick.target != NONE16) {
      org_exchange(s, from, g_pick.target, c);
      changed_ = true;
    } else if (c != NONE16) {
      org_join(castle_, s, from, uint16_t(g_pick.row / ORG_ROWS_PER_CORPS), c);
      changed_ = true;
    } else {
      switch (org_new_corps(castle_, s, from)) {
        // Only a completed move sets changed_, so a refused one costs nothing. The flag is not
        // lowered again: moving a general away and back still counts as a change.
        case OrgMove::Done: changed_ = true; break;
        case OrgMove::CorpsFull: disp_err_msg(ORG_CORPS_FULL); break;
        case OrgMove::LoneLeader: disp_err_msg(ORG_CANNOT); break;
      }
    }
  }
  Renew();
}

void OrganizeClient::EvLButtonUp(UINT modKeys, const TPoint& point) {
  PaletteClient::EvLButtonUp(modKeys, point);
  const int row = CheckItem(point);
  if (row < 0) return;
  if (pick_ == 0) {
    // A first click needs a general, while a second one also accepts an empty row. The picked row
    // is no longer ORG_NORMAL, so clicking it again does nothing.
    if (valid_general(LST[row].id)) Pick(row);
  } else if (LST[row].state == ORG_NORMAL) {
    Target(row);
  }
}

void OrganizeClient::EvRButtonUp(UINT modKeys, const TPoint& point) {
  PaletteClient::EvRButtonUp(modKeys, point);
  if (pick_ > 0) --pick_;
  if (pick_ == 0) Renew();
}

void OrganizeClient::EvMouseMove(UINT modKeys, const TPoint& point) {
  PaletteClient::EvMouseMove(modKeys, point);
  const int row = CheckItem(point);
  if (row < 0) return;
  // Follows the tests of EvLButtonUp, so after a pick the frame moves only to possible
  // destinations. Over other places it stays where it was.
  const bool may = pick_ == 0 ? valid_general(LST[row].id) : LST[row].state == ORG_NORMAL;
  if (may && row != g_pick.lastCursorRow) {
    SetCursorMark(row);
    g_pick.lastCursorRow = row;
  }
}

void OrganizeClient::Close() {
  if (TWindow* frame = GetParent()) close_report(frame);
}

void OrganizeClient::EndClicked() {
  if (changed_ && valid_clan(USR)) {
    // The price is the low byte of CST2, so it must be taken before CST2 is cleared below.
    D[USR].cp = uint8_t(D[USR].cp - uint8_t(CST2 & 0xFF));
    disp_msg(ORG_PAID);
    refresh(CommandScreen.disp_daimyo_wind);
  }
  CST2 = 0;
  // Must be set before Close(), because the destructor reads it to choose between keeping the
  // moves and reloading the snapshot.
  confirmed_ = true;
  Close();
}

// confirmed_ stays false, which makes the destructor undo the moves.
void OrganizeClient::CancelClicked() { Close(); }

LRESULT OrganizeClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED) {
    if (id == ORG_END_ID) {
      EndClicked();
      return 0;
    }
    if (id == ORG_CANCEL_ID) {
      CancelClicked();
      return 0;
    }
  }
  return PaletteClient::EvCommand(id, ctl, notifyCode);
}

LRESULT OrganizeClient::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // For this message wp is the control's id. Each button has two consecutive pictures, 287 and 288
  // for 終了, with the pressed one second.
  if (msg == WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    if (wp == ORG_END_ID) draw_button_face(item, ORG_FACE_END, ORG_FACE_END + 1);
    if (wp == ORG_CANCEL_ID) draw_button_face(item, ORG_FACE_CANCEL, ORG_FACE_CANCEL + 1);
    return 1;
  }
  return PaletteClient::WindowProc(msg, wp, lp);
}

// ---- the frame ------------------------------------------------------------------------

OrganizePalette::OrganizePalette(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                                 int captionHeight, bool popupPalette, TModule* module)
    : ReportFrame(OrganizePal, OrganizePalFlag, nullptr, ORG_CLIENT, parent, title,
                  client ? client : new OrganizeClient(), shrinkToClient, captionHeight, popupPalette, module) {
  if (parent) {
    const TRect p = parent->GetWindowRect();
    Attr.X = p.left + (p.Width() - Attr.W) / 2;
    Attr.Y = p.top + (p.Height() - Attr.H) / 2;
  }
}

OrganizeClient* OrganizePalette::Client() const { return dynamic_cast<OrganizeClient*>(GetClientWindow()); }

// ---- the opener -----------------------------------------------------------------------

uint16_t com_16_end() {
  uint16_t castle = NONE16;
  for (LstEntry& e : LST)
    if ((e.state & LST_CHOSEN) && valid_castle(e.id)) {
      castle = e.id;
      // The mark is cleared so that the same choice is not found again by a later call.
      e.state = 0;
      break;
    }
  if (castle == NONE16) return 1;
  OrganizePal = new OrganizePalette(MainWin, ORG_TITLE);
  // The castle must be set before Create(), since SetupWindow fills the rows from it.
  OrganizePal->Client()->SetSiro(castle);
  OrganizePal->Create();
  return 0;
}
