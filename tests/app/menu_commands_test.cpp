// The main menu in the player's turn: options that take effect at once and
// keep the other switches, the items offered while a command runs, the end
// of a game with its save question, and the closing question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/menu100.h"
#include "app/palette_layout.h"
#include "app/playing_fixture.h"
#include "platform/headless/sound_recording.h"
#include "platform/menu.h"
#include "platform/menu_loop.h"
#include "platform/msgbox.h"
#include "screen/castlemap.h"
#include "screen/clan_palette.h"
#include "screen/command_palette.h"
#include "screen/countrymap.h"
#include "screen/province_palette.h"
#include "screen/subcmd_palette.h"
#include "screen/year_palette.h"
#include "ui/message.h"
#include "ui/sound.h"
#include "world/file_access.h"
#include "world/game_files.h"
#include "world/tables.h"

namespace {

TEST_F(PlayingApp, OptionsTakeEffectAtOnceAndKeepTheOtherSwitches) {
  Do([this] {
    // Each sound switch flips its own bit and leaves the other two.
    struct Flip {
      UINT id;
      uint8_t before, after;
      bool checkedAfter;
    };
    const Flip flips[] = {
        {CM_WAVE, 0x05, 0x07, false}, {CM_WAVE, 0x07, 0x05, true},  // bit 1: effects off
        {CM_MAP_PRI, 0x03, 0x07, false}, {CM_MAP_PRI, 0x06, 0x02, true},  // bit 2: castle map may rise
        {CM_MIDI, 0x06, 0x07, true}, {CM_MIDI, 0x07, 0x06, false},  // bit 0: music
    };
    for (const Flip& f : flips) {
      SCOPED_TRACE(testing::Message() << "item " << f.id << " from " << int(f.before));
      SOUND = f.before;
      Menu(f.id);
      EXPECT_EQ(SOUND, f.after);
      EXPECT_TRUE(Item(f.id).enabled);
      EXPECT_EQ(Item(f.id).checked, f.checkedAfter);
    }
    // Music switched on plays the piece of the player's clan level.
    SOUND = 0x00;
    play_music(0);
    Menu(CM_MIDI);
    EXPECT_EQ(MusicNo, D[USR].level + 2);
    EXPECT_EQ(NowMusic, 1);
    Menu(CM_MIDI);
    EXPECT_EQ(NowMusic, 0);

    BATTLE_WIND = 1;
    Menu(CM_BATTLE_PIC);
    EXPECT_EQ(BATTLE_WIND, 0);
    EXPECT_FALSE(Item(CM_BATTLE_PIC).checked);
    Menu(CM_BATTLE_PIC);
    EXPECT_EQ(BATTLE_WIND, 1);

    // The event pictures: the set in the high nibble, the place in the low one.
    struct Ev {
      UINT id;
      int32_t before, after;
    };
    const Ev evs[] = {{CM_EV_PIC_HARROWEN, 0x21, 0x11}, {CM_EV_PIC_NONE, 0x01, 0x21}, {CM_EV_PIC_DUNMARCH, 0x10, 0x00},
                      {CM_EV_LOWER, 0x21, 0x20},        {CM_EV_UPPER, 0x10, 0x11}};
    for (const Ev& e : evs) {
      SCOPED_TRACE(testing::Message() << "item " << e.id);
      EvPositionNo = e.before;
      Menu(e.id);
      EXPECT_EQ(EvPositionNo, e.after);
      EXPECT_TRUE(Item(e.id).checked);
    }
  });
  ASSERT_TRUE(Play());
}

// The opened popup of the event pictures marks the set and the place in use.
TEST_F(PlayingApp, TheOpenedEventPicturePopupMarksTheSetInUse) {
  for (int32_t position : {0x00, 0x11, 0x20}) {
    Do([this, position] {
      EvPositionNo = position;
      driver.Key("Alt+O");
    });
    Do([this] { driver.Key("E"); });
    Do([this, position] {
      TMenu* menu = static_cast<TFrameWindow&>(Frame()).GetMenu();
      const UINT sets[3] = {CM_EV_PIC_DUNMARCH, CM_EV_PIC_HARROWEN, CM_EV_PIC_NONE};
      for (int set = 0; set < 3; ++set)
        EXPECT_EQ((menu->FindCommand(sets[set])->state & MF_CHECKED) != 0, set == position >> 4) << set;
      EXPECT_EQ((menu->FindCommand(CM_EV_UPPER)->state & MF_CHECKED) != 0, (position & 1) == 1);
      EXPECT_EQ((menu->FindCommand(CM_EV_LOWER)->state & MF_CHECKED) != 0, (position & 1) == 0);
      for (int i = 0; i < 3; ++i) driver.Key("Escape");
    });
  }
  ASSERT_TRUE(Play());
}

TEST_F(PlayingApp, WallpaperChangesOnlyWhenAnotherIsChosen) {
  Do([this] {
    ASSERT_EQ(WallPaperNo, 0);
    EXPECT_TRUE(Item(CM_WALL0).checked);
    const BitMap8* first = Client().WallPaper();
    ASSERT_NE(first, nullptr);
    Menu(CM_WALL0);  // the one shown: nothing happens
    EXPECT_EQ(Client().WallPaper(), first);
    Menu(CM_WALL3);
    EXPECT_EQ(WallPaperNo, 3);
    EXPECT_NE(Client().WallPaper(), nullptr);
    EXPECT_TRUE(Item(CM_WALL3).checked);
    EXPECT_FALSE(Item(CM_WALL0).checked);
    Menu(CM_NO_WALL);
    EXPECT_EQ(WallPaperNo, -1);
    EXPECT_EQ(Client().WallPaper(), nullptr);
    Menu(CM_NO_WALL);
    EXPECT_EQ(WallPaperNo, -1);
    EXPECT_TRUE(Item(CM_NO_WALL).checked);
    // The wallpapers are offered even when no command palette is open.
    EXPECT_TRUE(Item(CM_WALL9).enabled);
  });
  ASSERT_TRUE(Play());
}

TEST_F(PlayingApp, WhileACommandRunsTheGameItemsAreNotOffered) {
  Do([this] {
    RunCommandNo = 12;  // a command's list window is up
    for (UINT id : {UINT(CM_NEW), UINT(CM_OPEN), UINT(CM_SAVE), UINT(CM_END), UINT(CM_EXIT)}) EXPECT_FALSE(Item(id).enabled) << id;
    for (UINT id : {UINT(CM_WAVE), UINT(CM_MIDI), UINT(CM_H_CMD), UINT(CM_DAIM), UINT(CM_SUBCMD), UINT(CM_WALL1)}) EXPECT_TRUE(Item(id).enabled) << id;
    // An item that is not offered is not carried out, however it arrives.
    Menu(CM_END);
    EXPECT_EQ(DisableCommandFlag, 0);
    EXPECT_TRUE(MainMap->IsWindowVisible());
    RunCommandNo = -1;
    EXPECT_TRUE(Item(CM_NEW).enabled);
  });
  ASSERT_TRUE(Play());
}

TEST_F(PlayingApp, WindowItemsOpenAndCloseTheirPalettes) {
  Do([this] {
    const bool wasOpen = DaimPalFlag != 0;
    Menu(CM_DAIM);
    EXPECT_EQ(DaimPalFlag != 0, !wasOpen);
    EXPECT_EQ(DaimPal != nullptr, !wasOpen);
    EXPECT_EQ(Item(CM_DAIM).checked, !wasOpen);
    Menu(CM_DAIM);
    EXPECT_EQ(DaimPalFlag != 0, wasOpen);

    // The castle map in the other size, in the same place.
    ASSERT_NE(SubMapC, nullptr);
    const int mode = SubMapC->ViewMode();
    Menu(mode == 0 ? CM_MINMAP : CM_STDMAP);
    ASSERT_NE(SubMapC, nullptr);
    EXPECT_EQ(SubMapC->ViewMode(), 1 - mode);
    EXPECT_TRUE(Item(mode == 0 ? CM_MINMAP : CM_STDMAP).checked);
  });
  ASSERT_TRUE(Play());
}

// A palette shut by its close box unticks its item, and one choice opens it again.
TEST_F(PlayingApp, APaletteShutByItsCloseBoxUnticksItsWindowItem) {
  struct Palette {
    const char* frame;  // the frame's class: buttons elsewhere carry some of the captions
    UINT item;
  };
  for (const Palette p : {Palette{"DaimPalette", CM_DAIM}, Palette{"KuniPalette", CM_KUNI},
                          Palette{"YearPalette", CM_YEAR}, Palette{"MsgPalette", CM_MSG},
                          Palette{"McSubCmdPalette", CM_SUBCMD}}) {
    Do([this, p] {
      ASSERT_TRUE(driver.Expect(p.frame)) << p.frame;
      EXPECT_TRUE(Item(p.item).checked) << p.frame;
      EXPECT_TRUE(driver.CloseBox(p.frame));
    });
    Do([this, p] {
      EXPECT_FALSE(driver.Expect(p.frame)) << p.frame;
      EXPECT_FALSE(Item(p.item).checked) << p.frame;
      Menu(p.item);
      EXPECT_TRUE(driver.Expect(p.frame)) << p.frame;
      EXPECT_TRUE(Item(p.item).checked) << p.frame;
    });
  }
  ASSERT_TRUE(Play());
}

TEST_F(PlayingApp, LayoutItemsRebuildTheOpenPalettesInTheOtherShape) {
  auto clientSize = [](TFrameWindow* frame) {
    const TRect r = frame->GetClientWindow()->GetClientRect();
    return TSize(r.Width(), r.Height());
  };
  Do([this, clientSize] {
    ASSERT_NE(GunbiCmdPal, nullptr);
    ASSERT_NE(SubCmdPal, nullptr);
    const uint8_t cmd = MainCmdPalViewMode, info = SubCmdPalViewMode;
    const TPoint at = GunbiCmdPal->GetWindowRect().TopLeft();
    Menu(cmd == 0 ? CM_V_CMD : CM_H_CMD);
    Menu(info == 0 ? CM_V_INFO : CM_H_INFO);
    EXPECT_EQ(MainCmdPalViewMode, 1 - cmd);
    EXPECT_EQ(SubCmdPalViewMode, 1 - info);
    ASSERT_NE(GunbiCmdPal, nullptr);
    ASSERT_NE(SubCmdPal, nullptr);
    EXPECT_EQ(clientSize(GunbiCmdPal), kPhaseCmdClient[1 - cmd]);
    EXPECT_EQ(clientSize(SubCmdPal), kSubCmdClient[1 - info]);
    EXPECT_EQ(GunbiCmdPal->GetWindowRect().TopLeft(), at);  // rebuilt where it stood
    EXPECT_TRUE(Item(cmd == 0 ? CM_V_CMD : CM_H_CMD).checked);
    // The mode already set: nothing is rebuilt.
    const TWindow* kept = GunbiCmdPal;
    Menu(cmd == 0 ? CM_V_CMD : CM_H_CMD);
    EXPECT_EQ(GunbiCmdPal, kept);
    // The rebuilt palette still plays: the phase ends from it.
    driver.Press(kArmamentCaption, 110);
  });
  bool policy = false;
  Await(kPolicyCaption, &policy);
  ASSERT_TRUE(Play());
  EXPECT_TRUE(policy);
}

// The palettes a saved layout carries, in the order of its entries 1..5: intelligence,
// message, province, clan, year; each with its place, or none when it is closed.
std::vector<std::optional<TRect>> CarriedPalettes() {
  std::vector<std::optional<TRect>> out;
  for (TWindow* w : {static_cast<TWindow*>(SubCmdPal), static_cast<TWindow*>(MsgPal), static_cast<TWindow*>(KuniPal),
                     static_cast<TWindow*>(DaimPal), static_cast<TWindow*>(YearPal)})
    out.push_back(w && w->IsWindowVisible() ? std::optional(w->GetWindowRect()) : std::nullopt);
  return out;
}

TEST_F(PlayingApp, ADamagedSlotOpenedDuringPlayIsReportedAndTheGameGoesOn) {
  // The game is saved into the first slot, then one of the slot's files is spoilt.
  Do([this] { Frame().PostMessage(WM_COMMAND, CM_SAVE, 0); });
  Do([this] { driver.Press("LoadDlg", 101); });
  Do([this] { driver.Press("McSelectYN", kYnOkId); });
  std::vector<uint8_t> world;
  std::vector<std::optional<TRect>> palettes;
  Do([this, &world, &palettes] {
    palettes = CarriedPalettes();
    ASSERT_TRUE(std::count(palettes.begin(), palettes.end(), std::nullopt) < 5);
    ASSERT_TRUE(std::filesystem::exists(base_ / "user" / "D0" / "SYSTEM.BIN"));
    std::filesystem::resize_file(base_ / "user" / "D0" / table_files()[0].name, 10);
    world.assign(reinterpret_cast<const uint8_t*>(K), reinterpret_cast<const uint8_t*>(K) + sizeof K);
    Frame().PostMessage(WM_COMMAND, CM_OPEN, 0);
  });
  Do([this] {
    driver.Answer(IDOK);  // the file layer's warning
    driver.Press("LoadDlg", 101);
  });
  Do([this, &world, &palettes] {
    EXPECT_TRUE(Frame().IsWindow());
    EXPECT_TRUE(MainMap->IsWindowVisible());
    EXPECT_TRUE(driver.Expect(kArmamentCaption));
    EXPECT_EQ(PHASE_END, 1);
    EXPECT_EQ(RunCommandNo, -1);
    EXPECT_TRUE(std::equal(world.begin(), world.end(), reinterpret_cast<const uint8_t*>(K)));
    // The palettes are back, each where it stood.
    EXPECT_EQ(CarriedPalettes(), palettes);
    // The next save records them as open.
    Frame().PostMessage(WM_COMMAND, CM_SAVE, 0);
  });
  Do([this] { driver.Press("LoadDlg", 102); });
  Do([this] { driver.Press("McSelectYN", kYnOkId); });
  Do([this, &palettes] {
    std::ifstream in(base_ / "user" / "D1" / "SYSCFG.SCF", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<SYSCFG_DATA> layout = read_syscfg(bytes);
    ASSERT_TRUE(layout.has_value());
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(layout->palettes[k].open, palettes[k - 1] ? 1 : 0) << k;
    driver.Press(kArmamentCaption, 110);
  });
  bool policy = false;
  Await(kPolicyCaption, &policy);
  ASSERT_TRUE(Play());
  EXPECT_TRUE(policy);
  EXPECT_FALSE(driver.Machine().Boxes().empty());
}

TEST_F(PlayingApp, F1OnAMenuWithNoCommandHighlightedLeavesTheNextCommandAlone) {
  // The bar is selected with no popup open, so there is no command to ask
  // about; once the menu is left, the save command is the save command.
  Do([this] { driver.Key("F10"); });
  Do([this] {
    ASSERT_NE(MenuLoop::Active(), nullptr);
    driver.Key("F1");
  });
  Do([this] { driver.Key("Escape"); });
  Do([this] {
    if (MenuLoop::Active()) driver.Key("Escape");
  });
  Do([this] {
    EXPECT_EQ(MenuLoop::Active(), nullptr);
    EXPECT_FALSE(app_->HelpMode());
    Frame().PostMessage(WM_COMMAND, CM_SAVE, 0);
  });
  Do([this] {
    EXPECT_TRUE(driver.Expect("LoadDlg"));
    driver.Key("Escape");
  });
  Do([this] {
    EXPECT_FALSE(driver.Expect("LoadDlg"));
    driver.Press(kArmamentCaption, 110);
  });
  bool policy = false;
  Await(kPolicyCaption, &policy);
  ASSERT_TRUE(Play());
  EXPECT_TRUE(policy);
}

TEST_F(PlayingApp, EndingTheGameAsksToSaveAndCanGoBackToTheStartDialog) {
  // Yes, then the save dialog cancelled: the game goes on.
  Do([this] {
    driver.Answer(IDYES);
    Frame().PostMessage(WM_COMMAND, CM_END, 0);
  });
  Do([this] {
    EXPECT_TRUE(driver.Expect("LoadDlg"));
    EXPECT_FALSE(MainMap->IsWindowVisible());
    driver.Key("Escape");
  });
  Do([this] {
    EXPECT_TRUE(MainMap->IsWindowVisible());
    EXPECT_TRUE(driver.Expect(kArmamentCaption));
    EXPECT_EQ(DisableCommandFlag, 0);
    EXPECT_EQ(PHASE_END, 1);
    // The command palette still answers: the phase ends.
    driver.Press(kArmamentCaption, 110);
  });
  bool policy = false;
  Await(kPolicyCaption, &policy);
  // No: every palette closes, the frame is hidden and the start dialog is back.
  Do([this] {
    driver.Answer(IDNO);
    Frame().PostMessage(WM_COMMAND, CM_END, 0);
  });
  Do([this] {
    EXPECT_TRUE(driver.Expect("StartDlg"));
    EXPECT_FALSE(Frame().IsWindowVisible());
    EXPECT_EQ(SubMap, nullptr);
    EXPECT_EQ(MsgPal, nullptr);
    EXPECT_EQ(MainCmdPalFlag, 0);
    EXPECT_EQ(PHASE_END, 0);
    EXPECT_EQ(DisableCommandFlag, 0);
    driver.Press("StartDlg", START_NEW);
  });
  // A new game starts from there.
  Do([this] { driver.Press("NewDataDlg", 103); });
  Do([this] { driver.ClickIn("McMainMapClient", {420, 320}); });
  Do([this] { driver.Press("SelDaimyou", 101); });
  Do([this] { driver.Press("McSelectYN", kYnOkId); });
  Do([this] { driver.Press("Level", 102); });
  bool again = false;
  Await(kArmamentCaption, &again);
  ASSERT_TRUE(Play());
  EXPECT_TRUE(policy);
  EXPECT_TRUE(again);
  const auto& boxes = driver.Machine().Boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, SAVE_QUESTION_TEXT);
  EXPECT_EQ(boxes[0].caption, SAVE_QUESTION_CAPTION);
  EXPECT_EQ(boxes[0].type & 0x0F, unsigned(MB_YESNOCANCEL));
}

TEST_F(PlayingApp, ClosingIsAskedOnlyInThePlayersTurnWithNoCommandRunning) {
  auto* sound = new RecordingSoundBackend;
  SetSoundBackend(std::unique_ptr<SoundBackend>(sound));
  auto errorEffects = [sound] {
    return std::count_if(sound->Calls().begin(), sound->Calls().end(),
                         [](const std::string& c) { return c.find("ERROR.WAV") != std::string::npos; });
  };
  // Refused without a question: a command runs (the error effect sounds),
  // or a battle or a file holds the program.
  struct Refusal {
    int32_t running;
    uint8_t appQuit;
    bool effect;
  };
  auto before = std::make_shared<long>(0);
  for (const Refusal r : {Refusal{12, 1, true}, Refusal{-1, 0, false}}) {
    Do([this, r, before, errorEffects] {
      AppSoundFlag = 1;
      SOUND &= uint8_t(~0x02);
      *before = errorEffects();
      RunCommandNo = r.running;
      AppQuitFlag = r.appQuit;
      Frame().PostMessage(WM_CLOSE);
    });
    Do([this, r, before, errorEffects] {
      EXPECT_TRUE(Frame().IsWindow());
      EXPECT_FALSE(driver.Expect("McSelectYN"));
      EXPECT_EQ(errorEffects() - *before, r.effect ? 1 : 0);
      RunCommandNo = -1;
      AppQuitFlag = 1;
    });
  }
  // Asked and cancelled: the game goes on.
  Do([this] { Frame().PostMessage(WM_CLOSE); });
  Do([this] {
    EXPECT_TRUE(driver.Expect("McSelectYN"));
    driver.Press("McSelectYN", kYnCancelId);
  });
  Do([this] {
    EXPECT_TRUE(Frame().IsWindow());
    EXPECT_TRUE(driver.Expect(kArmamentCaption));
    EXPECT_EQ(PHASE_END, 1);
    Frame().PostMessage(WM_CLOSE);
  });
  // Asked and confirmed: the program ends with its windows closed.
  Do([this] { driver.Press("McSelectYN", kYnOkId); });
  app_->Run();
  EXPECT_TRUE(inTurn_);
  EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
  EXPECT_FALSE(Frame().IsWindow());
  EXPECT_EQ(MainCmdPalFlag, 0);
  EXPECT_EQ(PHASE_END, 0);
  SetSoundBackend(nullptr);
}

}  // namespace
