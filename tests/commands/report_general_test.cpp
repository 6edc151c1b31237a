// The general list report: its lines, its sorts, the header presses, scrolling
// and a row click.
#include <cstring>
#include <string>
#include <vector>

#include "info_fixture.h"
#include "world/text.h"

namespace {

// A report world: the player's clan with n retainers spread over corps of at
// most four, the head first.
std::vector<uint16_t> PlayerGenerals() {
  // Copies the ids out of LST in their present order, ending at the first NONE16 or after LST_ROWS
  // entries. The list must therefore be filled first, and the result mirrors whichever sort ran
  // last, so tests use it to snapshot an order before changing it.
  std::vector<uint16_t> v;
  for (int i = 0; i < LST_ROWS && LST[i].id != NONE16; ++i) v.push_back(LST[i].id);
  return v;
}

class GeneralReport : public InfoTest {};

// The expected rows are rebuilt by walking the clan's corps in order and the four member slots of
// each. An empty slot takes no row, yet aux must still hold the slot number, so row and slot drift
// apart after a gap.
TEST_F(GeneralReport, FillListsEveryPlayerGeneralInCorpsOrderWithTheirSlots) {
  const int n = fill_busyo_report_rows();
  ASSERT_EQ(n, 7);
  int row = 0;
  for (uint16_t c : D[USR].corps) {
    if (!corps_filled(c)) continue;
    for (int slot = 0; slot < 4; ++slot) {
      if (G[c].members[slot] == NONE16) continue;
      EXPECT_EQ(LST[row].id, G[c].members[slot]);
      EXPECT_EQ(LST[row].aux, slot);
      ++row;
    }
  }
  // The entry after the last general must carry NONE16, the end mark that PlayerGenerals stops at.
  EXPECT_EQ(LST[n].id, NONE16);
}

TEST_F(GeneralReport, LineColumnsFollowTheHeaders) {
  fill_busyo_report_rows();
  B[fx.head1].age = 42;
  const uint16_t retainer = LST[1].id;
  // Each figure gives its column a digit of its own, so a swapped pair of columns shows up in the
  // checks below.
  B[retainer].loyalty = 87, B[retainer].stipend = 123, B[retainer].soldiers = 31, B[retainer].guns = 7;
  B[retainer].war = 77, B[retainer].intel = 66, B[retainer].politics = 55, B[retainer].age = 33;
  LST_TOP = 0;
  char lines[BLIST_ROWS][BLIST_TEXT];
  uint8_t shown = 0;
  busyo_rep_lines(7, 0x02, lines, &shown);
  EXPECT_EQ(shown, 7);
  // The head: family, so no loyalty or stipend; the commander of his corps.
  const char* head = lines[0];
  EXPECT_EQ(Col(head, 0, 4), "   1");
  // The name is right-aligned in 14 bytes by putting blanks in front. It has to fit the field, as
  // the blank count is unsigned and would wrap for a longer name.
  EXPECT_EQ(Col(head, 5, 14), ConvertName(busyo_name(fx.head1)).insert(0, 14 - ConvertName(busyo_name(fx.head1)).size(), ' '));
  EXPECT_EQ(Col(head, 20, 2), "42");
  EXPECT_EQ(Col(head, 23, 2), "--");
  EXPECT_EQ(Col(head, 35, 4), "----");
  EXPECT_EQ(Col(head, 64, 6), "軍団長");
  EXPECT_EQ(Col(head, 71, 4), "当主");
  const char* r = lines[1];
  EXPECT_EQ(Col(r, 0, 4), "   2");
  EXPECT_EQ(Col(r, 20, 2), "33");
  // Loyalty and the three abilities show only their tens: 87 gives 8, 77 gives 7, 66 gives 6 and
  // 55 gives 5.
  EXPECT_EQ(Col(r, 23, 2), " 8");
  EXPECT_EQ(Col(r, 26, 2), " 7");
  EXPECT_EQ(Col(r, 29, 2), " 6");
  EXPECT_EQ(Col(r, 32, 2), " 5");
  EXPECT_EQ(Col(r, 35, 4), " 123");
  // Soldiers and guns are shown tenfold: 31 becomes 310 and 7 becomes 70.
  EXPECT_EQ(Col(r, 40, 4), " 310");
  EXPECT_EQ(Col(r, 45, 4), "  70");
  // Province and castle are not read from the general: his corps gives the castle, and the castle
  // gives the province.
  const uint16_t castle = G[B[retainer].corps].castle;
  EXPECT_EQ(Col(r, 50, 6), std::string(K[siro_to_kuni(castle)].name));
  EXPECT_EQ(Col(r, 57, 6), std::string(S[castle].name));
  EXPECT_EQ(Col(r, 64, 6), " ---- ");
  EXPECT_EQ(Col(r, 71, 4), "----");
  // Past the list: the dash line to the end.
  for (int i = 7; i < BLIST_ROWS; ++i) EXPECT_STREQ(lines[i], BLIST_EMPTY_LINE) << i;
}

TEST_F(GeneralReport, StandingColumn) {
  fill_busyo_report_rows();
  const uint16_t heir = LST[1].id, vassal = LST[2].id;
  B[heir].status = 1;
  // Submission is a flag of the corps, not of the general, so the line has to look it up through
  // his corps.
  G[B[vassal].corps].flags |= GF_SUBMITTED;
  struct Case {
    uint16_t general;
    const char* standing;
  } cases[] = {{fx.head1, "当主"}, {heir, "世継"}, {vassal, "臣従"}};
  for (const Case& c : cases) {
    // The list is cut to a single row for each case. That overwrites rows 0 and 1, which is why
    // heir and vassal were read out beforehand.
    LST[0].id = c.general;
    LST[1].id = NONE16;
    char lines[BLIST_ROWS][BLIST_TEXT];
    busyo_rep_lines(1, 0x02, lines, nullptr);
    EXPECT_EQ(Col(lines[0], 71, 4), c.standing) << c.general;
  }
}

// Twenty generals of known figures in rows 0..19.
void TwentyRows() {
  // All entries are wiped first so that row 20 ends the list. General 100 + i gets age 20 + i, so
  // the age column alone tells which general a line shows: 39 means 119.
  for (LstEntry& e : LST) e = {NONE16, 0, 0, 0, 0, 0};
  for (int i = 0; i < 20; ++i) {
    const uint16_t g = uint16_t(100 + i);
    B[g] = B[0];
    B[g].status = 0;
    B[g].corps = 0;
    B[g].age = uint8_t(20 + i);
    LST[i].id = g;
    LST[i].aux = uint8_t(i % 4);
  }
}

TEST_F(GeneralReport, ScrolledAndReversedWindows) {
  TwentyRows();
  // Bit 0x80 turns the list upside down while the number column goes on counting from the top.
  // With 20 rows, top 10 reversed shows number 11 but entry 19 - 10 = 9, general 109. The rows
  // shown are what remains below the top, at most 15: top 10 leaves 10 and top 19 leaves 1.
  struct Case {
    int top;
    uint8_t flags;
    int firstNumber;
    uint16_t firstGeneral;
    int shown;
  } cases[] = {
      {0, 0x02, 1, 100, 15},
      {10, 0x02, 11, 110, 10},
      {0, 0x82, 1, 119, 15},
      {10, 0x82, 11, 109, 10},
      {19, 0x02, 20, 119, 1},
  };
  for (const Case& c : cases) {
    LST_TOP = uint16_t(c.top);
    char lines[BLIST_ROWS][BLIST_TEXT];
    uint8_t shown = 0;
    busyo_rep_lines(20, c.flags, lines, &shown);
    EXPECT_EQ(shown, c.shown) << c.top << " " << int(c.flags);
    EXPECT_EQ(std::stoi(Col(lines[0], 0, 4)), c.firstNumber);
    EXPECT_EQ(Col(lines[0], 20, 2), std::to_string(B[c.firstGeneral].age));
    // A full window has no dash row, and lines[c.shown] would then lie past the array.
    if (c.shown < BLIST_ROWS) {
      EXPECT_STREQ(lines[c.shown], BLIST_EMPTY_LINE);
    }
  }
  // LST_TOP is a global, so the last case's 19 would otherwise stay behind.
  LST_TOP = 0;
}

TEST_F(GeneralReport, SortsAreStableForEveryColumn) {
  // Four generals whose figures tie in pairs; each sort must keep ties in order.
  struct G4 {
    uint8_t age, loyalty, war, intel, politics, stipend;
    uint16_t soldiers, guns;
  } g4[] = {{30, 81, 87, 50, 60, 20, 10, 5}, {40, 89, 81, 59, 61, 30, 20, 5},
            {30, 55, 92, 50, 69, 20, 10, 9}, {50, 81, 80, 70, 10, 30, 20, 1}};
  // All eight sorts run from high to low. Loyalty, war, intel and politics compare by tens only:
  // loyalty 81, 89, 55, 81 counts as 8, 8, 5, 8, so sort 1 gives 0, 1, 3, 2, where full values
  // would put 1 first. Age, stipend, guns (sort 6) and soldiers (sort 7) tie only on equal values
  // here.
  struct Case {
    void (*sort)();
    std::vector<int> order;  // the rows' original positions after the sort
  } cases[] = {
      {busyo_sort0, {3, 1, 0, 2}}, {busyo_sort1, {0, 1, 3, 2}}, {busyo_sort2, {2, 0, 1, 3}},
      {busyo_sort3, {3, 0, 1, 2}}, {busyo_sort4, {0, 1, 2, 3}}, {busyo_sort5, {1, 3, 0, 2}},
      {busyo_sort6, {2, 0, 1, 3}}, {busyo_sort7, {1, 3, 0, 2}},
  };
  for (const Case& c : cases) {
    // The list is rebuilt for each case, since a stable sort started from the previous result
    // would keep ties in that order instead.
    for (LstEntry& e : LST) e = {NONE16, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      const uint16_t g = uint16_t(200 + i);
      B[g] = B[0];
      B[g].status = 0, B[g].corps = 0;
      B[g].age = g4[i].age, B[g].loyalty = g4[i].loyalty, B[g].war = g4[i].war, B[g].intel = g4[i].intel;
      B[g].politics = g4[i].politics, B[g].stipend = g4[i].stipend, B[g].soldiers = g4[i].soldiers;
      B[g].guns = g4[i].guns;
      LST[i].id = g;
    }
    c.sort();
    std::vector<int> got;
    // Ids start at 200, so taking 200 off gives back the general's position before the sort.
    for (int i = 0; i < 4; ++i) got.push_back(LST[i].id - 200);
    EXPECT_EQ(got, c.order) << "sort " << (&c - cases);
    // The sort must stop at the end mark and not draw the empty entries in among the generals.
    EXPECT_EQ(LST[4].id, NONE16);
  }
}

TEST_F(GeneralReport, FamilyFirstThenLoyalty) {
  fill_busyo_report_rows();
  // Head listed in the middle, an heir after him, retainers around them.
  const std::vector<uint16_t> gens = PlayerGenerals();
  // The ids come from the snapshot taken before the swap below, so gens[3] and gens[1] still name
  // the same men once the rows have moved.
  const uint16_t heir = gens[3];
  B[heir].status = 1;
  std::swap(LST[0], LST[4]);  // the head now in row 4
  // Row 0 now holds the former row 4, ahead of the man given 99. At loyalty 10 he cannot tie with
  // him and keep the lead through stability.
  B[LST[0].id].loyalty = 10;
  B[LST[1].id].loyalty = 99;
  busyo_sort1();
  EXPECT_EQ(LST[0].id, fx.head1);
  EXPECT_EQ(LST[1].id, heir);
  EXPECT_EQ(LST[2].id, gens[1]);  // loyalty 99 leads the retainers
}

TEST_F(GeneralReport, NameCornerAndShinzyouSorts) {
  for (LstEntry& e : LST) e = {NONE16, 0, 0, 0, 0, 0};
  const char* names[] = {"安藤", "佐藤", "佐野", "安西"};
  for (int i = 0; i < 4; ++i) {
    const uint16_t g = uint16_t(300 + i);
    B[g] = B[0];
    B[g].status = 0, B[g].corps = fx.corps1[1];
    tw::set_name(B[g].family, names[i]);
    LST[i].id = g;
    // All four share one corps, so only the slot separates them: 302 has slot 0 and the others
    // slot 1.
    LST[i].aux = uint8_t(i == 2 ? 0 : 1);
  }
  sort_name();
  // 佐 (0x8DB2) above 安 (0x88C0); equal first characters keep their order.
  EXPECT_EQ(LST[0].id, 301);
  EXPECT_EQ(LST[1].id, 302);
  EXPECT_EQ(LST[2].id, 300);
  EXPECT_EQ(LST[3].id, 303);
  // This sort starts from the name order 301, 302, 300, 303. Slot 0 lifts 302 to the front, and
  // 301 follows because ties keep their places.
  sort_gundan();
  EXPECT_EQ(LST[0].id, 302);
  EXPECT_EQ(LST[1].id, 301);

  B[303].status = 1;
  G[fx.corps1[2]].flags |= GF_SUBMITTED;
  B[300].corps = fx.corps1[2];
  LST[3].id = fx.head1;
  // Ranks run from the head at 0 through the heir at 1 and a member of a submitted corps at 2 to
  // any other retainer at 3. General 300 gets 2 only because he was moved into the flagged corps;
  // 301 stayed in the other one.
  EXPECT_EQ(GetShinzyou(fx.head1), 0);
  EXPECT_EQ(GetShinzyou(303), 1);
  EXPECT_EQ(GetShinzyou(300), 2);
  EXPECT_EQ(GetShinzyou(301), 3);
  LST[3].id = 303;
  // The head goes in last, so the sort has to carry him past every other row.
  LST[4].id = fx.head1;
  sort_shinzyou();
  EXPECT_EQ(LST[0].id, fx.head1);
  EXPECT_EQ(LST[1].id, 303);
  EXPECT_EQ(LST[2].id, 300);
}

TEST_F(GeneralReport, CommandOpensTheReportAndHeadersSortAndReverse) {
  Start(11);
  ASSERT_TRUE(BListPal);
  EXPECT_EQ(RunCommandNo, 11);
  BListClient* c = BListPal->Client();
  // Seven generals give 6, the index of the last one.
  EXPECT_EQ(c->ListMax(), 6);
  EXPECT_NE(std::string(Msg).find("武将総数 7人"), std::string::npos) << Msg;
  // 軍事: sorted by military tens, normal order.
  c->HeaderClicked(105);
  EXPECT_EQ(SORT_TYPE, 2);
  const std::vector<uint16_t> sorted = PlayerGenerals();
  // Tens are compared because the sort leaves 79 and 71 in the order it found them.
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(B[sorted[i - 1]].war / 10, B[sorted[i]].war / 10);
  const std::string first = c->RowText(0);
  // Again: the same rows upside down, without sorting.
  c->HeaderClicked(105);
  EXPECT_EQ(SORT_TYPE, 2 | SORT_REVERSED);
  // Reversing is a matter of display: LST keeps its order, and only the flag in SORT_TYPE changes
  // what a row shows.
  EXPECT_EQ(PlayerGenerals(), sorted);
  // Cutting the first five characters drops the number and its blank, which belong to the screen
  // row and not to the general.
  EXPECT_EQ(std::string(c->RowText(6)).substr(5), first.substr(5));
  EXPECT_EQ(std::string(c->RowText(0)).substr(0, 4), "   1");
  // A third press: normal order again.
  c->HeaderClicked(105);
  EXPECT_EQ(SORT_TYPE, 2);
  EXPECT_EQ(std::string(c->RowText(0)), first);
  // 番号 does nothing.
  c->HeaderClicked(101);
  EXPECT_EQ(SORT_TYPE, 2);
  // Closing ends the command; the sort is remembered for the next report.
  delete BListPal;
  driver.Run();
  EXPECT_EQ(RunCommandNo, -1);
  EXPECT_FALSE(BListPalFlag);
  // Set by hand to column 2 reversed, so the reopened report must sort by military and also show
  // the result upside down: the former first line is now in row 6.
  SORT_TYPE = 2 | SORT_REVERSED;
  Start(11);
  ASSERT_TRUE(BListPal);
  EXPECT_EQ(PlayerGenerals(), sorted);
  EXPECT_EQ(std::string(BListPal->Client()->RowText(6)).substr(5), first.substr(5));
}

TEST_F(GeneralReport, ScrollBarMovesTheRows) {
  Start(11);
  ASSERT_TRUE(BListPal);
  BListClient* c = BListPal->Client();
  int lo = -1, hi = -1;
  c->ScrollBar()->GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  // The range ends at the last general's index, so even he can be scrolled to the top row.
  EXPECT_EQ(hi, 6);
  c->ScrollBar()->SetPosition(4);
  // The handler is called directly after the bar is set, and it is what has to carry the position
  // over into LST_TOP.
  c->EvVScroll(SB_THUMBPOSITION, 4, c->ScrollBar()->GetHandle());
  EXPECT_EQ(LST_TOP, 4);
  EXPECT_EQ(std::string(c->RowText(0)).substr(0, 4), "   5");
  // Seven generals less the four scrolled off fill rows 0 to 2, so row 3 is the first dash row.
  EXPECT_STREQ(c->RowText(3), BLIST_EMPTY_LINE);
}

TEST_F(GeneralReport, RowClickMovesTheCursorAndCloses) {
  Start(11);
  ASSERT_TRUE(BListPal);
  BListClient* c = BListPal->Client();
  const uint16_t g = LST[3].id;
  const uint8_t province = siro_to_kuni(G[B[g].corps].castle);
  // The cursor starts on a province other than the general's, otherwise a click that moved nothing
  // would pass.
  KUNI_CSR0 = province == 0 ? 2 : 0;
  const uint8_t before = KUNI_CSR0;
  TRect r;
  blist_row_rect(3, r);
  ASSERT_TRUE(driver.ClickIn("BListClient", {r.right, r.bottom}));  // the edge pixel is the row's
  driver.Run();
  EXPECT_EQ(KUNI_CSR0, province);
  EXPECT_EQ(KUNI_CSR1, province);
  EXPECT_EQ(Map.put[province], COM_KUNI_CURSOR);
  // The province the cursor left must get its own map colour back.
  EXPECT_EQ(Map.put[before], K[before].map_color);
  EXPECT_FALSE(BListPalFlag);
  EXPECT_EQ(BListPal, nullptr);
  EXPECT_EQ(RunCommandNo, -1);
  (void)c;
}

// The report shut and opened again while the row click goes to its castle (as
// the player may under the castle's blink): the new report stays open, even
// made in the old one's storage.
TEST_F(GeneralReport, RowClickLeavesAReportOpenedAgainMeanwhile) {
  Start(11);
  ASSERT_TRUE(BListPal);
  // Kept only to compare addresses later; the report it points to is deleted by the hook.
  const void* first = BListPal;
  const uint16_t g = LST[3].id;
  KUNI_CSR0 = siro_to_kuni(G[B[g].corps].castle) == 0 ? 2 : 0;
  // The hook is a plain function: what it opened is kept here.
  static const BListPalette* again;
  again = nullptr;
  CommandScreen.disp_kuni_wind = [] {
    // Only the first call reopens the report. Without this a later call would delete the new one.
    if (again) return;
    delete BListPal;
    run_command(11);
    again = BListPal;
  };
  TRect r;
  blist_row_rect(3, r);
  ASSERT_TRUE(driver.ClickIn("BListClient", {r.left, r.top}));
  driver.Run();
  ASSERT_NE(again, nullptr);
  // The case needs the new report at the old address, where comparing pointers cannot tell the two
  // apart. At any other address the checks below would not exercise it, so the test is skipped.
  if (again != first) GTEST_SKIP() << "the allocator did not hand the shut report's storage out again at once";
  EXPECT_TRUE(BListPalFlag);
  EXPECT_EQ(BListPal, again);
  EXPECT_TRUE(BListPal && BListPal->IsWindowVisible());
}

TEST_F(GeneralReport, HoverFollowsTheMouseUnlessAButtonIsHeld) {
  Start(11);
  ASSERT_TRUE(BListPal);
  BListClient* c = BListPal->Client();
  // The steps build on each other. Holding the button at y 90 leaves row 0 hot although the mouse
  // is over row 1; the same point without the button moves the highlight. Y 74 is in the gap
  // between rows and clears it.
  struct Step {
    UINT keys;
    TPoint at;
    int hot;  // the one hot row, -1 none
  } steps[] = {{0, {10, 60}, 0}, {MK_LBUTTON, {10, 90}, 0}, {0, {10, 90}, 1}, {0, {10, 74}, -1}, {0, {700, 5}, -1},
               {0, {10, 400}, 14}};
  for (const Step& s : steps) {
    c->EvMouseMove(s.keys, s.at);
    for (int r = 0; r < BLIST_ROWS; ++r) EXPECT_EQ(c->RowHot(r), r == s.hot) << s.at.y << " row " << r;
  }
}

TEST_F(GeneralReport, ClickOnADashRowOnlyCloses) {
  Start(11);
  ASSERT_TRUE(BListPal);
  const uint8_t before = KUNI_CSR0;
  TRect r;
  // Only seven generals are listed, so row 12 is a dash row with no general behind it.
  blist_row_rect(12, r);
  ASSERT_TRUE(driver.ClickIn("BListClient", {r.left + 10, r.top + 5}));
  driver.Run();
  EXPECT_EQ(KUNI_CSR0, before);
  EXPECT_FALSE(BListPalFlag);
}

TEST_F(GeneralReport, RowGeometry) {
  // Row r covers y from 52 + 24r to 73 + 24r and x from 4 to 612, edges included. That leaves a
  // gap of two pixels, 74 and 75 after row 0, which belongs to no row. Row 14 runs from 388 to
  // 409.
  struct Case {
    TPoint p;
    int row;
  } cases[] = {{{4, 52}, 0}, {{612, 73}, 0}, {{613, 60}, -1}, {{100, 74}, -1}, {{100, 75}, -1},
               {{100, 76}, 1}, {{3, 60}, -1}, {{300, 388}, 14}, {{300, 409}, 14}, {{300, 410}, -1}};
  for (const Case& c : cases) EXPECT_EQ(blist_row_at(c.p.x, c.p.y), c.row) << c.p.x << "," << c.p.y;
  TRect r;
  // A row number past the end is held to the last row, 14, whose top is 388.
  blist_row_rect(20, r);
  EXPECT_EQ(r.top, 52 + 24 * 14);
}

}  // namespace
