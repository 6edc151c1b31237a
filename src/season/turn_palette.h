// The player's turn until the phases' command palettes are built: a small
// floating palette with the phase's caption and its end button alone.
#pragma once

// Caption and end button of the palette of phase 2, 3 and 4.
inline constexpr const char* TURN_CAPTION[3] = {"軍備ｺﾏﾝﾄﾞ", "政略ｺﾏﾝﾄﾞ", "作戦ｺﾏﾝﾄﾞ"};
inline constexpr int TURN_END_BUTTON[3] = {110, 112, 105};

// Opens the palette of the current PHASE on the main client (any open one is
// closed first); nothing outside phases 2 to 4.
void open_turn_palette();
void close_turn_palette();
// Whether the palette is open.
bool turn_palette_open();
