// The clan information window.
#include "commands/clan_info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "screen/palette_group.h"
#include "commands/clan_grid.h"
#include "commands/info_commands.h"
#include "flow/command.h"
#include "platform/gfx/gdi.h"
#include "screen/kuni_color.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"
#include "world/updates.h"

// Shows three text lines about a clan and recolours the country map on request. The caller fills
// the lines and the overlord flag before the window is created, because SetupWindow reads both.
// Button clicks arrive in EvCommand and the first three lead to MapChange, while WindowProc paints
// the button faces. The frame's destructor undoes what the map buttons did, so each way of closing
// has to go through it.
DaimInfoPalette* DaimInfoPal = nullptr;

DaimInfoClient::DaimInfoClient(TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, DAIM_INFO_BG, DAIM_INFO_BG_FAIL, NO_FILE_CAPTION) {
  for (int i = 0; i < DAIM_INFO_BUTTONS; ++i) {
    buttons_[i] = new MButton(this, DAIM_INFO_ID + i, DAIM_INFO_CAPTION[i], DAIM_INFO_BUTTON_X[i],
                              DAIM_INFO_BUTTON_Y, DAIM_INFO_BUTTON_W, DAIM_INFO_BUTTON_H);
    // The type bits are replaced, not added to, since button types are one number rather than
    // separate flags. Without BS_OWNERDRAW no WM_DRAWITEM would reach WindowProc for the faces.
    buttons_[i]->Attr.Style = (buttons_[i]->Attr.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  }
}

// An index out of range, a null text or one of 160 bytes or more leaves the old line standing.
// created_ keeps calls made before SetupWindow from invalidating.
void DaimInfoClient::Line(int index, const char* text) {
  if (index >= 0 && index < DAIM_INFO_LINES && text && std::strlen(text) < size_t(DAIM_INFO_TEXT))
    std::strcpy(lines_[index], text);
  if (created_ && IsWindow()) Invalidate(false);
}

void DaimInfoClient::SetupWindow() {
  PaletteClient::SetupWindow();
  created_ = true;
  disp_msg((std::string(lines_[3]) + DAIM_INFO_MAP_TAG[0]).c_str());
  buttons_[2]->SetCaption(subordination_ ? DAIM_INFO_OVERLORD_CAPTION : DAIM_INFO_CAPTION[2]);
}

// The kind, 0 to 2, indexes both tables and is not checked. A clan with an overlord gets another
// tag for kind 2, but the map is still coloured by REL_VASSAL.
void DaimInfoClient::MapChange(int kind) {
  static constexpr uint8_t kRelation[3] = {REL_OWN, REL_ALLIED, REL_VASSAL};
  kuni_color_set2(kRelation[kind]);
  const char* tag = kind == 2 && subordination_ ? DAIM_INFO_OVERLORD_TAG : DAIM_INFO_MAP_TAG[kind];
  disp_msg((std::string(lines_[3]) + tag).c_str());
}

void DaimInfoClient::EndClicked() { close_report(GetParent()); }

void DaimInfoClient::PaintText(TDC& dc) {
  dc.SetTextColor(TColor::Black);
  for (int i = 0; i < 3; ++i) dc.TextOut(DAIM_INFO_MARGIN, DAIM_INFO_LINE_Y[i], lines_[i]);
}

// A handled click returns 0 here; other ids and notifications go on to the base class.
LRESULT DaimInfoClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED) switch (int(id)) {
      case DAIM_INFO_ID: MapChange1Clicked(); return 0;
      case DAIM_INFO_ID + 1: MapChange2Clicked(); return 0;
      case DAIM_INFO_ID + 2: MapChange3Clicked(); return 0;
      case DAIM_INFO_ID + 3: EndClicked(); return 0;
      default: break;
    }
  return PaletteClient::EvCommand(id, ctl, notifyCode);
}

LRESULT DaimInfoClient::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    const int b = int(wp) - DAIM_INFO_ID;
    if (b >= 0 && b < DAIM_INFO_BUTTONS) {
      // Id 102 gives b = 2: faces 445 and 446 with an overlord, otherwise 255 and 256.
      const int* face = b == 2 && subordination_ ? DAIM_INFO_OVERLORD_FACE : DAIM_INFO_FACE[b];
      draw_button_face(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp), face[0], face[1]);
    }
    return 1;
  }
  return PaletteClient::WindowProc(msg, wp, lp);
}

DaimInfoPalette::DaimInfoPalette(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                                 int captionHeight, bool popupPalette, TModule* module)
    : ReportFrame(DaimInfoPal, DaimInfoPalFlag, &DaimInfoPalPos, DAIM_INFO_CLIENT, parent, title,
                  client ? client : new DaimInfoClient(nullptr, ""), shrinkToClient, captionHeight, popupPalette,
                  module) {}

DaimInfoPalette::~DaimInfoPalette() {
  // The window is destroyed first, while this object is still whole, and before the grid is put
  // back.
  Destroy();
  siro_stat0_set(USR);
  disp_senryaku();
  kuni_color_set(USR, COLOR_OWN_GARRISONS);
  if (CommandScreen.kuni_put && KUNI_CSR0 < KUNI_MAX) CommandScreen.kuni_put(KUNI_CSR0, MAP_CONTROLLED);
  if (DaimListPalFlag && DaimListPal && DaimListPal->IsWindow()) {
    const TRect& r = DaimyoListPaleteRect;
    // Shown at its saved rectangle without changing the stacking order or taking the activation.
    DaimListPal->SetWindowPos(0, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    disp_msg(COM08_PROMPT);
  }
  if (DaimInfoPal == this) DaimInfoPal = nullptr;
  DaimInfoPalFlag = 0;
}

// Null when the frame was built with a client of another class.
DaimInfoClient* DaimInfoPalette::Client() const { return dynamic_cast<DaimInfoClient*>(GetClientWindow()); }
