// The command palettes of the player's turn in the armament, policy and
// operations phases ("軍備ｺﾏﾝﾄﾞ", "政略ｺﾏﾝﾄﾞ", "作戦ｺﾏﾝﾄﾞ"): the phase's
// commands as picture buttons, an end button ("終了", ends the phase) and an
// info button ("諜報･状況", opens the intelligence palette). A press starts
// its command through run_command; COM_CHK decides which buttons are usable
// and COM_NAME gives their tooltips. At most one is open; the three share
// MainCmdPalFlag and MainCmdPalPos (command_bar_state.h).
//
// Opening is `OpenPhaseCmdPalette(PHASE, MainCmdPalViewMode)`, closing
// `delete PhaseCmdPal(phase)`; ReNew renews an open one.
#pragma once
#include <cstdint>

#include "screen/command_bar_state.h"
#include "screen/command_buttons.h"

// One phase's palette: its phase, caption, backgrounds (horizontal, vertical),
// the text of the box shown when a background is missing, and its buttons:
// the commands in id order from 100, then the end and the info button.
struct PhaseCmdDef {
  int phase;
  const char* caption;
  const char* background[2];
  const char* failText;
  const CmdButton* buttons;
  int count;
  int EndId() const { return buttons[count - 2].id; }
  int InfoId() const { return buttons[count - 1].id; }
};
extern const PhaseCmdDef kGunbiCmd, kSeiryakuCmd, kSakusenCmd;
// The palette of phase 2, 3 or 4; null for other phases.
const PhaseCmdDef* phase_cmd_def(int phase);

inline constexpr TSize kPhaseCmdClient[2] = {{337, 87}, {91, 327}};  // horizontal, vertical
inline constexpr const char* kEndCmdText = "終了";
inline constexpr const char* kInfoCmdText = "諜報･状況";

class PhaseCmdClient : public CmdButtonClient {
 public:
  PhaseCmdClient(const PhaseCmdDef& def, TWindow* parent, bool vertical, const char* title, TModule* module);

  const PhaseCmdDef& PhaseDef() const { return def_; }
  void SetupWindow() override;
  // COM_CHK for the phase again (com_win_put): every command button enabled
  // when its entry is 0, disabled otherwise, but for the one of NewCommandNo;
  // then every tooltip, the command buttons' from their COM_NAME rows.
  void ReNew();
  // Registers a button's tooltip: on the button's window while it is enabled,
  // as its rectangle on this client while it is disabled (a disabled button
  // gets no mouse messages).
  void SetCmdTooltip(MButton* button, unsigned id, const char* text);
  // Command button n (1 for the first) pressed.
  void CmdClicked(int n);
  // The phase ends (run_command(5)); the operations palette closes an open
  // castle report; the palette closes itself whether or not the end was taken.
  void EndCmdClicked();
  // Opens the intelligence palette unless it is open.
  void InfoCmdClicked();

  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  // Alt+F4 neither closes the palette nor reaches the main window.
  bool SwallowsAltF4() const override { return true; }

 private:
  const PhaseCmdDef& def_;
};

// A phase palette's frame: a small caption without any box, no sizing border,
// a popup; sized round its client and placed at MainCmdPalPos, or at the main
// client's top-left when none is saved. A close request deletes it.
class PhaseCmdFrame : public PaletteFrame<PhaseCmdFrame> {
 public:
  PhaseCmdFrame(PhaseCmdFrame*& pointer, const PhaseCmdDef& def, TWindow* parent, bool vertical, const char* caption,
                TWindow* client, bool shrinkToClient, int captionHeight, bool popupPalette, TModule* module);
  PhaseCmdClient* Client() const;
};

class McGunbiCmdClient : public PhaseCmdClient {
 public:
  McGunbiCmdClient(TWindow* parent, bool vertical, const char* title = "", TModule* module = nullptr)
      : PhaseCmdClient(kGunbiCmd, parent, vertical, title, module) {}
};
class McSeiryakuCmdClient : public PhaseCmdClient {
 public:
  McSeiryakuCmdClient(TWindow* parent, bool vertical, const char* title = "", TModule* module = nullptr)
      : PhaseCmdClient(kSeiryakuCmd, parent, vertical, title, module) {}
};
class McSakusenCmdClient : public PhaseCmdClient {
 public:
  McSakusenCmdClient(TWindow* parent, bool vertical, const char* title = "", TModule* module = nullptr)
      : PhaseCmdClient(kSakusenCmd, parent, vertical, title, module) {}
};

// The three frames keep their own pointers; any of them points at the one open.
extern PhaseCmdFrame* GunbiCmdPal;
extern PhaseCmdFrame* SeiryakuCmdPal;
extern PhaseCmdFrame* SakusenCmdPal;

template <class ClientT>
class PhaseCmdPalette : public PhaseCmdFrame {
 public:
  PhaseCmdPalette(PhaseCmdFrame*& pointer, const PhaseCmdDef& def, TWindow* parent, bool vertical,
                  const char* caption, TWindow* client, bool shrinkToClient, int captionHeight, bool popupPalette,
                  TModule* module)
      : PhaseCmdFrame(pointer, def, parent, vertical, caption, client ? client : new ClientT(nullptr, vertical),
                      shrinkToClient, captionHeight, popupPalette, module) {}
};

class McGunbiCmdPalette : public PhaseCmdPalette<McGunbiCmdClient> {
 public:
  McGunbiCmdPalette(TWindow* parent, bool vertical, const char* caption = kGunbiCmd.caption,
                    TWindow* client = nullptr, bool shrinkToClient = false, int captionHeight = 58,
                    bool popupPalette = false, TModule* module = nullptr)
      : PhaseCmdPalette(GunbiCmdPal, kGunbiCmd, parent, vertical, caption, client, shrinkToClient, captionHeight,
                        popupPalette, module) {}
};
class McSeiryakuCmdPalette : public PhaseCmdPalette<McSeiryakuCmdClient> {
 public:
  McSeiryakuCmdPalette(TWindow* parent, bool vertical, const char* caption = kSeiryakuCmd.caption,
                       TWindow* client = nullptr, bool shrinkToClient = false, int captionHeight = 58,
                       bool popupPalette = false, TModule* module = nullptr)
      : PhaseCmdPalette(SeiryakuCmdPal, kSeiryakuCmd, parent, vertical, caption, client, shrinkToClient,
                        captionHeight, popupPalette, module) {}
};
class McSakusenCmdPalette : public PhaseCmdPalette<McSakusenCmdClient> {
 public:
  McSakusenCmdPalette(TWindow* parent, bool vertical, const char* caption = kSakusenCmd.caption,
                      TWindow* client = nullptr, bool shrinkToClient = false, int captionHeight = 58,
                      bool popupPalette = false, TModule* module = nullptr)
      : PhaseCmdPalette(SakusenCmdPal, kSakusenCmd, parent, vertical, caption, client, shrinkToClient,
                        captionHeight, popupPalette, module) {}
};

// The open palette of a phase (2..4), null when it is not open.
PhaseCmdFrame* PhaseCmdPal(int phase);
// Opens the palette of a phase on the main client in a layout (1 vertical) and
// returns it; nothing (null) outside phases 2 to 4.
PhaseCmdFrame* OpenPhaseCmdPalette(int phase, bool vertical);
