// The player's turn in the armament, policy and operations phases: the three
// tails of the player's step of each phase. The turn holds the main sequencer
// on its loop entry until the player ends the phase ("フェイズ終了").
//
// The command dispatcher and the command palettes are not built yet: the turn
// keeps only what the phase drivers rely on (PHASE_END, the lock, the phase's
// automatic save), and hands what it shows to the hooks below.
#pragma once

class R7Command;

struct UserTurnHooks {
  // Opens the phase's command palette for the player (tail 0).
  void (*open_commands)() = nullptr;
  // Closes what the turn showed (tail 2).
  void (*close_commands)() = nullptr;
};
extern UserTurnHooks UserTurnHook;

// Tail 0: the player's turn begins (PHASE_END is already 1).
void UserCommandStart();
// Tail 1, every idle pass of the turn: holds the sequencer on this entry while
// PHASE_END is 1, lets it go on once the phase was ended.
void UserCommandLoop(R7Command& sequencer);
// Tail 2: the turn is over.
void UserCommandEnd();

// The end button of the phase palettes ("フェイズ終了"): the player's turn ends
// and, in phases 2 to 4, the phase's automatic save (".\DP2\" .. ".\DP4\") is
// written. A failed save has been reported by the save itself; the phase ends
// all the same. Ignored outside the player's turn.
void phase_end_command();

inline constexpr const char* PHASE_END_TEXT = "フェイズ終了";
