// The whole-country map window "全国地図": the picture of the 68 provinces,
// each shown by the last overlay stamped into it, the province picker of the
// command phases, the white frame of the castle map's view and the province
// names as tooltips. A frame (McMainMap) and its client (McMainMapClient);
// the rest of the game reaches it through MainMapC.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/mdi.h"
#include "platform/tooltip.h"
#include "screen/map_frame.h"

class BitMap8;
class TDib;

inline constexpr int MAIN_MAP_W = 640;  // the client area the map is made for
inline constexpr int MAIN_MAP_H = 475;
inline constexpr int MAP_OVERLAY_SETS = 4;
inline constexpr int MAIN_MAP_ICON = 1001;
inline constexpr unsigned MAP_TOOL_ID = 100;
inline constexpr const char* MAIN_MAP_TITLE = "全国地図";
inline constexpr const char* MAIN_MAP_FILE = ".\\MAP\\Map000.bmp";
inline constexpr const char* MAP_OVERLAY_FILE = ".\\MAP\\MAP%d_%02d.BMP";  // set, province
inline constexpr const char* MAP_ERROR_CAPTION = "Error!!";

// Left-click modes.
inline constexpr int32_t LCLICK_NONE = -1;
inline constexpr int32_t LCLICK_POLL = 0;       // the clan choice watches LeftClickPoint
inline constexpr int32_t LCLICK_PROVINCE = 5;   // province choice of the command phases
inline constexpr int32_t LCLICK_COM09 = 8;
inline constexpr int32_t LCLICK_COM32 = 32;
// Right-click modes.
inline constexpr int32_t RCLICK_NONE = -1;
inline constexpr int32_t RCLICK_COM09 = 8;
inline constexpr int32_t RCLICK_COM56 = 10;
inline constexpr int32_t RCLICK_COM57 = 20;
inline constexpr int32_t RCLICK_COM58 = 30;
inline constexpr int32_t RCLICK_COM59 = 40;

// The overlay set of a map colour code: 2 -> 2, 3 -> 1, 6 -> 3, anything else 0.
int map_overlay_set(int code);

// One scroll request on one direction of the map: the new position and how
// far the picture moves (old position - new position).
struct MapScroll {
  int pos, delta;
};
MapScroll map_scroll(UINT request, int pos, int thumb, int client, int size);

// Shared by both maps' windows (a map picture of `size` pixels seen through
// a client of `client` pixels, per direction):
// the position that centres [start, start + length) in the client, kept
// inside the picture;
int map_centred(int start, int length, int client, int size);
// the bar of a new window: range 0..size - 1, the whole size as its page, at 0;
void map_init_bar(TWindow& w, int bar, int size);
// the bar after a size change (the page is the client, or the whole picture
// when the window is at least as large, which also returns to 0), with the
// position kept inside the picture;
void map_size_bar(TWindow& w, int bar, int client, int outer, int size, int& pos);
// the mouse messages a map's tooltip follows.
bool is_map_mouse_message(UINT message);

// The castle map's view (the part of its picture under its client) scaled
// onto the country map: each of left, top, width and height multiplied first,
// then divided, truncating. False when a picture size is not positive.
bool castle_view_frame(const TRect& view, int mapW, int mapH, int subW, int subH, TRect& frame);

class McMainMapClient : public TWindow {
 public:
  // Province boxes: x, y, w, h, 0, 0 per province; overlays are stamped at
  // (x, y) and the hit test looks inside the box.
  static const int32_t (&cOuntryXy)[68][6];

  explicit McMainMapClient(TWindow* parent = nullptr, TModule* module = nullptr);
  ~McMainMapClient() override;

  TPoint LeftClickPoint;
  int32_t LeftClickMode = LCLICK_NONE;
  int32_t RightClickMode = RCLICK_NONE;

  // Stamps the province's overlay for the code into the map picture and
  // invalidates its box; K byte 39 is not written. A province outside 0..67,
  // or one already showing that code's overlay, does nothing.
  void kuni_put(int province, int code);
  // The province at a map point, -1 none.
  int kuni_get(int x, int y) const;
  // Centres the view on the castle map's frame.
  void MoveMap();
  // The province choice of the command phases (left-click mode 5).
  void sel_com_senryaku_click(TPoint mapPoint);

  TPoint ScrollPos() const { return scroll_; }
  BitMap8* MapPicture() const { return map_; }
  const TDib* Overlay(int set, int province) const;
  TTooltip* Tooltip() const { return tooltip_; }
  int TooltipProvince() const { return tipProvince_; }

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
  void EvRButtonUp(UINT modKeys, const TPoint& point) override;

 private:
  void LoadPictures();
  void FindTouchingOverlays();
  bool CastleFrame(TRect& frame) const;
  void Scroll(int bar, UINT request, int thumb);
  void TrackTooltip(const MSG& msg);

  BitMap8* map_ = nullptr;
  TPoint scroll_;
  TDib* overlays_[MAP_OVERLAY_SETS][68] = {};
  // The overlay set each province shows, -1 where it may show another
  // province's stamp (none yet, or a touching overlay stamped since); and the
  // provinces whose overlays share a pixel of the map with each province's.
  int8_t stamped_[68];
  std::vector<uint8_t> touching_[68];
  TTooltip* tooltip_ = nullptr;
  int tipProvince_ = -1;
};

class McMainMap : public MapFrame {
 public:
  // With no client it makes a new McMainMapClient. Sets MainMap and MainMapC.
  McMainMap(TMDIClient& parent, const char* title = MAIN_MAP_TITLE, TWindow* client = nullptr,
            bool shrinkToClient = false, TModule* module = nullptr);
  ~McMainMap() override;

  void EvWindowPosChanging(WINDOWPOS& windowPos) override;
};

extern McMainMap* MainMap;
extern McMainMapClient* MainMapC;
// The map picture's size: 640 x 475 until it has loaded.
extern int32_t MainMapWSize;
extern int32_t MainMapHSize;
// The frame size that holds a 640 x 475 client (set when the frame is made).
extern TSize MainMapInitSize;
