// Numbers and names in the forms the game shows them.
#include "world/text.h"

#include <algorithm>
#include <cstring>

#include "world/tables.h"

// Builds display texts from numbers and from the name fields of the general table B, which is only
// read here. Most results are put together in a std::string and then copied out with their NUL, so
// the caller's buffer must already be large enough; only the in-place ConvertName is told its
// capacity. Era years are first written digit by digit and then corrected in place for the tens.
// Name rewriting exchanges a 6-byte family name for an 8-byte one and leaves the rest as it was.
const char Quelbarrow[7] = "\xEB\x9F\xEB\xA0\xEB\xA1";
const char Dimbrell[7] = "\xEB\xA2\xEB\xA0\xEB\xA1";
const char QuelbarrowName[9] = "勅使河原";
const char DimbrellName[9] = "武者小路";

namespace {

const char* const kFullDigit[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const kNumeral[10] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char kFirstYear[] = " 元 ";
const char kTenthYear[] = " 十 ";
const char kTen[] = "十";
const char kFullBlank[] = "　";

void copy_out(char* out, const std::string& s) { std::memcpy(out, s.c_str(), s.size() + 1); }

}  // namespace

std::string val_knj(std::string_view digits) {
  std::string out;
  // In Shift-JIS neither byte of a two-byte character falls in '0'..'9', so going byte by byte
  // cannot split one.
  for (char c : digits) {
    if (c >= '0' && c <= '9')
      out += kFullDigit[c - '0'];
    else
      out += c;
  }
  return out;
}

void val_knj(char* out, const char* digits) { copy_out(out, val_knj(std::string_view(digits))); }

// Expects the two-numeral form: "一〇" becomes " 十 ", "一五" becomes "十五", and a text with another
// first numeral stays. Both replacements keep the length.
void adjust_ten_numeral(char* text) {
  const size_t n = std::strlen(kNumeral[1]);
  if (std::strncmp(text, kNumeral[1], n) != 0) return;
  if (std::strncmp(text + n, kNumeral[0], std::strlen(kNumeral[0])) == 0)
    std::strcpy(text, kTenthYear);
  else
    std::memcpy(text, kTen, n);
}

void val_jap(char* out, unsigned n) {
  n = std::min(n, 99u);
  if (n == 1) {
    std::strcpy(out, kFirstYear);
    return;
  }
  std::string s = (n / 10 == 0) ? std::string(" ") : std::string(kNumeral[n / 10]);
  s += kNumeral[n % 10];
  copy_out(out, s);
  adjust_ten_numeral(out);
}

void val_jap_ex(char* out, uint32_t n, int width) {
  width = std::clamp(width, 0, 10);
  std::string numerals;
  for (char c : std::to_string(n)) numerals += kNumeral[c - '0'];
  const int chars = static_cast<int>(numerals.size() / 2);
  std::string s;
  if (width == 0) {
    s = numerals;
  } else if (chars < width) {
    for (int i = 0; i < width - chars; ++i) s += kFullBlank;
    s += numerals;
  } else {
    // Width 3 turns 12345 into "三四五": 10 bytes less 6 puts the start at byte 4.
    s = numerals.substr(numerals.size() - 2 * static_cast<size_t>(width));
  }
  copy_out(out, s);
}

namespace {
std::string name_field(uint16_t general, size_t bytes) {
  if (general >= BUSYO_MAX) return {};
  char name[12];  // family and given name, side by side at the start of the record
  std::memcpy(name, &B[general], sizeof name);
  return std::string(name, strnlen(name, bytes));
}
}  // namespace

std::string busyo_name(uint16_t general) { return name_field(general, 12); }
std::string family_name(uint16_t general) { return name_field(general, 6); }

bool CheckString(const char* text) {
  // Compared byte by byte, so a shorter text stops at its NUL.
  return std::strncmp(text, Quelbarrow, 6) == 0 || std::strncmp(text, Dimbrell, 6) == 0;
}

std::string ConvertName(std::string_view text) {
  if (text.size() < 6 || text.size() >= 262) return std::string(text);
  std::string family;
  if (text.compare(0, 6, Quelbarrow, 6) == 0)
    family = QuelbarrowName;
  else if (text.compare(0, 6, Dimbrell, 6) == 0)
    family = DimbrellName;
  else
    family = "  " + std::string(text.substr(0, 6));
  return family + std::string(text.substr(6));
}

int ConvertName(char* text, size_t capacity) {
  const size_t len = strnlen(text, capacity);
  // The result takes len + 2 bytes and a NUL, so 12 bytes of text need a capacity of 15; len ==
  // capacity means no NUL was found.
  if (len == capacity || len < 6 || len >= 262 || len + 3 > capacity) return 0;
  copy_out(text, ConvertName(std::string_view(text, len)));
  return 1;
}

void swap(void* a, void* b, size_t n) {
  auto* pa = static_cast<unsigned char*>(a);
  auto* pb = static_cast<unsigned char*>(b);
  for (size_t i = 0; i < n; ++i) std::swap(pa[i], pb[i]);
}
