// Writing game folders on the host from the live world: what the generator uses to
// lay down the scenario folders, the empty save slots and the default layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "world/game_files.h"

namespace content {

// Writes the bytes as the whole file (its folder is made); false on any failure.
bool write_file(const std::filesystem::path& file, std::span<const uint8_t> bytes);

// A scenario folder from the live tables and game-state globals: the seven table
// files, SYSDAT.BIN (phase byte 6: the game begins with the season update), SYSTEM.BIN (scenario_summary(): the first season played) and
// TITLE.BIN with the title (Shift-JIS, at most 63 bytes).
bool write_scenario_folder(const std::filesystem::path& dir, const char* title);

// The default window layout of SYS/SYSCFG.SCF for a screen of the given size.
SYSCFG_DATA default_layout(int screen_width, int screen_height);

}  // namespace content
