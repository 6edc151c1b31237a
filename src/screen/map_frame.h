// The frame both maps share: an MDI child without a maximise box that cannot
// be closed (its system menu's close item greyed, the close command ignored)
// and never grows past the map picture, whose size the map keeps in two globals.
#pragma once
#include <cstdint>

#include "platform/mdi.h"

class MapFrame : public TMDIChild {
 public:
  MapFrame(TMDIClient& parent, const char* title, TWindow* client, bool shrinkToClient, TModule* module,
           const int32_t& pictureW, const int32_t& pictureH)
      : TMDIChild(parent, title, client, shrinkToClient, module), pictureW_(pictureW), pictureH_(pictureH) {
    Attr.Style &= ~WS_MAXIMIZEBOX;
  }

  bool Create() override;
  void EvGetMinMaxInfo(MINMAXINFO& info) override;
  void EvSysCommand(UINT cmdType, const TPoint& point) override;

 private:
  const int32_t& pictureW_;
  const int32_t& pictureH_;
};
