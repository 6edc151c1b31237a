// The maps around the battle phase of a played game: the player scrolls the
// castle map away and ends his turns; after the marches and battles it is
// centred on his province again, as after a load (the country map follows
// it; at this screen size it shows the whole country and does not scroll).
#include <gtest/gtest.h>

#include "app/playing_fixture.h"
#include "screen/castlemap.h"
#include "screen/countrymap.h"
#include "world/tables.h"

namespace {

TEST_F(PlayingApp, AfterTheBattlesBothMapsComeBackToThePlayersProvince) {
  bool policy = false, operations = false, nextSeason = false;
  TPoint castleAtStart, countryAtStart;
  int season = -1;
  Do([&] {
    ASSERT_TRUE(SubMapC && MainMapC);
    castleAtStart = SubMapC->ScrollPos();
    countryAtStart = MainMapC->ScrollPos();
    season = NENDO * 4 + KISETU;
    driver.Press(kArmamentCaption, 110);
  });
  Await(kPolicyCaption, &policy);
  Do([this] { driver.Press(kPolicyCaption, 112); });
  Await(kOperationsCaption, &operations);
  Do([&] {
    // The castle map scrolled to its far corner.
    for (int i = 0; i < 20; ++i) {
      SubMapC->EvHScroll(SB_PAGEDOWN, 0, 0);
      SubMapC->EvVScroll(SB_PAGEDOWN, 0, 0);
    }
    EXPECT_NE(SubMapC->ScrollPos(), castleAtStart);
    driver.Press(kOperationsCaption, 105);
  });
  Await(kArmamentCaption, &nextSeason);
  Do([&] {
    EXPECT_EQ(NENDO * 4 + KISETU, season + 1);
    EXPECT_EQ(SubMapC->ScrollPos(), castleAtStart) << "the castle map centred on the player's province";
    EXPECT_EQ(MainMapC->ScrollPos(), countryAtStart) << "the country map on the castle map's view";
  });
  ASSERT_TRUE(Play());
  EXPECT_TRUE(policy && operations && nextSeason);
}

}  // namespace
