// The corps list report "軍団一覧": the player's corps eight at a time, each
// in two lines (commander, politics, soldiers, station and first members;
// morale, fatigue, military and intellect, guns, target and the other
// members), corps that have acted this turn in olive. A click on a row moves
// the map to the corps' castle, blinks it and closes the report.
#pragma once
#include <cstdint>

#include "commands/info_windows.h"
#include "platform/geometry.h"
#include "ui/controls.h"

// ---- Pixel numbers and names --------------------------------------------------------
inline constexpr TSize GLIST_CLIENT{672, 389};
inline constexpr int GLIST_ROWS = 8;
inline constexpr int GLIST_TEXT = 180;
inline constexpr int GLIST_ROW_LEFT = 4, GLIST_ROW_TOP = 4, GLIST_ROW_PITCH = 48;
inline constexpr int GLIST_ROW_RIGHT = 644, GLIST_ROW_BOTTOM = 49;  // of row 0, inclusive
inline constexpr int GLIST_TEXT_DX = 4, GLIST_TEXT_DY[2] = {4, 24};
inline constexpr int GLIST_SCROLL_ID = 100;
inline constexpr TRect GLIST_SCROLL{648, 4, 668, 385};
inline constexpr const char* GLIST_PICTURE[4] = {".\\Gf\\GListC1.bmp", ".\\Gf\\GListC2.bmp", ".\\Gf\\GListC3.bmp",
                                                 ".\\Gf\\GListC4.bmp"};
inline constexpr const char* GLIST_PICTURE_FAIL = "GF\\GListCX.bmp";
inline constexpr const char* GLIST_ITEM_ERROR = "Error : GundanListWindow::Item()";
inline constexpr const char* GLIST_NO_MEMBER = "--------------";
inline constexpr const char* GLIST_NO_TARGET = "------";
// Colour codes of the rows.
inline constexpr uint8_t GLIST_ACTED = 6, GLIST_WAITING = 7;

class GunListPalette;
extern GunListPalette* GunListPal;

void glist_row_rect(int row, TRect& r);
int glist_row_at(int x, int y);
// The colour of a row code: 2 dark red, 6 olive, 7 black, else teal.
TColor glist_row_color(int code);

// The two lines of display row `row` (corps of LST row LST_TOP + row); false
// without a corps there.
bool gundan_rep_lines(int row, char (&first)[GLIST_TEXT], char (&second)[GLIST_TEXT]);
// Writes display row `row` into the open report.
void disp_gundan_one(int row, uint8_t code);
// The eight rows from LST_TOP (a row without a corps emptied).
void disp_gundan_rep();
void loop_rewrite();

class GunListClient : public TWindow {
 public:
  GunListClient(TWindow* parent, const char* title = "", TModule* module = nullptr);
  ~GunListClient() override;

  void SetListMax(int count) { last_ = count - 1 > 0 ? count - 1 : 0; }
  int ListMax() const { return last_; }
  // Row 0..7, line 0..1 and a text shorter than 180 bytes, else an error box.
  void Item(int row, int line, const char* text, uint8_t code);
  // Both lines empty and black.
  void Clear(int row);
  void RowClicked(int row);

  const char* RowText(int row, int line) const { return rows_[row].line[line]; }
  TColor RowColor(int row) const { return rows_[row].color; }
  bool RowHot(int row) const { return rows_[row].hot; }
  // The picture a row is drawn with now: 0..3 for GListC1..C4.
  int RowPicture(int row) const;
  MScrollBar* ScrollBar() const { return scroll_; }

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvMouseMove(UINT modKeys, const TPoint& point) override;
  void EvVScroll(UINT scrollCode, UINT thumbPos, HWND hWndCtl) override;
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;

 private:
  void RepaintRow(int row);
  BitMap8* pictures_[4] = {};
  struct Row {
    char line[2][GLIST_TEXT] = {};
    TColor color = TColor::Black;
    bool hot = false;
  } rows_[GLIST_ROWS];
  bool created_ = false;
  MScrollBar* scroll_ = nullptr;
  int last_ = 0;
  int hovered_ = -1;
};

class GunListPalette : public ReportFrame<GunListPalette> {
 public:
  GunListPalette(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false,
                 int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  // Ends the command.
  ~GunListPalette() override;
  GunListClient* Client() const;
};
