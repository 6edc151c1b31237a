// The real executable driven by --headless --script: screenshots, the window
// tree, and failures that name the script line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gfx/png.h"

namespace fs = std::filesystem;

namespace {

// Scripts, the tree file and the messages are UTF-8, while this file's narrow
// literals are the game's Shift-JIS: Japanese text here is written u8"".
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

struct Result {
  int code = -1;
  std::string err;
};

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("orvane_play_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game on a script (UTF-8 text as written by hand) with extra options.
  Result Run(const std::string& script, std::vector<std::string> extra = {}) {
    const fs::path file = dir_ / "test.script";
    std::ofstream(file, std::ios::binary) << script;
    std::vector<std::string> args{ORVANE_BINARY, "--headless", "--script", file.string(), "--data",
                                  (dir_ / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const fs::path errFile = dir_ / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
      FILE* e = std::freopen(errFile.c_str(), "w", stderr);
      (void)e;
      if (chdir(dir_.c_str()) != 0) _exit(120);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
  }
  fs::path dir_;
};

TEST_F(ScriptRun, ScreenshotShowsTheFrameWithItsJapaneseTitle) {
  const Result r = Run(
      "# the frame as the program starts\n"
      "run\n" +
      U8(u8"expect Orvane ～Dunmarchの果て～シナリオ集\n") +
      "windows tree.txt\n"
      "screenshot shot.png\n"
      "quit\n",
      {"--screen", "800x600"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Surface shot = ReadPng(dir_ / "shot.png");
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  // The title is 35 bytes in the 16 px face, 8 px a byte from x = 6: white
  // on the navy bar, in its half-width part and its full-width part alike.
  int firstWhite = shot.width, lastWhite = -1, navy = 0;
  for (int y = 4; y < 23; ++y)
    for (int x = 4; x < 700; ++x) {
      if (shot.At(x, y) == 0xFFFFFF) firstWhite = std::min(firstWhite, x), lastWhite = std::max(lastWhite, x);
      navy += shot.At(x, y) == 0x000080;
    }
  EXPECT_GE(firstWhite, 6);
  EXPECT_LE(firstWhite, 8);
  EXPECT_GE(lastWhite, 6 + 33 * 8);
  EXPECT_LE(lastWhite, 6 + 35 * 8);
  EXPECT_GT(navy, 600 * 12);
  std::ifstream tree(dir_ / "tree.txt");
  std::string line;
  std::getline(tree, line);
  EXPECT_EQ(line, U8(u8"0 TFrameWindow 0 \"Orvane ～Dunmarchの果て～シナリオ集\" 0 0 800 600 1 1"));
}

TEST_F(ScriptRun, BadLineIsRefusedBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"run\nscreenshot a.png\njump 3 4\n", "line 3: unknown command \"jump\""},
      {"click 10\n", "line 1: needs 2 numbers"},
      {"run\n\nadvance soon\n", "line 3: \"soon\" is not a number"},
      {"answer maybe\n", "line 1: answer is ok, cancel, yes or no"},
      {"expect \"unclosed\n", "line 1: unclosed quote"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.script);
    EXPECT_NE(r.code, 0) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "a.png"));
  }
}

TEST_F(ScriptRun, FailingCommandStopsTheRunAndNamesItsLine) {
  const Result r = Run(U8(u8"run\nexpect 軍備ｺﾏﾝﾄﾞ\nscreenshot late.png\n"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(U8(u8"line 2: no visible window \"軍備ｺﾏﾝﾄﾞ\"")), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "late.png"));
}

TEST_F(ScriptRun, BadOptionsGetAClearMessage) {
  struct Case {
    std::vector<std::string> extra;
    const char* message;
  };
  const Case cases[] = {
      {{"--screen", "10x10"}, "bad screen size"},
      {{"--screen", "800"}, "bad screen size"},
      {{"--sound"}, "unknown option"},
      {{"--data", "/nonexistent/orvane"}, "does not exist"},
  };
  for (const Case& c : cases) {
    const Result r = Run("quit\n", c.extra);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
