// What the report windows of the information commands share: a floating
// palette that deletes itself when it is closed (by its close box, as every
// palette does, or by its client asking through close_report), the owner-drawn
// button faces read from bitmap resources, and the pictures, rows and lines of
// the list clients.
#pragma once
#include "platform/messages.h"
#include "platform/owner_draw.h"
#include "ui/palette.h"

// The frame of a report: a popup palette without minimise or maximise box.
template <class Frame>
class ReportFrame : public PaletteFrame<Frame> {
 public:
  // No minimise or maximise box, a popup, sized around the client; placed at
  // the saved position (pos; null: none kept) or the parent's top-left corner.
  template <class... Rest>
  ReportFrame(Frame*& pointer, uint8_t& flag, TPoint* pos, TSize clientSize, Rest&&... rest)
      : PaletteFrame<Frame>(pointer, flag, pos, clientSize, TPoint{0, 0}, static_cast<Rest&&>(rest)...) {
    this->Attr.Style = (this->Attr.Style & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) | WS_POPUP;
    const TSize size = this->WindowSizeForClient(clientSize);
    this->Attr.W = size.cx, this->Attr.H = size.cy;
  }
};

// Asks the frame to close once the current message is handled.
void close_report(TWindow* frame);

// The face of an owner-drawn button: nothing for a button drawn disabled, the
// pressed face while the selection is drawn selected, else the normal one,
// stretched over the button. A face below 0 is not drawn; a missing face
// leaves the button as it is.
void draw_button_face(const DRAWITEMSTRUCT& item, int normalFace, int pressedFace);
// True when the mouse keys of a move message hold any button.
bool mouse_button_held(UINT modKeys);

class BitMap8;

// The client's pictures, in order. The first that cannot be loaded is told to
// the player (failText) and the rest are not tried; their pointers stay null.
void load_report_pictures(BitMap8** pictures, int count, const char* const* files, const char* failText);
void free_report_pictures(BitMap8** pictures, int count);
// The row under client point (x, y), edges included; -1 for none.
int report_row_at(int rows, void (*rowRect)(int row, TRect& r), int x, int y);
// The row's rectangle, its right and bottom edges included, repainted without
// erasing once the client's window exists.
void repaint_report_row(TWindow& client, bool created, const TRect& row);
// Whether a line fits its place: the place is in the list and the text, with
// its NUL, within `size` bytes. When not, the player is told (errorText), or
// nothing is said when errorText is null.
bool report_line_fits(bool placeInList, const char* text, int size, const char* errorText);

// A report's pointer moved over row `row` (-1: none): the highlight moves
// there, and the two rows whose look changed are repainted. Nothing while a
// mouse button is held or the row is the same.
template <class Row, class Repaint>
void hover_report_row(UINT modKeys, Row* rows, int& hovered, int row, Repaint repaint) {
  if (mouse_button_held(modKeys) || row == hovered) return;
  if (row >= 0) {
    rows[row].hot = true;
    repaint(row);
  }
  if (hovered >= 0) {
    rows[hovered].hot = false;
    repaint(hovered);
  }
  hovered = row;
}
