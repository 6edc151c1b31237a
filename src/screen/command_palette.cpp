// The phase command palettes.
#include "screen/command_palette.h"

#include "flow/command.h"
#include "flow/user_turn.h"
#include "platform/app.h"
#include "screen/castle_report.h"
#include "screen/subcmd_palette.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/tables.h"

// Runs the palettes of phases 2, 3 and 4 as one kind of window, with PointerOf giving the frame
// pointer of each phase for both opening and lookup. A button press arrives in EvCommand, which
// sorts it into end, info or a command, and the first and last of these lead to run_command. ReNew
// brings buttons and tooltips in line with COM_CHK and COM_NAME; it runs at set-up and has to be
// called again when those tables change.
uint8_t MainCmdPalFlag = 0;
TPoint MainCmdPalPos;
uint8_t MainCmdPalViewMode = 0;
PhaseCmdFrame* GunbiCmdPal = nullptr;
PhaseCmdFrame* SeiryakuCmdPal = nullptr;
PhaseCmdFrame* SakusenCmdPal = nullptr;
GAME_STATE(MainCmdPalFlag, MainCmdPalPos, MainCmdPalViewMode);

namespace {

PhaseCmdFrame** PointerOf(int phase) {
  switch (phase) {
    case 2: return &GunbiCmdPal;
    case 3: return &SeiryakuCmdPal;
    case 4: return &SakusenCmdPal;
    default: return nullptr;
  }
}

}  // namespace

PhaseCmdClient::PhaseCmdClient(const PhaseCmdDef& def, TWindow* parent, bool vertical, const char* title,
                               TModule* module)
    : CmdButtonClient(parent, title, module, vertical, def.buttons, def.count, def.background[vertical ? 1 : 0],
                      def.failText),
      def_(def) {}

void PhaseCmdClient::SetupWindow() {
  CmdButtonClient::SetupWindow();
  // Comes after the base set-up, because ReNew works on the button and tooltip windows created
  // there.
  ReNew();
}

void PhaseCmdClient::ReNew() {
  com_win_put();
  // The end and info buttons have command -1, which is no index into COM_CHK, so they are passed
  // over.
  for (int i = 0; i < Count(); ++i)
    if (const int c = Def(i).command; c >= 0) SetCommandEnabled(i, COM_CHK[c] == 0);
  if (!Tooltip() || !Tooltip()->IsWindow()) return;
  // A second pass, since SetCmdTooltip chooses the kind of tool by the enabled state the first
  // pass has just set.
  for (int i = 0; i < Count(); ++i) {
    const CmdButton& b = Def(i);
    SetCmdTooltip(Button(i), unsigned(b.id), b.command >= 0 ? COM_NAME[b.command] : b.text);
  }
}

void PhaseCmdClient::SetCmdTooltip(MButton* button, unsigned id, const char* text) {
  TTooltip& tip = *Tooltip();
  // The earlier tool may be of either kind, so both are removed; otherwise a button that changed
  // its state would keep two.
  tip.DeleteTool(TToolInfo(GetHandle(), button->GetHandle()));
  tip.DeleteTool(TToolInfo(GetHandle(), TRect(), id));
  if (button->IsWindowEnabled()) {
    tip.AddTool(TToolInfo(GetHandle(), button->GetHandle(), text));
  } else {
    // The rectangle comes from the creation values: a button at (10, 5) of 30 by 20 covers (10, 5)
    // to (40, 25).
    const auto& a = button->Attr;
    tip.AddTool(TToolInfo(GetHandle(), TRect(a.X, a.Y, a.X + a.W, a.Y + a.H), id, text));
  }
}

void PhaseCmdClient::CmdClicked(int n) {
  // The last two table entries are end and info. With ten entries, n from 1 to 8 is taken and
  // becomes index 0 to 7.
  if (n >= 1 && n <= Count() - 2) PressCommand(n - 1);
}

void PhaseCmdClient::EndCmdClicked() {
  // What follows does not depend on this palette still being open after the
  // phase's end ran.
  TWindow* frame = GetParent();
  // The handle is kept instead of the pointer: posting to a window that is already destroyed
  // merely fails, while the pointer would dangle.
  const HWND frameWindow = frame ? frame->GetHandle() : 0;
  // def_ is a member, so the phase is read before run_command, after which this object may be
  // gone.
  const bool operations = def_.phase == 4;
  run_command(COM_PHASE_END);
  if (operations && SiroDataPalFlag && SiroDataPal) delete SiroDataPal;
  // The frame goes when the close request is handled, before the next step.
  if (frameWindow) ::PostMessage(frameWindow, WM_CLOSE, 0, 0);
}

void PhaseCmdClient::InfoCmdClicked() {
  if (!SubCmdPal) OpenSubCmdPalette();
}

LRESULT PhaseCmdClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED) {
    // End and info are picked out first, because IndexOf finds their ids in the table too and
    // CmdClicked would drop them.
    if (int(id) == def_.EndId()) return EndCmdClicked(), 0;
    if (int(id) == def_.InfoId()) return InfoCmdClicked(), 0;
    // IndexOf counts from 0, CmdClicked from 1.
    if (const int i = IndexOf(id); i >= 0) return CmdClicked(i + 1), 0;
  }
  return CmdButtonClient::EvCommand(id, ctl, notifyCode);
}

PhaseCmdFrame::PhaseCmdFrame(PhaseCmdFrame*& pointer, const PhaseCmdDef& def, TWindow* parent, bool vertical,
                             const char* caption, TWindow* client, bool shrinkToClient, int captionHeight,
                             bool popupPalette, TModule* module)
    : PaletteFrame(pointer, MainCmdPalFlag, &MainCmdPalPos, kPhaseCmdClient[vertical ? 1 : 0], TPoint(0, 0), parent,
                   caption ? caption : def.caption, client, shrinkToClient, captionHeight, popupPalette, module) {
  // Moved by its caption only: nothing to close, shrink, grow or size it with.
  Attr.Style = (Attr.Style & ~(WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) | WS_POPUP;
  const TSize size = WindowSizeForClient(kPhaseCmdClient[vertical ? 1 : 0]);
  Attr.W = size.cx, Attr.H = size.cy;
}

PhaseCmdClient* PhaseCmdFrame::Client() const { return dynamic_cast<PhaseCmdClient*>(GetClientWindow()); }

PhaseCmdFrame* PhaseCmdPal(int phase) {
  PhaseCmdFrame** p = PointerOf(phase);
  return p ? *p : nullptr;
}

PhaseCmdFrame* OpenPhaseCmdPalette(int phase, bool vertical) {
  PhaseCmdFrame** p = PointerOf(phase);
  if (!p) return nullptr;
  // PointerOf has already turned away other phases, so the default case is phase 4.
  switch (phase) {
    case 2: *p = new McGunbiCmdPalette(MainWin, vertical); break;
    case 3: *p = new McSeiryakuCmdPalette(MainWin, vertical); break;
    default: *p = new McSakusenCmdPalette(MainWin, vertical); break;
  }
  PhaseCmdFrame* frame = *p;
  frame->Create();
  return frame;
}
