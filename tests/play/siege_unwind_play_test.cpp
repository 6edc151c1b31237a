// The player's own siege, shut as the monkey shuts what stands open: its waits show
// no window of their own, and Escape does nothing there. In the first spring the
// player sends the corps of 紫丘 against 小坂, whose garrison stays in the castle.
// The siege waits for the round's command (強襲, 内応, 包囲, 退却), and after 強襲
// for a click on each attacking corps' panel for the order of the assault. The
// script's unwind, given the monkey's own closers, leaves both waits and brings the
// game back to the player's turn, where the menu's シナリオ保存 can be chosen;
// without the closers for the siege it gives up there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// The closers the monkey leaves the siege's two waits by: 退却 at the round's command, and a
// click on each attacking corps' panel for the order of the assault.
const std::string kCommandCloser = U8(u8"closer 合戦 109");
const std::string kPanelClosers = "lcloser \"siege wait>BattleClient\"";

class SiegeUnwind : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
    const std::string all = MonkeyClosers();
    ASSERT_NE(all.find(kCommandCloser), std::string::npos) << "the monkey's closers: " << all;
    ASSERT_NE(all.find(kPanelClosers), std::string::npos) << "the monkey's closers: " << all;
  }
  // Runs the siege up to its command, then `before`, then the unwind with the monkey's closers
  // less those holding `left_out`.
  GameRun Run(const std::string& before, const std::vector<std::string>& left_out) {
    const std::string script = ToSiegeCommandScript() + before + "boxes input\n" + MonkeyClosers(left_out) +
                               "unwind 55532\nwindows after.txt\nquit\n";
    return RunScript(dir_, script, ORVANE_GAME_DIR);
  }
  TestFolder dir_;
};

TEST_F(SiegeUnwind, TheMonkeysClosersWithdrawFromTheSiegeAtItsCommand) {
  const GameRun r = Run("", {});
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_TRUE(ShowsWindow(dir_ / "siege.txt", U8(u8"2 MButton 109 \"退却\"")));
  EXPECT_FALSE(ShowsWindow(dir_ / "after.txt", "0 BattlePalette")) << "the siege is over";
  EXPECT_TRUE(ShowsWindow(dir_ / "after.txt", "0 TDecoratedMDIFrame")) << "the game goes on";
}

TEST_F(SiegeUnwind, WithoutTheCloserOfTheCommandTheUnwindGivesUpAtTheSiege) {
  const GameRun r = Run("", {kCommandCloser});
  EXPECT_EQ(r.code, EXIT_FAILED) << r.err;
  EXPECT_NE(r.err.find("never became available (in the way: \"siege wait\""), std::string::npos) << r.err;
}

TEST_F(SiegeUnwind, TheMonkeysClosersClickThePanelsInTurnForTheOrderOfTheAssault) {
  // 強襲: the siege asks for the first corps of the assault.
  const GameRun r = Run(U8(u8"press BattlePalette 106\nrun\nwindows order.txt\n"), {});
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_TRUE(ShowsWindow(dir_ / "order.txt", "0 BattlePalette")) << "the assault order is awaited in the battle";
  EXPECT_FALSE(ShowsWindow(dir_ / "after.txt", "0 BattlePalette")) << "the siege is over";
  EXPECT_TRUE(ShowsWindow(dir_ / "after.txt", "0 TDecoratedMDIFrame")) << "the game goes on";
}

TEST_F(SiegeUnwind, WithoutThePanelsClosersTheUnwindGivesUpAtTheOrderOfTheAssault) {
  const GameRun r = Run(U8(u8"press BattlePalette 106\nrun\n"), {kPanelClosers});
  EXPECT_EQ(r.code, EXIT_FAILED) << r.err;
  EXPECT_NE(r.err.find("never became available (in the way: \"siege wait\""), std::string::npos) << r.err;
}

}  // namespace
