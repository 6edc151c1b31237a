// Text between the game's Shift-JIS and the UTF-8 of the host (scripts, window
// titles of the display, tree files). A byte that does not convert becomes '?'.
#pragma once
#include <string>

std::string Utf8ToSjis(const std::string& utf8);
std::string SjisToUtf8(const std::string& sjis);
