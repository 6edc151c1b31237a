// The clan palette's lines on the fixture world: every figure at its columns.
#include <gtest/gtest.h>

#include <cstring>

#include "screen/clan_palette.h"
#include "support/test_world.h"
#include "world/tables.h"
#include "world/text.h"

namespace {

class ClanLines : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    DAIMYO = USR;  // clan 1
    DAIMYO_DATA& d = D[1];
    d.cp = 12, d.money = 34567, d.prestige = 20, d.mobil_rate = 30;
    K[0].mine = 50, K[1].mine = 90;
  }
  bool Make(unsigned clan) { return make_daim_lines(clan, lines); }

  tw::Fixture f{};
  char lines[kInfoLines][kDaimLineBytes] = {};
};

TEST_F(ClanLines, PlayerClanOnTheFixture) {
  ASSERT_TRUE(Make(1));
  // Family name right-aligned in 8 with 家, level, title, prestige.
  EXPECT_STREQ(lines[0], "  青木  家" " " " 小大名 " " " "なし        " "      " "20");
  // Kokudaka 132 (thousands) in ten-thousands; command points; money; mines
  // 50 x 66 % + 90 x 33 % = 33 + 29, in tens.
  EXPECT_STREQ(lines[1], "    " "  13" "       " "12" "      " "  34567" "           " "   6");
  // Mobilisation rate, four corps, 185 soldier units, 10 gun units.
  EXPECT_STREQ(lines[2], "     " " 30" "      " "  4" "      " "   1850" "        " "    100");
}

TEST_F(ClanLines, CourtTitles) {
  struct Case {
    uint8_t title, prestige;
    const char* shown;  // columns 20..31
  } cases[] = {
      {255, 0, "なし        "},
      {28, 0, "  右大弁    "},   // level 15: never a former title
      {29, 15, "前管領      "},  // level 16 above the prestige
      {29, 16, "  管領      "},
      {30, 16, "前参議      "},
      {38, 30, "  太政大臣  "},  // level 25, prestige 30
      {38, 24, "前太政大臣  "},
      {39, 0, "  関白      "},   // the regent titles have no level
      {41, 0, "なし        "},   // no such title
  };
  for (const Case& c : cases) {
    D[1].title = c.title, D[1].prestige = c.prestige;
    ASSERT_TRUE(Make(1));
    EXPECT_EQ(std::string(lines[0]).substr(20, 12), c.shown) << int(c.title) << " " << int(c.prestige);
  }
}

TEST_F(ClanLines, MobilisationSoldiersAndGuns) {
  // General mobilisation done this season shows 100 whatever the rate.
  D[1].mobilised_done = 1;
  // Soldiers 1234 units in all, guns 57 units in all.
  for (uint16_t b = 0; b < BUSYO_MAX; ++b) B[b].soldiers = B[b].guns = 0;
  B[f.head1].soldiers = 1200, B[f.head1].guns = 50;
  B[G[f.corps1[3]].members[0]].soldiers = 34, B[G[f.corps1[3]].members[0]].guns = 7;
  ASSERT_TRUE(Make(1));
  EXPECT_EQ(std::string(lines[2]).substr(5, 3), "100");
  EXPECT_EQ(std::string(lines[2]).substr(23, 7), "  12340");
  EXPECT_EQ(std::string(lines[2]).substr(38, 7), "    570");
  D[1].mobilised_done = 0;
  ASSERT_TRUE(Make(1));
  EXPECT_EQ(std::string(lines[2]).substr(5, 3), " 30");
}

TEST_F(ClanLines, KokudakaIsThePlayersCurrentAndAnotherClansStored) {
  // Stale totals in the tables: the player's figure is computed afresh, a
  // computer clan's is what its record holds.
  D[1].koku = 999;
  D[2].koku = 450;
  ASSERT_TRUE(Make(1));
  EXPECT_EQ(std::string(lines[1]).substr(4, 4), "  13");
  ASSERT_TRUE(Make(2));
  EXPECT_EQ(std::string(lines[1]).substr(4, 4), "  45");
  EXPECT_EQ(D[1].koku, 999);
}

TEST_F(ClanLines, FourCharacterFamilyNames) {
  std::memcpy(B[f.head2].family, Quelbarrow, 6);
  ASSERT_TRUE(Make(2));
  EXPECT_EQ(std::string(lines[0]).substr(0, 10), "勅使河原家");
}

TEST_F(ClanLines, NoClanYetLeavesTheLines) {
  std::strcpy(lines[0], "old");
  USR = NONE8;
  EXPECT_FALSE(Make(1));
  USR = 254;
  EXPECT_FALSE(Make(1));
  USR = 1;
  EXPECT_FALSE(Make(NONE8));
  EXPECT_FALSE(Make(DAIMYO_MAX));
  EXPECT_STREQ(lines[0], "old");
}

TEST_F(ClanLines, NothingIsWritten) {
  D[1].soldiers_shown = 7;
  D[1].koku = 5;
  const DAIMYO_DATA before = D[1];
  ASSERT_TRUE(Make(1));
  EXPECT_EQ(std::memcmp(&before, &D[1], sizeof before), 0);
}

}  // namespace
