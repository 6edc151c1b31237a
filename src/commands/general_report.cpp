// The general list report window.
#include "commands/general_report.h"

#include <cstring>

#include "screen/palette_group.h"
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

// Draws the general report and turns clicks and scrolling into list actions. busyo_rep_lines makes
// the row texts from the global LST, starting at LST_TOP, and disp_busyo_rep hands them to the
// client of BListPal, which stores and repaints each row. Header clicks sort LST and note the
// order in SORT_TYPE. A reversed list is not sorted again but read from its end, so drawing,
// scrolling and row clicks must agree on the reversed bit. SetListMax has to come before the
// window is created, because SetupWindow takes the scroll range from it.
BListPalette* BListPal = nullptr;

// The last figure picks the sort in busyo_sort_of and does not follow the column order: the eighth
// column has code 7, the ninth code 5. A column with code -1 ignores clicks.
const BListHeader BLIST_HEADER[BLIST_HEADERS] = {
    {"番号", 8, 32, 257, -1, -1},      {"武将名", 48, 112, 259, 260, SORT_NAME},
    {"年齢", 164, 24, 261, 262, 0},    {"忠誠", 188, 24, 263, 264, 1},
    {"軍事", 212, 24, 265, 266, 2},    {"知謀", 236, 24, 267, 268, 3},
    {"政治", 260, 24, 269, 270, 4},    {"俸禄", 288, 32, 271, 272, 7},
    {"兵士", 328, 32, 273, 274, 5},    {"鉄砲", 368, 32, 275, 276, 6},
    {"国", 408, 48, 277, 278, 8},      {"城", 464, 48, 279, 280, 9},
    {"軍団", 520, 48, 281, 282, SORT_GUNDAN}, {"身上", 576, 32, 283, 284, SORT_SHINZYOU},
};

// Right and bottom are the last pixels inside the row: row 14 runs from y 388 to 409, and row 20
// gives the same rectangle.
void blist_row_rect(int row, TRect& r) {
  if (row > BLIST_ROWS - 1) row = BLIST_ROWS - 1;
  if (row < 0) row = 0;
  r = TRect(BLIST_ROW_LEFT, BLIST_ROW_TOP + BLIST_ROW_PITCH * row, BLIST_ROW_RIGHT,
            BLIST_ROW_BOTTOM + BLIST_ROW_PITCH * row);
}

int blist_row_at(int x, int y) { return report_row_at(BLIST_ROWS, blist_row_rect, x, y); }

// Without bit 1 no text is built and *shown becomes 0; with it but no open report, *shown is still
// counted.
void disp_busyo_rep(int count, uint8_t* shown, uint8_t flags) {
  char lines[BLIST_ROWS][BLIST_TEXT] = {};
  busyo_rep_lines(count, flags, lines, shown);
  if (!(flags & 0x02)) return;
  BListClient* c = BListPal ? BListPal->Client() : nullptr;
  if (!c) return;
  for (int i = 0; i < BLIST_ROWS; ++i) c->Item(i, lines[i]);
}

// ---- the client -----------------------------------------------------------------------

BListClient::BListClient(TWindow* parent, const char* title, TModule* module) : TWindow(parent, title, module) {
  scroll_ = new MScrollBar(this, BLIST_SCROLL_ID, BLIST_SCROLL.left, BLIST_SCROLL.top, BLIST_SCROLL.Width(),
                           BLIST_SCROLL.Height(), false);
  for (int i = 0; i < BLIST_HEADERS; ++i) {
    const BListHeader& h = BLIST_HEADER[i];
    headers_[i] = new MButton(this, BLIST_HEADER_ID + i, h.caption, h.x, BLIST_HEADER_Y, h.w, BLIST_HEADER_H);
    // The button type is a number within the style bits, not a flag, so the old type is cleared
    // first. Owner drawing brings WM_DRAWITEM to WindowProc.
    headers_[i]->Attr.Style = (headers_[i]->Attr.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  }
  load_report_pictures(pictures_, 2, BLIST_PICTURE, BLIST_PICTURE_FAIL);
}

BListClient::~BListClient() {
  // The window goes first, so that no paint can reach a picture already freed.
  Destroy();
  free_report_pictures(pictures_, 2);
}

void BListClient::RepaintRow(int row) {
  TRect r;
  blist_row_rect(row, r);
  repaint_report_row(*this, created_, r);
}

void BListClient::Item(int row, const char* text) {
  // This check must stay ahead of the copy, since strcpy has no bound and a row holds BLIST_TEXT
  // bytes.
  if (!report_line_fits(row >= 0 && row < BLIST_ROWS, text, BLIST_TEXT, BLIST_ITEM_ERROR)) return;
  std::strcpy(rows_[row].text, text);
  RepaintRow(row);
}

void BListClient::disp_busyo_rep(bool reversed) {
  // last_ + 1 is the count given to SetListMax. An empty list also gives 1, but its first entry
  // holds no general, so the rows still come out empty.
  uint8_t shown = 0;
  ::disp_busyo_rep(last_ + 1, &shown, reversed ? 0x82 : 0x02);
}

// A new column sorts forwards; the same column again only flips the reversed bit. Three clicks on
// the military header give 0x02, 0x82 and 0x02, with one sort.
void BListClient::HeaderClicked(int id) {
  const int h = id - BLIST_HEADER_ID;
  if (h < 0 || h >= BLIST_HEADERS || BLIST_HEADER[h].code < 0) return;
  const uint8_t code = uint8_t(BLIST_HEADER[h].code);
  if ((SORT_TYPE & 0x0F) != code) {
    if (auto sort = busyo_sort_of(code)) sort();
    SORT_TYPE = code;
    disp_busyo_rep(false);
  } else if (SORT_TYPE & SORT_REVERSED) {
    SORT_TYPE = code;
    disp_busyo_rep(false);
  } else {
    SORT_TYPE = code | SORT_REVERSED;
    disp_busyo_rep(true);
  }
}

void BListClient::RowClicked(int row) {
  const int shownIndex = LST_TOP + row;
  // Must mirror the index in busyo_rep_lines: with 20 generals, LST_TOP 5 and row 2, the reversed
  // index is 19 - 7 = 12.
  const int index = (SORT_TYPE & SORT_REVERSED) ? last_ - shownIndex : shownIndex;
  // The report may be closed while the castle blinks, and another opened since.
  const WindowRef frame(BListPal);
  // An empty row can give an index outside LST, even a negative one when reversed. The map then
  // stays put, but the report still closes.
  const uint16_t g = index >= 0 && index < LST_ROWS ? LST[index].id : NONE16;
  if (valid_general(g) && valid_corps(B[g].corps) && valid_castle(G[B[g].corps].castle)) {
    const uint16_t castle = G[B[g].corps].castle;
    kuni_change(siro_to_kuni(castle));
    if (TWindow* f = frame.Get()) f->ShowWindow(SW_HIDE);
    if (SubMapC) SubMapC->BlinkSiro(castle);
  }
  // Closing can take this client with it, so nothing may follow that uses its members.
  if (TWindow* f = frame.Get(); f && f == BListPal) close_report(f);
}

void BListClient::SetupWindow() {
  TWindow::SetupWindow();
  created_ = true;
  // The range ends at the last general, not the last full page, so that general can be scrolled up
  // to the top row.
  scroll_->SetRange(0, last_);
  scroll_->SetPosition(0);
  scroll_->LineMagnitude = 1;
  scroll_->PageMagnitude = BLIST_ROWS;
}

bool BListClient::EvEraseBkgnd(TDC& dc) {
  TWindow::EvEraseBkgnd(dc);
  DisplayCommonBg(dc, GetClientRect());
  return true;
}

void BListClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  RealizeGlobalPalette(dc);
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  const TBrush black(TColor::Black);
  for (int i = 0; i < BLIST_ROWS; ++i) {
    TRect r;
    blist_row_rect(i, r);
    const bool hot = rows_[i].hot;
    if (BitMap8* p = pictures_[hot ? 1 : 0])
      p->Display(dc, 0, 0, p->Width() - 1, p->Height() - 1, r.left, r.top, r.right, r.bottom);
    // FrameRect leaves out the right and bottom edge, while the row rectangle includes them; hence
    // the added 1.
    dc.FrameRect(TRect(r.left, r.top, r.right + 1, r.bottom + 1), black);
    dc.SetTextColor(hot ? TColor::White : TColor::Black);
    dc.TextOut(r.left + BLIST_TEXT_DX, r.top + BLIST_TEXT_DY, rows_[i].text);
  }
}

void BListClient::EvLButtonUp(UINT modKeys, const TPoint& point) {
  TWindow::EvLButtonUp(modKeys, point);
  const int row = blist_row_at(point.x, point.y);
  if (row >= 0) RowClicked(row);
}

void BListClient::EvMouseMove(UINT modKeys, const TPoint& point) {
  TWindow::EvMouseMove(modKeys, point);
  hover_report_row(modKeys, rows_, hovered_, blist_row_at(point.x, point.y), [this](int r) { RepaintRow(r); });
}

void BListClient::EvVScroll(UINT scrollCode, UINT thumbPos, HWND ctl) {
  TWindow::EvVScroll(scrollCode, thumbPos, ctl);
  // Read only after the base handler has run, so that the bar has already taken its new position.
  LST_TOP = uint16_t(scroll_->GetPosition());
  disp_busyo_rep((SORT_TYPE & SORT_REVERSED) != 0);
}

void BListClient::EvPaletteChanged(HWND changer) {
  DefaultProcessing();
  RepaintOnPaletteChanged(*this, changer);
}

bool BListClient::EvQueryNewPalette() { return RepaintOnQueryNewPalette(*this); }

LRESULT BListClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  const int h = int(id) - BLIST_HEADER_ID;
  if (notifyCode == BN_CLICKED && h >= 0 && h < BLIST_HEADERS) {
    HeaderClicked(int(id));
    return 0;
  }
  return TWindow::EvCommand(id, ctl, notifyCode);
}

LRESULT BListClient::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    const int h = int(wp) - BLIST_HEADER_ID;
    if (h >= 0 && h < BLIST_HEADERS)
      draw_button_face(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp), BLIST_HEADER[h].face, BLIST_HEADER[h].faceDown);
    return 1;
  }
  return TWindow::WindowProc(msg, wp, lp);
}

// ---- the frame ------------------------------------------------------------------------

BListPalette::BListPalette(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                           int captionHeight, bool popupPalette, TModule* module)
    : ReportFrame(BListPal, BListPalFlag, &BListPalPos, BLIST_CLIENT, parent, title,
                  client ? client : new BListClient(nullptr, ""), shrinkToClient, captionHeight, popupPalette,
                  module) {}

BListPalette::~BListPalette() {
  Destroy();
  BListPalFlag = 0;
  // Another report may have been opened by now, and its pointer must survive.
  if (BListPal == this) BListPal = nullptr;
  EndCommand();
}

BListClient* BListPalette::Client() const { return dynamic_cast<BListClient*>(GetClientWindow()); }
