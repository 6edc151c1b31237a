// The corps report "軍団情報": a line for each of a corps' four generals
// (name, age, loyalty, abilities, stipend, soldiers, guns) and a line of corps
// totals, coloured to show the clan's head and his family. Opened from the
// castle report's corps buttons, which own it; filled once, before its window
// is made.
#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "ui/palette.h"

// ---- Pixel numbers and names --------------------------------------------------------
inline constexpr const char* GUN_DATA_TITLE = "軍団情報";
inline constexpr TSize GUN_DATA_CLIENT{392, 128};
inline constexpr const char* GUN_DATA_BG = ".\\Gf\\GDataBg.bmp";
inline constexpr const char* GUN_DATA_BG_FAIL = "Gf\\GDataBg.bmp no find!!";
inline constexpr const char* GUN_DATA_BG_CAPTION = "構築ｴﾗｰ(GunDataClient)";
inline constexpr int GUN_DATA_LINES = 6;  // 1..4 the generals, 5 the totals; 0 is never drawn
inline constexpr int GUN_TEXT_BYTES = 160;
inline constexpr int GUN_TEXT_X = 4;
inline constexpr int GUN_TEXT_Y[GUN_DATA_LINES] = {0, 26, 46, 66, 86, 106};
inline constexpr const char* GUN_EMPTY_LINE = "-------------- -- -- -- -- -- ---- ------ ------";
// Colour codes of SetInfoText.
inline constexpr int GUN_CYAN = 5, GUN_YELLOW = 6, GUN_WHITE = 7;

class GunDataPalette;
extern GunDataPalette* GunDataPal;
extern uint8_t GunDataPalFlag;
extern TPoint GunDataPalPos;

// The colour of a colour code: 5 cyan, 6 yellow, anything else white.
TColor gun_data_color(int code);

class GunDataClient : public PaletteClient {
 public:
  GunDataClient(TWindow* parent, const char* title = "", TModule* module = nullptr);

  // Fills lines 1 to 5 for the corps of the castle whose report opened it.
  void disp_gundan_report(int castle, int corps);
  // Ignored for a line past 5 or a text of 160 bytes or more.
  void SetInfoText(int line, const char* text, int colorCode);

  const char* Line(int line) const { return lines_[line]; }
  TColor LineColor(int line) const { return colors_[line]; }

 protected:
  void PaintText(TDC& dc) override;

 private:
  char lines_[GUN_DATA_LINES][GUN_TEXT_BYTES] = {};
  TColor colors_[GUN_DATA_LINES] = {TColor::White, TColor::White, TColor::White,
                                    TColor::White, TColor::White, TColor::White};
};

class GunDataPalette : public PaletteFrame<GunDataPalette> {
 public:
  // With no client it makes a new GunDataClient. With no saved place it opens
  // where the castle report stands (the main client's corner without one).
  GunDataPalette(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false,
                 int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  GunDataClient* Client() const;
};
