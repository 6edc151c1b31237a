// The country map's frame: made once, never closed, never larger than the map.
#include "screen/countrymap.h"

// Joins the map frame to its client and publishes both through MainMap and MainMapC. MainMapC is
// read back from the base, so it is null when the caller's client is of another type. The
// destructor clears both pointers.
McMainMap::McMainMap(TMDIClient& parent, const char* title, TWindow* client, bool shrinkToClient,
                     TModule* module)
    : MapFrame(parent, title, client ? client : new McMainMapClient(nullptr, module), shrinkToClient, module,
               MainMapWSize, MainMapHSize) {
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

void McMainMap::EvWindowPosChanging(WINDOWPOS& windowPos) {
  MapFrame::EvWindowPosChanging(windowPos);
  // Done after the base handler, so its choice cannot bring the flag back; without the flag
  // Windows applies the z-order named in windowPos.
  windowPos.flags &= ~SWP_NOZORDER;
}
