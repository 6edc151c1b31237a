// Runs the real executable in a folder of its own, as a player's shell would,
// with standard error kept for the test.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A UTF-8 literal as the bytes a script or a window list holds.
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

struct GameRun {
  int code = -1;    // exit code, or 128 + signal
  std::string err;  // what it wrote to standard error
};

// Starts ORVANE_BINARY with args in dir, waits for it to end. env holds "NAME=value" to set
// and "NAME" to unset.
inline GameRun RunGame(const std::filesystem::path& dir, std::vector<std::string> args,
                       const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), ORVANE_BINARY);
  const std::filesystem::path errFile = dir / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(errFile.c_str(), "w", stderr) || chdir(dir.c_str()) != 0) _exit(120);
    for (const std::string& e : env) {
      const size_t eq = e.find('=');
      if (eq == std::string::npos ? unsetenv(e.c_str()) != 0
                                  : setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1) != 0)
        _exit(122);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(121);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  GameRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::stringstream ss;
  ss << std::ifstream(errFile).rdbuf();
  r.err = ss.str();
  return r;
}

// The save folder of a run in dir: never the player's own, never the data root.
inline std::filesystem::path UserRootIn(const std::filesystem::path& dir) { return dir / "user"; }

// The seed of every scripted game unless a test gives its own: a season's questions, events
// and battles then come out the same on every run.
inline constexpr const char* kScriptSeed = "1";

// The headless game on a script (UTF-8, as written by hand) over a data root, saving into
// UserRootIn(dir), from the fixed seed; an option in extra comes later and wins.
inline GameRun RunScript(const std::filesystem::path& dir, const std::string& script,
                         const std::filesystem::path& data, std::vector<std::string> extra = {}) {
  const std::filesystem::path file = dir / "test.script";
  std::ofstream(file, std::ios::binary) << script;
  std::vector<std::string> args{"--headless", "--script", file.string(), "--data",  data.string(),
                                "--user",     UserRootIn(dir).string(), "--seed", kScriptSeed};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGame(dir, args);
}

// From the player's armament turn of a season to his operations turn, the armament and the
// policy turns ended as they come (computer clans, events and battles between them awaited).
inline std::string ToOperationsScript() {
  return U8(u8"await 軍備ｺﾏﾝﾄﾞ\npress 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\n"
            u8"press 政略ｺﾏﾝﾄﾞ 112\nrun\nawait 作戦ｺﾏﾝﾄﾞ\n");
}

// From the start dialog to the player's first armament turn in a new game of the third
// scenario, at the first level, as the clan picked on the province map at (x, y).
inline std::string NewGameScript(int x, int y) {
  std::string s = "run\npress StartDlg 101\nrun\npress NewDataDlg 103\nrun\nclickin McMainMapClient ";
  s += std::to_string(x) + " " + std::to_string(y);
  return s + "\nrun\npress SelDaimyou 101\nrun\npress McSelectYN 100\nrun\npress Level 102\nrun\n";
}

// With the operations turn's list of corps open (作戦ｺﾏﾝﾄﾞ 100, field operations): the
// corps of the list row clicked at (rowX, rowY) is sent against the castle clicked on the
// castle map at (castleX, castleY), the turn ends, and the script waits for the siege.
inline std::string AttackScript(int rowX, int rowY, int castleX, int castleY) {
  auto click = [](const char* window, int x, int y) {
    return std::string("clickin ") + window + ' ' + std::to_string(x) + ' ' + std::to_string(y) + "\nrun\n";
  };
  return click("CommandListClient", rowX, rowY) + click("McSubMapClient", castleX, castleY) +
         U8(u8"press McSelectYN 100\nrun\npress 作戦行動 104\nrun\n"
            u8"press 作戦ｺﾏﾝﾄﾞ 105\nawait 合戦\n");
}

// Whether the list written by a script's `windows` step holds a shown window whose line
// begins with `line` (depth, class, id and title).
inline bool ShowsWindow(const std::filesystem::path& list, const std::string& line) {
  std::ifstream in(list);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(line, 0) == 0 && !l.empty() && l.back() == '1') return true;
  return false;
}
