// The layout file: places off the screen brought onto it, a save and a load of
// a slot giving back every place and the five wished-open palettes, and
// damaged or missing files.
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/palette_group_fixture.h"
#include "battle/battle_state.h"
#include "screen/castle_report.h"
#include "screen/clan_palette.h"
#include "screen/corps_report.h"
#include "screen/province_palette.h"
#include "screen/year_palette.h"
#include "ui/message.h"
#include "world/file_access.h"

namespace {

// Creates the parent folders first, since std::ofstream does not make them, and opens in binary so
// no byte is translated. The stream is a temporary: it is flushed and closed at the end of the
// statement, so a load that follows reads the whole file.
void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<std::string> BoxesSeen;
// Notes the text and answers 1 at once, so a case can count the boxes a load raised. A plain
// function, because set_file_box is also given nullptr to take it out again.
int RecordBox(const char* text, const char*, unsigned) {
  BoxesSeen.push_back(text);
  return 1;
}

class LayoutFile : public PaletteGroupTest {
 protected:
  // The recorder goes in after the base set-up, so BoxesSeen starts empty for the test body.
  void SetUp() override {
    PaletteGroupTest::SetUp();
    BoxesSeen.clear();
    set_file_box(RecordBox);
  }
  void TearDown() override {
    // Taken out before the base class closes the palettes and the main screen.
    set_file_box(nullptr);
    PaletteGroupTest::TearDown();
  }
  // Slot 3 becomes user/D3/SYSCFG.SCF below base_, the same file LoadSystemConfiguration(3) reads.
  void WriteSlot(int slot, const SYSCFG_DATA& cfg) {
    // Appended: GCC 12 warns falsely (-Wrestrict) of a literal put before a temporary string.
    WriteFile(base_ / "user" / std::string("D").append(std::to_string(slot)) / "SYSCFG.SCF", encode_syscfg(cfg));
  }
};

// The screen of the headless backend is 1024 x 768; a place keeps 32 pixels on it.
TEST_F(LayoutFile, PlacesOffTheScreenComeBackOnIt) {
  // A palette entry is {flag, x, y}, and its corner is held within 0..1024-32 = 992 and 0..768-32
  // = 736, so (5000, 9000) gives (992, 736) while (991, 735) stays. A window rectangle is moved
  // whole, keeping its size: the 600 x 400 frame goes to left 1024-600 = 424 and top 768-400 =
  // 368. One larger than the screen, such as 2100 x 1050, is cut to the screen.
  struct Case {
    const char* what;
    std::function<void(SYSCFG_DATA&)> set;
    std::function<void()> check;
  } cases[] = {
      {"a palette beyond the bottom right", [](SYSCFG_DATA& c) { c.palettes[CFG_MSG] = {1, 5000, 9000}; },
       [] { EXPECT_EQ(MsgPalPos, TPoint(992, 736)); }},
      {"a palette left of and above the screen", [](SYSCFG_DATA& c) { c.palettes[CFG_YEAR] = {1, -400, -1}; },
       [] { EXPECT_EQ(YearPalPos, TPoint(0, 0)); }},
      {"a list place partly off", [](SYSCFG_DATA& c) { c.palettes[CFG_LIST] = {0, 1000, 300}; },
       [] { EXPECT_EQ(ListPalPos, TPoint(992, 300)); }},
      {"a place on the screen stays", [](SYSCFG_DATA& c) { c.palettes[CFG_BATTLE] = {0, 991, 735}; },
       [] { EXPECT_EQ(BattlePalPos, TPoint(991, 735)); }},
      {"a frame hanging over the bottom right", [](SYSCFG_DATA& c) { c.main_window = {900, 700, 1500, 1100}; },
       [] { EXPECT_EQ(MainWindowRect, TRect(424, 368, 1024, 768)); }},
      {"a country map larger than the screen", [](SYSCFG_DATA& c) { c.main_map = {-100, -50, 2000, 1000}; },
       [] { EXPECT_EQ(MainMapRect, TRect(0, 0, 1024, 768)); }},
      {"a castle map above the screen", [](SYSCFG_DATA& c) { c.sub_map = {30, -200, 330, 100}; },
       [] { EXPECT_EQ(SubMapRect, TRect(30, 0, 330, 300)); }},
      {"no castle map place stays none", [](SYSCFG_DATA& c) { c.sub_map = {}; },
       [] { EXPECT_EQ(SubMapRect, TRect()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the defaults each time, so a case differs from them only in the entry it sets.
    SYSCFG_DATA cfg = default_syscfg();
    c.set(cfg);
    WriteSlot(3, cfg);
    ASSERT_TRUE(LoadSystemConfiguration(3));
    c.check();
  }
}

TEST_F(LayoutFile, SavingAndLoadingASlotRestoresEveryPlaceAndTheWishedOpenPalettes) {
  // Every place a distinct value; all flags set, the message palette closed
  // from the menu.
  TPoint* places[] = {&MainCmdPalPos,   &SubCmdPalPos,   &MsgPalPos,     &KuniPalPos,     &DaimPalPos,
                      &YearPalPos,      &KuniInfoPalPos, &ListPalPos,    &DaimListPalPos, &DaimInfoPalPos,
                      &GunListPalPos,   &BListPalPos,    &SiroDataPalPos, &GunDataPalPos, &BattlePalPos};
  // Entry 0 gets (10, 20) and entry 14 gets (108, 174), all well inside 992 x 736, so the load's
  // correction leaves them alone. The loop indexes places by CFG_PALETTES, so a new palette entry
  // needs a pointer in the array too.
  for (int k = 0; k < CFG_PALETTES; ++k) *places[k] = TPoint(10 + 7 * k, 20 + 11 * k);
  for (uint8_t* f : {&MainCmdPalFlag, &SubCmdPalFlag, &KuniPalFlag, &DaimPalFlag, &YearPalFlag, &KuniInfoPalFlag,
                     &ListPalFlag, &DaimListPalFlag, &DaimInfoPalFlag, &GunListPalFlag, &BListPalFlag})
    *f = 1;
  MsgPalFlag = 0;
  // SubMapViewMode is 1 in the defaults, so reading back 0 shows that the value came from the
  // slot.
  MainCmdPalViewMode = 1, SubCmdPalViewMode = 1, SubMapViewMode = 0, EvPositionNo = 0x11;
  // The frame and the country map where the player put them.
  Frame().MoveWindow(12, 8, 990, 730);
  MainMap->SetWindowPos(0, 40, 30, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  // Read back from the windows after both moves, the frame in screen coordinates and the map in
  // the main client's. The save must pick up these live places, as MainWindowRect and MainMapRect
  // are not set here.
  const TRect frame = Frame().GetWindowRect(), map = InClient(*MainMap);
  SubMapRect = TRect(16, 16, 500, 420);  // no castle map window: the rectangle as it stands

  ASSERT_TRUE(SaveSystemConfiguration(3));
  // Stands between save and load, so the expectations below must hold across a reset of the game
  // state.
  reset_game_state();
  ASSERT_TRUE(LoadSystemConfiguration(3));

  for (int k = 0; k < CFG_PALETTES; ++k) EXPECT_EQ(*places[k], TPoint(10 + 7 * k, 20 + 11 * k)) << "entry " << k;
  EXPECT_EQ(SubCmdPalFlag, 1);
  EXPECT_EQ(MsgPalFlag, 0);
  EXPECT_EQ(KuniPalFlag, 1);
  EXPECT_EQ(DaimPalFlag, 1);
  EXPECT_EQ(YearPalFlag, 1);
  // The other windows reopen only by the player's hand.
  for (uint8_t f : {MainCmdPalFlag, KuniInfoPalFlag, ListPalFlag, DaimListPalFlag, DaimInfoPalFlag, GunListPalFlag,
                    BListPalFlag, SiroDataPalFlag, GunDataPalFlag})
    EXPECT_EQ(f, 0);
  EXPECT_EQ(MainCmdPalViewMode, 1);
  EXPECT_EQ(SubCmdPalViewMode, 1);
  EXPECT_EQ(SubMapViewMode, 0);
  EXPECT_EQ(EvPositionNo, 0x11);
  EXPECT_EQ(MainWindowRect, frame);
  EXPECT_EQ(MainMapRect, map);
  EXPECT_EQ(SubMapRect, TRect(16, 16, 500, 420));
}

// A refused layout must be refused as a whole: the load returns false, raises one box and leaves
// the settings as they were. The first two cases change the length, the last two keep it and put a
// value out of range, so both kinds of check are exercised.
TEST_F(LayoutFile, ADamagedSlotLayoutIsRefusedAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(192); }},
      {"one byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"a castle map size of 7", [](std::vector<uint8_t>& b) { b[2] = 7; }},
      {"a message flag of 2", [](std::vector<uint8_t>& b) { b[76] = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitSystemConfiguration();
    MsgPalPos = TPoint(5, 6);
    // A valid encoding with a single change, so the refusal can only come from that change.
    std::vector<uint8_t> bytes = encode_syscfg(default_syscfg());
    c.spoil(bytes);
    WriteFile(base_ / "user" / "D2" / "SYSCFG.SCF", bytes);
    // Cleared for each case, so the count of one belongs to this load alone.
    BoxesSeen.clear();
    EXPECT_FALSE(LoadSystemConfiguration(2));
    EXPECT_EQ(BoxesSeen.size(), 1u);
    EXPECT_EQ(MsgPalPos, TPoint(5, 6));
    EXPECT_EQ(SubMapViewMode, 1);
  }
}

// Unlike a damaged slot, a missing default layout is no failure: the load returns true and raises
// no box.
TEST_F(LayoutFile, AMissingDefaultLayoutGivesTheDefaultsAndKeepsTheMessagePlace) {
  std::filesystem::remove_all(Data() / "SYS");
  // Values unlike the defaults expected below, so each one that returns to its default shows the
  // load reset it, and (300, 600) shows the message place was spared.
  MsgPalFlag = 0, KuniPalPos = TPoint(70, 80), MsgPalPos = TPoint(300, 600), SubMapViewMode = 0;
  EXPECT_TRUE(LoadSystemConfiguration(9));  // any index but a slot's reads ".\SYS\"
  EXPECT_EQ(MsgPalFlag, 1);
  EXPECT_EQ(KuniPalPos, TPoint());
  EXPECT_EQ(MsgPalPos, TPoint(300, 600));
  EXPECT_EQ(SubMapViewMode, 1);
  EXPECT_TRUE(BoxesSeen.empty());
}

// Calls the hooks that install_palette_group() set during set-up directly, with no layout file in
// between.
TEST_F(LayoutFile, ALoadedGameTakesItsLayoutThroughTheFileSteps) {
  SYSCFG_DATA cfg = default_syscfg();
  cfg.palettes[CFG_DAIM] = {0, 140, 150};
  cfg.sub_map = {20, 30, 420, 330};
  game_file_hooks().apply_layout(cfg, false);
  EXPECT_EQ(DaimPalFlag, 0);
  EXPECT_EQ(DaimPalPos, TPoint(140, 150));
  // A save writes the screen as it stands.
  SYSCFG_DATA out{};
  ASSERT_TRUE(game_file_hooks().current_layout(out));
  // The braces make a temporary int32_t, so EXPECT_EQ binds its reference to that and not to the
  // field itself.
  EXPECT_EQ(int32_t{out.palettes[CFG_DAIM].x}, 140);
  EXPECT_EQ(int32_t{out.main_window.right - out.main_window.left}, Frame().GetWindowRect().Width());
  // No castle map window is open here, so the left edge comes from the rectangle applied above.
  EXPECT_EQ(int32_t{out.sub_map.left}, 20);
}

}  // namespace
