// The clan grid window and the writing of its cells.
#include "commands/clan_grid.h"

#include <cstdio>
#include <cstring>

#include "screen/palette_group.h"
#include "platform/dc.h"
#include "platform/gfx/gdi.h"
#include "ui/bitmap8.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

// While this is null, or its client is not a DaimListClient, disp_daimyo_rep does nothing.
DaimListPalette* DaimListPal = nullptr;

void daim_cell_rect(int cell, TRect& r) {
  // Numbers outside the grid are moved to the nearest end, so a rectangle always results. Cells
  // run left to right, four to a row: cell 6 is column 2, row 1.
  if (cell > DAIM_CELLS - 1) cell = DAIM_CELLS - 1;
  if (cell < 0) cell = 0;
  const int col = cell % 4, row = cell / 4;
  r = TRect(DAIM_CELL_PITCH_X * col + DAIM_CELL_LEFT, DAIM_CELL_PITCH_Y * row,
            DAIM_CELL_PITCH_X * col + DAIM_CELL_LEFT + DAIM_CELL_W, DAIM_CELL_PITCH_Y * row + DAIM_CELL_H);
}

// Callers take a negative result to mean that the point is on no cell.
int daim_cell_at(int x, int y) { return report_row_at(DAIM_CELLS, daim_cell_rect, x, y); }

TColor daim_cell_color(int code) {
  switch (code) {
    // The colour values hold blue, green and red from the high byte down: 0x0000FF is red,
    // 0x00FFFF yellow, and the default 0xFFFF00 light blue.
    case LST_RED: return TColor(0x0000FFu);
    case LST_YELLOW: return TColor(0x00FFFFu);
    case LST_WHITE: return TColor(0xFFFFFFu);
    default: return TColor(0xFFFF00u);
  }
}

// ---- the client -----------------------------------------------------------------------

DaimListClient::DaimListClient(TWindow* parent, const char* title, TModule* module) : TWindow(parent, title, module) {
  for (Cell& c : cells_) {
    std::snprintf(c.text, sizeof c.text, "%s", DAIM_CELL_EMPTY);
    c.color = daim_cell_color(LST_WHITE);
    c.hot = false;
  }
  for (int k = 0; k < DAIM_RANKS; ++k) {
    ranks_[k] = new MButton(this, DAIM_RANK_ID + k, LEVEL_TBL[k], DAIM_RANK_X[k], DAIM_RANK_Y, DAIM_RANK_W,
                            DAIM_RANK_H);
    // The button type is a number in the low style bits, not a set of flags, so the old type is
    // cleared before owner drawing is set. WindowProc then receives WM_DRAWITEM for each rank
    // button.
    ranks_[k]->Attr.Style = (ranks_[k]->Attr.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  }
  load_report_pictures(&picture_, 1, &DAIM_CELL_PICTURE, DAIM_CELL_PICTURE_FAIL);
  ClanGridNow = this;
}

DaimListClient::~DaimListClient() {
  // Cleared only if it still points here, so that a newer client that has registered itself is
  // kept.
  if (ClanGridNow == this) ClanGridNow = nullptr;
  // The window goes first, as Paint uses the picture that is freed next.
  Destroy();
  free_report_pictures(&picture_, 1);
}

void DaimListClient::RepaintCell(int cell) {
  TRect r;
  daim_cell_rect(cell, r);
  repaint_report_row(*this, created_, r);
}

void DaimListClient::Item(int cell, const char* text, uint8_t code) {
  // A cell out of the grid or a text too long for it is left out without a word.
  if (!report_line_fits(cell >= 0 && cell < DAIM_CELLS, text, DAIM_CELL_TEXT, nullptr)) return;
  // The copy has no limit of its own and relies on the length check above.
  std::strcpy(cells_[cell].text, text);
  cells_[cell].color = daim_cell_color(code);
  RepaintCell(cell);
}

void DaimListClient::SetupWindow() {
  TWindow::SetupWindow();
  created_ = true;
  // The buttons can be hidden only now, because the base SetupWindow creates the child windows.
  if (hideRanks_)
    for (MButton* b : ranks_) b->ShowWindow(SW_HIDE);
}

void DaimListClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  DisplayCommonBg(dc, GetClientRect());
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  for (int i = 0; i < DAIM_CELLS; ++i) {
    TRect r;
    daim_cell_rect(i, r);
    // A hot cell gets the picture stretched over its rectangle and black text; the transparent
    // mode set above lets the picture show behind the letters.
    if (cells_[i].hot) {
      if (picture_)
        picture_->Display(dc, 0, 0, picture_->Width() - 1, picture_->Height() - 1, r.left, r.top, r.right, r.bottom);
      dc.SetTextColor(TColor::Black);
    } else {
      dc.SetTextColor(cells_[i].color);
    }
    dc.TextOut(r.left, r.top, cells_[i].text);
  }
}

void DaimListClient::EvLButtonUp(UINT modKeys, const TPoint& point) {
  TWindow::EvLButtonUp(modKeys, point);
  const int cell = daim_cell_at(point.x, point.y);
  if (cell >= 0) ItemClickHandle(cell);
}

void DaimListClient::EvMouseMove(UINT modKeys, const TPoint& point) {
  TWindow::EvMouseMove(modKeys, point);
  hover_report_row(modKeys, cells_, hovered_, daim_cell_at(point.x, point.y), [this](int cell) { RepaintCell(cell); });
}

void DaimListClient::LevelClicked(int k) {
  if (k < 1 || k > DAIM_RANKS) return;
  // Mode 1 writes only the clans of the chosen rank and the player's own, so the whole list is
  // first put back to its plain colours; otherwise the red of the previous rank would remain. A
  // second click on the shown rank stops there and so switches the marking off.
  disp_daimyo_rep(0, 0);
  if (shownRank_ == k) {
    shownRank_ = 0;
    return;
  }
  disp_daimyo_rep(1, k);
  shownRank_ = k;
}

void DaimListClient::EvPaletteChanged(HWND changer) {
  DefaultProcessing();
  RepaintOnPaletteChanged(*this, changer);
}

bool DaimListClient::EvQueryNewPalette() { return RepaintOnQueryNewPalette(*this); }

LRESULT DaimListClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  // Button ids count from DAIM_RANK_ID while ranks count from 1, so the first button gives k = 1.
  const int k = int(id) - DAIM_RANK_ID + 1;
  if (notifyCode == BN_CLICKED && k >= 1 && k <= DAIM_RANKS) {
    LevelClicked(k);
    return 0;
  }
  return TWindow::EvCommand(id, ctl, notifyCode);
}

LRESULT DaimListClient::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    const int k = int(wp) - DAIM_RANK_ID;
    // Each button has two consecutive pictures: k = 2 uses DAIM_RANK_FACE + 4 and + 5.
    if (k >= 0 && k < DAIM_RANKS) draw_button_face(item, DAIM_RANK_FACE + 2 * k, DAIM_RANK_FACE + 2 * k + 1);
    return 1;
  }
  return TWindow::WindowProc(msg, wp, lp);
}

// ---- the frame ------------------------------------------------------------------------

DaimListPalette::DaimListPalette(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                                 int captionHeight, bool popupPalette, TModule* module)
    : ReportFrame(DaimListPal, DaimListPalFlag, &DaimListPalPos, DAIM_LIST_CLIENT, parent, title,
                  client ? client : new DaimListClient(nullptr, ""), shrinkToClient, captionHeight, popupPalette,
                  module) {}

// The frame accepts any window as its client, so this is null when another kind was passed in.
DaimListClient* DaimListPalette::Client() const { return dynamic_cast<DaimListClient*>(GetClientWindow()); }

// ---- the cells ------------------------------------------------------------------------

bool daimyo_rep_cell(int mode, int rank, int clan, char (&out)[DAIM_CELL_TEXT], uint8_t& code) {
  if (!valid_clan(clan) || !valid_clan(USR)) return false;
  if (mode == 0) {
    code = clan == USR ? LST_YELLOW : LST_WHITE;
  } else {
    // Ranks count from 1 and levels from 0, so rank 3 marks the clans of level 2. Clans of other
    // levels return false, which leaves their cells as they are.
    if (D[clan].level == rank - 1)
      code = LST_RED;
    else if (clan == USR)
      code = LST_WHITE;
    else
      return false;
  }
  if (!clan_alive(clan)) return false;
  const std::string name = ConvertName(family_name(D[clan].head));
  // Relations are held on both sides: a 0 becomes 1 on both.
  if (D[USR].relation[clan] == 0) {
    // Filling a cell can therefore change the relation tables, not just read them.
    D[USR].relation[clan] = 1;
    D[clan].relation[USR] = 1;
  }
  // Steps of 20 make five grades: 1 to 20 is grade 1, 45 gives 44 / 20 + 1 = 3, and anything above
  // 100 is held at 5 below.
  const int level = (D[USR].relation[clan] - 1) / 20 + 1;
  const uint16_t bond = daimyo_kankei(uint8_t(clan));
  const char* bondText = GAIKO[bond < 4 ? bond : 0];
  if (clan == USR)
    std::snprintf(out, sizeof out, "%8s家 ---- %2s", name.c_str(), bondText);
  else
    std::snprintf(out, sizeof out, "%8s家 %4s %2s", name.c_str(), KANKEI[level <= 5 ? level : 5], bondText);
  return true;
}

void disp_daimyo_rep(int mode, int rank) {
  DaimListClient* c = DaimListPal ? DaimListPal->Client() : nullptr;
  if (!c) return;
  for (int i = 0; i < DAIMYO_MAX; ++i) {
    char line[DAIM_CELL_TEXT];
    uint8_t code = LST_WHITE;
    // The clan number is also the cell number. A clan that is no longer alive yields no line, so
    // its cell keeps what it showed before.
    if (daimyo_rep_cell(mode, rank, i, line, code)) c->Item(i, line, code);
  }
}
