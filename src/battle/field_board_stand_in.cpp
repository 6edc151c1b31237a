// The field board until its pictures exist: the grid's geometry and layers,
// the pieces drawn as plain boxes in the board's basic colours, the unit
// panels' texts and the general panels in solid colours. The field windows
// and the player's turn rely only on the calls, not on the look.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/battle_client.h"
#include "battle/field_board.h"
#include "platform/gfx/gdi.h"
#include "ui/r7bitmap.h"
#include "world/queries.h"
#include "world/text.h"

namespace {
// Keeps the code, kind, frame and marker of two layers of cells and paints them when Display is
// called. The entry and erase calls change this store and return the rectangle to repaint, which
// BattleClient's drawing methods pass to InvalidateRect. One projection, cell_xy, serves painting,
// rectangles and hit tests, so a click finds the piece where it was painted. SJM_OLD holds the
// grid as last drawn; move_all_butai compares it with SJM, erases by the old grid and draws by the
// new one. The general panels are painted straight onto a TDC and do not touch the board.
constexpr int kModeDrop = 74;  // the placement view lies lower
constexpr int kPanelW = 127, kPanelH = 68, kPanelStepX = 127, kPanelStepY = 68;
constexpr TColor kLightRed{255, 0, 0};

// One row further is 44 right and 22 down, one column further 44 left and 22 down. Cell (0, 0) is
// at (320, 38), cell (2, 3) at (276, 148). The placement view's drop is not included; callers that
// need it add it.
void cell_xy(int row, int col, int& x, int& y) {
  x = 320 + 44 * row - 44 * col;
  y = 38 + 22 * row + 22 * col;
}

// An empty rectangle is skipped rather than merged, since its zero corner would stretch the union
// to the canvas origin.
TRect unite(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The font is made on the first call and shared by later ones.
const TFont& panel_font() {
  static const TFont f(kFaceFixedGothic, 12);
  return f;
}
}  // namespace

// ---- the board -----------------------------------------------------------------------------

McAfp::McAfp(R7BitMap* canvas) : canvas_(canvas) {}

bool McAfp::Inside(int layer, int row, int col) {
  return layer >= 0 && layer < kLayers && row >= 0 && row < kRows && col >= 0 && col < kCols;
}

// Entered pieces stay as they are; the mode changes where they are painted, hit and reported for
// repainting. The old mode is returned so that a caller can put it back.
int McAfp::SetMode(int mode) {
  const int old = mode_;
  mode_ = mode;
  return old;
}

// Stores the marker without painting. A value outside 0..2 removes the marker. The second
// rectangle is the first one moved down by 74: 17 + 74 = 91 and 62 + 74 = 136.
TRect McAfp::EntryMarker(int layer, int row, int col, int marker) {
  if (!Inside(layer, row, col)) return {};
  cells_[layer][row][col].marker = marker >= 0 && marker <= 2 ? marker : -1;
  int x, y;
  cell_xy(row, col, x, y);
  if (mode_ == 0) return {x - 23, y + 17, x + 67, y + 62};
  if (mode_ == 1) return {x - 23, y + 91, x + 67, y + 136};
  return {x, y, x + 90, y + 45};
}

// A kind or frame out of range leaves the cell's former piece in place, yet the marker is still
// replaced and the rectangle returned. Unit kinds take frames 0..5, effect kinds 5..12 take frames
// 0..2.
TRect McAfp::EntryPiece(int layer, int row, int col, int code, int kind, int frame, int marker) {
  if (!Inside(layer, row, col)) return {};
  const bool unitKind = kind == 0 || kind == 1 || kind == 2 || kind == 4;
  const bool effectKind = kind >= 5 && kind <= 12;
  if (code != -1 && ((unitKind && frame >= 0 && frame <= 5) || (effectKind && frame >= 0 && frame <= 2))) {
    Cell& c = cells_[layer][row][col];
    c.code = code, c.kind = kind, c.frame = frame;
  }
  const TRect m = EntryMarker(layer, row, col, marker);
  int x, y;
  cell_xy(row, col, x, y);
  const int drop = mode_ == 1 ? kModeDrop : 0;
  // The union comes to x - 23 .. x + 90 in both views, the same area ErasePiece reports, so an
  // erased piece leaves no edge unrepainted.
  return unite(m, {x, y + drop, x + 90, y + drop + 62});
}

TRect McAfp::ErasePiece(int layer, int row, int col, int how) {
  if (!Inside(layer, row, col)) return {};
  Cell& c = cells_[layer][row][col];
  // how is a bit mask: bit 1 clears the piece, bit 2 the marker. The rectangle covers both
  // whichever is cleared.
  if (how & 1) c.code = c.kind = c.frame = -1;
  if (how & 2) c.marker = -1;
  int x, y;
  cell_xy(row, col, x, y);
  const int drop = mode_ == 1 ? kModeDrop : 0;
  return {x - 23, y + drop, x + 90, y + drop + 62};
}

// In the field view the union over the whole board is (-11, 38) to (674, 386). A layer outside the
// board yields an empty rectangle.
TRect McAfp::AllEraseEntry(int layer, int how) {
  TRect all;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) all = unite(all, ErasePiece(layer, r, c, how));
  return all;
}

// Paints over what the canvas holds and clears nothing first, so an erased piece disappears only
// once the canvas below has been redrawn. Modes other than 0 and 1 paint nothing.
void McAfp::Display() {
  if (canvas_ == nullptr || (mode_ != 0 && mode_ != 1)) return;
  const int drop = mode_ == 1 ? kModeDrop : 0;
  for (int col = 0; col < kCols; ++col)
    for (int row = 0; row < kRows; ++row) {
      int x, y;
      cell_xy(row, col, x, y);
      const int top = y + 25 + drop;
      canvas_->box(x, top, x + 39, top + 25, kBasicBlack);
      for (int layer = 0; layer < kLayers; ++layer) {
        const Cell& c = cells_[layer][row][col];
        if (c.marker >= 0) {
          // Target selection enters 0 for the acting unit, 1 for a target and 2 for a cell fired
          // at through the fog.
          const int colour = c.marker == 0 ? kBasicGreen : c.marker == 1 ? kBasicRed : kBasicCyan;
          for (int k = 0; k < 3; ++k) canvas_->box(x - 2 - k, top - 2 - k, x + 41 + k, top + 27 + k, colour);
        }
        if (c.code < 0) continue;
        int colour = c.code == 100 ? kBasicYellow : c.code >= 128 ? kBasicRed : kBasicBlue;
        if (c.kind >= 5) colour = kBasicWhite;
        // Kind 1, a unit that has acted, gets a black body and keeps its side's colour in the
        // frame.
        canvas_->boxf(x + 4, top + 3, x + 35, top + 22, c.kind == 1 ? kBasicBlack : colour);
        canvas_->box(x + 4, top + 3, x + 35, top + 22, colour);
        // The spirit frame as a row of pips.
        for (int f = 0; f <= c.frame && c.kind < 5; ++f) canvas_->boxf(x + 7 + 5 * f, top + 17, x + 9 + 5 * f, top + 19, kBasicWhite);
      }
    }
}

// The hit area is the cell's drawn box, 40 x 26 pixels with its edges. Boxes of different cells do
// not overlap, so the scan order does not affect the result, and a click in a gap finds no cell.
// In the field view (280, 180) lies in cell (2, 3) and gives 2 + 7 * 3 = 23.
int McAfp::GetPieceXyNum(int x, int y, int& row, int& col) const {
  const int drop = mode_ == 1 ? kModeDrop : 0;
  for (int c = kCols - 1; c >= 0; --c)
    for (int r = 0; r < kRows; ++r) {
      int cx, cy;
      cell_xy(r, c, cx, cy);
      if (x >= cx && x <= cx + 39 && y >= cy + 25 + drop && y <= cy + 50 + drop) {
        row = r, col = c;
        return r + 7 * c;
      }
    }
  row = col = -1;
  // This is the same formula for the cell (-1, -1): -1 + 7 * -1.
  return -8;
}

int McAfp::GetUnitNum(int layer, int x, int y) const {
  int r, c;
  GetPieceXyNum(x, y, r, c);
  // The row must be tested before the cell is read, as a miss leaves -1 in both indices.
  if (r < 0 || layer < 0 || layer >= kLayers) return 255;
  const int code = cells_[layer][r][c].code;
  return code < 0 ? 255 : code;
}

void McAfp::GetXyPos(int row, int col, int& x, int& y) const {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) {
    x = y = 0;
    return;
  }
  cell_xy(row, col, x, y);
}

// ---- the battle client's pieces and panels --------------------------------------------------

int BattleClient::get_butai(int x, int y) { return board ? board->GetUnitNum(0, x, y) : 255; }

namespace {
bool shown(const uint8_t (&grid)[SJM_ROWS][SJM_COLS], int r, int c) {
  const uint8_t code = grid[r][c];
  if (code == BT_NONE) return false;
  if (code < 128) return true;
  // Outside fog the enemy's detached unit stays hidden. In fog it falls under the same neighbour
  // test as the other enemy units.
  if (code == 128 + UNIT_DETACHED && TENKI != TENKI_FOG) return false;
  if (TENKI != TENKI_FOG) return true;
  auto own = [&](int rr, int cc) { return rr >= 0 && rr < SJM_ROWS && cc < SJM_COLS && grid[rr][cc] < 128; };
  // In fog an enemy is seen from the column behind it on the player's side: one at (3, 4) shows if
  // a player's unit stands at (2, 5), (3, 5) or (4, 5). The row limits keep rows 0 and 6 out of
  // the diagonal looks.
  return (c < 7 && own(r, c + 1)) || (r >= 2 && own(r - 1, c + 1)) || (r <= 4 && own(r + 1, c + 1));
}
}  // namespace

void BattleClient::display_butai(int row, int col, uint8_t code, int layer) {
  if (!board || K_LEVEL == 0) return;
  const int side = code / 128, unit = code % 128;
  const BS_DATA* g = unit < BT_MAX ? unit_leader(side, unit) : nullptr;
  int kind = 0, frame = 5;
  if (g != nullptr) {
    // An ExOption other than -1 overrides the acted look, as when gunfire throws a unit into
    // confusion.
    kind = ExOption[side][unit] != -1 ? ExOption[side][unit] : g->acted ? 1 : 0;
    const int sp = g->spirit;
    // Spirit 65 gives frame 3, which Display paints as four pips; 40 or less still gives one.
    frame = sp > 80 ? 5 : sp > 70 ? 4 : sp > 60 ? 3 : sp > 50 ? 2 : sp > 40 ? 1 : 0;
  }
  // The marker argument -1 means that redrawing a unit also removes a marker from its cell.
  const TRect r = board->EntryPiece(layer, row, col, code, kind, frame, -1);
  if (IsWindow()) InvalidateRect(r, false);
}

void BattleClient::erase_butai(int row, int col, int layer) {
  if (!board) return;
  const TRect r = board->ErasePiece(layer, row, col, 3);
  if (IsWindow()) InvalidateRect(r, false);
}

void BattleClient::erase_all_butai() {
  for (int c = SJM_COLS - 1; c >= 0; --c)
    for (int r = 0; r < SJM_ROWS; ++r)
      if (shown(SJM_OLD, r, c)) erase_butai(r, c, 0);
}

void BattleClient::display_all_butai() {
  for (int c = 0; c < SJM_COLS; ++c)
    for (int r = 0; r < SJM_ROWS; ++r)
      if (shown(SJM, r, c)) display_butai(r, c, SJM[r][c], 0);
  // Has to follow the erasing, which still needs the former grid.
  std::memcpy(SJM_OLD, SJM, sizeof SJM);
}

void BattleClient::move_all_butai(int force) {
  if (K_LEVEL == 0) return;
  // The comparison sees positions only. A changed spirit or acted flag needs force = 1 to reach
  // the picture.
  if (force == 1 || std::memcmp(SJM, SJM_OLD, sizeof SJM) != 0) {
    erase_all_butai();
    display_all_butai();
  }
}

void BattleClient::disp_butai_panel(int side, int unit) {
  if (K_LEVEL == 0 || unit < 0 || unit >= FRONT_UNITS) return;
  // The enemy's units use panels 0 and up, the player's start at 5, so the player's unit 2 is
  // panel 7.
  const int panel = side == 1 ? unit : unit + 5;
  const BS_DATA* g = unit_leader(side, unit);
  if (g == nullptr) {
    SetButaiPanelText(panel, "", "", "", 0);
  } else {
    const BUSYO_DATA& b = B[g->general];
    char t1[50], t2[50], t3[50];
    std::snprintf(t1, sizeof t1, "%s", busyo_name(g->general).c_str());
    std::snprintf(t2, sizeof t2, "軍 %2d 知 %2d 戦 %3d", b.war / 10, b.intel / 10, int(g->spirit));
    std::snprintf(t3, sizeof t3, "兵士%4d  鉄砲%4d", g->soldiers * 10, g->guns * 10);
    SetButaiPanelText(panel, t1, t2, t3, g->acted ? 1 : 0);
  }
  if (IsWindow()) InvalidateRect({128 * unit, side == 1 ? 0 : 370, 128 * unit + 128, side == 1 ? 68 : 438}, false);
}

void BattleClient::xor_butai_panel(uint8_t code) {
  // Changes no state or text; it just asks for the upper 44 pixels of the panel to be repainted.
  if (code == BT_NONE || code % 128 >= UNIT_DETACHED || !IsWindow()) return;
  const int k = code % 128, y = code >= 128 ? 0 : 356;
  InvalidateRect({128 * k, y, 128 * k + 128, y + 44}, false);
}

// ---- general panels -------------------------------------------------------------------------

void disp_busyo_panel(TDC& dc, int x, int y, int side, int entry, int mode) {
  if (side < 0 || side > 1 || entry < 0 || entry >= BS_MAX) return;
  const BS_DATA& e = BS[side][entry];
  if (e.general == BS_NONE || !valid_general(e.general)) return;
  // The later test wins: a fate of 1 or 2 gives label 7 or 8 in place of the unit, and spirit 0
  // gives 9 whatever the fate.
  int label = e.unit;
  if (e.fate != 0) label = 6 + e.fate;
  if (e.spirit == 0) label = 9;
  const bool light = mode == 0 ? label != UNIT_RESERVE : e.acted != 0;
  const TColor ground = side == 0 ? TColor(0, 0, 96) : TColor(96, 0, 0);
  dc.FillRect(TRect(x, y, x + kPanelW, y + kPanelH), light ? TColor(64, 64, 64) : ground);
  char line[64];
  std::snprintf(line, sizeof line, "%14s %2s", busyo_name(e.general).c_str(), label < 10 ? BUTAI_NAME[label] : "");
  dc.SelectObject(panel_font());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(light ? kLightRed : TColor::White);
  dc.TextOut(x + 8, y + 7, line);
  dc.FillRect(TRect(x + 8, y + 19, x + 121, y + 35), TColor(0, 0, 0));
  // A bar is one pixel wide even at zero, which is why guns and spirit are tested before theirs
  // are drawn. 200 soldiers give 41 pixels.
  dc.FillRect(TRect(x + 9, y + 20, x + 10 + e.soldiers / 5, y + 24), TColor(0, 255, 0));
  if (e.guns) dc.FillRect(TRect(x + 9, y + 25, x + 10 + e.guns / 5, y + 29), TColor(0, 255, 255));
  // The maximum goes down first in red and the present spirit over it in yellow. With 90 of 120
  // left, 31 yellow pixels leave 10 red ones showing.
  dc.FillRect(TRect(x + 9, y + 30, x + 10 + e.spirit_max / 3, y + 34), kLightRed);
  if (e.spirit) dc.FillRect(TRect(x + 9, y + 30, x + 10 + e.spirit / 3, y + 34), TColor(255, 255, 0));
  const BUSYO_DATA& b = B[e.general];
  dc.SetTextColor(TColor::White);
  std::snprintf(line, sizeof line, "軍 %2d 知 %2d 戦 %3d", b.war / 10, b.intel / 10, int(e.spirit));
  dc.TextOut(x + 8, y + 36, line);
  std::snprintf(line, sizeof line, "兵士%4d  鉄砲%4d", e.soldiers * 10, e.guns * 10);
  dc.TextOut(x + 8, y + 50, line);
}

void disp_buslst_wind(TDC& dc, int x, int y, int side, int mode) {
  // WIN_COL is set for the side while its panels are drawn and put back to 1 afterwards.
  WIN_COL = side == 1 ? 2 : 1;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) disp_busyo_panel(dc, x + kPanelStepX * j, y + kPanelStepY * i, side, j + 4 * i, mode);
  WIN_COL = 1;
}
