// The folders of the running test: a folder of its own for the screenshots it leaves to be
// looked at, <build>/screenshots/<Suite>.<Test>/, and a scratch folder under the system's
// temporary folder. Tests run side by side (ctest -j) each write into their own.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// "Suite.Test" of the running test; the '/' of parameterised names becomes '_'.
inline std::string RunningTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside_a_test";
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// <build>/screenshots/<Suite>.<Test>/, made when missing.
inline std::filesystem::path ScreenshotFolder() {
  const std::filesystem::path dir =
      std::filesystem::path(ORVANE_GAME_DIR).parent_path() / "screenshots" / RunningTestName();
  std::filesystem::create_directories(dir);
  return dir;
}

// A fresh, empty folder of the running test under the system's temporary folder, removed
// with the object (write modes a test took away are given back first). When the test has
// failed it is kept, and named on standard error, to be looked at.
class TestFolder {
 public:
  TestFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("orvane_" + RunningTestName() + "_" + std::to_string(::getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    if (::testing::Test::HasFailure()) {
      std::fprintf(stderr, "the test's files are kept in %s\n", path_.c_str());
      return;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

 private:
  std::filesystem::path path_;
};
