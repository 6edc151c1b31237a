// Japanese display forms of numbers and names (Shift-JIS bytes throughout), and
// a byte-wise record swap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Family-name codes of the two four-character family names, which do not fit the
// 6-byte family-name field of a general.
extern const char Quelbarrow[7];
extern const char Dimbrell[7];
// Their full forms, 8 bytes and a NUL.
extern const char QuelbarrowName[9];
extern const char DimbrellName[9];

// Each ASCII digit as its full-width digit (1567 gives "１５６７"). Anything that
// is not a digit is copied as it stands. `out` holds 2 × strlen(digits) + 1 bytes.
void val_knj(char* out, const char* digits);
std::string val_knj(std::string_view digits);

// An era year in kanji numerals: 1 " 元 ", 10 " 十 ", 15 "十五", 20 "二〇", 9 " 九".
// Years above 99 show as 99. `out` holds VAL_JAP_SIZE bytes.
constexpr size_t VAL_JAP_SIZE = 5;
void val_jap(char* out, unsigned n);
void adjust_ten_numeral(char* text);

// n in kanji numerals, right-aligned in `width` characters (0..10; 0 = as long as
// needed): the numerals are padded with full-width blanks or cut to their last
// `width` characters. `out` holds VAL_JAP_EX_SIZE bytes.
constexpr size_t VAL_JAP_EX_SIZE = 21;
void val_jap_ex(char* out, uint32_t n, int width);

// Rewrites a text that begins with a 6-byte family name into its display form: the
// family name right-aligned in 8 bytes, or its full four-character form for the two
// family-name codes. Returns 1 when rewritten; 0, leaving the text alone, when it is
// shorter than 6 or 262 bytes or longer, or when the result (2 bytes longer) would
// not fit in `capacity` bytes.
int ConvertName(char* text, size_t capacity);
template <size_t N>
int ConvertName(char (&text)[N]) {
  return ConvertName(text, N);
}
std::string ConvertName(std::string_view text);

// A general's 12-byte name and his 6-byte family name (a clan is named by its
// head's) as texts, cut at a NUL and never read past the name fields; "" for no
// general.
std::string busyo_name(uint16_t general);
std::string family_name(uint16_t general);

// True when the text begins with one of the two family-name codes.
bool CheckString(const char* text);

// Exchanges n bytes between a and b.
void swap(void* a, void* b, size_t n);
