// The field battle's board: the isometric 7 x 8 grid of pieces and markers the
// battle window composes onto its canvas, and the general panels the field's
// windows draw.
#pragma once
#include <cstdint>

#include "platform/geometry.h"

class R7BitMap;
class TDC;

class McAfp {
 public:
  static constexpr int kLayers = 2, kRows = 7, kCols = 8;
  explicit McAfp(R7BitMap* canvas);

  int SetMode(int mode);  // 0 field view, 1 placement view (74 pixels lower); the old mode
  int GetMode() const { return mode_; }
  TRect EntryPiece(int layer, int row, int col, int code, int kind, int frame, int marker);
  TRect EntryMarker(int layer, int row, int col, int marker);
  // how: 1 the piece, 2 the marker, 3 both.
  TRect ErasePiece(int layer, int row, int col, int how);
  TRect AllEraseEntry(int layer, int how);
  void Display();
  // The unit code of the cell under the canvas point, 255 when none.
  int GetUnitNum(int layer, int x, int y) const;
  // The cell under the canvas point (-1, -1 when none); row + 7 * column.
  int GetPieceXyNum(int x, int y, int& row, int& col) const;
  // The cell's top-left corner on the canvas; (0, 0) outside the board.
  void GetXyPos(int row, int col, int& x, int& y) const;

  struct Cell {
    int32_t code = -1, kind = -1, frame = -1, marker = -1;
  };
  const Cell& At(int layer, int row, int col) const { return cells_[layer][row][col]; }

 private:
  static bool Inside(int layer, int row, int col);
  R7BitMap* canvas_;
  int mode_ = 0;
  Cell cells_[kLayers][kRows][kCols];
};

// One general's panel at (x, y): mode 0 for the posting (reserve or posted),
// any other mode for the force lists (acted or not).
void disp_busyo_panel(TDC& dc, int x, int y, int side, int entry, int mode);
// The side's 12 general panels, 4 across and 3 down, 127 and 68 pixels apart.
void disp_buslst_wind(TDC& dc, int x, int y, int side, int mode);
