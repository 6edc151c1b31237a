// The texts of the year palette.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "screen/year_palette.h"
#include "world/tables.h"
#include "world/text.h"

namespace {
// Five digits, the two spaces and the terminator fill the 8 bytes of the text exactly.
constexpr int kLastYear = 99999;  // the widest year the text holds

template <size_t N>
bool in_table(int i, const char (&)[N]) {
  return i >= 0 && static_cast<size_t>(i) < N;
}
// Copies at most W bytes, so a name that fills its row without a terminator does not run into the
// next row. The caller must have checked i.
template <size_t N, size_t W>
std::string entry(const char (&table)[N][W], int i) {
  return std::string(table[i], strnlen(table[i], W));
}
}  // namespace

void year_ad_text(int year, char (&out)[8]) {
  // The year is padded to four places: 794 becomes " 794  ", and 123456 is held at "99999  ".
  if (year < 0)
    out[0] = '\0';
  else
    std::snprintf(out, sizeof out, "%4d  ", std::min(year, kLastYear));
}

void year_era_text(int era, int eraYear, char (&out)[13]) {
  out[0] = '\0';
  // Only the era has an upper limit here; one bad value empties the whole text, not just its half.
  if (era < 0 || era >= static_cast<int>(std::size(NENGO_NAME)) || eraYear < 0) return;
  char numerals[VAL_JAP_SIZE];
  val_jap(numerals, static_cast<unsigned>(eraYear));
  std::snprintf(out, sizeof out, "(%4s%4s年)", entry(NENGO_NAME, era).c_str(), numerals);
}

void year_season_text(int season, char (&out)[3]) {
  out[0] = '\0';
  if (season >= 0 && season < static_cast<int>(std::size(KISETU_TBL)))
    std::snprintf(out, sizeof out, "%s", entry(KISETU_TBL, season).c_str());
}

void year_phase_text(int phase, char (&out)[16]) {
  out[0] = '\0';
  if (phase >= 0 && phase < static_cast<int>(std::size(PHASE_TBL)))
    std::snprintf(out, sizeof out, "%sフェイズ", entry(PHASE_TBL, phase).c_str());
}
