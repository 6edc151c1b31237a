// The castle map's view and input: scroll bars, sizing, centring on a
// province, the click modes, the list mark, blinking and the castle-name
// tooltips.
#include <cstring>

#include "screen/castlemap.h"
#include "screen/castlemap_list.h"
#include "screen/countrymap.h"
#include "ui/bitmap8.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"
#include "ui/wait.h"
#include "world/tables.h"

namespace {

// Turns scroll, size, mouse and list events of the castle map into changes of the scroll offset,
// the mark and the work bitmap. Adding scroll_ to a window point gives the map point that get_siro
// looks up; siro_pos answers in map points, and subtracting scroll_ brings them back to the
// window. A left click finds the castle and then, by clickMode_, goes to MapInfoClick, to the
// list's from_map hook or to ScrollListTo. SiroMark works the other way, from a list row to an
// icon on the map. Moving or sizing the view also invalidates the country map.
void call(void (*hook)()) {
  if (hook) hook();
}

bool list_open() { return CastleListHook.list_open && CastleListHook.list_open(); }

}  // namespace

// The scroll bars belong to the window, so they are set up only once the base Create has
// succeeded.
bool McSubMapClient::Create() {
  if (!TWindow::Create()) return false;
  map_init_bar(*this, SB_HORZ, SubMapWSize);
  map_init_bar(*this, SB_VERT, SubMapHSize);
  return true;
}

void McSubMapClient::SetupWindow() {
  TWindow::SetupWindow();
  tooltip_->SetDelayTime(TTDT_AUTOMATIC, 200);
  put_siro();
}

void McSubMapClient::EvSize(UINT sizeType, const TSize& size) {
  TWindow::EvSize(sizeType, size);
  const TRect outer = GetWindowRect();
  map_size_bar(*this, SB_HORZ, size.cx, outer.Width(), SubMapWSize, scroll_.x);
  map_size_bar(*this, SB_VERT, size.cy, outer.Height(), SubMapHSize, scroll_.y);
  // A minimised window reports a size of 0 by 0; the old work bitmap is kept then, as one without
  // area could not be drawn on.
  if (size.cx > 0 && size.cy > 0) {
    auto* work = new BitMap8(size.cx, size.cy);
    if (GlobalPalette)
      work->SetPalette(0, *GlobalPalette, 0, 256);
    else if (map_)
      work->SetPalette(0, *map_, 0, 256);
    // The client owns its work bitmap, so the one of the former size is freed before the pointer
    // moves to the new one.
    delete work_;
    work_ = work;
  }
  Invalidate(false);
  InvalidateCountryMap();
}

void McSubMapClient::Scroll(int bar, UINT request, int thumb) {
  const TRect c = GetClientRect();
  const bool horz = bar == SB_HORZ;
  // A reference into scroll_: storing r.pos below moves the view itself along the chosen axis.
  int& pos = horz ? scroll_.x : scroll_.y;
  const MapScroll r = map_scroll(request, pos, thumb, horz ? c.Width() : c.Height(), horz ? SubMapWSize : SubMapHSize);
  pos = r.pos;
  if (r.delta) ScrollWindow(horz ? r.delta : 0, horz ? 0 : r.delta);
  if (horz) UpdateWindow();
  SetScrollPos(bar, pos);
  InvalidateCountryMap();
}

void McSubMapClient::EvHScroll(UINT scrollCode, UINT thumbPos, HWND) { Scroll(SB_HORZ, scrollCode, int(thumbPos)); }
void McSubMapClient::EvVScroll(UINT scrollCode, UINT thumbPos, HWND) { Scroll(SB_VERT, scrollCode, int(thumbPos)); }

void McSubMapClient::ReDrawK(int province) {
  ReDraw();
  if (province < 0 || province >= KUNI_MAX) return;
  const int c = SIRO_CELL[viewMode_];
  TRect box;
  bool any = false;
  for (int s = K[province].castle_first; s <= K[province].castle_last && s < SIRO_MAX; ++s) {
    int x, y;
    if (siro_pos(s, x, y) != 0) continue;
    const TRect icon(x, y, x + c, y + c);
    // The first icon starts the box and later ones widen it. With cells of 16, icons at (100, 40)
    // and (180, 90) give (100, 40) to (196, 106).
    box = any ? box | icon : icon;
    any = true;
  }
  // A province without castles leaves the view where it is.
  if (!any) return;
  const TRect client = GetClientRect();
  scroll_.x = map_centred(box.left, box.Width(), client.Width(), SubMapWSize);
  scroll_.y = map_centred(box.top, box.Height(), client.Height(), SubMapHSize);
  // The offsets are set even without a window; only the bars and the repaint need one.
  if (IsWindow()) {
    SetScrollPos(SB_HORZ, scroll_.x, true);
    SetScrollPos(SB_VERT, scroll_.y, true);
    Invalidate(false);
  }
  InvalidateCountryMap();
}

void McSubMapClient::BlinkSiro(int castle) {
  if (!Stampable() || castle < 0 || castle >= SIRO_MAX) return;
  MsSiroPara p;
  MakeSiroPara(castle, p);
  const WindowRef alive(this);
  // Even steps draw the mono icon and odd steps the normal one, so the castle ends in its normal
  // look only if the number of steps is even.
  for (int step = 0; step < SIRO_BLINK_STEPS; ++step) {
    if (step % 2 == 0) {
      put_siro_sub_mono(p);
    } else {
      put_siro_sub(p);
      if (p.kind == 8) put_siro_sub_battle(p);
    }
    Invalidate(false);
    msg_wait(SIRO_BLINK_WAIT);
    // The wait runs the menu: the map may have been replaced meanwhile.
    if (!alive.Get()) return;
  }
}

// Moves the mark to the castle of a list row, counted from LST_TOP. Row -1 only takes the mark
// away. In the click modes without a list, other rows change nothing.
void McSubMapClient::SiroMark(int row) {
  // The point (0, 0) stands for "no mark".
  const bool marked = mark_ != TPoint(0, 0);
  if (row == -1 || clickMode_ == SIRO_CLICK_GENERALS || clickMode_ == SIRO_CLICK_CASTLES ||
      clickMode_ == SIRO_CLICK_CORPS) {
    if (marked) {
      if (Stampable()) put_siro_sub_unmark();
      InvalidateIcon(mark_.x, mark_.y);
      mark_ = {};
    }
  }
  if (row < 0) return;
  if (clickMode_ != SIRO_CLICK_GENERALS && clickMode_ != SIRO_CLICK_CASTLES && clickMode_ != SIRO_CLICK_CORPS) return;
  // With LST_TOP at 250, row 5 is entry 255, the last one, and row 6 is refused.
  const int at = LST_TOP + row;
  if (at >= LST_ROWS) return;
  const int castle = list_row_castle(clickMode_, LST[at].id);
  int x, y;
  // The old mark is already gone here, so a row without a castle leaves the map unmarked.
  if (castle < 0 || siro_pos(castle, x, y) != 0) return;
  mark_ = {x, y};
  if (Stampable()) put_siro_sub_mark(x, y);
  InvalidateIcon(x, y);
}

// Makes the first row that stands for the castle the top row of the list; without such a row the
// list stays put. EvLButtonUp calls this in the three list modes only, so the default case means
// corps.
void McSubMapClient::ScrollListTo(int castle) {
  const int row = find_list_row(clickMode_, castle);
  if (row < 0) return;
  LST_TOP = uint16_t(row);
  if (CastleListHook.set_list_pos) CastleListHook.set_list_pos(row);
  switch (clickMode_) {
    case SIRO_CLICK_GENERALS: call(CastleListHook.disp_busyo_list_sub); break;
    case SIRO_CLICK_CASTLES: call(CastleListHook.disp_siro_list_sub); break;
    default: call(CastleListHook.disp_gundan_list_sub); break;
  }
}

void McSubMapClient::EvLButtonUp(UINT, const TPoint& point) {
  const TPoint at = point + scroll_;
  lastClicked_ = get_siro(at.x, at.y);
  if (lastClicked_ < 0) return;
  switch (clickMode_) {
    case SIRO_CLICK_REPORT: MapInfoClick(lastClicked_); break;
    case SIRO_CLICK_TO_LIST:
      if (list_open() && CastleListHook.from_map) CastleListHook.from_map(lastClicked_);
      break;
    case SIRO_CLICK_GENERALS:
    case SIRO_CLICK_CASTLES:
    case SIRO_CLICK_CORPS:
      if (list_open()) ScrollListTo(lastClicked_);
      break;
    default: break;
  }
}

void McSubMapClient::TrackTooltip(const MSG& msg) {
  const TPoint at = PointFromLParam(msg.lParam) + scroll_;
  const int s = get_siro(at.x, at.y);
  if (s < 0 || s == tipCastle_) return;
  if (tipCastle_ != -1) tooltip_->DeleteTool(TToolInfo(GetHandle(), TRect(), SIRO_TOOL_ID));
  // A name may fill its whole field without a terminator; the extra zeroed byte ends the copy.
  char name[sizeof S[0].name + 1] = {};
  std::memcpy(name, S[s].name, strnlen(S[s].name, sizeof S[s].name));
  int x, y;
  siro_pos(s, x, y);
  const int c = SIRO_CELL[viewMode_];
  // Tools are placed in window coordinates: an icon at map x 500 with scroll_.x at 420 gets its
  // rectangle at x 80.
  const TRect box = TRect(x, y, x + c, y + c).OffsetBy(-scroll_.x, -scroll_.y);
  tooltip_->AddTool(TToolInfo(GetHandle(), box, SIRO_TOOL_ID, name));
  tipCastle_ = s;
}

bool McSubMapClient::PreProcessMsg(MSG& msg) {
  // The tool is registered before the message is relayed, so the very move that reaches a castle
  // can already start its tooltip.
  if (msg.hwnd == GetHandle() && is_map_mouse_message(msg.message)) {
    TrackTooltip(msg);
    if (tooltip_->IsWindow()) tooltip_->RelayEvent(msg);
  }
  return TWindow::PreProcessMsg(msg);
}
