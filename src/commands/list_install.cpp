#include "commands/commands.h"

void install_list_commands() {}
