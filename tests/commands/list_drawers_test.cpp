/*
 * Checks the text and colour that the drawers make from rows of LST. A test writes a row by hand,
 * or fills the table once through set_gundan_list(), sets COMMAND, and compares the line with the
 * exact string, spaces included. Rows, castles, corps and the footer counters are globals, and the
 * drawers read them at the moment of the call. What goes to the window is caught by the fake list
 * in view.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/list_rows.h"
#include "commands/list_view_fake.h"
#include "flow/command.h"
#include "support/test_world.h"
#include "world/queries.h"

namespace {

class ListDrawers : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
  }
  // Row 0 of the table holds the record, the line drawn is visible line 0.
  void only_row(uint16_t id, uint8_t state = 0, uint8_t aux = 0, uint16_t amount = 0) {
    // The other rows are emptied so that nothing from an earlier test can be drawn. The colours
    // are set as well, since no filler has run to do it.
    for (LstEntry& r : LST) r = {NONE16, 0, 0, 0, 0, 0};
    LST[0] = {id, state, aux, amount, 0, 0};
    LST_TOP = 0;
    LST_COL[0] = LST_WHITE;
    LST_COL[1] = LST_YELLOW;
    LST_COL[7] = LST_RED;
  }
  tw::Fixture f{};
  OpenFakeList view;
};

// Gives the text only; tests of the colour call the drawer themselves, since the colour is its
// return value.
std::string line_of(uint8_t (*line)(uint16_t, char*), uint16_t r = 0) {
  char out[160];
  line(r, out);
  return out;
}

// Abilities and loyalty are shown in whole tens and men and guns tenfold: war 41 gives 4, politics
// 9 gives 0, loyalty 155 gives 15, 40 soldiers give 400. Head and heir have dashes for loyalty and
// their title in place of the stipend. Status 2 hides the age.
TEST_F(ListDrawers, GeneralRowsShowHeadHeirAndSpecialGenerals) {
  const uint16_t heir = tw::add_general({.family = "青木", .given = "二郎", .war = 41, .intel = 59,
                                          .politics = 9, .soldiers = 40, .guns = 3, .status = 1, .age = 12});
  const uint16_t odd = tw::add_general({.family = "山田", .given = "花子", .loyalty = 155, .status = 2,
                                         .age = 70, .stipend = 120});
  ASSERT_NE(tw::add_corps(1, 1, {heir, odd}), NONE16);
  struct Case {
    uint16_t general;
    // 1 marks the commander of the corps, 0 draws dashes in the last column.
    uint8_t aux;
    const char* line;
  };
  const std::vector<Case> cases = {
      {f.head1, 1, "  青木  一郎    9  8  7  500  100 30 -- 当主 軍団長"},
      {heir, 1, "  青木  二郎    4  5  0  400   30 12 -- 世継 軍団長"},
      {odd, 0, "  山田  花子    5  5  5    0    0 -- 15  120 ------"},
  };
  COMMAND = 17;
  for (const Case& c : cases) {
    only_row(c.general, 0, c.aux);
    EXPECT_EQ(line_of(busyo_line), c.line);
  }
}

// The amount of 3 is not yet in the general's record. Under command 12 it is added to the
// soldiers, (40 + 3) * 10 = 430, and under 13 to the guns, (2 + 3) * 10 = 50, while the other
// column keeps its stored value.
TEST_F(ListDrawers, PendingRecruitsAndGunsShowInTheirColumns) {
  const uint16_t g = tw::add_general({.family = "山田", .given = "太郎", .soldiers = 40, .guns = 2});
  ASSERT_NE(tw::add_corps(1, 1, {g}), NONE16);
  only_row(g, 0, 1, 3);
  COMMAND = 12;
  EXPECT_EQ(line_of(busyo_line), "  山田  太郎    5  5  5  430   20 30  8   10 軍団長");
  COMMAND = 13;
  EXPECT_EQ(line_of(busyo_line), "  山田  太郎    5  5  5  400   50 30  8   10 軍団長");
}

TEST_F(ListDrawers, RowColourFollowsClassAndChoice) {
  struct Case {
    uint8_t state, colour;
  };
  COMMAND = 18;
  // The chosen mark wins over the class: a chosen row of class 1 is red, not yellow. A state as
  // high as 100 comes out red too.
  for (const Case& c : {Case{0, LST_WHITE}, Case{1, LST_YELLOW}, Case{LST_CHOSEN, LST_RED},
                        Case{LST_CHOSEN | 1, LST_RED}, Case{100, LST_RED}}) {
    only_row(f.head1, c.state);
    char out[160];
    EXPECT_EQ(busyo_line(0, out), c.colour) << int(c.state);
  }
}

TEST_F(ListDrawers, EmptyRowsAndRowsPastTheTableAreDashLines) {
  struct Case {
    uint8_t (*line)(uint16_t, char*);
    const char* dash;
  };
  const std::vector<Case> cases = {
      {busyo_line, "-------------- -- -- -- ---- ---- -- -- ---- ------"},
      {siro_line, "------  -----  ---  ---  -----  --  --"},
      {gundan_line, "-------------- -- -- -- -- ---- ---- ---- ------"},
      {kuni_line, "------ ---- ---- -------- ----"},
  };
  for (const Case& c : cases) {
    only_row(NONE16);
    char out[160];
    EXPECT_EQ(c.line(0, out), LST_WHITE);
    EXPECT_STREQ(out, c.dash);
    for (LstEntry& r : LST) r.id = 0;  // every row filled, but lines 6..9 lie past row 255
    LST_TOP = 250;
    EXPECT_STREQ((c.line(9, out), out), c.dash);
    EXPECT_NE(std::string((c.line(5, out), out)), c.dash);
  }
}

TEST_F(ListDrawers, CastleRowsShowPendingWorksAndTheGarrison) {
  // Six bytes are three characters of two bytes each, and no terminating zero is copied.
  std::memcpy(S[0].name, "青山城", 6);
  S[0].level = 3, S[0].level_max = 10, S[0].defence = 5, S[0].provisions = 60, S[0].town = 40, S[0].town_max = 120;
  // The 2 is the pending work of the row. Command 24 adds it to the level, 3 + 2 = 5, command 25
  // to the provisions, 60 + 2 = 62, and command 16 shows both as stored.
  only_row(0, 0, 2);
  COMMAND = 16;
  EXPECT_EQ(line_of(siro_line), "青山城   3/10  + 5  60%  40/120  2   4");
  COMMAND = 24;
  EXPECT_EQ(line_of(siro_line), "青山城   5/10  + 5  60%  40/120  2   4");
  COMMAND = 25;
  EXPECT_EQ(line_of(siro_line), "青山城   3/10  + 5  62%  40/120  2   4");
}

TEST_F(ListDrawers, CorpsRowsShowValuesStateAndCastle) {
  std::memcpy(S[1].name, "青山城", 6);
  const uint16_t k = f.corps1[2];
  G[k].morale = 75, G[k].fatigue = 12;
  only_row(k, 0, 2, 61);
  // The four value columns come from the row, not from the corps: aux 2, amount 61, extra1 34,
  // extra2 7. Morale, fatigue, the acted state and the castle are read from the corps itself.
  LST[0].extra1 = 34, LST[0].extra2 = 7;
  EXPECT_EQ(line_of(gundan_line), "  家臣  某      2 61 34  7 待機   75   12 青山城");
  G[k].flags |= GF_ACTED;
  EXPECT_EQ(line_of(gundan_line), "  家臣  某      2 61 34  7 済み   75   12 青山城");
}

TEST_F(ListDrawers, ProvinceRowsNameTheRulerOrMixedControl) {
  std::memcpy(K[0].name, "武蔵国", 6);
  // The koku is shown in whole tens, 905 as 90. Two of the three castles belong to one clan, which
  // gives 66%.
  K[0].koku = 905, K[0].sentiment = 64;
  only_row(0);
  EXPECT_EQ(line_of(kuni_line), "武蔵国   90  66% 勢力混在   64");
  // With the third castle the share is 100%, and the ruler's family replaces the words for mixed
  // control.
  tw::own(2, 1);
  EXPECT_EQ(line_of(kuni_line), "武蔵国   90 100% 青木  家   64");
}

TEST_F(ListDrawers, ClanCellsShowRelationAndBond) {
  // In clan rows extra1 holds the colour itself, so even an empty cell comes back red here. For
  // clan 2, aux 4 selects the relation word and amount 2 the bond; the player's own cell has
  // dashes for both.
  for (LstEntry& r : LST) r = {NONE16, 0, 0, 0, LST_RED, 0};
  LST[1] = {f.head1, LST_CLAN_OWN, 0, 0, LST_YELLOW, 0};
  LST[2] = {f.head2, 0, 4, 2, LST_WHITE, 0};
  char out[160];
  EXPECT_EQ(daimyo_cell(1, out), LST_YELLOW);
  EXPECT_STREQ(out, "  青木  家 ---- --");
  EXPECT_EQ(daimyo_cell(2, out), LST_WHITE);
  EXPECT_STREQ(out, "  川口  家 親密 従");
  EXPECT_EQ(daimyo_cell(3, out), LST_RED);
  EXPECT_STREQ(out, "-------- ---- --");
}

// element2 stands before element1 because it takes CST1 and element1 takes CST2.
struct FooterCase {
  int command;
  void (*sublist)();
  const char* element2;
  const char* element1;
};

TEST_F(ListDrawers, FootersByListAndCommand) {
  // Command 12 shows 12 men left as 120 and 345 as a cost of 17, which is 345 / 20 rounded down.
  // Command 13 shows the cost as it is, and 17 and 40 show both numbers unchanged.
  CST1 = 12, CST2 = 345;
  const std::vector<FooterCase> cases = {
      {12, disp_busyo_sublist, "残兵数 120", " 費用   17"},
      {13, disp_busyo_sublist, "残鉄砲 120", " 費用  345"},
      {17, disp_busyo_sublist, " 費用   12", " ＣＰ  345"},
      {40, disp_busyo_sublist, " 費用   12", " ＣＰ  345"},
      {16, disp_busyo_sublist, "", ""},
      {24, disp_siro_sublist, "        12", "       345"},
      {12, disp_siro_sublist, "", ""},
      {44, disp_gundan_sublist, "        12", "       345"},
      {19, disp_gundan_sublist, "", ""},
      {12, disp_kuni_sublist, "        12", "       345"},
  };
  for (const FooterCase& c : cases) {
    // Cleared for each case, so that the empty strings expected of commands without a footer
    // cannot be met or missed through an earlier case's text.
    view.element1.clear();
    view.element2.clear();
    COMMAND = uint8_t(c.command);
    c.sublist();
    EXPECT_EQ(view.element2, c.element2) << c.command;
    EXPECT_EQ(view.element1, c.element1) << c.command;
  }
}

TEST_F(ListDrawers, WholeListGivesHeaderTenLinesAndFooters) {
  COMMAND = 28;
  CST1 = CST2 = 0;
  set_gundan_list();
  disp_gundan_list();
  EXPECT_EQ(view.header, "    軍団名     武 軍 知 政 行動 士気 疲労 所在城");
  EXPECT_NE(view.lines[2], "-------------- -- -- -- -- ---- ---- ---- ------");
  EXPECT_EQ(view.lines[3], "-------------- -- -- -- -- ---- ---- ---- ------");  // three corps in province 0
  EXPECT_EQ(view.lines[9], "-------------- -- -- -- -- ---- ---- ---- ------");
  EXPECT_EQ(view.element2, "         0");
}

}  // namespace
