// The end of the player's turn keeps the phase's automatic save: folder DP2,
// DP3 or DP4 by the phase, none outside the three command phases; a save that
// cannot be written is reported and the turn ends all the same.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "flow/command_fixture.h"
#include "flow/user_turn.h"
#include "platform/files.h"
#include "support/test_world.h"
#include "world/file_access.h"

namespace {

namespace fs = std::filesystem;

class AutoSave : public ct::Commands {
 protected:
  void SetUp() override {
    ct::Commands::SetUp();
    base_ = fs::temp_directory_path() / ("orvane_autosave_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "data");
    fs::create_directories(base_ / "user");
    SetFileRoots(base_ / "data", base_ / "user");
    tw::build_fixture();
    USR = 1;
    // The file layer's warning boxes, as the player would see them.
    set_file_box([](const char* text, const char*, unsigned) {
      ct::record(std::string("box ") + text);
      return IDOK;
    });
  }
  void TearDown() override {
    set_file_box(nullptr);
    fs::remove_all(base_);
    ct::Commands::TearDown();
  }
  fs::path base_;
};

long boxes_shown() {
  return std::count_if(ct::shown.begin(), ct::shown.end(), [](const std::string& s) { return s.rfind("box ", 0) == 0; });
}

TEST_F(AutoSave, EachCommandPhaseEndsIntoItsOwnFolder) {
  const struct {
    uint8_t phase;
    const char* folder;  // nullptr: nothing written
  } cases[] = {{2, "DP2"}, {3, "DP3"}, {4, "DP4"}, {1, nullptr}, {5, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.phase));
    fs::remove_all(base_ / "user");
    fs::create_directories(base_ / "user");
    PHASE = c.phase;
    PHASE_END = 1;
    ct::shown.clear();
    phase_end_command();
    EXPECT_EQ(PHASE_END, 0);
    EXPECT_EQ(RunCommandNo, -1);
    for (const char* f : {"DP2", "DP3", "DP4"}) {
      const bool written = fs::exists(base_ / "user" / f / "SYSTEM.BIN");
      EXPECT_EQ(written, c.folder && std::string(c.folder) == f) << f;
    }
    EXPECT_EQ(boxes_shown(), 0);
  }
}

TEST_F(AutoSave, ASaveThatCannotBeWrittenIsReportedAndTheTurnStillEnds) {
  // The user folder is a plain file: nothing can be written under it.
  fs::remove_all(base_ / "user");
  std::ofstream(base_ / "user") << "not a folder";
  PHASE = 3;
  PHASE_END = 1;
  ct::shown.clear();
  phase_end_command();
  EXPECT_EQ(PHASE_END, 0);
  EXPECT_EQ(RunCommandNo, -1);
  EXPECT_EQ(boxes_shown(), 1) << ::testing::PrintToString(ct::shown);
}

}  // namespace
