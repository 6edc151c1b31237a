// What the player sees of the field: the fog over the enemy's pieces and the
// frame a piece shows for its leader's spirit.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/field_rules.h"
#include "battle/field_view.h"

namespace {

struct Stand {
  int r, c;
};
// One row of the fog table. The stands in `own` must differ from `at`, since they are written to
// the grid after the piece looked at and would replace it.
struct FogCase {
  const char* what;
  uint8_t weather;
  uint8_t code;  // the piece looked at, standing at `at`
  Stand at;
  std::vector<Stand> own;  // side-0 units standing around it
  bool shown;
};

TEST(FieldFog, TheEnemyIsSeenOnlyFromTheNextColumnInTheFog) {
  // Adding 128 to a unit number makes it the enemy's; the player's own codes stay below that, like
  // the 3 in the last case.
  const uint8_t enemy = 128 + 2, enemyDetached = 128 + UNIT_DETACHED;
  // For a piece at (3, 2) the watching cells are (2, 3), (3, 3) and (4, 3). The case with (3, 4)
  // and (5, 3) misses by one column and by one row at once.
  const FogCase cases[] = {
      {"a clear day shows the enemy's front unit", TENKI_FAIR, enemy, {3, 2}, {}, true},
      {"rain hides nothing", TENKI_RAIN, enemy, {3, 2}, {}, true},
      {"fog hides a unit with nobody near", TENKI_FOG, enemy, {3, 2}, {}, false},
      {"fog: a unit in the next column of its row sees it", TENKI_FOG, enemy, {3, 2}, {{3, 3}}, true},
      {"fog: from the row above", TENKI_FOG, enemy, {3, 2}, {{2, 3}}, true},
      {"fog: from the row below", TENKI_FOG, enemy, {3, 2}, {{4, 3}}, true},
      {"fog: a unit past it sees nothing", TENKI_FOG, enemy, {3, 2}, {{3, 1}}, false},
      {"fog: two columns away sees nothing", TENKI_FOG, enemy, {3, 2}, {{3, 4}, {5, 3}}, false},
      {"fog: the own detached unit's row does not count", TENKI_FOG, enemy, {1, 2}, {{0, 3}}, false},
      {"fog: nothing lies beyond column 7", TENKI_FOG, enemy, {3, 7}, {{3, 6}}, false},
      {"the enemy's detached unit keeps out of sight on a clear day", TENKI_FAIR, enemyDetached, {6, 2}, {{5, 3}},
       false},
      {"in fog it is seen from row 5 one column on", TENKI_FOG, enemyDetached, {6, 2}, {{5, 3}}, true},
      {"in fog it is hidden otherwise", TENKI_FOG, enemyDetached, {6, 2}, {{5, 2}}, false},
      {"the player's own pieces always show", TENKI_FOG, 3, {4, 5}, {}, true},
  };
  for (const FogCase& fc : cases) {
    SCOPED_TRACE(fc.what);
    uint8_t grid[SJM_ROWS][SJM_COLS];
    // Refilled for each case, so no piece of the case before can lift the fog in this one.
    std::memset(grid, BT_NONE, sizeof grid);
    grid[fc.at.r][fc.at.c] = fc.code;
    uint8_t unit = 0;
    // Units are numbered from 0 in the order listed, so (3, 4) and (5, 3) become units 0 and 1,
    // both of side 0.
    for (const Stand& s : fc.own) grid[s.r][s.c] = unit++;
    // The weather reaches `piece_shown` through this global, not as an argument.
    TENKI = fc.weather;
    EXPECT_EQ(piece_shown(grid, fc.at.r, fc.at.c), fc.shown);
  }
  // The global outlives the test, so the fog must not be left on for the tests that follow.
  TENKI = TENKI_FAIR;
}

TEST(FieldPieces, TheFrameFollowsTheSpiritInStepsOfTen) {
  // Both ends of each step are tried: 41 and 50 give frame 1, 51 already gives 2. Up to 40 the
  // frame is 0, and from 81 it stays at 5, even for 150.
  const std::pair<int, int> cases[] = {{0, 0},  {40, 0}, {41, 1}, {50, 1}, {51, 2},  {60, 2},
                                       {61, 3}, {70, 3}, {71, 4}, {80, 4}, {81, 5}, {150, 5}};
  for (auto [spirit, frame] : cases) EXPECT_EQ(spirit_frame(spirit), frame) << "spirit " << spirit;
}

}  // namespace
