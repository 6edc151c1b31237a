// The field battle's grid on top of the siege fixture's sides: units put on
// the board by hand, and the check that the grid and the unit table agree.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "battle/battle_client.h"
#include "battle/field_rules.h"
#include "siege_fixture.h"

namespace ff {

// An empty board: every cell and unit empty, fair weather, the first round.
inline void clear_board() {
  std::memset(SJM, BT_NONE, sizeof SJM);
  for (auto& side : BT)
    for (BT_DATA& u : side) u = {BT_NONE, BT_NONE, BT_NONE, 0};
  TENKO = 0, TENKI = TENKI_FAIR;
  ROUND = 0, JUN = 0;
  K_STATUS = KS_FIELD;
}

// Entry `entry` of the side leads its unit `unit` from column `col`, with the spirit given.
inline void put(int side, int unit, int entry, int col, int spirit) {
  BS_DATA& e = BS[side][entry];
  e.unit = uint8_t(unit);
  e.spirit = e.spirit_max = int16_t(spirit);
  const int row = unit == UNIT_DETACHED ? (side == 0 ? 0 : 6) : unit + 1;
  place_unit(side, unit, uint8_t(entry), row, col);
}

// Every unit stands in the cell that holds its code, every code names a unit
// standing there, every unit's general leads that unit, and every general
// sent into a unit is the one who leads it.
inline ::testing::AssertionResult grid_consistent() {
  for (int r = 0; r < SJM_ROWS; ++r)
    for (int c = 0; c < SJM_COLS; ++c) {
      const uint8_t code = SJM[r][c];
      if (code == BT_NONE) continue;
      const int s = code / 128, k = code % 128;
      if (k >= BT_MAX || BT[s][k].row != r || BT[s][k].col != c || BT[s][k].entry == BT_NONE)
        return ::testing::AssertionFailure() << "cell " << r << "," << c << " holds unit " << s << ":" << k
                                             << " that is not there";
    }
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < BT_MAX; ++k) {
      const BT_DATA& u = BT[s][k];
      if (u.entry == BT_NONE) continue;
      if (u.row >= SJM_ROWS || u.col >= SJM_COLS || SJM[u.row][u.col] != unit_code(s, k))
        return ::testing::AssertionFailure() << "unit " << s << ":" << k << " is not in its cell";
      if (BS[s][u.entry].general == BS_NONE || BS[s][u.entry].unit != k)
        return ::testing::AssertionFailure() << "unit " << s << ":" << k << " has no general leading it";
    }
  for (int s = 0; s < 2; ++s)
    for (int e = 0; e < BS_MAX; ++e) {
      const BS_DATA& g = BS[s][e];
      if (g.general == BS_NONE || g.unit >= BT_MAX) continue;
      if (BT[s][g.unit].entry != e)
        return ::testing::AssertionFailure() << "general " << s << ":" << e << " is in unit " << int(g.unit)
                                             << " but stands on no cell of it";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace ff
