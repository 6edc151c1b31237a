// The real executable driven by --headless --script: screenshots, the window
// tree, and failures that name the script line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// Scripts, the tree file and the messages are UTF-8, while this file's narrow
// literals are the game's Shift-JIS: Japanese text here is written u8"".

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "data"); }

  // Runs the game on a script with extra options, on the generated content.
  GameRun Run(const std::string& script, std::vector<std::string> extra = {}) {
    return RunScript(dir_, script, ORVANE_GAME_DIR, extra);
  }
  TestFolder dir_;
};

TEST_F(ScriptRun, ScreenshotShowsTheStartDialogWithItsJapaneseTitle) {
  const GameRun r = Run(
      "# the program as it starts\n"
      "run\n" +
      U8(u8"expect \"Orvane ～Dunmarchの果て～  ゲーム開始\"\n") +
      "windows tree.txt\n"
      "screenshot shot.png\n"
      "quit\n",
      {"--screen", "800x600"});
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  const Surface shot = ReadPng(dir_ / "shot.png");
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  // The dialog stands centred: its caption bar is navy with the title in white,
  // 8 px a byte from its left edge plus frame and margin.
  std::ifstream tree(dir_ / "tree.txt");
  std::string frame, client, dialog;
  std::getline(tree, frame);
  std::getline(tree, client);
  while (std::getline(tree, dialog) && dialog.rfind("0 StartDlg 0 ", 0) != 0) {
  }
  EXPECT_EQ(frame, U8(u8"0 TDecoratedMDIFrame 0 \"Orvane ～Dunmarchの果て～シナリオ集\" 0 0 800 600 0 1"));
  ASSERT_EQ(dialog.rfind("0 StartDlg 0 ", 0), 0u) << dialog;
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(dialog.c_str() + dialog.rfind('"') + 1, "%d %d %d %d", &x, &y, &w, &h), 4) << dialog;
  EXPECT_EQ(x, (800 - w) / 2);
  EXPECT_EQ(y, (600 - h) / 2);
  int navy = 0, white = 0;
  for (int yy = y + 3; yy < y + 22; ++yy)
    for (int xx = x + 3; xx < x + w - 3; ++xx) {
      navy += shot.At(xx, yy) == 0x000080;
      white += shot.At(xx, yy) == 0xFFFFFF;
    }
  EXPECT_GT(navy, (w - 40) * 12);
  EXPECT_GT(white, 100);
}

TEST_F(ScriptRun, BadLineIsRefusedBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"run\nscreenshot a.png\njump 3 4\n", "line 3: unknown command \"jump\""},
      {"click 10\n", "line 1: needs 2 numbers"},
      {"run\n\nadvance soon\n", "line 3: \"soon\" is not a number"},
      {"answer maybe\n", "line 1: answer is ok, cancel, yes or no"},
      {"run\nsignal KILL\n", "line 2: signal is TERM or INT"},
      {"expect \"unclosed\n", "line 1: unclosed quote"},
      {"run\nmayend\n", "line 2: mayend is the script's first command"},
  };
  for (const Case& c : cases) {
    const GameRun r = Run(c.script);
    EXPECT_NE(r.code, EXIT_GAME_ENDED) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "a.png"));
  }
}

TEST_F(ScriptRun, FailingCommandStopsTheRunAndNamesItsLine) {
  const GameRun r = Run(U8(u8"run\nexpect 軍備ｺﾏﾝﾄﾞ\nscreenshot late.png\n"));
  EXPECT_EQ(r.code, EXIT_FAILED);
  EXPECT_NE(r.err.find(U8(u8"line 2: no visible window \"軍備ｺﾏﾝﾄﾞ\"")), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "late.png"));
}

TEST_F(ScriptRun, BadOptionsGetAClearMessage) {
  struct Case {
    std::vector<std::string> extra;
    const char* message;
  };
  const Case cases[] = {
      {{"--screen", "10x10"}, "bad screen size"},
      {{"--screen", "800"}, "bad screen size"},
      {{"--sound"}, "unknown option"},
      {{"--data", "/nonexistent/orvane"}, "does not exist"},
      {{"--user"}, "--user needs a folder"},
      // A save folder that cannot be made (not even by root: a file stands in the way) or
      // that would write into the game folder.
      {{"--user", (dir_ / "file" / "saves").string()}, "cannot be made"},
      {{"--user", (dir_ / "file").string()}, "is not a folder"},
      {{"--user", ORVANE_GAME_DIR}, "is the data folder or lies inside it"},
      {{"--user", std::string(ORVANE_GAME_DIR) + "/SAVES"}, "is the data folder or lies inside it"},
      {{"--seed", "65536"}, "bad seed"},
      {{"--seed", "-1"}, "bad seed"},
      {{"--seed", "12x"}, "bad seed"},
      {{"--seed"}, "needs a number"},
  };
  std::ofstream(dir_ / "file") << "in the way";
  for (const Case& c : cases) {
    const GameRun r = Run("quit\n", c.extra);
    EXPECT_EQ(r.code, EXIT_BAD_START);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(fs::path(ORVANE_GAME_DIR) / "SAVES"));
}

// Without --user the save folder is "orvane" in the user's data folder, made on the first
// start: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
TEST_F(ScriptRun, TheSaveFolderIsMadeInTheUsersDataFolder) {
  const std::string home = (dir_ / "home").string(), xdg = (dir_ / "xdg").string();
  struct Case {
    std::vector<std::string> env;
    fs::path made;
  };
  const Case cases[] = {
      {{"HOME=" + home, "XDG_DATA_HOME=" + xdg}, dir_ / "xdg" / "orvane"},
      {{"HOME=" + home, "XDG_DATA_HOME"}, dir_ / "home" / ".local" / "share" / "orvane"},
      {{"HOME=" + home, "XDG_DATA_HOME="}, dir_ / "home" / ".local" / "share" / "orvane"},
      {{"HOME=" + home, "XDG_DATA_HOME=relative/data"}, dir_ / "home" / ".local" / "share" / "orvane"},
  };
  std::ofstream(dir_ / "quit.script") << "quit\n";
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "home");
    fs::remove_all(dir_ / "xdg");
    const GameRun r = RunGame(dir_, {"--headless", "--script", (dir_ / "quit.script").string(), "--data", ORVANE_GAME_DIR}, c.env);
    EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
    EXPECT_TRUE(fs::is_directory(c.made)) << c.env.back();
    EXPECT_FALSE(fs::exists(dir_ / "relative")) << c.env.back();
  }
}

}  // namespace
