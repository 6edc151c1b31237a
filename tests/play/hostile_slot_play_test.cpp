// The executable continuing a game from a first slot spoilt on the disk: the load dialog
// offers the slot as damaged, choosing it shows the load's box, and the player is back
// at the start dialog with nothing hanging and nothing written into the slot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

TEST(HostileSlotPlay, ADamagedFirstSlotIsRefusedAndThePlayerIsBackAtTheStart) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const fs::path dir = fs::temp_directory_path() / ("orvane_hostile_slot_" + std::to_string(getpid()));
  struct Case {
    const char* what;
    std::function<void(const fs::path& slot)> spoil;
    const char* refused;  // what the game's log says it refused
  } cases[] = {
      {"a pipe in place of the summary", [](const fs::path& s) { ASSERT_EQ(::mkfifo((s / "SYSTEM.BIN").c_str(), 0600), 0); },
       "D0\\SYSTEM.BIN: not a regular file"},
      {"an empty slot folder", [](const fs::path&) {}, "D0\\SYSTEM.BIN: missing from the slot"},
      {"a summary cut short", [](const fs::path& s) { std::ofstream(s / "SYSTEM.BIN") << "short"; },
       "D0\\SYSTEM.BIN: 5 bytes, not 16"},
      {"a plain file for the slot",
       [](const fs::path& s) {
         fs::remove(s);
         std::ofstream(s) << "not a folder";
       },
       "D0\\: not a folder"},
  };
  // 続き, the first slot, the box taken with OK; then the start dialog again, left.
  const std::string script = U8(u8R"(run
press StartDlg 102
run
answer ok
press 保存シナリオ 101
run
expect StartDlg
press StartDlg 2
)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    const fs::path slot = UserRootIn(dir) / "D0";
    fs::create_directories(slot);
    c.spoil(slot);
    const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
    EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
    EXPECT_NE(r.err.find(std::string("orvane: load refused: .\\") + c.refused), std::string::npos) << r.err;
  }
  fs::remove_all(dir);
}

}  // namespace
