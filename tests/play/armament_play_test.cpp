// A new game on the real executable in which the player, in his first
// armament turn, buys guns, recruits, raises a stipend and orders castle works
// from the command palette and the list windows; the turn's automatic save
// shows each of them. The same spring goes on to his operations turn, where a
// corps is sent against a neighbour and the march opens the siege. Writes
// <build>/screenshots/recruiting_list.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
unsigned U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// Record sizes and the fields looked at.
constexpr size_t kKuni = 48, kSiro = 48, kBusyo = 32;
constexpr size_t kRecruitOpen = 36, kGunsBought = 37, kGunsOnSale = 34;
constexpr size_t kCastleLevel = 8, kWorksDone = 38;
constexpr size_t kStipend = 19, kSoldiers = 20, kGuns = 22, kCorps = 24;
constexpr unsigned kHome = 34;         // 丹波, the player's home province, where the turn starts
constexpr unsigned kFirstCastle = 236;  // its first castle of the player's
constexpr unsigned kPlayerCorpsEnd = 64;

TEST(ArmamentPlay, TheFirstSpringRecruitsBuysGunsRaisesAStipendOrdersWorksAndAttacks) {
  const fs::path dir = fs::temp_directory_path() / ("orvane_armament_play_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const fs::path data = dir / "game";
  fs::copy(ORVANE_GAME_DIR, data, fs::copy_options::recursive);
  const fs::path shots = fs::path(ORVANE_GAME_DIR).parent_path() / "screenshots";
  fs::create_directories(shots);
  const fs::path shot = shots / "recruiting_list.png";
  fs::remove(shot);

  // The third scenario, the clan of 丹波, whose province makes guns. In the
  // operations turn the corps of 上原 (the list's second row) marches on 西丘,
  // the castle of the clan next to it on the west.
  const std::string script = NewGameScript(295, 302) + U8(u8R"(await 軍備ｺﾏﾝﾄﾞ
press 軍備ｺﾏﾝﾄﾞ 101
run
clickin CommandListClient 20 30
run
press 武将一覧(鉄砲購入) 102
run
press 軍備ｺﾏﾝﾄﾞ 100
run
clickin CommandListClient 20 50
clickin CommandListClient 20 50
clickin CommandListClient 20 50
clickin CommandListClient 20 70
run
screenshot )") + shot.string() + U8(u8R"(
press 武将一覧(兵の募集) 102
run
press 軍備ｺﾏﾝﾄﾞ 103
run
clickin CommandListClient 20 50
run
press 武将一覧(俸禄加増) 102
run
press 軍備ｺﾏﾝﾄﾞ 108
run
clickin CommandListClient 20 30
run
press 城一覧(城の普請) 102
run
press 軍備ｺﾏﾝﾄﾞ 110
run
await 政略ｺﾏﾝﾄﾞ
press 政略ｺﾏﾝﾄﾞ 112
run
await 作戦ｺﾏﾝﾄﾞ
press 作戦ｺﾏﾝﾄﾞ 100
run
)") + AttackScript(100, 50, 35, 186) + "windows siege.txt\nquit\n";
  const GameRun r = RunScript(dir, script, data);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(shot));

  const fs::path start = data / "DC", saved = UserRootIn(dir) / "DP2";  // the scenario, the turn's save
  const std::vector<uint8_t> k = Bytes(saved / "KUNI.BIN");
  const std::vector<uint8_t> s0 = Bytes(start / "SIROB.BIN"), s = Bytes(saved / "SIROB.BIN");
  const std::vector<uint8_t> b0 = Bytes(start / "BUSYO.BIN"), b = Bytes(saved / "BUSYO.BIN");
  ASSERT_EQ(k.size(), 68 * kKuni);
  ASSERT_EQ(s.size(), 431 * kSiro);
  ASSERT_EQ(b.size(), 1024 * kBusyo);
  ASSERT_EQ(b0.size(), b.size());

  const size_t home = kHome * kKuni;
  EXPECT_EQ(k[home + kRecruitOpen], 1);
  EXPECT_EQ(k[home + kGunsBought], 1);
  EXPECT_EQ(U16(k, home + kGunsOnSale), 0u);  // the one unit on sale went to a general

  const size_t castle = kFirstCastle * kSiro;
  EXPECT_EQ(s[castle + kCastleLevel], s0[castle + kCastleLevel] + 1);
  EXPECT_EQ(s[castle + kWorksDone], 1);

  // The player's generals: four units of recruits, one of guns, one raise of
  // 2 (a clan of level 1); nothing else of theirs changed in the season.
  int soldiers = 0, guns = 0, raised = 0, raise = 0;
  for (size_t g = 0; g < 1024; ++g) {
    const size_t at = g * kBusyo;
    if (U16(b, at + kCorps) >= kPlayerCorpsEnd) continue;
    soldiers += int(U16(b, at + kSoldiers)) - int(U16(b0, at + kSoldiers));
    guns += int(U16(b, at + kGuns)) - int(U16(b0, at + kGuns));
    if (b[at + kStipend] != b0[at + kStipend]) {
      ++raised;
      raise = b[at + kStipend] - b0[at + kStipend];
    }
  }
  EXPECT_EQ(soldiers, 4);
  EXPECT_EQ(guns, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(raise, 2);

  EXPECT_TRUE(ShowsWindow(dir / "siege.txt", U8(u8"0 BattlePalette 0 \"合戦\"")));
  fs::remove_all(dir);
}

}  // namespace
