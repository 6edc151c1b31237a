// The real executable with the SDL backend on SDL's display-less driver: SIGTERM
// and SIGINT at the start dialog end the program as its quit button does, with exit
// code 0, where the default action of the signal would have killed it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class SignalEnd : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvane_signal_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(SignalEnd, AtTheStartDialogTheGameEndsAsByItsQuitButton) {
  const fs::path err = dir_ / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    // A runtime folder of its own: the single-copy rule sees no other game.
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::freopen(err.c_str(), "w", stderr) || chdir(dir_.c_str()) != 0) _exit(120);
    execl(ORVANE_BINARY, ORVANE_BINARY, "--data", ORVANE_GAME_DIR, static_cast<char*>(nullptr));
    _exit(121);
  }
  ASSERT_GT(pid, 0);
  // The game has claimed its single copy, then opens the display and walks to the
  // start dialog, where it waits for the player.
  for (int i = 0; i < 400 && !fs::exists(dir_ / "orvane.sock"); ++i) usleep(50000);
  ASSERT_TRUE(fs::exists(dir_ / "orvane.sock"));
  sleep(2);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended by itself";
  kill(pid, GetParam());
  pid_t ended = 0;
  for (int i = 0; i < 400 && ended == 0; ++i) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) usleep(50000);
  }
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the game did not end within 20 s of the signal";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnd, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
