// The floating palettes around the maps (message line, information palettes,
// command palettes, lists): a floating frame with a small caption around one
// client, an open flag and a saved position per palette, and a global pointer
// to the frame.
//
// A palette X derives its frame from PaletteFrame<XPalette> and its client
// from PaletteClient:
//
//   class XPalette : public PaletteFrame<XPalette> {
//    public:
//     XPalette(TWindow* parent, const char* caption, TWindow* client = nullptr, ...)
//         : PaletteFrame(XPal, XPalFlag, &XPalPos, kXClientSize, kXOffset, parent, caption,
//                        client ? client : new XClient(nullptr, "", nullptr), ...) {}
//   };
//
// Opening is `XPal = new XPalette(MainWin, caption); XPal->Create();`, closing
// is `delete XPal` (the flag goes to 0; the pointer is cleared when it still
// names this frame). The close box and the system menu's 閉じる close it the
// same way.
#pragma once
#include <cstdint>

#include "platform/frame.h"
#include "platform/gfx/gdi.h"
#include "ui/bitmap8.h"

// The palette-message handling every picture window of the game shares (after
// the default processing): another window changed the palette, so realise ours
// and repaint without erasing; or we are asked to realise ours, and repaint
// (returning true) when any entry changed.
void RepaintOnPaletteChanged(TWindow& w, HWND changer);
bool RepaintOnQueryNewPalette(TWindow& w);

class FloatingPalette : public TFloatingFrame {
 public:
  // Removes the resizing border, sets the flag, sizes the frame around a
  // client of clientSize and places it at the saved position, or (none saved:
  // (0, 0)) at the parent's top-left plus offset, which is then saved. A
  // position that would leave the palette off the screen is moved onto it.
  // A palette without a saved position (pos null) opens at the parent's
  // top-left plus offset each time and keeps no place.
  FloatingPalette(uint8_t& flag, TPoint* pos, TSize clientSize, TPoint offset, TWindow* parent, const char* caption,
                  TWindow* client, bool shrinkToClient, int captionHeight, bool popupPalette, TModule* module);
  ~FloatingPalette() override;
  // Every move is saved at once (where the palette keeps its place).
  void EvMove(const TPoint& clientOrigin) override;
  // Closed by the player: the palette is deleted, as the menu and the game
  // close it, so its flag says it is closed and nothing shows it again.
  void EvClose() override;

 private:
  uint8_t& flag_;
  TPoint* pos_;
};

template <class Frame>
class PaletteFrame : public FloatingPalette {
 public:
  template <class... Rest>
  PaletteFrame(Frame*& pointer, uint8_t& flag, TPoint* pos, TSize clientSize, TPoint offset, Rest&&... rest)
      : FloatingPalette(flag, pos, clientSize, offset, static_cast<Rest&&>(rest)...), pointer_(pointer) {}
  ~PaletteFrame() override {
    // A palette that handed its pointer on (a list's second stage) leaves it.
    if (pointer_ && static_cast<FloatingPalette*>(pointer_) == this) pointer_ = nullptr;
  }

 private:
  Frame*& pointer_;
};

class PaletteClient : public TWindow {
 public:
  // The background by the load pattern; when it cannot be read a message box
  // (information icon, failText, failCaption) says so and the client goes on
  // without it.
  PaletteClient(TWindow* parent, const char* title, TModule* module, const char* background, const char* failText,
                const char* failCaption);
  ~PaletteClient() override;

  // The palette, the face, a transparent text background, the background 1:1
  // (a plain dark fill without one), then PaintText. The background never
  // changes: its screen pixels are made once and copied at each paint.
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  // The picture covers the client: nothing is erased.
  bool EvEraseBkgnd(TDC&) override { return false; }
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;
  void RePaint() { Invalidate(); }
  const BitMap8* Background() const { return background_; }

 protected:
  // The text lines at their fixed positions.
  virtual void PaintText(TDC& dc) = 0;

 private:
  BitMap8* background_ = nullptr;
  TBitmap shown_{1, 1};  // the background as the screen shows it
};
