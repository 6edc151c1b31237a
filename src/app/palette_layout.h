// The layout file SYSCFG.SCF: where the main screen's windows stand and which
// of them are open, carried from one session to the next with every save slot.
// The window group itself is screen/palette_group.h.
#pragma once
#include <cstdint>

#include "screen/palette_group.h"
#include "world/game_files.h"

// Seasonal event pictures: high nibble the picture set (0, 1, 2 none), low
// nibble 1 above the message palette, 0 below.
extern int32_t EvPositionNo;

// ---- the layout file -----------------------------------------------------------------
// The defaults: view modes 0, castle map reduced, no event offset, rectangles
// 0, the intelligence, message, province, clan and year palettes wished open,
// every place (0, 0) but the message palette's, which is kept.
bool InitSystemConfiguration();
// Reads the layout of save slot 0..7, or for any other index the default in
// ".\SYS\". A missing default gives the defaults; a damaged file is refused
// (false) with the layout as it was. Places are brought onto the screen.
bool LoadSystemConfiguration(int index);
// Takes the frame's and the maps' places, then writes the layout into folder
// 0..10; false (after the file layer's warning) when it could not be written.
bool SaveSystemConfiguration(int index);

// The record of the layout globals as they stand, and the globals from a
// record (places brought onto the screen; the flags of windows that reopen
// only by the player's hand go to 0 unless such a window is still open).
SYSCFG_DATA layout_record();
void apply_layout_record(const SYSCFG_DATA& cfg);
// The frame's and the maps' current places into their rectangles.
void take_window_places();

// Fills the layout and palette steps of the game file hooks that are still empty.
void install_palette_group();
