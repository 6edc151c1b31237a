// The statuses the program exits with, the one list of them (the README gives the same).
#pragma once

enum ExitStatus : int {
  EXIT_GAME_ENDED = 0,          // the game ended, or a second start raised the running copy
  EXIT_FAILED = 1,              // a script line failed, the display could not be opened, or the game stopped on an error
  EXIT_BAD_START = 2,           // a bad option or script, no data folder, a save folder the game cannot use
  EXIT_SAVE_FOLDER_IN_USE = 3,  // the save folder belongs to another running copy
  EXIT_SCRIPT_CUT_SHORT = 4,    // the game ended before the script's last line had run
};
