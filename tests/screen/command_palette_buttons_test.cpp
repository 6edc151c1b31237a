// The command palettes' buttons: availability from COM_CHK with the button of
// a command taking over kept, tooltips by state, faces by state and shape,
// presses, the end and info buttons, and the intelligence palette's buttons
// only in the player's turn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command_palette_fixture.h"

namespace {

using CommandButtons = CommandPaletteTest;

// The text of a tool, empty when there is none.
std::string ToolText(const TTooltip& tip, TToolInfo key) {
  // The key is passed by value because GetToolInfo writes the text it finds into it. A tool is
  // found either by the client and a button's handle or by the client and a numeric id.
  return tip.GetToolInfo(key) ? key.text : std::string();
}

// Without a takeover, a button is enabled exactly when its command's COM_CHK is 0. When
// NewCommandNo names the button's own command, the earlier state stays whatever COM_CHK says:
// command 33 with check 7 remains enabled, while command 36 follows its check although 33 is
// taking over.
TEST_F(CommandButtons, RenewalFollowsComChkAndKeepsTheButtonOfTheCommandTakingOver) {
  WriteBackgrounds();
  PHASE = 0;  // com_win_put leaves the availability as set here
  PhaseCmdFrame* f = OpenPhaseCmdPalette(3, false);
  driver_.Run();
  PhaseCmdClient& c = *f->Client();
  struct Case {
    const char* name;
    int command;     // policy command, button 100 + index
    int index;
    uint8_t chk;
    int32_t newCommand;
    bool before;     // its state before the renewal
    bool enabled;    // after it
  } cases[] = {
      {"usable", 28, 0, 0, -1, false, true},
      {"refused", 29, 1, 3, -1, true, false},
      {"taking over keeps disabled", 32, 3, 0, 32, false, false},
      {"taking over keeps enabled", 33, 4, 7, 33, true, true},
      {"another command taking over", 36, 5, 0, 33, false, true},
      {"last button refused", 42, 11, 1, -1, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The state is set against the expected result where the check should decide, so a renewal
    // that did nothing would fail.
    c.Button(k.index)->EnableWindow(k.before);
    COM_CHK[k.command] = k.chk;
    NewCommandNo = k.newCommand;
    c.ReNew();
    EXPECT_EQ(c.Button(k.index)->IsWindowEnabled(), k.enabled);
    EXPECT_TRUE(c.ButtonById(112)->IsWindowEnabled());  // end and info stay usable
    EXPECT_TRUE(c.ButtonById(113)->IsWindowEnabled());
  }
}

// A usable button has its tooltip on its own window. A disabled window receives no mouse messages,
// so its tooltip sits on a rectangle of the client instead, under the button's id.
TEST_F(CommandButtons, TooltipsFollowTheButtonsStateAndTheNamesAtRenewal) {
  WriteBackgrounds();
  PHASE = 0;
  PhaseCmdFrame* f = OpenPhaseCmdPalette(2, true);
  driver_.Run();
  PhaseCmdClient& c = *f->Client();
  const TTooltip& tip = *c.Tooltip();
  const HWND me = c.GetHandle();
  struct Case {
    int index;
    // Command numbers do not run in step with the index: index 1 is command 13, but index 4 is 18
    // and index 9 is 25.
    int command;
    bool usable;
  } cases[] = {{0, 12, true}, {1, 13, false}, {9, 25, true}, {4, 18, false}};
  for (const Case& k : cases) COM_CHK[k.command] = k.usable ? 0 : 2;
  // Must come before ReNew(), which is where the tooltips take up the names.
  std::snprintf(COM_NAME[13], COM_NAME_SIZE, "%s", "鉄砲購入 9");  // a cost rewritten by a check
  c.ReNew();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    MButton* b = c.Button(k.index);
    const UINT id = UINT(100 + k.index);
    const std::string onWindow = ToolText(tip, TToolInfo(me, b->GetHandle()));
    const std::string onRect = ToolText(tip, TToolInfo(me, TRect(), id));
    // The text has to be under one key and gone from the other; a leftover would give the button
    // two tooltips after a change of state.
    EXPECT_EQ(k.usable ? onWindow : onRect, COM_NAME[k.command]);
    EXPECT_EQ(k.usable ? onRect : onWindow, "");
    if (!k.usable) {
      TToolInfo r(me, TRect(), id);
      ASSERT_TRUE(tip.GetToolInfo(r));
      // The rectangle has to match the button's place in the client, or the tooltip would appear
      // beside the disabled button.
      EXPECT_EQ(r.rect, TRect(b->Attr.X, b->Attr.Y, b->Attr.X + b->Attr.W, b->Attr.Y + b->Attr.H));
    }
  }
  EXPECT_EQ(ToolText(tip, TToolInfo(me, c.Button(1)->GetHandle())), "");
  EXPECT_EQ(ToolText(tip, TToolInfo(me, TRect(), 101)), "鉄砲購入 9");
  EXPECT_EQ(ToolText(tip, TToolInfo(me, c.ButtonById(110)->GetHandle())), "終了");
  EXPECT_EQ(ToolText(tip, TToolInfo(me, c.ButtonById(111)->GetHandle())), "諜報･状況");
}

// Command faces come in threes per button: normal, disabled, pressed. Phase 2 has ten buttons from
// 100, phase 3 twelve from 130 and phase 4 starts at 166, so button 111 of phase 3 disabled is 130
// + 3 * 11 + 1 = 164, and button 104 of phase 4 pressed is 166 + 3 * 4 + 2 = 180. The end and info
// buttons have a normal and a pressed face, in a wide and a tall shape.
TEST_F(CommandButtons, FacesByStateAndShape) {
  WriteBackgrounds();
  struct Case {
    int phase;
    bool vertical;
    int id;
    UINT action, state;
    int face;  // 0: nothing drawn
  } cases[] = {
      {2, true, 100, ODA_DRAWENTIRE, 0, 100},
      {2, true, 100, ODA_DRAWENTIRE, ODS_DISABLED, 101},
      {2, true, 100, ODA_SELECT, ODS_SELECTED, 102},
      {2, true, 100, ODA_SELECT, 0, 100},
      {3, false, 111, ODA_DRAWENTIRE, ODS_DISABLED, 164},
      {4, false, 104, ODA_SELECT, ODS_SELECTED, 180},
      {2, true, 110, ODA_DRAWENTIRE, 0, 183},  // wide end button
      {2, true, 110, ODA_SELECT, ODS_SELECTED, 184},
      {3, false, 112, ODA_DRAWENTIRE, 0, 181},  // tall end button
      {4, false, 106, ODA_SELECT, ODS_SELECTED, 186},
      {4, true, 106, ODA_DRAWENTIRE, 0, 187},
      {2, true, 111, ODA_DRAWENTIRE, ODS_DISABLED, 0},  // no disabled face
      {2, true, 100, ODA_FOCUS, ODS_FOCUS, 0},
      {2, true, 120, ODA_DRAWENTIRE, 0, 0},  // not a button of the palette
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.phase << " " << k.id << " face " << k.face);
    PhaseCmdClient& c = OpenPhase(k.phase, k.vertical);
    DRAWITEMSTRUCT item;
    item.CtlID = UINT(k.id);
    item.itemAction = k.action;
    item.itemState = k.state;
    const MButton* b = c.ButtonById(k.id);
    // Id 120 has no button to measure, so it gets a plain 32 by 32 rectangle; the face must still
    // come out as 0.
    item.rcItem = b ? TRect(0, 0, b->Attr.W, b->Attr.H) : TRect(0, 0, 32, 32);
    EXPECT_EQ(c.DrawnFace(UINT(k.id), item), k.face);
    delete PhaseCmdPal(k.phase);
  }
}

// Checks the drawn pixels, where the test above checks the choice of face. With check 4 on command
// 13, button 101 is disabled and shows 100 + 3 * 1 + 1 = 104 in both layouts.
TEST_F(CommandButtons, TheScreenShowsTheFaceOfEachButtonsState) {
  WriteBackgrounds();
  PHASE = 0;
  for (int n = 0; n < COM_MAX; ++n) COM_CHK[n] = 0;
  COM_CHK[13] = 4;
  struct Case {
    bool vertical;
    int id;
    int face;
  } cases[] = {{true, 100, 100}, {true, 101, 104}, {true, 110, 183}, {true, 111, 187},
               {false, 100, 100}, {false, 101, 104}, {false, 110, 181}, {false, 111, 185}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.id << (k.vertical ? " vertical" : " horizontal"));
    PhaseCmdFrame* f = OpenPhaseCmdPalette(2, k.vertical);
    driver_.Run();
    EXPECT_EQ(Shown(*f->Client()->ButtonById(k.id)), FaceColour(k.face));
    delete f;
  }
}

// Takes one button from each phase palette, to show that the id pressed leads to that palette's
// own command number.
TEST_F(CommandButtons, APressDisablesItsButtonAndStartsItsCommand) {
  WriteBackgrounds();
  PHASE = 0;
  struct Case {
    int phase;
    int id;
    uint8_t command;
  } cases[] = {{2, 107, 21}, {3, 110, 41}, {4, 101, 48}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    for (int n = 0; n < COM_MAX; ++n) COM_CHK[n] = 0;
    PhaseCmdFrame* f = OpenPhaseCmdPalette(k.phase, true);
    driver_.Run();
    // Cleared first, so the number found afterwards can only come from this press.
    COMMAND = 0;
    ASSERT_TRUE(driver_.Press(phase_cmd_def(k.phase)->caption, k.id));
    EXPECT_EQ(COMMAND, k.command);
    EXPECT_FALSE(f->Client()->ButtonById(k.id)->IsWindowEnabled());
    EndCommand();  // no command is installed here to end itself
    delete f;
  }
}

// The palette closes in all four cases. A refusal holds back two other effects: PHASE_END stays 1
// and no SYSTEM.BIN is written to the phase's folder. Whether the castle report survives depends
// on the phase and not on the refusal: it stays in phases 2 and 3 and goes in phase 4.
TEST_F(CommandButtons, EndButtonClosesThePaletteEvenWhenTheEndIsRefused) {
  WriteBackgrounds();
  struct Case {
    int phase;
    int id;
    bool refused;
    bool reportStays;
    const char* folder;
  } cases[] = {{2, 110, false, true, "DP2"}, {3, 112, true, true, "DP3"}, {4, 105, false, false, "DP4"},
               {4, 105, true, false, "DP4"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.phase << (k.refused ? " refused" : ""));
    // Phase 4 comes twice with the same folder; without this, the refused case would find the file
    // written by the case before it.
    std::filesystem::remove_all(root_ / k.folder);
    PHASE_END = 1;
    DisableCommandFlag = k.refused ? 1 : 0;
    SiroDataPal = new SiroDataPalette(&main_, SIRO_DATA_TITLE);
    SiroDataPal->Create();
    OpenPhase(k.phase, k.phase != 3);
    ASSERT_TRUE(driver_.Press(phase_cmd_def(k.phase)->caption, k.id));
    driver_.Run();
    EXPECT_EQ(PhaseCmdPal(k.phase), nullptr);
    EXPECT_EQ(MainCmdPalFlag, 0);
    EXPECT_EQ(PHASE_END, k.refused ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(root_ / k.folder / "SYSTEM.BIN"), !k.refused);
    EXPECT_EQ(SiroDataPal != nullptr, k.reportStays);
    // Where the report survives it must be closed here, as the next case assigns a new one to the
    // same global.
    if (SiroDataPal) delete SiroDataPal;
  }
  // The flag is a global that SetUp does not reset, so a value left at 1 would carry over into
  // later tests.
  DisableCommandFlag = 0;
}

// Unlike a command button, the info button stays enabled after a press, so it can be pressed
// again. The second press must keep the same window object in the same place.
TEST_F(CommandButtons, InfoButtonOpensTheIntelligencePaletteOnce) {
  WriteBackgrounds();
  OpenPhase(2, true);
  ASSERT_TRUE(driver_.Press("軍備ｺﾏﾝﾄﾞ", 111));
  driver_.Run();
  McSubCmdPalette* opened = SubCmdPal;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(SubCmdPalFlag, 1);
  EXPECT_TRUE(GunbiCmdPal->Client()->ButtonById(111)->IsWindowEnabled());
  const TPoint at = opened->GetWindowRect().TopLeft();
  ASSERT_TRUE(driver_.Press("軍備ｺﾏﾝﾄﾞ", 111));
  driver_.Run();
  EXPECT_EQ(SubCmdPal, opened);
  EXPECT_EQ(SubCmdPal->GetWindowRect().TopLeft(), at);
}

// Needs both conditions: PHASE_END not 0 and a phase palette open. The second and fourth cases
// each lack just one of them.
TEST_F(CommandButtons, IntelligenceButtonsWorkOnlyInThePlayersTurn) {
  WriteBackgrounds();
  struct Case {
    const char* name;
    uint8_t phaseEnd;
    bool phasePaletteOpen;
    bool enabled;
  } cases[] = {
      {"player's turn", 1, true, true},
      {"after a load, before the turn", 1, false, false},
      {"computer clans' turn", 0, false, false},
      {"turn ended, palette still closing", 0, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PHASE_END = k.phaseEnd;
    if (k.phasePaletteOpen) OpenPhase(2, true);
    McSubCmdClient& c = OpenSub(true);
    for (int i = 0; i < c.Count(); ++i) EXPECT_EQ(c.Button(i)->IsWindowEnabled(), k.enabled) << i;
    // A press on a disabled button starts nothing.
    COMMAND = 0;
    // The result is not asserted, because a press on a disabled button may fail; COMMAND below
    // tells whether anything started.
    driver_.Press(kSubCmdCaption, 100);
    EXPECT_EQ(COMMAND, k.enabled ? 8 : 0);
    // In the disabled cases nothing is running, so there is nothing to end.
    if (RunCommandNo >= 0) EndCommand();  // no command is installed here to end itself
    delete SubCmdPal;
    delete PhaseCmdPal(2);
  }
}

// No phase palette is open, so the buttons start out disabled. ReNew(true) enables them except the
// one for command 57, which keeps its disabled state; ReNew(false) disables them all, with no
// exception for it.
TEST_F(CommandButtons, IntelligenceRenewalKeepsTheButtonOfTheCommandTakingOver) {
  WriteBackgrounds();
  McSubCmdClient& c = OpenSub(false);
  NewCommandNo = 57;
  c.ReNew(true);
  for (int i = 0; i < c.Count(); ++i) EXPECT_EQ(c.Button(i)->IsWindowEnabled(), c.Def(i).command != 57) << i;
  c.ReNew(false);
  for (int i = 0; i < c.Count(); ++i) EXPECT_FALSE(c.Button(i)->IsWindowEnabled()) << i;
  NewCommandNo = -1;
  c.ReNew(true);
  COMMAND = 0;
  ASSERT_TRUE(driver_.Press(kSubCmdCaption, 107));
  EXPECT_EQ(COMMAND, 59);
  EXPECT_FALSE(c.ButtonById(107)->IsWindowEnabled());
}

// Button 106 has two sets of faces, chosen when it is drawn: 228 is its usual wide face and 442
// the wide one for a clan with an overlord. The tooltip keeps its first text, even after the
// command's name has changed and the buttons are renewed.
TEST_F(CommandButtons, VassalsButtonFollowsTheOverlordAtEachDrawingAndItsTooltipStays) {
  WriteBackgrounds();
  McSubCmdClient& c = OpenSub(true);
  c.ReNew(true);
  driver_.Run();
  MButton& b = *c.ButtonById(106);
  const TToolInfo key(c.GetHandle(), b.GetHandle());
  EXPECT_EQ(Shown(b), FaceColour(228));
  EXPECT_EQ(ToolText(*c.Tooltip(), key), " 従属国  0");
  tw::make_vassal(2, 1);
  // Redrawing alone must bring the other face; ReNew() is deliberately not called in between.
  b.Invalidate();
  driver_.Run();
  EXPECT_EQ(Shown(b), FaceColour(442));
  // Rewrites the command's name for the vassal state, so the unchanged tooltip below is checked
  // against a name that really differs.
  com_win_put();
  EXPECT_STREQ(COM_NAME[58], " 主家国  0");
  c.ReNew(true);
  EXPECT_EQ(ToolText(*c.Tooltip(), key), " 従属国  0");
  // Tall faces in the horizontal layout.
  delete SubCmdPal;
  McSubCmdClient& h = OpenSub(false);
  h.ReNew(true);
  driver_.Run();
  EXPECT_EQ(Shown(*h.ButtonById(106)), FaceColour(439));
  EXPECT_EQ(Shown(*h.ButtonById(100)), FaceColour(189));
  h.ReNew(false);
  driver_.Run();
  EXPECT_EQ(Shown(*h.ButtonById(100)), FaceColour(190));
}

}  // namespace
