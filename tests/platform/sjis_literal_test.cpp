// The game's narrow literals are Shift-JIS bytes: fixed-width fields and
// byte-counting format widths rely on it.
#include <gtest/gtest.h>

#include <cstring>

TEST(ShiftJisLiterals, AreEncodedAtCompileTime) {
  const char* text = "春ｱ表A";  // full-width, half-width katakana, a 0x5C trail byte, ASCII
  const unsigned char expected[] = {0x8F, 0x74, 0xB1, 0x95, 0x5C, 'A'};
  ASSERT_EQ(std::strlen(text), sizeof expected);
  EXPECT_EQ(std::memcmp(text, expected, sizeof expected), 0);
}
