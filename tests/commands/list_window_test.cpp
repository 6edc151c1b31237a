/*
 * Drives the list window through its message handlers and checks the rows, scrolling and palettes
 * that result. The first fixture puts a scripted client into a palette, so queued answers decide
 * whether a step is accepted (0) or refused (1). The second opens command 52 with stub hooks and
 * follows ListPal and ListPal2 as the two stages open and close. Both work on shared globals such
 * as the palette flags, which SetUp resets. Closing by the end button is deferred, so those tests
 * call driver.Run before looking at the result.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "screen/palette_group.h"
#include "commands/list_commands.h"
#include "commands/list_window.h"
#include "flow/command.h"
#include "platform/headless/headless.h"
#include "platform/messages.h"
#include "support/test_world.h"

namespace {

// A list whose row actions are scripted: each answers the next result (1 when none is left).
class ScriptedList : public ListClient {
 public:
  explicit ScriptedList(ListKind kind = ListKind::Corps) : ListClient(kind) {}
  std::deque<int32_t> answers;
  std::vector<int> incs, decs;
  bool reenter = false;
  // Starts true, so the test of nested steps also fails if the inner Inc() is never tried.
  bool reentered = true;
  int32_t IncHandle(int row) override {
    incs.push_back(row);
    if (reenter) reentered = Inc();
    return Next();
  }
  int32_t DecHandle(int row) override {
    decs.push_back(row);
    return Next();
  }

 private:
  // An empty queue refuses, so a step the test did not script cannot keep a held button repeating.
  int32_t Next() {
    if (answers.empty()) return 1;
    const int32_t r = answers.front();
    answers.pop_front();
    return r;
  }
};

// The middle of visible line r.
TPoint line_point(int r) { return {20, 20 * r + 32}; }

// Rows below count get their own index as id and the rest NONE16, the mark of an empty row. With
// 25, rows 0 to 24 are filled.
void fill_rows(int count) {
  for (int i = 0; i < LST_ROWS; ++i) LST[i] = {uint16_t(i < count ? i : NONE16), 0, 0, 0, 0, 0};
  LST_TOP = 0;
}

class ListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ListPalFlag = ListPalFlag2 = 0;
    ListPalPos = {0, 0};
    ListHoverRow = -1;
    fill_rows(25);
    client = new ScriptedList;
    palette = ListPal = new ListPalette(nullptr, "list", client);
    palette->Create();
    driver.Run(0);
  }
  void TearDown() override {
    // A test may have closed the palette already. Then the flag is 0 and ListPal null, while the
    // palette member still holds the old address.
    if (ListPalFlag && ListPal) delete ListPal;
    driver.Run(0);
  }
  TestDriver driver;
  ScriptedList* client = nullptr;
  ListPalette* palette = nullptr;
};

TEST_F(ListWindow, ScrollingStaysWithinTheRows) {
  client->SetListMax(25);
  EXPECT_EQ(client->ListMax(), 24);
  const HWND bar = client->ChildWithId(LIST_SCROLL_ID)->GetHandle();
  struct Case {
    int from;
    UINT code;
    UINT thumb;
    int to;
  };
  // A page is 10 rows and the last top row is 24: paging down from 20 would reach 30 and stops at
  // 24, as does a thumb at 30.
  for (const Case& c : {Case{5, SB_PAGEUP, 0, 0}, Case{0, SB_PAGEDOWN, 0, 10}, Case{20, SB_PAGEDOWN, 0, 24},
                        Case{0, SB_LINEUP, 0, 0}, Case{3, SB_LINEDOWN, 0, 4}, Case{0, SB_THUMBTRACK, 30, 24}}) {
    client->SetListPos(c.from);
    client->EvVScroll(c.code, c.thumb, bar);
    EXPECT_EQ(LST_TOP, c.to) << c.from << " " << c.code;
    EXPECT_EQ(client->ScrollPos(), c.to);
  }
  // Another window's bar (a window's own has no handle) leaves the list where it is.
  client->EvVScroll(SB_PAGEUP, 0, 0);
  // Still 24 from the last case above; a page up that was obeyed would have given 14.
  EXPECT_EQ(LST_TOP, 24);
  for (int count : {0, 1}) {
    client->SetListMax(count);
    client->EvVScroll(SB_PAGEDOWN, 0, bar);
    EXPECT_EQ(LST_TOP, 0) << count;
  }
}

TEST_F(ListWindow, TheRowUnderThePointerIsFramed) {
  client->EvMouseMove(0, line_point(3));
  EXPECT_TRUE(client->Hot(3));
  EXPECT_EQ(ListHoverRow, 3);
  client->EvMouseMove(0, line_point(5));
  EXPECT_FALSE(client->Hot(3));
  EXPECT_TRUE(client->Hot(5));
  client->EvMouseMove(0, {600, 5});
  EXPECT_FALSE(client->Hot(5));
  EXPECT_EQ(ListHoverRow, -1);
}

TEST_F(ListWindow, RowRectanglesShareTheirEdgesAndTheLowerIndexWins) {
  TRect r;
  client->GetItemRect(2, r);
  EXPECT_EQ(r, TRect(4, 62, 396, 82));
  EXPECT_EQ(client->CheckItem(4, 62), 1);   // the edge shared with row 1 belongs to row 1
  EXPECT_EQ(client->CheckItem(4, 63), 2);
  EXPECT_EQ(client->CheckItem(396, 63), 2);
  EXPECT_EQ(client->CheckItem(397, 63), -1);
  EXPECT_EQ(client->CheckItem(10, 222), 9);
  EXPECT_EQ(client->CheckItem(10, 223), -1);
}

TEST_F(ListWindow, ClickModeActsOnTheRowUnderThePointerAtRelease) {
  client->EvLButtonDown(MK_LBUTTON, line_point(1));
  EXPECT_TRUE(client->incs.empty());
  client->EvLButtonUp(0, line_point(4));
  client->EvRButtonUp(0, line_point(2));
  EXPECT_EQ(client->incs, (std::vector<int>{4}));
  EXPECT_EQ(client->decs, (std::vector<int>{2}));
}

TEST_F(ListWindow, EmptyRowsAndRowsPastTheTableDoNothing) {
  fill_rows(3);
  client->EvLButtonUp(0, line_point(3));
  // Gives every row a real id, so that row 256 can be refused only for lying past the table, not
  // for being empty.
  for (LstEntry& r : LST) r.id = 0;
  LST_TOP = 250;
  client->EvLButtonUp(0, line_point(6));  // row 256
  client->EvLButtonUp(0, line_point(5));  // row 255
  EXPECT_EQ(client->incs, (std::vector<int>{255}));
}

TEST_F(ListWindow, HeldButtonRepeatsFromTheFifthTickUntilRefused) {
  client->SetQuantityMode(true);
  LST_TOP = 2;
  client->answers = {0, 0, 0, 1};
  client->EvLButtonDown(MK_LBUTTON, line_point(1));
  ASSERT_EQ(client->incs, (std::vector<int>{3}));
  for (int tick = 1; tick <= 4; ++tick) client->ClickRepeat();
  EXPECT_EQ(client->incs.size(), 1u);  // nothing before the fifth tick
  client->ClickRepeat();
  client->ClickRepeat();
  client->ClickRepeat();  // refused: the repeat stops
  client->ClickRepeat();
  EXPECT_EQ(client->incs, (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(client->RepeatKind(), 0);
}

TEST_F(ListWindow, ARefusedPressStartsNoRepeatAndLeavingTheRowsStopsOne) {
  client->SetQuantityMode(true);
  client->answers = {1};
  client->EvRButtonDown(MK_RBUTTON, line_point(0));
  EXPECT_EQ(client->RepeatKind(), 0);
  // The press uses one 0. The two left over would let a repeat that survived add more rows to
  // decs.
  client->answers = {0, 0, 0};
  client->EvRButtonDown(MK_RBUTTON, line_point(0));
  EXPECT_EQ(client->RepeatKind(), 2);
  client->EvMouseMove(MK_RBUTTON, {600, 5});
  EXPECT_EQ(client->RepeatKind(), 0);
  // Coming back with the button still down must not revive the repeat; decs holds just the refused
  // press and the accepted one.
  client->EvMouseMove(MK_RBUTTON, line_point(0));
  for (int tick = 0; tick < 8; ++tick) client->ClickRepeat();
  EXPECT_EQ(client->decs.size(), 2u);
}

TEST_F(ListWindow, AStepInProgressRefusesAnother) {
  client->reenter = true;
  client->answers = {0};
  EXPECT_TRUE(client->Inc());  // the outer step is accepted...
  EXPECT_FALSE(client->reentered);  // ...the one tried inside it was refused
  EXPECT_EQ(client->incs.size(), 1u);
}

TEST_F(ListWindow, TextsLongerThanTheirFieldsAreIgnored) {
  client->Element1(" 費用    5");
  // The oversized text comes after a good one, which must survive. The header had no text before,
  // so it stays empty.
  client->Element1(std::string(130, 'x').c_str());
  EXPECT_STREQ(client->Footer1(), " 費用    5");
  client->Index(std::string(120, 'x').c_str());
  EXPECT_STREQ(client->Header(), "");
  client->Item(0, "row", LST_YELLOW);
  EXPECT_STREQ(client->Line(0), "row");
  EXPECT_EQ(client->LineColour(0), TColor(255, 255, 0));
  client->Item(1, "row", 3);
  EXPECT_EQ(client->LineColour(1), TColor(0, 255, 255));
}

TEST_F(ListWindow, ButtonsCloseThePaletteAfterTheirHandler) {
  ASSERT_EQ(ListPalFlag, 1);
  client->EndClicked();
  EXPECT_EQ(ListPalFlag, 1);  // still there while the handler runs
  driver.Run(0);
  EXPECT_EQ(ListPalFlag, 0);
  EXPECT_EQ(ListPal, nullptr);
}

TEST_F(ListWindow, PlacedAtTheKeptPosition) {
  const TRect r = palette->GetWindowRect();
  EXPECT_EQ(ListPalPos, TPoint(r.left, r.top));
  delete palette;
  driver.Run(0);
  ListPalPos = {200, 120};
  palette = ListPal = new ListPalette(nullptr, "list", new ScriptedList);
  palette->Create();
  EXPECT_EQ(palette->GetWindowRect().left, 200);
  EXPECT_EQ(palette->GetWindowRect().top, 120);
}

// ---- the two-stage commands ----------------------------------------------------------------

int g_stage_ends = 0;
// The answer of the second_ask stub: 0 means carried out and closes both lists, 1 leaves the
// targets open.
uint16_t g_asks = 1;

class TwoStage : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::build_fixture();
    KUNI_CSR0 = 0;
    ListPalFlag = ListPalFlag2 = 0;
    ListPalPos = {0, 0};
    g_stage_ends = 0;
    CommandScreen.clear_message = [] { ++g_stage_ends; };
    // Clears every hook of command 52 before setting the stubs. The second_fill stub lists the
    // targets of castle 1 whichever corps was clicked.
    ListOps& ops = list_ops(52);
    ops = {};
    ops.inc = [](uint16_t) -> uint16_t { return 0; };
    ops.second_fill = [] { set_siro_list2(1); };
    ops.second_inc = [](uint16_t) -> uint16_t { return 0; };
    ops.second_ask = [] { return g_asks; };
    // The list is opened directly, not through the dispatcher, so the running command has to be
    // set by hand.
    COMMAND = 52;
    RunCommandNo = 52;
    open_first_stage_list(52);
    first = ListPal;
    ASSERT_NE(first, nullptr);
    size = first->GetWindowRect();
    // Impossible costs, so a test can tell that returning to the first stage works them out again.
    CST1 = 999, CST2 = 999;
  }
  void TearDown() override {
    // The second stage must go first: its deletion hands ListPal back to the first stage, which
    // the next line then deletes.
    if (ListPalFlag2 && ListPal) delete ListPal;
    if (ListPalFlag && ListPal) delete ListPal;
    driver.Run(0);
    CommandScreen.clear_message = nullptr;
    list_ops(52) = {};
  }
  void open_second() {
    first->Client()->IncHandle(0);
    ASSERT_EQ(ListPalFlag2, 1);
    ASSERT_NE(ListPal, first);
  }
  TestDriver driver;
  ListPalette* first = nullptr;
  TRect size;
};

TEST_F(TwoStage, AnAcceptedCorpsHidesTheFirstStageBehindTheTargets) {
  open_second();
  EXPECT_EQ(ListPal2, first);
  // The first stage stays alive but shrinks to no width, which is why SetUp saved its size
  // beforehand.
  EXPECT_EQ(first->GetWindowRect().Width(), 0);
  EXPECT_EQ(ListPal->Client()->Kind(), ListKind::Castles);
  EXPECT_TRUE(ListPal->Client()->EndButtonShown());
  EXPECT_EQ(LST[0].id, 2);  // the target castle list of castle 1
  first->Client()->IncHandle(0);  // ignored while the second stage is open
  EXPECT_EQ(ListPal2, first);
}

TEST_F(TwoStage, ClosingTheTargetsBringsTheFirstStageBack) {
  open_second();
  ListPal->Client()->EndClicked();
  driver.Run(0);
  EXPECT_EQ(ListPal, first);
  EXPECT_EQ(ListPalFlag, 1);
  EXPECT_EQ(ListPalFlag2, 0);
  EXPECT_EQ(first->GetWindowRect().Width(), size.Width());
  EXPECT_EQ(first->GetWindowRect().Height(), size.Height());
  // The 999 from SetUp must be gone; at level 2, for example, the cost is (2 + 1) * 20 = 60.
  EXPECT_EQ(CST1, (D[1].level + 1) * 20);
  EXPECT_EQ(CST2, 3);
  EXPECT_EQ(LST_PAGE, 0);
  // LST held castles during the second stage. The expected value is row 0's own id if that corps
  // has a first member, otherwise NONE16.
  EXPECT_EQ(LST[0].id, G[LST[0].id].members[0] != NONE16 ? LST[0].id : NONE16);
  EXPECT_EQ(g_stage_ends, 0);  // the command goes on
  EXPECT_EQ(RunCommandNo, 52);
}

TEST_F(TwoStage, ADeclinedQuestionKeepsTheTargetsOpen) {
  open_second();
  ListPalette* second = ListPal;
  g_asks = 1;
  second->Client()->IncHandle(0);
  driver.Run(0);
  EXPECT_EQ(ListPal, second);
  EXPECT_EQ(ListPalFlag2, 1);
}

TEST_F(TwoStage, ACarriedOutTargetClosesBothAndEndsTheCommandOnce) {
  open_second();
  g_asks = 0;
  ListPal->Client()->IncHandle(0);
  driver.Run(0);
  EXPECT_EQ(ListPalFlag, 0);
  EXPECT_EQ(ListPalFlag2, 0);
  // Two windows close, but the end is counted once, since closing the second stage alone does not
  // end the command.
  EXPECT_EQ(g_stage_ends, 1);
  EXPECT_EQ(RunCommandNo, -1);
  // The global outlives the test, so the declining answer is put back.
  g_asks = 1;
}

TEST_F(TwoStage, CancellingDuringTheSecondStageClosesBothInOrder) {
  open_second();
  // Takes effect at once, without driver.Run. Deleting the first stage afterwards is what ends the
  // command.
  close_list_second_stage();
  EXPECT_EQ(ListPal, first);
  EXPECT_EQ(g_stage_ends, 0);
  delete ListPal;
  EXPECT_EQ(g_stage_ends, 1);
  EXPECT_EQ(ListPalFlag, 0);
}

}  // namespace
