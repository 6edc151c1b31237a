// The player's windows of the field battle on the headless machine: the
// formation choice and its preview, the posting of generals, the sortie of a
// reserve, the list of both sides' forces, and the player's turn with the
// command window, the target markers, the choice of a target and the choice
// of the general who takes over a unit; and that each of these windows,
// wherever it is dragged, takes the input beneath it while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/battle_board.h"
#include "battle/field_view.h"
#include "battle/field_windows.h"
#include "field_windows_fixture.h"
#include "flow/command.h"
#include "platform/app.h"
#include "platform/headless/headless.h"
#include "platform/window_system.h"
#include "support/text_fit.h"
#include "support/window_drag.h"
#include "ui/bitmap8.h"
#include "ui/controls.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"

namespace {
using namespace fw;
using sf::Member;

// A name of his own for the general of BS entry `entry` of the side.
void rename(int side, int entry, const char* given) { tw::set_name(B[sf::gen(side, entry)].given, given); }

// The run of pixels of colour c on row y of s, from x to the right.
int run_at(const Surface& s, int x, int y, TColor c) {
  int n = 0;
  while (x + n < s.width && s.At(x + n, y) == c.Pixel()) ++n;
  return n;
}

// s shows text at p in the font given: every pixel of the text's ink is of colour c.
::testing::AssertionResult shows_text(const Surface& s, TPoint p, const std::string& text, TColor c,
                                      const TFont& font = PanelFont()) {
  Surface alone(int(text.size()) * font.CellWidth() + 4, font.GetHeight() + 4);
  {
    TDC dc(alone);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::White);
    dc.TextOut(0, 0, text.c_str());
  }
  const textfit::Ink ink = textfit::InkOf(alone, alone.Bounds(), 0xFFFFFF);
  if (ink.points.empty()) return ::testing::AssertionFailure() << "no ink for the text";
  for (const TPoint& q : ink.points) {
    const int x = p.x + ink.box.left + q.x, y = p.y + ink.box.top + q.y;
    if (x < 0 || y < 0 || x >= s.width || y >= s.height || s.At(x, y) != c.Pixel())
      return ::testing::AssertionFailure() << "the text is not there: pixel " << x << "," << y;
  }
  return ::testing::AssertionSuccess();
}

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

// The player's turn ends when he gives 命令終了; a turn that nothing can
// answer any more (no input will ever come) ends at once, its wait named,
// rather than waiting again for ever. A wait begun again after that is the
// fault: the row says so and quits the program, which ends any wait.
TEST_F(FieldWindows, ATurnNothingCanAnswerEndsAtOnce) {
  d.OnFailure([&](const std::string& what) {
    if (d.Failures().size() < 2) return;
    ADD_FAILURE() << "the turn waited again after nothing could answer it: " << what;
    PostQuitMessage(0);
  });
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "命令終了 given" : "nothing to answer it");
    OpenBattleWindow();
    ff::clear_board();
    ff::put(0, 2, 0, 5, 80);
    ff::put(1, 2, 0, 0, 60);
    d.Then([&] { d.Advance(2000); });  // the turn's announcement
    if (answered) d.Then([&] { d.Press("BattlePalette", 105); });
    bool ended = false;
    try {
      client_->phase_8641(0);
    } catch (const std::runtime_error&) {
      ended = true;
    }
    EXPECT_EQ(ended, !answered);
    EXPECT_EQ(COM_END, answered ? 0 : 1);
  }
  ClearQuit();
  expectedFailures_ = {"the modal loop of \"siege wait\" ((anonymous namespace)::SiegeWaiter) waits for input that never comes"};
}

// While his unit 2 waits for its target among three enemies, the army waits
// too: none of its orders can move the target away, send out a reserve, end
// the turn or withdraw the army under the choice, each of them pressed is
// refused. Only 戦力一覧 opens, and the choice goes on after it. A click on
// his own unit 4 (free to advance, below the targets) is no target, however
// the board was drawn meanwhile: the attack lands on the target he clicks,
// never on the enemy's unit 4 far off in the same row.
TEST_F(FieldWindows, TheArmyWaitsWhileAUnitChoosesItsTarget) {
  sf::group(1, 1, {{70}});  // entry 4 leads the enemy's unit 4
  // 全軍進撃, 全軍後退, 全軍退却, 予備出陣, 戦力一覧, 命令終了
  for (const int id : {100, 101, 102, 103, 104, 105}) {
    SCOPED_TRACE("button " + std::to_string(id));
    ff::clear_board();
    for (auto& side : BS)
      for (BS_DATA& e : side) e.acted = 0;
    ff::put(0, 2, 0, 5, 80);
    ff::put(0, 4, 1, 6, 80);  // free to advance
    BS[0][2].unit = UNIT_RESERVE, BS[0][2].spirit = 50;  // a fresh reserve and a free post
    for (int unit : {1, 2, 3}) ff::put(1, unit, unit - 1, 4, 60);
    ff::put(1, 4, 4, 0, 60);
    for (int e : {0, 1, 2}) BS[1][e].soldiers = 100;
    BS[1][4].soldiers = 70;
    client_->move_all_butai(1);
    COM_END = 1;
    bool during[6] = {}, later[6] = {};
    bool listOpened = false, asked = false;
    int marked = 0;
    d.Then([&] { d.Press("McComWinT1", 100); });
    d.Then([&] {
      for (int i = 0; i < 6; ++i) during[i] = enabled(client_->button(100 + i));
      d.Press("BattlePalette", id);
    });
    d.Then([&] {
      listOpened = d.Expect("ForcePalette");
      asked = d.Expect("McSelectYN") || d.Expect("SelUnit");
      if (listOpened) close_box(d, *d.Find("ForcePalette"));
    });
    d.Then([&] { d.ClickIn("BattleClient", cell_point(5, 6)); });  // his own unit 4
    d.Then([&] {
      for (int r : {2, 3, 4}) marked += board().CellAt(0, r, 4).marker == 1;
      for (int i = 0; i < 6; ++i) later[i] = enabled(client_->button(100 + i));
      d.ClickIn("BattleClient", cell_point(4, 4));  // the enemy's unit 3
    });
    client_->select_butai_com(2);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(during[i], i == 4) << "button " << 100 + i << " during the choice";
      EXPECT_EQ(later[i], i == 4) << "button " << 100 + i << " after the press";
      EXPECT_FALSE(enabled(client_->button(100 + i))) << "button " << 100 + i << " after the choice";
    }
    EXPECT_EQ(listOpened, id == 104);
    EXPECT_FALSE(asked);
    EXPECT_EQ(marked, 3) << "the choice still waits, its targets marked";
    EXPECT_FALSE(d.Expect("McComWinT1"));
    EXPECT_LT(BS[1][2].soldiers, 100) << "the enemy's unit 3 was attacked";
    EXPECT_EQ(BS[1][0].soldiers, 100);
    EXPECT_EQ(BS[1][1].soldiers, 100);
    EXPECT_EQ(BS[1][4].soldiers, 70) << "the enemy's unit 4 is out of reach";
    EXPECT_EQ(BT[0][2].col, 5);
    EXPECT_EQ(BT[0][4].col, 6) << "the army stood still";
    EXPECT_EQ(BS[0][2].unit, UNIT_RESERVE) << "no reserve went out";
    EXPECT_EQ(COM_END, 1) << "the turn goes on";
    EXPECT_EQ(K_STATUS, KS_FIELD) << "no withdrawal";
    EXPECT_TRUE(ff::grid_consistent());
  }
}

// The panel strips: five unit panels side by side, each as wide as its
// picture, the enemy's at the top and the player's at the bottom. A click
// picks the unit whose panel is drawn under it, from the first pixel of the
// panel to its last; past the fifth panel there is none.
TEST_F(FieldWindows, APanelClickPicksThePanelDrawnThere) {
  sf::group(0, 1, {{50}, {50}});
  sf::group(1, 1, {{50}, {50}});
  const int entries[FRONT_UNITS] = {0, 1, 2, 4, 5};
  for (int k = 0; k < FRONT_UNITS; ++k) {
    ff::put(0, k, entries[k], 7, 50);
    ff::put(1, k, entries[k], 0, 50);
  }
  client_->draw_field();
  const int w = unit_panel_width();
  ASSERT_EQ(w, 127);
  struct Edge {
    int x, unit;  // -1: no unit
  };
  const Edge edges[] = {{0, 0},   {126, 0}, {127, 1}, {253, 1}, {254, 2}, {380, 2}, {381, 3},
                        {507, 3}, {508, 4}, {634, 4}, {635, -1}, {639, -1}};
  for (const Edge& e : edges) {
    EXPECT_EQ(client_->clicked_unit({e.x, 10}), e.unit < 0 ? BT_NONE : unit_code(1, e.unit)) << "top, x " << e.x;
    EXPECT_EQ(client_->clicked_unit({e.x, 420}), e.unit < 0 ? BT_NONE : unit_code(0, e.unit)) << "bottom, x " << e.x;
  }
}

// A unit's panel asked to be repainted is repainted from its first pixel to
// its last, and its neighbours' are left alone.
TEST_F(FieldWindows, APanelRepaintCoversThatPanelAlone) {
  constexpr uint32_t kStale = 0x123456;
  const TRect inWindow = client_->ClientRectInWindow();
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < FRONT_UNITS; ++k) {
      SCOPED_TRACE("side " + std::to_string(side) + " unit " + std::to_string(k));
      d.Run();
      const int y = side == 1 ? 10 : 380, first = 127 * k, last = first + 126;
      Surface& s = client_->GetSurface();
      for (int x : {first - 1, first, last, last + 1})
        if (x >= 0) s.Set(inWindow.left + x, inWindow.top + y, kStale);
      client_->xor_butai_panel(unit_code(side, k));
      d.Run();
      auto at = [&](int x) { return s.At(inWindow.left + x, inWindow.top + y); };
      EXPECT_NE(at(first), kStale) << "its first pixel";
      EXPECT_NE(at(last), kStale) << "its last pixel";
      if (k > 0) {
        EXPECT_EQ(at(first - 1), kStale) << "the panel to its left";
      }
      EXPECT_EQ(at(last + 1), kStale) << "the panel to its right, or the strip's end";
    }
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

// 戦力一覧 lists the twelve entries of each side: the enemy's in the upper
// three rows from (16, 28), the player's in the lower ones from (16, 256),
// 127 x 68 pixels apart. Each panel shows the general's name and what he
// leads by, his soldiers and guns in bars (one pixel per 50 men or guns, from
// the first pixel) and in tens of men, and his spirit over its ceiling; an
// empty entry leaves the background bare. The list hides nothing in fog: the
// enemy's unit 2, out of sight on the board then, is listed as on a clear
// day. The window has no input of its own, closes with its close box, and
// leaves the battle as it was.
TEST_F(FieldWindows, TheForceListShowsBothSidesAndChangesNothing) {
  const std::unique_ptr<BitMap8> bg(LoadPattern(".\\GF\\CmnBg.bmp", nullptr));
  ASSERT_NE(bg, nullptr);
  CommonBg = bg.get();
  const std::shared_ptr<void> unset(nullptr, [](void*) { CommonBg = nullptr; });
  ff::put(0, 2, 0, 5, 80);  // 100 soldiers, 20 guns
  ff::put(1, 2, 0, 3, 60);  // 100 soldiers, no guns
  sf::group(1, 1, {{250, 40}});
  ff::put(1, 5, 4, 2, 90);  // the enemy's detached unit
  BS[1][4].spirit = 60, BS[1][4].acted = 1;
  BS[0][2].spirit = BS[0][2].spirit_max = 45;
  rename(0, 0, "一郎"), rename(0, 2, "三郎"), rename(1, 0, "四郎"), rename(1, 4, "五郎");
  char own0[40], enemy0[40], enemy4[40], own2[40];
  busyo_name(0, 0, own0, sizeof own0);
  busyo_name(1, 0, enemy0, sizeof enemy0);
  busyo_name(1, 4, enemy4, sizeof enemy4);
  busyo_name(0, 2, own2, sizeof own2);
  struct Shown {
    const char* who;
    TPoint at;                  // the panel's corner in the window
    int soldiers, guns;         // the bars' pixels
    int spirit, spiritMax;      // yellow pixels, then red to the ceiling
    std::string name;           // in white, or in light red for one who has acted
    bool acted;
    const char* counts;
  };
  char line[80];
  auto name_line = [&](const char* name, const char* unit) {
    std::snprintf(line, sizeof line, "%14s %2s", name, unit);
    return std::string(line);
  };
  const Shown shown[] = {
      {"enemy entry 0 leading unit 2", {16, 28}, 21, 0, 21, 21, name_line(enemy0, "参"), false, "兵士1000  鉄砲   0"},
      {"enemy entry 4, the detached unit", {16, 96}, 51, 9, 21, 31, name_line(enemy4, "別"), true,
       "兵士2500  鉄砲 400"},
      {"own entry 0 leading unit 2", {16, 256}, 21, 5, 27, 27, name_line(own0, "参"), false, "兵士1000  鉄砲 200"},
      {"own entry 2 in reserve", {270, 256}, 13, 0, 16, 16, name_line(own2, "予"), false, "兵士 600  鉄砲   0"},
  };
  const TPoint empty[] = {{397, 28}, {143, 96}, {397, 164}, {397, 256}, {16, 324}, {397, 392}};
  const TColor lightRed{255, 0, 0}, lightGreen{0, 255, 0}, lightCyan{0, 255, 255}, lightYellow{255, 255, 0};

  struct Weather {
    const char* name;
    uint8_t tenki;
  };
  // Fog first: within a battle fog may lift, but never comes down.
  for (const Weather& w : {Weather{"fog", TENKI_FOG}, Weather{"clear", TENKI_FAIR}}) {
    SCOPED_TRACE(w.name);
    TENKI = w.tenki;
    client_->move_all_butai(1);
    client_->EnableAllUnitCmdBtn();
    client_->Invalidate(false);
    d.Run();
    EXPECT_EQ(board().CellAt(0, 3, 3).code, w.tenki == TENKI_FOG ? -1 : unit_code(1, 2));
    BS_DATA bs[2][BS_MAX];
    BT_DATA bt[2][BT_MAX];
    uint8_t sjm[SJM_ROWS][SJM_COLS];
    std::memcpy(bs, BS, sizeof bs);
    std::memcpy(bt, BT, sizeof bt);
    std::memcpy(sjm, SJM, sizeof sjm);
    const Surface field = client_->GetSurface();
    bool buttonsWhileOpen = true, openAfterClick = false, whole = false;
    TRect frameRect, clientRect;
    Surface painted;
    d.Then([&] {
      TWindow* frame = d.Find("ForcePalette");
      ASSERT_NE(frame, nullptr);
      whole = textfit::CaptionShowsWhole(*frame);
      frameRect = frame->GetWindowRect();
      clientRect = d.Find("ForceClient")->GetClientRect();
      painted = d.Find("ForceClient")->GetSurface();
      buttonsWhileOpen = false;
      for (int id = 100; id <= 105; ++id) buttonsWhileOpen = buttonsWhileOpen || enabled(client_->button(id));
      d.ClickIn("ForceClient", {16 + 60, 256 + 30});  // on the player's first panel
    });
    d.Then([&] {
      openAfterClick = d.Expect("ForcePalette");
      if (w.tenki == TENKI_FOG) d.Screenshot(shots_ / "field_force_list.png");
      close_box(d, *d.Find("ForcePalette"));
    });
    ASSERT_TRUE(d.Press("BattlePalette", 104));

    EXPECT_TRUE(whole);
    EXPECT_EQ(clientRect.Width(), 540);
    EXPECT_EQ(clientRect.Height(), 480);
    const TRect battle = client_->GetWindowRect();
    EXPECT_NEAR(frameRect.left + frameRect.right, battle.left + battle.right, 1) << "centred across";
    // Down, centred as far as the screen lets it: taller than the room above the
    // battle's middle, the list comes down to the screen's top.
    EXPECT_NEAR(frameRect.top, std::max(0, (battle.top + battle.bottom - frameRect.Height()) / 2), 1)
        << "centred down, on the screen";
    EXPECT_FALSE(buttonsWhileOpen) << "the battle's buttons wait while the list is open";
    EXPECT_TRUE(openAfterClick) << "a click in the list does nothing";
    EXPECT_FALSE(d.Expect("ForcePalette"));
    EXPECT_TRUE(enabled(client_->button(104)));

    ASSERT_EQ(painted.width, 540);
    ASSERT_EQ(painted.height, 480);
    Surface bare(540, 480);
    {
      TDC dc(bare);
      dc.FillRect(bare.Bounds(), TColor(128, 128, 128));
      DisplayCommonBg(dc, bare.Bounds());
    }
    for (const Shown& p : shown) {
      SCOPED_TRACE(p.who);
      const int x = p.at.x, y = p.at.y;
      EXPECT_EQ(run_at(painted, x + 9, y + 22, lightGreen), p.soldiers);
      EXPECT_EQ(run_at(painted, x + 9, y + 27, lightCyan), p.guns);
      EXPECT_EQ(run_at(painted, x + 9, y + 32, lightYellow), p.spirit);
      EXPECT_EQ(run_at(painted, x + 9 + p.spirit, y + 32, lightRed), p.spiritMax - p.spirit);
      EXPECT_TRUE(shows_text(painted, {x + 8, y + 7}, p.name, p.acted ? lightRed : TColor::White));
      EXPECT_TRUE(shows_text(painted, {x + 8, y + 50}, p.counts, TColor::Black));
    }
    for (const TPoint& at : empty) {
      const TRect r{at.x, at.y, at.x + 127, at.y + 68};
      EXPECT_EQ(textfit::Part(painted, r).pixels, textfit::Part(bare, r).pixels) << "entry at " << at.x << "," << at.y;
    }

    EXPECT_EQ(std::memcmp(bs, BS, sizeof bs), 0);
    EXPECT_EQ(std::memcmp(bt, BT, sizeof bt), 0);
    EXPECT_EQ(std::memcmp(sjm, SJM, sizeof sjm), 0);
    EXPECT_EQ(WIN_COL, 1);
    client_->Invalidate(false);
    d.Run();
    EXPECT_EQ(client_->GetSurface().pixels, field.pixels) << "the board and the panels are as they were";
  }
}

// 交替 of the player's unit 2: he is asked who takes over, among the fresh
// reserve generals; one on the field or one beaten (no spirit) is not taken.
// The one he picks goes in even if another has more spirit; the unit steps
// one column back with him and the general it had goes into the reserve,
// both counted as having acted. Closing the choice swaps nobody, and the unit
// may still act this turn.
TEST_F(FieldWindows, ThePlayerPicksWhoTakesOverHisUnit) {
  BS[0][1].spirit = BS[0][1].spirit_max = 50;
  BS[0][2].spirit = BS[0][2].spirit_max = 70;
  sf::group(0, 1, {{40}}, 0);  // entry 4: in the reserve, beaten
  rename(0, 0, "一郎"), rename(0, 1, "次郎");
  BS_DATA bs[BS_MAX];
  std::memcpy(bs, BS[0], sizeof bs);
  struct Case {
    const char* name;
    int pick;  // the panel clicked last, -1: the close box
    int leader, col;
  };
  const Case cases[] = {
      {"the weaker of two picked", 1, 1, 6},
      {"the choice closed", -1, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memcpy(BS[0], bs, sizeof bs);
    ff::clear_board();
    ff::put(0, 2, 0, 5, 80);
    ff::put(1, 2, 0, 2, 60);  // far off: nothing in front
    client_->move_all_butai(1);
    bool swapOffered = false, asked = false, openAfterIgnored = false;
    d.Then([&] {
      swapOffered = enabled(static_cast<FieldWindow*>(d.Find("McComWinT1"))->Button(105));
      d.Press("McComWinT1", 105);
    });
    d.Then([&] {
      const Surface& face = d.Find("SelBClient")->GetSurface();
      asked = shows_text(face, {144, 8}, "交替する武将を選んで下さい", TColor::White, TFont(kFaceFixedGothic, 20));
      d.ClickIn("SelBClient", panel_point(0, 32));  // on the field
    });
    d.Then([&] { d.ClickIn("SelBClient", panel_point(4, 32)); });  // beaten
    d.Then([&] {
      openAfterIgnored = d.Expect("SelBClient");
      if (c.pick < 0)
        close_box(d, *d.Find("SelBPalette"));
      else
        d.ClickIn("SelBClient", panel_point(c.pick, 32));
    });
    client_->select_butai_com(2);
    EXPECT_TRUE(swapOffered);
    EXPECT_TRUE(asked) << "the question of the swap";
    EXPECT_TRUE(openAfterIgnored);
    EXPECT_FALSE(d.Expect("McComWinT1")) << "the unit's choice is over";
    EXPECT_EQ(BT[0][2].entry, c.leader);
    EXPECT_EQ(BT[0][2].row, 3);
    EXPECT_EQ(BT[0][2].col, c.col);
    EXPECT_EQ(SJM[3][c.col], 2);
    EXPECT_EQ(board().CellAt(0, 3, c.col).code, 2) << "the piece stands where the unit is";
    EXPECT_EQ(board().CellAt(0, 3, c.col == 6 ? 5 : 6).code, -1);
    EXPECT_TRUE(ff::grid_consistent());
    const bool swapped = c.pick >= 0;
    EXPECT_EQ(BS[0][0].unit, swapped ? UNIT_RESERVE : 2);
    EXPECT_EQ(BS[0][0].acted, swapped ? 1 : 0);
    if (swapped) {
      EXPECT_EQ(BS[0][1].unit, 2);
      EXPECT_EQ(BS[0][1].acted, 1);
      char name[40];
      busyo_name(0, 1, name, sizeof name);
      EXPECT_STREQ(client_->panel_text[7].text[0], name) << "the unit's panel names its new general";
      EXPECT_EQ(client_->panel_text[7].color, kPanelInkLightRed);
    } else {
      EXPECT_EQ(std::memcmp(&BS[0][1], &bs[1], sizeof(BS_DATA) * (BS_MAX - 1)), 0) << "nobody else moved";
    }
    EXPECT_EQ(BS[0][2].unit, UNIT_RESERVE) << "the stronger reserve stays out";
    EXPECT_EQ(BS[0][2].acted, 0);
    EXPECT_EQ(BS[0][4].unit, UNIT_RESERVE);
  }
}

// The computer's swap asks nobody (a window would leave the driver waiting):
// its fresh reserve general with the most spirit, the first of equals, takes
// over, and the unit steps one column back towards its own edge. With nobody
// fresh in reserve nothing changes.
TEST_F(FieldWindows, TheComputerSendsItsStrongestFreshReserve) {
  sf::group(1, 1, {{50}, {50}});  // entries 4 and 5
  struct Case {
    const char* name;
    int16_t spirit[3];  // entries 1, 4, 5
    uint8_t acted[3];
    int leader;         // -1: no swap
  };
  const Case cases[] = {
      {"the most spirit", {40, 75, 60}, {0, 0, 0}, 4},
      {"the first of equals", {75, 75, 60}, {0, 0, 0}, 1},
      {"one who has acted is passed over", {40, 30, 90}, {0, 0, 1}, 1},
      {"a beaten one is passed over", {0, 20, 0}, {0, 0, 0}, 4},
      {"nobody fresh", {0, 50, 60}, {0, 1, 1}, -1},
  };
  const int entries[3] = {1, 4, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ff::clear_board();
    ff::put(1, 2, 0, 3, 60);
    ff::put(0, 2, 0, 6, 80);
    BS[1][0].acted = 0;
    for (int i = 0; i < 3; ++i) {
      BS_DATA& e = BS[1][entries[i]];
      e.unit = UNIT_RESERVE, e.spirit = e.spirit_max = c.spirit[i], e.acted = c.acted[i];
    }
    client_->run_but_com2(1, 2, 0, 2, UC_SWAP);
    const bool swapped = c.leader >= 0;
    EXPECT_EQ(BT[1][2].entry, swapped ? c.leader : 0);
    EXPECT_EQ(BT[1][2].col, swapped ? 2 : 3);
    EXPECT_EQ(BS[1][0].unit, swapped ? UNIT_RESERVE : 2);
    EXPECT_EQ(BS[1][0].acted, swapped ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
      const int e = entries[i];
      EXPECT_EQ(BS[1][e].unit, e == c.leader ? 2 : UNIT_RESERVE) << "entry " << e;
      EXPECT_EQ(BS[1][e].acted, e == c.leader ? 1 : c.acted[i]) << "entry " << e;
    }
    EXPECT_TRUE(ff::grid_consistent());
  }
}

// Each modal window of the field battle, dragged aside by its caption where
// it has one (else left where it stands), then a press on the battle window
// beneath it where it no longer covers: the press is refused with a beep, the
// window stays the one that runs, nothing opens and no order starts, and the
// press is not kept to act once the window has shut: no command window of
// the unit pressed opens afterwards and no target is taken. The player's
// unit 2 faces three enemies (units 1..3, column 4), his unit 3 stands free
// behind, and a fresh general waits in the reserve.
TEST_F(FieldWindows, AModalWindowTakesThePressBeneathItWhereverItIsDragged) {
  enum Run { kTurn, kUnitCommand, kFormation, kPosting };
  using Steps = std::vector<std::function<void()>>;
  const TPoint ownUnit3Cell = cell_point(4, 6), ownUnit3Panel{381 + 60, 400}, enemyUnit3Cell = cell_point(4, 4);
  const TPoint enemyPanel0{60, 20};
  struct Case {
    const char* name;
    Run run;
    Steps open;       // the steps that bring the window up
    const char* window;
    bool captioned;   // dragged by its caption; else pressed beside it
    TPoint beneath;   // the battle client's point pressed
    Steps shut;       // the steps that shut it without a choice
    Steps finish;     // what the run waits for after that
  };
  auto press = [&](const char* w, int id) { return [this, w, id] { d.Press(w, id); }; };
  auto box = [&](const char* w) { return [this, w] { close_box(d, *d.Find(w)); }; };
  auto post = [&](int item) { return [this, item] { d.ClickIn("PostBClient", panel_point(item, 33)); }; };
  auto announced = [&] { d.Advance(2000); };
  const Case cases[] = {
      {"the sortie window", kTurn, {announced, press("BattlePalette", 103)}, "SelUnit", true, ownUnit3Cell,
       {press("SelUnit", 100), box("SelBPalette")}, {press("BattlePalette", 105)}},
      {"the general choice of a sortie", kTurn, {announced, press("BattlePalette", 103), press("SelUnit", 100)},
       "SelBPalette", true, ownUnit3Cell, {box("SelBPalette")}, {press("BattlePalette", 105)}},
      {"the force list", kTurn, {announced, press("BattlePalette", 104)}, "ForcePalette", true, ownUnit3Panel,
       {box("ForcePalette")}, {press("BattlePalette", 105)}},
      {"the force list over a target choice", kUnitCommand,
       {press("McComWinT1", 100), press("BattlePalette", 104)}, "ForcePalette", true, enemyUnit3Cell,
       {box("ForcePalette")},
       {[this] { d.Click(client_->MapToScreen(cell_point(4, 4)), true); }, press("McComWinT1", 106)}},
      {"the general choice of a swap", kUnitCommand, {press("McComWinT1", 105)}, "SelBPalette", true, enemyPanel0,
       {box("SelBPalette")}, {}},
      {"the command window", kUnitCommand, {}, "McComWinT1", false, enemyPanel0, {press("McComWinT1", 106)}, {}},
      {"the formation choice", kFormation, {}, "SelZin", false, ownUnit3Panel,
       {press("SelZin", 100), press("SelZin", 105)}, {}},
      {"the posting window", kPosting, {}, "PostBPalette", false, ownUnit3Panel, {post(2), post(0), post(1)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ff::clear_board();
    for (auto& side : BS)
      for (BS_DATA& e : side) e.unit = UNIT_RESERVE, e.acted = 0;
    if (c.run != kPosting) {
      ff::put(0, 2, 0, 5, 80);
      ff::put(0, 3, 1, 6, 80);
      BS[0][2].spirit = BS[0][2].spirit_max = 50;
      for (int unit : {1, 2, 3}) ff::put(1, unit, unit - 1, 4, 60);
    }
    for (int e : {0, 1, 2}) BS[1][e].soldiers = 100;
    client_->move_all_butai(1);
    COM_END = 1;
    const BS_DATA* reserve = &BS[0][2];
    const int cols[2] = {BT[0][2].col, BT[0][3].col};

    bool opened = false, captioned = false, dragged = false, onBattle = false, stood = false, kept = false;
    int beeps = -1, choices = 0;
    HWND running = 0;
    TRect expected;
    const TPoint at = client_->MapToScreen(c.beneath);
    for (const auto& step : c.open) d.Then(step);
    d.Then([&] {
      TWindow* w = InnermostModalWindow();
      opened = w && w->GetClassName() == c.window;
      if (!opened) return;
      running = w->GetHandle();
      expected = w->GetWindowRect();
      captioned = w->CaptionHeight() > 0;
      if (captioned) {
        const TPoint by = drag::Aside(expected, at);
        expected = expected.OffsetBy(by.x, by.y);
        d.Drag(*w, by);
      }
    });
    d.Then([&] {
      TWindow* w = TWindow::FromHandle(running);
      dragged = w && w->GetWindowRect() == expected;
      onBattle = WindowFromPoint(at) == client_;
      beeps = d.Machine().Beeps();
      d.Click(at);
    });
    d.Then([&] {
      beeps = d.Machine().Beeps() - beeps;
      TWindow* w = InnermostModalWindow();
      stood = w && w->GetHandle() == running;
      choices = shown_count(c.window);
    });
    for (const auto& step : c.shut) d.Then(step);
    d.Then([&] {
      kept = d.Expect("McComWinT1");
      if (kept) d.Press("McComWinT1", 106);
    });
    for (const auto& step : c.finish) d.Then(step);
    switch (c.run) {
      case kTurn: client_->phase_8641(0); break;
      case kUnitCommand: client_->select_butai_com(2); break;
      case kFormation: {
        SelZin zin(client_, 0);
        EXPECT_EQ(zin.Execute(), 0);
        break;
      }
      case kPosting: {
        PostBPalette post(client_, 0, 2);
        post.Execute();
        break;
      }
    }
    d.Run();

    ASSERT_TRUE(opened);
    EXPECT_EQ(captioned, c.captioned);
    EXPECT_TRUE(dragged) << "the window is where the drag left it";
    EXPECT_TRUE(onBattle) << "the press lands on the battle window, which the window no longer covers";
    EXPECT_EQ(beeps, 1) << "the press is refused";
    EXPECT_TRUE(stood) << "the window still runs";
    EXPECT_EQ(choices, 1) << "nothing else opened";
    EXPECT_FALSE(kept) << "the press beneath opened its unit's command window once the window shut";
    EXPECT_FALSE(d.Expect(c.window));
    for (int e : {0, 1, 2}) EXPECT_EQ(BS[1][e].soldiers, 100) << "no enemy was attacked";
    if (c.run != kPosting) {
      EXPECT_EQ(BT[0][2].col, cols[0]);
      EXPECT_EQ(BT[0][3].col, cols[1]) << "the army stood still";
      EXPECT_EQ(reserve->unit, UNIT_RESERVE) << "nobody went out";
    }
    EXPECT_EQ(K_STATUS, KS_FIELD);
    EXPECT_TRUE(ff::grid_consistent());
  }
}

// The sortie: 第弐部隊 pressed, its general choice dragged aside by its
// caption, then beneath it 第参部隊 pressed, or 第弐部隊 again, or nothing
// and the choice shut by its close box. Every choice that stands is answered
// (a fresh reserve general each, the first choice shut where the case says).
// One press of a unit button gives one choice and at most one sortie: the
// general chosen leads unit 1 alone and stands on its cell; a choice shut
// sends nobody.
TEST_F(FieldWindows, OnePressOfAUnitButtonGivesOneSortieAtMost) {
  struct Case {
    const char* name;
    int beneath;      // the sortie's button pressed beneath the choice
    bool shutFirst;   // the first choice is shut by its close box
    int sent;         // the entry that goes out, -1 none
  };
  const Case cases[] = {
      {"another unit's button", 102, false, 1},
      {"the same button again", 101, false, 1},
      {"the first choice shut by its close box", 102, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ff::clear_board();
    for (int e = 0; e < 3; ++e) BS[0][e].unit = UNIT_RESERVE, BS[0][e].spirit = 50, BS[0][e].acted = 0;
    client_->move_all_butai(1);
    HWND first = 0;
    int answered = 0, beeps = -1, choices = 0;
    bool uncovered = false;
    std::function<void()> answer = [&] {
      TWindow* w = InnermostModalWindow();
      if (!w || w->GetClassName() != "SelBPalette") return;
      if (c.shutFirst && w->GetHandle() == first) {
        close_box(d, *w);
      } else {
        const int picks[2] = {1, 2};
        TWindow* client = static_cast<TFrameWindow*>(w)->GetClientWindow();
        d.Click(client->MapToScreen(panel_point(picks[std::min(answered++, 1)], 32)));
      }
      d.ThenNext(answer);
    };
    // The middle of the sortie window's button pressed beneath the choice.
    auto button = [&] {
      auto* sortie = static_cast<SelUnit*>(d.Find("SelUnit"));
      return drag::Middle(sortie->GetClientWindow()->ChildWithId(c.beneath)->GetWindowRect());
    };
    d.Then([&] { d.Press("SelUnit", 101); });
    d.Then([&] {
      TWindow* w = InnermostModalWindow();
      if (!w || w->GetClassName() != "SelBPalette") return;
      first = w->GetHandle();
      d.Drag(*w, drag::Aside(w->GetWindowRect(), button()));
    });
    d.Then([&] {
      TWindow* w = TWindow::FromHandle(first);
      const TPoint at = button();
      TWindow* under = WindowFromPoint(at);
      uncovered = w && !w->GetWindowRect().Contains(at) && under && under->GetTopLevel()->GetClassName() == "SelUnit";
      beeps = d.Machine().Beeps();
      d.Click(at);
    });
    d.Then([&] {
      beeps = d.Machine().Beeps() - beeps;
      choices = shown_count("SelBPalette");
      answer();
    });
    client_->UnitClicked();
    d.Run();

    EXPECT_TRUE(uncovered) << "the button pressed lies beneath, outside the dragged choice";
    EXPECT_EQ(beeps, 1) << "the press beneath is refused";
    EXPECT_EQ(choices, 1) << "one choice at a time";
    EXPECT_FALSE(d.Expect("SelUnit"));
    int out = 0, units = 0;
    for (int e = 0; e < 3; ++e) out += BS[0][e].unit != UNIT_RESERVE;
    for (int k = 0; k < BT_MAX; ++k) units += unit_exists(0, k);
    EXPECT_EQ(out, c.sent < 0 ? 0 : 1) << "generals sent out";
    EXPECT_EQ(units, out) << "units sent out";
    EXPECT_EQ(GlobalVariable, c.sent);
    if (c.sent >= 0) {
      EXPECT_EQ(BT[0][1].entry, c.sent);
      EXPECT_EQ(BS[0][c.sent].unit, 1);
    }
    EXPECT_TRUE(ff::grid_consistent());
  }
}

}  // namespace
