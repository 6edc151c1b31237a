// The intelligence palette.
#include "screen/subcmd_palette.h"

#include "flow/command.h"
#include "flow/main_steps.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/tables.h"

uint8_t SubCmdPalFlag = 0;
TPoint SubCmdPalPos;
uint8_t SubCmdPalViewMode = 0;
McSubCmdPalette* SubCmdPal = nullptr;
GAME_STATE(SubCmdPalFlag, SubCmdPalPos, SubCmdPalViewMode);

namespace {

constexpr TSize kTall{22, 68}, kWide{65, 22};

// The positions are passed vertical first but stored horizontal first, to match the sizes: a
// horizontal palette uses tall buttons, a vertical one wide buttons. Each shape has three
// consecutive faces, one for each state. Sub(1, 9, ...) gets id 101, tall faces 195 to 197 and
// wide faces 198 to 200.
constexpr CmdButton Sub(int index, int command, const char* text, TPoint vertical, TPoint horizontal, int tall,
                        int wide) {
  return {100 + index, command, text, {horizontal, vertical}, {kTall, kWide},
          {tall, tall + 1, tall + 2}, {wide, wide + 1, wide + 2}};
}

}  // namespace

// Buttons are 22 thick and stand 23 apart. The wider step before the fifth, 74 to 104 or 73 to
// 101, splits the row into two groups of four.
const CmdButton kSubCmdButtonTable[kSubCmdButtons] = {
    Sub(0, 8, "大名情報", {22, 5}, {4, 16}, 189, 192),   Sub(1, 9, "国情報", {22, 28}, {27, 16}, 195, 198),
    Sub(2, 10, "軍団情報", {22, 51}, {50, 16}, 201, 204), Sub(3, 11, "武将情報", {22, 74}, {73, 16}, 207, 210),
    Sub(4, 56, "自国領", {22, 104}, {101, 16}, 213, 216), Sub(5, 57, "同盟国", {22, 127}, {124, 16}, 219, 222),
    Sub(6, 58, "従属国", {22, 150}, {147, 16}, 225, 228), Sub(7, 59, "鉄砲国", {22, 173}, {170, 16}, 231, 234),
};

// Both conditions are needed: PHASE_END at 1 and a command palette marked open.
bool player_turn_running() { return PHASE_END == 1 && MainCmdPalFlag == 1; }

McSubCmdClient::McSubCmdClient(TWindow* parent, bool vertical, const char* title, TModule* module)
    : CmdButtonClient(parent, title, module, vertical, kSubCmdButtonTable, kSubCmdButtons,
                      vertical ? ".\\GF\\SCmdVBG.bmp" : ".\\GF\\SCmdHBG.bmp", "GF\\SCmdXBg.bmp") {}

void McSubCmdClient::SetupWindow() {
  // The base class goes first, since the tooltips below need the handles of finished buttons.
  CmdButtonClient::SetupWindow();
  com_win_put();
  if (Tooltip() && Tooltip()->IsWindow())
    for (int i = 0; i < Count(); ++i)
      Tooltip()->AddTool(TToolInfo(GetHandle(), Button(i)->GetHandle(), COM_NAME[Def(i).command]));
  // Made after a load or during the computer clans' turns, it must not start
  // commands in the middle of a step.
  ReNew(player_turn_running());
}

void McSubCmdClient::ReNew(bool enable) {
  for (int i = 0; i < Count(); ++i) SetCommandEnabled(i, enable);
}

void McSubCmdClient::SubCmdClicked(int n) {
  // Counts from 1, while PressCommand counts from 0: 8 presses the last button, 0 and 9 do
  // nothing.
  if (n >= 1 && n <= Count()) PressCommand(n - 1);
}

LRESULT McSubCmdClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED)
    if (const int i = IndexOf(id); i >= 0) return SubCmdClicked(i + 1), 0;
  return CmdButtonClient::EvCommand(id, ctl, notifyCode);
}

int McSubCmdClient::FaceOf(const CmdButton& b, FaceState state, bool wide) const {
  // The range test on USR must precede the read of D. A clan that is its own overlord keeps the
  // ordinary faces.
  if (b.id == kSubCmdOverlordId && USR < DAIMYO_MAX && D[USR].overlord != USR)
    return (wide ? kOverlordWide : kOverlordTall)[state];
  return CmdButtonClient::FaceOf(b, state, wide);
}

McSubCmdPalette::McSubCmdPalette(TWindow* parent, bool vertical, const char* caption, TWindow* client,
                                 bool shrinkToClient, int captionHeight, bool popupPalette, TModule* module)
    : PaletteFrame(SubCmdPal, SubCmdPalFlag, &SubCmdPalPos, kSubCmdClient[vertical ? 1 : 0], kSubCmdOffset, parent,
                   caption, client ? client : new McSubCmdClient(nullptr, vertical), shrinkToClient, captionHeight,
                   popupPalette, module) {
  // A fixed-size palette: the close box stays, shrinking and growing have no use.
  Attr.Style = (Attr.Style | WS_SYSMENU) & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
}

McSubCmdClient* McSubCmdPalette::Client() const { return dynamic_cast<McSubCmdClient*>(GetClientWindow()); }

McSubCmdPalette* OpenSubCmdPalette() {
  // Any view mode but 0 gives the vertical palette.
  SubCmdPal = new McSubCmdPalette(MainWin, SubCmdPalViewMode != 0);
  SubCmdPal->Create();
  return SubCmdPal;
}
