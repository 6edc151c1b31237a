// The information commands of the intelligence palette "諜報･状況": 8 clan
// information (the clan grid, then one clan's figures, for a fee when it is
// another clan), 9 province information (clicks on the country map), 10 and
// 11 the corps and general reports, and 56 to 59 the map colourings (own
// territory, allies, vassal bonds, gun provinces). They change nothing in the
// world but the fee of command 8.
#pragma once
#include <cstdint>

#include "platform/geometry.h"

// ---- Texts --------------------------------------------------------------------------
inline constexpr const char* COM08_PROMPT = "情報を見たい大名を選択して下さい";
inline constexpr const char* COM08_GRID_TITLE = "大名一覧(諜報)";
inline constexpr const char* COM08_INFO_TITLE = "大名情報";
inline constexpr const char* COM09_PROMPT = "情報を見たい国を選択して下さい(全国地図内で右ｸﾘｯｸ:ｷｬﾝｾﾙ)";
inline constexpr const char* COM5X_PROMPT = "全国地図内で右ｸﾘｯｸ：ｷｬﾝｾﾙ";
inline constexpr int DAIM_INFO_LINE_BYTES = 160;

// ---- State --------------------------------------------------------------------------
extern uint8_t KUNI_CSRB;  // the current province while command 9 runs
extern int32_t SaveKuni;   // the province command 9 shows, -1 none
extern TRect DaimyoListPaleteRect;  // where the clan grid stood while hidden

// ---- The commands -------------------------------------------------------------------
void info_com_08();
void com_08_click(int clan);
void com_08_sub(int clan);
void info_com_09();
void info_com_09_click(TPoint mapPoint);
void info_com_09_sub();
void info_com_09_end();
void info_com_10();
void info_com_11();
void info_com_56();
void info_com_57();
void info_com_58();
void info_com_59();
// The common end of 56..59: the player's colours, the cursor province, province choice.
void info_com_5x_end();

// The heading "［%4s：...］" of a command with the current phase's name.
void set_info_head(const char* format);

// The four lines of the clan information window for clan C (line 3 the
// heading "%s家の支配状況"); false for a gone clan.
bool daim_info_lines(uint8_t clan, char (&lines)[4][DAIM_INFO_LINE_BYTES]);
// The player's corps into LST in list order, sorted by castle (stable); the count.
int fill_gundan_report_rows();
// The player's generals into LST (id the general, aux his slot); the count.
int fill_busyo_report_rows();
