// The floating-palette pattern.
#include "ui/palette.h"

#include "platform/dc.h"
#include "platform/msgbox.h"
#include "ui/ui_hooks.h"

FloatingPalette::FloatingPalette(uint8_t& flag, TPoint* pos, TSize clientSize, TPoint offset, TWindow* parent,
                                 const char* caption, TWindow* client, bool shrinkToClient, int captionHeight,
                                 bool popupPalette, TModule* module)
    : TFloatingFrame(parent, caption, client, shrinkToClient, captionHeight, popupPalette, module),
      flag_(flag),
      pos_(pos) {
  Attr.Style &= ~WS_THICKFRAME;
  flag_ = 1;
  const TSize size = WindowSizeForClient(clientSize);
  Attr.W = size.cx, Attr.H = size.cy;
  TPoint at = pos_ ? *pos_ : TPoint(0, 0);
  // (0, 0) doubles as "nothing saved": with the parent at (100, 80) and a zero offset, the palette
  // opens at (100, 80) and that place is stored.
  if (at == TPoint(0, 0)) {
    const TPoint origin = parent ? parent->GetWindowRect().TopLeft() : TPoint(0, 0);
    at = origin + offset;
    if (pos_) *pos_ = at;
  }
  // A saved place from the layout file that lies off the screen is moved in
  // by the window kit when the palette shows.
  Attr.X = at.x, Attr.Y = at.y;
}

// ~PaletteFrame has already run, so the global pointer no longer names this frame while the window
// is destroyed; the flag drops last.
FloatingPalette::~FloatingPalette() {
  Destroy();
  flag_ = 0;
}

void FloatingPalette::EvMove(const TPoint& clientOrigin) {
  TFloatingFrame::EvMove(clientOrigin);
  // The outer corner is saved, not clientOrigin, because the constructor places the whole window;
  // saving the client's origin would shift the palette at each reopening.
  if (pos_) *pos_ = GetWindowRect().TopLeft();
}

// The frame must come from new, and no member may be touched after this call.
void FloatingPalette::EvClose() { delete this; }

PaletteClient::PaletteClient(TWindow* parent, const char* title, TModule* module, const char* background,
                             const char* failText, const char* failCaption)
    : TWindow(parent, title, module) {
  background_ = LoadPattern(background, GlobalPalette);
  if (!background_) {
    ::MessageBox(0, failText, failCaption, MB_OK | MB_ICONINFORMATION);
    // shown_ stays 1 x 1 here; Paint tests background_ and so never copies it.
    return;
  }
  shown_ = TBitmap(background_->GetWidth(), background_->GetHeight());
  TMemoryDC picture(shown_);
  background_->Display(picture);
}

PaletteClient::~PaletteClient() {
  // The window goes first, so no paint can reach the picture once it is deleted.
  Destroy();
  delete background_;
}

void PaletteClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  RealizeGlobalPalette(dc);
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  if (background_) {
    const TMemoryDC picture(shown_);
    dc.BitBlt(0, 0, shown_.Width(), shown_.Height(), picture, 0, 0);
  } else
    dc.FillRect(GetClientRect(), TColor::Black);  // no old line left under the new one
  // Drawn last, over the background, with the font and transparent mode set above; an override
  // sets only what differs, such as its colour.
  PaintText(dc);
}

void RepaintOnPaletteChanged(TWindow& w, HWND changer) {
  // Realising a palette can itself send this message, so answering our own change could repeat
  // without end.
  if (changer == w.GetHandle()) return;
  TClientDC dc(w);
  RealizeGlobalPalette(dc);
  w.Invalidate(false);
}

bool RepaintOnQueryNewPalette(TWindow& w) {
  TClientDC dc(w);
  if (!GlobalPalette) return false;
  dc.SelectPalette(*GlobalPalette);
  // RealizePalette returns the number of entries changed; zero means the pixels on screen still
  // match, so no repaint is needed.
  if (dc.RealizePalette() == 0) return false;
  w.Invalidate(false);
  return true;
}

void PaletteClient::EvPaletteChanged(HWND changer) {
  DefaultProcessing();
  RepaintOnPaletteChanged(*this, changer);
}

bool PaletteClient::EvQueryNewPalette() {
  DefaultProcessing();
  return RepaintOnQueryNewPalette(*this);
}
