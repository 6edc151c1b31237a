// A scenario folder on disk: the seven table files (the live tables byte for byte), SYSTEM.BIN,
// SYSDAT.BIN and TITLE.BIN, written from the live world and read back into it.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace content::scenario {

// The folders of the seven scenarios under the data root, in order.
inline constexpr std::array<const char*, 7> kFolders = {"DA", "DB", "DC", "DD", "DE", "DF", "DG"};

// Writes the live world as a scenario folder whose summary shows `year` (spring) and `title`.
// Throws std::runtime_error when a file cannot be written.
void write_scenario(const std::filesystem::path& dir, uint16_t year, const std::string& title);

struct ScenarioHeader {
  uint16_t year = 0;  // of the summary
  uint8_t season = 0;
  std::string title;
};
// Reads a scenario folder into the live world. Throws std::runtime_error, naming the file,
// when a file is missing or has the wrong size; the world may then hold part of it.
ScenarioHeader read_scenario(const std::filesystem::path& dir);

}  // namespace content::scenario
