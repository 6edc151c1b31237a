// The castle map window "国内地図": the country drawn large, with an icon for
// each of the 431 castles stamped into the picture. The icon tells the
// castle's relation to the reference clan, its size, how many corps hold it
// and whether it is under attack. A click opens the castle report, or ties
// the castle to the open list window; list windows mark the castle of their
// current row here. Shown at full size (view mode 0) or half size (1); a
// switch makes a new window. A frame (McSubMap) and its client
// (McSubMapClient); the rest of the game reaches it through SubMapC, and only
// while SubMapC is not null.
#pragma once
#include <cstdint>

#include "platform/mdi.h"
#include "platform/tooltip.h"
#include "screen/map_frame.h"
#include "screen/screen_hooks.h"

class BitMap8;
class R7BitMap;

// ---- Pixel numbers and names --------------------------------------------------------
inline constexpr const char* SUB_MAP_TITLE = "国内地図";
inline constexpr const char* SUB_MAP_FILE[2] = {".\\MAP\\SubMap.bmp", ".\\MAP\\SubMapS.bmp"};
inline constexpr const char* SUB_MAP_ERROR_CAPTION = "Error!!";
inline constexpr int SUB_MAP_SHEET_RES[2] = {9, 8};       // icon sheets by view mode
inline constexpr TSize SUB_MAP_SHEET_SIZE[2] = {{96, 312}, {48, 156}};
inline constexpr TSize SUB_MAP_DEFAULT_SIZE[2] = {{4738, 3522}, {2369, 1761}};
inline constexpr int SIRO_CELL[2] = {24, 12};             // icon size by view mode
inline constexpr int SIRO_BATTLE_ROW = 12;                // the under-attack cell, column 0
inline constexpr int SUB_MAP_W = 700;                     // the client the frame is made for
inline constexpr int SUB_MAP_H = 600;
inline constexpr int SUB_MAP_ICON = 1001;
inline constexpr unsigned SIRO_TOOL_ID = 100;
inline constexpr int SUB_MAP_NOTICE_DIALOG = 6;           // "loading the castle map"
inline constexpr int SIRO_BLINK_STEPS = 8;
inline constexpr int SIRO_BLINK_WAIT = 3;                 // msg_wait ticks per step

// What a left click on a castle does.
enum : int32_t {
  SIRO_CLICK_REPORT = 0,    // the castle report
  SIRO_CLICK_TO_LIST = 1,   // the castle goes to the open list's command
  SIRO_CLICK_GENERALS = 2,  // the general list scrolls to the castle's generals
  SIRO_CLICK_CASTLES = 3,   // the castle list scrolls to the castle
  SIRO_CLICK_CORPS = 4,     // the corps list scrolls to the castle's corps
  SIRO_CLICK_NONE = 5,
};

// How a castle's icon is drawn, by S byte 42.
enum class SiroVariant : uint8_t { Plain, Grey, Crossed };
SiroVariant siro_variant(uint8_t icon);

// The parameters of one castle icon.
struct MsSiroPara {
  int32_t x, y;    // top-left corner on the picture of the view mode
  int32_t kind;    // 8 under attack; else relation 0..3, plus 4 when garrisoned
  int32_t size;    // 0 below level 10, 1 below 15, 2 from 15
  int32_t corps;   // filled garrison slots 0..3
};
int32_t siro_size_class(uint8_t level);

// The sheet cell (column, row) an icon copies: the plain cell of the kind
// (the under-attack cell is stamped over it separately), or for grey and
// crossed icons of an attacked castle the group-0, column-0 cell of its size.
struct SiroCell {
  int col, row;
};
SiroCell siro_cell(const MsSiroPara& para);

class McSubMapClient : public TWindow {
 public:
  // Icon corners on the full-size picture, in castle order.
  static const int32_t (&cAstleXy)[431][2];

  // Shows the loading notice while the pictures of the view mode load.
  explicit McSubMapClient(TWindow* parent, int viewMode, TModule* module = nullptr);
  ~McSubMapClient() override;

  // Stamps all 431 icons by their current state and invalidates the client.
  void put_siro();
  // put_siro, rebuilds an open castle report for the last clicked castle and
  // invalidates the country map.
  void ReDraw();
  // ReDraw, then centres the view on the province's castles.
  void ReDrawK(int province);
  // Blinks one icon eight times; it ends plain.
  void BlinkSiro(int castle);
  void SetMode(int32_t mode) { clickMode_ = mode; }
  // Marks the castle of visible list row `row` (-1 removes the mark).
  void SiroMark(int row);
  // Replaces the castle report palette by one for the castle.
  virtual void MapInfoClick(int castle);
  // 0 with the icon's top-left corner on this view's picture, -1 for no castle.
  int siro_pos(int castle, int& x, int& y) const;
  // The first castle whose icon box holds the picture point, -1 none.
  int get_siro(int x, int y) const;
  // Fills the icon parameters of a castle for this view.
  void MakeSiroPara(int castle, MsSiroPara& para) const;

  int ViewMode() const { return viewMode_; }
  int32_t Mode() const { return clickMode_; }
  TPoint ScrollPos() const { return scroll_; }
  TPoint MarkPos() const { return mark_; }
  int LastClicked() const { return lastClicked_; }
  R7BitMap* MapPicture() const { return map_; }
  TTooltip* Tooltip() const { return tooltip_; }
  int TooltipCastle() const { return tipCastle_; }
  // The part of the picture under the client (scroll position, client size).
  TRect View() const;

  bool Create() override;
  void SetupWindow() override;
  bool PreProcessMsg(MSG& msg) override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
  void EvSize(UINT sizeType, const TSize& size) override;
  void EvHScroll(UINT scrollCode, UINT thumbPos, HWND hWndCtl) override;
  void EvVScroll(UINT scrollCode, UINT thumbPos, HWND hWndCtl) override;
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;

 private:
  void LoadPictures();
  // The three ways of stamping an icon, the under-attack cell, the list mark.
  void put_siro_one(int castle);
  void put_siro_sub(const MsSiroPara& p);
  void put_siro_sub_battle(const MsSiroPara& p);
  void put_siro_sub_mono(const MsSiroPara& p);
  void put_siro_sub_rev(const MsSiroPara& p);
  void put_siro_sub_mark(int x, int y);
  void put_siro_sub_unmark();
  bool Stampable() const { return map_ && sheet_; }
  void InvalidateIcon(int x, int y);
  void InvalidateCountryMap();
  void Scroll(int bar, UINT request, int thumb);
  void TrackTooltip(const MSG& msg);
  // Click modes 2..4: scrolls the open list to the first row that matches.
  void ScrollListTo(int castle);

  BitMap8* sheet_ = nullptr;
  R7BitMap* map_ = nullptr;
  BitMap8* work_ = nullptr;
  int viewMode_;
  TPoint scroll_;
  int32_t clickMode_ = SIRO_CLICK_REPORT;
  TPoint mark_;
  int lastClicked_ = -1;
  TTooltip* tooltip_ = nullptr;
  int tipCastle_ = -1;
};

class McSubMap : public MapFrame {
 public:
  // With no client it makes a new McSubMapClient of the view mode. Sets
  // SubMap and SubMapC.
  McSubMap(TMDIClient& parent, int viewMode, const char* title = SUB_MAP_TITLE, TWindow* client = nullptr,
           bool shrinkToClient = false, TModule* module = nullptr);
  ~McSubMap() override;

  void EvWindowPosChanging(WINDOWPOS& windowPos) override;
};

extern McSubMap* SubMap;
extern McSubMapClient* SubMapC;
// The view mode the next castle map is made in: 0 full size, 1 half size.
extern int32_t SubMapViewMode;

// The menu's map-size commands: nothing when the mode is already set; else
// sets it and, when the castle map exists, replaces it by one of the new
// size in the same place, with the click mode the old one had (so an open
// list keeps its tie to the map), centred on the cursor province.
void CmStdmap();
void CmMinmap();
void SetSubMapViewMode(int32_t mode);
