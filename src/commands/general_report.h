// The general list report "武将一覧": every general serving in the player's
// corps, fifteen rows at a time, fourteen columns with header buttons that
// sort the list (a second press shows it upside down). A click on a row moves
// the map to the general's castle, blinks it and closes the report.
#pragma once
#include <cstdint>

#include "commands/info_windows.h"
#include "platform/geometry.h"
#include "ui/controls.h"

// ---- Pixel numbers and names --------------------------------------------------------
inline constexpr TSize BLIST_CLIENT{640, 413};
inline constexpr int BLIST_ROWS = 15;
inline constexpr int BLIST_TEXT = 160;
inline constexpr int BLIST_ROW_LEFT = 4, BLIST_ROW_TOP = 52, BLIST_ROW_PITCH = 24;
inline constexpr int BLIST_ROW_RIGHT = 612, BLIST_ROW_BOTTOM = 73;  // of row 0, inclusive
inline constexpr int BLIST_TEXT_DX = 4, BLIST_TEXT_DY = 2;
inline constexpr int BLIST_SCROLL_ID = 100;
inline constexpr TRect BLIST_SCROLL{616, 52, 636, 409};
inline constexpr int BLIST_HEADERS = 14;
inline constexpr int BLIST_HEADER_ID = 101;  // 101..114
inline constexpr int BLIST_HEADER_Y = 4, BLIST_HEADER_H = 44;
inline constexpr const char* BLIST_PICTURE[2] = {".\\Gf\\BListC1.bmp", ".\\Gf\\BListC2.bmp"};
inline constexpr const char* BLIST_PICTURE_FAIL = "GF\\BListCX.bmp";
inline constexpr const char* BLIST_ITEM_ERROR = "Error : BListClient::SetItem()";
inline constexpr const char* BLIST_EMPTY_LINE =
    "---- -------------- -- -- -- -- -- ---- ---- ----  ----   ----   ----  ----";

// One header: caption, x, width, faces, the sort code (-1 none).
struct BListHeader {
  const char* caption;
  int x, w;
  int face, faceDown;
  int code;
};
extern const BListHeader BLIST_HEADER[BLIST_HEADERS];

// Sort codes (bits 0..3 of SORT_TYPE) and the reversed bit.
inline constexpr uint8_t SORT_NONE = 15, SORT_REVERSED = 0x80;
inline constexpr uint8_t SORT_NAME = 11, SORT_GUNDAN = 12, SORT_SHINZYOU = 13;
extern uint8_t SORT_TYPE;  // kept for the whole run

class BListPalette;
extern BListPalette* BListPal;

// Row geometry (rows past 14 count as 14; right and bottom inside); the row
// under a point, -1 none.
void blist_row_rect(int row, TRect& r);
int blist_row_at(int x, int y);

// The fifteen lines from LST_TOP for `count` generals (flags bit 7 reversed,
// bit 1 write); *shown receives the rows that show a general.
void busyo_rep_lines(int count, uint8_t flags, char (&lines)[BLIST_ROWS][BLIST_TEXT], uint8_t* shown);
// The same lines written into the open report.
void disp_busyo_rep(int count, uint8_t* shown, uint8_t flags);

// The sorts of the rows before the first empty one, all stable.
void busyo_sort0();  // age, oldest first
void busyo_sort1();  // head, family, then loyalty tens
void busyo_sort2();  // military tens
void busyo_sort3();  // intellect tens
void busyo_sort4();  // politics tens
void busyo_sort5();  // soldiers
void busyo_sort6();  // guns
void busyo_sort7();  // head, family, then stipend
void busyo_sort8();  // province of the corps' castle, lowest first
void busyo_sort9();  // castle of the corps, lowest first
void sort_name();     // first character of the name, highest code first
void sort_gundan();   // corps commanders first
void sort_shinzyou(); // GetShinzyou, lowest first
// 0 the player's head, 1 another family member, 2 a submitted corps' general, 3 others.
int GetShinzyou(uint16_t general);
// The sort of a code (null for none).
void (*busyo_sort_of(int code))();

// Moves the country map's cursor to the province and shows it on the castle map.
void kuni_change(uint8_t province);

class BListClient : public TWindow {
 public:
  BListClient(TWindow* parent, const char* title = "", TModule* module = nullptr);
  ~BListClient() override;

  void SetListMax(int count) { last_ = count - 1 > 0 ? count - 1 : 0; }
  int ListMax() const { return last_; }
  // Row 0..14 and a text shorter than 160 bytes, else an error box.
  void Item(int row, const char* text);
  void disp_busyo_rep(bool reversed);
  // Header h (101..114).
  void HeaderClicked(int id);
  void SortName() { sort_name(); }
  void SortGundan() { sort_gundan(); }
  void SortShinzyou() { sort_shinzyou(); }
  // A click on display row r.
  void RowClicked(int row);

  const char* RowText(int row) const { return rows_[row].text; }
  bool RowHot(int row) const { return rows_[row].hot; }
  MScrollBar* ScrollBar() const { return scroll_; }

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvMouseMove(UINT modKeys, const TPoint& point) override;
  void EvVScroll(UINT scrollCode, UINT thumbPos, HWND hWndCtl) override;
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void RepaintRow(int row);
  BitMap8* pictures_[2] = {};
  struct Row {
    char text[BLIST_TEXT] = {};
    bool hot = false;
  } rows_[BLIST_ROWS];
  bool created_ = false;
  int last_ = 0;
  int hovered_ = -1;
  MScrollBar* scroll_ = nullptr;
  MButton* headers_[BLIST_HEADERS] = {};
};

class BListPalette : public ReportFrame<BListPalette> {
 public:
  BListPalette(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false,
               int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  // Ends the command.
  ~BListPalette() override;
  BListClient* Client() const;
};
