// Scripts for `orvane --headless --script FILE`: one command a line, run by the
// test driver inside the program's own message loops.
//
//   run [MS]            pump until only the player is awaited, at most MS (60000)
//   advance MS          move the virtual clock MS forward, pumping
//   click X Y           a left click at a screen point (rclick: right); fails off the screen
//   clickin WINDOW X Y  a left click at a client point of a window; fails when the point is
//                       off the screen or beneath another window
//   press WINDOW ID     a click on control ID inside a top-level window, at a point of it
//                       that shows; fails when none of it shows
//   close WINDOW        a click on the close box of a top-level window; fails when it has
//                       none or it does not show
//   drag WINDOW DX DY   drags a window (top-level, else a shown child: a map sheet) by DX
//                       DY by its caption, as a player does (pressed where no other window
//                       covers it, a child's inside its parent's client, on the bar beside
//                       its boxes, as far along it as the move needs; the mouse stops one pixel
//                       past the screen's edges, as the real window's does); fails when it
//                       has no caption or its caption is covered or off the screen
//   dragany N DX DY     drags the N-th (modulo their count) visible top-level window
//                       whose caption shows, by DX DY cut to keep it on the screen
//                       (random input; nothing when no caption shows)
//   key NAME            Return, Escape, F1, F4, Alt+F4, a letter or a digit
//   answer ANSWER       the next message box gets ok, cancel, yes or no: that button
//                       pressed where it shows, the help over it shut first (or the box
//                       brought forward by its caption); fails when no click reaches it
//   expect WINDOW       fails unless a visible window of that title or class exists
//   await WINDOW [ID]   runs the clock on until such a window shows (fails if none comes);
//                       with ID, until its control ID is shown and enabled as well
//   boxes input|strict  from now on every message box without an `answer` waits for the
//                       input that follows (input), or fails the run (strict, the default)
//   poke N              a click on the N-th (modulo their count) control a click could reach
//   tap WINDOW ID       control ID (0: the close box) of a shown WINDOW clicked where it
//                       shows, the help in front of it shut first or the window brought
//                       forward by its caption (random input: nothing when there is no
//                       such window or no way to reach the control)
//   closer WINDOW ID    `unwind` shuts a shown WINDOW by its control ID (0: its close box),
//                       clicked where it shows
//   lcloser WINDOW X Y  `unwind` clicks at the client point X Y of a shown WINDOW, when no
//                       other window covers the point, in turn with the closers; named
//                       "OUTER>WINDOW", while the hidden wait OUTER is the innermost loop
//   rcloser WINDOW X Y  `unwind` right-clicks at the client point X Y of a shown WINDOW (where
//                       other windows cover it, at a point of WINDOW that shows; where
//                       nothing of it is in view, once the window it lies in is dragged
//                       back by its caption, as a map sheet below its client's foot) along
//                       with its Escapes (the cancel of a command waiting for a map click);
//                       named "OUTER>WINDOW", in turn with the closers while the hidden wait
//                       OUTER is the innermost loop (the cancel of a choice on a board)
//   unwind ID           shuts what stands open (message boxes answered cancel, no or OK,
//                       pressed as `answer` presses; closer windows, a window over the
//                       closer's control dragged aside by its caption and a window whose
//                       control lies off the screen dragged back first; else Escape) and
//                       runs the clock on until the main frame's menu command ID can be chosen
//   windows FILE        writes the window tree
//   screenshot FILE     writes the virtual screen as a PNG
//                       (a relative FILE from the folder the program started in)
//   signal TERM|INT     the program sends itself SIGTERM or SIGINT, as from outside
//   quit                ends the program
//   mayend              (the script's first command) the game may end before the last
//                       line, through its own menus (random input)
//
// `answer` and `boxes` lines at the head of a script take effect before the program
// starts, so they reach a box it opens before anything else.
//
// A script runs whole: when the program ends before its last line has run (the game left
// at its start, or ended by a click), the lines left over are a failure of the script,
// unless it ended the program itself (quit, signal) or said mayend; a script that said
// mayend is told the line the program ended on.
//
// WINDOW is a title (UTF-8; quoted when it holds blanks) or a class name. Blank
// lines and lines starting with '#' are skipped.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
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

// How far a queued script has come.
struct ScriptReach {
  size_t done = 0;      // commands run (an await or an unwind once its wait is over)
  bool ended = false;   // the script ended the program itself: its end, quit or signal
  bool mayEnd = false;  // it said mayend
  size_t begun = 0;     // the commands begun: the last of them is the one the program was at
};

// Queues the commands as steps of the driver. A failing command (or anything
// that fails while it runs) reports "line N: ..." to onError; the caller ends
// the program there. After the last command the program quits. The reach is
// for a look once the program has ended.
std::shared_ptr<const ScriptReach> QueueScript(TestDriver& driver, const std::vector<ScriptCommand>& commands,
                                               std::function<void(const std::string&)> onError);

// Once the program has ended: what the program's end cut short of the script, as
// "the program ended before line N: COMMAND", or empty when the script ran whole,
// ended the program itself or said mayend.
std::string ScriptCutShort(const std::vector<ScriptCommand>& commands, const ScriptReach& reach);

// Once the program has ended: for a script that said mayend and that the program's
// end cut short, the line the program ended on (the last command begun: the click
// that ended the game, an await it ended) as "the game ended on line N: COMMAND";
// empty for any other script or end.
std::string ScriptEndedOn(const std::vector<ScriptCommand>& commands, const ScriptReach& reach);
