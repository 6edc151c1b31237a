// The main screen as the player first sees his armament turn: the frame, the
// country and castle maps, the information palettes, the message line, the
// armament palette with its buttons and the intelligence palette. Writes
// <build>/screenshots/<Suite>.<Test>/armament_turn.png to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/palette_layout.h"
#include "app/playing_fixture.h"
#include "flow/command.h"
#include "screen/castlemap.h"
#include "screen/command_palette.h"
#include "screen/countrymap.h"
#include "screen/subcmd_palette.h"
#include "season/event_window.h"
#include "platform/surface.h"
#include "support/test_folders.h"
#include "ui/bitmap8.h"
#include "ui/message.h"

namespace {

TEST_F(PlayingApp, TheArmamentTurnScreen) {
  Do([this] {
    EXPECT_TRUE(Frame().IsWindowVisible());
    for (TWindow* w : {static_cast<TWindow*>(MainMap), static_cast<TWindow*>(SubMap),
                       static_cast<TWindow*>(MsgPal), static_cast<TWindow*>(GunbiCmdPal),
                       static_cast<TWindow*>(SubCmdPal)}) {
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(w->IsWindowVisible()) << w->GetCaption();
    }
    // Each command button as its availability says; the end and info buttons always.
    TWindow* client = GunbiCmdPal->GetClientWindow();
    for (int i = 0; i < kGunbiCmd.count - 2; ++i) {
      const CmdButton& b = kGunbiCmd.buttons[i];
      TWindow* button = client->ChildWithId(b.id);
      ASSERT_NE(button, nullptr) << b.id;
      EXPECT_EQ(button->IsWindowEnabled(), COM_CHK[b.command] == 0) << b.id;
    }
    EXPECT_TRUE(client->ChildWithId(kGunbiCmd.EndId())->IsWindowEnabled());
    EXPECT_TRUE(client->ChildWithId(kGunbiCmd.InfoId())->IsWindowEnabled());
    const std::filesystem::path shot = ScreenshotFolder() / "armament_turn.png";
    driver.Screenshot(shot);
  });
  ASSERT_TRUE(Play());
}

// An event announced during the turn: for each picture set at each place,
// the picture stays clear of the message line and on the screen. Writes
// <build>/screenshots/<Suite>.<Test>/event_<set>_<place>.png.
TEST_F(PlayingApp, TheEventPictureLeavesTheMessageLineInSight) {
  struct Case {
    const char* name;
    int32_t setting;
  } cases[] = {
      {"large_below", kEvSetLarge | kEvBelow},
      {"large_above", kEvSetLarge | kEvAbove},
      {"small_below", kEvSetSmall | kEvBelow},
      {"small_above", kEvSetSmall | kEvAbove},
  };
  for (const char* set : {"EVENT", "EVENT2"})
    std::filesystem::copy(std::filesystem::path(ORVANE_GAME_DIR) / set, base_ / "data" / set,
                          std::filesystem::copy_options::recursive);
  for (const Case& c : cases)
    Do([this, c] {
      SCOPED_TRACE(c.name);
      ASSERT_NE(MsgPal, nullptr);
      EvPositionNo = c.setting;
      ev_window_build(EV_EARTHQUAKE);
      ev_window_show();
      driver.Run(1);
      TWindow* picture = driver.Find("EvPalette");
      ASSERT_NE(picture, nullptr);
      EvClient* client = static_cast<EvPalette*>(picture)->Client();
      const BitMap8* shown = client->Picture();
      ASSERT_NE(shown, nullptr);
      // Painted now, frame and picture (the pump does not run while the test holds it).
      picture->Invalidate(true);
      picture->UpdateWindow();
      client->UpdateWindow();
      // The screen shows the picture in its own colours all over the client.
      const Surface screen = driver.Screen();
      int wrong = 0;
      for (int y = 0; y < shown->Height(); y += 16)
        for (int x = 0; x < shown->Width(); x += 16) {
          const TPoint at = client->MapToScreen({x, y});
          const TColor want = shown->GetColor(shown->PixelAt(x, y));
          wrong += screen.At(at.x, at.y) != ((uint32_t(want.Red()) << 16) | (uint32_t(want.Green()) << 8) | want.Blue());
        }
      EXPECT_EQ(wrong, 0);
      const TRect pic = picture->GetWindowRect(), msg = MsgPal->GetWindowRect();
      EXPECT_TRUE(pic.bottom <= msg.top || pic.top >= msg.bottom)
          << "the picture at " << pic.top << ".." << pic.bottom << ", the message palette at " << msg.top << ".."
          << msg.bottom;
      EXPECT_GE(pic.top, 0);
      EXPECT_LE(pic.bottom, ScreenSize().cy);
      const std::filesystem::path shot = ScreenshotFolder() / (std::string("event_") + c.name + ".png");
      driver.Screenshot(shot);
      ev_window_destroy();
    });
  ASSERT_TRUE(Play());
}

}  // namespace
