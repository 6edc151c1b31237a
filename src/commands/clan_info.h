// The clan information window "大名情報": three lines of figures about the
// clan chosen in the clan grid over its background, and four buttons: the
// country map coloured by the clan's own, its allies' and its bonds' control,
// and the end. While it is open the grid is hidden; its end gives the map the
// player's colours back and shows the grid again.
#pragma once
#include <cstdint>

#include "commands/info_windows.h"
#include "platform/geometry.h"
#include "ui/controls.h"

// ---- Pixel numbers and names --------------------------------------------------------
// The lines are 78 bytes, 624 pixels of the 16-pixel face: the window is wider by a
// margin on each side so that no figure touches its border; the lines start there.
inline constexpr int DAIM_INFO_MARGIN = 4;
inline constexpr TSize DAIM_INFO_CLIENT{624 + 2 * DAIM_INFO_MARGIN, 88};
inline constexpr int DAIM_INFO_LINES = 4;  // 0..2 drawn, 3 the heading of the message line
inline constexpr int DAIM_INFO_TEXT = 160;
// The lines stand 2 pixels below the top as well, clear of the picture's edge.
inline constexpr int DAIM_INFO_LINE_Y[3] = {2, 22, 42};
inline constexpr const char* DAIM_INFO_BG = ".\\Gf\\DInfoBg.bmp";
inline constexpr const char* DAIM_INFO_BG_FAIL = "Gf\\DInfoBg.bmp";
inline constexpr int DAIM_INFO_BUTTONS = 4;
inline constexpr int DAIM_INFO_ID = 100;  // 100 own, 101 allies, 102 bonds, 103 end
inline constexpr int DAIM_INFO_BUTTON_X[DAIM_INFO_BUTTONS] = {DAIM_INFO_MARGIN + 220, DAIM_INFO_MARGIN + 324,
                                                             DAIM_INFO_MARGIN + 428, DAIM_INFO_MARGIN + 116};
inline constexpr int DAIM_INFO_BUTTON_Y = 64, DAIM_INFO_BUTTON_W = 100, DAIM_INFO_BUTTON_H = 24;
inline constexpr const char* DAIM_INFO_CAPTION[DAIM_INFO_BUTTONS] = {"自国領", "同盟国", "従属国", "終了"};
inline constexpr const char* DAIM_INFO_OVERLORD_CAPTION = "主家国";
// Faces (normal, pressed) of buttons 100..103; 102 of a clan with an overlord.
inline constexpr int DAIM_INFO_FACE[DAIM_INFO_BUTTONS][2] = {{251, 252}, {253, 254}, {255, 256}, {249, 250}};
inline constexpr int DAIM_INFO_OVERLORD_FACE[2] = {445, 446};
inline constexpr const char* DAIM_INFO_MAP_TAG[3] = {"   [自国領]", "   [同盟国]", "   [従属国]"};
inline constexpr const char* DAIM_INFO_OVERLORD_TAG = "   [主家国]";

class DaimInfoPalette;
extern DaimInfoPalette* DaimInfoPal;

class DaimInfoClient : public PaletteClient {
 public:
  DaimInfoClient(TWindow* parent, const char* title = "", TModule* module = nullptr);

  // Line 0..3 (shorter than 160 bytes, else kept); a created window repaints.
  void Line(int index, const char* text);
  void SetSubordination(bool hasOverlord) { subordination_ = hasOverlord; }
  // The country map by the chosen clan's castles of relation 0, 2 or 3.
  void MapChange1Clicked() { MapChange(0); }
  void MapChange2Clicked() { MapChange(1); }
  void MapChange3Clicked() { MapChange(2); }
  void EndClicked();

  const char* LineText(int index) const { return lines_[index]; }
  bool Subordination() const { return subordination_; }
  MButton* Button(int id) const { return buttons_[id - DAIM_INFO_ID]; }

  void SetupWindow() override;
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void PaintText(TDC& dc) override;

 private:
  void MapChange(int kind);
  MButton* buttons_[DAIM_INFO_BUTTONS] = {};
  char lines_[DAIM_INFO_LINES][DAIM_INFO_TEXT] = {};
  bool created_ = false;
  bool subordination_ = false;
};

class DaimInfoPalette : public ReportFrame<DaimInfoPalette> {
 public:
  DaimInfoPalette(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false,
                  int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  // The castle relations and the map back to the player's, the palettes
  // refreshed, and the clan grid shown again where it stood.
  ~DaimInfoPalette() override;
  DaimInfoClient* Client() const;
};
