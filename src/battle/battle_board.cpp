// The field battle's board: where each cell stands, which picture a piece
// shows, and the composing of both layers onto the battle canvas.
#include "battle/battle_board.h"

#include <stdexcept>
#include <vector>

#include "ui/bitmap8.h"
#include "ui/palette.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"

namespace {
// Bitmap resources of the pieces, by picture kind (frames follow on).
constexpr int kSide0Front[3] = {10, 22, 34};   // kinds 0, 1, 2
constexpr int kSide0Detached[3] = {16, 28, 0};  // no confused picture of its own
constexpr int kSide1[3] = {40, 52, 58};
constexpr int kPlainFirst = 72;
constexpr int kMarkerFirst = 64;
constexpr int kBlowFirst[8] = {399, 411, 402, 414, 405, 408, 417, 420};  // kinds 5..12

// Unit kinds and the plain piece have six frames, blows have three; kind 3 has no picture.
bool valid_piece(int code, int kind, int frame) {
  if (code == -1) return false;
  if (kind == 0 || kind == 1 || kind == 2 || kind == 4) return frame >= 0 && frame <= 5;
  if (kind >= 5 && kind <= 12) return frame >= 0 && frame <= 2;
  return false;
}

int piece_resource(int code, int kind, int frame) {
  if (!valid_piece(code, kind, frame)) return 0;
  if (kind >= 5) return kBlowFirst[kind - 5] + frame;
  if (kind == 4) return kPlainFirst + frame;
  // Codes from 128 up use side 1's set, detached or not; on side 0 only code 5 has a set of its
  // own. Code 5, kind 1, frame 3 gives 28 + 3 = 31, while code 5, kind 2 gives 0 and shows
  // nothing.
  const int first = code >= 128 ? kSide1[kind] : (code % 128 == 5 ? kSide0Detached[kind] : kSide0Front[kind]);
  return first == 0 ? 0 : first + frame;
}

std::vector<int> every_resource() {
  std::vector<int> ids;
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 6; ++f) {
      ids.push_back(kSide0Front[k] + f);
      // Without this test the missing set would ask for resources 0 to 5.
      if (kSide0Detached[k]) ids.push_back(kSide0Detached[k] + f);
      ids.push_back(kSide1[k] + f);
    }
  for (int f = 0; f < 6; ++f) ids.push_back(kPlainFirst + f);
  for (int m = 0; m < 3; ++m) ids.push_back(kMarkerFirst + m);
  for (int first : kBlowFirst)
    for (int f = 0; f < 3; ++f) ids.push_back(first + f);
  return ids;
}
}  // namespace

struct McAfp::Loaded {
  // Indexed by resource number. The highest is 420 + 2 = 422, so a higher one needs a larger
  // array.
  std::unique_ptr<BitMap8> by_id[423];
};

McAfp::McAfp(TModule*, R7BitMap* canvas) : canvas_(canvas), pics_(std::make_unique<Loaded>()) {
  for (int id : every_resource()) {
    pics_->by_id[id].reset(LoadPattern(id, GlobalPalette));
    if (!pics_->by_id[id]) throw std::runtime_error("board picture missing");
  }
}

// Defined here because Loaded must be a complete type where pics_ is destroyed.
McAfp::~McAfp() = default;

const BitMap8* McAfp::Picture(int id) const {
  return id > 0 && id < int(std::size(pics_->by_id)) ? pics_->by_id[id].get() : nullptr;
}

const BitMap8* McAfp::PiecePicture(int code, int kind, int frame) const {
  return Picture(piece_resource(code, kind, frame));
}

// The cells stay as they are, but drawing, hit boxes and returned rectangles move with the mode,
// so the caller has to redraw.
int McAfp::SetMode(int mode) {
  const int old = mode_;
  mode_ = mode;
  return old;
}

// Changes only the cell; the rectangle returned is the area to redraw. A marker outside 0 to 2
// clears the stored one.
TRect McAfp::EntryMarker(int layer, int row, int col, int marker) {
  if (!OnBoard(layer, row, col)) return {};
  cells_[layer][row][col].marker = marker >= 0 && marker <= 2 ? marker : -1;
  const TPoint p = UnitPos(row, col);
  if (mode_ == 0) return {p.x - 23, p.y + 17, p.x + 67, p.y + 62};
  // The field view's offsets lowered by kPlacementDrop: 17 + 74 = 91 and 62 + 74 = 136.
  if (mode_ == 1) return {p.x - 23, p.y + 91, p.x + 67, p.y + 136};
  return {p.x, p.y, p.x + 90, p.y + 45};
}

TRect McAfp::EntryPiece(int layer, int row, int col, int code, int kind, int frame, int marker) {
  if (!OnBoard(layer, row, col)) return {};
  // An invalid piece leaves the old one in place while the marker is still set; removing a piece
  // takes ErasePiece.
  if (valid_piece(code, kind, frame)) {
    Cell& c = cells_[layer][row][col];
    c.code = code, c.kind = kind, c.frame = frame;
  }
  const TRect m = EntryMarker(layer, row, col, marker);
  const TPoint p = UnitPos(row, col);
  return m | TRect{p.x, p.y + Drop(), p.x + kPieceW, p.y + Drop() + kPieceH};
}

TRect McAfp::ErasePiece(int layer, int row, int col, int how) {
  if (!OnBoard(layer, row, col)) return {};
  Cell& c = cells_[layer][row][col];
  TRect r{};
  if (how & 1) c.code = c.kind = c.frame = -1;
  // A marker reaches past the piece: its place is repainted with it.
  if (how & 2) r = EntryMarker(layer, row, col, -1);
  const TPoint p = UnitPos(row, col);
  return r | TRect{p.x, p.y + Drop(), p.x + kPieceW, p.y + Drop() + kPieceH};
}

TRect McAfp::AllEraseEntry(int layer, int how) {
  TRect r{};
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) r = r | ErasePiece(layer, row, col, how);
  return r;
}

void McAfp::PutPiece(int row, int col, const Cell& cell) {
  if (canvas_ == nullptr || (mode_ != 0 && mode_ != 1)) return;
  const TPoint p = UnitPos(row, col);
  // The marker goes down first so that the piece covers it.
  if (cell.marker >= 0 && cell.marker <= 2)
    if (const BitMap8* m = Picture(kMarkerFirst + cell.marker))
      canvas_->MultiBlt(1, p.x - 23, p.y + (mode_ == 0 ? 17 : 91), *m, 0, 0, kMarkerKey);
  const BitMap8* pic = PiecePicture(cell.code, cell.kind, cell.frame);
  if (pic == nullptr) return;
  if (mode_ == 1) {
    canvas_->MultiBlt(1, p.x, p.y + kPlacementDrop, *pic, 0, 0, kPieceKey);
  } else if (p.y < kTopLine) {
    // The part above the panel strip's edge is cut: the bottom rows only.
    const int rows = pic->Height() - (kTopLine - p.y);
    // At cell (0, 0) y is 38, so 30 rows are lost and a 62-row picture keeps 32. Only cells whose
    // row + col is 0 or 1 start above the line.
    if (rows > 0) canvas_->MultiBlt(1, p.x, kTopLine, *pic, 0, rows, kPieceKey);
  } else {
    canvas_->MultiBlt(1, p.x, p.y, *pic, 0, 0, kPieceKey);
  }
}

// The order matters: y grows with row and column, so nearer pieces cover those behind, and layer 1
// covers layer 0 of its own cell. The canvas is not cleared here, so erased pieces stay visible
// unless the background is put back first.
void McAfp::Display() {
  for (int col = 0; col < kCols; ++col)
    for (int row = 0; row < kRows; ++row)
      for (int layer = 0; layer < kLayers; ++layer) PutPiece(row, col, cells_[layer][row][col]);
}

int McAfp::GetPieceXyNum(int x, int y, int& row, int& col) const {
  const int top = mode_ == 1 ? 99 : 25;
  for (int c = kCols - 1; c >= 0; --c)
    for (int r = 0; r < kRows; ++r) {
      const TPoint p = UnitPos(r, c);
      // A cell answers to a 40 x 26 box, not to its whole picture. Boxes stand at least 44 pixels
      // apart across or down, so none overlap and the search order does not change the result. In
      // the field view (330, 70) hits cell (0, 0), whose box spans x 320 to 359 and y 63 to 88.
      if (x >= p.x && x <= p.x + 39 && y >= p.y + top && y <= p.y + top + 25) {
        row = r, col = c;
        return r + 7 * c;
      }
    }
  row = col = -1;
  // A miss gives -1 + 7 * -1 = -8, so callers test for a negative number.
  return row + 7 * col;
}

int McAfp::GetUnitNum(int layer, int x, int y) const {
  int row, col;
  if (layer < 0 || layer >= kLayers || GetPieceXyNum(x, y, row, col) < 0) return 255;
  const int code = cells_[layer][row][col].code;
  // An empty cell answers 255 just as a miss does; side 1's codes come back with their 128
  // included.
  return code < 0 ? 255 : code;
}

// Gives the field view's position in either mode: kPlacementDrop is not added.
void McAfp::GetXyPos(int row, int col, int& x, int& y) const {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) {
    x = y = 0;
    return;
  }
  const TPoint p = UnitPos(row, col);
  x = p.x, y = p.y;
}
