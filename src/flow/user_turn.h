// The player's turn in the armament, policy and operations phases: the three
// tails of the player's step of each phase. The turn holds the main sequencer
// on its loop entry until the player ends the phase ("フェイズ終了", command 5
// of run_command). What the turn shows goes through CommandScreen (command.h).
#pragma once

#include <cstdint>

class R7Command;

// Tail 0: the player's turn begins (PHASE_END is 1 and KUNI_CSR0 set): no
// command running, the map in the player's colours with the cursor province,
// the phase's command palette open, province choice on the country map and
// castle information on the castle map.
void UserCommandStart();
// Tail 1, every idle pass of the turn: holds the sequencer on this entry while
// PHASE_END is 1, lets it go on once the phase was ended; at most every 100 ms
// the open list's press-and-hold repeat.
void UserCommandLoop(R7Command& sequencer);
// Tail 2: the turn is over: the maps take no clicks, the message line is
// emptied and the intelligence palette's buttons are disabled.
void UserCommandEnd();

// The end button of the phase palettes: command 5 (the turn ends and, in
// phases 2 to 4, the phase's automatic save ".\DP2\" .. ".\DP4\" is written).
// Ignored outside the player's turn.
void phase_end_command();

inline constexpr const char* PHASE_END_TEXT = "フェイズ終了";
inline constexpr uint8_t COM_PHASE_END = 5;
