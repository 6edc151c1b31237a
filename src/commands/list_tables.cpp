/*
 * Defines the state shared by the list fillers, drawers and windows, and the label texts the
 * drawers index with row values.
 */
#include "commands/list_rows.h"

#include "world/game_state.h"

uint8_t LST_COL[8] = {};
uint8_t LST_PAGE = 0;
uint16_t CST1 = 0, TNK1 = 0, CST2 = 0, TNK2 = 0;
GAME_STATE(LST_COL, LST_PAGE, CST1, TNK1, CST2, TNK2);

ListView* ListViewNow = nullptr;
ClanGridView* ClanGridNow = nullptr;

const char YAKU[2][8] = {"------", "軍団長"};
const char KOUDOU_STR[4][6] = {"待機", "済み", "作戦", "----"};
const char KANKEI[6][6] = {"－－", "絶交", "険悪", "平常", "親密", "盟友"};
const char GAIKO[4][4] = {"－", "同", "従", "主"};
