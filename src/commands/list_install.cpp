/*
 * Puts the checks of commands 2, 3 and 4 into the shared command set, then connects the list
 * windows.
 */
#include "commands/check_reasons.h"
#include "commands/commands.h"
#include "commands/list_commands.h"
#include "flow/command_entries.h"

void install_list_commands() {
  CommandSet& set = command_set();
  set.check[2] = check_armament;
  set.check[3] = check_policy;
  set.check[4] = check_operations;
  install_list_windows();
}
