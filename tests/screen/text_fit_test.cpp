// The palettes of the main screen and the castle report over the generated
// pictures, on a test world whose figures fill their fields: every small caption
// shows whole, and no figure runs into a label or the window's border. Writes
// <build>/screenshots/<Suite>.<Test>/text_fit_*.png to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "flow/command.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "screen/castle_report.h"
#include "screen/clan_palette.h"
#include "screen/command_palette.h"
#include "screen/province_palette.h"
#include "screen/subcmd_palette.h"
#include "screen/year_palette.h"
#include "support/test_world.h"
#include "support/text_fit.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path game = ORVANE_GAME_DIR;
    ASSERT_TRUE(fs::exists(game / "GF" / "DaimBg.bmp")) << "no generated content in " << game;
    user_ = fs::temp_directory_path() / ("orvane_text_fit_" + std::to_string(::getpid()));
    fs::create_directories(user_);
    SetFileRoots(game, user_);
    tw::build_fixture();
    tw::fill_figures(1);
    USR = DAIMYO = 1;
    KUNI_CSR0 = 0;
    PHASE = 2;
    NENDO = 1599, NENGO = 7, NENGO_NENDO = 28, KISETU = 3;
    main_.Attr.Style = WS_POPUP | WS_VISIBLE;
    main_.Attr.X = 0, main_.Attr.Y = 0, main_.Attr.W = 1024, main_.Attr.H = 768;
    main_.Create();
    MainWin = &main_;
  }
  void TearDown() override {
    if (user_.empty()) return;
    EXPECT_TRUE(driver_.Failures().empty()) << driver_.Failures().front();
    MainWin = nullptr;
    fs::remove_all(user_);
  }

  TestDriver driver_;
  TWindow main_{nullptr, "main client"};
  fs::path user_;
};

TEST_F(TextFitTest, SmallCaptionsShowWhole) {
  MainCmdPalPos = TPoint(4, 4);
  PhaseCmdFrame* armament = OpenPhaseCmdPalette(2, true);
  SubCmdPalPos = TPoint(120, 4);
  OpenSubCmdPalette();
  DaimPalPos = TPoint(120, 140), KuniPalPos = TPoint(500, 140), YearPalPos = TPoint(340, 4);
  OpenDaimPalette();
  OpenKuniPalette();
  OpenYearPalette();
  driver_.Run();
  const TWindow* frames[] = {armament, SubCmdPal, DaimPal, KuniPal, YearPal};
  for (const TWindow* f : frames) {
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(textfit::CaptionShowsWhole(*f)) << f->GetCaption();
  }
  driver_.Screenshot(textfit::ShotFile("text_fit_small_captions.png"));
  delete YearPal;
  delete KuniPal;
  delete DaimPal;
  delete SubCmdPal;
  delete armament;
  MainCmdPalPos = SubCmdPalPos = DaimPalPos = KuniPalPos = YearPalPos = TPoint();
}

// The clan and province palettes' lines start at y 2, 22 and 42.
TEST_F(TextFitTest, InformationPaletteFiguresStandClearOfLabelsAndBorder) {
  DaimPalPos = TPoint(10, 10), KuniPalPos = TPoint(400, 10);
  OpenDaimPalette();
  OpenKuniPalette();
  driver_.Run();
  // The figures do fill their fields.
  EXPECT_EQ(std::string(DaimPal->Client()->Line(0)).substr(0, 10), "勅使河原家");
  EXPECT_NE(DaimPal->Client()->Line(1)[4], ' ');   // kokudaka
  EXPECT_NE(DaimPal->Client()->Line(2)[23], ' ');  // soldiers
  EXPECT_NE(DaimPal->Client()->Line(2)[38], ' ');  // guns
  const PaletteClient* clients[] = {DaimPal->Client(), KuniPal->Client()};
  for (const PaletteClient* c : clients) {
    ASSERT_NE(c->Background(), nullptr);
    const Surface& painted = c->GetSurface();
    const Surface bare = textfit::PictureOnly(*c->Background(), {painted.width, painted.height});
    EXPECT_TRUE(textfit::TextClearOfBorderAndLabels(painted, bare, {2, 22, 42})) << c->GetParent()->GetCaption();
  }
  driver_.Screenshot(textfit::ShotFile("text_fit_info_palettes.png"));
  delete KuniPal;
  delete DaimPal;
  DaimPalPos = KuniPalPos = TPoint();
}

// The castle report's figures stand at y 100, 118 and 136 over the lower
// picture, which starts at y 98; the corps buttons begin at y 156.
TEST_F(TextFitTest, CastleReportFiguresStandClearOfLabelsAndBorder) {
  // Five-figure garrisons, the most a castle's twelve generals lead.
  for (BUSYO_DATA& b : B)
    if (valid_corps(b.corps)) b.soldiers = 500, b.guns = 500;
  SiroDataPalPos = TPoint(10, 10);
  SiroDataPal = new SiroDataPalette(&main_, "城情報");
  SiroDataClient* c = SiroDataPal->Client();
  c->disp_siro_report(0);
  SiroDataPal->Create();
  driver_.Run();
  EXPECT_STREQ(c->InfoText(1), "15/20");
  EXPECT_STREQ(c->InfoText(3), "200/255");
  EXPECT_EQ(std::strlen(c->InfoText(5)), 5u);
  ASSERT_NE(c->Background(), nullptr);
  const Surface& painted = c->GetSurface();
  const Surface bare = textfit::PictureOnly(*c->Background(), {painted.width, painted.height}, SIRO_DATA_BG_AT);
  const TRect lower{0, SIRO_DATA_BG_AT.y, painted.width, SIRO_CORPS_BUTTON_AT[0].y};
  EXPECT_TRUE(textfit::TextClearOfBorderAndLabels(textfit::Part(painted, lower), textfit::Part(bare, lower),
                                                  {100 - lower.top, 118 - lower.top, 136 - lower.top}));
  driver_.Screenshot(textfit::ShotFile("text_fit_castle_report.png"));
  delete SiroDataPal;
  SiroDataPalPos = TPoint();
}

}  // namespace
