// Where the field battle's windows open, however the player has dragged the
// battle window (or the sortie window) beneath them by its caption: each at
// the place the game asks for it (a unit's command window below its cell,
// the others centred on the window they belong to) wherever that lies wholly
// on the screen, else moved onto the screen by the least amount; and each is
// answered by its buttons where they show, after which the battle goes on.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/field_windows.h"
#include "battle/siege_rules.h"
#include "field_windows_fixture.h"
#include "platform/app.h"
#include "platform/window_system.h"
#include "support/window_drag.h"

namespace {
using namespace fw;
using Step = std::function<void()>;
using Steps = std::vector<Step>;
using Window = std::function<TWindow*()>;  // looked up when a step runs
using Outcome = std::function<::testing::AssertionResult()>;

TRect whole_screen() { return {TPoint(0, 0), ScreenSize()}; }

bool on_screen(const TRect& r) { return (r & whole_screen()) == r; }

std::string shown(const TRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " + std::to_string(r.Width()) + " x " +
         std::to_string(r.Height());
}

// The rectangle moved onto the screen by the least amount, across and down each on its own.
TRect moved_in(const TRect& r) {
  const TSize s = ScreenSize();
  auto by = [](int lo, int hi, int size) { return lo < 0 ? -lo : hi > size ? size - hi : 0; };
  return r.OffsetBy(by(r.left, r.right, s.cx), by(r.top, r.bottom, s.cy));
}

// A point of window w on the screen with no window in front of it, in the
// middle of the first part of it that shows; none when no part shows.
std::optional<TPoint> shown_point(TWindow& w) {
  for (const TRect& part : ShownParts(*w.GetTopLevel(), w.GetWindowRect() & whole_screen())) {
    const TPoint p = drag::Middle(part);
    if (WindowFromPoint(p) == &w) return p;
  }
  return std::nullopt;
}

// The player's clicks and presses, on points that show. One that does not
// show fails the case, and is made where it stands all the same, so that the
// battle ends and the next case can run.
Step click(TestDriver& d, Window w, TPoint client) {
  return [&d, w, client] {
    TWindow* t = w();
    if (!t) {
      ADD_FAILURE() << "no window to click";
      return;
    }
    const TPoint at = t->MapToScreen(client);
    if (!whole_screen().Contains(at) || WindowFromPoint(at) != t)
      ADD_FAILURE() << t->GetClassName() << " does not show at (" << at.x << ", " << at.y << ")";
    d.Click(at);
  };
}
Step press(TestDriver& d, const char* window, int id) {
  return [&d, window, id] {
    TWindow* w = d.Find(window);
    TWindow* b = w ? w->ChildWithId(id) : nullptr;
    if (const std::optional<TPoint> at = b ? shown_point(*b) : std::nullopt) {
      d.Click(*at);
      return;
    }
    ADD_FAILURE() << "button " << id << " of " << window << " does not show";
    d.Press(window, id);
  };
}
Step box(TestDriver& d, const char* window) {
  return [&d, window] {
    const TPoint at = close_box_point(*d.Find(window));
    if (!whole_screen().Contains(at)) ADD_FAILURE() << "the close box of " << window << " does not show";
    d.Click(at);
  };
}

// The places the game asks for, for a window of the size given.
using Place = std::function<TPoint(TSize)>;
Place centred_on(Window on) {
  return [on](TSize s) {
    const TRect p = on()->GetWindowRect();
    return TPoint(p.left + (p.Width() - s.cx) / 2, p.top + (p.Height() - s.cy) / 2);
  };
}
Place across_top_of(Window on) {
  return [on](TSize s) {
    const TRect p = on()->GetWindowRect();
    return TPoint(p.left + (p.Width() - s.cx) / 2, p.top);
  };
}

// What the answer did.
Outcome unit_at(int unit, int col) {
  return [unit, col]() -> ::testing::AssertionResult {
    if (BT[0][unit].entry == BT_NONE || BT[0][unit].col != col)
      return ::testing::AssertionFailure() << "unit " << unit << " is not in column " << col;
    return ::testing::AssertionSuccess();
  };
}
Outcome led_by(int unit, int entry) {
  return [unit, entry]() -> ::testing::AssertionResult {
    if (BT[0][unit].entry != entry || BS[0][entry].unit != unit)
      return ::testing::AssertionFailure() << "entry " << entry << " does not lead unit " << unit;
    return ::testing::AssertionSuccess();
  };
}
Outcome status_is(int16_t s) {
  return [s]() -> ::testing::AssertionResult {
    if (K_STATUS != s) return ::testing::AssertionFailure() << "K_STATUS " << K_STATUS << ", not " << s;
    return ::testing::AssertionSuccess();
  };
}
::testing::AssertionResult all_posted() {
  for (int e : {0, 1, 2, 4})
    if (BS[0][e].unit >= FRONT_UNITS) return ::testing::AssertionFailure() << "entry " << e << " is not posted";
  return ::testing::AssertionSuccess();
}
Outcome group_marked(uint16_t mark) {
  return [mark]() -> ::testing::AssertionResult {
    if (GSTAT[0] != mark) return ::testing::AssertionFailure() << "group 0 marked " << GSTAT[0] << ", not " << mark;
    return ::testing::AssertionSuccess();
  };
}

}  // namespace

// Each window of the field battle, opened by the game's own calls under the
// battle window dragged by its caption to the place the case gives (for the
// general choice of a sortie, the sortie window dragged to the screen's
// corner too): wholly on the screen, exactly where the game asks for it
// where that fits, else moved in by the least amount; its buttons pressed
// where they show answer it, and the battle goes on: the turn ends by
// 命令終了, the formation and the posting are done, the sally and the
// retreat are decided.
TEST_F(FieldWindows, EachWindowOpensOnTheScreenAndIsAnsweredThere) {
  sf::group(0, 1, {{70}});  // entry 4: the detached unit's general, and a fourth post to man
  enum Run { kTurn, kFormation, kSally, kRetreat };
  struct Unit {
    int unit, col;
    bool acted;
  };
  struct Case {
    const char* name;
    TPoint battleAt;  // where the battle window is dragged to from (0, 0)
    Run run;
    Unit own;         // the player's unit on the board, in a turn
    Steps open;       // the player's steps that bring the window up
    const char* window;
    Place asked;      // where the game asks the window to stand
    bool fits;        // that place lies wholly on the screen
    Steps answer;     // the presses that answer it
    Steps finish;     // what the run waits for after that
    Outcome wentOn;   // what the answer did
  };
  const Window battle = [this] { return static_cast<TWindow*>(client_); };
  auto find = [this](const char* cls) { return [this, cls] { return d.Find(cls); }; };
  const Step announced = [this] { d.Advance(2000); };
  // The battle window dragged back to the screen's corner, where its buttons show.
  const Step home = [this] { d.Drag(*frame_, TPoint() - frame_->GetWindowRect().TopLeft()); };
  const Step toCorner = [this] {
    TWindow* w = d.Find("SelUnit");
    d.Drag(*w, TPoint(ScreenSize().cx, ScreenSize().cy) - w->GetWindowRect().BottomRight());
  };
  auto below_cell = [this](int row, int col) {
    return [this, row, col](TSize) { return client_->MapToScreen(cell_corner(row, col) + TPoint(20, 50)); };
  };
  const Place sortiePlace = [this](TSize) {
    const TRect p = client_->GetWindowRect();
    return TPoint(p.left + p.Width() / 2 + 80, p.top + p.Height() / 2 + 80);
  };
  const Place formationPlace = [this](TSize s) {
    const TRect p = client_->GetWindowRect();
    return TPoint(p.left + (p.Width() - s.cx) / 2, p.top + 71 - s.cy / 2);
  };
  auto btn = [this](const char* window, int id) { return press(d, window, id); };
  auto post = [&](int item) { return click(d, find("PostBClient"), panel_point(item, 33)); };
  const Step pickReserve = click(d, find("SelBClient"), panel_point(2, 32));  // entry 2, fresh in the reserve
  const Steps formation = {btn("SelZin", 100), btn("SelZin", 105)}, posting = {post(0), post(1), post(2), post(4)};
  const Steps endTurn = {btn("BattlePalette", 105)};

  // Where the battle window is dragged (its top-left corner): 330 down its caption and
  // its six buttons still show; 490 down its caption alone; to the sides part of it.
  const TPoint low{0, 330}, lowest{0, 490}, left{-400, 0}, aLittleLeft{-200, 0}, right{430, 0};
  const TPoint sortieLow{0, 380}, forceLow{0, 100}, detachedFits{0, 333}, detachedLow{0, 360}, detachedLeft{-45, 0},
      detachedRight{560, 0};
  // The player's units: the lower and the advanced one have acted, only 終了 is open to them.
  const Unit lower{4, 7, true}, upper{0, 7, false}, advanced{4, 2, true}, swapping{2, 5, false},
      detached{UNIT_DETACHED, 7, false}, detachedFront{UNIT_DETACHED, 0, false};
  auto row_of = [](const Unit& u) { return u.unit == UNIT_DETACHED ? 0 : u.unit + 1; };
  auto cell = [&](const Unit& u) { return click(d, battle, cell_point(row_of(u), u.col)); };
  // The right end of the cell's hit box.
  auto cell_end = [&](const Unit& u) { return click(d, battle, cell_corner(row_of(u), u.col) + TPoint(36, 37)); };
  // The unit's panel in the strip below the board.
  auto panel = [&](const Unit& u) { return click(d, battle, {127 * u.unit + 63, 404}); };

  const Case cases[] = {
      // A front unit's command window, below its cell.
      {"the command window of a lower unit", {}, kTurn, lower, {announced, cell(lower)}, "McComWinT1",
       below_cell(5, 7), true, {btn("McComWinT1", 106)}, endTurn, unit_at(4, 7)},
      {"the command window of a lower unit, the battle window dragged down", low, kTurn, lower,
       {announced, cell(lower)}, "McComWinT1", below_cell(5, 7), false, {btn("McComWinT1", 106)}, endTurn,
       unit_at(4, 7)},
      {"the command window of an upper unit, the battle window dragged down", low, kTurn, upper,
       {announced, cell(upper)}, "McComWinT1", below_cell(1, 7), true, {btn("McComWinT1", 103)}, endTurn,
       unit_at(0, 6)},
      {"the command window of an advanced unit, the battle window dragged right", right, kTurn, advanced,
       {announced, cell(advanced)}, "McComWinT1", below_cell(5, 2), false, {btn("McComWinT1", 106)}, endTurn,
       unit_at(4, 2)},
      {"the command window of an upper unit, the battle window dragged right", right, kTurn, upper,
       {announced, cell(upper)}, "McComWinT1", below_cell(1, 7), true, {btn("McComWinT1", 103)}, endTurn,
       unit_at(0, 6)},
      {"the command window of a lower unit by its panel, the battle window dragged left", left, kTurn, lower,
       {announced, panel(lower)}, "McComWinT1", below_cell(5, 7), false, {btn("McComWinT1", 106)}, endTurn,
       unit_at(4, 7)},
      {"the command window of a lower unit by its panel, the battle window dragged a little left", aLittleLeft,
       kTurn, lower, {announced, panel(lower)}, "McComWinT1", below_cell(5, 7), true, {btn("McComWinT1", 106)},
       endTurn, unit_at(4, 7)},
      // The detached unit's command window, below its cell in row 0.
      {"the detached unit's command window, its bottom on the screen's last row", detachedFits, kTurn, detached,
       {announced, cell(detached)}, "McComWinT2", below_cell(0, 7), true, {btn("McComWinT2", 106)}, endTurn,
       unit_at(UNIT_DETACHED, 7)},
      {"the detached unit's command window, the battle window dragged down", detachedLow, kTurn, detached,
       {announced, cell(detached)}, "McComWinT2", below_cell(0, 7), false, {btn("McComWinT2", 106)}, endTurn,
       unit_at(UNIT_DETACHED, 7)},
      {"the detached unit's command window, the battle window dragged left", detachedLeft, kTurn, detached,
       {announced, cell_end(detached)}, "McComWinT2", below_cell(0, 7), false, {btn("McComWinT2", 106)}, endTurn,
       unit_at(UNIT_DETACHED, 7)},
      {"the detached unit's command window, the battle window dragged right", detachedRight, kTurn, detachedFront,
       {announced, cell(detachedFront)}, "McComWinT2", below_cell(0, 0), false, {btn("McComWinT2", 106)},
       {home, btn("BattlePalette", 105)}, unit_at(UNIT_DETACHED, 0)},
      // The sortie window and the general choice, of a sortie and of a swap.
      {"the sortie window", {}, kTurn, upper, {announced, btn("BattlePalette", 103)}, "SelUnit", sortiePlace, true,
       {btn("SelUnit", 101), pickReserve}, endTurn, led_by(1, 2)},
      {"the sortie window, the battle window dragged down", sortieLow, kTurn, upper,
       {announced, btn("BattlePalette", 103)}, "SelUnit", sortiePlace, false, {btn("SelUnit", 101), pickReserve},
       endTurn, led_by(1, 2)},
      {"the general choice of a sortie", {}, kTurn, upper, {announced, btn("BattlePalette", 103), btn("SelUnit", 101)},
       "SelBPalette", across_top_of(find("SelUnitClient")), true, {pickReserve}, endTurn, led_by(1, 2)},
      {"the general choice of a sortie, the sortie window at the bottom right", {}, kTurn, upper,
       {announced, btn("BattlePalette", 103), toCorner, btn("SelUnit", 101)}, "SelBPalette",
       across_top_of(find("SelUnitClient")), false, {pickReserve}, endTurn, led_by(1, 2)},
      {"the general choice of a swap, the battle window dragged down", low, kTurn, swapping,
       {announced, cell(swapping), btn("McComWinT1", 105)}, "SelBPalette", across_top_of(battle), true,
       {pickReserve}, endTurn, led_by(2, 2)},
      {"the general choice of a swap, the battle window dragged lower", lowest, kTurn, swapping,
       {announced, cell(swapping), btn("McComWinT1", 105)}, "SelBPalette", across_top_of(battle), false,
       {pickReserve}, {home, btn("BattlePalette", 105)}, led_by(2, 2)},
      // The force list, centred on the battle window: taller than it, it rises above it.
      {"the force list", {}, kTurn, upper, {announced, btn("BattlePalette", 104)}, "ForcePalette", centred_on(battle),
       false, {box(d, "ForcePalette")}, endTurn, unit_at(0, 7)},
      {"the force list, the battle window dragged down a little", forceLow, kTurn, upper,
       {announced, btn("BattlePalette", 104)}, "ForcePalette", centred_on(battle), true, {box(d, "ForcePalette")},
       endTurn, unit_at(0, 7)},
      {"the force list, the battle window dragged down", low, kTurn, upper, {announced, btn("BattlePalette", 104)},
       "ForcePalette", centred_on(battle), false, {box(d, "ForcePalette")}, endTurn, unit_at(0, 7)},
      // Before the first round: the sally question (野戦), the formation and the posting.
      {"the sally question", {}, kSally, {}, {}, "Phase840Win", centred_on(battle), true, {btn("Phase840Win", 100)},
       {}, status_is(KS_FIELD)},
      {"the sally question, the battle window dragged down", lowest, kSally, {}, {}, "Phase840Win",
       centred_on(battle), false, {btn("Phase840Win", 101)}, {}, status_is(KS_SIEGE)},
      {"the formation choice", {}, kFormation, {}, {}, "SelZin", formationPlace, true, formation, posting, all_posted},
      {"the formation choice, the battle window dragged left", left, kFormation, {}, {}, "SelZin", formationPlace,
       false, formation, posting, all_posted},
      {"the posting", {}, kFormation, {}, formation, "PostBPalette", across_top_of(battle), true, posting, {},
       all_posted},
      {"the posting, the battle window dragged left", left, kFormation, {}, formation, "PostBPalette",
       across_top_of(battle), false, posting, {}, all_posted},
      // In the siege that follows: the retreat choice of the castle's corps.
      {"the retreat choice", {}, kRetreat, {}, {}, "Retreat", centred_on(battle), true, {btn("Retreat", 103)}, {},
       group_marked(GSTAT_STAY)},
      {"the retreat choice, the battle window dragged down", lowest, kRetreat, {}, {}, "Retreat", centred_on(battle),
       false, {btn("Retreat", 100), btn("Retreat", 103)}, {}, group_marked(GSTAT_LEAVE)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattlePalPos = {};
    OpenBattleWindow();
    ff::clear_board();
    for (auto& side : BS)
      for (BS_DATA& e : side) e.unit = UNIT_RESERVE, e.acted = 0, e.spirit = e.spirit_max = 50;
    if (c.run == kTurn) {
      const int entry = c.own.unit == UNIT_DETACHED ? 4 : 0;
      ff::put(0, c.own.unit, entry, c.own.col, 80);
      BS[0][entry].acted = c.own.acted;
      ff::put(0, 3, 1, 7, 80);  // the rest of his army; entry 2 waits in the reserve
      ff::put(1, 2, 0, 0, 60);  // far off, in nobody's way
      client_->move_all_butai(1);
    }
    K_LEVEL = c.run == kRetreat ? 2 : 1;  // 2: the player defends the besieged castle
    DW[DEF].soldiers = 100;               // enough to take the field
    if (c.battleAt != TPoint()) d.Drag(*frame_, c.battleAt);
    const TPoint battleAt = frame_->GetWindowRect().TopLeft();

    const size_t failures = d.Failures().size();
    bool opened = false;
    TRect stood, asked;
    for (const Step& step : c.open) d.Then(step);
    d.Then([&] {
      TWindow* w = InnermostModalWindow();
      opened = w && w->GetClassName() == c.window;
      if (!opened) return;
      stood = w->GetWindowRect();
      asked = TRect(c.asked(stood.Size()), stood.Size());
    });
    for (const Step& step : c.answer) d.Then(step);
    for (const Step& step : c.finish) d.Then(step);
    // A wait that nothing answers any more ends the battle's step at once: the
    // row fails with what went wrong, and the next one runs.
    try {
      switch (c.run) {
        case kTurn: client_->phase_8641(0); break;
        case kFormation: client_->phase_8630(0); break;
        case kSally: client_->phase_840(); break;
        case kRetreat: client_->phase_882(); break;
      }
      d.Run();
    } catch (const std::runtime_error& e) {
      std::string why;
      for (size_t i = failures; i < d.Failures().size(); ++i) why += "\n  " + d.Failures()[i];
      ADD_FAILURE() << "the battle stopped (" << e.what() << "):" << why;
      continue;
    }

    EXPECT_EQ(d.Failures().size(), failures) << d.Failures().back();
    EXPECT_EQ(battleAt, c.battleAt) << "the battle window stands where it was dragged";
    ASSERT_TRUE(opened);
    EXPECT_EQ(on_screen(asked), c.fits) << "asked for at " << shown(asked);
    EXPECT_TRUE(on_screen(stood)) << "at " << shown(stood);
    const TRect expected = c.fits ? asked : moved_in(asked);
    EXPECT_EQ(stood, expected) << "at " << shown(stood) << ", not " << shown(expected);
    EXPECT_FALSE(d.Expect(c.window)) << "answered";
    EXPECT_TRUE(c.wentOn());
    if (c.run == kTurn) {
      EXPECT_EQ(COM_END, 0) << "the turn is over";
      EXPECT_TRUE(ff::grid_consistent());
    }
  }
}

// The battle window opens where the last one stood, a place the window layout
// keeps too: where the whole of it fits there, exactly there; left low by the
// player's drag in an earlier battle, or read from a layout saved on a larger
// screen, it is moved in by the least amount, and the place kept is the one
// it stands at.
TEST_F(FieldWindows, TheBattleWindowOpensOnTheScreenAtItsKeptPlace) {
  struct Case {
    const char* name;
    TPoint kept;
    TPoint at;
  };
  const TSize s = ScreenSize(), size = frame_->GetWindowRect().Size();
  const Case cases[] = {
      {"at the screen's corner", {0, 0}, {0, 0}},
      {"its bottom on the screen's last row", {378, s.cy - size.cy}, {378, s.cy - size.cy}},
      {"dragged down in an earlier battle", {0, 330}, {0, s.cy - size.cy}},
      {"dragged left in an earlier battle", {-400, 0}, {0, 0}},
      {"from a layout of a larger screen", {991, 735}, {s.cx - size.cx, s.cy - size.cy}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattlePalPos = c.kept;
    OpenBattleWindow();
    EXPECT_EQ(frame_->GetWindowRect(), TRect(c.at, size)) << "at " << shown(frame_->GetWindowRect());
    EXPECT_EQ(BattlePalPos, c.at) << "the place kept";
  }
}
