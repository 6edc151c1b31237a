// Shift-JIS characters and their codes.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/gfx/sjis.h"

namespace {

TEST(Sjis, MapsDoubleByteCodesToJisRowsAndCells) {
  struct Case {
    uint16_t sjis, jis;
  };
  const Case cases[] = {
      {0x8140, 0x2121},  // ideographic space: first cell of the first row
      {0x817E, 0x215F},  // last trail byte below 0x7F
      {0x8180, 0x2160},  // first trail byte above it
      {0x819E, 0x217E},  // last cell of the odd row
      {0x829F, 0x2421},  // ぁ: first cell of the even row
      {0x82A0, 0x2422},  // あ
      {0x889F, 0x3021},  // 亜: first kanji
      {0x9FFC, 0x5E7E},  // last code of the first lead range
      {0xE040, 0x5F21},  // first code of the second lead range
      {0xEAA4, 0x7426},  // last JIS X 0208 kanji
      {0xEB9F, 0x7621},  // past the standard rows: no glyph, but a code
      {0x8100, 0},       // bad trail byte
      {0x817F, 0},       // 0x7F is never a trail byte
      {0x0041, 0},       // single byte
      {0xA1A1, 0},       // half-width kana byte is no lead byte
  };
  for (const Case& c : cases) EXPECT_EQ(SjisToJis(c.sjis), c.jis) << std::hex << c.sjis;
}

TEST(Sjis, SplitsStringsIntoCharacters) {
  const std::string_view s("A\x82\xA0\xB1\x82", 5);  // A, あ, half-width ｱ, a lone lead byte
  const SjisChar a = SjisCharAt(s, 0), hira = SjisCharAt(s, 1), kana = SjisCharAt(s, 3), lone = SjisCharAt(s, 4);
  EXPECT_EQ(a.code, 0x41);
  EXPECT_EQ(a.bytes, 1);
  EXPECT_EQ(hira.code, 0x82A0);
  EXPECT_EQ(hira.bytes, 2);
  EXPECT_EQ(kana.code, 0xB1);
  EXPECT_EQ(kana.bytes, 1);
  EXPECT_EQ(lone.code, 0x82);
  EXPECT_EQ(lone.bytes, 1);
  // A lead byte followed by a byte that cannot trail stands alone.
  EXPECT_EQ(SjisCharAt(std::string_view("\x82\x20", 2), 0).bytes, 1);
}

TEST(Sjis, MapsToUnicodeThroughTheWindowsCodePage) {
  EXPECT_EQ(SjisToUnicode(0x41), U'A');
  EXPECT_EQ(SjisToUnicode(0xB1), U'\uFF71');    // ｱ
  EXPECT_EQ(SjisToUnicode(0xDF), U'\uFF9F');    // ﾟ
  EXPECT_EQ(SjisToUnicode(0x82A0), U'\u3042');  // あ
  EXPECT_EQ(SjisToUnicode(0x8160), U'\uFF5E');  // the wave dash as the code page has it
  EXPECT_EQ(SjisToUnicode(0x889F), U'\u4E9C');  // 亜
  EXPECT_EQ(SjisToUnicode(0xEB9F), 0u);         // unassigned
  EXPECT_EQ(SjisToUnicode(0x80), 0u);
  EXPECT_EQ(SjisToUnicode(0x0A), 0u);
}

}  // namespace
