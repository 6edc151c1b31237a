// What the castle map takes from the list windows of the commands: the list
// rows, the first visible row and a few calls on the open list. The list
// windows fill in the hooks when they open; a null hook means no list is
// open (or the list cannot do that) and the castle map does nothing.
#pragma once
#include <cstdint>

inline constexpr int LST_ROWS = 256;
inline constexpr int LST_VISIBLE = 10;

// One list row: the id of a general, a castle or a corps (0xFFFF empty),
// then what the list itself keeps (commands/list_rows.h tells the fields).
struct LstEntry {
  uint16_t id;
  uint8_t state;
  uint8_t aux;
  uint16_t amount;
  uint8_t extra1;
  uint8_t extra2;
};
using LST_DATA = LstEntry;
static_assert(sizeof(LST_DATA) == 8);

extern LST_DATA LST[LST_ROWS];
extern uint16_t LST_TOP;  // the first visible row

struct CastleListHooks {
  // True while the list palette of the running command is open.
  bool (*list_open)() = nullptr;
  // A castle chosen on the map for the list's command.
  void (*from_map)(int castle) = nullptr;
  // Moves the list's scroll bar and cursor to the row (LST_TOP already set).
  void (*set_list_pos)(int row) = nullptr;
  // Redraws the ten visible rows of the general, castle or corps list.
  void (*disp_busyo_list_sub)() = nullptr;
  void (*disp_siro_list_sub)() = nullptr;
  void (*disp_gundan_list_sub)() = nullptr;
};
extern CastleListHooks CastleListHook;

// The castle a list row stands for in the click mode: mode 2 a general (the
// castle of his corps), 3 a castle, 4 a corps (its castle); -1 for an empty
// row, a general without a corps, a bad index or any other mode.
int list_row_castle(int32_t clickMode, uint16_t id);
// The first of the rows 0..255 that stands for the castle in the click mode,
// -1 none.
int find_list_row(int32_t clickMode, int castle);
