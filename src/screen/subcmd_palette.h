// The intelligence palette "諜報･状況": eight picture buttons for the clan,
// province, corps and general reports (commands 8 to 11) and the map
// colourings of own land, allies, vassals or overlord, and gun provinces
// (commands 56 to 59). It lives apart from the phase palettes and may stay
// open across phases; its buttons are usable only in the player's turn.
//
// Opening is `OpenSubCmdPalette()`, closing `delete SubCmdPal` (or its close
// box); `SubCmdPal->Client()->ReNew(on)` enables or disables the buttons.
#pragma once
#include <cstdint>

#include "screen/command_bar_state.h"
#include "screen/command_buttons.h"

inline constexpr const char* kSubCmdCaption = "諜報･状況";
inline constexpr TSize kSubCmdClient[2] = {{196, 87}, {91, 200}};  // horizontal, vertical
inline constexpr TPoint kSubCmdOffset{500, 86};
inline constexpr int kSubCmdButtons = 8;
inline constexpr int kSubCmdOverlordId = 106;  // vassals or overlord, by the player's clan
// Button 106's faces while the player's clan serves an overlord.
inline constexpr int kOverlordTall[3] = {439, 440, 441};
inline constexpr int kOverlordWide[3] = {442, 443, 444};
extern const CmdButton kSubCmdButtonTable[kSubCmdButtons];

// Whether the player's turn runs: a phase ended by the player is pending and
// its command palette is open. Outside it no command may start from a palette.
bool player_turn_running();

class McSubCmdClient : public CmdButtonClient {
 public:
  McSubCmdClient(TWindow* parent, bool vertical, const char* title = "", TModule* module = nullptr);

  // Base set-up, com_win_put (COM_NAME row 58 for the player's overlord
  // status), the tooltips (only here: they keep the texts of this moment),
  // then the buttons enabled only while the player's turn runs.
  void SetupWindow() override;
  // Every button enabled or disabled, but for the one of NewCommandNo.
  void ReNew(bool enable);
  // Button n (1 for the first) pressed.
  void SubCmdClicked(int n);
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;

 protected:
  // Button 106 by the overlord field of the player's clan, read at every drawing.
  int FaceOf(const CmdButton& b, FaceState state, bool wide) const override;
};

// The frame keeps its small caption's close box; no sizing border.
class McSubCmdPalette : public PaletteFrame<McSubCmdPalette> {
 public:
  McSubCmdPalette(TWindow* parent, bool vertical, const char* caption = kSubCmdCaption, TWindow* client = nullptr,
                  bool shrinkToClient = false, int captionHeight = 58, bool popupPalette = false,
                  TModule* module = nullptr);
  McSubCmdClient* Client() const;
};

extern McSubCmdPalette* SubCmdPal;

// Opens the palette on the main client in SubCmdPalViewMode and returns it.
McSubCmdPalette* OpenSubCmdPalette();
