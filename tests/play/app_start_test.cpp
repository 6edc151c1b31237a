// The executable on the generated content: it starts with its frame hidden,
// walks the step table to the start dialog, and ends from there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class AppStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvane_app_play_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game on the script; returns the exit code, stderr in err_.
  int Run(const std::string& script, const fs::path& data = ORVANE_GAME_DIR) {
    const GameRun r = RunScript(dir_, script, data);
    err_ = r.err;
    return r.code;
  }
  std::vector<std::string> Lines(const fs::path& f) {
    std::vector<std::string> out;
    std::ifstream in(f);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  fs::path dir_;
  std::string err_;
};

// The script of a new game of the third scenario, up to the player's first
// turn: the dialogs, the clan picked on the country map, the difficulty.
std::string NewGame() {
  return U8(u8R"(run
press StartDlg 101
run
press NewDataDlg 103
run
clickin McMainMapClient 420 320
run
press SelDaimyou 101
run
press McSelectYN 100
run
press Level 102
run
)");
}

// The player ends his armament and policy turns and is in his operations turn.
// Computer clans' turns, season events and battles come between the player's
// turns: each is awaited on the running clock.
std::string ToOperations() {
  return U8(u8R"(await 軍備ｺﾏﾝﾄﾞ
press 軍備ｺﾏﾝﾄﾞ 110
run
await 政略ｺﾏﾝﾄﾞ
press 政略ｺﾏﾝﾄﾞ 112
run
await 作戦ｺﾏﾝﾄﾞ
)");
}

TEST_F(AppStart, TheHiddenFrameWaitsBehindTheStartDialog) {
  ASSERT_EQ(Run("run\nexpect StartDlg\nwindows tree.txt\npress StartDlg 2\nrun\n"), 0) << err_;
  const std::vector<std::string> tree = Lines(dir_ / "tree.txt");
  ASSERT_GE(tree.size(), 3u);
  // The frame with the game's title, hidden; its client inside it.
  EXPECT_EQ(tree[0], U8(u8"0 TDecoratedMDIFrame 0 \"Orvane ～Dunmarchの果て～シナリオ集\" 0 0 1024 768 0 1"));
  EXPECT_EQ(tree[1].rfind("1 TR7MDIClient 0 ", 0), 0u) << tree[1];
  bool dialog = false;
  for (const std::string& l : tree)
    dialog |= l.rfind(U8(u8"0 StartDlg 0 \"Orvane ～Dunmarchの果て～  ゲーム開始\""), 0) == 0 && l.back() == '1';
  EXPECT_TRUE(dialog) << tree.size();
}

TEST_F(AppStart, EscapeAtTheStartDialogEndsTheProgram) {
  // After the quit the script's later lines never run: the program has ended.
  ASSERT_EQ(Run("run\nkey Escape\nrun\nwindows late.txt\n"), 0) << err_;
  EXPECT_FALSE(fs::exists(dir_ / "late.txt"));
}


// A new game of the third scenario through the dialogs and the map, then the
// player ends every phase of a year: the seasons turn, and the automatic save
// of the next spring's armament shows the new year.
TEST_F(AppStart, ANewGamePlaysAYearOfPhases) {
  const fs::path data = dir_ / "game";
  fs::copy(ORVANE_GAME_DIR, data, fs::copy_options::recursive);
  std::string script = NewGame();
  const std::string season = ToOperations() + U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\nrun\n");
  for (int i = 0; i < 4; ++i) script += season;
  script += U8(u8"await 軍備ｺﾏﾝﾄﾞ\npress 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\nquit\n");
  ASSERT_EQ(Run(script, data), 0) << err_;
  auto year_of = [&](const char* slot) {
    std::ifstream in(data / slot / "SYSTEM.BIN", std::ios::binary);
    unsigned char b[2] = {0, 0};
    in.read(reinterpret_cast<char*>(b), 2);
    return b[0] | (b[1] << 8);
  };
  EXPECT_EQ(year_of("DP2"), 1554);  // spring of the year after the first one played
  EXPECT_EQ(year_of("DP4"), 1553);  // the winter before it
}

// The player's first spring: through the armament and policy phases to the
// operations, where field operations (44) order the corps of 紫丘 (the fourth
// row of the list) against 小坂, the 関瀬 clan's castle next to it. The march
// phase sends the corps, and the siege window opens with the player as the
// attacker: his money, which the siege screen shows only to an attacking
// player, stands in its box.
TEST_F(AppStart, FieldOperationsSendTheCorpsIntoASiege) {
  const fs::path data = dir_ / "game";
  fs::copy(ORVANE_GAME_DIR, data, fs::copy_options::recursive);
  const std::string script = NewGame() + ToOperations() + U8(u8R"(press 作戦ｺﾏﾝﾄﾞ 100
run
windows list.txt
clickin CommandListClient 100 92
run
clickin McSubMapClient 188 301
run
press McSelectYN 100
run
press 作戦行動 104
run
press 作戦ｺﾏﾝﾄﾞ 105
await 合戦
windows siege.txt
screenshot siege.png
quit
)");
  ASSERT_EQ(Run(script, data), 0) << err_;
  auto has = [](const std::vector<std::string>& tree, const std::string& line) {
    for (const std::string& l : tree)
      if (l.rfind(line, 0) == 0 && l.back() == '1') return true;
    return false;
  };
  EXPECT_TRUE(has(Lines(dir_ / "list.txt"), U8(u8"0 ListPalette 0 \"作戦行動\"")));
  const std::vector<std::string> siege = Lines(dir_ / "siege.txt");
  EXPECT_TRUE(has(siege, U8(u8"0 BattlePalette 0 \"合戦\"")));
  // The list went with its end button.
  EXPECT_FALSE(has(siege, U8(u8"0 ListPalette 0 ")));
  // The battle client stands at (7, 66); the money is written at (128, 154) in it.
  const Surface shot = ReadPng(dir_ / "siege.png");
  int white = 0;
  for (int y = 66 + 154; y < 66 + 174; ++y)
    for (int x = 7 + 128; x < 7 + 250; ++x) white += (shot.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 20);
}

}  // namespace
