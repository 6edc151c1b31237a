// A new game on the real executable in which the player, in his first
// armament turn, buys guns, recruits, raises a stipend and orders castle works
// from the command palette and the list windows; the turn's automatic save
// shows each of them. The same spring goes on to his operations turn, where a
// corps is sent against a neighbour and the march opens the siege. Writes
// recruiting_list.png into the test's screenshot folder, <build>/screenshots/<Suite>.<Test>/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

TEST(ArmamentPlay, TheFirstSpringRecruitsBuysGunsRaisesAStipendOrdersWorksAndAttacks) {
  const TestFolder dir;
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const fs::path data = dir / "game";
  fs::copy(ORVANE_GAME_DIR, data, fs::copy_options::recursive);
  const fs::path shot = ScreenshotFolder() / "recruiting_list.png";
  fs::remove(shot);

  // The third scenario, the clan of 丹波, whose province makes guns. In the
  // operations turn the corps of 上原 (the list's second row) marches on 西丘,
  // the castle of the clan next to it on the west.
  const std::string list = "CommandListClient";
  const std::string script =
      NewGameScriptIn("丹波") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\npress 軍備ｺﾏﾝﾄﾞ 101\nrun\n") + ClickIn(list, ListRow(0)) +
      U8(u8"run\npress 武将一覧(鉄砲購入) 102\nrun\npress 軍備ｺﾏﾝﾄﾞ 100\nrun\n") +
      // Three units of recruits to the second general, one to the third.
      ClickIn(list, ListRow(1)) + ClickIn(list, ListRow(1)) + ClickIn(list, ListRow(1)) + ClickIn(list, ListRow(2)) +
      "run\nscreenshot " + shot.string() + U8(u8"\npress 武将一覧(兵の募集) 102\nrun\npress 軍備ｺﾏﾝﾄﾞ 103\nrun\n") +
      ClickIn(list, ListRow(1)) + U8(u8"run\npress 武将一覧(俸禄加増) 102\nrun\npress 軍備ｺﾏﾝﾄﾞ 108\nrun\n") +
      ClickIn(list, ListRow(0)) +
      U8(u8"run\npress 城一覧(城の普請) 102\nrun\npress 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\n"
         u8"press 政略ｺﾏﾝﾄﾞ 112\nrun\nawait 作戦ｺﾏﾝﾄﾞ\npress 作戦ｺﾏﾝﾄﾞ 100\nrun\n") +
      AttackScript(ListRow(1, 100), CastleOnMap("西丘", "丹波", data)) + "windows siege.txt\nquit\n";
  const GameRun r = RunScript(dir, script, data);
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_TRUE(fs::exists(shot));

  const fs::path start = ThirdScenario(data), saved = UserRootIn(dir) / "DP2";  // the scenario, the turn's save
  const std::vector<KUNI_DATA> k = ReadTable<KUNI_DATA>(saved / "KUNI.BIN");
  const std::vector<SIRO_DATA> s0 = ReadTable<SIRO_DATA>(start / "SIROB.BIN"), s = ReadTable<SIRO_DATA>(saved / "SIROB.BIN");
  const std::vector<BUSYO_DATA> b0 = ReadTable<BUSYO_DATA>(start / "BUSYO.BIN"), b = ReadTable<BUSYO_DATA>(saved / "BUSYO.BIN");
  ASSERT_EQ(k.size(), size_t(KUNI_MAX));
  ASSERT_EQ(s0.size(), size_t(SIRO_MAX));
  ASSERT_EQ(s.size(), size_t(SIRO_MAX));
  ASSERT_EQ(b0.size(), size_t(BUSYO_MAX));
  ASSERT_EQ(b.size(), size_t(BUSYO_MAX));

  // 丹波, the player's home province, where the turn starts, and its first castle of the
  // player's clan (the clan whose castles hold the player's corps), the castle list's first.
  const int home = ProvinceNamed(k, "丹波");
  ASSERT_GE(home, 0);
  int player = -1, castle = -1;
  for (const SIRO_DATA& c : s)
    if (player < 0 && c.garrison[0] <= PLAYER_CORPS_LAST) player = c.owner;
  for (int c = k[home].castle_first; c <= k[home].castle_last && castle < 0; ++c)
    if (s[c].owner == player) castle = c;
  ASSERT_GE(castle, 0);

  EXPECT_EQ(k[home].recruit_open, 1);
  EXPECT_EQ(k[home].guns_bought, 1);
  EXPECT_EQ(k[home].guns_on_sale, 0u);  // the one unit on sale went to a general

  EXPECT_EQ(s[castle].level, s0[castle].level + 1);
  EXPECT_EQ(s[castle].phase_mark, 1);  // the works done this season

  // The player's generals: four units of recruits, one of guns, one raise of
  // 2 (a clan of level 1); nothing else of theirs changed in the season.
  int soldiers = 0, guns = 0, raised = 0, raise = 0;
  for (size_t g = 0; g < b.size(); ++g) {
    if (b[g].corps > PLAYER_CORPS_LAST) continue;
    soldiers += int(b[g].soldiers) - int(b0[g].soldiers);
    guns += int(b[g].guns) - int(b0[g].guns);
    if (b[g].stipend != b0[g].stipend) {
      ++raised;
      raise = b[g].stipend - b0[g].stipend;
    }
  }
  EXPECT_EQ(soldiers, 4);
  EXPECT_EQ(guns, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(raise, 2);

  EXPECT_TRUE(ShowsWindow(dir / "siege.txt", U8(u8"0 BattlePalette 0 \"合戦\"")));
}

}  // namespace
