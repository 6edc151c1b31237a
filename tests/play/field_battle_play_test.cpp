// A field battle on the real executable: in the first spring the player sends
// the corps of 龍堂 against the castle next to it, whose garrison takes the
// field. The battle window shows the weather's announcement over the field
// where the armies form up, then the board with both sides' pieces between the
// panel strips, and in each combat the two combat strips. The player chooses
// his formation, posts his generals, fires one unit's guns in his turn and at
// the next withdraws his army. Screenshots every 400 ms are looked through for
// each view; the ones found, and the player's windows, are written to
// <build>/screenshots/field_*.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/gfx/dib.h"
#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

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

TEST(FieldBattlePlay, TheBattleWindowShowsTheWeatherTheBoardAndTheCombat) {
  const fs::path dir = fs::temp_directory_path() / ("orvane_field_play_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  std::string script = NewGameScript(420, 320) + ToOperationsScript() + U8(u8R"(press 作戦ｺﾏﾝﾄﾞ 100
run
)") + AttackScript(100, 52, 208, 245) + "windows battle.txt\n";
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
clickin PostBClient 68 63
run 500
clickin PostBClient 195 63
run 500
windows posted.txt
)");
  // The enemy's turn first; at his own, the player clicks his second unit on
  // the panel strip and fires its guns at the enemy in front, then ends the turn.
  shots(42);
  script += U8(u8R"(clickin BattleClient 187 400
run 500
windows command.txt
screenshot command.png
press McComWinT1 102
run 500
screenshot guns.png
press BattlePalette 105
)");
  // At his next turn he withdraws the whole army, and the battle is over.
  shots(9);
  script += U8(u8R"(screenshot turn.png
press BattlePalette 102
run 500
windows retreat.txt
screenshot retreat.png
press McSelectYN 100
)");
  shots(15);
  script += "windows after.txt\nquit\n";
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(ShowsWindow(dir / "battle.txt", U8(u8"0 BattlePalette 0 \"合戦\"")));
  EXPECT_FALSE(ShowsWindow(dir / "posted.txt", "0 PostBPalette")) << "the posting closes with the last general";
  EXPECT_TRUE(ShowsWindow(dir / "command.txt", "0 McComWinT1")) << "the unit's command window";
  EXPECT_TRUE(ShowsWindow(dir / "retreat.txt", "0 McSelectYN")) << "the retreat is asked to be confirmed";
  EXPECT_FALSE(ShowsWindow(dir / "after.txt", "0 BattlePalette")) << "the battle ends with the retreat";
  const fs::path out = fs::path(ORVANE_GAME_DIR).parent_path() / "screenshots";
  fs::create_directories(out);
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
  fs::remove_all(dir);
}

}  // namespace
