// The real executable with the SDL backend on SDL's display-less driver: SIGTERM
// and SIGINT at the start dialog end the program as its quit button does, with exit
// code 0, where the default action of the signal would have killed it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

class SignalEnd : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  }
  TestFolder dir_;
};

TEST_P(SignalEnd, AtTheStartDialogTheGameEndsAsByItsQuitButton) {
  // A runtime folder and a save folder of its own: the single-copy rule and the save
  // folder's lock see no other game.
  const pid_t pid = Spawn({ORVANE_BINARY, "--data", ORVANE_GAME_DIR, "--user", UserRootIn(dir_).string()},
                          {dir_, {"XDG_RUNTIME_DIR=" + dir_.path().string(), "SDL_VIDEODRIVER=dummy",
                                  "SDL_AUDIODRIVER=dummy"},
                           dir_ / "stderr.txt"});
  ASSERT_GT(pid, 0);
  // The game has claimed its single copy, then opens the display and walks to the
  // start dialog, where it waits for the player.
  for (int i = 0; i < 400 && !fs::exists(dir_ / "orvane.sock"); ++i) usleep(50000);
  ASSERT_TRUE(fs::exists(dir_ / "orvane.sock"));
  sleep(2);
  ASSERT_TRUE(StillRunning(pid)) << "the game ended by itself";
  kill(pid, GetParam());
  const int code = WaitFor(pid, 20);
  ASSERT_NE(code, -1) << "the game did not end within 20 s of the signal";
  EXPECT_EQ(code, EXIT_GAME_ENDED) << (code > 128 ? "ended by the signal" : "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
