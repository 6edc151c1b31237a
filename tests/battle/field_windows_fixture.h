// The field battle's windows on the headless machine: the battle window with
// its board drawn on a canvas in the board's colours, the player's side 0
// with three generals against the enemy's three, and the points on the board
// and in the general panels where a player clicks.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_board.h"
#include "battle/battle_client.h"
#include "field_fixture.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/window_system.h"
#include "support/test_folders.h"
#include "ui/controls.h"
#include "ui/r7bitmap.h"

namespace fw {

// The top-left corner of a cell on the board, in the field view (where its piece is drawn).
inline TPoint cell_corner(int row, int col) { return McAfp::UnitPos(row, col); }
// The top-left corner of a cell's hit box on the board, in the field view.
inline TPoint cell_point(int row, int col, int drop = 0) { return cell_corner(row, col) + TPoint(20, 37 + drop); }
// The middle of general panel item a (its top row at y top).
inline TPoint panel_point(int a, int top) { return {8 + 127 * (a % 4) + 60, top + 68 * (a / 4) + 30}; }

inline bool enabled(const MButton* b) { return b && (b->Attr.Style & WS_DISABLED) == 0; }

// Where a player clicks the close box of a frame, on the screen.
inline TPoint close_box_point(const TWindow& frame) {
  return frame.GetWindowRect().TopLeft() + chrome::CloseBoxRect(frame).TopLeft() + TPoint(3, 3);
}
// A click on the close box of a frame.
inline void close_box(TestDriver& d, const TWindow& frame) { d.Click(close_box_point(frame)); }

// The shown top-level windows of a class.
inline int shown_count(const std::string& cls) {
  int n = 0;
  for (TWindow* t : AllTopLevelWindows()) n += t->IsWindowVisible() && t->GetClassName() == cls;
  return n;
}

class FieldWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path game = ORVANE_GAME_DIR;
    ASSERT_TRUE(fs::exists(game / "GF" / "SZinBg.bmp")) << "no generated content in " << game;
    user_ = fs::temp_directory_path() / ("orvane_field_windows_" + std::to_string(::getpid()));
    fs::create_directories(user_);
    SetFileRoots(game, user_);
    rnd_force({});
    // The player's clan on side 0 with three generals, the enemy with three.
    sf::world();
    sf::group(0, 0, {{100, 20}, {80}, {60}});
    sf::group(1, 0, {{100}, {90}, {70}});
    DW[0].generals = DW[1].generals = 3;
    USR = DW[0].clan;
    K_LEVEL = 1;
    ff::clear_board();
    OpenBattleWindow();
    shots_ = ScreenshotFolder();
  }
  // The battle window at its kept place (BattlePalPos), in its field view, in
  // place of the one open.
  void OpenBattleWindow() {
    frame_.reset();
    frame_ = std::make_unique<BattlePalette>(nullptr, "合戦");
    frame_->Create();
    frame_->ShowWindow(SW_SHOW);
    client_ = static_cast<BattleClient*>(frame_->GetClientWindow());
    client_->sequencer.Stop();
    client_->SetButtonMode(1);
    // A canvas in the board's basic colours, so that screenshots show the field.
    auto* canvas = new R7BitMap(BATTLE_CLIENT_W, BATTLE_CLIENT_H);
    for (int i = 0; i < 8; ++i) canvas->SetPalette(146 + i, kBasicRgb[i].r, kBasicRgb[i].g, kBasicRgb[i].b);
    canvas->EntryBasicPalette();
    client_->canvas = canvas;
    client_->board = new McAfp(nullptr, canvas);
    client_->SetPaintMode(1);
    BattleClientPointer = client_;
  }
  void TearDown() override {
    if (!client_) return;
    EXPECT_EQ(d.Failures(), expectedFailures_);
    frame_.reset();
    BattleClientPointer = nullptr;
    K_LEVEL = 0;
    USR = NONE8;
    BattlePalPos = {};  // a drag of the battle window moves where the next one opens
    rnd_force({});
    std::filesystem::remove_all(user_);
  }
  McAfp& board() { return *client_->board; }
  // A picture of the screen as it stands, <build>/screenshots/<Suite>.<Test>/field_<name>.png.
  void Shot(const std::string& name) {
    client_->Invalidate(false);
    d.Screenshot(shots_ / ("field_" + name + ".png"));
  }

  TestDriver d;
  std::vector<std::string> expectedFailures_;  // what the driver is to report by the end, in order
  std::filesystem::path user_, shots_;
  std::unique_ptr<BattlePalette> frame_;
  BattleClient* client_ = nullptr;
};

}  // namespace fw
