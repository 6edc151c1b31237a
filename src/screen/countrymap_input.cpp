// The country map's view and input: scroll bars, sizing, following the castle
// map, the click modes, the province choice and the province-name tooltips.
#include <cstring>

#include "screen/countrymap.h"
#include "screen/screen_hooks.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"

namespace {

// Moves the visible part of the country map and turns mouse input into province actions. The free
// functions do the scroll arithmetic for one direction at a time, and the client's methods apply
// it to scroll_ and the bars. Clicks and tooltips add scroll_ to a client point to get the map
// point that kuni_get expects. Button releases are routed by the click modes, either to the
// province choice or to hooks, which are skipped when not set.
void call(void (*hook)()) {
  if (hook) hook();
}
void call(void (*hook)(TPoint), TPoint p) {
  if (hook) hook(p);
}

}  // namespace

int map_centred(int start, int length, int client, int size) {
  // With a start of 300, length 100, client 200 and size 640 this gives 250. A start of 600 gives
  // 550, which is pulled back to 440. If the client is larger than the picture, size - client is
  // negative and the last line returns 0.
  int pos = start + length / 2 - client / 2;
  if (pos < 0) pos = 0;
  if (pos + client > size) pos = size - client;
  return pos < 0 ? 0 : pos;
}

void map_init_bar(TWindow& w, int bar, int size) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // nMax is inclusive, hence size - 1. A page that covers the whole range leaves nothing to scroll
  // until EvSize sets the real one.
  si.nMax = size - 1, si.nPage = UINT(size);
  w.SetScrollInfo(bar, si);
}

void map_size_bar(TWindow& w, int bar, int client, int outer, int size, int& pos) {
  // The outer size decides, because a visible scroll bar narrows the client: a window 640 wide
  // with a client of 624 can show a 640 picture once the bar is gone, so the page becomes 640.
  const int page = outer < size ? client : size;
  if (outer >= size) pos = 0;
  // Growing the window near the far end would show space past the picture: position 240 with a
  // client of 500 and size 640 is pulled back to 140. The next test catches a client larger than
  // the picture.
  if (client + pos > size) pos = size - client;
  if (pos < 0) pos = 0;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = size - 1, si.nPage = UINT(page), si.nPos = pos;
  w.SetScrollInfo(bar, si);
}

bool is_map_mouse_message(UINT m) {
  return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN ||
         m == WM_RBUTTONUP || m == WM_MBUTTONDOWN || m == WM_MBUTTONUP;
}

MapScroll map_scroll(UINT request, int pos, int thumb, int client, int size) {
  // The last position that still fills the client. It is negative when the client is larger than
  // the picture, and then the requests to the right do nothing.
  const int max = size - client;
  int to = pos;
  switch (request) {
    case SB_LINELEFT:
      if (pos > 0) to = pos - 1;
      break;
    case SB_LINERIGHT:
      if (pos < max) to = pos + 1;
      break;
    case SB_PAGELEFT:
      if (pos > 0) to = pos - client < 0 ? 0 : pos - client;
      break;
    case SB_PAGERIGHT:
      // A page is one client size, cut at the end: position 300, client 250 and size 640 go to
      // 390, not 550.
      if (pos < max) to = pos + client > max ? max : pos + client;
      break;
    case SB_THUMBTRACK:
      if (thumb <= max) to = thumb;
      break;
    default:
      break;
  }
  // The sign suits ScrollWindow: going from 10 to 9 gives +1, which shifts the picture right.
  return {to, pos - to};
}

bool McMainMapClient::Create() {
  if (!TWindow::Create()) return false;
  // The bars belong to the window, so they can be set only once the base has created it.
  map_init_bar(*this, SB_HORZ, MainMapWSize);
  map_init_bar(*this, SB_VERT, MainMapHSize);
  return true;
}

void McMainMapClient::SetupWindow() {
  TWindow::SetupWindow();
  tooltip_->SetDelayTime(TTDT_AUTOMATIC, 200);
}

void McMainMapClient::EvSize(UINT sizeType, const TSize& size) {
  TWindow::EvSize(sizeType, size);
  const TRect outer = GetWindowRect();
  map_size_bar(*this, SB_HORZ, size.cx, outer.Width(), MainMapWSize, scroll_.x);
  map_size_bar(*this, SB_VERT, size.cy, outer.Height(), MainMapHSize, scroll_.y);
  // The position may have changed without the pixels being shifted, so the whole client is
  // repainted.
  Invalidate(false);
}

void McMainMapClient::Scroll(int bar, UINT request, int thumb) {
  const TRect c = GetClientRect();
  const bool horz = bar == SB_HORZ;
  // A reference, so the assignment below changes scroll_ itself.
  int& pos = horz ? scroll_.x : scroll_.y;
  const MapScroll r = map_scroll(request, pos, thumb, horz ? c.Width() : c.Height(), horz ? MainMapWSize : MainMapHSize);
  // Stored before the window is scrolled, because the Paint that follows reads scroll_ to fill the
  // uncovered strip.
  pos = r.pos;
  if (r.delta) ScrollWindow(horz ? r.delta : 0, horz ? 0 : r.delta);
  if (horz) UpdateWindow();
  SetScrollPos(bar, pos);
}

void McMainMapClient::EvHScroll(UINT scrollCode, UINT thumbPos, HWND) { Scroll(SB_HORZ, scrollCode, int(thumbPos)); }
void McMainMapClient::EvVScroll(UINT scrollCode, UINT thumbPos, HWND) { Scroll(SB_VERT, scrollCode, int(thumbPos)); }

void McMainMapClient::MoveMap() {
  TRect frame;
  // With no castle view to follow, the map stays where it is.
  if (!CastleFrame(frame)) return;
  const TRect c = GetClientRect();
  scroll_.x = map_centred(frame.left, frame.Width(), c.Width(), MainMapWSize);
  scroll_.y = map_centred(frame.top, frame.Height(), c.Height(), MainMapHSize);
  SetScrollPos(SB_HORZ, scroll_.x, true);
  SetScrollPos(SB_VERT, scroll_.y, true);
  Invalidate(false);
}

void McMainMapClient::EvLButtonUp(UINT, const TPoint& point) {
  // Kept in map coordinates and set before any test, since LCLICK_POLL has no case below and its
  // watcher reads only this point.
  LeftClickPoint = point + scroll_;
  if (!MainWin) return;
  switch (LeftClickMode) {
    case LCLICK_PROVINCE: sel_com_senryaku_click(LeftClickPoint); break;
    case LCLICK_COM09: call(ScreenHook.com_09_click, LeftClickPoint); break;
    case LCLICK_COM32: call(ScreenHook.com_32_select_kuni, LeftClickPoint); break;
    default: break;
  }
}

void McMainMapClient::EvRButtonUp(UINT, const TPoint&) {
  if (!MainWin) return;
  switch (RightClickMode) {
    case RCLICK_COM09: call(ScreenHook.com_09_end); break;
    case RCLICK_COM56: call(ScreenHook.com_56_end); break;
    case RCLICK_COM57: call(ScreenHook.com_57_end); break;
    case RCLICK_COM58: call(ScreenHook.com_58_end); break;
    case RCLICK_COM59: call(ScreenHook.com_59_end); break;
    default: break;
  }
}

void McMainMapClient::sel_com_senryaku_click(TPoint mapPoint) {
  // Compared as provinces, so a click on the sea never counts as the current one.
  const int p = kuni_get(mapPoint.x, mapPoint.y);
  // Records the click even when it is refused below; a click outside the provinces stores NONE8.
  KUNI_CSR1 = p < 0 ? NONE8 : uint8_t(p);
  // A click on the province already chosen goes straight to senjutu_ope, with no stamping or
  // redisplay.
  if (p >= 0 && p == KUNI_CSR0) {
    call(ScreenHook.senjutu_ope);
    return;
  }
  if (p < 0 || K[p].map_color == 4) return;
  // Gives the former province its own colour back, so it must run before KUNI_CSR0 is overwritten.
  // The range test skips this when KUNI_CSR0 holds no province.
  if (KUNI_CSR0 < KUNI_MAX) kuni_put(KUNI_CSR0, K[KUNI_CSR0].map_color);
  KUNI_CSR0 = uint8_t(p);
  // Marks the choice with code 2 in the picture only; K[p].map_color is untouched, which is what
  // lets the next choice restore it.
  kuni_put(p, 2);
  call(ScreenHook.disp_kuni_wind);
  call(ScreenHook.disp_combar);
  call(ScreenHook.senjutu_ope);
}

void McMainMapClient::TrackTooltip(const MSG& msg) {
  const TPoint at = PointFromLParam(msg.lParam) + scroll_;
  const int p = kuni_get(at.x, at.y);
  // Off the provinces the last tooltip stays registered, and moving within one province does not
  // register it again.
  if (p < 0 || p == tipProvince_) return;
  // A single tool id is used for every province, so the old tool has to go before the new one is
  // added.
  if (tipProvince_ != -1) tooltip_->DeleteTool(TToolInfo(GetHandle(), TRect(), MAP_TOOL_ID));
  // The stored name may fill its field with no terminator, so the copy has one zeroed byte more.
  char name[sizeof K[0].name + 1] = {};
  std::memcpy(name, K[p].name, strnlen(K[p].name, sizeof K[p].name));
  const int32_t* b = cOuntryXy[p];
  const TRect box = TRect(b[0], b[1], b[0] + b[2], b[1] + b[3]).OffsetBy(-scroll_.x, -scroll_.y);
  tooltip_->AddTool(TToolInfo(GetHandle(), box, MAP_TOOL_ID, name));
  tipProvince_ = p;
}

bool McMainMapClient::PreProcessMsg(MSG& msg) {
  if (msg.hwnd == GetHandle() && is_map_mouse_message(msg.message)) {
    // Runs before the relay, so the tooltip control tests the message against the box of the
    // province now under the mouse. The message still goes on to the base afterwards.
    TrackTooltip(msg);
    if (tooltip_->IsWindow()) tooltip_->RelayEvent(msg);
  }
  return TWindow::PreProcessMsg(msg);
}
