#include "commands/commands.h"

void install_info_commands() {}
