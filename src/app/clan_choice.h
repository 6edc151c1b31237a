// The player's choice of a clan at the start of a new game: a click on a
// province of the country map, then a clan of that province in the dialog
// "大名家の選択" (dialog 3), then the confirmation. The chosen clan becomes USR
// and its corps move into the player's range.
#pragma once
#include <cstdint>

#include "app/picture_dlg.h"

inline constexpr int SEL_DAIMYO_DIALOG = 3;
inline constexpr int SEL_DAIMYO_ROWS = 4;
inline constexpr const char* SEL_DAIMYO_BG = ".\\GF\\SelDBg.bmp";
inline constexpr ButtonFaces CLAN_FACES{301, 302, true};
inline constexpr const char* CLAN_PROMPT = "どの大名から始めますか？（国をクリックして下さい）";

// A row without text is disabled.
class SelDaimyou : public RowsDlg {
 public:
  explicit SelDaimyou(TWindow* parent, int resId = SEL_DAIMYO_DIALOG);
  // Ignored for row 4 or above and for texts of 160 bytes or more.
  void SetDaimyouStr(int row, const char* text) { SetRow(row, text, text && *text); }
};

const DialogTemplate& SelDaimyouTemplate();

// Marks the provinces that can be clicked: code 2 (drawn as code 3) where a
// castle has an owner, 4 (drawn plain) elsewhere.
void disp_daimyo_koku();
// The clan chosen in dialog 3 among the owners of the province's castles, the
// first four in castle order; 0xFFFF when cancelled.
uint16_t sel_daimyo(uint8_t province);
// The whole choice on the country map; returns the clan (255 when there is no
// country map or the program ends meanwhile).
uint8_t usr_set_sub();
// The choice, then USR, the renumbered corps, KUNI_CSR0 on the head's province
// and KUNI_CSR1 none.
void usr_set();
