// The season notice of the world-changing rules: a text on the message line,
// the chime where the rule wants it, and a pause of about two seconds; a named
// province is highlighted on the country map meanwhile.
#pragma once
#include <cstdint>
#include <string>

namespace rule_notice {
inline constexpr int kHighlight = 2, kPlain = 4;  // country map colour codes

void show(const char* text, bool chime);
void highlight(uint8_t province);
void plain(uint8_t province);
void clear();  // the message line emptied after a step of several notices
// A 6-byte name field (province, castle or a general's family) as a text.
std::string field(const char* bytes, int n);
}  // namespace rule_notice
