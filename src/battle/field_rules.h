// The field battle's terms: the unit commands, the weather, the formations
// and their posts, and the small tables the rounds and the computer's tactics
// share. The steps themselves are members of BattleClient, in field_*.cpp.
//
// A unit is named by its code, side * 128 + unit number (0..4 the front units,
// 5 the detached unit). Front unit k of either side stands in row k + 1; side 0
// faces towards column 0, side 1 towards column 7.
#pragma once
#include <cstdint>

#include "battle/battle_state.h"

inline constexpr int FRONT_UNITS = 5;
inline constexpr int FIELD_ROUNDS = 20;

// Unit commands.
inline constexpr int UC_ATTACK = 0, UC_CHARGE = 1, UC_GUNS = 2, UC_ADVANCE = 3, UC_BACK = 4, UC_SWAP = 5,
                     UC_NONE = 6;
inline constexpr uint16_t NO_TARGET = 0xFFFF;

// Weather classes.
inline constexpr uint8_t TENKI_FAIR = 0, TENKI_RAIN = 1, TENKI_FOG = 2, TENKI_SNOW = 3;

// The losses of one combat.
struct FieldLoss {
  uint32_t own_soldiers = 0, own_spirit = 0;
  uint32_t enemy_soldiers = 0, enemy_spirit = 0;
};

extern const char TENKI_NAME[4][4];
// Provinces snowed in all winter, and those still under snow in spring.
extern const uint8_t Y_KUNI1[31];
extern const uint8_t Y_KUNI2[11];
// Posts of the formations: per formation and unit number, side 0's column (5 + depth).
extern const uint8_t JIN_YPOS[5][5];
// Manning order: the k-th general goes to unit JIN_XPOS[k] - 1 (bytes 6.. for side 1).
extern const uint8_t JIN_XPOS[12];
// The computer's posting: unit numbers for side 0, strongest general first.
extern const uint8_t COM_JIN_POS[5][5];
// The formation that answers each formation.
extern const uint8_t XJIN[5];

// TENKO and TENKI for a field battle in province KUNI this season.
void roll_weather();
// Between two rounds a cloudy or rainy day may turn wet or dry and morning fog
// may lift; true when TENKI changed.
bool change_weather();
// JIN_MAP_WRK for formation f and n generals: 1 at a manned post, 3 at a post
// left empty, 0 elsewhere.
void jin_map_set(int formation, int generals);

inline uint8_t unit_code(int side, int unit) { return uint8_t(side * 128 + unit); }
inline bool unit_exists(int side, int unit) { return BT[side][unit].entry != BT_NONE; }
// The BS entry leading the side's unit, null when the unit does not exist.
BS_DATA* unit_leader(int side, int unit);
// Puts the side's unit on the grid at (row, col) led by entry `entry`.
void place_unit(int side, int unit, uint8_t entry, int row, int col);
// Takes the side's unit off the grid.
void remove_unit(int side, int unit);
// The facing direction along the columns: -1 for side 0, +1 for side 1.
inline int facing(int side) { return side == 0 ? -1 : 1; }
