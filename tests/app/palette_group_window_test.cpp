// The window group on the main screen: opening it after a load, hiding and
// showing it around the file dialogs, closing it before a load, and the
// phase command palette.
#include "app/palette_group_fixture.h"
#include "screen/clan_palette.h"
#include "screen/province_palette.h"
#include "screen/year_palette.h"
#include "ui/message.h"
#include "support/test_world.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/tables.h"

namespace {

using PaletteGroup = PaletteGroupTest;

TEST_F(PaletteGroup, OpeningPlacesTheMapsAndTheFrameAndOpensTheWishedPalettes) {
  struct Case {
    const char* what;
    TRect frameRect, mainMapRect, subMapRect;
    TRect wantFrame, wantMainMap;
    TPoint wantSubMapAt;
  };
  const TRect frameBefore(0, 0, 1000, 740);
  const Case cases[] = {
      // No places in the layout: the castle map at (16, 16), the rest where it was.
      {"no places", {}, {}, {}, frameBefore, {}, {16, 16}},
      {"every place", {20, 10, 1010, 750}, {8, 4, 508, 404}, {300, 200, 800, 600}, {20, 10, 1010, 750},
       {8, 4, 508, 404}, {300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseAllPalette();
    Frame().MoveWindow(frameBefore);
    const TRect mapBefore = InClient(*MainMap);
    InitSystemConfiguration();
    MainWindowRect = c.frameRect, MainMapRect = c.mainMapRect, SubMapRect = c.subMapRect;
    KuniPalFlag = 0;  // the province palette was closed when the game was saved
    OpenOptionPalette();
    driver.Run();
    EXPECT_EQ(Frame().GetWindowRect(), c.wantFrame);
    EXPECT_EQ(InClient(*MainMap), RectValid(c.mainMapRect) ? c.wantMainMap : mapBefore);
    ASSERT_NE(SubMap, nullptr);
    EXPECT_EQ(InClient(*SubMap).TopLeft(), c.wantSubMapAt);
    EXPECT_EQ(SubMapRect, InClient(*SubMap));
    EXPECT_TRUE(Frame().IsWindowVisible());
    EXPECT_TRUE(MainMap->IsWindowVisible());
    EXPECT_TRUE(FakeSubCmdOpen);
    EXPECT_NE(MsgPal, nullptr);
    EXPECT_NE(DaimPal, nullptr);
    EXPECT_NE(YearPal, nullptr);
    EXPECT_EQ(KuniPal, nullptr);
    EXPECT_EQ(KuniPalFlag, 0);
  }
}

TEST_F(PaletteGroup, ShowingAgainBringsBackExactlyTheWindowsThatWereOpen) {
  InitSystemConfiguration();
  YearPalFlag = 0;
  OpenOptionPalette();
  PHASE = 3;
  MainCmdOn(3);
  // An open list window that is no member of the group's flags stays alone.
  FakeListOpen = true;
  ListPalFlag = 0;
  driver.Run();
  GroupCalls.clear();

  ShowAllPalette(SW_HIDE);
  for (TWindow* w : std::initializer_list<TWindow*>{MainMap, SubMap, MsgPal, KuniPal, DaimPal})
    EXPECT_FALSE(w->IsWindowVisible()) << w->GetCaption();
  EXPECT_FALSE(FakeSubCmdShown);

  ShowAllPalette(SW_SHOW);
  for (TWindow* w : std::initializer_list<TWindow*>{MainMap, SubMap, MsgPal, KuniPal, DaimPal})
    EXPECT_TRUE(w->IsWindowVisible()) << w->GetCaption();
  EXPECT_TRUE(FakeSubCmdShown);
  EXPECT_EQ(YearPal, nullptr);  // closed before: not reopened
  EXPECT_EQ(GroupCalls, (std::vector<std::string>{"show 3 0", "show 3 5"}));
}

TEST_F(PaletteGroup, ClosingTakesTheListsAwayBeforeTheCastleMapAndKeepsTheCountryMap) {
  InitSystemConfiguration();
  OpenOptionPalette();
  PHASE = 2;
  MainCmdOn(2);
  FakeListOpen = true;
  ListPalFlag = 1;
  driver.Run();
  GroupCalls.clear();

  CloseAllPalette();
  EXPECT_EQ(GroupCalls, (std::vector<std::string>{"list closed on the castle map", "close 2"}));
  EXPECT_EQ(SubMap, nullptr);
  EXPECT_EQ(SubMapC, nullptr);
  for (const void* p : {static_cast<const void*>(MsgPal), static_cast<const void*>(KuniPal),
                        static_cast<const void*>(DaimPal), static_cast<const void*>(YearPal)})
    EXPECT_EQ(p, nullptr);
  EXPECT_EQ(MsgPalFlag + KuniPalFlag + DaimPalFlag + YearPalFlag + SubCmdPalFlag + MainCmdPalFlag, 0);
  EXPECT_FALSE(FakeSubCmdOpen);
  EXPECT_NE(MainMap, nullptr);

  // The group reopens after the load: the castle map is made anew.
  InitSystemConfiguration();
  OpenOptionPalette();
  EXPECT_NE(SubMapC, nullptr);
  EXPECT_NE(MsgPal, nullptr);
}

TEST_F(PaletteGroup, TheCommandPaletteOpensOnlyInThePlayersPhases) {
  struct Case {
    const char* what;
    int openBefore;  // phase of the palette already open, 0 none
    int phase;
    std::vector<std::string> calls;
  } cases[] = {
      {"the first phase", 0, 1, {}},
      {"the march phase", 0, 5, {}},
      {"the policy phase", 0, 3, {"open 3 view 1"}},
      {"the same phase again", 3, 3, {"renew 3"}},
      {"another phase's palette is left alone", 2, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupCalls.clear();
    FakeCmdPhase = c.openBefore;
    MainCmdPalViewMode = 1;
    MainCmdOn(c.phase);
    EXPECT_EQ(GroupCalls, c.calls);
    EXPECT_EQ(MainCmdPalFlag, FakeCmdPhase != 0);
  }
  struct Off {
    int openBefore, phase;
    bool closes;
  } offs[] = {{4, 4, true}, {2, 4, false}, {0, 3, false}, {5, 5, false}};
  for (const Off& o : offs) {
    SCOPED_TRACE(o.phase);
    GroupCalls.clear();
    FakeCmdPhase = o.openBefore;
    MainCmdOff(o.phase);
    EXPECT_EQ(GroupCalls.size(), o.closes ? 1u : 0u);
  }
}

}  // namespace

namespace {

int PickSlotThree(const char* const*, const bool*, int, bool) { return 1003; }

// The load and save of a whole game carry the screen through the layout file.
TEST_F(PaletteGroup, ASavedGameReopensExactlyThePalettesItWasSavedWith) {
  tw::build_fixture();
  NENDO = 1560, KISETU = 1, PHASE = 6;
  const std::vector<uint8_t> log = encode_history_header(1560, 1);
  ASSERT_TRUE(f_save(KANIME_PATH, log.data(), int32_t(log.size())));
  InitSystemConfiguration();
  OpenOptionPalette();
  driver.Run();
  // The player closed the message palette and moved the clan palette.
  delete MsgPal;
  DaimPal->MoveWindow(300, 200, DaimPal->GetWindowRect().Width(), DaimPal->GetWindowRect().Height());
  SubMap->SetWindowPos(0, 40, 50, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  driver.Run();
  ASSERT_TRUE(save_data_sub(3));

  // Before the load the player opens the message palette again, closes the
  // year palette and moves the clan palette and the castle map.
  OpenMsgPalette();
  delete YearPal;
  DaimPal->MoveWindow(10, 500, DaimPal->GetWindowRect().Width(), DaimPal->GetWindowRect().Height());
  SubMap->SetWindowPos(0, 100, 100, 300, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  driver.Run();
  ASSERT_EQ(DaimPalPos, TPoint(10, 500));
  game_file_hooks().run_load_dialog = PickSlotThree;
  ASSERT_EQ(load_data(1), 0);
  driver.Run();
  EXPECT_EQ(MsgPal, nullptr);
  EXPECT_EQ(MsgPalFlag, 0);
  ASSERT_NE(DaimPal, nullptr);
  EXPECT_EQ(DaimPal->GetWindowRect().TopLeft(), TPoint(300, 200));
  EXPECT_NE(KuniPal, nullptr);
  EXPECT_NE(YearPal, nullptr);
  ASSERT_NE(SubMap, nullptr);
  EXPECT_EQ(InClient(*SubMap), TRect(40, 50, 440, 350));
}

}  // namespace
