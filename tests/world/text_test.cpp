// Numbers and names in their display forms (all texts here are Shift-JIS bytes).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "support/test_world.h"
#include "world/paths.h"
#include "world/text.h"

namespace {

// One, ten and everything above take four bytes; 2 to 9 take three, a single blank before the
// two-byte numeral. Year 1 is written with its own character instead of the numeral.
TEST(EraYear, KanjiNumeralsWithTheFirstAndTenthYears) {
  struct Case {
    unsigned n;
    const char* want;
  };
  const Case cases[] = {
      {1, " 元 "}, {2, " 二"},  {9, " 九"},  {10, " 十 "}, {11, "十一"}, {15, "十五"},
      {19, "十九"}, {20, "二〇"}, {21, "二一"}, {99, "九九"}, {150, "九九"},  // beyond 99: shown as 99
  };
  for (const Case& c : cases) {
    char out[VAL_JAP_SIZE];
    // The filler makes a missing terminator show up as extra text in the comparison.
    std::memset(out, 'x', sizeof out);
    val_jap(out, c.n);
    EXPECT_STREQ(out, c.want) << c.n;
    EXPECT_EQ(std::strlen(out), (c.n >= 2 && c.n <= 9) ? 3u : 4u) << c.n;
  }
}

// Padding uses full-width blanks. A width below the number of digits keeps the last ones, so 1234
// in width 2 becomes 三四, while width 0 or a negative one means as many digits as the number has.
TEST(KanjiNumber, RightAlignedInAWidth) {
  struct Case {
    uint32_t n;
    int width;
    const char* want;
  };
  const Case cases[] = {
      {0, 3, "　　〇"},
      {1234, 2, "三四"},
      {1234, 0, "一二三四"},
      {1234, 4, "一二三四"},
      {4294967295u, 0, "四二九四九六七二九五"},
      {5, 10, "　　　　　　　　　五"},
      {5, 11, "　　　　　　　　　五"},  // width clamped to 10
      {5, -3, "五"},
      {100, 0, "一〇〇"},
  };
  for (const Case& c : cases) {
    char out[VAL_JAP_EX_SIZE];
    val_jap_ex(out, c.n, c.width);
    EXPECT_STREQ(out, c.want) << c.n << " width " << c.width;
  }
}

TEST(FullWidthDigits, DigitsOnlyAreWidened) {
  char out[32];
  val_knj(out, "1567");
  EXPECT_STREQ(out, "１５６７");
  val_knj(out, "");
  EXPECT_STREQ(out, "");
  EXPECT_EQ(val_knj(" 42"), " ４２") << "a blank from a padded number stays as it is";
}

// A result of 1 means the text was changed, 0 that it was left as it stood. Ordinary names gain
// two blanks in front; a name that begins with one of the two codes has the code replaced by the
// longer family name and gains no blanks. The longest text converted is 261 bytes, which becomes
// 263 plus the terminator.
TEST(NameForm, FamilyNamesAlignedAndTheTwoCodesSpelledOut) {
  struct Case {
    const char* what;
    std::string text;
    std::string want;
    int result;
  };
  const std::string q(Quelbarrow), d(Dimbrell);
  const Case cases[] = {
      {"a general's 12-byte name", "山田  太郎  ", "  山田  太郎  ", 1},
      {"a family name cut to 6 bytes", "山田  ", "  山田  ", 1},
      {"first code", q + "太郎  ", "勅使河原太郎  ", 1},
      {"second code, in a message", d + "  が病のため死亡しました", "武者小路  が病のため死亡しました", 1},
      {"shorter than 6 bytes", "ab cd", "ab cd", 0},
      {"261 bytes", std::string(261, 'a'), "  " + std::string(261, 'a'), 1},
      {"262 bytes", std::string(262, 'a'), std::string(262, 'a'), 0},
  };
  for (const Case& c : cases) {
    // 300 bytes leave room for the longest converted text, 264 bytes with its terminator.
    char buf[300] = {};
    std::memcpy(buf, c.text.c_str(), c.text.size() + 1);
    EXPECT_EQ(ConvertName(buf), c.result) << c.what;
    EXPECT_EQ(std::string(buf), c.want) << c.what;
    // The string overload must give the same text as the in-place one, including where that one
    // refuses.
    EXPECT_EQ(ConvertName(c.text), c.want) << c.what;
  }
}

TEST(NameForm, NeverWritesPastTheCallersBuffer) {
  // A 12-byte name needs 15 bytes once converted.
  char tight[15 + 1];
  std::memset(tight, '#', sizeof tight);
  // 13 bytes are the 12-byte name and its terminator. Two blanks in front make 15, so a stated
  // size of 14 must be refused with the text untouched, and 15 is just enough.
  std::memcpy(tight, "山田  太郎  ", 13);
  EXPECT_EQ(ConvertName(tight, 14), 0);
  EXPECT_EQ(std::string(tight), "山田  太郎  ");
  EXPECT_EQ(ConvertName(tight, 15), 1);
  EXPECT_EQ(std::string(tight), "  山田  太郎  ");
  // The byte after the stated 15 still holds the filler, so the conversion stayed inside the size
  // it was given.
  EXPECT_EQ(tight[15], '#');

  // No terminator within the buffer: left alone, nothing read beyond it.
  auto* open = new char[8];
  // The block is allocated at exactly 8 bytes, so a memory checker can catch a read beyond it.
  std::memset(open, 'a', 8);
  EXPECT_EQ(ConvertName(open, 8), 0);
  delete[] open;
}

TEST(NameForm, CheckStringKnowsOnlyTheTwoCodes) {
  EXPECT_TRUE(CheckString((std::string(Quelbarrow) + "太郎").c_str()));
  EXPECT_TRUE(CheckString(Dimbrell));
  EXPECT_FALSE(CheckString("山田  太郎  "));
  auto* shortText = new char[3]{'\xEB', '\x9F', '\0'};  // a code cut short: no reading past it
  EXPECT_FALSE(CheckString(shortText));
  delete[] shortText;
}

TEST(GeneralNames, FullAndFamilyNamesStopAtTheirFields) {
  tw::blank_world();
  // Both names are padded to six bytes, which is why the full name below comes out as 12 bytes
  // with blanks inside and at the end.
  const uint16_t g = tw::add_general({.family = "山田", .given = "太郎"});
  EXPECT_EQ(busyo_name(g), "山田  太郎  ");
  EXPECT_EQ(family_name(g), "山田  ");
  B[g].name_end = 'x';  // a damaged terminator: the name still ends at 12 bytes
  EXPECT_EQ(busyo_name(g), "山田  太郎  ");
  EXPECT_EQ(busyo_name(NONE16), "");
}

TEST(Swap, ExchangesRecordsByteByByte) {
  unsigned char a[5] = {1, 2, 3, 4, 5}, b[5] = {9, 8, 7, 6, 5};
  swap(a, b, 4);
  EXPECT_EQ(std::memcmp(a, "\x09\x08\x07\x06\x05", 5), 0);
  EXPECT_EQ(std::memcmp(b, "\x01\x02\x03\x04\x05", 5), 0);
}

// A separator is added only when the root does not already end in a slash or backslash, and an
// empty root stays empty.
TEST(Paths, FolderKeepsOneTrailingSeparatorAndAnyLength) {
  struct Case {
    std::string root, want;
  };
  const Case cases[] = {
      {"/data/game", "/data/game/"}, {"/data/game/", "/data/game/"}, {"C:\\", "C:\\"}, {"", ""},
      {std::string(5000, 'd'), std::string(5000, 'd') + "/"},
  };
  for (const Case& c : cases) {
    GetExePath(c.root);
    EXPECT_EQ(ExePath, c.want);
  }
  GetExePath("/data/game");
  // The relative name is appended as it stands; its backslash is not turned into a slash.
  EXPECT_EQ(GetFilePath("SOUND\\KASSEN.MID"), "/data/game/SOUND\\KASSEN.MID");
}

// The developer's trace goes to the save folder, one append after another,
// and never into the game's own folder.
TEST(Paths, TheTraceIsAppendedInTheSaveFolder) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const std::filesystem::path base = std::filesystem::temp_directory_path() / ("orvane_trace_" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base / "data");
  std::filesystem::create_directories(base / "user");
  // Data and user roots are set apart so that a trace written to the wrong one is noticed.
  SetFileRoots(base / "data", base / "user");
  DebagFileOut("first\n");
  DebagFileOut("second\n");
  // A null text appends nothing, so the file must hold just the two lines before it.
  DebagFileOut(nullptr);
  std::ifstream in(base / "user" / "debag.txt");
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "first\nsecond\n");
  EXPECT_FALSE(std::filesystem::exists(base / "data" / "debag.txt"));
  // A save folder that cannot be written to: nothing happens.
  std::filesystem::remove_all(base / "user");
  EXPECT_NO_THROW(DebagFileOut("lost\n"));
  std::filesystem::remove_all(base);
}

}  // namespace
