// The year palette's texts: the year, the era with its year in kanji
// numerals, the season and the phase.
#include <gtest/gtest.h>

#include <cstring>

#include "screen/year_palette.h"
#include "world/tables.h"

namespace {

TEST(YearTexts, Era) {
  struct Case {
    int era, year;
    const char* text;
  } cases[] = {
      {7, 1, "(永禄 元 年)"},   // the first year of an era
      {7, 10, "(永禄 十 年)"},
      {7, 3, "(永禄  三年)"},
      {9, 15, "(天正十五年)"},
      {9, 20, "(天正二〇年)"},
      {0, 99, "(明応九九年)"},
      {15, 150, "(慶安九九年)"}, // beyond 99 shows 99
      {16, 1, ""},               // no such era
      {-1, 1, ""},
      {3, -1, ""},
  };
  for (const Case& c : cases) {
    // Room for twelve bytes and the terminator. A kanji takes two bytes here, so "(永禄 元 年)" is
    // 1+4+1+2+1+2+1 = 12.
    char out[13];
    // The fill exposes a missing terminator, above all where an empty text is expected: the
    // function must write that end itself.
    std::memset(out, 'x', sizeof out);
    year_era_text(c.era, c.year, out);
    EXPECT_STREQ(out, c.text) << c.era << " " << c.year;
  }
}

TEST(YearTexts, EveryEraYearFillsItsTwelveBytes) {
  for (int era = 0; era < 16; ++era)
    for (int year = 1; year <= 99; ++year) {
      char out[13];
      year_era_text(era, year, out);
      ASSERT_EQ(std::strlen(out), 12u) << era << " " << year;
    }
}

TEST(YearTexts, YearSeasonAndPhase) {
  // The year field holds its longest text exactly: five digits, two blanks and the terminator make
  // 8. The season is one two-byte kanji and its terminator.
  char year[8], season[3], phase[16];
  year_ad_text(1560, year);
  EXPECT_STREQ(year, "1560  ");
  year_ad_text(999, year);
  EXPECT_STREQ(year, " 999  ");
  // Years are right-aligned in four columns before two blanks; 123456 is held at 99999, which
  // widens the text by one byte.
  year_ad_text(123456, year);
  EXPECT_STREQ(year, "99999  ");
  year_ad_text(-1, year);
  EXPECT_STREQ(year, "");

  const char* seasons[] = {"春", "夏", "秋", "冬", ""};
  // Season 4 is one past winter and must give an empty text.
  for (int s = 0; s <= 4; ++s) {
    year_season_text(s, season);
    EXPECT_STREQ(season, seasons[s]) << s;
  }
  const char* phases[] = {"フェイズ", "更新フェイズ", "軍備フェイズ", "政略フェイズ",
                          "作戦フェイズ", "独立フェイズ", "合戦フェイズ", ""};
  for (int p = 0; p <= 7; ++p) {
    year_phase_text(p, phase);
    EXPECT_STREQ(phase, phases[p]) << p;
  }
}

}  // namespace
