// The client the command palettes share.
#include "screen/command_buttons.h"

#include "flow/command.h"
#include "platform/dc.h"
#include "ui/bitmap8.h"
#include "ui/controls.h"
#include "ui/ui_hooks.h"

// Builds a palette's buttons from a table and draws their faces itself. buttons_ and controls_ run
// in parallel, so an index from IndexOf serves both; the table is kept by pointer and must outlive
// the client. A WM_DRAWITEM passes from WindowProc through EvDrawItem to DrawnFace, which picks
// the picture from the action, the state and the shape of the button.
CmdButtonClient::CmdButtonClient(TWindow* parent, const char* title, TModule* module, bool vertical,
                                 const CmdButton* buttons, int count, const char* background, const char* failText)
    : PaletteClient(parent, title, module, background, failText, kCmdBgFailCaption),
      vertical_(vertical),
      buttons_(buttons),
      count_(count) {
  const int layout = vertical ? 1 : 0;
  for (int i = 0; i < count; ++i) {
    const CmdButton& b = buttons[i];
    auto* button = new MButton(this, b.id, b.text, b.at[layout].x, b.at[layout].y, b.size[layout].cx,
                               b.size[layout].cy, false);
    // The button type is a number within the BS_TYPEMASK bits, not a flag of its own, so the old
    // type is cleared before BS_OWNERDRAW goes in.
    button->Attr.Style = (button->Attr.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    controls_.push_back(button);
  }
  tooltip_ = new TTooltip(this, true);
}

void CmdButtonClient::SetupWindow() {
  PaletteClient::SetupWindow();
  tooltip_->SetDelayTime(TTDT_AUTOMATIC, kCmdTooltipDelay);
}

bool CmdButtonClient::PreProcessMsg(MSG& msg) {
  // The tooltip control learns of mouse moves over the buttons only through this relay, which
  // comes before the base class can consume the message.
  if (tooltip_->IsWindow()) tooltip_->RelayEvent(msg);
  return PaletteClient::PreProcessMsg(msg);
}

LRESULT CmdButtonClient::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM) {
    EvDrawItem(UINT(wp), *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return 1;
  }
  return PaletteClient::WindowProc(msg, wp, lp);
}

int CmdButtonClient::IndexOf(UINT id) const {
  for (int i = 0; i < count_; ++i)
    if (UINT(buttons_[i].id) == id) return i;
  return -1;
}

MButton* CmdButtonClient::ButtonById(int id) const {
  const int i = IndexOf(UINT(id));
  return i < 0 ? nullptr : controls_[size_t(i)];
}

int CmdButtonClient::FaceOf(const CmdButton& b, FaceState state, bool wide) const {
  return (wide ? b.wide : b.tall)[state];
}

int CmdButtonClient::DrawnFace(UINT ctlId, const DRAWITEMSTRUCT& item) const {
  if (item.CtlType != ODT_BUTTON) return 0;
  const int i = IndexOf(ctlId);
  if (i < 0) return 0;
  FaceState state;
  // A full redraw is tested first and wins over a selection change; a request for a focus change
  // alone draws nothing.
  if (item.itemAction & ODA_DRAWENTIRE)
    state = (item.itemState & ODS_DISABLED) ? kFaceDisabled : kFaceNormal;
  else if (item.itemAction & ODA_SELECT)
    state = (item.itemState & ODS_SELECTED) ? kFacePressed : kFaceNormal;
  else
    return 0;
  // A button of 80 by 30 takes its wide face; a square one counts as tall.
  return FaceOf(buttons_[i], state, item.rcItem.Width() > item.rcItem.Height());
}

void CmdButtonClient::EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) {
  const int face = DrawnFace(ctlId, item);
  if (!face || !item.hDC) return;
  DrawButtonFacePicture(item, face);
}

void CmdButtonClient::SetCommandEnabled(int index, bool enable) {
  if (buttons_[index].command < 0 || buttons_[index].command == NewCommandNo) return;
  controls_[size_t(index)]->EnableWindow(enable);
}

void CmdButtonClient::PressCommand(int index) {
  // Disabled first, so the button cannot be pressed again while its command runs. No member is
  // used after run_command returns.
  controls_[size_t(index)]->EnableWindow(false);
  run_command(uint8_t(buttons_[index].command));
}
