// The two map sheets of the main client, 全国地図 and 国内地図, stay where the
// player can take them again: dragged by their captions past any edge of the
// client they keep their caption bars in it, a layout saved after such a drag
// holds the place they stood at, and the castle map made anew in another size
// comes up inside the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/menu100.h"
#include "app/palette_layout.h"
#include "app/palette_group_fixture.h"
#include "app/playing_fixture.h"
#include "screen/castlemap.h"
#include "screen/countrymap.h"
#include "screen/palette_group.h"
#include "support/geometry_print.h"
#include "support/window_drag.h"
#include "world/game_files.h"
#include "world/game_state.h"

namespace {

// The two sheets by their globals, read when a step runs.
struct Sheet {
  const char* name;
  TWindow* (*window)();
  const TRect* laidOut;  // where the layout keeps its place
};
const Sheet kSheets[] = {
    {"the country map", [] { return static_cast<TWindow*>(MainMap); }, &MainMapRect},
    {"the castle map", [] { return static_cast<TWindow*>(SubMap); }, &SubMapRect},
};

// A drag of a sheet by its caption, asking its free caption bar to go `over`
// pixels past the bound the kit keeps it in across the edges named.
struct SheetDragRow {
  const char* name;
  int pushedX, pushedY;  // past the left (-1) or right (+1) edge, the top (-1) or bottom (+1); 0: not
  int over;              // 0: just to the bound, where the drag is exact
};
const SheetDragRow kSheetDragRows[] = {
    {"past the left edge", -1, 0, 1},
    {"past the right edge", 1, 0, 1},
    {"past the top edge", 0, -1, 1},
    {"past the bottom edge", 0, 1, 1},
    {"past the top-left corner", -1, -1, 1},
    {"past the top-right corner", 1, -1, 1},
    {"past the bottom-left corner", -1, 1, 1},
    {"past the bottom-right corner", 1, 1, 1},
    {"far past the top-left corner", -1, -1, 5000},
    {"far past the bottom-right corner", 1, 1, 9000},
    {"far past the right edge", 1, 0, 9000},
    {"to the bottom-left bounds, exactly", -1, 1, 0},
};

// How far to move a window so that its free caption bar goes `over` pixels
// past the bounds a row names.
TPoint PastBounds(const TRect& bar, const TRect& area, const SheetDragRow& row) {
  const int kept = std::min(kCaptionKept, bar.Width());
  const int dx = row.pushedX < 0   ? area.left + kept - row.over - bar.right
                 : row.pushedX > 0 ? area.right - kept + row.over - bar.left
                                   : 0;
  const int dy = row.pushedY < 0 ? area.top - row.over - bar.top : row.pushedY > 0 ? area.bottom + row.over - bar.bottom : 0;
  return {dx, dy};
}

// A window's place in its parent's client coordinates.
TRect InParent(const TWindow& w) {
  const TRect r = w.GetWindowRect();
  return {w.GetParent()->MapToClient(r.TopLeft()), r.Size()};
}

// Takes w again by the middle of what shows of its free caption and drags it
// to `to` (its top-left corner on the screen).
void TakeAgainTo(const TWindow& w, TPoint to) {
  const std::optional<TPoint> at = drag::CaptionPointShown(w);
  ASSERT_TRUE(at) << "no caption to take";
  drag::PostCaptionDrag(*at, *at + (to - w.GetWindowRect().TopLeft()));
}

// The game played into its first turn; the state it leaves is put back once
// the program is gone.
class MapSheets : public PlayingApp {
 protected:
  // The two palettes along the client's edges (the command palette at its
  // left, the message line at its bottom), which would cover a sheet's caption
  // pushed there, the player first takes into the middle of the screen.
  void ClearTheClientsEdges() {
    Do([this] { driver.Drag(kArmamentCaption, {420, 260}); });
    Do([this] { driver.Drag("メッセージ", {0, -280}); });
  }
  void TearDown() override {
    PlayingApp::TearDown();
    reset_game_state();
  }
};

TEST_F(MapSheets, EachSheetDraggedPastTheClientsEdgesKeepsItsCaptionThereAndComesBackWhenTakenAgain) {
  int checked = 0;
  ClearTheClientsEdges();
  for (const Sheet& sheet : kSheets)
    for (const SheetDragRow& row : kSheetDragRows) {
      const std::string name = std::string(sheet.name) + ", " + row.name;
      auto start = std::make_shared<TPoint>(), asked = std::make_shared<TPoint>();
      Do([&sheet, &row, name, start, asked] {
        SCOPED_TRACE(name);
        TWindow* w = sheet.window();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsWindowVisible());
        const std::optional<TPoint> press = drag::CaptionPointShown(*w);
        ASSERT_TRUE(press) << "no caption to take";
        const TRect r = w->GetWindowRect();
        *start = r.TopLeft();
        const TPoint by = PastBounds(drag::FreeBar(*w), drag::AreaOnScreen(*w), row);
        *asked = r.TopLeft() + by;
        drag::PostCaptionDrag(*press, *press + by);
      });
      Do([&sheet, &row, name, start, asked] {
        SCOPED_TRACE(name);
        const TWindow* w = sheet.window();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->GetWindowRect().TopLeft(), *start) << "the drag moved nothing";
        drag::ExpectCaptionKept(*w, row.pushedX, row.pushedY, *asked);
        // The layout keeps the place the sheet stands at, its caption bar in the client.
        take_window_places();
        const TRect laidOut = *sheet.laidOut, client = w->GetParent()->GetClientRect();
        EXPECT_EQ(laidOut, InParent(*w));
        const TRect bar = chrome::FreeCaptionRect(*w).OffsetBy(laidOut.left, laidOut.top), in = bar & client;
        EXPECT_EQ(in.Height(), bar.Height());
        EXPECT_GE(in.Width(), std::min(kCaptionKept, bar.Width()));
        TakeAgainTo(*w, *start);
      });
      Do([this, &sheet, name, start, &checked] {
        SCOPED_TRACE(name);
        const TWindow* w = sheet.window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetWindowRect().TopLeft(), *start) << "taken again";
        EXPECT_TRUE(driver.Expect(kArmamentCaption));
        ++checked;
      });
    }
  ASSERT_TRUE(Play());
  EXPECT_EQ(checked, int(std::size(kSheets) * std::size(kSheetDragRows)));
}

// The menu's castle map sizes make the castle map anew where the old one stood,
// with its size: a sheet the player left hanging off the client comes up
// wholly inside it, moved in by the least; one that fits comes up exactly there.
TEST_F(MapSheets, TheCastleMapMadeAnewInAnotherSizeComesUpInsideTheClient) {
  struct Row {
    const char* name;
    TPoint by;  // how far from the game's own place the player drags it first
    bool fits;  // then wholly in the client
  };
  const Row rows[] = {
      {"left where it stands", {0, 0}, true},
      {"dragged far past the bottom-right corner", {9000, 9000}, false},
      {"dragged far past the top-left corner", {-9000, -9000}, false},
      {"dragged past the left edge", {-1000, 0}, false},
      {"dragged past the bottom edge", {0, 600}, false},
      {"dragged a little down, fitting", {0, 20}, true},
  };
  ClearTheClientsEdges();
  auto start = std::make_shared<TPoint>();
  Do([start] {
    ASSERT_NE(SubMap, nullptr);
    *start = SubMap->GetWindowRect().TopLeft();
  });
  int checked = 0;
  for (const Row& row : rows)
    for (const UINT size : {CM_STDMAP, CM_MINMAP}) {
      const std::string name = std::string(row.name) + (size == CM_STDMAP ? ", the standard map" : ", the reduced map");
      auto before = std::make_shared<TRect>();
      Do([&row, name, start] {
        SCOPED_TRACE(name);
        ASSERT_NE(SubMap, nullptr);
        const TPoint by = *start + row.by - SubMap->GetWindowRect().TopLeft();
        if (by == TPoint()) return;
        const std::optional<TPoint> press = drag::CaptionPointShown(*SubMap);
        ASSERT_TRUE(press) << "no caption to take";
        drag::PostCaptionDrag(*press, *press + by);
      });
      Do([this, size, name, before] {
        SCOPED_TRACE(name);
        ASSERT_NE(SubMap, nullptr);
        *before = InParent(*SubMap);
        ASSERT_EQ(SubMapViewMode, size == CM_STDMAP ? 1 : 0);
        Menu(size);
      });
      Do([this, &row, name, before, &checked] {
        SCOPED_TRACE(name);
        ASSERT_NE(SubMap, nullptr);
        ASSERT_TRUE(SubMap->IsWindowVisible());
        const TRect client = SubMap->GetParent()->GetClientRect(), now = InParent(*SubMap);
        ASSERT_EQ((*before & client) == *before, row.fits) << "where the player left it";
        ASSERT_EQ(now.Size(), before->Size());
        const TPoint least{std::clamp(before->left, client.left, client.right - before->Width()),
                           std::clamp(before->top, client.top, client.bottom - before->Height())};
        EXPECT_EQ(now.TopLeft(), least);
        EXPECT_TRUE(drag::CaptionPointShown(*SubMap)) << "no caption to take";
        EXPECT_TRUE(driver.Expect(kArmamentCaption));
        ++checked;
      });
    }
  ASSERT_TRUE(Play());
  EXPECT_EQ(checked, int(std::size(rows) * 2));
}

// A slot's layout with the sheets' places off the main client, loaded and the
// group opened as a loaded game opens it: each sheet comes up wholly in the
// client, moved in by the least; one whose place fits comes up exactly there.
class MapSheetLayout : public PaletteGroupTest {
 protected:
  // The group's fakes replace the game's own palettes (given back by the fixture)
  // and hooks: those are put back afterwards, with the game's state, for whatever
  // runs next.
  void SetUp() override {
    hooks_ = game_file_hooks();
    PaletteGroupTest::SetUp();
  }
  void TearDown() override {
    PaletteGroupTest::TearDown();
    game_file_hooks() = hooks_;
    reset_game_state();
  }
  // Writes the layout into slot 3 and loads the slot's screen.
  void Load(const SYSCFG_DATA& cfg) {
    const std::filesystem::path file = base_ / "user" / "D3" / "SYSCFG.SCF";
    std::filesystem::create_directories(file.parent_path());
    const std::vector<uint8_t> bytes = encode_syscfg(cfg);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    CloseAllPalette();
    ASSERT_TRUE(LoadSystemConfiguration(3));
    OpenOptionPalette();
    driver.Run();
  }

 private:
  GameFileHooks hooks_;
};

TEST_F(MapSheetLayout, SheetsLaidOutOffTheClientComeUpWhollyInItAndOnesThatFitExactlyThere) {
  // The sheets' sizes in the layout: the country map's and the castle map's.
  constexpr TSize kMain{648, 503}, kSub{265, 497};
  struct Case {
    const char* what;
    TRect frame;  // none: the frame as the game has it, its client 1016 x 721
    TPoint mainAt, subAt;
    TPoint mainWant, subWant;
  };
  const Case cases[] = {
      {"the game's own places", {}, {101, 0}, {751, 193}, {101, 0}, {751, 193}},
      {"touching the client's bottom-right corner", {}, {368, 218}, {751, 224}, {368, 218}, {751, 224}},
      {"a top of 720, one row in", {}, {101, 720}, {30, 720}, {101, 218}, {30, 224}},
      {"a top of -53", {}, {101, -53}, {751, -53}, {101, 0}, {751, 0}},
      {"far right", {}, {5000, 10}, {9000, 200}, {368, 10}, {751, 200}},
      {"far past the bottom-left", {}, {-4000, 4000}, {-80, 900}, {0, 218}, {0, 224}},
      // The frame laid out smaller (its client 792 x 572) or larger (1016 x 740)
      // than it stands: the sheets in the client it comes with.
      {"a smaller frame", {0, 0, 800, 600}, {300, 400}, {700, 10}, {144, 69}, {527, 10}},
      {"a larger frame", {0, 0, 1024, 768}, {101, 720}, {900, 100}, {101, 237}, {751, 100}},
      {"a smaller frame, the sheets fitting it", {0, 0, 800, 600}, {2, 3}, {500, 40}, {2, 3}, {500, 40}},
  };
  const TRect frameBefore(0, 0, 1024, 749);
  auto record = [](const TRect& r) { return CFG_RECT{r.left, r.top, r.right, r.bottom}; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame().MoveWindow(frameBefore);
    ASSERT_EQ(MainWin->GetClientRect().Size(), TSize(1016, 721));
    SYSCFG_DATA cfg = default_syscfg();
    cfg.main_window = record(c.frame.IsEmpty() ? frameBefore : c.frame);
    cfg.main_map = record(TRect(c.mainAt, kMain)), cfg.sub_map = record(TRect(c.subAt, kSub));
    Load(cfg);
    ASSERT_NE(SubMap, nullptr);
    EXPECT_EQ(InClient(*MainMap), TRect(c.mainWant, kMain)) << "the country map";
    EXPECT_EQ(InClient(*SubMap), TRect(c.subWant, kSub)) << "the castle map";
  }
}

}  // namespace
