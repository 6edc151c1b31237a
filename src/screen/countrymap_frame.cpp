// The country map's frame: made once, never closed, never larger than the map.
#include "screen/countrymap.h"

McMainMap::McMainMap(TMDIClient& parent, const char* title, TWindow* client, bool shrinkToClient,
                     TModule* module)
    : TMDIChild(parent, title, client ? client : new McMainMapClient(nullptr, module), shrinkToClient, module) {
  Attr.Style &= ~WS_MAXIMIZEBOX;
  MainMapInitSize = WindowSizeForClient({MAIN_MAP_W, MAIN_MAP_H});
  Attr.W = MainMapInitSize.cx, Attr.H = MainMapInitSize.cy;
  SetIconSm(module, MAIN_MAP_ICON);
  MainMap = this;
  MainMapC = dynamic_cast<McMainMapClient*>(GetClientWindow());
}

McMainMap::~McMainMap() {
  MainMap = nullptr;
  MainMapC = nullptr;
}

bool McMainMap::Create() {
  if (!TMDIChild::Create()) return false;
  if (TMenu* menu = GetSystemMenu()) menu->EnableMenuItem(6, MF_BYPOSITION | MF_GRAYED);
  return true;
}

void McMainMap::EvGetMinMaxInfo(MINMAXINFO& info) {
  const TSize most = WindowSizeForClient({MainMapWSize, MainMapHSize});
  info.ptMaxTrackSize = TPoint(most.cx, most.cy);
}

void McMainMap::EvSysCommand(UINT cmdType, const TPoint& point) {
  if ((cmdType & 0xFFF0) == SC_CLOSE) return;
  TMDIChild::EvSysCommand(cmdType, point);
}

void McMainMap::EvWindowPosChanging(WINDOWPOS& windowPos) {
  TMDIChild::EvWindowPosChanging(windowPos);
  windowPos.flags &= ~SWP_NOZORDER;
}
