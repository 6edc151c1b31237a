// The main screen as the player first sees his armament turn: the frame, the
// country and castle maps, the information palettes, the message line, the
// armament palette with its buttons and the intelligence palette. Writes
// <build>/screenshots/armament_turn.png to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/playing_fixture.h"
#include "flow/command.h"
#include "screen/castlemap.h"
#include "screen/command_palette.h"
#include "screen/countrymap.h"
#include "screen/subcmd_palette.h"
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
    const std::filesystem::path shot =
        std::filesystem::path(ORVANE_GAME_DIR).parent_path() / "screenshots" / "armament_turn.png";
    std::filesystem::create_directories(shot.parent_path());
    driver.Screenshot(shot);
  });
  ASSERT_TRUE(Play());
}

}  // namespace
