// The executable on the generated content: it starts with its frame hidden,
// walks the step table to the start dialog, and ends from there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class AppStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvane_app_play_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game on the script; returns the exit code, stderr in err_.
  int Run(const std::string& script) {
    const fs::path file = dir_ / "run.script", errFile = dir_ / "stderr.txt";
    std::ofstream(file, std::ios::binary) << script;
    std::vector<std::string> args{ORVANE_BINARY, "--headless", "--script", file.string(), "--data", ORVANE_GAME_DIR};
    const pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen(errFile.c_str(), "w", stderr) || chdir(dir_.c_str()) != 0) _exit(120);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::stringstream ss;
    ss << std::ifstream(errFile).rdbuf();
    err_ = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::vector<std::string> Lines(const fs::path& f) {
    std::vector<std::string> out;
    std::ifstream in(f);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  fs::path dir_;
  std::string err_;
};

TEST_F(AppStart, TheHiddenFrameWaitsBehindTheStartDialog) {
  ASSERT_EQ(Run("run\nexpect StartDlg\nwindows tree.txt\npress StartDlg 2\nrun\n"), 0) << err_;
  const std::vector<std::string> tree = Lines(dir_ / "tree.txt");
  ASSERT_GE(tree.size(), 3u);
  // The frame with the game's title, hidden; its client inside it.
  EXPECT_EQ(tree[0], U8(u8"0 TDecoratedMDIFrame 0 \"Orvane ～Dunmarchの果て～シナリオ集\" 0 0 1024 768 0 1"));
  EXPECT_EQ(tree[1].rfind("1 TR7MDIClient 0 ", 0), 0u) << tree[1];
  bool dialog = false;
  for (const std::string& l : tree)
    dialog |= l.rfind(U8(u8"0 StartDlg 0 \"Orvane ～Dunmarchの果て～  ゲーム開始\""), 0) == 0 && l.back() == '1';
  EXPECT_TRUE(dialog) << tree.size();
}

TEST_F(AppStart, EscapeAtTheStartDialogEndsTheProgram) {
  // After the quit the script's later lines never run: the program has ended.
  ASSERT_EQ(Run("run\nkey Escape\nrun\nwindows late.txt\n"), 0) << err_;
  EXPECT_FALSE(fs::exists(dir_ / "late.txt"));
}

}  // namespace
