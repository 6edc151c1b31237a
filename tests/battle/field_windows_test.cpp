// The player's windows of the field battle on the headless machine: the
// formation choice and its preview, the posting of generals, the sortie of a
// reserve, and the player's turn with the command window, the target markers
// and the choice of a target.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/battle_board.h"
#include "battle/field_windows.h"
#include "field_fixture.h"
#include "flow/command.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "ui/controls.h"
#include "ui/r7bitmap.h"
#include "world/queries.h"

namespace {
namespace fs = std::filesystem;
using sf::Member;

// The top-left corner of a cell's hit box on the board, in the field view.
TPoint cell_point(int row, int col, int drop = 0) {
  return {320 + 44 * row - 44 * col + 20, 38 + 22 * row + 22 * col + 37 + drop};
}
// The middle of general panel item a (its top row at y top).
TPoint panel_point(int a, int top) { return {8 + 127 * (a % 4) + 60, top + 68 * (a / 4) + 30}; }

bool enabled(const MButton* b) { return b && (b->Attr.Style & WS_DISABLED) == 0; }

class FieldWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path game = ORVANE_GAME_DIR;
    if (!fs::exists(game / "GF" / "SZinBg.bmp")) GTEST_SKIP() << "no generated content in " << game;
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
    shots_ = game.parent_path() / "screenshots";
    fs::create_directories(shots_);
    BattleClientPointer = client_;
  }
  void TearDown() override {
    if (!client_) return;
    EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
    frame_.reset();
    BattleClientPointer = nullptr;
    K_LEVEL = 0;
    USR = NONE8;
    rnd_force({});
    fs::remove_all(user_);
  }
  McAfp& board() { return *client_->board; }
  // A picture of the screen as it stands, <build>/screenshots/field_<name>.png.
  void Shot(const std::string& name) {
    client_->Invalidate(false);
    d.Screenshot(shots_ / ("field_" + name + ".png"));
  }

  TestDriver d;
  fs::path user_, shots_;
  std::unique_ptr<BattlePalette> frame_;
  BattleClient* client_ = nullptr;
};

// 決定 does nothing until a formation is chosen; "鶴翼の陣" with three
// generals mans units 1, 3 and 2 (rows 2, 4 and 3) and leaves units 0 and 4
// as empty posts in the front column.
TEST_F(FieldWindows, TheFormationIsPreviewedAndChosenWithDecide) {
  board().SetMode(1);
  bool openAfterEarlyDecide = false;
  McAfp::Cell unit1, unit2, unit3, unit0, unit4;
  d.Then([&] { d.Press("SelZin", 105); });
  d.Then([&] {
    openAfterEarlyDecide = d.Expect("SelZin");
    d.Press("SelZin", 100);  // 横陣 first, then the wings
  });
  d.Then([&] { d.Press("SelZin", 101); });
  d.Then([&] {
    unit1 = board().CellAt(0, 2, 6), unit3 = board().CellAt(0, 4, 6), unit2 = board().CellAt(0, 3, 7);
    unit0 = board().CellAt(0, 1, 5), unit4 = board().CellAt(0, 5, 5);
    Shot("formation");
    d.Press("SelZin", 105);
  });
  SelZin zin(client_, 0);
  EXPECT_EQ(zin.Execute(), 1);
  EXPECT_TRUE(openAfterEarlyDecide);
  for (const McAfp::Cell& manned : {unit1, unit2, unit3}) {
    EXPECT_EQ(manned.code, 100);
    EXPECT_EQ(manned.marker, 0);
  }
  EXPECT_EQ(board().CellAt(0, 3, 6).code, -1) << "横陣's post of unit 2 is gone with the new choice";
  for (const McAfp::Cell& empty : {unit0, unit4}) {
    EXPECT_EQ(empty.code, -1);
    EXPECT_EQ(empty.marker, 0);
  }
  for (int r = 1; r <= 5; ++r)
    for (int c = 5; c <= 7; ++c) EXPECT_EQ(board().CellAt(0, r, c).marker, -1) << "the preview goes with 決定";
}

// The posting asks for the manned units 1, 2 and 3 of "魚鱗の陣" in turn; a
// general already posted or an empty panel is not taken; the window closes
// by itself once the last post has its general.
TEST_F(FieldWindows, PostingMansEachPostWithTheGeneralClicked) {
  board().SetMode(1);
  int asked[3] = {-1, -1, -1};
  auto post = [&](int item) { d.ClickIn("PostBClient", panel_point(item, 33)); };
  auto client = [&] { return static_cast<PostBClient*>(d.Find("PostBClient")); };
  d.Then([&] {
    asked[0] = client()->CurrentUnit();
    post(2);  // entry 2 to unit 1
  });
  d.Then([&] {
    asked[1] = client()->CurrentUnit();
    Shot("posting");
    post(2);   // already posted: nothing
  });
  d.Then([&] { post(7); });  // an empty entry: nothing
  d.Then([&] {
    EXPECT_EQ(client()->CurrentUnit(), 2);
    post(0);  // entry 0 to unit 2
  });
  d.Then([&] {
    asked[2] = client()->CurrentUnit();
    post(1);  // entry 1 to unit 3, the last
  });
  PostBPalette w(client_, 0, 2);
  w.Execute();
  EXPECT_EQ(asked[0], 1);
  EXPECT_EQ(asked[1], 2);
  EXPECT_EQ(asked[2], 3);
  // 魚鱗の陣: unit 1 and 3 one column back, unit 2 in the front column.
  EXPECT_EQ(SJM[2][6], 1);
  EXPECT_EQ(SJM[4][6], 3);
  EXPECT_EQ(SJM[3][5], 2);
  EXPECT_EQ(BT[0][1].entry, 2);
  EXPECT_EQ(BT[0][2].entry, 0);
  EXPECT_EQ(BT[0][3].entry, 1);
  for (int e = 0; e < 3; ++e) EXPECT_EQ(BS[0][e].acted, 1);
  EXPECT_TRUE(ff::grid_consistent());
}

// The sortie: the slots an enemy in column 6 blocks and the detached unit in
// fog are refused; the general choice takes only a fresh reserve general.
TEST_F(FieldWindows, TheSortieSendsAFreshReserveGeneralIntoAFreeUnit) {
  ff::put(0, 4, 0, 6, 60);
  ff::put(1, 1, 0, 6, 60);  // blocks units 0, 1 and 2 of the player
  BS[0][1].unit = BS[0][2].unit = UNIT_RESERVE;
  BS[0][1].spirit = 50, BS[0][1].acted = 1;  // acted this round
  BS[0][2].spirit = 40;
  TENKI = TENKI_FOG;
  bool states[6] = {};
  d.Then([&] {
    for (int k = 0; k < 6; ++k) states[k] = enabled(static_cast<FieldWindow*>(d.Find("SelUnitClient"))->Button(100 + k));
    d.Press("SelUnit", 103);  // 第四部隊
  });
  d.Then([&] {
    Shot("general_choice");
    d.ClickIn("SelBClient", panel_point(1, 32));  // has acted: not taken
  });
  d.Then([&] { d.ClickIn("SelBClient", panel_point(0, 32)); });  // in the field: not taken
  d.Then([&] { d.ClickIn("SelBClient", panel_point(2, 32)); });
  client_->UnitClicked();
  EXPECT_FALSE(states[0] || states[1] || states[2]) << "blocked by the enemy in column 6";
  EXPECT_TRUE(states[3]);
  EXPECT_FALSE(states[4]) << "unit 4 is on the field";
  EXPECT_FALSE(states[5]) << "no detached unit in fog";
  EXPECT_EQ(GlobalVariable, 2);
  EXPECT_EQ(SJM[4][7], 3);
  EXPECT_EQ(BT[0][3].entry, 2);
  EXPECT_EQ(BS[0][2].unit, 3);
  EXPECT_EQ(BS[0][2].acted, 1);
  EXPECT_TRUE(ff::grid_consistent());
}

// Closing the general choice without a choice changes nothing and still
// closes the sortie window.
TEST_F(FieldWindows, ASortieWithoutAGeneralChangesNothing) {
  BS[0][0].unit = BS[0][1].unit = BS[0][2].unit = UNIT_RESERVE;
  for (int e = 0; e < 3; ++e) BS[0][e].spirit = 50;
  d.Then([&] { d.Press("SelUnit", 100); });
  d.Then([&] { d.Find("SelBPalette")->CloseWindow(0); });
  client_->UnitClicked();
  EXPECT_EQ(GlobalVariable, -1);
  EXPECT_FALSE(d.Expect("SelUnitClient"));
  for (int k = 0; k < BT_MAX; ++k) EXPECT_FALSE(unit_exists(0, k));
}

// A turn: the player clicks his unit 2, whose three cells in front hold
// enemies. 攻撃 marks the three as targets; a right click gives the command
// window back, 終了 closes it without acting; then 攻撃 again and a click on
// the lower target fights unit 3. 命令終了 ends the turn.
TEST_F(FieldWindows, ThePlayersTurnAttacksTheTargetHeClicks) {
  ff::put(0, 2, 0, 5, 80);
  ff::put(1, 1, 0, 4, 60);
  ff::put(1, 2, 1, 4, 60);
  ff::put(1, 3, 2, 4, 60);
  BS[0][0].soldiers = 100;
  const uint16_t before[3] = {BS[1][0].soldiers, BS[1][1].soldiers, BS[1][2].soldiers};
  std::strcpy(DW[0].name, "味方軍");
  bool buttons[6] = {};
  int acting = -2, targets = 0, afterCancel = -2;
  d.Then([&] { d.Advance(2000); });  // the turn's announcement
  d.Then([&] { d.ClickIn("BattleClient", cell_point(3, 5)); });
  d.Then([&] {
    for (int i = 0; i < 6; ++i) buttons[i] = enabled(static_cast<FieldWindow*>(d.Find("McComWinT1"))->Button(100 + i));
    Shot("command_window");
    d.Press("McComWinT1", 100);
  });
  d.Then([&] {
    acting = board().CellAt(0, 3, 5).marker;
    for (int r : {2, 3, 4}) targets += board().CellAt(0, r, 4).marker == 1;
    Shot("targets");
    d.Click(client_->MapToScreen(cell_point(4, 4)), true);  // cancel
  });
  d.Then([&] {
    afterCancel = board().CellAt(0, 3, 4).marker;
    d.Press("McComWinT1", 106);  // 終了
  });
  d.Then([&] { d.ClickIn("BattleClient", cell_point(3, 5)); });
  d.Then([&] { d.Press("McComWinT1", 100); });
  d.Then([&] { d.ClickIn("BattleClient", cell_point(4, 4)); });
  d.Then([&] { d.Press("BattlePalette", 105); });
  client_->phase_8641(0);
  EXPECT_TRUE(buttons[0]) << "attack";
  EXPECT_TRUE(buttons[1]) << "charge: spirit 80";
  EXPECT_TRUE(buttons[2]) << "guns: the unit has guns and enemies in front";
  EXPECT_FALSE(buttons[3]) << "no advance with an enemy ahead";
  EXPECT_TRUE(buttons[4]) << "fall back";
  EXPECT_FALSE(buttons[5]) << "swap: no reserve";
  EXPECT_EQ(acting, 0);
  EXPECT_EQ(targets, 3);
  EXPECT_EQ(afterCancel, -1) << "the markers go with the cancel";
  EXPECT_EQ(BS[1][0].soldiers, before[0]);
  EXPECT_EQ(BS[1][1].soldiers, before[1]);
  EXPECT_LT(BS[1][2].soldiers, before[2]) << "unit 3 was attacked";
  EXPECT_EQ(COM_END, 0);
  EXPECT_TRUE(ff::grid_consistent());
}

// With every command refused only 終了 can be pressed and the unit does not act.
TEST_F(FieldWindows, AUnitThatHasActedOffersOnlyTheEnd) {
  ff::put(0, 2, 0, 5, 80);
  ff::put(1, 2, 1, 4, 60);
  BS[0][0].acted = 1;
  bool any = true, end = false;
  d.Then([&] {
    auto* w = static_cast<FieldWindow*>(d.Find("McComWinT1"));
    any = false;
    for (int i = 0; i < 6; ++i) any = any || enabled(w->Button(100 + i));
    end = enabled(w->Button(106));
    d.Press("McComWinT1", 106);
  });
  client_->select_butai_com(2);
  EXPECT_FALSE(any);
  EXPECT_TRUE(end);
  EXPECT_EQ(GlobalVariable, -1);
  EXPECT_EQ(BT[0][2].col, 5);
}

}  // namespace
