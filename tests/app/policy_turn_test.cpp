// The player's envoy in the policy turn of a played game: the command's
// button opens the corps list, an accepted envoy the clan grid of the
// command, pictured in <build>/screenshots/<Suite>.<Test>/envoy_clan_grid.png to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "screen/palette_group.h"
#include "app/playing_fixture.h"
#include "commands/clan_grid.h"
#include "commands/list_commands.h"
#include "screen/clan_palette.h"
#include "screen/province_palette.h"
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

// Flood control (command 28) carried out by clicking a corps and confirming:
// the clan and province palettes show the world as the command left it (the
// kokudaka in units of 10000 koku, so a small gain may not change the figure).
TEST_F(PlayingApp, AfterFloodControlThePalettesShowTheNewFigures) {
  bool policy = false;
  uint16_t before = 0;
  Do([this] { driver.Press(kArmamentCaption, 110); });
  Await(kPolicyCaption, &policy);
  Do([&] {
    ASSERT_EQ(COM_CHK[28], 0);
    before = K[KUNI_CSR0].koku;
    run_command(28);
  });
  Do([this] {
    ASSERT_TRUE(ListPalFlag && ListPal);
    for (int row = LST_TOP; row < LST_ROWS; ++row)
      if (valid_corps(LST[row].id) && !(G[LST[row].id].flags & GF_ACTED)) {
        TRect r;
        static_cast<ListClient*>(ListPal->Client())->GetItemRect(row - LST_TOP, r);
        driver.Click(ListPal->Client()->MapToScreen({r.left + 5, r.top + 5}));
        break;
      }
  });
  Do([this] { driver.Press("McSelectYN", kYnOkId); });
  Do([&] {
    EXPECT_EQ(RunCommandNo, -1) << "carried out, the command ended";
    EXPECT_GE(K[KUNI_CSR0].koku, before);
    EXPECT_EQ(K[KUNI_CSR0].koku_dev_done, 1);
    char daim[kInfoLines][kDaimLineBytes];
    char kuni[kInfoLines][kKuniLineBytes];
    ASSERT_TRUE(make_daim_lines(DAIMYO, daim));
    ASSERT_TRUE(make_kuni_lines(KUNI_CSR0, kuni));
    ASSERT_TRUE(DaimPal && KuniPal);
    for (int i = 0; i < kInfoLines; ++i) {
      EXPECT_STREQ(DaimPal->Client()->Line(i), daim[i]) << "clan line " << i;
      EXPECT_STREQ(KuniPal->Client()->Line(i), kuni[i]) << "province line " << i;
    }
  });
  ASSERT_TRUE(Play());
  EXPECT_TRUE(policy);
}

}  // namespace
