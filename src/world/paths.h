// The game's folder and the paths built on it. Pure string work: the platform's
// file mapper turns these paths into files under the data root.
#pragma once

#include <string>
#include <string_view>

// The game's folder, ending in a separator (empty until GetExePath runs).
extern std::string ExePath;

// ExePath := root, with a '/' appended unless it already ends in '/' or '\'
// (nothing appended to an empty root).
void GetExePath(std::string_view root);

// ExePath followed by the name, as given (".\SOUND\KASSEN.MID" style names keep
// their backslashes for the mapper).
std::string GetFilePath(std::string_view name);

// The folder of the data root where the content generator stores the bitmap
// faces inflated, ready to read; when it is there the game reads its faces
// from it instead of the font package's compressed files.
inline constexpr const char* STORED_FACES_FOLDER = "FONTS";

// A developer's trace: appends the text to "debag.txt" in the player's save
// folder (never the game's own folder); nothing when it cannot be written. The
// game itself makes no call to it.
void DebagFileOut(const char* text);
