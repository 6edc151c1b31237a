// A throw-away game folder: a data root and a user root under one temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "support/test_folders.h"

class GameFolderTest : public ::testing::Test {
 protected:
  TestFolder folder;
  // Members are initialised in the order they are declared, so folder must stay above base, and
  // base before data and user.
  std::filesystem::path base = folder.path(), data = base / "data", user = base / "user";

  void SetUp() override {
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(user);
    SetFileRoots(data, user);
  }

  // Runs before the members are destroyed, so no game file is still open when folder goes.
  void TearDown() override { CloseAllGameFiles(); }

  static void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  // A file that cannot be opened reads as an empty string, so a missing and an empty file look
  // alike here.
  static std::string Get(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};
