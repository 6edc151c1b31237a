// The clan palette "大名情報": three lines of figures about the clan now
// acting (DAIMYO): its name, level, court title and prestige; kokudaka,
// command points, money and mines; mobilisation, corps, soldiers and guns.
// The labels belong to the background picture.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx/gdi.h"
#include "ui/palette.h"

// Clan palette layout.
inline constexpr TSize kDaimClientSize{368, 60};
inline constexpr TPoint kDaimOffset{0, 0};
inline constexpr int kDaimLineBytes = 80;
inline constexpr const char* kDaimCaption = "大名情報";
inline constexpr const char* kDaimBackground = ".\\GF\\DaimBg.bmp";

// The lines of the clan and province palettes start here, one every 20 px.
inline constexpr TPoint kInfoLineAt{4, 2};
inline constexpr int kInfoLineStep = 20;
inline constexpr int kInfoLines = 3;

// The three lines of an information palette, in black.
template <size_t N>
void PaintInfoLines(TDC& dc, const char (&lines)[kInfoLines][N]) {
  dc.SetTextColor(TColor::Black);
  for (int i = 0; i < kInfoLines; ++i) dc.TextOut(kInfoLineAt.x, kInfoLineAt.y + i * kInfoLineStep, lines[i]);
}

// The clan's three lines. Before the player has chosen a clan (USR not a
// clan), or for a clan out of range, the lines are left as they are and the
// answer is false. Writes nothing into the world tables: the soldier total
// and the player's kokudaka are computed, not refreshed.
bool make_daim_lines(unsigned clan, char (&lines)[kInfoLines][kDaimLineBytes]);

// The title text of a clan: "なし" without a title; a title of level 16 or
// more above the clan's prestige as a former title, "前" in front.
void daim_title_text(uint8_t title, uint8_t prestige, char (&out)[16]);

class DaimClient : public PaletteClient {
 public:
  DaimClient(TWindow* parent, const char* title, TModule* module);
  // Rebuilds the lines and repaints.
  void disp_daimyo_wind();
  void MakeDaim();
  const char* Line(int i) const { return lines_[i]; }

 protected:
  void PaintText(TDC& dc) override;

 private:
  char lines_[kInfoLines][kDaimLineBytes] = {};
};

class DaimPalette : public PaletteFrame<DaimPalette> {
 public:
  DaimPalette(TWindow* parent, const char* caption, TWindow* client = nullptr, bool shrinkToClient = false,
              int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  DaimClient* Client() const;
};

extern DaimPalette* DaimPal;
extern uint8_t DaimPalFlag;
extern TPoint DaimPalPos;

// Opens the clan palette on the main client (as the menu does) and returns it.
DaimPalette* OpenDaimPalette();

// Refreshes the clan palette after a change of clan values; nothing while it
// is closed.
void disp_daimyo_wind();
