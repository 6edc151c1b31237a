/*
 * Registers the corps commands with the dispatcher: an entry function starts each command, and its
 * ListOps functions then handle the rows, the confirmation and the closing of its list.
 */
#include "commands/commands.h"
#include "commands/develop_commands.h"
#include "commands/list_commands.h"
#include "commands/organise_rules.h"
#include "commands/organise_window.h"
#include "flow/command_entries.h"

void install_corps_commands() {
  CommandSet& set = command_set();
  set.entry[16] = org_com_16;
  ListOps& o = list_ops(16);
  o.inc = com_16_inc;
  o.dec = com_16_dec;
  o.end = com_16_end;
  o.window_open = [] { return OrganizePal != nullptr; };
  o.on_close = [] { delete OrganizePal; };

  set.entry[28] = dev_com_28;
  set.entry[29] = dev_com_29;
  set.entry[30] = dev_com_30;
  // Assigning a whole ListOps resets the members not named here, whereas 16 and 32 set single
  // members and keep the rest.
  list_ops(28) = {.inc = com_28_inc, .dec = com_dev_dec, .end = com_28_end};
  list_ops(29) = {.inc = com_29_inc, .dec = com_dev_dec, .end = com_29_end};
  list_ops(30) = {.inc = com_30_inc, .dec = com_dev_dec, .end = com_30_end};

  set.entry[32] = dev_com_32;
  set.com_32_select_kuni = dev_com_32_select_kuni;
  ListOps& m = list_ops(32);
  m.inc = com_32_inc;
  m.dec = com_dev_dec;
  m.castle = com_32_select_siro;
  // The order matters: the move is concluded before its state is reset.
  m.after_castle = [] {
    com_32_end();
    com_32_reset();
  };
  m.on_close = com_32_exit;
}
