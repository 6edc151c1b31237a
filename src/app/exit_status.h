// The statuses the program exits with, the one list of them. The README lists them in the
// same words, each its comment here.
#pragma once

enum ExitStatus : int {
  // the game ended, or a second start raised the running copy
  EXIT_GAME_ENDED = 0,
  // a script line failed, the display could not be opened, or the game stopped on an error it shows
  // in its box ("アプリケーションを終了します", "ゲーム中に問題が発生しました。終了します")
  EXIT_FAILED = 1,
  // a bad option or script, no data folder, or a save folder the game cannot use
  EXIT_BAD_START = 2,
  // the save folder belongs to another running copy
  EXIT_SAVE_FOLDER_IN_USE = 3,
  // the game ended before the script's last line had run
  EXIT_SCRIPT_CUT_SHORT = 4,
};
