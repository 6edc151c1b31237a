// The player's commands: their list windows, reports and rules. They reach the
// dispatcher by installing their functions into command_set()
// (flow/command_entries.h); the main client installs them once.
#pragma once

// Every command's functions into the dispatcher.
void install_commands();

// The parts installed by install_commands(), each with its own commands.
void install_list_commands();  // list windows, availability checks
void install_info_commands();  // the information commands and reports
void install_armament_commands();  // recruiting, guns, the generals, reforms, castle works
void install_corps_commands();  // organisation (16), development (28-30), moves (32)
void install_policy_commands();  // diplomacy and covert commands, and the planner's calls into them
void install_operations_commands();  // field operations, mobilisation, plots
