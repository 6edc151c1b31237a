// Field operations on the real executable, with the castle map scrolled.
//
// In the first spring the castle map stands a page too high: 杉館, the castle
// next to 龍堂 that the player means to attack, lies below its visible part. He
// chooses the corps of 龍堂 in the list, pages the castle map down with its
// own scroll bar, clicks the castle, confirms, and the march leads to the
// battle. The scroll bar moves the castle map and nothing else: the list of
// corps, still open, looks as it did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// Screen places of the first spring's layout: the corps list's client, the
// castle map's client, and two points of the castle map's vertical scroll bar
// (the page above its thumb and the page below it, while the map shows the
// province).
const TRect kListClient{367, 111, 799, 387};
const TRect kMapClient{759, 260, 1000, 713};
constexpr TPoint kPageUp{1008, 300}, kPageDown{1008, 620};

// Whether two screenshots show the same pixels inside r.
bool same_in(const Surface& a, const Surface& b, const TRect& r) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) return false;
  return true;
}

std::string click(TPoint p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nrun\n"; }

TEST(AttackScrollPlay, TheTargetCastleIsScrolledIntoViewAndAttacked) {
  const fs::path dir = fs::temp_directory_path() / ("orvane_attack_scroll_play_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const std::string script =
      NewGameScript(420, 320) + ToOperationsScript() + U8(u8"press 作戦ｺﾏﾝﾄﾞ 100\nrun\n") +
      click(kPageUp) +  // the castle to attack goes below the visible map
      ClickIn("CommandListClient", ListRow(1, 100)) + "run\nscreenshot chosen.png\n" + click(kPageDown) +
      "screenshot scrolled.png\nwindows scrolled.txt\n" +
      // A page up and a page down bring the map back to where it stood on 甲斐.
      ClickIn("McSubMapClient", CastleOnMap("杉館", "甲斐")) +
      U8(u8"run\nwindows asked.txt\n"
         u8"press McSelectYN 100\nrun\npress 作戦行動 104\nrun\n"
         u8"press 作戦ｺﾏﾝﾄﾞ 105\nawait 合戦\nwindows battle.txt\nquit\n");
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  const Surface chosen = ReadPng(dir / "chosen.png"), scrolled = ReadPng(dir / "scrolled.png");
  EXPECT_FALSE(same_in(chosen, scrolled, kMapClient)) << "the castle map scrolled";
  EXPECT_TRUE(same_in(chosen, scrolled, kListClient)) << "the list of corps stayed as it was";
  EXPECT_TRUE(ShowsWindow(dir / "scrolled.txt", U8(u8"0 ListPalette 0 \"作戦行動\"")));
  EXPECT_TRUE(CastleMapAsReckoned(dir / "scrolled.txt")) << "the castle map's size the castle's point is reckoned for";
  EXPECT_TRUE(ShowsWindow(dir / "asked.txt", "0 McSelectYN")) << "the click reached the castle";
  EXPECT_TRUE(ShowsWindow(dir / "battle.txt", U8(u8"0 BattlePalette 0 \"合戦\"")));
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
