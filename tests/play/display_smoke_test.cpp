// The real executable on an X display (Xvfb) with the SDL backend: a capture
// of the display shows the game's window in the Windows 95 look; a second
// start raises the first and exits 0; asked to end, the first closes the
// display and SDL and exits 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/gfx/png.h"
#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

std::string Which(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path p = fs::path(dirs.substr(start, end - start)) / program;
    if (access(p.c_str(), X_OK) == 0) return p.string();
    start = end + 1;
  }
  return "";
}

TEST(Display, TheGameShowsItsWindowOnAnXDisplay) {
  const std::string xvfb = Which("Xvfb"), import = Which("import");
  if (xvfb.empty() || import.empty()) GTEST_SKIP() << "needs Xvfb and ImageMagick's import";
  const TestFolder dir;
  // Appended: GCC 12 warns falsely (-Wrestrict) of a literal put before a temporary string.
  const std::string display = std::string(":").append(std::to_string(50 + getpid() % 200));
  const pid_t x = Spawn({xvfb, display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
  for (int i = 0; i < 100 && !fs::exists(socket); ++i) usleep(50000);
  ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start";

  // Leaks are counted here too: a clean end of the sanitizer build on a bare X server (no
  // session bus, the software GL driver) exits 0.
  const std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                        "XDG_RUNTIME_DIR=" + dir.path().string()};
  const std::vector<std::string> game = {ORVANE_BINARY, "--data", ORVANE_GAME_DIR, "--user",
                                         (dir / "user").string()};
  const pid_t first = Spawn(game, {{}, env, {}});
  sleep(3);
  ASSERT_TRUE(StillRunning(first)) << "the game ended by itself";

  // A second start finds the first, asks it to come forward and ends with 0.
  EXPECT_EQ(WaitFor(Spawn(game, {{}, env, {}}), 20), EXIT_GAME_ENDED);

  // A loaded machine takes a while to draw the window: the display is captured until it
  // shows, for at most half a minute.
  const fs::path png = dir / "capture.png";
  size_t colourCount = 0;
  bool face = false, caption = false;
  for (int attempt = 0; attempt < 30 && !(colourCount > 8 && face && caption); ++attempt) {
    if (attempt > 0) sleep(1);
    const pid_t cap = Spawn({import, "-display", display, "-window", "root", png.string()});
    if (WaitFor(cap, 30) != 0 || !fs::exists(png)) continue;
    const Surface shot = ReadPng(png);
    std::set<uint32_t> colours;
    face = caption = false;
    for (uint32_t p : shot.pixels) {
      colours.insert(p & 0xFFFFFF);
      face |= (p & 0xFFFFFF) == 0xC0C0C0;     // the grey of frames and buttons
      caption |= (p & 0xFFFFFF) == 0x000080;  // the navy of an active caption
    }
    colourCount = colours.size();
  }
  kill(first, SIGTERM);
  const int code = WaitFor(first, 30);
  Stop(x);
  EXPECT_EQ(code, EXIT_GAME_ENDED) << (code == -1 ? "the game did not end within 30 s" : "");
  ASSERT_TRUE(fs::exists(png));
  EXPECT_GT(colourCount, 8u) << "the capture is blank";
  EXPECT_TRUE(face);
  EXPECT_TRUE(caption);
}

}  // namespace
