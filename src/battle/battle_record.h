// The battle history record: started by the force collection of every battle,
// filled with the fallen as the battle goes, appended to the history log at
// the end when the player took part and the battle was worth keeping.
#pragma once
#include <cstdint>

// Starts the record of the battle now set up (sides, forces, SIRO): the blank
// mark and the length always; with the player taking part also the mark
// "HISTORY" when the battle is worth keeping, the date, both sides and the castle.
void start_battle_record();
// Whether the record carries the mark "HISTORY".
bool battle_record_marked();
// Enters a fallen general in his side's block; 1 when his name was added, 0 for
// no general, a special general (status 2 or 9), a full block or a name already listed.
uint16_t add_dead_busyo(int side, uint16_t general);
// The record written to the history log when it is marked (nothing otherwise).
void write_battle_record();
