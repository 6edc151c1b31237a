/*
 * Checks the parts of the user's turn around the commands: its start, its end, the repeat in its
 * loop, the palette checks of each phase, the command names and the map redraws. Screen effects
 * are read from the transcript, the rest from global tables such as COM_CHK and COM_NAME. Tests
 * that go through several cases clear or set this shared state before each one, since the fixture
 * prepares it only once per test.
 */
#include <cstring>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "flow/command_entries.h"
#include "flow/sequencer.h"
#include "flow/user_turn.h"

using ct::Commands;
using V = std::vector<std::string>;

TEST_F(Commands, TurnStartAndEndShowWhatTheTurnNeeds) {
  // Stale numbers from an earlier turn. The palette line "new -1" below shows that they are
  // cleared before the palette is drawn.
  RunCommandNo = 9;
  NewCommandNo = 9;
  UserCommandStart();
  EXPECT_EQ(RunCommandNo, -1);
  EXPECT_EQ(NewCommandNo, -1);
  EXPECT_EQ(ct::shown, (V{"color 1 0", "put 33 2", "palette 2 new -1", "left 5", "castle mode 0", "castle redraw",
                          "intel on"}));
  ct::shown.clear();
  UserCommandEnd();
  EXPECT_EQ(ct::shown, (V{"left -1", "castle mode 5", "msg line", "intel off"}));
}

// The limit is strict: 100 ms is not enough, 101 is. The elapsed time is an unsigned difference,
// so it survives the clock's wrap: from 0xFFFFFFF0 to 30 is 16 + 30 = 46 ms, and to 200 it is 216
// ms.
TEST_F(Commands, ListRepeatRunsAtMostEvery100Ms) {
  struct Case {
    const char* name;
    uint32_t now, last;
    bool listOpen;
    bool repeats;
    bool advances;
  };
  const Case cases[] = {
      {"no time passed", 5000, 5000, true, false, false},
      {"exactly 100 ms", 5100, 5000, true, false, false},
      {"101 ms", 5101, 5000, true, true, true},
      {"no list open: the tick still advances", 5101, 5000, false, false, true},
      {"across the wrap, 46 ms", 30, 0xFFFFFFF0u, true, false, false},
      {"across the wrap, 216 ms", 200, 0xFFFFFFF0u, true, true, true},
  };
  MainCommand seq;
  PHASE_END = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ct::shown.clear();
    // A null hook stands for no open list. The unary + turns the lambda into a function pointer.
    CommandScreen.list_click_repeat = c.listOpen ? +[] { ct::record("repeat"); } : nullptr;
    backend_.now = c.now;
    LastRepeatTick = c.last;
    UserCommandLoop(seq);
    EXPECT_EQ(ct::shown == V{"repeat"}, c.repeats);
    EXPECT_EQ(LastRepeatTick, c.advances ? c.now : c.last);
  }
}

// The palettes' availability comes from the check the commands installed for
// the phase, and from no other phase's.
TEST_F(Commands, EachPhaseRunsItsOwnInstalledCheck) {
  // The command set is global, so the test keeps a copy and puts it back at the end.
  const CommandSet kept = command_set();
  command_set().check[2] = [] { COM_CHK[12] = 2; };
  command_set().check[3] = [] { COM_CHK[28] = 3; };
  command_set().check[4] = [] { COM_CHK[44] = 4; };
  // Phase 6 gets no check from this test, so all three cells must stay 0.
  for (const uint8_t phase : {2, 3, 4, 6}) {
    SCOPED_TRACE(int(phase));
    // Without this, the 2 left in cell 12 by phase 2 would look like a wrong check run in phase 3.
    std::memset(COM_CHK, 0, sizeof COM_CHK);
    PHASE = phase;
    com_win_put();
    EXPECT_EQ(COM_CHK[12], phase == 2 ? 2 : 0);
    EXPECT_EQ(COM_CHK[28], phase == 3 ? 3 : 0);
    EXPECT_EQ(COM_CHK[44], phase == 4 ? 4 : 0);
  }
  command_set() = kept;
}

TEST_F(Commands, Row58NamesVassalsOrOverlord) {
  struct Case {
    uint8_t overlord;
    const char* row;
  };
  for (const Case c : {Case{1, " 従属国  0"}, Case{2, " 主家国  0"}}) {
    // The clan is the user's, number 1. With itself as overlord the row names vassals; with clan 2
    // it names the overlord.
    D[1].overlord = c.overlord;
    PHASE = 5;
    com_win_put();
    EXPECT_STREQ(COM_NAME[58], c.row);
  }
}

// With two bytes to a full-width character, " 鉄砲国  0" has 1 + 6 + 2 = 9 bytes before its digit,
// which puts it at index 9. A name of another width would move the digit away from the byte that
// gets rewritten.
TEST_F(Commands, CommandNamesKeepTheirCostDigitAtByte9) {
  struct Case {
    int row;
    const char* text;
  };
  for (const Case c : {Case{0, " ＬＯＡＤ "}, Case{5, "フェイズ終了"}, Case{6, "**********"}, Case{55, "**********"},
                       Case{56, " 自国領　0"}, Case{59, " 鉄砲国  0"}}) {
    EXPECT_STREQ(COM_NAME[c.row], c.text) << c.row;
  }
  // The availability checks of 13 and 48 rewrite this byte.
  EXPECT_EQ(COM_NAME[13][9], '5');
  EXPECT_EQ(COM_NAME[48][9], '4');
  // Each row must end within its own COM_NAME_SIZE bytes, or reading it as a string would run into
  // the next.
  for (const auto& row : COM_NAME) EXPECT_NE(std::memchr(row, 0, COM_NAME_SIZE), nullptr);
}

TEST_F(Commands, CountryMapIsRedrawnPlainOnlyOnTheStrategicScreen) {
  disp_amap_wind();
  // One invalidation and one put for each province. The assertion also keeps front() and back()
  // from being called on an empty transcript.
  ASSERT_EQ(ct::shown.size(), 1u + KUNI_MAX);
  EXPECT_EQ(ct::shown.front(), "invalidate");
  EXPECT_EQ(ct::shown.back(), "put 67 4");
  ct::shown.clear();
  senjutu_ope();
  // No "put" or "invalidate" here: the country map is left alone, and the three windows are drawn
  // both before and after the castle redraw.
  EXPECT_EQ(ct::shown, (V{"nendo", "daimyo", "kuni", "castle on 33", "nendo", "daimyo", "kuni"}));
  EXPECT_EQ(SCREEN_MODE, 0);
}
