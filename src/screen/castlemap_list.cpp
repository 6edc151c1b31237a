// The castle map's tie to the list windows: which castle a list row stands for.
#include "screen/castlemap_list.h"

#include "screen/castlemap.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"

// Holds the list rows shared with the list windows and finds the castle behind a row or the row of
// a castle. find_list_row asks list_row_castle about each row, so both directions follow the same
// rules.
LST_DATA LST[LST_ROWS];
uint16_t LST_TOP = 0;
CastleListHooks CastleListHook;
GAME_STATE(LST, LST_TOP);

int list_row_castle(int32_t clickMode, uint16_t id) {
  uint16_t corps = NONE16;
  switch (clickMode) {
    case SIRO_CLICK_GENERALS:
      if (!valid_general(id)) return -1;
      corps = B[id].corps;
      break;
    case SIRO_CLICK_CASTLES: return valid_castle(id) ? id : -1;
    case SIRO_CLICK_CORPS: corps = id; break;
    default: return -1;
  }
  if (!valid_corps(corps) || !valid_castle(G[corps].castle)) return -1;
  return G[corps].castle;
}

int find_list_row(int32_t clickMode, int castle) {
  // list_row_castle answers -1 for a row without a castle, so a search for -1 would match such a
  // row.
  if (castle < 0) return -1;
  for (int r = 0; r < LST_ROWS; ++r)
    if (list_row_castle(clickMode, LST[r].id) == castle) return r;
  return -1;
}
