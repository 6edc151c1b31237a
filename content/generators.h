// The parts of the content generator; each writes its files under the data root OUT.
#pragma once
#include <filesystem>

namespace content {
// Music and sound effects: SOUND/.
void make_audio(const std::filesystem::path& out);
// Pictures: MAP/, GF/, EVENT/, EVENT2/, ENDING/ and the resource pictures.
void make_pictures(const std::filesystem::path& out);
// The seven scenario folders DA..DG: table files, SYSTEM.BIN, SYSDAT.BIN, TITLE.BIN.
void make_scenarios(const std::filesystem::path& out);
// The eleven empty save folders and the default window layout SYS/SYSCFG.SCF.
void make_save_folders(const std::filesystem::path& out);
// The in-game help text: HELP/ORVANE.TXT.
void make_help(const std::filesystem::path& out);
// The bitmap faces of the installed font package, inflated ready to read:
// FONTS/ (left out when the package is not installed; the game then reads
// the package's own files).
void make_fonts(const std::filesystem::path& out);
}  // namespace content
