/*
 * Keeps a map window open and no larger than its picture.
 */
#include "screen/map_frame.h"

#include "platform/menu.h"

bool MapFrame::Create() {
  if (!TMDIChild::Create()) return false;
  if (TMenu* menu = GetSystemMenu()) menu->EnableMenuItem(6, MF_BYPOSITION | MF_GRAYED);
  return true;
}

void MapFrame::EvGetMinMaxInfo(MINMAXINFO& info) {
  const TSize most = WindowSizeForClient({pictureW_, pictureH_});
  info.ptMaxTrackSize = TPoint(most.cx, most.cy);
}

void MapFrame::EvSysCommand(UINT cmdType, const TPoint& point) {
  // The mask drops the low four bits, which Windows uses itself, before comparing.
  if ((cmdType & 0xFFF0) == SC_CLOSE) return;
  TMDIChild::EvSysCommand(cmdType, point);
}
