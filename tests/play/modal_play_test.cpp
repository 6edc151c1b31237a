// The player's clicks and keys around questions and menus on the real
// executable: a question asked from the clan grid keeps every click and key
// behind it away (no second question, nothing started), the game then goes on
// and saves; and the first click after a menu closed by Escape reaches its
// window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

class ModalPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
    dir_ = fs::temp_directory_path() /
           ("orvane_modal_play_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // How many lines of a window list written by the script name the class.
  static int Count(const fs::path& list, const std::string& cls) {
    std::ifstream in(list);
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l.find(" " + cls + " ") != std::string::npos;
    return n;
  }
  fs::path dir_;
};

// A new game of the first scenario as the clan at (420, 320) on the country map,
// up to the first armament turn.
const std::string kFirstScenario = U8(u8R"(run
press StartDlg 101
run
press NewDataDlg 101
run
clickin McMainMapClient 420 320
run
press SelDaimyou 101
run
press McSelectYN 100
run
press Level 102
run
await 軍備ｺﾏﾝﾄﾞ
)");

TEST_F(ModalPlay, TheClanGridsQuestionKeepsTheGridBehindItStillAndTheGameSavesAfter) {
  const fs::path asked = dir_ / "asked.txt";
  // 諜報･状況 → 大名情報 opens the clan grid; a clan's cell asks whether to look
  // at it. With the question up, clicks, a right click and a key on the grid
  // behind it, and its cell again, start nothing. Then the question is
  // answered on its own button, 同盟国 is chosen and cancelled by its right
  // click, and the game saves through its menu.
  const std::string script = kFirstScenario + U8(u8R"(click 763 228
run
click 119 250
run
click 40 73
run
rclick 40 73
run
key Return
run
click 119 250
run
windows )") + asked.string() + U8(u8R"(
click 391 412
run
click 891 183
run
rclick 400 300
run
key Escape
run
key Escape
run
)") + SaveToFirstSlotScript() + U8(u8"expect 軍備ｺﾏﾝﾄﾞ\n");
  const GameRun r = RunScript(dir_, script, ORVANE_GAME_DIR, {"--seed", "2"});
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_EQ(Count(asked, "McSelectYN"), 1);
  EXPECT_EQ(Count(asked, "DaimListPalette"), 1);
  EXPECT_TRUE(fs::is_regular_file(UserRootIn(dir_) / "D0" / "SYSTEM.BIN"));
}

TEST_F(ModalPlay, TheFirstClickAfterAMenuClosedByEscapeReachesItsWindow) {
  // ファイル opens, Escape closes its popup (the bar stays selected), and the
  // click on 兵 of the armament palette opens its list at once.
  const std::string script = kFirstScenario + U8(u8R"(click 20 32
run
key Escape
run
click 44 103
run
expect 武将一覧(兵の募集)
)");
  const GameRun r = RunScript(dir_, script, ORVANE_GAME_DIR, {"--seed", "2"});
  EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
}

}  // namespace
