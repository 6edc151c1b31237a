// What the window layout keeps of the command palettes: whether the phase
// palette (one for the three phases) and the intelligence palette are open,
// where they stand ((0, 0): no place saved yet) and their layouts.
#pragma once
#include <cstdint>

#include "platform/geometry.h"

extern uint8_t MainCmdPalFlag;      // 1 while a phase command palette exists
extern TPoint MainCmdPalPos;        // its frame's screen top-left
extern uint8_t MainCmdPalViewMode;  // phase command palettes: 0 horizontal, 1 vertical
extern uint8_t SubCmdPalFlag;       // 1 while the intelligence palette exists
extern TPoint SubCmdPalPos;
extern uint8_t SubCmdPalViewMode;   // intelligence palette: 0 horizontal, 1 vertical
