// The province palettes' lines on the fixture world: every figure at its
// columns, the ruler, the acting clan's share and the player's castles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen/province_palette.h"
#include "support/test_world.h"
#include "world/tables.h"

namespace {

class ProvinceLines : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::build_fixture();
    DAIMYO = USR;  // clan 1
    K[0].mine = 50, K[0].mine_max = 80;
  }
  bool Make(unsigned province) { return make_kuni_lines(province, lines); }
  std::string At(int line, size_t column, size_t width) const {
    return std::string(lines[line]).substr(column, width);
  }

  char lines[kInfoLines][kKuniLineBytes] = {};
};

TEST_F(ProvinceLines, ProvinceOnTheFixture) {
  ASSERT_TRUE(Make(0));
  // Clan 1 holds two of three equal castles (66 %), clan 2 one: no ruler.
  EXPECT_STREQ(lines[0], "国名  国" "  " "  勢力混在" "        " "10/99");
  EXPECT_STREQ(lines[1], "     " " 66" "        " "100" "         " " 5/ 8");
  EXPECT_STREQ(lines[2], "     " " 60" "        " " 50" "         " " 2/ 3");
}

TEST_F(ProvinceLines, RulerHoldsEightyPercent) {
  struct Case {
    uint8_t owner_of_2;  // the third castle of province 0
    uint8_t level_of_2;  // its weight is level + defence + 2
    const char* ruler;   // columns 10..19
  } cases[] = {
      {1, 5, "  青木  家"},    // all three castles
      {NONE8, 0, "  青木  家"}, // 14 of 16: 87 %
      {NONE8, 5, "  勢力混在"}, // 14 of 21: 66 %
      {2, 5, "  勢力混在"},
  };
  for (const Case& c : cases) {
    S[2].owner = c.owner_of_2, S[2].level = c.level_of_2;
    ASSERT_TRUE(Make(0));
    EXPECT_EQ(At(0, 10, 10), c.ruler) << int(c.owner_of_2) << " " << int(c.level_of_2);
  }
}

TEST_F(ProvinceLines, ShareIsTheActingClansAndCastlesThePlayers) {
  // A computer clan's turn: line 2 starts with its share; the castles
  // counted are still the player's.
  K[5].castle_first = 10, K[5].castle_last = 14;
  tw::own(10, 1), tw::own(12, 1), tw::own(11, 2);
  DAIMYO = 2;
  ASSERT_TRUE(Make(5));
  EXPECT_EQ(At(1, 5, 3), " 20");
  EXPECT_EQ(At(2, 28, 5), " 2/ 5");
  ASSERT_TRUE(Make(0));
  EXPECT_EQ(At(1, 5, 3), " 33");
}

TEST_F(ProvinceLines, EmptyCastleRunCountsNone) {
  K[0].castle_first = 5, K[0].castle_last = 4;
  ASSERT_TRUE(Make(0));
  EXPECT_EQ(At(2, 28, 5), " 0/ 0");
  EXPECT_EQ(At(0, 10, 10), "  勢力混在");
}

TEST_F(ProvinceLines, ProvinceOutOfRangeLeavesTheLines) {
  std::strcpy(lines[1], "old");
  EXPECT_FALSE(Make(NONE8));
  EXPECT_FALSE(Make(KUNI_MAX));
  EXPECT_STREQ(lines[1], "old");
}

TEST_F(ProvinceLines, NothingIsWritten) {
  S[2].owner = 1;  // clan 1 now rules province 0, which the record does not say
  K[0].ctrl_clan = NONE8, K[0].ctrl_pct_shown = 7;
  ASSERT_TRUE(Make(0));
  EXPECT_EQ(At(0, 10, 10), "  青木  家");
  EXPECT_EQ(At(1, 5, 3), "100");
  EXPECT_EQ(K[0].ctrl_clan, NONE8);
  EXPECT_EQ(K[0].ctrl_pct_shown, 7);
}

}  // namespace
