// The window steps of loading, starting and saving games: the slot and
// scenario dialogs, the country map around a load, the music, and the new
// game's choices of clan and difficulty. Installed once by the main client.
#pragma once

void install_game_file_dialogs();
