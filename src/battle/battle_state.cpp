/*
 * Defines the battle's shared globals and the helpers that reset or read them. A grid code leads
 * to a unit in BT, and that unit's entry leads to a general in BS. bs_of_code follows this chain,
 * and clear_battle_sides breaks it by emptying both tables.
 */
#include "battle/battle_state.h"

#include <cstring>

#include "world/game_state.h"
#include "world/tables.h"

uint16_t KUNI = 0;
int16_t K_LEVEL = 0;
int16_t K_STATUS = 0;
uint8_t ATK = 0, DEF = 1;
uint8_t TENKO = 0;
uint8_t TENKI = 0;
uint16_t JUN = 0;
int16_t ROUND = 0;
uint8_t COM_END = 0;
uint8_t WIN_COL = 1;
uint8_t RunButaiCmdSoundFlag = 1;

BS_DATA BS[2][BS_MAX];
BT_DATA BT[2][BT_MAX];
DW_DATA DW[2];
uint8_t SJM[SJM_ROWS][SJM_COLS];
uint8_t SJM_OLD[SJM_ROWS][SJM_COLS];
uint8_t BCOM_FLG[6];
uint8_t GCOM_FLG[4];
uint8_t MM[3][3];
uint8_t JIN_MAP_WRK[5][3];
int32_t ExOption[2][BT_MAX];
uint16_t GSTAT[3];
BitMap8* BPanel[6];
BtlHistory BattleHistory;
BATTLE_ERROR Error;
BattlePalette* BattlePal = nullptr;
BattleClient* BattleClientPointer = nullptr;
TPoint BattlePalPos;  // kept with the window layout
// The battle's values as at program start. The pictures and windows of a
// battle are the battle window's: it frees them and clears their pointers.
GAME_STATE(KUNI, K_LEVEL, K_STATUS, ATK, DEF, TENKO, TENKI, JUN, ROUND, COM_END, WIN_COL, RunButaiCmdSoundFlag, BS, BT,
           DW, SJM, SJM_OLD, BCOM_FLG, GCOM_FLG, MM, JIN_MAP_WRK, ExOption, GSTAT, BattleHistory, Error, BattlePalPos);

// The widths count on two bytes per character: "快晴" takes 4 and a NUL, but at three bytes each it
// would not fit in 6.
const char TENKO_NAME[7][6] = {"快晴", "曇天", "雨天", "大雨", "朝霧", "濃霧", " 雪 "};
const char JIN_NAME[5][10] = {" 横  陣 ", "鶴翼の陣", "魚鱗の陣", " 右斜陣 ", " 左斜陣 "};
const char BUTAI_NAME[10][4] = {"壱", "弐", "参", "四", "伍", "別", "予", "負", "死", "敗"};


BattleRgb win_col_rgb(uint8_t winCol) {
  if (winCol == 1) return {0, 0, 128};
  if (winCol == 2) return {128, 0, 0};
  return {128, 128, 0};
}

void set_battle_error(const char* text) {
  // The buffer is cleared before the text is read, so the text must not lie in Error.text itself.
  std::memset(Error.text, 0, sizeof Error.text);
  if (text == nullptr || text[0] == 0) {
    Error.flag = 0;
    return;
  }
  std::strncpy(Error.text, text, sizeof Error.text - 1);
  Error.flag = 1;
}

void clear_battle_sides() {
  for (int s = 0; s < 2; ++s) {
    for (BS_DATA& e : BS[s]) {
      e = BS_DATA{};
      // Zero would count as a filled entry in group_present, and unit 0 is a front unit, so both
      // need their own empty value.
      e.general = BS_NONE;
      e.unit = BT_NONE;
    }
    for (int u = 0; u < BT_MAX; ++u) {
      // The grid is not cleared here, but a code left in it now gives null in bs_of_code, since
      // BT_NONE is above every entry index.
      BT[s][u].entry = BT[s][u].row = BT[s][u].col = BT_NONE;
      ExOption[s][u] = -1;
    }
    DW[s].generals = 0;
    DW[s].soldiers = 0;
    DW[s].guns = 0;
  }
}

BS_DATA* bs_of_code(uint8_t code) {
  if (code == 255) return nullptr;
  // Code 131 is side 1, unit 3; code 134 would be unit 6 and gives null.
  const int side = code / 128, unit = code % 128;
  if (unit >= BT_MAX) return nullptr;
  const uint8_t entry = BT[side][unit].entry;
  if (entry >= BS_MAX) return nullptr;
  return &BS[side][entry];
}
