// The command dispatcher's view of the main screen: the maps, the message
// line, the phase command palette and the windows a cancelled command closes;
// and the country map's clicks handed on to the commands.
#pragma once

// Points the dispatcher's screen services at the main screen's windows.
void connect_command_screen();
