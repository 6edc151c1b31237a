// A throw-away game folder: a data root and a user root under one temporary folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"

class GameFolderTest : public ::testing::Test {
 protected:
  std::filesystem::path base, data, user;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base = std::filesystem::temp_directory_path() /
           ("orvane_files_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(base);
    data = base / "data";
    user = base / "user";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(user);
    SetFileRoots(data, user);
  }

  void TearDown() override {
    CloseAllGameFiles();
    std::filesystem::remove_all(base);
  }

  static void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  static std::string Get(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};
