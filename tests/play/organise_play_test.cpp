// A corps organised in the player's first armament turn of a new game, on the
// real executable: a general of a castle's only corps leads a new corps, the
// window is closed with 終了, and the turn's automatic save holds one corps
// more than the save of the same turn played without it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class OrganisePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvane_organise_play_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The player's corps records (0..63) filled in the automatic save of the
  // armament turn, after the script's own steps in that turn.
  int CorpsAfter(const std::string& turn, const std::string& name) {
    const fs::path run = dir_ / name;
    const fs::path data = run / "game";
    fs::create_directories(run);
    fs::copy(ORVANE_GAME_DIR, data, fs::copy_options::recursive);
    const std::string script = NewGameScript(420, 320) + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + turn +
                               U8(u8"press 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\nquit\n");
    const GameRun r = RunScript(run, script, data);
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream in(UserRootIn(run) / "DP2" / "GUNDAN.BIN", std::ios::binary);
    std::vector<unsigned char> g((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (g.size() < 64 * 16) return -1;
    int filled = 0;
    for (int c = 0; c < 64; ++c) filled += !(g[16 * c] == 0xFF && g[16 * c + 1] == 0xFF);
    return filled;
  }
  fs::path dir_;
};

TEST_F(OrganisePlay, AGeneralLeadsANewCorpsAndTheTurnKeepsIt) {
  const int plain = CorpsAfter("", "plain");
  // The castle list's first castle, its first corps' second general, the
  // second corps' first place; 終了, then the list's own end.
  const int organised = CorpsAfter(U8(u8R"(press 軍備ｺﾏﾝﾄﾞ 102
run
expect 城一覧(軍団編成)
clickin CommandListClient 100 32
run
expect 軍団編成
screenshot organise.png
clickin OrganizeClient 48 58
run
clickin OrganizeClient 48 178
run
press OrganizePalette 100
run
press 城一覧(軍団編成) 104
run
)"), "organised");
  ASSERT_GT(plain, 0);
  EXPECT_EQ(organised, plain + 1);
  EXPECT_TRUE(fs::exists(dir_ / "organised" / "organise.png"));
}

}  // namespace
