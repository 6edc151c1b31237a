// The help text the content ships: read as the help window reads it, every
// mark names a command of menu 100, and the opening block is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/help_window.h"
#include "app/menu100.h"
#include "platform/files.h"
#include "screen/command_palette.h"

TEST(HelpContent, EveryMarkNamesAMenuCommand) {
  const std::filesystem::path game = ORVANE_GAME_DIR;
  ASSERT_TRUE(std::filesystem::exists(game / "HELP" / "ORVANE.TXT")) << "no generated help in " << game;
  SetFileRoots(game, std::filesystem::temp_directory_path() / "orvane_help_unused");  // nothing is written
  HelpText text;
  ASSERT_TRUE(read_help(text));
  ASSERT_FALSE(text.lines.empty());
  EXPECT_EQ(text.lines[0].rfind("Orvane", 0), 0u);
  const auto commands = menu100_commands();
  for (const auto& [id, line] : text.marks) {
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [id = id](const MenuCommand& c) { return c.id == id; }))
        << id;
    EXPECT_GT(line, 0);
  }
  EXPECT_NE(text.LineOf(CM_ORVANE_HELP), 0);
  EXPECT_NE(text.LineOf(CM_NEW), 0);
}

TEST(HelpContent, TheOpeningBlockNamesThePhaseEndButtonAsThePaletteShowsIt) {
  const std::filesystem::path game = ORVANE_GAME_DIR;
  SetFileRoots(game, game);
  HelpText text;
  ASSERT_TRUE(read_help(text));
  const std::string shown = std::string("「") + kEndCmdText + "」";
  bool named = false;
  for (const std::string& line : text.lines) {
    named |= line.find(shown) != std::string::npos;
    EXPECT_EQ(line.find("「フェイズ終了」"), std::string::npos) << "no button reads so";
  }
  EXPECT_TRUE(named);
}
