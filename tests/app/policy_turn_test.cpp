// The player's envoy in the policy turn of a played game: the command's
// button opens the corps list, an accepted envoy the clan grid of the
// command, pictured in <build>/screenshots/<Suite>.<Test>/envoy_clan_grid.png to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "screen/palette_group.h"
#include "app/playing_fixture.h"
#include "commands/clan_grid.h"
#include "commands/list_commands.h"
#include "support/test_folders.h"
#include "world/queries.h"

namespace {

constexpr int kEnvoyButton = 105;  // command 36 in the policy palette

TEST_F(PlayingApp, TheEnvoyButtonOpensTheCorpsListThenTheClanGrid) {
  bool policy = false;
  Do([this] { driver.Press(kArmamentCaption, 110); });
  Await(kPolicyCaption, &policy);
  Do([this] {
    EXPECT_EQ(COM_CHK[36], 0);
    EXPECT_TRUE(driver.Press(kPolicyCaption, kEnvoyButton));
  });
  Do([this] {
    ASSERT_TRUE(driver.Expect("軍団一覧(使者派遣)")) << driver.WindowTree();
    // The first corps that may go as envoy.
    for (int row = 0; row < LST_ROWS && !DaimListPalFlag && ListPal; ++row)
      if (valid_corps(LST[row].id)) ListPal->Client()->IncHandle(row);
  });
  Do([this] {
    ASSERT_TRUE(driver.Expect("大名一覧(使者派遣)")) << driver.WindowTree();
    EXPECT_EQ(RunCommandNo, 36);
    const std::filesystem::path shot = ScreenshotFolder() / "envoy_clan_grid.png";
    driver.Screenshot(shot);
    // Closing the grid gives the corps list back.
    delete DaimListPal;
  });
  Do([this] {
    EXPECT_TRUE(driver.Expect("軍団一覧(使者派遣)"));
    EXPECT_EQ(RunCommandNo, 36);
  });
  ASSERT_TRUE(Play());
  EXPECT_TRUE(policy);
}

}  // namespace
