// The start of the program: the single-copy rule, the opening program, the
// application's run and the last-resort error box.
#pragma once
#include <functional>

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
void use_stored_faces();

// The opening program of the data root, when there is one: started with the
// program's own arguments, without a shell, and waited for. Its result, and a
// failure to start it, are ignored. Returns whether it ran.
bool run_opening_program(int argc, char** argv);
