// The help window (F1) on the smallest screen the game takes, 640 x 480: it lies
// wholly on the screen below the menu bar, and the menu stays in reach. Shut by
// its close box or by Escape, it opens again by F1 and by the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

TEST(HelpPlay, OnASmallScreenTheHelpFitsBelowTheMenuBarAndTheFileMenuStillOpens) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  TestFolder dir;
  const fs::path shots = ScreenshotFolder();
  // ファイル is the first title of the bar, at (20, 32).
  const std::string script = NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + "windows " +
                             (dir / "before.txt").string() + "\nscreenshot " + (shots / "before.png").string() +
                             "\nkey F1\nrun\nwindows " + (dir / "help.txt").string() + "\nscreenshot " +
                             (shots / "help.png").string() + "\nclick 20 32\nrun\nwindows " +
                             (dir / "menu.txt").string() + "\nquit\n";
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR, {"--screen", "640x480"});
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;

  // The frame's client begins where the menu bar ends.
  const std::optional<TRect> client = ListedRect(dir / "before.txt", "TR7MDIClient");
  const std::optional<TRect> help = ListedRect(dir / "help.txt", "HelpWindow");
  ASSERT_TRUE(client && help);
  EXPECT_GE(help->left, 0);
  EXPECT_LE(help->right, 640);
  EXPECT_GE(help->top, client->top) << "over the menu bar";
  EXPECT_LE(help->bottom, 480);

  // On the screen: the menu bar's rows as they were before the help, and the
  // help's navy caption across the window.
  const Surface before = ReadPng(shots / "before.png"), shown = ReadPng(shots / "help.png");
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  int changed = 0, navy = 0;
  for (int y = client->top - 16; y < client->top; ++y)
    for (int x = 0; x < 640; ++x) changed += (before.At(x, y) & 0xFFFFFF) != (shown.At(x, y) & 0xFFFFFF);
  EXPECT_EQ(changed, 0) << "pixels of the menu bar changed by the help";
  for (int x = help->left + 3; x < help->right - 3; ++x) navy += (shown.At(x, help->top + 10) & 0xFFFFFF) == 0x000080;
  EXPECT_GT(navy, help->Width() - 40);

  // The click on ファイル opens its menu, under the bar's first title, while the help stays.
  const std::optional<TRect> popup = ListedRect(dir / "menu.txt", "(anonymous namespace)::MenuPopupWindow");
  ASSERT_TRUE(popup) << "the click did not open the file menu";
  EXPECT_LT(popup->left, 20);
  EXPECT_LE(popup->top, client->top);
  EXPECT_TRUE(ShowsWindow(dir / "menu.txt", U8(u8"0 HelpWindow 0 \"ヘルプ\"")));
}

// In the player's turn the help is shut and opened again, each row shutting the
// help the row before opened: by its close box or by Escape, then by F1 or by
// the menu ﾍﾙﾌﾟ(&H) → ヘルプ(&H).
TEST(HelpPlay, TheHelpShutByItsCloseBoxOrByEscapeOpensAgainByF1AndByTheMenu) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  TestFolder dir;
  struct Row {
    bool closeBox;  // shut by the close box, or else by Escape
    bool menu;      // opened again by the menu, or else by F1
  };
  const Row rows[] = {{true, false}, {true, true}, {false, false}, {false, true}, {true, false}};
  const auto list = [&](size_t i, const char* step) { return dir / ("row" + std::to_string(i) + step + ".txt"); };
  std::string script = NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\nkey F1\nrun\n");
  for (size_t i = 0; i < std::size(rows); ++i) {
    script += rows[i].closeBox ? U8(u8"close ヘルプ\nrun\n") : "key Escape\nrun\n";
    script += "windows " + list(i, "shut").string() + "\n";
    script += rows[i].menu ? "key Alt+H\nrun\nkey H\nrun\n" : "key F1\nrun\n";
    script += "windows " + list(i, "open").string() + "\n";
  }
  script += "quit\n";
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;

  const std::string help = U8(u8"0 HelpWindow 0 \"ヘルプ\"");
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::string name = std::string(rows[i].closeBox ? "close box" : "Escape") + ", then " +
                             (rows[i].menu ? "the menu" : "F1") + " (row " + std::to_string(i) + ")";
    ASSERT_TRUE(fs::exists(list(i, "shut")) && fs::exists(list(i, "open"))) << name << ": the script stopped";
    EXPECT_FALSE(ShowsWindow(list(i, "shut"), help)) << name << ": still shown";
    EXPECT_TRUE(ShowsWindow(list(i, "open"), help)) << name << ": not shown again";
  }
}

}  // namespace
