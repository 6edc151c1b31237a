// A corps organised in the player's first armament turn of a new game, on the
// real executable: a general of a castle's only corps leads a new corps, the
// window is closed with 終了, and the turn's automatic save holds one corps
// more than the save of the same turn played without it. In the policy turn
// that follows, a corps is moved to a castle of the neighbouring province
// picked on the country map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

class OrganisePlay : public ::testing::Test {
 protected:

  // Plays a new game through its first armament turn with the script's steps
  // for that turn and for the policy turn after it; the saves land under
  // UserRootIn(run).
  fs::path Play(const std::string& name, const std::string& armament, const std::string& policy) {
    const fs::path run = dir_ / name;
    const fs::path data = run / "game";
    fs::create_directories(run);
    fs::copy(ORVANE_GAME_DIR, data, fs::copy_options::recursive);
    const std::string script = NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + armament +
                               U8(u8"press 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\n") + policy +
                               U8(u8"press 政略ｺﾏﾝﾄﾞ 112\nrun\nawait 作戦ｺﾏﾝﾄﾞ\nquit\n");
    const GameRun r = RunScript(run, script, data);
    EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
    return run;
  }
  TestFolder dir_;
};

struct Corps {
  unsigned fatigue, castle;
};

// The player's corps records (0..63) filled in a save folder, by record.
std::map<int, Corps> PlayerCorps(const fs::path& folder) {
  const std::vector<GUNDAN_DATA> g = ReadTable<GUNDAN_DATA>(folder / "GUNDAN.BIN");
  std::map<int, Corps> out;
  for (int c = PLAYER_CORPS_FIRST; c <= PLAYER_CORPS_LAST && size_t(c) < g.size(); ++c)
    if (g[c].members[0] != NONE16) out[c] = {g[c].fatigue, g[c].castle};
  return out;
}

// The castle list's first castle, its first corps' second general, the second
// corps' first place; 終了, then the list's own end.
const std::string kOrganise = U8(u8R"(press 軍備ｺﾏﾝﾄﾞ 102
run
expect 城一覧(軍団編成)
)") + ClickIn("CommandListClient", ListRow(0, 100)) + U8(u8R"(run
expect 軍団編成
screenshot organise.png
)") + ClickIn("OrganizeClient", OrganiseRow(0, 1)) + "run\n" + ClickIn("OrganizeClient", OrganiseRow(1, 1)) + U8(u8R"(run
press OrganizePalette 100
run
press 城一覧(軍団編成) 104
run
)");

TEST_F(OrganisePlay, AGeneralLeadsANewCorpsAndTheTurnKeepsIt) {
  const size_t plain = PlayerCorps(UserRootIn(Play("plain", "", "")) / "DP2").size();
  // The list's first corps goes from 甲斐 to 南信濃: the country map's click on
  // the province's first row below the list window moves the castle map there,
  // the click on one of its castles (杉森) asks, and 決定 moves it. The list ends with
  // its own 終了.
  const std::vector<KUNI_DATA> k0 = ReadTable<KUNI_DATA>(ThirdScenario() / "KUNI.BIN");
  constexpr int kBelowTheList = 323;  // the list window covers the country map's rows above
  const fs::path run =
      Play("organised", kOrganise,
           U8(u8"press 政略ｺﾏﾝﾄﾞ 103\nrun\nexpect 軍団一覧(領内移動)\n") + ClickIn("CommandListClient", ListRow(0, 100)) +
               "run\n" + ClickIn("McMainMapClient", ProvincePoint(ProvinceNamed(k0, "南信濃"), ORVANE_GAME_DIR, kBelowTheList)) +
               "run\n" + ClickIn("McSubMapClient", CastleOnMap("杉森", "南信濃")) + U8(u8R"(run
press McSelectYN 100
run
press 軍団一覧(領内移動) 104
run
)"));
  const std::map<int, Corps> organised = PlayerCorps(UserRootIn(run) / "DP2");
  const std::vector<KUNI_DATA> k = ReadTable<KUNI_DATA>(UserRootIn(run) / "DP3" / "KUNI.BIN");
  const int kai = ProvinceNamed(k, "甲斐"), southShinano = ProvinceNamed(k, "南信濃");
  ASSERT_GT(plain, 0u);
  EXPECT_EQ(organised.size(), plain + 1);
  EXPECT_TRUE(fs::exists(run / "organise.png"));

  // The policy turn's save: the same corps, one of them elsewhere and more tired.
  const std::map<int, Corps> moved = PlayerCorps(UserRootIn(run) / "DP3");
  ASSERT_EQ(moved.size(), organised.size());
  int changed = 0;
  for (const auto& [c, before] : organised) {
    ASSERT_TRUE(moved.count(c)) << c;
    const Corps& after = moved.at(c);
    if (after.castle == before.castle) {
      EXPECT_EQ(after.fatigue, before.fatigue) << c;
      continue;
    }
    ++changed;
    EXPECT_GT(after.fatigue, before.fatigue) << c;
    EXPECT_EQ(ProvinceOfCastle(k, int(before.castle)), kai) << c;
    EXPECT_EQ(ProvinceOfCastle(k, int(after.castle)), southShinano) << c;
  }
  EXPECT_EQ(changed, 1);
}

}  // namespace
