// The one 256-colour palette every window of the game realises.
#pragma once
#include <array>

#include "platform/gfx/dib.h"

inline constexpr int PALETTE_FROM_RESOURCE = 146;  // entries 0..145 from bitmap resource 1
inline constexpr int PALETTE_BASIC_FIRST = 146;    // the eight basic colours 146..153
inline constexpr int PALETTE_USED = 154;           // 154..255 stay black

// Entries 0..145 from the picture's colour table (black where it has fewer),
// the eight basic colours (black, blue, red, pink, green, cyan, yellow, white),
// black for the rest; every entry flagged PC_NOCOLLAPSE.
std::array<PALETTEENTRY, 256> global_palette_entries(const TDib& source);
