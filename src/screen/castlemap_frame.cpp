// The castle map's frame: it cannot be closed, never grows past the picture,
// and keeps its place under the country map unless the player lets it rise.
// The map-size commands replace it.
#include "screen/castlemap.h"
#include "world/tables.h"
#include "ui/ui_hooks.h"

McSubMap::McSubMap(TMDIClient& parent, int viewMode, const char* title, TWindow* client, bool shrinkToClient,
                   TModule* module)
    : MapFrame(parent, title, client ? client : new McSubMapClient(nullptr, viewMode, module), shrinkToClient, module,
               SubMapWSize, SubMapHSize) {
  const TSize size = WindowSizeForClient({SUB_MAP_W, SUB_MAP_H});
  Attr.W = size.cx, Attr.H = size.cy;
  SetIconSm(module, SUB_MAP_ICON);
  SubMap = this;
  SubMapC = dynamic_cast<McSubMapClient*>(GetClientWindow());
}

McSubMap::~McSubMap() {
  if (SubMap == this) SubMap = nullptr, SubMapC = nullptr;
}

void McSubMap::EvWindowPosChanging(WINDOWPOS& windowPos) {
  MapFrame::EvWindowPosChanging(windowPos);
  if (SOUND & 4)
    windowPos.flags &= ~SWP_NOZORDER;
  else
    windowPos.flags |= SWP_NOZORDER;
}

void SetSubMapViewMode(int32_t mode) {
  if (SubMapViewMode == mode) return;
  SubMapViewMode = mode;
  if (!SubMap) return;
  TMDIClient* mdi = SubMap->GetMDIClient();
  if (!mdi) return;
  // The new window takes the old one's place and click mode.
  const TRect place = SubMap->GetWindowRect();
  const TPoint at = mdi->MapToClient(place.TopLeft());
  const int32_t clickMode = SubMapC ? SubMapC->Mode() : SIRO_CLICK_REPORT;
  delete SubMap;
  auto* frame = new McSubMap(*mdi, mode);
  frame->Attr.X = at.x, frame->Attr.Y = at.y;
  frame->Attr.W = place.Width(), frame->Attr.H = place.Height();
  frame->Create();
  if (SubMapC) {
    SubMapC->SetMode(clickMode);
    SubMapC->ReDrawK(KUNI_CSR0);
  }
}

void CmStdmap() { SetSubMapViewMode(0); }
void CmMinmap() { SetSubMapViewMode(1); }
