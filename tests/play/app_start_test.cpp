// The executable on the generated content: it starts with its frame hidden,
// walks the step table to the start dialog, and ends from there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

class AppStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  }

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

  TestFolder dir_;
  std::string err_;
};

TEST_F(AppStart, TheHiddenFrameWaitsBehindTheStartDialog) {
  ASSERT_EQ(Run("run\nexpect StartDlg\nwindows tree.txt\npress StartDlg 2\n"), EXIT_GAME_ENDED) << err_;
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

// Escape at the start dialog ends the program, and the script's later lines never run. A
// script that had lines left has not passed: it fails (EXIT_SCRIPT_CUT_SHORT) naming the first, unless
// it said at its head that the game may end before it (a random player's), which is told the
// line the game ended on.
TEST_F(AppStart, EscapeAtTheStartDialogEndsTheProgram) {
  struct Case {
    const char* script;
    ExitStatus code;
    const char* err;
  };
  const Case cases[] = {
      {"run\nkey Escape\n", EXIT_GAME_ENDED, ""},
      {"run\nkey Escape\nrun\nwindows late.txt\n", EXIT_SCRIPT_CUT_SHORT,
       "test.script: the program ended before line 3: run\n"},
      {"# the start\nrun\nkey Escape\n\nexpect StartDlg\n", EXIT_SCRIPT_CUT_SHORT,
       "test.script: the program ended before line 5: expect StartDlg\n"},
      // A script of random input may end early, and is told where.
      {"mayend\nrun\nkey Escape\nrun\nwindows late.txt\n", EXIT_GAME_ENDED,
       "test.script: the game ended on line 3: key Escape\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), c.code) << c.script << err_;
    if (*c.err)
      EXPECT_TRUE(err_.ends_with(c.err)) << c.script << err_;
    else
      EXPECT_EQ(err_, "") << c.script;
    EXPECT_FALSE(fs::exists(dir_ / "late.txt")) << c.script;
  }
}

// From the start dialog to the player's first turn in a new game of the third scenario,
// as the first clan of 南信濃.
std::string NewGame() { return NewGameScriptIn("南信濃"); }

// The player ends the armament, policy and operations turns of one season. Computer
// clans' turns, season events and battles come between the player's turns: each is
// awaited on the running clock.
const std::string kSeason = ToOperationsScript() + U8(u8R"(press 作戦ｺﾏﾝﾄﾞ 105
run
)");

// A new game of the third scenario through the dialogs and the map, then the
// player ends every phase of a year: the seasons turn, and the automatic save
// of the next spring's armament shows the new year.
TEST_F(AppStart, ANewGamePlaysAYearOfPhases) {
  std::string script = NewGame();
  for (int i = 0; i < 4; ++i) script += kSeason;
  script += U8(u8"await 軍備ｺﾏﾝﾄﾞ\npress 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\nquit\n");
  ASSERT_EQ(Run(script), EXIT_GAME_ENDED) << err_;
  EXPECT_EQ(SavedDate(UserRootIn(dir_) / "DP2").first, 1554);  // spring of the year after the first one played
  EXPECT_EQ(SavedDate(UserRootIn(dir_) / "DP4").first, 1553);  // the winter before it
}

// Every entry under a folder with its kind, size, time of change and a hash of its bytes.
std::set<std::string> Listing(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const auto when = e.last_write_time().time_since_epoch().count();
    std::string line = fs::relative(e.path(), root).string();
    line += ' ';
    line += std::to_string(when);
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      line += ' ';
      line += std::to_string(bytes.size());
      line += ' ';
      line += std::to_string(std::hash<std::string>{}(bytes));
    } else {
      line += " folder";
    }
    out.insert(line);
  }
  return out;
}

// What one listing holds and the other does not, both ways.
std::vector<std::string> Changes(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::vector<std::string> out;
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(out));
  return out;
}

// The game folder installed read-only: a new game is played a season and saved to the
// first slot, and the next start continues it from the start dialog. Everything lands in
// the save folder, made on the first start; the game folder is left as it was. (A test
// run as root writes through the modes; the listing shows that nothing was written.)
TEST_F(AppStart, AGameSavedOverAReadOnlyGameFolderContinuesFromTheSaveFolder) {
  const fs::path data = dir_ / "game", user = UserRootIn(dir_);
  fs::copy(ORVANE_GAME_DIR, data, fs::copy_options::recursive);
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (const auto& e : fs::recursive_directory_iterator(data)) fs::permissions(e.path(), kWrite, fs::perm_options::remove);
  fs::permissions(data, kWrite, fs::perm_options::remove);
  const bool modesHold = !std::ofstream(data / "probe");
  if (!modesHold) fs::remove(data / "probe");  // before the listing, whose folder times it moves
  const std::set<std::string> before = Listing(data);
  ASSERT_FALSE(fs::exists(user));

  // The save dialog "保存シナリオ" is opened from the menu ﾌｧｲﾙ → シナリオ保存, in the
  // summer's armament turn; its first slot is asked about first.
  const std::string save = U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + SaveToFirstSlotScript() + U8(u8"expect 軍備ｺﾏﾝﾄﾞ\nquit\n");
  ASSERT_EQ(Run(NewGame() + kSeason + save, data), EXIT_GAME_ENDED) << err_;
  EXPECT_EQ(SavedDate(user / "D0"), std::make_pair(1553, 1));
  EXPECT_TRUE(fs::is_regular_file(user / "KANIME.BIN"));
  EXPECT_FALSE(fs::exists(WorkFolderIn(user)));  // the slot was renamed into place whole

  // The next start: 続き from the start dialog, the first slot, and the summer's
  // armament turn again; ending it writes the automatic save of a summer.
  ASSERT_EQ(Run(U8(u8R"(run
press StartDlg 102
run
press 保存シナリオ 101
run
await 軍備ｺﾏﾝﾄﾞ
press 軍備ｺﾏﾝﾄﾞ 110
run
await 政略ｺﾏﾝﾄﾞ
quit
)"),
                data),
            0)
      << err_;
  EXPECT_EQ(SavedDate(user / "DP2"), std::make_pair(1553, 1));
  EXPECT_EQ(Changes(before, Listing(data)), std::vector<std::string>{}) << (modesHold ? "" : "(run as root)");
}

// The player's first spring: through the armament and policy phases to the
// operations, where field operations (44) order the corps of 紫丘 (the fourth
// row of the list) against 小坂, the 関瀬 clan's castle next to it. The march
// phase sends the corps, and the siege window opens with the player as the
// attacker: his money, which the siege screen shows only to an attacking
// player, stands in its box.
TEST_F(AppStart, FieldOperationsSendTheCorpsIntoASiege) {
  const std::string toOperations = ToOperationsScript();
  const std::string script = NewGame() + toOperations + U8(u8"press 作戦ｺﾏﾝﾄﾞ 100\nrun\nwindows list.txt\n") +
                             AttackScript(ListRow(3, 100), CastleOnMap("小坂", "甲斐")) + "windows siege.txt\nscreenshot siege.png\nquit\n";
  ASSERT_EQ(Run(script), EXIT_GAME_ENDED) << err_;
  EXPECT_TRUE(ShowsWindow(dir_ / "list.txt", U8(u8"0 ListPalette 0 \"作戦行動\"")));
  EXPECT_TRUE(ShowsWindow(dir_ / "siege.txt", U8(u8"0 BattlePalette 0 \"合戦\"")));
  // The list went with its end button.
  EXPECT_FALSE(ShowsWindow(dir_ / "siege.txt", U8(u8"0 ListPalette 0 ")));
  // The battle client stands at (7, 66); the money is written at (128, 154) in it.
  const Surface shot = ReadPng(dir_ / "siege.png");
  int white = 0;
  for (int y = 66 + 154; y < 66 + 174; ++y)
    for (int x = 7 + 128; x < 7 + 250; ++x) white += (shot.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 20);
}

}  // namespace
