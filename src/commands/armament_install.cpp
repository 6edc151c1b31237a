/*
 * Enters the armament commands into the program's command tables. Each entry function goes into
 * the command set under its number, and the commands that work on a list also get the row
 * operations for their list window. Commands 20 and 21 get none.
 */
#include "commands/armament_commands.h"
#include "commands/commands.h"
#include "commands/list_commands.h"
#include "flow/command_entries.h"

void install_armament_commands() {
  CommandSet& set = command_set();
  set.entry[12] = arm_com_12;
  set.entry[13] = arm_com_13;
  set.entry[17] = arm_com_17;
  set.entry[18] = arm_com_18;
  set.entry[19] = arm_com_19;
  set.entry[20] = arm_com_20;
  set.entry[21] = arm_com_21;
  set.entry[24] = arm_com_24;
  set.entry[25] = arm_com_25;
  list_ops(12) = {.inc = com_12_inc, .dec = com_12_dec, .end = com_12_end};
  list_ops(13) = {.inc = com_13_inc, .dec = com_13_dec, .end = com_13_end};
  // Commands 17 to 19 name no dec, so it stays at its default.
  list_ops(17) = {.inc = com_17_inc, .end = com_17_end};
  list_ops(18) = {.inc = com_18_inc, .end = com_18_end};
  list_ops(19) = {.inc = com_19_inc, .end = com_19_end};
  list_ops(24) = {.inc = com_24_inc, .dec = com_24_dec, .end = com_24_end};
  list_ops(25) = {.inc = com_25_inc, .dec = com_25_dec, .end = com_25_end};
}
