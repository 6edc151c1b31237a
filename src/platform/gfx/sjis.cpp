// Shift-JIS splitting and code mapping.
#include "platform/gfx/sjis.h"

#include <iconv.h>

#include <unordered_map>

// Byte strings are split into character codes, which are then mapped to JIS by arithmetic or to
// Unicode. Unicode for single bytes is computed directly; double-byte codes go through iconv once
// and are cached, failures included. The position must lie inside the string. Converter and cache
// are unguarded statics, so Unicode lookups must not overlap between threads.
SjisChar SjisCharAt(std::string_view s, size_t at) {
  const uint8_t lead = uint8_t(s[at]);
  if (IsSjisLead(lead) && at + 1 < s.size() && IsSjisTrail(uint8_t(s[at + 1])))
    return {uint16_t(lead << 8 | uint8_t(s[at + 1])), 2};
  return {lead, 1};
}

uint16_t SjisToJis(uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  if (!IsSjisLead(uint8_t(lead)) || !IsSjisTrail(uint8_t(trail))) return 0;
  // Each lead byte covers two JIS rows: trail 0x40..0x9E the odd one,
  // 0x9F..0xFC the even one.
  int row = (lead <= 0x9F ? lead - 0x70 : lead - 0xB0) * 2;
  int cell;
  if (trail >= 0x9F) {
    // 0x889F: row (0x88 - 0x70) * 2 = 0x30, cell 0x9F - 0x7E = 0x21, giving 0x3021.
    cell = trail - 0x7E;
  } else {
    row -= 1;
    // Trail 0x7F does not exist, so 0x7E gives 0x5F and 0x80 gives 0x60 without a gap.
    cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  return uint16_t(row << 8 | cell);
}

namespace {

char32_t ConvertWithIconv(uint16_t code) {
  static iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == iconv_t(-1)) return 0;
  char in[2];
  size_t inLeft;
  if (code > 0xFF) {
    in[0] = char(code >> 8);
    in[1] = char(code & 0xFF);
    inLeft = 2;
  } else {
    in[0] = char(code);
    inLeft = 1;
  }
  unsigned char out[8];
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  // Returns the reused converter to its initial state, whatever the previous call left.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // One UTF-32 character fills 4 of the 8 bytes; any other amount counts as no mapping.
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || outLeft != 4) return 0;
  return char32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
}

}  // namespace

char32_t SjisToUnicode(uint16_t code) {
  if (code < 0x80) return code >= 0x20 && code < 0x7F ? code : 0;
  if (code <= 0xFF) return IsHalfWidthKana(uint8_t(code)) ? char32_t(0xFF61 + (code - 0xA1)) : 0;
  static std::unordered_map<uint16_t, char32_t> cache;
  auto it = cache.find(code);
  if (it != cache.end()) return it->second;
  const char32_t u = ConvertWithIconv(code);
  cache.emplace(code, u);
  return u;
}
