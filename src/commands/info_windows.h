// What the report windows of the information commands share: a floating
// palette that deletes itself when it is closed (by its close box, or by its
// client asking through close_report), and the owner-drawn button faces read
// from bitmap resources.
#pragma once
#include "platform/messages.h"
#include "platform/owner_draw.h"
#include "ui/palette.h"

// The frame of a report: closing it deletes it, so its destructor always runs.
template <class Frame>
class ReportFrame : public PaletteFrame<Frame> {
 public:
  // No minimise or maximise box, a popup, sized around the client; placed at
  // the saved position or the parent's top-left corner.
  template <class... Rest>
  ReportFrame(Frame*& pointer, uint8_t& flag, TPoint& pos, TSize clientSize, Rest&&... rest)
      : PaletteFrame<Frame>(pointer, flag, pos, clientSize, TPoint{0, 0}, static_cast<Rest&&>(rest)...) {
    this->Attr.Style = (this->Attr.Style & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) | WS_POPUP;
    const TSize size = this->WindowSizeForClient(clientSize);
    this->Attr.W = size.cx, this->Attr.H = size.cy;
  }
  void EvClose() override { delete this; }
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
