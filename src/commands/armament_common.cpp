// What the armament commands share: refusals, the palette refreshes, single
// rows of the open list drawn again, and the parent of their questions.
#include <algorithm>

#include "screen/palette_group.h"
#include "commands/armament_commands.h"
#include "commands/list_rows.h"
#include "commands/list_window.h"
#include "flow/command.h"
#include "ui/message.h"
#include "ui/sound.h"
#include "world/tables.h"

uint16_t arm_refuse(const char* text) {
  disp_err_msg(text);
  return 1;
}

uint16_t arm_refuse() {
  play_vbeep(ARM_EFFECT_ERROR);
  return 1;
}

void arm_refresh() {
  if (auto f = CommandScreen.disp_daimyo_wind) f();
  if (auto f = CommandScreen.disp_kuni_wind) f();
  disp_amap_wind();
}

namespace {
template <class One, class Footers>
void redraw_row(uint16_t row, One one, Footers footers) {
  if (row >= LST_TOP && row - LST_TOP < LST_VISIBLE) one(uint16_t(row - LST_TOP));
  footers();
}
}  // namespace

void arm_redraw_general_row(uint16_t row) { redraw_row(row, disp_busyo_list_one, disp_busyo_sublist); }
void arm_redraw_castle_row(uint16_t row) { redraw_row(row, disp_siro_list_one, disp_siro_sublist); }

void arm_refill_general_list() {
  const uint16_t top = LST_TOP;
  set_busyo_list();
  int count = 0;
  while (count < LST_ROWS && LST[count].id != NONE16) ++count;
  // The list may have become shorter than the place it was scrolled to.
  LST_TOP = uint16_t(std::min<int>(top, std::max(count - 1, 0)));
  if (CastleListHook.set_list_pos) CastleListHook.set_list_pos(LST_TOP);
  disp_busyo_list();
}

TWindow* arm_question_parent() { return ListPalFlag && ListPal ? ListPal : nullptr; }
