/*
 * Enters the operations commands in the command set and hooks up their list clicks by command
 * number. The three plots go through install_plot, which fills both list stages alike; command 48
 * gets only an entry.
 */
#include "commands/commands.h"
#include "commands/list_commands.h"
#include "commands/operations.h"
#include "flow/command_entries.h"

namespace {

// Answers refused, so a right click in the plot lists changes nothing.
uint16_t no_action(uint16_t) { return 1; }

void install_plot(int n, void (*entry)(), uint16_t (*left)(uint16_t), void (*fill)(), uint16_t (*b_left)(uint16_t),
                  uint16_t (*ask)()) {
  command_set().entry[n] = entry;
  ListOps& o = list_ops(n);
  o.inc = left;
  o.dec = no_action;
  o.second_fill = fill;
  o.second_inc = b_left;
  o.second_dec = no_action;
  o.second_ask = ask;
}

}  // namespace

void install_operations_commands() {
  CommandSet& set = command_set();
  set.entry[44] = op_com_44;
  set.entry[48] = op_com_48;
  ListOps& o = list_ops(44);
  o.inc = com_44_inc;
  o.dec = com_44_dec;
  o.castle_step = com_44_select_siro;
  // A negative or too large castle number becomes 0xFFFF, none, instead of being cut to a valid
  // one.
  o.castle = [](int castle) { return com_44_siro_click(castle >= 0 && castle < 0xFFFF ? uint16_t(castle) : 0xFFFF); };
  install_plot(52, op_com_52, com_52_left, com_52_select_siro, com_52b_left, com_52_select_yn);
  install_plot(53, op_com_53, com_53_left, com_53_select_siro, com_53b_left, com_53_select_yn);
  install_plot(54, op_com_54, com_54_left, com_54_select_siro, com_54b_left, com_54_select_yn);
}
