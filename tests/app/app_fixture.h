// A data root for whole-application tests: the generated content's pictures,
// with or without the parts a case leaves out, and an empty user root.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "flow/main_steps.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/mdi.h"
#include "screen/countrymap.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"

class AppTest : public ::testing::Test {
 protected:
  // Copies the named folders of the generated content into a fresh data root.
  void MakeRoot(std::initializer_list<const char*> folders) {
    namespace fs = std::filesystem;
    const fs::path game = ORVANE_GAME_DIR;
    ASSERT_TRUE(fs::is_directory(game / "RES")) << "the content has not been generated into " << game;
    base_ = fs::temp_directory_path() / ("orvane_app_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    fs::create_directories(base_ / "data");
    fs::create_directories(base_ / "user");
    for (const char* f : folders) fs::copy(game / f, base_ / "data" / f, fs::copy_options::recursive);
    SetFileRoots(base_ / "data", base_ / "user");
    reset_game_state();
  }
  void TearDown() override {
    if (!base_.empty()) std::filesystem::remove_all(base_);
  }
  std::filesystem::path Data() const { return base_ / "data"; }

  // The main screen as the game shows it: a 1000 x 740 frame, its client and
  // the country map (the pictures must be in the data root).
  void OpenMainScreen() {
    auto* client = new TMDIClient;
    frame_ = std::make_unique<TMDIFrame>("main", 0, *client);
    frame_->Attr.X = 0, frame_->Attr.Y = 0, frame_->Attr.W = 1000, frame_->Attr.H = 740;
    new McMainMap(*client);
    frame_->Create();
    MainWin = client;
    driver.Run();
  }
  void CloseMainScreen() {
    frame_.reset();
    MainWin = nullptr;
  }

  TestDriver driver;
  std::filesystem::path base_;
  std::unique_ptr<TMDIFrame> frame_;
};
