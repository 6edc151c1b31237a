// The constant tables of the calendar and of gun production.
#pragma once
#include <cstdint>

#include "world/tables.h"

// The eras; their names are NENGO_NAME of the world tables.
inline constexpr int NENGO_COUNT = 16;
static_assert(sizeof NENGO_NAME / sizeof NENGO_NAME[0] == NENGO_COUNT);

// Entry n: the year and season in which era n gives way to era n + 1; the last
// entry (year 9999) only closes the table.
struct NengoChange {
  int16_t year;
  int16_t season;
};
extern const NengoChange NENGO_TABL[NENGO_COUNT];

inline constexpr int GUN_LEVEL_MAX = 12;
// By gun production level 0..12: the year from which a province at that level
// may rise to the next (-1 never), the command points of a purchase (-1 no
// sale), the guns made each season (tens) and the money of a purchase.
struct TeppoProduct {
  int16_t year;
  int16_t cp;
  int16_t count;
  int16_t money;
};
extern const TeppoProduct TEPPO_PRODUCT[GUN_LEVEL_MAX + 1];

inline constexpr int REGION_COUNT = 10;
// Region names by K byte 18.
extern const char CHIIKI_TBL[REGION_COUNT][6];
