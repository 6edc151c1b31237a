// --seed makes a headless game repeatable: the same script with the same seed
// plays the same first turn and leaves the same saved bytes; another seed does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

class SeedScript : public ::testing::Test {
 protected:
  // A new game on the first map clan, its armament turn ended (the automatic save
  // and the computer clans' turns) with a save folder of its own; that folder after.
  Files Play(const std::string& name, const std::string& seed) {
    const fs::path run = dir_ / name;
    fs::create_directories(run);
    const GameRun r = RunScript(run, NewGameScriptIn("南信濃") + U8(u8R"(await 軍備ｺﾏﾝﾄﾞ
press 軍備ｺﾏﾝﾄﾞ 110
run
await 政略ｺﾏﾝﾄﾞ
quit
)"),
                                ORVANE_GAME_DIR, {"--seed", seed, "--user", (run / "user").string()});
    EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
    return ReadTree(run / "user");
  }
  TestFolder dir_;
};

TEST_F(SeedScript, TheSameSeedSavesTheSameBytesAndAnotherSeedDoesNot) {
  const Files first = Play("first", "4321");
  const Files again = Play("again", "4321");
  const Files other = Play("other", "1234");
  ASSERT_FALSE(first.empty()) << "the turn saved nothing";
  ASSERT_EQ(first.size(), again.size());
  for (const auto& [path, bytes] : first) {
    const auto it = again.find(path);
    ASSERT_NE(it, again.end()) << path;
    EXPECT_TRUE(it->second == bytes) << path << " differs between two runs with the same seed";
  }
  EXPECT_NE(first, other) << "the seed changed nothing";
}

}  // namespace
