// The field battle's board: the 7 x 8 grid drawn isometrically onto the battle
// canvas, with two layers of pieces and markers per cell. Layer 0 holds the
// units, layer 1 what is shown over them for a moment (the blows of a combat).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/geometry.h"

class BitMap8;
class R7BitMap;
class TModule;

// Picture kinds of a piece: 0 a unit that has not acted, 1 one that has, 2 a
// confused unit, 4 the plain piece; 5..12 the blows of the guns, the attack and
// the charge (each three frames).
inline constexpr int PK_READY = 0, PK_ACTED = 1, PK_CONFUSED = 2, PK_PLAIN = 4, PK_GUNS0 = 5, PK_GUNS1 = 6,
                     PK_ATTACK0 = 7, PK_ATTACK1 = 8, PK_CHARGE0 = 9, PK_CHARGE0_DETACHED = 10, PK_CHARGE1 = 11,
                     PK_CHARGE1_DETACHED = 12;

class McAfp {
 public:
  static constexpr int kLayers = 2, kRows = 7, kCols = 8;
  static constexpr int kPieceW = 90, kPieceH = 62;
  static constexpr int kMarkerW = 90, kMarkerH = 45;
  static constexpr int kPlacementDrop = 74;  // the placement view stands this much lower
  static constexpr int kTopLine = 68;        // pieces are cut above this line in the field view

  struct Cell {
    int32_t code = -1, kind = -1, frame = -1, marker = -1;
  };

  // Loads every piece, marker and blow picture; throws when one is missing.
  McAfp(TModule* module, R7BitMap* canvas);
  ~McAfp();
  McAfp(const McAfp&) = delete;
  McAfp& operator=(const McAfp&) = delete;

  int SetMode(int mode);  // 0 field view, 1 placement view; returns the old mode
  int GetMode() const { return mode_; }
  TRect EntryPiece(int layer, int row, int col, int code, int kind, int frame, int marker);
  TRect EntryMarker(int layer, int row, int col, int marker);
  // how: 1 the piece, 2 the marker, 3 both.
  TRect ErasePiece(int layer, int row, int col, int how);
  TRect AllEraseEntry(int layer, int how);
  void Display();
  int GetUnitNum(int layer, int x, int y) const;  // 255 when no piece is hit
  int GetPieceXyNum(int x, int y, int& row, int& col) const;
  void GetXyPos(int row, int col, int& x, int& y) const;
  const Cell& CellAt(int layer, int row, int col) const { return cells_[layer][row][col]; }

  // The table position of the cell (row, col): top-left corner of its piece.
  static TPoint UnitPos(int row, int col) { return {320 + 44 * row - 44 * col, 38 + 22 * row + 22 * col}; }
  // The picture of a piece, null when there is none for it.
  const BitMap8* PiecePicture(int code, int kind, int frame) const;

 private:
  static bool OnBoard(int layer, int row, int col) {
    return layer >= 0 && layer < kLayers && row >= 0 && row < kRows && col >= 0 && col < kCols;
  }
  int Drop() const { return mode_ == 1 ? kPlacementDrop : 0; }
  void PutPiece(int row, int col, const Cell& cell);
  const BitMap8* Picture(int id) const;

  R7BitMap* canvas_;
  int mode_ = 0;
  Cell cells_[kLayers][kRows][kCols];
  struct Loaded;
  std::unique_ptr<Loaded> pics_;
};
