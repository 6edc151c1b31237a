// The state of the battle in progress. One battle runs at a time (its window
// is modal), so the battle keeps its values in these fixed globals and small
// tables; the opening steps set them up again for every battle, the closing
// steps write them back into the world tables. Nothing here is saved.
//
// Sides are 0 and 1. When the player's clan is attacked it is side 0 (DEF 0,
// ATK 1); in every other battle the attacker is side 0. So whenever the player
// takes part, his side is side 0.
#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "world/game_files.h"
#include "world/tables.h"  // SIRO: the castle that is attacked

class BitMap8;
class BattlePalette;
class BattleClient;

inline constexpr int BS_MAX = 12;      // generals per side
inline constexpr int BT_MAX = 6;       // units per side: front 0..4, detached 5
inline constexpr int SJM_ROWS = 7;
inline constexpr int SJM_COLS = 8;
inline constexpr uint16_t BS_NONE = 0xFFFF;
inline constexpr uint8_t BT_NONE = 255;
inline constexpr uint8_t UNIT_RESERVE = 6;
inline constexpr uint8_t UNIT_DETACHED = 5;

// K_STATUS: course and outcome of the battle.
inline constexpr int16_t KS_FIELD = 0;        // the defender takes the field
inline constexpr int16_t KS_SIEGE = 1;        // the defender stays in the castle
inline constexpr int16_t KS_ATK_WITHDRAW = 2; // the attacker withdraws
inline constexpr int16_t KS_DEF_WITHDRAW = 3; // the defender withdraws
inline constexpr int16_t KS_ATK_ROUTED = 4;   // the attacker is routed in the field
inline constexpr int16_t KS_DEF_BEATEN = 5;   // the defender is routed, or the castle falls

// A general in battle.
struct BS_DATA {
  uint16_t general;   // general index, BS_NONE for an empty entry
  uint16_t soldiers;  // units of 10, taken out of his record for the battle
  uint16_t guns;      // units of 10
  int16_t spirit;     // fighting spirit
  int16_t spirit_max; // the starting spirit, ceiling of every gain
  uint8_t unit;       // 0..4 front unit, 5 detached unit, 6 reserve, 255 empty
  uint8_t power;      // base strength of the starting spirit
  uint8_t recovery;   // base of every spirit recovery
  uint8_t acted;      // 1 once he acted this round
  uint8_t fate;       // 0 unhurt, 1 wounded, 2 fallen
  uint8_t split;      // 1 for the second half of a lone general split in two
};

// A unit on the field.
struct BT_DATA {
  uint8_t entry;  // BS entry of the leading general in the same side, BT_NONE when no unit
  uint8_t row;    // 0..6
  uint8_t col;    // 0..7
  uint8_t mark;   // work mark of the computer's posting
};

// A side.
struct DW_DATA {
  char name[12];      // "%8s軍" or "独立勢力", NUL-terminated
  uint8_t clan;       // 255 for independents
  uint8_t generals;   // filled BS entries
  uint16_t soldiers;  // at the start, units of 10
  uint16_t guns;      // at the start, units of 10
  uint8_t formation;  // index into JIN_NAME
};

// The error relayed out of the modal battle window.
struct BATTLE_ERROR {
  uint8_t flag;
  char text[80];
};

extern uint16_t KUNI;       // the province of SIRO
extern int16_t K_LEVEL;     // 0 the player takes no part, 1 he attacks, 2 he defends
extern int16_t K_STATUS;    // KS_* above
extern uint8_t ATK, DEF;    // side index of the attacker and of the defender
extern uint8_t TENKO;       // weather, index into TENKO_NAME
extern uint8_t TENKI;       // weather class: 0 fair, 1 rain, 2 fog, 3 snow
extern uint16_t JUN;        // move of the round: 0 first-moving side, 1 second
extern int16_t ROUND;       // field round 0..19; rounds left in the siege
extern uint8_t COM_END;     // 1 while the player's command turn is open
extern uint8_t WIN_COL;     // message box colour: 1 navy, 2 maroon, else olive
extern uint8_t RunButaiCmdSoundFlag;  // 1: each advance or fall-back plays its own effect

extern BS_DATA BS[2][BS_MAX];
extern BT_DATA BT[2][BT_MAX];
extern DW_DATA DW[2];
extern uint8_t SJM[SJM_ROWS][SJM_COLS];      // side * 128 + unit, 255 empty
extern uint8_t SJM_OLD[SJM_ROWS][SJM_COLS];  // the grid as last drawn
extern uint8_t BCOM_FLG[6];
extern uint8_t GCOM_FLG[4];
extern uint8_t MM[3][3];
extern uint8_t JIN_MAP_WRK[5][3];
extern int32_t ExOption[2][BT_MAX];  // picture kind of each piece, -1 by state
extern uint16_t GSTAT[3];            // siege withdrawal marks of the defending groups
extern BitMap8* BPanel[6];           // panel pictures of the field view
extern BtlHistory BattleHistory;     // the history record of this battle (540 bytes)
extern BATTLE_ERROR Error;
extern BattlePalette* BattlePal;
extern BattleClient* BattleClientPointer;
extern TPoint BattlePalPos;  // where the battle window was last; the window layout keeps it

extern const char TENKO_NAME[7][6];
extern const char JIN_NAME[5][10];
// Unit labels by a general's unit or state: "壱".."伍" the front units, "別"
// detached, "予" reserve, "負" wounded, "死" fallen, "敗" routed; the first three
// also number the siege's assault order.
extern const char BUTAI_NAME[10][4];

// The colour WIN_COL names (RGB).
struct BattleRgb {
  uint8_t r, g, b;
};
BattleRgb win_col_rgb(uint8_t winCol);

// Stores the error text (at most 79 bytes kept) and sets the flag; an empty
// text clears the flag instead.
void set_battle_error(const char* text);

// Empties every BS and BT entry, every ExOption and the counts of both sides.
void clear_battle_sides();

// The BS entry a grid code names (side = code / 128, unit = code % 128),
// null when the code is empty or the unit does not exist.
BS_DATA* bs_of_code(uint8_t code);

// Whether the side's group g (entries 4g..4g+3) is present: its first entry is filled.
inline bool group_present(int side, int g) { return BS[side][4 * g].general != BS_NONE; }
