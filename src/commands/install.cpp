/*
 * Runs the installers of the six command groups, list commands first.
 */
#include "commands/commands.h"

void install_commands() {
  install_list_commands();
  install_info_commands();
  install_armament_commands();
  install_corps_commands();
  install_policy_commands();
  install_operations_commands();
}
