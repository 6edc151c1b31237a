// The executable's exit statuses as the README promises them: its list is the program's one
// list, and each status comes out of the real executable, as its number, in a case of each
// of its meanings.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// Status -> meaning, in single spaces, without the list's closing ';' or '.'.
using StatusList = std::map<int, std::string>;

std::string Joined(std::string text, const std::string& more) {
  const size_t start = more.find_first_not_of(' ');
  if (start == std::string::npos) return text;
  return text.empty() ? more.substr(start) : text + ' ' + more.substr(start);
}

// The README's list: the items "- N: meaning" after its heading, a meaning running on over
// the indented lines under it, up to the first blank line after the list.
StatusList ReadmeList(const fs::path& readme) {
  std::ifstream in(readme);
  std::string line;
  while (std::getline(in, line) && line.rfind("The program's exit statuses", 0) != 0) {
  }
  StatusList list;
  int status = -1;
  bool begun = false;
  while (std::getline(in, line)) {
    if (line.empty()) {
      if (begun) break;
      continue;
    }
    begun = true;
    int n = 0, used = 0;
    if (std::sscanf(line.c_str(), "- %d: %n", &n, &used) == 1 && used > 0) {
      status = n;
      list[status] = line.substr(size_t(used));
    } else if (status >= 0 && line.rfind("  ", 0) == 0) {
      list[status] = Joined(list[status], line);
    } else {
      ADD_FAILURE() << "not an item of the list: " << line;
    }
  }
  for (auto& [n, meaning] : list)
    if (!meaning.empty() && (meaning.back() == ';' || meaning.back() == '.')) meaning.pop_back();
  return list;
}

// The header's list: each "NAME = N," with the comment lines above it as its meaning.
StatusList HeaderList(const fs::path& header) {
  std::ifstream in(header);
  StatusList list;
  std::string comment;
  bool inEnum = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("enum ExitStatus", 0) == 0) {
      inEnum = true;
      continue;
    }
    if (!inEnum) continue;
    if (line.rfind("};", 0) == 0) break;
    const size_t slashes = line.find("//");
    if (slashes != std::string::npos && line.find_first_not_of(' ') == slashes) {
      comment = Joined(comment, line.substr(slashes + 2));
      continue;
    }
    char name[64] = {};
    int n = 0;
    if (std::sscanf(line.c_str(), " %63[A-Z_] = %d ,", name, &n) == 2) {
      list[n] = comment;
      comment.clear();
    } else {
      ADD_FAILURE() << "not an enumerator of the list: " << line;
    }
  }
  return list;
}

// The statuses the README promises (its list read by the same reader as the header's), and
// the list the program exits by, agree number by number and word by word.
TEST(ExitStatuses, TheReadmesListIsTheProgramsList) {
  const StatusList readme = ReadmeList(fs::path(ORVANE_SOURCE_DIR) / ".." / "README.md");
  const StatusList header = HeaderList(fs::path(ORVANE_SOURCE_DIR) / "app" / "exit_status.h");
  std::vector<int> numbers;
  for (const auto& [n, meaning] : readme) {
    numbers.push_back(n);
    EXPECT_FALSE(meaning.empty()) << n;
  }
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4})) << "the README's list";
  EXPECT_EQ(readme, header);
}

// A data folder the game cannot run on: the generated one, linked file by file (nothing
// is written into a data folder), without the main window's wallpaper.
fs::path DataWithoutWallpaper(const fs::path& dir) {
  const fs::path data = dir / "game";
  fs::copy(ORVANE_GAME_DIR, data, fs::copy_options::recursive | fs::copy_options::create_hard_links);
  fs::remove(data / "RES" / "BMP0078.BMP");
  return data;
}

const std::string kStopped = U8(u8"unexpected message box \"アプリケーションエラー\": アプリケーションを終了します");

// The game stops on an error it cannot go on from (it cannot build its main window without
// its wallpaper): it says so in its box, then "アプリケーションを終了します", and exits 1.
// Unanswered, the second box is the one the script meets (its failure names it); answered,
// the run ends with nothing more said.
TEST(ExitStatuses, AGameThatStopsOnAnErrorExitsOneAfterItsBox) {
  const TestFolder dir;
  const fs::path data = DataWithoutWallpaper(dir);

  const GameRun answered = RunScript(dir, "answer ok\nanswer ok\n", data);
  EXPECT_EQ(answered.code, 1) << answered.err;
  EXPECT_EQ(answered.err, "");

  const GameRun second = RunScript(dir, "answer ok\n", data);
  EXPECT_EQ(second.code, 1) << second.err;
  EXPECT_NE(second.err.find(kStopped), std::string::npos) << second.err;

  // The same data folder with its wallpaper starts and ends.
  fs::create_hard_link(fs::path(ORVANE_GAME_DIR) / "RES" / "BMP0078.BMP", data / "RES" / "BMP0078.BMP");
  const GameRun whole = RunScript(dir, "run\nexpect StartDlg\npress StartDlg 2\n", data);
  EXPECT_EQ(whole.code, 0) << whole.err;
}

// Each meaning of each status, as a run of the real executable; the number is the README's,
// written out, not taken from the program's list.
TEST(ExitStatuses, EachStatusComesOutOfTheRunsItStandsFor) {
  const TestFolder dir;
  const fs::path game = ORVANE_GAME_DIR;
  std::ofstream(dir / "file") << "in the way";
  const fs::path noWallpaper = DataWithoutWallpaper(dir);
  // A data folder without its scenarios: a new game's first step cannot go on.
  const fs::path noScenarios = dir / "noscenarios";
  fs::copy(ORVANE_GAME_DIR, noScenarios, fs::copy_options::recursive | fs::copy_options::create_hard_links);
  for (const char* s : {"DA", "DB", "DC", "DD", "DE", "DF", "DG"}) fs::remove_all(noScenarios / s);
  auto script = [&](std::string text, fs::path data = ORVANE_GAME_DIR, std::vector<std::string> extra = {}) {
    return [=, &dir] { return RunScript(dir, text, data, extra); };
  };
  // The real window on a display that is not there.
  const auto noDisplay = [&] {
    return RunGame(dir, {"--data", ORVANE_GAME_DIR, "--user", UserRootIn(dir).string()},
                   {"DISPLAY=:" + std::to_string(4000 + getpid() % 1000), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                    "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + dir.path().string()});
  };
  // The save folder held by another running copy: its lock taken here.
  const auto heldFolder = [&] {
    fs::create_directories(UserRootIn(dir));
    const int fd = ::open(UserRootIn(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    GameRun r = RunScript(dir, "answer ok\nquit\n", ORVANE_GAME_DIR);
    ::close(fd);
    return r;
  };
  struct Case {
    const char* what;
    std::function<GameRun()> run;
    int code;
    const char* said;  // a part of what it wrote to standard error
  };
  const Case cases[] = {
      {"the game ended at the start dialog", script("run\nexpect StartDlg\npress StartDlg 2\n"), 0, ""},
      {"the game ended by the script", script("run\nquit\n"), 0, ""},
      {"a script line failed", script(U8(u8"run\nexpect 軍備ｺﾏﾝﾄﾞ\n")), 1, "line 2: no visible window"},
      {"the display could not be opened", noDisplay, 1, "cannot open the display"},
      {"the game stopped on an error", script("answer ok\nanswer ok\n", noWallpaper), 1, ""},
      {"the game stopped on an error in play",
       script("answer cancel\nanswer ok\nrun\nexpect StartDlg\npress StartDlg 101\n", noScenarios), 1, ""},
      {"a bad option", script("quit\n", game, {"--seed", "x"}), 2, "bad seed"},
      {"a bad script", script("run\njump 3 4\n"), 2, "line 2: unknown command"},
      {"no data folder", script("quit\n", dir / "nowhere"), 2, "does not exist"},
      {"a save folder the game cannot use", script("answer ok\nquit\n", game, {"--user", (dir / "file").string()}), 2,
       "is not a folder"},
      {"the save folder belongs to another running copy", heldFolder, 3, "in use by another copy"},
      {"the game ended before the script's last line", script("run\nkey Escape\nrun\nwindows late.txt\n"), 4,
       "the program ended before line 3"},
  };
  for (const Case& c : cases) {
    const GameRun r = c.run();
    EXPECT_EQ(r.code, c.code) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
  }
}

}  // namespace
