// Scripts for `orvane --headless --script FILE`: one command a line, run by the
// test driver inside the program's own message loops.
//
//   run [MS]            pump until only the player is awaited, at most MS (60000)
//   advance MS          move the virtual clock MS forward, pumping
//   click X Y           a left click at a screen point (rclick: right)
//   clickin WINDOW X Y  a left click at a client point of a window
//   press WINDOW ID     a click on control ID inside a top-level window
//   key NAME            Return, Escape, F1, F4, Alt+F4, a letter or a digit
//   answer ANSWER       the next message box gets ok, cancel, yes or no
//   expect WINDOW       fails unless a visible window of that title or class exists
//   await WINDOW [ID]   runs the clock on until such a window shows (fails if none comes);
//                       with ID, until its control ID is shown and enabled as well
//   boxes input|strict  from now on every message box without an `answer` waits for the
//                       input that follows (input), or fails the run (strict, the default)
//   poke N              a click on the N-th (modulo their count) control a click could reach
//   closer WINDOW ID    `unwind` shuts a shown WINDOW by its control ID (0: its close box)
//   rcloser WINDOW X Y  `unwind` right-clicks at the client point X Y of a shown WINDOW along
//                       with its Escapes (the cancel of a command waiting for a map click)
//   unwind ID           shuts what stands open (message boxes answered cancel, no or OK;
//                       closer windows; else Escape) and runs the clock on until the main
//                       frame's menu command ID can be chosen
//   windows FILE        writes the window tree
//   screenshot FILE     writes the virtual screen as a PNG
//   signal TERM|INT     the program sends itself SIGTERM or SIGINT, as from outside
//   quit                ends the program
//
// `answer` and `boxes` lines at the head of a script take effect before the program
// starts, so they reach a box it opens before anything else.
//
// WINDOW is a title (UTF-8; quoted when it holds blanks) or a class name. Blank
// lines and lines starting with '#' are skipped.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

// Parses the lines; on a bad line returns false with a message naming it.
bool ParseScript(const std::vector<std::string>& lines, std::vector<ScriptCommand>& out, std::string& error);

// The dialog answer an `answer` word stands for (IDOK, IDCANCEL, IDYES, IDNO), 0 for another word.
int ScriptAnswerId(const std::string& word);

// Queues the commands as steps of the driver. A failing command (or anything
// that fails while it runs) reports "line N: ..." to onError; the caller ends
// the program there. After the last command the program quits.
void QueueScript(TestDriver& driver, const std::vector<ScriptCommand>& commands,
                 std::function<void(const std::string&)> onError);
