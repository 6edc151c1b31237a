// The start of the program: the single-copy rule, the opening program, the
// application's run and the last-resort error box, and the start refused for a
// save folder the game cannot have.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "app/exit_status.h"
#include "platform/files.h"

// When another copy runs, asks it to come forward and answers true.
using SingleCopyCheck = std::function<bool(const char* title)>;

inline constexpr const char* OPENING_PROGRAM = ".\\OP.EXE";
inline constexpr const char* APP_FAILED_TEXT = "アプリケーションを終了します";
inline constexpr const char* APP_FAILED_CAPTION = "アプリケーションエラー";

// Runs the game: 0 at once when another copy answered (it has been raised),
// else the opening program, then the application until it quits. An exception
// that escapes the application is reported in a box and the result is 0.
// The data root must be set (SetFileRoots) before.
int OrvaneMain(int argc, char** argv, const SingleCopyCheck& anotherCopy);

// The faces stored ready to read in the data root (STORED_FACES_FOLDER), when
// the generator stored them; else the font package's own files.
void use_stored_faces(const std::filesystem::path& dataRoot = DataRoot());

// The status a start refused for its save folder exits with: EXIT_SAVE_FOLDER_IN_USE or
// EXIT_BAD_START.
ExitStatus save_folder_exit_code(UserRootFault fault);
// The slot folder of another save folder that the save folder is or lies in (links
// followed), as its path shows it; empty when there is none. A folder of a slot's name
// (D0..D7, DP2..DP4, or the save's work folder) is taken for a slot only by what is there: it
// holds a slot's files, or the folder it stands in is a save folder (a running copy holds
// it, or it keeps a history log, the default layout, or another slot with a slot's files).
std::string slot_folder_around(const std::filesystem::path& saveFolder);
// The folder in a slot's place (a name as above) of the save folder that a running copy
// holds as its own save folder, which this one's next save into that slot would carry off;
// empty when there is none (or the save folder is not there yet).
std::string held_save_folder_in(const std::filesystem::path& saveFolder);
// The game cannot start on its save folder: one line on standard error with the folder
// (empty when there is none) and what is wrong with it.
void report_save_folder_fault(UserRootFault fault, const std::filesystem::path& folder, const std::string& why);
// The same in a box (under "警告！！"), the program's last window. The data root gives the box its faces.
void show_save_folder_fault(UserRootFault fault, const std::filesystem::path& folder,
                            const std::filesystem::path& dataRoot);

// The save folder's file system cannot lock it (NoLock): the player is told so in a box
// (under "警告！！") before play, which then goes on unlocked.
inline constexpr const char* UNLOCKED_TEXT = "このフォルダを使う別のOrvaneを同時に起動しないで下さい";
void show_unlocked_save_folder(const std::filesystem::path& folder);

// The opening program of the data root, when there is one: started with the
// program's own arguments, without a shell, and waited for. Its result, and a
// failure to start it, are ignored. Returns whether it ran.
bool run_opening_program(int argc, char** argv);
