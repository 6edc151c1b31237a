// The clan grid "大名一覧": the 61 clan slots in four columns, each cell the
// clan's name, the player's relation level towards it and the bond between
// them; six rank buttons (clan levels) turn one level's clans red. The clan
// information command opens it; the diplomacy commands derive their own
// clients and override ItemClickHandle.
#pragma once
#include <cstdint>

#include "commands/info_windows.h"
#include "commands/list_rows.h"
#include "platform/geometry.h"
#include "ui/controls.h"

// ---- Pixel numbers and names --------------------------------------------------------
inline constexpr TSize DAIM_LIST_CLIENT{626, 360};
inline constexpr int DAIM_CELLS = 61;
inline constexpr int DAIM_CELL_TEXT = 160;
inline constexpr int DAIM_CELL_PITCH_X = 152, DAIM_CELL_PITCH_Y = 20;
inline constexpr int DAIM_CELL_LEFT = 14, DAIM_CELL_W = 146, DAIM_CELL_H = 18;
inline constexpr int DAIM_RANKS = 6;
inline constexpr int DAIM_RANK_ID = 100;  // 100..105
inline constexpr int DAIM_RANK_X[DAIM_RANKS] = {4, 108, 212, 316, 420, 524};
inline constexpr int DAIM_RANK_Y = 330, DAIM_RANK_W = 100, DAIM_RANK_H = 24;
inline constexpr int DAIM_RANK_FACE = 237;  // normal 237 + 2k, pressed 238 + 2k
inline constexpr const char* DAIM_CELL_PICTURE = ".\\Gf\\DListC.bmp";
inline constexpr const char* DAIM_CELL_PICTURE_FAIL = ".GF\\DListC.bmp";
inline constexpr const char* NO_FILE_CAPTION = "No file find!!";
inline constexpr const char* DAIM_CELL_EMPTY = "－－－－－ －－ －";

class DaimListPalette;
extern DaimListPalette* DaimListPal;

// Cell geometry: the rectangle of a cell (an index above 60 is cell 60), with
// right and bottom inside it; the cell under a point, -1 none.
void daim_cell_rect(int cell, TRect& r);
int daim_cell_at(int x, int y);
// The colour of a grid colour code: 2 red, 6 yellow, 7 white, else cyan.
TColor daim_cell_color(int code);

class DaimListClient : public TWindow, public ClanGridView {
 public:
  DaimListClient(TWindow* parent, const char* title = "", TModule* module = nullptr);
  ~DaimListClient() override;

  // Cell text (shorter than 160 bytes) and colour code; repaints once created.
  void Item(int cell, const char* text, uint8_t code) override;
  // Before the frame is created: no rank buttons.
  void HideLevelBtn(bool hide) { hideRanks_ = hide; }
  void GetItemRect(int cell, TRect& r) const { daim_cell_rect(cell, r); }
  int CheckItem(int x, int y) const { return daim_cell_at(x, y); }
  // A clicked cell, the clan of that number. Nothing here.
  virtual void ItemClickHandle(int32_t cell) { (void)cell; }
  // Rank button k (1..6): that level's clans red, or back to the normal colours.
  void LevelClicked(int k);

  const char* CellText(int cell) const { return cells_[cell].text; }
  TColor CellColor(int cell) const { return cells_[cell].color; }
  bool CellHot(int cell) const { return cells_[cell].hot; }
  int ShownRank() const { return shownRank_; }
  MButton* RankButton(int k) const { return ranks_[k - 1]; }
  const BitMap8* CellPicture() const { return picture_; }

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvMouseMove(UINT modKeys, const TPoint& point) override;
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void RepaintCell(int cell);
  struct Cell {
    char text[DAIM_CELL_TEXT];
    TColor color;
    bool hot;
  };
  BitMap8* picture_ = nullptr;
  Cell cells_[DAIM_CELLS];
  bool hideRanks_ = false;
  bool created_ = false;
  int shownRank_ = 0;
  int hovered_ = -1;
  MButton* ranks_[DAIM_RANKS] = {};
};

class DaimListPalette : public ReportFrame<DaimListPalette> {
 public:
  // With no client a plain DaimListClient. Placed at DaimListPalPos, or at the
  // parent's top-left corner when none is saved.
  DaimListPalette(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false,
                  int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  DaimListClient* Client() const;
};

// Writes the 61 cells of the open grid from the clan table. Mode 0: the
// player's clan yellow, the others white; mode 1: the clans of level rank - 1
// red, the player's clan otherwise white. A gone clan's cell is not written.
void disp_daimyo_rep(int mode, int rank);
// The text and colour code of clan i's cell as disp_daimyo_rep writes it;
// false for a gone clan, or one mode 1 leaves alone.
bool daimyo_rep_cell(int mode, int rank, int clan, char (&out)[DAIM_CELL_TEXT], uint8_t& code);
