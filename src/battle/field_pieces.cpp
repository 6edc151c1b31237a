// The pieces of the field battle: each unit's piece from its state, what the
// fog hides, the short animations of a combat, and the board kept in step
// with the grid.
#include <cstring>

#include "battle/battle_board.h"
#include "battle/battle_client.h"
#include "battle/field_view.h"
#include "platform/msgbox.h"

namespace {
constexpr uint8_t kEnemyDetached = 128 + UNIT_DETACHED;
constexpr int kAnimaTicks = 3;

bool side0_at(const uint8_t (&grid)[SJM_ROWS][SJM_COLS], int r, int c) {
  return r >= 0 && r < SJM_ROWS && c >= 0 && c < SJM_COLS && grid[r][c] < 128;
}
}  // namespace

bool piece_shown(const uint8_t (&grid)[SJM_ROWS][SJM_COLS], int r, int c) {
  const uint8_t code = grid[r][c];
  if (code < 128) return true;
  // In clear weather each enemy is shown but the detached unit; in fog the detached unit is judged
  // by its neighbours like the rest.
  if (code != kEnemyDetached && TENKI != TENKI_FOG) return true;
  if (TENKI != TENKI_FOG) return false;  // the enemy's detached unit keeps out of sight
  if (c >= SJM_COLS - 1) return false;
  // In fog an enemy is seen only from the next column, straight or diagonally. One at row 1,
  // column 3 is revealed by side 0 at (1, 4) or (2, 4), but not at (0, 4), as the diagonals stay
  // within rows 1..5.
  return side0_at(grid, r, c + 1) || (r >= 2 && side0_at(grid, r - 1, c + 1)) ||
         (r <= 4 && side0_at(grid, r + 1, c + 1));
}

// The bounds are exclusive: 80 gives frame 4 and 81 gives frame 5.
int spirit_frame(int spirit) {
  if (spirit > 80) return 5;
  if (spirit > 70) return 4;
  if (spirit > 60) return 3;
  if (spirit > 50) return 2;
  if (spirit > 40) return 1;
  return 0;
}

void BattleClient::repaint(const TRect& r) {
  if (IsWindow() && !r.IsEmpty()) InvalidateRect(r, false);
}

// Does not ask piece_shown: display_all_butai has already done so, and ride_off draws its unit
// regardless of fog.
void BattleClient::display_butai(int row, int col, uint8_t code, int layer) {
  if (board == nullptr) return;
  const int s = code / 128, k = code % 128;
  int kind = PK_READY, frame = 5;
  const BS_DATA* g = s < 2 && k < BT_MAX ? unit_leader(s, k) : nullptr;
  if (g == nullptr) {
    ::MessageBox(GetHandle(), "bs_code == 0xff", "display butai", MB_OK);
  } else {
    // An ExOption other than -1 overrides the kind that the acted flag would give.
    kind = ExOption[s][k] != -1 ? ExOption[s][k] : (g->acted ? PK_ACTED : PK_READY);
    frame = spirit_frame(g->spirit);
  }
  repaint(board->EntryPiece(layer, row, col, code, kind, frame, -1));
}

void BattleClient::display_butai(int layer, int row, int col, uint8_t code, int kind, int frame, int marker) {
  if (K_LEVEL == 0 || code == BT_NONE || board == nullptr) return;
  if (row < 0 || row >= SJM_ROWS || col < 0 || col >= SJM_COLS) return;
  // The rule of the grid, for this code standing in this cell.
  uint8_t grid[SJM_ROWS][SJM_COLS];
  // The code is put into a copy of the grid, so visibility can be judged for a cell where SJM does
  // not hold the unit.
  std::memcpy(grid, SJM, sizeof grid);
  grid[row][col] = code;
  if (!piece_shown(grid, row, col)) return;
  repaint(board->EntryPiece(layer, row, col, code, kind, frame, marker));
}

void BattleClient::erase_butai(int row, int col, uint8_t, int layer) {
  if (board == nullptr) return;
  repaint(board->ErasePiece(layer, row, col, 3));
}

uint8_t BattleClient::get_butai(int x, int y) const {
  return board == nullptr ? BT_NONE : uint8_t(board->GetUnitNum(0, x, y));
}

// Plays one combat on the board and blocks through kmsg_wait while it runs. Units are taken from
// BT, and the grid SJM is not changed; the closing display_all_butai puts the pieces back from it.
void BattleClient::BattleAnima(int side, int unit, int tside, int tunit, int kind) {
  if (kind < 0 || kind > 2 || board == nullptr || side < 0 || side > 1 || tside < 0 || tside > 1 ||
      unit < 0 || unit >= BT_MAX || tunit < 0 || tunit >= BT_MAX) {
    kmsg_wait();
    return;
  }
  const BT_DATA a = BT[side][unit], t = BT[tside][tunit];
  const uint8_t code = unit_code(side, unit), tcode = unit_code(tside, tunit);
  const bool detached = unit == UNIT_DETACHED;
  auto blows = [&](int layer, int effect) {
    // Four blows of 3 ticks each, after the attacker's opening 3, make 15 ticks. EntryPiece is
    // called directly, so the target appears even in fog.
    for (int frame : {2, 1, 2, 1}) {
      repaint(board->EntryPiece(layer, t.row, t.col, tcode, effect, frame, -1));
      kmsg_wait(kAnimaTicks);
    }
  };
  if (kind == 0) {
    const int effect = side == 0 ? PK_ATTACK0 : PK_ATTACK1;
    repaint(board->EntryPiece(0, a.row, a.col, code, effect, 0, -1));
    kmsg_wait(kAnimaTicks);
    repaint(board->ErasePiece(0, a.row, a.col, 1));
    // The blows go on layer 1, so the target's own piece stays on layer 0 beneath them.
    blows(1, effect);
    repaint(board->ErasePiece(1, t.row, t.col, 1));
  } else if (kind == 1) {
    const int effect = side == 0 ? (detached ? PK_CHARGE0_DETACHED : PK_CHARGE0)
                                 : (detached ? PK_CHARGE1_DETACHED : PK_CHARGE1);
    repaint(board->EntryPiece(0, a.row, a.col, code, effect, 0, -1));
    kmsg_wait(kAnimaTicks);
    repaint(board->ErasePiece(0, a.row, a.col, 1));
    // These blows use layer 0 itself, so the target's piece has to leave first.
    repaint(board->ErasePiece(0, t.row, t.col, 1));
    blows(0, effect);
    repaint(board->ErasePiece(0, t.row, t.col, 1));  // the last blow goes, even where the fog hides the unit
  } else {
    const int effect = side == 0 ? PK_GUNS0 : PK_GUNS1;
    // The shooter goes through the visibility test, so one hidden by fog is not given away, and it
    // stays in place during the blows.
    display_butai(0, a.row, a.col, code, effect, 0, -1);
    kmsg_wait(kAnimaTicks);
    blows(0, effect);
    repaint(board->ErasePiece(0, a.row, a.col, 1));
    repaint(board->ErasePiece(0, t.row, t.col, 1));
  }
  display_all_butai();
}

void BattleClient::erase_all_butai() {
  if (K_LEVEL == 0) return;
  // Works from SJM_OLD, the grid as last drawn, because SJM may already hold the new places.
  for (int c = SJM_COLS - 1; c >= 0; --c)
    for (int r = 0; r < SJM_ROWS; ++r)
      if (SJM_OLD[r][c] != BT_NONE && piece_shown(SJM_OLD, r, c)) erase_butai(r, c, SJM_OLD[r][c], 0);
}

void BattleClient::display_all_butai() {
  if (K_LEVEL == 0) return;
  for (int c = 0; c < SJM_COLS; ++c)
    for (int r = 0; r < SJM_ROWS; ++r)
      if (SJM[r][c] != BT_NONE && piece_shown(SJM, r, c)) display_butai(r, c, SJM[r][c], 0);
  // Recorded after the drawing: the next move_all_butai compares with this copy and erases by it.
  std::memcpy(SJM_OLD, SJM, sizeof SJM_OLD);
}

void BattleClient::move_all_butai(int force) {
  if (K_LEVEL == 0) return;
  // An unchanged grid is not redrawn unless force is 1, which suits changes that SJM does not
  // show, such as an acted flag.
  if (force != 1 && std::memcmp(SJM, SJM_OLD, sizeof SJM) == 0) return;
  erase_all_butai();
  display_all_butai();
}

void BattleClient::draw_field() {
  if (K_LEVEL == 0) return;
  display_all_butai();
  for (int k = 0; k < FRONT_UNITS; ++k) {
    disp_butai_panel(0, k);
    disp_butai_panel(1, k);
  }
}

void BattleClient::ride_off(int side) {
  const BT_DATA d = BT[side][UNIT_DETACHED];
  if (d.row >= SJM_ROWS || d.col >= SJM_COLS) return;
  // The cell is emptied only if it still holds this unit, and before the display test, so the grid
  // is right without a board too.
  if (SJM[d.row][d.col] == unit_code(side, UNIT_DETACHED)) SJM[d.row][d.col] = BT_NONE;
  if (K_LEVEL == 0 || board == nullptr) return;
  const uint8_t code = unit_code(side, UNIT_DETACHED);
  const int edge = side == 0 ? SJM_COLS - 1 : 0, step = side == 0 ? 1 : -1;
  // Side 0 rides toward the last column and side 1 toward column 0. The loop stops with the piece
  // on the edge, and the erase after it removes that one; a unit already on the edge skips the
  // loop.
  for (int c = d.col; c != edge; c += step) {
    erase_butai(d.row, c, code, 0);
    display_butai(d.row, c + step, code, 0);
  }
  erase_butai(d.row, edge, code, 0);
}
