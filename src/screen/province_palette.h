// The province palettes: three lines of figures about the current province of
// the country map (KUNI_CSR0): its name, ruler and kokudaka; control share,
// harvest and mines; sentiment, troop quality and the player's castles. The
// province palette "国内情報" follows the current province at every refresh;
// the intelligence palette "国情報(諜報)" of the province-information command
// keeps the figures of the moment it was opened.
#pragma once
#include <cstdint>

#include "screen/clan_palette.h"
#include "ui/palette.h"

// Province palette layout.
inline constexpr TSize kKuniClientSize{272, 60};
inline constexpr TPoint kKuniOffset{374, 0};
inline constexpr TPoint kKuniInfoOffset{50, 50};
inline constexpr int kKuniLineBytes = 40;
inline constexpr const char* kKuniCaption = "国内情報";
inline constexpr const char* kKuniInfoCaption = "国情報(諜報)";
inline constexpr const char* kKuniBackground = ".\\GF\\KuniBg.bmp";

// The province's three lines, the control share being that of the clan now
// acting and the castles counted the player's. False, leaving the lines as
// they are, for a province out of range. Writes nothing into the world
// tables: the controlling clan and the share are computed, not stored.
bool make_kuni_lines(unsigned province, char (&lines)[kInfoLines][kKuniLineBytes]);

// What both province palettes' clients share: the background, the lines and
// their building.
class KuniLinesClient : public PaletteClient {
 public:
  void MakeKuni();
  const char* Line(int i) const { return lines_[i]; }

 protected:
  KuniLinesClient(TWindow* parent, const char* title, TModule* module);
  void PaintText(TDC& dc) override;

 private:
  char lines_[kInfoLines][kKuniLineBytes] = {};
};

class KuniClient : public KuniLinesClient {
 public:
  KuniClient(TWindow* parent, const char* title, TModule* module) : KuniLinesClient(parent, title, module) {}
  // Rebuilds the lines and repaints.
  void disp_kuni_wind();
};

// The intelligence palette's client: the lines are made once, when it is made.
class KuniInfoClient : public KuniLinesClient {
 public:
  KuniInfoClient(TWindow* parent, const char* title, TModule* module) : KuniLinesClient(parent, title, module) {}
};

class KuniPalette : public PaletteFrame<KuniPalette> {
 public:
  KuniPalette(TWindow* parent, const char* caption, TWindow* client = nullptr, bool shrinkToClient = false,
              int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  KuniClient* Client() const;
};

// Without minimise and maximise boxes, as a popup.
class KuniInfoPalette : public PaletteFrame<KuniInfoPalette> {
 public:
  KuniInfoPalette(TWindow* parent, const char* caption, TWindow* client = nullptr, bool shrinkToClient = false,
                  int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  KuniInfoClient* Client() const;
};

extern KuniPalette* KuniPal;
extern uint8_t KuniPalFlag;
extern TPoint KuniPalPos;
extern KuniInfoPalette* KuniInfoPal;
extern uint8_t KuniInfoPalFlag;
extern TPoint KuniInfoPalPos;

// Opens the province palette on the main client (as the menu does).
KuniPalette* OpenKuniPalette();
// Opens the intelligence palette for KUNI_CSR0, replacing an open one.
KuniInfoPalette* OpenKuniInfoPalette();

// Refreshes the province palette after a change; nothing while it is closed.
void disp_kuni_wind();
