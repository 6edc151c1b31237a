// The player's turn: it opens the phase's command palette through the command
// screen, and the phase's end ends the turn and writes the phase's automatic
// save.
#include <gtest/gtest.h>

#include "flow/command.h"

#include <unistd.h>

#include <filesystem>
#include <vector>
#include <string>

#include "flow/main_steps.h"
#include "flow/user_turn.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "season_fixture.h"
#include "ui/ui_hooks.h"
#include "world/game_files.h"
#include "world/game_folders.h"

namespace {

namespace fs = std::filesystem;

class PlayerTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("orvane_season_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    SetFileRoots(root_, root_);
    main_.Attr.Style = WS_POPUP | WS_VISIBLE;
    main_.Attr.X = 40, main_.Attr.Y = 30, main_.Attr.W = 800, main_.Attr.H = 600;
    main_.Create();
    MainWin = &main_;
    st::season_world();
    PHASE_END = 1;
  }
  void TearDown() override {
    CommandScreen = CommandScreenHooks{};
    EXPECT_TRUE(d_.Failures().empty()) << d_.Failures().front();
    MainWin = nullptr;
    fs::remove_all(root_);
  }
  TestDriver d_;
  TWindow main_{nullptr, "main client"};
  fs::path root_;
};

inline int OpenedPhase = 0;

TEST_F(PlayerTurn, EndOfEachPhaseEndsTheTurnAndSavesThatPhase) {
  struct Case {
    uint8_t phase;
    const char* folder;
  } cases[] = {{2, "DP2"}, {3, "DP3"}, {4, "DP4"}};
  CommandScreen.main_cmd_on = [](int phase) { OpenedPhase = phase; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    PHASE = c.phase;
    PHASE_END = 1;
    OpenedPhase = 0;
    UserCommandStart();
    EXPECT_EQ(OpenedPhase, c.phase);  // the phase's palette
    run_command(COM_PHASE_END);
    EXPECT_EQ(PHASE_END, 0);
    EXPECT_TRUE(fs::exists(root_ / c.folder / "SYSTEM.BIN"));
    ASSERT_TRUE(read_summary_row(6 + c.phase));
    EXPECT_EQ(FD[6 + c.phase].phase, c.phase);
  }
}

TEST_F(PlayerTurn, EndingOutsideThePlayersTurnChangesNothing) {
  PHASE = 3;
  PHASE_END = 0;
  phase_end_command();
  EXPECT_FALSE(fs::exists(root_ / "DP3"));
}

TEST_F(PlayerTurn, GameSavedInThePolicyTurnResumesThereAfterALoad) {
  st::install_recorders();
  st::Walker flow;
  // Clan 2 plays before the player, clan 3 after him.
  flow.at_update_end = [] { st::turn_order({2, 1, 3}); };
  flow.Begin();
  ASSERT_TRUE(flow.RunToTurn());
  PHASE_END = 0;
  ASSERT_TRUE(flow.RunToTurn());
  ASSERT_EQ(PHASE, 3);
  const uint16_t year = NENDO;
  const uint8_t season = KISETU;
  ASSERT_TRUE(save_data_sub(0));
  // Play on into the operations phase, then load the save.
  PHASE_END = 0;
  ASSERT_TRUE(flow.RunToTurn());
  ASSERT_EQ(PHASE, 4);
  load_data_sub(0);
  EXPECT_EQ(DATA_LOAD, 0);

  st::Walker resumed;
  resumed.Begin();
  ASSERT_TRUE(resumed.RunToTurn());
  EXPECT_EQ(PHASE, 3);
  EXPECT_EQ(NENDO, year);
  EXPECT_EQ(KISETU, season);
  // Only the clan after the player acts in the rest of the policy phase; the
  // operations phase runs from its start.
  EXPECT_TRUE(resumed.acts.empty());
  PHASE_END = 0;
  ASSERT_TRUE(resumed.RunToTurn());
  EXPECT_EQ(PHASE, 4);
  EXPECT_EQ(resumed.acts, (std::vector<st::PlannerCall>{{3, 3}, {4, 2}}));
}

}  // namespace
