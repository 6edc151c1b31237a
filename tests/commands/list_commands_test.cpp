/*
 * Opens the list window of a command on a headless driver and calls its client as clicks would, to
 * see when a list stays, goes back a stage or ends its command. A test puts small lambdas into
 * list_ops, start() sets the command and opens the window, and driver.Run(0) then carries out what
 * was posted. Two CommandScreen hooks count in globals: one runs as a list goes, the other when an
 * undo redraws the palettes. ListPal, LST, the hooks and the operations are global, so SetUp and
 * TearDown must put them back around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screen/palette_group.h"
#include "commands/list_commands.h"
#include "flow/command.h"
#include "platform/headless/headless.h"
#include "support/test_world.h"

namespace {

// At namespace scope, so that the hook lambdas in SetUp can count in them without a capture.
int g_list_ends = 0;
int g_refreshes = 0;

class CommandLists : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
    ListPalFlag = ListPalFlag2 = 0;
    g_list_ends = g_refreshes = 0;
    CommandScreen.clear_message = [] { ++g_list_ends; };
    CommandScreen.disp_daimyo_wind = [] { ++g_refreshes; };
  }
  void TearDown() override {
    // A list left open goes first, while the hooks and operations are still set, because closing
    // it calls clear_message and the command's on_close.
    if (ListPalFlag && ListPal) delete ListPal;
    driver.Run(0);
    CommandScreen.clear_message = nullptr;
    CommandScreen.disp_daimyo_wind = nullptr;
    for (int n = 0; n < COM_MAX; ++n) list_ops(n) = {};
  }
  // COMMAND selects the list to open, and RunCommandNo is the running command that closing sets
  // back to -1. A failed ASSERT here leaves only start(), not the test that called it.
  void start(int command) {
    COMMAND = uint8_t(command);
    RunCommandNo = command;
    open_list_wind();
    ASSERT_EQ(ListPalFlag, 1);
    ASSERT_NE(ListPal, nullptr);
  }
  // Valid only while a list is open: after a close ListPal is null, so the client must not be
  // fetched again.
  CommandListClient* client() const { return static_cast<CommandListClient*>(ListPal->Client()); }
  TestDriver driver;
  tw::Fixture f{};
};

struct Shape {
  int command;
  ListKind kind;
  bool quantity, endButton;
  uint16_t firstId;  // the first row filled
};

TEST_F(CommandLists, EachCommandOpensItsOwnKindOfList) {
  const std::vector<Shape> shapes = {
      {12, ListKind::Generals, true, false, 0}, {17, ListKind::Generals, false, false, 0},
      {18, ListKind::Generals, false, true, 0}, {16, ListKind::Castles, false, true, 0},
      {24, ListKind::Castles, true, false, 0},  {28, ListKind::Corps, false, true, 0},
      {44, ListKind::Corps, false, true, 0},    {36, ListKind::Corps, false, true, 0},
  };
  for (const Shape& s : shapes) {
    // The copy is taken afresh for each command, before its list opens.
    SaveKSDGB();  // as the entries of 12, 13 and 17 do: their lists undo to it
    start(s.command);
    EXPECT_EQ(client()->Kind(), s.kind) << s.command;
    EXPECT_EQ(client()->QuantityMode(), s.quantity) << s.command;
    EXPECT_EQ(client()->EndButtonShown(), s.endButton) << s.command;
    EXPECT_NE(LST[0].id, NONE16) << s.command;
    delete ListPal;
    driver.Run(0);
    EXPECT_EQ(ListPalFlag, 0);
  }
  EXPECT_EQ(g_list_ends, int(shapes.size()));  // every list ends its command as it goes
}

// For these commands open_list_wind() opens nothing, and the flag stays 0 just as for command 8,
// which has no list.
TEST_F(CommandLists, TheTwoStageCommandsAreOpenedByTheirEntries) {
  for (int command : {40, 41, 42, 52, 53, 54}) {
    COMMAND = uint8_t(command);
    open_list_wind();
    EXPECT_EQ(ListPalFlag, 0) << command;
  }
  COMMAND = 8;  // no list at all
  open_list_wind();
  EXPECT_EQ(ListPalFlag, 0);
}

// A second open_list_wind() for an open list fills the rows again in the same window. The scroll
// position and the chosen mark set by hand here must both be gone afterwards.
TEST_F(CommandLists, RefillingKeepsTheWindowAndStartsFromTheTop) {
  start(28);
  ListPalette* open = ListPal;
  LST_TOP = 2;
  LST[0].state |= LST_CHOSEN;
  open_list_wind();
  EXPECT_EQ(ListPal, open);
  EXPECT_EQ(LST_TOP, 0);
  EXPECT_EQ(LST[0].state & LST_CHOSEN, 0);
}

TEST_F(CommandLists, RecruitingUndoneWithoutOkAndKeptWithIt) {
  list_ops(12).inc = [](uint16_t row) -> uint16_t {
    B[LST[row].id].soldiers += 10;
    return 0;
  };
  list_ops(12).end = [] { return uint16_t(0); };
  // Cancel runs first and OK second. Two clicks of 10 add 20 soldiers; Cancel brings back the
  // count saved by SaveKSDGB(), and OK leaves before + 20.
  for (bool ok : {false, true}) {
    SaveKSDGB();
    // This is a row of the list, not a general's number, which LST[g].id gives.
    const uint16_t g = 0;
    start(12);
    const uint16_t general = LST[g].id;
    const uint16_t before = B[general].soldiers;
    client()->IncHandle(0);
    client()->IncHandle(0);
    ASSERT_EQ(B[general].soldiers, before + 20);
    if (ok)
      client()->OkClicked();
    else
      client()->CancelClicked();
    // The button only asks for the close; the window is gone once the driver has run.
    driver.Run(0);
    EXPECT_EQ(ListPalFlag, 0);
    EXPECT_EQ(B[general].soldiers, ok ? before + 20 : before) << ok;
  }
  EXPECT_EQ(g_refreshes, 1);  // the palettes redrawn after the undo only
  EXPECT_EQ(g_list_ends, 2);
}

// The list's close box ends the command as 中止 does: what the list changed is
// undone, the palette goes and the command is over.
TEST_F(CommandLists, TheCloseBoxEndsTheCommandAsItsCancelDoes) {
  for (int command : {12, 28}) {
    SCOPED_TRACE(command);
    SaveKSDGB();
    g_list_ends = 0;
    start(command);
    const uint16_t general = LST[0].id;
    const uint16_t soldiers = B[general].soldiers;
    if (command == 12) client()->IncHandle(0);
    // The message is only queued here and takes effect in the Run below, as a real click on the
    // close box would.
    ListPal->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    driver.Run(0);
    EXPECT_EQ(ListPalFlag, 0);
    EXPECT_EQ(ListPal, nullptr);
    EXPECT_EQ(RunCommandNo, -1);
    EXPECT_EQ(g_list_ends, 1);
    EXPECT_EQ(B[general].soldiers, soldiers);
  }
}

TEST_F(CommandLists, RaisesCountCleared) {
  start(17);
  CST2 = 4;
  client()->OkClicked();
  driver.Run(0);
  EXPECT_EQ(CST2, 0);
}

// What the end operation returns: 1 for a question declined, 0 for a command carried out.
uint16_t g_answer = 1;

TEST_F(CommandLists, AQuestionDeclinedKeepsTheListAndCarriedOutClosesIt) {
  list_ops(28).inc = [](uint16_t) -> uint16_t { return 0; };
  list_ops(28).end = [] { return g_answer; };
  start(28);
  g_answer = 1;
  client()->IncHandle(0);
  driver.Run(0);
  EXPECT_EQ(ListPalFlag, 1);
  // The list must take clicks again after the declined question, or the player could neither
  // choose another row nor leave.
  EXPECT_TRUE(ListPal->IsWindowEnabled());
  g_answer = 0;
  client()->IncHandle(0);
  driver.Run(0);
  EXPECT_EQ(ListPalFlag, 0);
  EXPECT_EQ(g_list_ends, 1);
}

// Command 18 has no operations set here, so DecHandle() refuses with 1 and leaves the row and the
// window as they were.
TEST_F(CommandLists, RightClicksChangeNothingWithoutAnOperation) {
  start(18);
  const LstEntry before = LST[0];
  EXPECT_EQ(client()->DecHandle(0), 1);
  EXPECT_EQ(LST[0].state, before.state);
  EXPECT_EQ(ListPalFlag, 1);
}

// -1 means that no castle has reached the operation yet.
int g_castle = -1;

// The client alternates between two steps. An accepted corps click moves it to the castle step,
// and an accepted castle brings it back to wait for the next corps, with the window open
// throughout.
TEST_F(CommandLists, MovingACorpsTakesACastleThenGoesBackToTheCorps) {
  list_ops(32).inc = [](uint16_t) -> uint16_t { return 0; };
  list_ops(32).castle = [](int c) -> uint16_t {
    g_castle = c;
    return 0;
  };
  start(32);
  EXPECT_EQ(client()->SiroDataFromSenzyutu(5), 0);
  EXPECT_EQ(g_castle, -1);  // no corps chosen yet: the map's castle is not taken
  client()->IncHandle(0);
  EXPECT_FALSE(client()->AwaitingCorps());
  client()->IncHandle(1);  // a corps click in the castle step does nothing
  EXPECT_FALSE(client()->AwaitingCorps());
  client()->SiroDataFromSenzyutu(5);
  EXPECT_EQ(g_castle, 5);
  EXPECT_TRUE(client()->AwaitingCorps());
  client()->IncHandle(0);
  client()->DecHandle(0);  // taken back
  EXPECT_TRUE(client()->AwaitingCorps());
  // Closing the list clears castle icons, even one on a castle that was never clicked here.
  S[3].icon = 2;
  delete ListPal;
  EXPECT_EQ(S[3].icon, 0);
  EXPECT_EQ(g_list_ends, 1);
}

}  // namespace

namespace {

int g_grids = 0;
bool g_grid_open = false;

// An end operation returning 0 closes the list elsewhere, but here window_open reports the grid,
// so the list stays, disabled and deaf to the second click. That is why g_grids stops at 1.
TEST_F(CommandLists, AnAcceptedCorpsOpensTheClanGridOnceAndTheListWaits) {
  list_ops(36).inc = [](uint16_t) -> uint16_t { return 0; };
  list_ops(36).end = [] {
    ++g_grids;
    g_grid_open = true;
    return uint16_t(0);
  };
  list_ops(36).window_open = [] { return g_grid_open; };
  list_ops(36).on_close = [] { g_grid_open = false; };
  g_grids = 0;
  g_grid_open = false;
  start(36);
  client()->IncHandle(0);
  client()->IncHandle(1);  // ignored while the grid is open
  EXPECT_EQ(g_grids, 1);
  EXPECT_FALSE(ListPal->IsWindowEnabled());
  delete ListPal;  // closing the list closes the grid too
  EXPECT_FALSE(g_grid_open);
  EXPECT_EQ(g_list_ends, 1);
}

}  // namespace
