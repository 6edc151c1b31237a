// The clan palette window.
#include "screen/clan_palette.h"

#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/tables.h"

// Prepares the clan's text lines ahead of painting: MakeDaim fills lines_ for the clan in DAIMYO,
// and PaintText draws only what is stored there. After a change of clan values the free
// disp_daimyo_wind finds the open palette's client, which rebuilds the lines and invalidates
// itself.
DaimPalette* DaimPal = nullptr;
uint8_t DaimPalFlag = 0;
TPoint DaimPalPos;
GAME_STATE(DaimPalFlag, DaimPalPos);

DaimClient::DaimClient(TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, kDaimBackground, "GF\\DaimBg.bmp no find!!", "構築ｴﾗｰ(DaimClient)") {
  MakeDaim();
}

void DaimClient::disp_daimyo_wind() {
  MakeDaim();
  Invalidate(false);
}

// The answer is ignored: when make_daim_lines refuses, the previous lines stay, or the empty ones
// lines_ starts with.
void DaimClient::MakeDaim() { make_daim_lines(DAIMYO, lines_); }

void DaimClient::PaintText(TDC& dc) { PaintInfoLines(dc, lines_); }

DaimPalette::DaimPalette(TWindow* parent, const char* caption, TWindow* client, bool shrinkToClient,
                         int captionHeight, bool popupPalette, TModule* module)
    : PaletteFrame(DaimPal, DaimPalFlag, &DaimPalPos, kDaimClientSize, kDaimOffset, parent, caption,
                   client ? client : new DaimClient(nullptr, "", nullptr), shrinkToClient, captionHeight,
                   popupPalette, module) {}

DaimClient* DaimPalette::Client() const { return dynamic_cast<DaimClient*>(GetClientWindow()); }

DaimPalette* OpenDaimPalette() {
  DaimPal = new DaimPalette(MainWin, kDaimCaption);
  DaimPal->Create();
  return DaimPal;
}

void disp_daimyo_wind() {
  if (!DaimPalFlag || !DaimPal) return;
  // Client() is null when the frame was given a client of another class; there is nothing to
  // refresh then.
  if (DaimClient* c = DaimPal->Client()) c->disp_daimyo_wind();
}
