// Field battles on the real executable.
//
// As the attacker: in the first spring the player sends the corps of 龍堂
// against 杉館, the castle next to it, whose garrison takes the field. The battle
// window shows the weather's announcement over the field where the armies form
// up, then the board with both sides' pieces between the panel strips, and in
// each combat the two combat strips. The player chooses his formation, posts
// his generals, fires one unit's guns in his turn and at the next withdraws his
// army. Screenshots every 400 ms are looked through for each view.
//
// As the defender: in the same spring a stronger clan marches on 梅谷城 of the
// player's 勅使河原家. He takes the field, looks at both sides' forces,
// advances until the armies meet,
// attacks with the unit that has two enemies in front (the targets marked on
// the board, one clicked), then withdraws; the attacker has won the field and
// lays siege to the castle in the same window.
//
// The views found, and the player's windows, are written to field_*.png in the test's
// screenshot folder, <build>/screenshots/<Suite>.<Test>/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/dib.h"
#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// The battle client's origin on the screen, and its size in the field view.
constexpr int kX = 7, kY = 66, kW = 635, kH = 438;

uint32_t rgb(const Surface& s, int x, int y) { return s.At(kX + x, kY + y) & 0xFFFFFF; }

// Pixels of the colour in the row y of the client from x0 to x1.
int count(const Surface& s, int y, int x0, int x1, uint32_t colour) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += rgb(s, x, y) == colour;
  return n;
}

// Whether the client shows the picture at most of the points (where no piece or message covers it).
bool shows_picture(const Surface& s, const TDib& pic, std::initializer_list<std::pair<int, int>> points) {
  int same = 0;
  for (auto [x, y] : points) {
    const TColor c = pic.GetColor(pic.ScreenRow(y)[x]);
    same += rgb(s, x, y) == (uint32_t(c.Red()) << 16 | uint32_t(c.Green()) << 8 | c.Blue());
  }
  return same + 1 >= int(points.size());
}

const char* const kWeather = "HAKY";

TDib picture(const std::string& file) { return TDib(fs::path(ORVANE_GAME_DIR) / "GF" / file); }

// The weather's announcement: its sky, its plate and the field below, whichever the weather.
bool announcement(const Surface& s) {
  for (int w = 0; w < 4; ++w)
    if (shows_picture(s, picture(std::string("FOpP") + kWeather[w] + "Bg.BMP"),
                      {{300, 20}, {40, 60}, {600, 100}, {20, 200}, {620, 420}}))
      return true;
  return false;
}

// The board between the strips: the field picture in the band, and the black bar
// box (8..120, 19..34) of at least two unit panels.
bool panels(const Surface& s) {
  bool field = false;
  for (int w = 0; w < 4; ++w)
    field = field || shows_picture(s, picture(std::string("FOp") + kWeather[w] + "Bg.BMP"),
                                   {{20, 200}, {600, 110}, {40, 340}, {610, 330}});
  int boxes = 0;
  for (int y : {27, 370 + 27})
    for (int k = 0; k < 5; ++k) boxes += count(s, y, k * 127 + 100, k * 127 + 120, 0) == 20;
  return field && boxes >= 2;
}

// The combat strips over both panel strips, each with its soldiers' bar from x 217.
bool strips(const Surface& s) {
  const TDib strip = picture("BattleBd.bmp");
  return shows_picture(s, strip, {{300, 2}, {5, 10}, {630, 60}}) && rgb(s, 218, 21) != 0 && rgb(s, 218, 391) != 0 &&
         rgb(s, 218, 21) != rgb(s, 218, 391);
}

// Pixels of the colour on the board (between the panel strips).
int on_board(const Surface& s, uint32_t colour) {
  int n = 0;
  for (int y = 75; y < 370; ++y) n += count(s, y, 0, kW, colour);
  return n;
}

TEST(FieldBattlePlay, TheBattleWindowShowsTheWeatherTheBoardAndTheCombat) {
  const TestFolder dir;
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  std::string script = NewGameScriptIn("南信濃") + ToOperationsScript() + U8(u8R"(press 作戦ｺﾏﾝﾄﾞ 100
run
)") + AttackScript(ListRow(1, 100), CastleOnMap("杉館", "甲斐")) + "windows battle.txt\n";
  // Screenshots every 400 ms while nobody is asked, shot<n>.png.
  int taken = 0;
  auto shots = [&](int n) {
    for (int i = 0; i < n; ++i, ++taken) script += "advance 400\nscreenshot shot" + std::to_string(taken) + ".png\n";
  };
  shots(4);
  // The player takes 横陣 and 決定, then posts his two generals by their panels;
  // the posting closes by itself with the last.
  script += U8(u8R"(await SelZin
press SelZin 100
run 500
screenshot formation.png
press SelZin 105
await PostBClient
screenshot posting.png
)") + PostGenerals(2) + "windows posted.txt\n";
  // The enemy's turn first; at his own, the player clicks his second unit on
  // the panel strip and fires its guns at the enemy in front, then ends the turn.
  shots(42);
  script += "await BattlePalette 105\n" + ClickIn("BattleClient", OwnUnitPanel(1)) + U8(u8R"(run 500
windows command.txt
screenshot command.png
press McComWinT1 102
run 500
screenshot guns.png
press BattlePalette 105
)");
  // At his next turn he withdraws the whole army, and the battle is over.
  shots(9);
  script += U8(u8R"(await BattlePalette 105
screenshot turn.png
press BattlePalette 102
run 500
windows retreat.txt
screenshot retreat.png
press McSelectYN 100
)");
  shots(15);
  script += "windows after.txt\nquit\n";
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_TRUE(ShowsWindow(dir / "battle.txt", U8(u8"0 BattlePalette 0 \"合戦\"")));
  EXPECT_TRUE(CastleMapAsReckoned(dir / "battle.txt")) << "the castle map's size the castle's point is reckoned for";
  EXPECT_FALSE(ShowsWindow(dir / "posted.txt", "0 PostBPalette")) << "the posting closes with the last general";
  EXPECT_TRUE(ShowsWindow(dir / "command.txt", "0 McComWinT1")) << "the unit's command window";
  EXPECT_TRUE(ShowsWindow(dir / "retreat.txt", "0 McSelectYN")) << "the retreat is asked to be confirmed";
  EXPECT_FALSE(ShowsWindow(dir / "after.txt", "0 BattlePalette")) << "the battle ends with the retreat";
  const fs::path out = ScreenshotFolder();
  struct View {
    const char* name;
    bool (*shows)(const Surface&);
    int found = -1;
  } views[] = {{"field_weather", announcement}, {"field_board", panels}, {"field_combat", strips}};
  for (int i = 0; i < taken; ++i) {
    const fs::path f = dir / ("shot" + std::to_string(i) + ".png");
    if (!fs::exists(f)) continue;
    const Surface s = ReadPng(f);
    for (View& v : views)
      if (v.found < 0 && v.shows(s)) {
        v.found = i;
        fs::copy_file(f, out / (std::string(v.name) + ".png"), fs::copy_options::overwrite_existing);
      }
  }
  for (const View& v : views) EXPECT_GE(v.found, 0) << v.name;
  EXPECT_LT(views[0].found, views[1].found) << "the weather is announced first";
  // The player's windows as he met them.
  for (const char* f : {"formation", "posting", "command", "guns", "turn", "retreat"})
    if (fs::exists(dir / (std::string(f) + ".png")))
      fs::copy_file(dir / (std::string(f) + ".png"), out / ("field_" + std::string(f) + ".png"),
                    fs::copy_options::overwrite_existing);
}

// The marker colours on the board: the acting unit's outline and a target's.
constexpr uint32_t kActingMarker = 0xD0D000, kTargetMarker = 0xD05050;
// Half the height of a board cell, from the top corner of its outline to its middle.
constexpr int kCellHalfHeight = 21;

TEST(FieldBattlePlay, TheDefenderMarksHisTargetWithdrawsAndTheSiegeFollows) {
  const TestFolder dir;
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  std::string script = ToTargetChoiceScript();
  // He clicks the target higher on the board. Where that is, a first run up to
  // the marks shows: the top corner of its outline.
  MapPoint target{-1, -1};
  {
    const fs::path probe = dir.path() / "probe";
    fs::create_directories(probe);
    ASSERT_EQ(RunScript(probe, script + "quit\n", ORVANE_GAME_DIR).code, EXIT_GAME_ENDED);
    const Surface before = ReadPng(probe / "turn.png"), marked = ReadPng(probe / "markers.png");
    for (int y = 75; y < 370 && target.x < 0; ++y)
      for (int x = 0; x < kW && target.x < 0; ++x)
        if (rgb(marked, x, y) == kTargetMarker && rgb(before, x, y) != kTargetMarker) target = {x, y + kCellHalfHeight};
    ASSERT_GE(target.x, 0) << "no target marked";
  }
  script += ClickIn("BattleClient", target);
  for (int i = 0; i < 6; ++i) script += "advance 200\nscreenshot blow" + std::to_string(i) + ".png\n";
  // Then he withdraws the whole army: the enemy has won the field and lays
  // siege to the castle, where the player's corps stays; when the siege has
  // gone against him he does not ask for terms.
  script += U8(u8R"(await BattlePalette 105
windows attacked.txt
press BattlePalette 102
run 500
press McSelectYN 100
await Retreat
windows siege.txt
screenshot siege_retreat.png
press Retreat 103
await McSelectYN
windows terms.txt
screenshot siege.png
press McSelectYN 101
)");
  // The castle falls, its generals flee one by one.
  for (int i = 0; i < 10; ++i) script += "advance 300\nwindows fall" + std::to_string(i) + ".txt\n";
  script += U8(u8R"(run
windows after.txt
await 軍備ｺﾏﾝﾄﾞ
quit
)");
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_TRUE(ShowsWindow(dir / "forces.txt", U8(u8"0 ForcePalette 0 \"戦力一覧\"")));
  EXPECT_EQ(VisibleEnabled(dir / "forces.txt", U8(u8"2 MButton 105 \"命令終了\"")), "1 0");
  EXPECT_EQ(VisibleEnabled(dir / "forces_closed.txt", "0 ForcePalette"), "none");
  EXPECT_EQ(VisibleEnabled(dir / "forces_closed.txt", U8(u8"2 MButton 105 \"命令終了\"")), "1 1");
  // All four generals are posted: no reserve to send out.
  EXPECT_EQ(VisibleEnabled(dir / "forces_closed.txt", U8(u8"2 MButton 103 \"予備出陣\"")), "1 0");
  // The marks: the unit waits for its target (the army's orders wait with it,
  // the forces may be looked at), its own cell outlined in yellow, the targets in red.
  EXPECT_EQ(VisibleEnabled(dir / "targets.txt", U8(u8"2 MButton 105 \"命令終了\"")), "1 0");
  EXPECT_EQ(VisibleEnabled(dir / "targets.txt", U8(u8"2 MButton 100 \"全軍進撃\"")), "1 0");
  EXPECT_EQ(VisibleEnabled(dir / "targets.txt", U8(u8"2 MButton 104 \"戦力一覧\"")), "1 1");
  const Surface before = ReadPng(dir / "turn.png"), marked = ReadPng(dir / "markers.png");
  EXPECT_EQ(on_board(before, kActingMarker), 0);
  EXPECT_GT(on_board(marked, kActingMarker), 150) << "the acting unit's cell";
  EXPECT_GT(on_board(marked, kTargetMarker) - on_board(before, kTargetMarker), 2 * 300) << "two targets";
  int blow = -1;
  for (int i = 0; i < 6 && blow < 0; ++i)
    if (strips(ReadPng(dir / ("blow" + std::to_string(i) + ".png")))) blow = i;
  EXPECT_GE(blow, 0) << "the attack shows both combat strips";
  EXPECT_FALSE(ShowsWindow(dir / "attacked.txt", "0 McComWinT1"));
  // The siege in the battle window: the siege's view, its four commands, and
  // the retreat choice of the castle's corps, then the question of terms.
  EXPECT_TRUE(ShowsWindow(dir / "siege.txt", U8(u8"0 Retreat 0 \"退却選択\"")));
  EXPECT_TRUE(ShowsWindow(dir / "siege.txt", U8(u8"1 BattleClient 0 \"合戦\" 7 66 640 395")));
  // The attacker's commands are shown, and closed to the defending player.
  for (const char8_t* button : {u8"106 \"強襲\"", u8"107 \"内応\"", u8"108 \"包囲\"", u8"109 \"退却\""})
    EXPECT_EQ(VisibleEnabled(dir / "terms.txt", "2 MButton " + U8(button)), "1 0") << U8(button);
  EXPECT_TRUE(ShowsWindow(dir / "terms.txt", "0 McSelectYN"));
  bool fled = false;
  for (int i = 0; i < 10 && !fled; ++i) {
    std::ifstream in(dir / ("fall" + std::to_string(i) + ".txt"));
    for (std::string l; std::getline(in, l) && !fled;) fled = l.find(U8(u8"は城から落ち延びました")) != std::string::npos;
  }
  EXPECT_TRUE(fled) << "the castle has fallen";
  EXPECT_FALSE(ShowsWindow(dir / "after.txt", "0 BattlePalette")) << "the battle is over";
  const fs::path out = ScreenshotFolder();
  auto keep = [&](const fs::path& f, const std::string& name) {
    if (fs::exists(f)) fs::copy_file(f, out / ("field_" + name + ".png"), fs::copy_options::overwrite_existing);
  };
  for (const char* f : {"sally", "forces", "markers", "siege_retreat", "siege"}) keep(dir / (std::string(f) + ".png"), f);
  if (blow >= 0) keep(dir / ("blow" + std::to_string(blow) + ".png"), "attack");
}

// At his first turn the defender drags the battle window down by its caption, 330 pixels:
// its caption and its six buttons stay on the screen, its panel strips do not. He clicks his
// lower unit 3 on the board (row 4 of column 6). The unit's command window, asked for below
// the unit's cell, would reach below the screen: it stands moved up onto the screen's last
// rows, in the same column. He presses its 終了 where it shows, ends his turn by 命令終了,
// and the battle goes on to his next turn.
TEST(FieldBattlePlay, TheCommandWindowUnderTheBattleWindowDraggedDownIsAnsweredOnTheScreen) {
  const TestFolder dir;
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  constexpr int kDrop = 330, kScreenH = 768;
  // Unit 3's cell, row 4 of column 6: its corner 320 + 44 x (row - column) across and
  // 38 + 22 x (row + column) down in the client; the click lands in its hit box.
  constexpr MapPoint kCell{232, 258};
  // The command window (150 x 101) is asked for at the cell's corner + (20, 50).
  constexpr TRect kAsked{TPoint(kX + kCell.x + 20, kY + kDrop + kCell.y + 50), TSize(150, 101)};
  static_assert(kAsked.bottom > kScreenH, "the window asked for reaches below the screen");
  constexpr TRect kPlaced = kAsked.OffsetBy(0, kScreenH - kAsked.bottom);
  // 終了 at (5, 63), 134 x 27 in the window's client, 3 pixels in from its corner.
  constexpr TPoint kEnd{kPlaced.left + 3 + 5 + 67, kPlaced.top + 3 + 63 + 13};
  const std::string script = ToDefendersTurnScript() + "windows before.txt\ndrag BattlePalette 0 " +
                             std::to_string(kDrop) + "\nrun 500\nwindows dragged.txt\n" +
                             ClickIn("BattleClient", {kCell.x + 20, kCell.y + 37}) + U8(u8R"(run 500
windows command.txt
screenshot command_low.png
click )") + std::to_string(kEnd.x) + " " + std::to_string(kEnd.y) + U8(u8R"(
run 500
windows answered.txt
press BattlePalette 105
await BattlePalette 105
windows next.txt
quit
)");
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  const std::optional<TRect> before = ListedRect(dir / "before.txt", "BattlePalette"),
                             dragged = ListedRect(dir / "dragged.txt", "BattlePalette"),
                             client = ListedRect(dir / "dragged.txt", "BattleClient");
  ASSERT_TRUE(before && dragged && client);
  EXPECT_EQ(dragged->TopLeft(), before->TopLeft() + TPoint(0, kDrop)) << "the battle window dragged down";
  EXPECT_EQ(client->TopLeft(), TPoint(kX, kY + kDrop));
  const std::optional<TRect> command = ListedRect(dir / "command.txt", "McComWinT1");
  ASSERT_TRUE(command) << "the unit's command window";
  EXPECT_EQ(*command, kPlaced) << "at " << command->left << ", " << command->top;
  EXPECT_EQ(VisibleEnabled(dir / "command.txt", U8(u8"1 MButton 106 \"終了\"")), "1 1");
  EXPECT_EQ(VisibleEnabled(dir / "answered.txt", "0 McComWinT1"), "none") << "終了 answers it";
  EXPECT_EQ(VisibleEnabled(dir / "answered.txt", U8(u8"2 MButton 105 \"命令終了\"")), "1 1");
  EXPECT_EQ(VisibleEnabled(dir / "next.txt", U8(u8"2 MButton 105 \"命令終了\"")), "1 1") << "his next turn";
  if (fs::exists(dir / "command_low.png"))
    fs::copy_file(dir / "command_low.png", ScreenshotFolder() / "field_command_low.png",
                  fs::copy_options::overwrite_existing);
}

// A player who wants his game back gives the target choice up by a right click on the
// board, a wait that shows nothing and that Escape does not end: the script's unwind does the
// same through the closer the monkey declares, and brings the game back through the rest of
// the battle (the unit's commands ended, the army's orders ended each turn, the siege that
// follows answered) to the player's turn, where the menu's シナリオ保存 can be chosen.
TEST(FieldBattlePlay, AnUnwindGivesTheTargetChoiceUpByARightClickOnTheBoard) {
  const TestFolder dir;
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const std::string script = ToTargetChoiceScript() + U8(u8R"(boxes input
rcloser "siege wait>BattleClient" 300 200
closer McComWinT1 106
closer BattlePalette 105
closer Retreat 103
closer McSelectYN 101
unwind 55532
windows after.txt
quit
)");
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  ASSERT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_EQ(VisibleEnabled(dir / "targets.txt", U8(u8"2 MButton 105 \"命令終了\"")), "1 0") << "the target choice";
  EXPECT_FALSE(ShowsWindow(dir / "after.txt", "0 BattlePalette")) << "the battle is over";
  EXPECT_TRUE(ShowsWindow(dir / "after.txt", "0 TDecoratedMDIFrame")) << "the game goes on";
}

}  // namespace
