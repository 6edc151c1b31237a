// Shift-JIS text: splitting into characters and mapping codes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Lead bytes of double-byte characters: 0x81..0x9F and 0xE0..0xFC.
constexpr bool IsSjisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsSjisTrail(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// Half-width katakana and punctuation, 0xA1..0xDF: one byte, one cell.
constexpr bool IsHalfWidthKana(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

// One character of a Shift-JIS string: code is the byte itself for a
// single-byte character, lead << 8 | trail for a double-byte one. A lead byte
// without a valid trail byte stands alone as a single byte.
struct SjisChar {
  uint16_t code = 0;
  int bytes = 1;
  bool IsDouble() const { return bytes == 2; }
};
SjisChar SjisCharAt(std::string_view s, size_t at);

// The JIS X 0208 code (row + 0x20) << 8 | (cell + 0x20) of a double-byte
// Shift-JIS code, by arithmetic; 0 for a code that is not double-byte.
uint16_t SjisToJis(uint16_t code);
// Unicode for a Shift-JIS character (Windows code page 932); 0 when the code
// has no character.
char32_t SjisToUnicode(uint16_t code);
