// The clan information window over its generated picture, for a clan whose
// figures fill their fields: its caption shows whole, and no figure runs into a
// label or the window's border. Writes <build>/screenshots/<Suite>.<Test>/text_fit_clan_window.png.
#include <string>

#include "info_fixture.h"
#include "support/text_fit.h"
#include "ui/question.h"

namespace {

TEST_F(InfoTest, ClanWindowFiguresStandClearOfLabelsAndBorder) {
  tw::fill_figures(USR);
  siro_stat0_set(USR);

  Start(8);
  ASSERT_TRUE(DaimListPal);
  driver.Then([this] { driver.Press("McSelectYN", kYnOkId); });
  TRect r;
  daim_cell_rect(USR, r);
  ASSERT_TRUE(driver.ClickIn(COM08_GRID_TITLE, {r.left + 4, r.top + 4}));
  driver.Run();
  ASSERT_TRUE(DaimInfoPal);
  const DaimInfoClient* c = DaimInfoPal->Client();
  // The figures do fill their fields: the name from the line's start, the
  // mobilisation to its end, the soldiers and guns with seven figures.
  const std::string line0 = c->LineText(0), line1 = c->LineText(1), line2 = c->LineText(2);
  EXPECT_EQ(line0.substr(0, 10), "勅使河原家");
  EXPECT_EQ(line0.substr(74), "100%");
  EXPECT_NE(line1[71], ' ');
  EXPECT_NE(line2[71], ' ');
  EXPECT_NE(line2[24], ' ');  // money

  EXPECT_TRUE(textfit::CaptionShowsWhole(*DaimInfoPal));
  ASSERT_NE(c->Background(), nullptr);
  const Surface& painted = c->GetSurface();
  const Surface bare = textfit::PictureOnly(*c->Background(), {painted.width, painted.height});
  const TRect lines{0, 0, painted.width, DAIM_INFO_BUTTON_Y};
  EXPECT_TRUE(textfit::TextClearOfBorderAndLabels(textfit::Part(painted, lines), textfit::Part(bare, lines),
                                                  {DAIM_INFO_LINE_Y[0], DAIM_INFO_LINE_Y[1], DAIM_INFO_LINE_Y[2]}));
  driver.Screenshot(textfit::ShotFile("text_fit_clan_window.png"));
}

}  // namespace
