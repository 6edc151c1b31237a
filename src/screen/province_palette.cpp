// The province palette windows.
#include "screen/province_palette.h"

#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/tables.h"

KuniPalette* KuniPal = nullptr;
uint8_t KuniPalFlag = 0;
TPoint KuniPalPos;
KuniInfoPalette* KuniInfoPal = nullptr;
uint8_t KuniInfoPalFlag = 0;
TPoint KuniInfoPalPos;
GAME_STATE(KuniPalFlag, KuniPalPos, KuniInfoPalFlag, KuniInfoPalPos);

KuniLinesClient::KuniLinesClient(TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, kKuniBackground, "GF\\KuniBg.bmp no find!!", "構築ｴﾗｰ(KuniClient)") {
  // Made here so that the first paint already has its text. KuniInfoClient adds no refresh of its
  // own, so it goes on showing these lines.
  MakeKuni();
}

// With KUNI_CSR0 out of range the lines stay as they were: empty in a new client, the previous
// province's in an older one.
void KuniLinesClient::MakeKuni() { make_kuni_lines(KUNI_CSR0, lines_); }

void KuniLinesClient::PaintText(TDC& dc) { PaintInfoLines(dc, lines_); }

void KuniClient::disp_kuni_wind() {
  MakeKuni();
  // False asks for a repaint without erasing first, which avoids flicker.
  Invalidate(false);
}

KuniPalette::KuniPalette(TWindow* parent, const char* caption, TWindow* client, bool shrinkToClient,
                         int captionHeight, bool popupPalette, TModule* module)
    : PaletteFrame(KuniPal, KuniPalFlag, &KuniPalPos, kKuniClientSize, kKuniOffset, parent, caption,
                   client ? client : new KuniClient(nullptr, "", nullptr), shrinkToClient, captionHeight,
                   popupPalette, module) {}

// Null when the caller supplied a client of another class, so the result must be tested.
KuniClient* KuniPalette::Client() const { return dynamic_cast<KuniClient*>(GetClientWindow()); }

KuniInfoPalette::KuniInfoPalette(TWindow* parent, const char* caption, TWindow* client, bool shrinkToClient,
                                 int captionHeight, bool popupPalette, TModule* module)
    : PaletteFrame(KuniInfoPal, KuniInfoPalFlag, &KuniInfoPalPos, kKuniClientSize, kKuniInfoOffset, parent, caption,
                   client ? client : new KuniInfoClient(nullptr, "", nullptr), shrinkToClient, captionHeight,
                   popupPalette, module) {
  Attr.Style = (Attr.Style & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) | WS_POPUP;
  // Attr holds the outer size, so the 272 by 60 client area is converted first. Style and size
  // must be set before Create uses them.
  const TSize size = WindowSizeForClient(kKuniClientSize);
  Attr.W = size.cx, Attr.H = size.cy;
}

KuniInfoClient* KuniInfoPalette::Client() const { return dynamic_cast<KuniInfoClient*>(GetClientWindow()); }

KuniPalette* OpenKuniPalette() {
  // Does not look for an open palette; OpenOptionPalette calls it only while KuniPal is null.
  KuniPal = new KuniPalette(MainWin, kKuniCaption);
  KuniPal->Create();
  return KuniPal;
}

KuniInfoPalette* OpenKuniInfoPalette() {
  // The old palette goes first, because both would share the same pointer, flag and place.
  if (KuniInfoPalFlag) delete KuniInfoPal;
  KuniInfoPal = new KuniInfoPalette(MainWin, kKuniInfoCaption);
  KuniInfoPal->Create();
  return KuniInfoPal;
}

void disp_kuni_wind() {
  if (!KuniPalFlag || !KuniPal) return;
  if (KuniClient* c = KuniPal->Client()) c->disp_kuni_wind();
}
