// The five formations: where each unit stands and the order the posts are manned.
#include <cstring>

#include "battle/field_rules.h"

const uint8_t JIN_YPOS[5][5] = {
    {6, 6, 6, 6, 6}, {5, 6, 7, 6, 5}, {7, 6, 5, 6, 7}, {7, 7, 6, 5, 5}, {5, 5, 6, 7, 7},
};
// Rows counted from 1, in the order they are manned; jin_map_set reads the first five.
const uint8_t JIN_XPOS[12] = {2, 4, 3, 1, 5, 6, 2, 4, 3, 1, 5, 6};
const uint8_t COM_JIN_POS[5][5] = {
    {1, 3, 2, 0, 4}, {1, 3, 0, 4, 2}, {1, 3, 2, 0, 4}, {3, 1, 4, 2, 0}, {1, 3, 0, 2, 4},
};
const uint8_t XJIN[5] = {0, 2, 1, 4, 3};

void jin_map_set(int formation, int generals) {
  std::memset(JIN_MAP_WRK, 0, sizeof JIN_MAP_WRK);
  if (formation < 0 || formation > 4) return;
  for (int k = 0; k < 5; ++k) {
    // The first posts in manning order get 1 and the rest 3: with two generals, u = 1 and u = 3
    // hold 1.
    const int u = JIN_XPOS[k] - 1;
    const int depth = JIN_YPOS[formation][u] - 5;
    JIN_MAP_WRK[u][depth] = k < generals ? 1 : 3;
  }
}
