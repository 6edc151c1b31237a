// The clan information window over its generated picture, for a clan whose
// figures fill their fields: its caption shows whole, and no figure runs into a
// label or the window's border. Writes <build>/screenshots/text_fit_clan_window.png.
#include <cstring>
#include <string>

#include "info_fixture.h"
#include "support/text_fit.h"
#include "ui/question.h"
#include "world/text.h"

namespace {

TEST_F(InfoTest, ClanWindowFiguresStandClearOfLabelsAndBorder) {
  // The player's clan holds every castle, leads big armies and has a full purse.
  for (uint16_t c = 0; c < SIRO_MAX; ++c)
    if (S[c].owner == NONE8) tw::own(c, USR);
  for (KUNI_DATA& k : K) k.koku = 900, k.mine = 255;
  for (SIRO_DATA& s : S) s.town = 200;
  DAIMYO_DATA& d = D[USR];
  std::memcpy(B[d.head].family, Quelbarrow, sizeof B[d.head].family);  // "勅使河原"
  d.level = 3, d.cp = 99, d.prestige = 99, d.money = 999999, d.title = 24, d.mobil_rate = 100;
  for (BUSYO_DATA& b : B)
    if (valid_corps(b.corps)) b.soldiers = 30000, b.guns = 30000;
  tw::settle();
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
