// The country map's pictures: loading, stamping, the hit test and painting.
#include "screen/countrymap.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "world/country_boxes.h"
#include "platform/files.h"
#include "platform/gfx/gdi.h"
#include "platform/msgbox.h"
#include "screen/screen_hooks.h"
#include "ui/bitmap8.h"
#include "ui/ui_hooks.h"

// Keeps the map picture as a canvas: kuni_put stamps province overlays into it, and Paint copies
// the visible part to the window and draws the castle map's frame on top. The constructor loads
// the pictures and then works out which overlays share pixels, which lets kuni_put skip a repeated
// stamp without missing a province that a neighbour has overdrawn. kuni_get uses the overlays of
// set 0 as masks to find the province under a point. MainMapWSize and MainMapHSize pass the loaded
// picture's size on to the scrolling and scaling code.
McMainMap* MainMap = nullptr;
McMainMapClient* MainMapC = nullptr;
int32_t MainMapWSize = MAIN_MAP_W;
int32_t MainMapHSize = MAIN_MAP_H;
TSize MainMapInitSize;

namespace {

// Copies the boxes into rows of six at compile time; the last two numbers of a row stay 0 because
// t starts out zeroed.
constexpr auto kBoxes = [] {
  struct Table {
    int32_t row[68][6];
  } t{};
  for (int p = 0; p < geo::kProvinces; ++p) {
    const geo::Box& b = geo::kCountryBox[p];
    t.row[p][0] = b.x, t.row[p][1] = b.y, t.row[p][2] = b.w, t.row[p][3] = b.h;
  }
  return t;
}();
// The row count, the member arrays and the loops below all use a literal 68, so a change in the
// province count has to stop the build here.
static_assert(geo::kProvinces == 68);

// A picture of a game path, or null when it is missing, unreadable or not
// of the size wanted (a zero size takes any size).
std::unique_ptr<TDib> read_picture(const char* gamePath, TSize want) {
  const auto file = FindGameFile(gamePath);
  if (!file) return nullptr;
  try {
    auto dib = std::make_unique<TDib>(*file);
    if (want.cx && (dib->Width() != want.cx || dib->Height() != want.cy)) return nullptr;
    return dib;
  } catch (const std::exception&) {  // a damaged file, or one too large to hold
    return nullptr;
  }
}

}  // namespace

const int32_t (&McMainMapClient::cOuntryXy)[68][6] = kBoxes.row;

int map_overlay_set(int code) {
  switch (code) {
    case 2: return 2;
    case 3: return 1;
    case 6: return 3;
    default: return 0;
  }
}

McMainMapClient::McMainMapClient(TWindow* parent, TModule* module) : TWindow(parent, nullptr, module) {
  Attr.Style |= WS_HSCROLL | WS_VSCROLL;
  SetNoBkgnd();
  // Set back to the defaults first, because LoadPictures leaves the sizes alone when the map
  // cannot be loaded, and an earlier window may have changed them.
  MainMapWSize = MAIN_MAP_W;
  MainMapHSize = MAIN_MAP_H;
  LoadPictures();
  tooltip_ = new TTooltip(this, true);
}

McMainMapClient::~McMainMapClient() {
  // Cleared only while it still names this client, so destroying one client does not drop the
  // pointer to another.
  if (MainMapC == this) MainMapC = nullptr;
  delete map_;
  for (auto& set : overlays_)
    for (TDib*& o : set) delete o, o = nullptr;
}

void McMainMapClient::LoadPictures() {
  // Every overlay is tried; the first that fails is named, once, and only the
  // failed ones stay absent. An overlay must be exactly its province's box.
  std::string firstMissing;
  for (int s = 0; s < MAP_OVERLAY_SETS; ++s)
    for (int p = 0; p < 68; ++p) {
      // Set 1 and province 7 give .\MAP\MAP1_07.BMP, 17 characters, well within the buffer.
      char file[32];
      std::snprintf(file, sizeof file, MAP_OVERLAY_FILE, s, p);
      // Ownership passes to overlays_, which the destructor deletes. A failed overlay is stored as
      // null, so each use has to test for it.
      overlays_[s][p] = read_picture(file, {cOuntryXy[p][2], cOuntryXy[p][3]}).release();
      if (!overlays_[s][p] && firstMissing.empty()) firstMissing = file;
    }
  if (!firstMissing.empty()) ::MessageBox(0, firstMissing.c_str(), MAP_ERROR_CAPTION, MB_OK);
  // Needs the overlays loaded, since it compares their pixels.
  FindTouchingOverlays();

  // The map must hold every province box.
  std::unique_ptr<TDib> dib = read_picture(MAIN_MAP_FILE, {});
  if (dib && (dib->Width() < MAIN_MAP_W || dib->Height() < MAIN_MAP_H)) dib.reset();
  if (!dib) {
    ::MessageBox(0, MAIN_MAP_FILE, MAP_ERROR_CAPTION, MB_OK);
    // Leaves map_ null and the default sizes standing; Paint and kuni_put test map_ for this case.
    return;
  }
  map_ = new BitMap8(std::move(*dib));
  MainMapWSize = map_->GetWidth();
  MainMapHSize = map_->GetHeight();
}

// Takes each pair of provinces once, looks only where their boxes intersect, stops at the first
// shared pixel and records the pair both ways. Boxes spanning x 0 to 100 and 80 to 150 need only
// columns 80 to 99 compared.
void McMainMapClient::FindTouchingOverlays() {
  std::fill(std::begin(stamped_), std::end(stamped_), int8_t(-1));
  // Whether any overlay of province p draws at the map point.
  const auto inks = [this](int p, int x, int y) {
    const int32_t* b = cOuntryXy[p];
    // Any set counts, because the two provinces may be showing different sets when one is stamped
    // over the other.
    for (const auto& set : overlays_)
      if (set[p] && set[p]->PixelAt(x - b[0], y - b[1]) != kOverlayKey) return true;
    return false;
  };
  for (int p = 0; p < 68; ++p)
    for (int q = p + 1; q < 68; ++q) {
      const int32_t *a = cOuntryXy[p], *b = cOuntryXy[q];
      const TRect common = TRect(a[0], a[1], a[0] + a[2], a[1] + a[3]) & TRect(b[0], b[1], b[0] + b[2], b[1] + b[3]);
      bool shared = false;
      for (int y = common.top; y < common.bottom && !shared; ++y)
        for (int x = common.left; x < common.right && !shared; ++x) shared = inks(p, x, y) && inks(q, x, y);
      if (shared) touching_[p].push_back(uint8_t(q)), touching_[q].push_back(uint8_t(p));
    }
}

const TDib* McMainMapClient::Overlay(int set, int province) const {
  if (set < 0 || set >= MAP_OVERLAY_SETS || province < 0 || province >= 68) return nullptr;
  return overlays_[set][province];
}

void McMainMapClient::kuni_put(int province, int code) {
  if (province < 0 || province >= 68) return;
  // Stamping the overlay a province shows again would change no pixel.
  const int set = map_overlay_set(code);
  // The unknown mark -1 equals no set number (0 to 3), so such a province is always stamped.
  if (stamped_[province] == set) return;
  stamped_[province] = int8_t(set);
  // This stamp may cover pixels of the touching provinces, so their next kuni_put has to draw even
  // if their code has not changed.
  for (uint8_t q : touching_[province]) stamped_[q] = -1;
  const int32_t* b = cOuntryXy[province];
  if (const TDib* o = overlays_[set][province]; map_ && o) map_->MultiBlt(1, b[0], b[1], *o, b[2], b[3], kOverlayKey);
  // The box is in map coordinates and the window wants client ones: with a scroll of 120, a box at
  // x 300 is invalidated from 180.
  if (IsWindow()) InvalidateRect(TRect(b[0], b[1], b[0] + b[2], b[1] + b[3]).OffsetBy(-scroll_.x, -scroll_.y), false);
}

// Boxes can overlap, so a point inside one counts only if the set 0 overlay is not the key colour
// there; otherwise the search goes on. Where two masks both cover a point, the lower province
// number wins. A province without its set 0 overlay is never found.
int McMainMapClient::kuni_get(int x, int y) const {
  for (int p = 0; p < 68; ++p) {
    const int32_t* b = cOuntryXy[p];
    if (x < b[0] || x >= b[0] + b[2] || y < b[1] || y >= b[1] + b[3]) continue;
    const TDib* mask = overlays_[0][p];
    if (mask && mask->PixelAt(x - b[0], y - b[1]) != kOverlayKey) return p;
  }
  return -1;
}

bool castle_view_frame(const TRect& view, int mapW, int mapH, int subW, int subH, TRect& frame) {
  if (subW <= 0 || subH <= 0) return false;
  // The product is formed in 64 bits so that it cannot overflow before the division. A left of 500
  // in a castle picture 2000 wide lands at 500 * 640 / 2000 = 160 on a map 640 wide.
  const auto scale = [](int v, int to, int from) { return int(int64_t(v) * to / from); };
  const int left = scale(view.left, mapW, subW), top = scale(view.top, mapH, subH);
  // Width and height are scaled on their own, not as the difference of two scaled edges, so
  // truncation cannot make the frame change size as the view moves.
  frame = TRect(left, top, left + scale(view.Width(), mapW, subW), top + scale(view.Height(), mapH, subH));
  return true;
}

bool McMainMapClient::CastleFrame(TRect& frame) const {
  TRect view;
  if (!ScreenHook.castle_map_view || !ScreenHook.castle_map_view(view)) return false;
  return castle_view_frame(view, MainMapWSize, MainMapHSize, SubMapWSize, SubMapHSize, frame);
}

void McMainMapClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TWindow::Paint(dc, erase, rect);
  RealizeGlobalPalette(dc);
  const TRect client = GetClientRect();
  if (map_) {
    // The client shifted by the scroll position and cut to the picture, thus in picture
    // coordinates. With a scroll of 100 and a client 300 wide, columns 100 to 400 are drawn at 0
    // to 300.
    const TRect src = client.OffsetBy(scroll_.x, scroll_.y) & TRect(0, 0, map_->GetWidth(), map_->GetHeight());
    if (!src.IsEmpty()) dc.DrawDib(src.OffsetBy(-scroll_.x, -scroll_.y), *map_, src);
  }
  // Drawn on the window after the picture and never into map_, so a moved frame leaves no trace in
  // the canvas.
  if (TRect frame; CastleFrame(frame)) dc.FrameRect(frame.OffsetBy(-scroll_.x, -scroll_.y), TBrush(TColor::White));
}

// Nothing is erased, so the old pixels stand until Paint draws over them and the background does
// not flash through.
bool McMainMapClient::EvEraseBkgnd(TDC&) { return false; }

// Paint realises the palette, so a repaint is all that a palette change needs.
void McMainMapClient::EvPaletteChanged(HWND) { Invalidate(false); }

bool McMainMapClient::EvQueryNewPalette() {
  Invalidate(false);
  return true;
}
