// The clan grid: its cells, the rank buttons, hover and clicks.
#include <string>

#include "info_fixture.h"
#include "world/text.h"

namespace {

class ClanGrid : public InfoTest {
 protected:
  // A plain grid (no command) filled for mode 0.
  DaimListClient* OpenGrid() {
    DaimListPal = new DaimListPalette(MainWin, "grid");
    disp_daimyo_rep(0, 0);
    DaimListPal->Create();
    driver.Run();
    return DaimListPal->Client();
  }
};

// A client that remembers the clicked cells.
class ClickGrid : public DaimListClient {
 public:
  using DaimListClient::DaimListClient;
  void ItemClickHandle(int32_t cell) override { last = cell; }
  int last = -2;
};

TEST_F(ClanGrid, CellsOfANewGrid) {
  D[USR].relation[2] = D[2].relation[USR] = 61;  // 親密
  D[USR].relation[3] = D[3].relation[USR] = 0;   // never set: 絶交, and 1 from now on
  DaimListClient* c = OpenGrid();
  const std::string own = ConvertName(family_name(fx.head1));
  EXPECT_EQ(std::string(c->CellText(1)), std::string(8 - own.size(), ' ') + own + "家 ---- 主");
  EXPECT_EQ(c->CellColor(1), TColor(0x00FFFFu));
  const std::string two = ConvertName(family_name(fx.head2));
  EXPECT_EQ(std::string(c->CellText(2)), std::string(8 - two.size(), ' ') + two + "家 親密 －");
  EXPECT_EQ(c->CellColor(2), TColor(0xFFFFFFu));
  EXPECT_NE(std::string(c->CellText(3)).find("絶交"), std::string::npos);
  EXPECT_EQ(D[USR].relation[3], 1);
  EXPECT_EQ(D[3].relation[USR], 1);  // both sides of the relation
  // Gone clans keep the placeholder.
  EXPECT_STREQ(c->CellText(0), DAIM_CELL_EMPTY);
  EXPECT_STREQ(c->CellText(60), DAIM_CELL_EMPTY);
}

TEST_F(ClanGrid, RelationLevelBands) {
  struct Case {
    uint8_t relation;
    const char* level;
  } cases[] = {{1, "絶交"}, {20, "絶交"}, {21, "険悪"}, {40, "険悪"}, {41, "平常"}, {60, "平常"},
               {61, "親密"}, {80, "親密"}, {81, "盟友"}, {100, "盟友"}};
  for (const Case& k : cases) {
    D[USR].relation[2] = D[2].relation[USR] = k.relation;
    char out[DAIM_CELL_TEXT];
    uint8_t code = 0;
    ASSERT_TRUE(daimyo_rep_cell(0, 0, 2, out, code));
    EXPECT_EQ(std::string(out).substr(11, 4), k.level) << int(k.relation);
  }
}

TEST_F(ClanGrid, BondsOfTheCells) {
  tw::ally(USR, 2);
  siro_stat0_set(USR);
  char out[DAIM_CELL_TEXT];
  uint8_t code = 0;
  ASSERT_TRUE(daimyo_rep_cell(0, 0, 2, out, code));
  EXPECT_EQ(std::string(out).substr(16, 2), "同");
  // The player a vassal of clan 3: his own cell shows 従, his overlord's 主.
  tw::make_vassal(3, USR);
  siro_stat0_set(USR);
  ASSERT_TRUE(daimyo_rep_cell(0, 0, USR, out, code));
  EXPECT_EQ(std::string(out).substr(16, 2), "従");
  ASSERT_TRUE(daimyo_rep_cell(0, 0, 3, out, code));
  EXPECT_EQ(std::string(out).substr(16, 2), "主");
}

TEST_F(ClanGrid, RankButtonsToggle) {
  DaimListClient* c = OpenGrid();
  // Levels: clan 1 (the player) 2, clan 2 1, clan 3 0.
  const TColor red(0x0000FFu), yellow(0x00FFFFu), white(0xFFFFFFu);
  struct Step {
    int button;
    int shown;
    TColor c1, c2, c3;
  } steps[] = {
      {4, 4, white, white, white},    // 戦国大名: nobody of level 3, the player white
      {4, 0, yellow, white, white},   // again: normal colours
      {2, 2, white, red, white},      // 豪族: clan 2
      {3, 3, red, white, white},      // 小大名 while 豪族 shows: only the player's level
      {1, 1, white, white, red},
      {1, 0, yellow, white, white},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(driver.Press("grid", DAIM_RANK_ID + s.button - 1));
    driver.Run();
    EXPECT_EQ(c->ShownRank(), s.shown) << s.button;
    EXPECT_EQ(c->CellColor(1), s.c1) << s.button;
    EXPECT_EQ(c->CellColor(2), s.c2) << s.button;
    EXPECT_EQ(c->CellColor(3), s.c3) << s.button;
  }
}

// A text for a cell out of the grid, a missing one or one too long for a cell
// is left out without a word (no box: the grid is filled in one sweep); a text
// that fits takes the cell and its colour.
TEST_F(ClanGrid, ATextThatCannotTakeACellIsLeftOutSilently) {
  DaimListClient* c = OpenGrid();
  const std::string before = c->CellText(5), tooLong(DAIM_CELL_TEXT, 'x'), fits(DAIM_CELL_TEXT - 1, 'y');
  const TColor colour = c->CellColor(5);
  c->Item(5, tooLong.c_str(), LST_RED);
  c->Item(5, nullptr, LST_RED);
  c->Item(-1, "a", LST_RED);
  c->Item(DAIM_CELLS, "a", LST_RED);
  driver.Run();
  EXPECT_TRUE(driver.Failures().empty()) << "no box";
  EXPECT_EQ(c->CellText(5), before);
  EXPECT_EQ(c->CellColor(5), colour);
  c->Item(5, fits.c_str(), LST_RED);
  EXPECT_EQ(c->CellText(5), fits);
  EXPECT_EQ(c->CellColor(5), TColor(0x0000FFu));
}

TEST_F(ClanGrid, CellGeometry) {
  struct Case {
    TPoint p;
    int cell;
  } cases[] = {{{14, 0}, 0},    {{160, 18}, 0},   {{161, 5}, -1}, {{165, 5}, -1}, {{166, 5}, 1},
               {{20, 19}, -1},  {{20, 20}, 4},    {{14, 300}, 60}, {{160, 318}, 60}, {{170, 305}, -1},
               {{20, 319}, -1}, {{20, 330}, -1},  {{13, 5}, -1},  {{616, 2}, 3},   {{617, 2}, -1}};
  for (const Case& c : cases) EXPECT_EQ(daim_cell_at(c.p.x, c.p.y), c.cell) << c.p.x << "," << c.p.y;
  TRect r;
  daim_cell_rect(75, r);
  EXPECT_EQ(r, TRect(14, 300, 160, 318));
}

TEST_F(ClanGrid, ClicksAndHover) {
  auto* client = new ClickGrid(nullptr, "");
  DaimListPal = new DaimListPalette(MainWin, "grid", client);
  DaimListPal->Create();
  driver.Run();
  struct Case {
    TPoint p;
    int clicked;
  } cases[] = {{{160, 18}, 0}, {{163, 10}, -2}, {{320, 25}, 6}, {{20, 325}, -2}};
  for (const Case& c : cases) {
    client->last = -2;
    ASSERT_TRUE(driver.ClickIn("grid", c.p));
    driver.Run();
    EXPECT_EQ(client->last, c.clicked) << c.p.x << "," << c.p.y;
  }
  client->EvMouseMove(0, {20, 5});
  EXPECT_TRUE(client->CellHot(0));
  client->EvMouseMove(MK_RBUTTON, {170, 5});
  EXPECT_TRUE(client->CellHot(0));
  EXPECT_FALSE(client->CellHot(1));
  client->EvMouseMove(0, {170, 5});
  EXPECT_FALSE(client->CellHot(0));
  EXPECT_TRUE(client->CellHot(1));
  client->EvMouseMove(0, {163, 5});  // between cells: none hot
  EXPECT_FALSE(client->CellHot(1));
}

TEST_F(ClanGrid, HiddenRankButtons) {
  DaimListPal = new DaimListPalette(MainWin, "grid");
  DaimListPal->Client()->HideLevelBtn(true);
  DaimListPal->Create();
  driver.Run();
  for (int k = 1; k <= DAIM_RANKS; ++k) EXPECT_FALSE(DaimListPal->Client()->RankButton(k)->IsWindowVisible()) << k;
}

}  // namespace
