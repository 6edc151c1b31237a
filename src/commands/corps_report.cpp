// The corps list report: its lines and its window.
#include "commands/corps_report.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "screen/palette_group.h"
#include "commands/general_report.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "platform/app.h"
#include "platform/gfx/gdi.h"
#include "platform/msgbox.h"
#include "screen/castlemap.h"
#include "ui/bitmap8.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

GunListPalette* GunListPal = nullptr;

namespace {

// Display rows count from LST_TOP: with LST_TOP at 8, row 3 shows LST[11]. A position outside the
// table or an entry without a filled corps gives NONE16, which callers treat as an empty row.
uint16_t corps_of_row(int row) {
  const int index = LST_TOP + row;
  if (index < 0 || index >= LST_ROWS) return NONE16;
  const uint16_t c = LST[index].id;
  return corps_filled(c) ? c : NONE16;
}

// The name fields may fill all 6 bytes without a terminating zero, so the length is bounded before
// the string is built.
std::string field(const char* name) { return std::string(name, strnlen(name, 6)); }

GunListClient* report_client() { return GunListPal ? GunListPal->Client() : nullptr; }

}  // namespace

// Rows outside the list are clamped to the nearest one. Row 2 runs from 4 + 96 = 100 to 49 + 96 =
// 145, and the right and bottom edges belong to the row.
void glist_row_rect(int row, TRect& r) {
  if (row > GLIST_ROWS - 1) row = GLIST_ROWS - 1;
  if (row < 0) row = 0;
  r = TRect(GLIST_ROW_LEFT, GLIST_ROW_TOP + GLIST_ROW_PITCH * row, GLIST_ROW_RIGHT,
            GLIST_ROW_BOTTOM + GLIST_ROW_PITCH * row);
}

int glist_row_at(int x, int y) { return report_row_at(GLIST_ROWS, glist_row_rect, x, y); }

// The values hold red in the lowest byte, so 0x000080 is dark red, not blue.
TColor glist_row_color(int code) {
  switch (code) {
    case 2: return TColor(0x000080u);
    case GLIST_ACTED: return TColor(0x008080u);
    case GLIST_WAITING: return TColor(0x000000u);
    default: return TColor(0x808000u);
  }
}

// Returns false with both buffers untouched when the row has no corps. Empty member slots show
// dashes and add nothing to the totals.
bool gundan_rep_lines(int row, char (&first)[GLIST_TEXT], char (&second)[GLIST_TEXT]) {
  const uint16_t c = corps_of_row(row);
  if (c == NONE16) return false;
  const GUNDAN_DATA& g = G[c];
  std::string names[4];
  unsigned soldiers = 0, guns = 0;
  for (int m = 0; m < 4; ++m) {
    const uint16_t b = g.members[m];
    if (!valid_general(b)) {
      names[m] = GLIST_NO_MEMBER;
      continue;
    }
    names[m] = ConvertName(busyo_name(b));
    soldiers += B[b].soldiers;
    guns += B[b].guns;
  }
  // The target starts as dashes and the station as blanks, so a corps without a target can be told
  // from one whose castle has no valid province, which shows an empty province name.
  std::string stationKuni, stationSiro, targetKuni = GLIST_NO_TARGET, targetSiro = GLIST_NO_TARGET;
  if (valid_castle(g.castle)) {
    stationSiro = field(S[g.castle].name);
    const uint8_t p = siro_to_kuni(g.castle);
    if (valid_province(p)) stationKuni = field(K[p].name);
  }
  if (valid_castle(g.target)) {
    targetSiro = field(S[g.target].name);
    const uint8_t p = siro_to_kuni(g.target);
    targetKuni = valid_province(p) ? field(K[p].name) : "";
  }
  // Soldiers and guns are stored in units of ten, so 37 units appear as 370. The commander's name
  // stands twice, as the corps' name and as its first member.
  std::snprintf(first, GLIST_TEXT, "%14s軍団   %2d   %5u     %6s %6s %14s %14s", names[0].c_str(), gund_seiji(c),
                soldiers * 10, stationKuni.c_str(), stationSiro.c_str(), names[0].c_str(), names[1].c_str());
  std::snprintf(second, GLIST_TEXT, "    %3d   %3d   %2d   %2d   %5u     %6s %6s %14s %14s", g.morale, g.fatigue,
                gund_gunji(c), gund_chibou(c), guns * 10, targetKuni.c_str(), targetSiro.c_str(), names[2].c_str(),
                names[3].c_str());
  return true;
}

void disp_gundan_one(int row, uint8_t code) {
  char first[GLIST_TEXT], second[GLIST_TEXT];
  if (!gundan_rep_lines(row, first, second)) return;
  if (GunListClient* c = report_client()) {
    c->Item(row, 0, first, code);
    c->Item(row, 1, second, code);
  }
}

// Rows without a corps are cleared explicitly, or text from the previous scroll position would
// stay on the screen.
void disp_gundan_rep() {
  for (int i = 0; i < GLIST_ROWS; ++i) {
    const uint16_t c = corps_of_row(i);
    if (c != NONE16)
      disp_gundan_one(i, (G[c].flags & GF_ACTED) ? GLIST_ACTED : GLIST_WAITING);
    else if (GunListClient* cl = report_client())
      cl->Clear(i);
  }
}

void loop_rewrite() { disp_gundan_rep(); }

// ---- the client -----------------------------------------------------------------------

GunListClient::GunListClient(TWindow* parent, const char* title, TModule* module) : TWindow(parent, title, module) {
  scroll_ = new MScrollBar(this, GLIST_SCROLL_ID, GLIST_SCROLL.left, GLIST_SCROLL.top, GLIST_SCROLL.Width(),
                           GLIST_SCROLL.Height(), false);
  load_report_pictures(pictures_, 4, GLIST_PICTURE, GLIST_PICTURE_FAIL);
}

// The window is destroyed before the pictures are freed, so that no paint can use them afterwards.
GunListClient::~GunListClient() {
  Destroy();
  free_report_pictures(pictures_, 4);
}

void GunListClient::RepaintRow(int row) {
  TRect r;
  glist_row_rect(row, r);
  repaint_report_row(*this, created_, r);
}

// The check must come before the copy, because strcpy itself has no limit. Both lines of a row
// share one colour, so the latest call decides it for the pair.
void GunListClient::Item(int row, int line, const char* text, uint8_t code) {
  const bool inList = row >= 0 && row < GLIST_ROWS && line >= 0 && line <= 1;
  if (!report_line_fits(inList, text, GLIST_TEXT, GLIST_ITEM_ERROR)) return;
  std::strcpy(rows_[row].line[line], text);
  rows_[row].color = glist_row_color(code);
  RepaintRow(row);
}

void GunListClient::Clear(int row) {
  if (row < 0 || row >= GLIST_ROWS) return;
  rows_[row].line[0][0] = rows_[row].line[1][0] = '\0';
  rows_[row].color = TColor::Black;
  RepaintRow(row);
}

// Text counts 2 and the pointer 1: an empty row uses picture 0 or 1, a filled one 2, or 3 under
// the pointer.
int GunListClient::RowPicture(int row) const {
  const bool text = rows_[row].line[0][0] != '\0';
  return (text ? 2 : 0) + (rows_[row].hot ? 1 : 0);
}

// A click on an empty row skips the map and just closes the report.
void GunListClient::RowClicked(int row) {
  // The report may be closed while the castle blinks, and another opened since.
  const WindowRef frame(GunListPal);
  const uint16_t c = corps_of_row(row);
  if (c != NONE16 && valid_castle(G[c].castle)) {
    const uint16_t castle = G[c].castle;
    kuni_change(siro_to_kuni(castle));
    // The report is hidden first so that it does not cover the blinking castle.
    if (TWindow* f = frame.Get()) f->ShowWindow(SW_HIDE);
    if (SubMapC) SubMapC->BlinkSiro(castle);
  }
  // Closes only the report that was clicked: the reference must still be alive and still be the
  // current one.
  if (TWindow* f = frame.Get(); f && f == GunListPal) close_report(f);
}

// The scroll range is read from last_ only here, so SetListMax has to be called before the window
// is set up. With 20 corps the range is 0 to 19, so the last corps can be scrolled to the top row.
void GunListClient::SetupWindow() {
  TWindow::SetupWindow();
  created_ = true;
  scroll_->SetRange(0, last_);
  scroll_->SetPosition(0);
  scroll_->LineMagnitude = 1;
  scroll_->PageMagnitude = GLIST_ROWS;
}

bool GunListClient::EvEraseBkgnd(TDC& dc) {
  TWindow::EvEraseBkgnd(dc);
  RealizeGlobalPalette(dc);
  const TRect c = GetClientRect();
  if (CommonBg)
    CommonBg->Display(dc, 0, 0, CommonBg->Width() - 1, CommonBg->Height() - 1, c.left, c.top, c.right - 1, c.bottom - 1);
  return true;
}

void GunListClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  RealizeGlobalPalette(dc);
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  const TBrush white(TColor::White);
  for (int i = 0; i < GLIST_ROWS; ++i) {
    TRect r;
    glist_row_rect(i, r);
    if (BitMap8* p = pictures_[RowPicture(i)])
      p->Display(dc, 0, 0, p->Width() - 1, p->Height() - 1, r.left, r.top, r.right, r.bottom);
    // FrameRect leaves out the right and bottom edges, while the row rectangle includes them;
    // hence the + 1.
    dc.FrameRect(TRect(r.left, r.top, r.right + 1, r.bottom + 1), white);
    dc.SetTextColor(rows_[i].hot ? TColor::White : rows_[i].color);
    for (int l = 0; l < 2; ++l) dc.TextOut(r.left + GLIST_TEXT_DX, r.top + GLIST_TEXT_DY[l], rows_[i].line[l]);
  }
}

void GunListClient::EvLButtonUp(UINT modKeys, const TPoint& point) {
  TWindow::EvLButtonUp(modKeys, point);
  const int row = glist_row_at(point.x, point.y);
  if (row >= 0) RowClicked(row);
}

void GunListClient::EvMouseMove(UINT modKeys, const TPoint& point) {
  TWindow::EvMouseMove(modKeys, point);
  hover_report_row(modKeys, rows_, hovered_, glist_row_at(point.x, point.y), [this](int r) { RepaintRow(r); });
}

// The base handler goes first so that the scroll bar's new position is the one copied to LST_TOP,
// from which the rows are then rewritten.
void GunListClient::EvVScroll(UINT scrollCode, UINT thumbPos, HWND ctl) {
  TWindow::EvVScroll(scrollCode, thumbPos, ctl);
  LST_TOP = uint16_t(scroll_->GetPosition());
  loop_rewrite();
}

void GunListClient::EvPaletteChanged(HWND changer) {
  DefaultProcessing();
  RepaintOnPaletteChanged(*this, changer);
}

bool GunListClient::EvQueryNewPalette() { return RepaintOnQueryNewPalette(*this); }

// ---- the frame ------------------------------------------------------------------------

GunListPalette::GunListPalette(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                               int captionHeight, bool popupPalette, TModule* module)
    : ReportFrame(GunListPal, GunListPalFlag, &GunListPalPos, GLIST_CLIENT, parent, title,
                  client ? client : new GunListClient(nullptr, ""), shrinkToClient, captionHeight, popupPalette,
                  module) {}

// The flag and pointer are cleared before EndCommand, so whatever ends the command no longer finds
// this report. The pointer is left alone if it already names another report.
GunListPalette::~GunListPalette() {
  Destroy();
  GunListPalFlag = 0;
  if (GunListPal == this) GunListPal = nullptr;
  EndCommand();
}

// Gives null when the frame was built around a client of another type, which the constructor
// allows.
GunListClient* GunListPalette::Client() const { return dynamic_cast<GunListClient*>(GetClientWindow()); }
