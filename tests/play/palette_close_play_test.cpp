// The floating palettes shut by their close boxes in the player's turn, on the
// real executable: each stays shut through a command, a cancelled save and the
// ends of the armament and policy phases into the operations turn's list of
// corps; the layout saved next records it shut; one choice of its menu item
// (or the click that opened it) brings it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// Whether the list written by a script's `windows` step shows a top-level
// window of the title (UTF-8).
bool Shown(const fs::path& list, const std::string& title) {
  std::ifstream in(list);
  const std::string quoted = '"' + title + '"';
  for (std::string l; std::getline(in, l);) {
    const size_t at = l.find(quoted);
    if (at == std::string::npos || l.rfind("0 ", 0) != 0) continue;
    std::istringstream fields(l.substr(at + quoted.size()));
    int x = 0, y = 0, w = 0, h = 0, visible = 0;
    fields >> x >> y >> w >> h >> visible;
    if (visible) return true;
  }
  return false;
}

// The layout record's open flag of palette entry k (SYSCFG.SCF: 9 bytes an entry from 58).
int LayoutFlag(const fs::path& file, int k) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t at = 58 + 9 * size_t(k);
  return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : -1;
}

// One choice of an item of the menu ｳｨﾝﾄﾞｳ(&W) by its mnemonic.
std::string WindowMenu(char mnemonic) { return std::string("key Alt+W\nrun\nkey ") + mnemonic + "\nrun\n"; }

TEST(PaletteClosePlay, APaletteShutByItsCloseBoxStaysShutUntilItIsOpenedAgain) {
  const TestFolder dir;
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";

  // The third scenario's clan of 甲斐; the castle map shows 甲斐, where the first castle
  // with a garrison gives the castle report a corps to open.
  const fs::path scenario = ThirdScenario();
  const std::vector<KUNI_DATA> k = ReadTable<KUNI_DATA>(scenario / "KUNI.BIN");
  const std::vector<SIRO_DATA> s = ReadTable<SIRO_DATA>(scenario / "SIROB.BIN");
  const int home = ProvinceNamed(k, "甲斐");
  ASSERT_GE(home, 0);
  int castle = -1;
  for (int c = k[home].castle_first; c <= k[home].castle_last && castle < 0; ++c)
    if (s[c].garrison[0] < GUNDAN_MAX) castle = c;
  ASSERT_GE(castle, 0);
  const std::string castleClick = ClickIn("McSubMapClient", CastlePoint(castle, CastleMapOn(home))) + "run\n";
  // Command 9 (国情報 of the intelligence palette) on 甲斐; a right click on the country map ends it.
  const std::string intelligence =
      U8(u8"press 諜報･状況 101\nrun\n") + ClickIn("McMainMapClient", ProvincePoint(home)) + "run\n";
  const std::string intelligenceEnd = "rclick 300 300\nrun\n";

  // Shut in this order, brought back in the reverse one (the castle report before its
  // corps report), each seen open just after its step.
  struct Palette {
    std::string title;   // its caption (UTF-8)
    std::string open;    // the script that opens it (empty: open already)
    std::string shut;    // after its close box, what goes with it (the command it belongs to)
    std::string reopen;  // the one step that brings it back
    int entry;           // its entry in the layout record
  };
  const Palette palettes[] = {
      {U8(u8"軍団情報"), castleClick + U8(u8"press 城情報 100\nrun\n"), "", U8(u8"press 城情報 100\nrun\n"), 13},
      {U8(u8"城情報"), "", "", castleClick, 12},
      {U8(u8"国情報(諜報)"), intelligence, intelligenceEnd, intelligence, 6},
      {U8(u8"大名情報"), "", "", WindowMenu('D'), 4},
      {U8(u8"国内情報"), "", "", WindowMenu('K'), 3},
      {U8(u8"年度"), "", "", WindowMenu('Y'), 5},
      {U8(u8"メッセージ"), "", "", WindowMenu('M'), 2},
      {U8(u8"諜報･状況"), "", "", WindowMenu('I'), 1},
  };

  // The file of the window list taken at a moment of one palette.
  auto List = [&palettes](const char* moment, const Palette& p) {
    return moment + std::to_string(&p - palettes) + ".txt";
  };
  std::string script = NewGameScript(420, 320) + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n");
  for (const Palette& p : palettes) {
    script += p.open + "windows " + List("open", p) + "\nclose \"" + p.title + "\"\nrun\n" + p.shut;
  }
  // After each of them: the moment, and the list of windows it leaves.
  const std::vector<std::pair<std::string, std::string>> moments = {
      {"closed", ""},
      {"command", U8(u8"press 軍備ｺﾏﾝﾄﾞ 100\nrun\n")},  // 兵の募集: its list is up
      {"commanded", U8(u8"press 武将一覧(兵の募集) 103\nrun\n")},  // and shut by 中止
      {"unsaved", U8(u8"click 20 32\nrun\nclick 40 91\nrun\npress 保存シナリオ 2\nrun\n")},
      {"policy", U8(u8"press 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\n")},
      {"operations", U8(u8"press 政略ｺﾏﾝﾄﾞ 112\nrun\nawait 作戦ｺﾏﾝﾄﾞ\npress 作戦ｺﾏﾝﾄﾞ 100\nrun\n")},
      {"targets", U8(u8"press 作戦行動 104\nrun\n")},  // and shut by 終了
  };
  for (const auto& [moment, steps] : moments) script += steps + "windows " + moment + ".txt\n";
  script += SaveToFirstSlotScript();
  for (auto p = std::rbegin(palettes); p != std::rend(palettes); ++p)
    script += p->reopen + "windows " + List("reopened", *p) + "\n" + p->shut;
  script += "quit\n";

  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR, {"--seed", "2"});
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  const fs::path layout = UserRootIn(dir) / "D0" / "SYSCFG.SCF";
  ASSERT_TRUE(fs::is_regular_file(layout));
  for (const Palette& p : palettes) {
    SCOPED_TRACE(p.title);
    EXPECT_TRUE(Shown(dir / List("open", p), p.title));
    for (const auto& [moment, steps] : moments) EXPECT_FALSE(Shown(dir / (moment + ".txt"), p.title)) << moment;
    EXPECT_EQ(LayoutFlag(layout, p.entry), 0);
    EXPECT_TRUE(Shown(dir / List("reopened", p), p.title));
  }
  // The command's list and the operations' list were up where the lists were taken.
  EXPECT_TRUE(Shown(dir / "command.txt", U8(u8"武将一覧(兵の募集)")));
  EXPECT_TRUE(Shown(dir / "operations.txt", U8(u8"作戦行動")));
}

}  // namespace
