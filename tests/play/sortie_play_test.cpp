// The sortie of a reserve general in a real game's field battle, driven by a script.
//
// The third scenario is arranged first: the corps of 玉谷 and 紫丘 stand in 龍堂 with
// its own, six generals of the player's 白峰家 in all, and 杉館 holds the corps of 雲宮
// and 古沢 besides its own, so that its garrison takes the field against them; the two
// generals the player posts to 第弐部隊 and 第参部隊 lead ten men each. In the first
// spring he sends the three corps against 杉館, takes 横陣 and posts five generals: the
// sixth stays in reserve. He advances twice, and the enemy routs some of his units. At his
// third turn he presses 予備出陣 and 第弐部隊; the general choice opens over the sortie
// window, and he drags it aside by its caption and presses 第四部隊 beneath it. The choice
// takes that press: no second choice opens, the one choice stays where it was put, and his
// click on the reserve general's panel sends him out as 第弐部隊 alone. The battle goes on
// at the player's turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// The battle client's origin on the screen.
constexpr int kBattleX = 7, kBattleY = 66;

// How many shown windows of a `windows` list begin with `line`.
int ShownLines(const fs::path& list, const std::string& line) {
  std::ifstream in(list);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += l.rfind(line, 0) == 0 && l.size() >= 3 && l[l.size() - 3] == '1';
  return n;
}

class SortiePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
    data_ = dir_ / "game";
    fs::copy(ORVANE_GAME_DIR, data_, fs::copy_options::recursive);
    const fs::path scenario = ThirdScenario(data_);
    std::vector<SIRO_DATA> s = ReadTable<SIRO_DATA>(scenario / "SIROB.BIN");
    std::vector<GUNDAN_DATA> g = ReadTable<GUNDAN_DATA>(scenario / "GUNDAN.BIN");
    ASSERT_EQ(s.size(), size_t(SIRO_MAX));
    ASSERT_EQ(g.size(), size_t(GUNDAN_MAX));
    // The corps of each castle `from` join the garrison of `to`.
    auto gather = [&](const char* to, std::initializer_list<const char*> from) {
      const int t = CastleNamed(s, to);
      ASSERT_GE(t, 0) << to;
      int slot = 1;
      for (const char* name : from) {
        const int f = CastleNamed(s, name);
        ASSERT_GE(f, 0) << name;
        const uint16_t corps = s[f].garrison[0];
        ASSERT_NE(corps, NONE16) << name;
        ASSERT_EQ(s[f].garrison[1], NONE16) << name;
        ASSERT_EQ(s[t].garrison[slot], NONE16) << to;
        s[t].garrison[slot++] = corps;
        s[f].garrison[0] = NONE16;
        g[corps].castle = uint16_t(t);
      }
    };
    gather("龍堂", {"玉谷", "紫丘"});
    gather("杉館", {"雲宮", "古沢"});
    // The generals of entries 1 and 4 of the battle (龍堂's second, 玉谷's leader), whom
    // the posting puts into 第弐部隊 and 第参部隊, lead one unit of ten men and no guns.
    std::vector<BUSYO_DATA> b = ReadTable<BUSYO_DATA>(scenario / "BUSYO.BIN");
    ASSERT_EQ(b.size(), size_t(BUSYO_MAX));
    const int home = CastleNamed(s, "龍堂");
    for (const uint16_t general : {g[s[home].garrison[0]].members[1], g[s[home].garrison[1]].members[0]}) {
      ASSERT_LT(general, b.size());
      b[general].soldiers = 1;
      b[general].guns = 0;
    }
    WriteTable(scenario / "SIROB.BIN", s);
    WriteTable(scenario / "GUNDAN.BIN", g);
    WriteTable(scenario / "BUSYO.BIN", b);
  }
  TestFolder dir_;
  fs::path data_;
};

TEST_F(SortiePlay, AUnitButtonBeneathTheDraggedGeneralChoiceSendsNoSecondUnit) {
  // The three corps of 龍堂 (the list's first three rows) against 杉館, then the turn ends.
  std::string script = NewGameScriptIn("南信濃", data_) + ToOperationsScript() + U8(u8"press 作戦ｺﾏﾝﾄﾞ 100\nrun\n");
  const MapPoint castle = CastleOnMap("杉館", "甲斐", data_);
  for (int row = 0; row < 3; ++row)
    script += ClickIn("CommandListClient", ListRow(row, 100)) + "run\n" + ClickIn("McSubMapClient", castle) +
              "run\npress McSelectYN 100\nrun\n";
  script += U8(u8R"(press 作戦行動 104
run
press 作戦ｺﾏﾝﾄﾞ 105
await SelZin
press SelZin 100
run 500
press SelZin 105
await PostBClient
)");
  // Five posts for the generals of entries 0, 1 (the first corps), 4, 5 and 8; entry 9,
  // the third corps' second general, stays in reserve.
  for (int entry : {0, 1, 4, 5, 8}) script += ClickIn("PostBClient", PostingPanel(entry)) + "run 500\n";
  // Two turns the army advances; each notice of the enemy's turn waits for a click.
  for (int turn = 0; turn < 2; ++turn) {
    script += U8(u8"await BattlePalette 105\npress BattlePalette 100\nrun 500\npress BattlePalette 105\n");
    for (int click = 0; click < 40; ++click) script += "click 400 750\nadvance 1000\n";
  }
  script += U8(u8R"(await BattlePalette 105
press BattlePalette 103
run 500
windows sortie.txt
press SelUnit 101
run 500
windows choice.txt
drag SelBPalette -250 100
run 500
windows dragged.txt
press SelUnit 103
run 500
windows again.txt
screenshot again.png
)");
  // The reserve general's panel in the choice (its panels as the posting window's, from y 34).
  script += ClickIn("SelBClient", {8 + 127 * (9 % 4) + 63, 34 + 68 * (9 / 4) + 34}) + U8(u8R"(run 500
windows answered.txt
screenshot answered.png
quit
)");
  const GameRun r = RunScript(dir_, script, data_);
  EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  const fs::path sortie = dir_ / "sortie.txt", choice = dir_ / "choice.txt", dragged = dir_ / "dragged.txt",
                 again = dir_ / "again.txt", answered = dir_ / "answered.txt";
  // The routed units' posts are free: 第弐部隊 and 第四部隊 may go out.
  EXPECT_EQ(VisibleEnabled(sortie, U8(u8"2 MButton 101 \"第弐部隊\"")), "1 1");
  EXPECT_EQ(VisibleEnabled(sortie, U8(u8"2 MButton 103 \"第四部隊\"")), "1 1");
  EXPECT_EQ(ShownLines(choice, "0 SelBPalette"), 1) << "the general choice";
  // Dragged by its caption, the choice leaves the 第四部隊 button clear.
  const std::optional<TRect> before = ListedRect(choice, "SelBPalette"), after = ListedRect(dragged, "SelBPalette");
  const std::optional<TRect> button = ListedRect(choice, U8(u8"103 \"第四部隊\""));
  ASSERT_TRUE(before && after && button);
  EXPECT_EQ(after->TopLeft(), before->TopLeft() + TPoint(-250, 100)) << "the choice was dragged";
  EXPECT_FALSE(after->Contains({(button->left + button->right) / 2, (button->top + button->bottom) / 2}))
      << "the button is clear of the dragged choice";
  // The press beneath the choice is refused: one choice, where it was put.
  EXPECT_EQ(ShownLines(again, "0 SelBPalette"), 1) << "a second general choice opened";
  EXPECT_EQ(ListedRect(again, "SelBPalette"), after);
  EXPECT_EQ(ShownLines(again, "0 SelUnit"), 1);
  // The answer sends the reserve out and shuts both windows: the battle goes on at the
  // player's turn, with no reserve left to send.
  EXPECT_EQ(ShownLines(answered, "0 SelBPalette"), 0);
  EXPECT_EQ(ShownLines(answered, "0 SelUnit"), 0);
  EXPECT_EQ(VisibleEnabled(answered, U8(u8"2 MButton 105 \"命令終了\"")), "1 1");
  EXPECT_EQ(VisibleEnabled(answered, U8(u8"2 MButton 103 \"予備出陣\"")), "1 0");
  // One unit went out: 第弐部隊's panel shows in the player's strip, 第四部隊's post stays
  // empty (a unit's panel has a black bar box 100..120 across, 27 down).
  ASSERT_TRUE(fs::exists(dir_ / "answered.png"));
  const Surface shot = ReadPng(dir_ / "answered.png");
  auto panel = [&](int unit) {
    int black = 0;
    for (int x = kBattleX + 127 * unit + 100; x < kBattleX + 127 * unit + 120; ++x)
      black += (shot.At(x, kBattleY + 370 + 27) & 0xFFFFFF) == 0;
    return black == 20;
  };
  EXPECT_TRUE(panel(1)) << "第弐部隊 went out";
  EXPECT_FALSE(panel(3)) << "第四部隊 went out too";
  if (fs::exists(dir_ / "again.png"))
    fs::copy_file(dir_ / "again.png", ScreenshotFolder() / "sortie_beneath_the_choice.png",
                  fs::copy_options::overwrite_existing);
}

}  // namespace
