// What the operations commands share: the names they show, the palettes they
// redraw and the rows of the list table they read and mark.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "commands/list_rows.h"
#include "flow/command.h"
#include "world/queries.h"
#include "world/text.h"

namespace ops {

// A corps goes by its leader's name, in its display form.
inline std::string corps_name(uint16_t corps) {
  return valid_corps(corps) ? ConvertName(busyo_name(G[corps].members[0])) : std::string();
}
inline std::string castle_name(uint16_t castle) {
  return valid_castle(castle) ? std::string(S[castle].name, strnlen(S[castle].name, 6)) : std::string();
}

// The clan and province palettes after a change.
inline void refresh() {
  if (auto f = CommandScreen.disp_daimyo_wind) f();
  if (auto f = CommandScreen.disp_kuni_wind) f();
}

// The record a row stands for, 0xFFFF for a row past the table.
inline uint16_t row_id(uint16_t row) { return row < LST_ROWS ? LST[row].id : NONE16; }

// The row marked chosen and drawn again when it is in view.
inline void choose_row(uint16_t row, void (*draw_line)(uint16_t)) {
  LST[row].state |= LST_CHOSEN;
  if (row >= LST_TOP && row - LST_TOP < LST_VISIBLE) draw_line(uint16_t(row - LST_TOP));
}

// The record of the first filled row marked chosen, 0xFFFF none.
inline uint16_t first_chosen() {
  for (const LstEntry& e : LST)
    if (e.id != NONE16 && (e.state & LST_CHOSEN)) return e.id;
  return NONE16;
}

}  // namespace ops
