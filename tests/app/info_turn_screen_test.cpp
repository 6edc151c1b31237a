// The information commands in the player's first armament turn of a real
// game, started from the intelligence palette's buttons. Writes
// <build>/screenshots/<Suite>.<Test>/reports.png: the clan grid and the general list.
#include <filesystem>

#include "screen/palette_group.h"
#include "app/playing_fixture.h"
#include "commands/clan_grid.h"
#include "commands/clan_info.h"
#include "commands/corps_report.h"
#include "commands/general_report.h"
#include "commands/info_commands.h"
#include "screen/subcmd_palette.h"
#include "support/test_folders.h"
#include "ui/message.h"
#include "world/tables.h"

namespace {

constexpr int kClanInfoButton = 100, kCorpsButton = 102, kGeneralButton = 103;

class InfoTurn : public PlayingApp {};

TEST_F(InfoTurn, ReportsFromTheIntelligencePalette) {
  Do([this] { EXPECT_TRUE(driver.Press(kSubCmdCaption, kGeneralButton)); });
  Do([this] {
    ASSERT_TRUE(BListPal) << driver.WindowTree() << " turn " << inTurn_ << " phase " << int(PHASE);
    EXPECT_EQ(RunCommandNo, 11);
    EXPECT_NE(std::string(MSG_HEAD).find("武将情報"), std::string::npos);
    EXPECT_NE(std::string(BListPal->Client()->RowText(0)), BLIST_EMPTY_LINE);
  });
  // The grid over it: 大名情報 cancels the general list.
  Do([this] { EXPECT_TRUE(driver.Press(kSubCmdCaption, kClanInfoButton)); });
  Do([this] {
    EXPECT_FALSE(BListPalFlag);
    ASSERT_TRUE(DaimListPal);
    EXPECT_EQ(RunCommandNo, 8);
    EXPECT_EQ(DaimListPal->Client()->CellColor(USR), TColor(0x00FFFFu));
  });
  Do([this] {
    // Both reports side by side for the picture.
    DaimListPal->MoveWindow(0, 0, DaimListPal->Attr.W, DaimListPal->Attr.H);
    run_command(11);
  });
  Do([this] {
    ASSERT_TRUE(BListPal);
    BListPal->MoveWindow(300, 340, BListPal->Attr.W, BListPal->Attr.H);
    run_command(8);
  });
  Do([this] {
    ASSERT_TRUE(DaimListPal);
    DaimListPal->MoveWindow(0, 0, DaimListPal->Attr.W, DaimListPal->Attr.H);
    // The general list again, without closing the grid, for the picture only.
    BListPal = new BListPalette(MainWin, "武将一覧");
    const int n = fill_busyo_report_rows();
    BListPal->Client()->SetListMax(n);
    LST_TOP = 0;
    uint8_t shown = 0;
    disp_busyo_rep(n, &shown, 0x02);
    BListPal->Create();
    BListPal->MoveWindow(360, 330, BListPal->Attr.W, BListPal->Attr.H);
  });
  Do([this] {
    driver.Screenshot(ScreenshotFolder() / "reports.png");
    delete BListPal;
  });
  // The corps list: a row click goes to the castle and ends the command.
  Do([this] { EXPECT_TRUE(driver.Press(kSubCmdCaption, kCorpsButton)); });
  Do([this] {
    ASSERT_TRUE(GunListPal);
    EXPECT_EQ(RunCommandNo, 10);
    EXPECT_TRUE(driver.ClickIn("GunListClient", {20, 20}));
  });
  Do([this] {
    EXPECT_FALSE(GunListPalFlag);
    EXPECT_EQ(RunCommandNo, -1);
  });
  // The palette starts commands only in the player's turn: the steps above show it was reached.
  Play();
}

}  // namespace
