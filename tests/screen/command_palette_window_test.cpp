// The command palettes as windows: where their buttons stand in each layout,
// their frames, where they open, a missing background, the system keys and
// the intelligence palette's close box.
#include <gtest/gtest.h>

#include <iterator>

#include "command_palette_fixture.h"
#include "platform/msgbox.h"

namespace {

using CommandPalettes = CommandPaletteTest;

// A button's window rectangle is in screen coordinates, so its corner is mapped into the client;
// the size is the same in both.
TRect PlaceIn(const TWindow& client, const TWindow& button) {
  const TRect r = button.GetWindowRect();
  const TPoint at = client.MapToClient(r.TopLeft());
  return TRect(at, r.Size());
}

// Places are left, top, right, bottom. The sizes follow the faces: {21, 23, 53, 55} is a 32 by 32
// command button, {1, 281, 90, 302} a wide 89 by 21 one and {289, 1, 311, 86} a tall 22 by 85 one.
TEST_F(CommandPalettes, ButtonsStandWhereTheLayoutPutsThem) {
  WriteBackgrounds();
  struct Case {
    int phase;  // 0: the intelligence palette
    bool vertical;
    int id;
    TRect place;  // in the client
  } cases[] = {
      {2, true, 100, {21, 23, 53, 55}},      {2, true, 109, {54, 176, 86, 208}},   {2, true, 110, {1, 281, 90, 302}},
      {2, true, 111, {1, 304, 90, 325}},     {2, false, 101, {25, 51, 57, 83}},    {2, false, 108, {184, 18, 216, 50}},
      {2, false, 110, {289, 1, 311, 86}},    {2, false, 111, {313, 1, 335, 86}},   {3, true, 102, {21, 56, 53, 88}},
      {3, true, 111, {21, 242, 53, 274}},    {3, true, 112, {1, 281, 90, 302}},    {3, false, 110, {250, 18, 282, 50}},
      {3, false, 113, {313, 1, 335, 86}},    {4, true, 103, {54, 103, 86, 135}},   {4, true, 105, {1, 281, 90, 302}},
      {4, false, 104, {109, 51, 141, 83}},   {4, false, 106, {313, 1, 335, 86}},   {0, true, 100, {22, 5, 87, 27}},
      {0, true, 107, {22, 173, 87, 195}},    {0, false, 101, {27, 16, 49, 84}},    {0, false, 106, {147, 16, 169, 84}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << (c.vertical ? " vertical" : " horizontal") << " id "
                                    << c.id);
    CmdButtonClient* client = c.phase ? static_cast<CmdButtonClient*>(&OpenPhase(c.phase, c.vertical))
                                      : static_cast<CmdButtonClient*>(&OpenSub(c.vertical));
    // The layout flag serves as the index: 0 is horizontal, 1 vertical.
    const TSize clientSize = c.phase ? kPhaseCmdClient[c.vertical] : kSubCmdClient[c.vertical];
    EXPECT_EQ(client->GetClientRect().Size(), clientSize);
    ASSERT_NE(client->ButtonById(c.id), nullptr);
    EXPECT_EQ(PlaceIn(*client, *client->ButtonById(c.id)), c.place);
    // Every button lies inside the client, none on another.
    for (int i = 0; i < client->Count(); ++i) {
      const TRect a = PlaceIn(*client, *client->Button(i));
      // Right and bottom are exclusive, so a button may end exactly at the client's edge.
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= clientSize.cx && a.bottom <= clientSize.cy) << i;
      for (int j = i + 1; j < client->Count(); ++j) {
        const TRect b = PlaceIn(*client, *client->Button(j));
        // Two rectangles overlap only if they do so on both axes. The comparisons are strict, so
        // buttons that merely touch pass.
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) << i << " " << j;
      }
    }
    delete PhaseCmdPal(c.phase);
    delete SubCmdPal;
  }
}

// The phase palettes have no system menu and so no close box, which leaves their end button as the
// way out for the player.
TEST_F(CommandPalettes, FramesOfThePhasePalettesHaveNoBoxesAndTheIntelligencePaletteKeepsItsClose) {
  WriteBackgrounds();
  for (int phase : {2, 3, 4}) {
    SCOPED_TRACE(phase);
    OpenPhase(phase, true);
    const uint32_t style = PhaseCmdPal(phase)->Attr.Style;
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_NE(style & WS_POPUP, 0u);
    EXPECT_TRUE(driver_.Expect(phase_cmd_def(phase)->caption));
    delete PhaseCmdPal(phase);
  }
  OpenSub(false);
  const uint32_t style = SubCmdPal->Attr.Style;
  EXPECT_NE(style & WS_SYSMENU, 0u);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  // The close box deletes the palette and clears its flag.
  SubCmdPal->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
  driver_.Run();
  EXPECT_EQ(SubCmdPal, nullptr);
  EXPECT_EQ(SubCmdPalFlag, 0);
}

// The main client stands at (20, 30), so the phase palette opens there and the intelligence
// palette at (520, 116). The phase palettes share one saved place and one flag, while the
// intelligence palette has its own of each.
TEST_F(CommandPalettes, FirstOpeningTakesItsPlaceByTheMainClientAndSavesIt) {
  WriteBackgrounds();
  const TPoint origin = main_.GetWindowRect().TopLeft();
  OpenPhase(3, false);
  EXPECT_EQ(PhaseCmdPal(3)->GetWindowRect().TopLeft(), origin);
  EXPECT_EQ(MainCmdPalPos, origin);
  OpenSub(true);
  EXPECT_EQ(SubCmdPal->GetWindowRect().TopLeft(), origin + TPoint(500, 86));
  EXPECT_EQ(SubCmdPalPos, origin + TPoint(500, 86));
  // A move is saved, and the next phase's palette opens there.
  PhaseCmdPal(3)->MoveWindow(300, 200, PhaseCmdPal(3)->Attr.W, PhaseCmdPal(3)->Attr.H);
  EXPECT_EQ(MainCmdPalPos, TPoint(300, 200));
  delete PhaseCmdPal(3);
  EXPECT_EQ(MainCmdPalFlag, 0);
  EXPECT_EQ(SeiryakuCmdPal, nullptr);
  OpenPhase(4, true);
  // Phase 4 opens where phase 3 was moved to, not at the main client's corner.
  EXPECT_EQ(PhaseCmdPal(4)->GetWindowRect().TopLeft(), TPoint(300, 200));
  EXPECT_EQ(MainCmdPalFlag, 1);
}

// The reported name has an X where the real file name has the layout's letter, so the text is the
// same for both layouts. A press must still start the right command without the picture.
TEST_F(CommandPalettes, MissingBackgroundIsReportedAndThePaletteStillWorks) {
  struct Case {
    int phase;  // 0: the intelligence palette
    const char* text;
    int button;
    uint8_t command;
  } cases[] = {{2, "GF\\P2XBg.bmp", 100, 12},
               {3, "GF\\P3XBg.bmp", 103, 32},
               {4, "GF\\P4XBg.bmp", 104, 54},
               {0, "GF\\SCmdXBg.bmp", 102, 10}};
  PHASE = 0;  // the availability stays as the table is set
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (int n = 0; n < COM_MAX; ++n) COM_CHK[n] = 0;
    driver_.Answer(IDOK);
    CmdButtonClient* client;
    if (c.phase) {
      PhaseCmdFrame* f = OpenPhaseCmdPalette(c.phase, true);
      driver_.Run();
      client = f->Client();
    } else {
      OpenSubCmdPalette();
      driver_.Run();
      client = SubCmdPal->Client();
      // With no phase palette open the intelligence buttons start out disabled, so the one pressed
      // below, index 2 with id 102, is enabled by hand.
      client->Button(2)->EnableWindow(true);
    }
    ASSERT_FALSE(driver_.Machine().Boxes().empty());
    EXPECT_EQ(driver_.Machine().Boxes().back().text, c.text);
    EXPECT_EQ(driver_.Machine().Boxes().back().caption, "構築ｴﾗｰ(ﾌｧｲﾙ)");
    EXPECT_EQ(client->Background(), nullptr);
    COMMAND = 0;
    ASSERT_TRUE(driver_.Press(c.phase ? phase_cmd_def(c.phase)->caption : kSubCmdCaption, c.button));
    EXPECT_EQ(COMMAND, c.command);
    delete PhaseCmdPal(c.phase);
    delete SubCmdPal;
  }
  // One box per palette over the whole loop: neither drawing nor pressing may report the missing
  // picture again.
  EXPECT_EQ(driver_.Machine().Boxes().size(), std::size(cases));
}

// Alt+F4 in the intelligence palette reaches the main client as a close request, which the stub
// merely notes. The phase palettes must stop it, and in none of the cases may the palette itself
// close.
TEST_F(CommandPalettes, AltF4IsSwallowedByThePhasePalettesOnly) {
  WriteBackgrounds();
  struct Case {
    int phase;  // 0: the intelligence palette
    bool reachesMain;
  } cases[] = {{2, false}, {3, false}, {4, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    main_.closeAsked = false;
    TWindow* client = c.phase ? static_cast<TWindow*>(&OpenPhase(c.phase, true)) : &OpenSub(true);
    // The flag in lParam marks Alt as held down, which is what makes F4 the close shortcut. Both
    // the press and the release are sent, as with a real keyboard.
    client->SendMessage(WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN_LPARAM);
    client->SendMessage(WM_SYSKEYUP, VK_F4, KF_ALTDOWN_LPARAM);
    driver_.Run();
    EXPECT_EQ(main_.closeAsked, c.reachesMain);
    EXPECT_EQ(c.phase ? MainCmdPalFlag : SubCmdPalFlag, 1);
    delete PhaseCmdPal(c.phase);
    delete SubCmdPal;
  }
}

}  // namespace
