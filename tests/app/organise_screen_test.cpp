// The corps organisation of the first armament turn in the game: the button
// opens the castle list, a castle opens the organisation window over the
// main screen, a general moves to a new corps and 中止 takes it back. Writes
// <build>/screenshots/<Suite>.<Test>/organise.png to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "screen/palette_group.h"
#include "app/playing_fixture.h"
#include "commands/list_window.h"
#include "commands/organise_window.h"
#include "support/test_folders.h"
#include "world/tables.h"


namespace {

TEST_F(PlayingApp, TheOrganisationWindowOverTheArmamentTurn) {
  static KUNI_DATA k0[KUNI_MAX];
  static GUNDAN_DATA g0[GUNDAN_MAX];
  Do([this] {
    ASSERT_EQ(COM_CHK[16], 0);
    std::memcpy(k0, K, sizeof K);
    std::memcpy(g0, G, sizeof G);
    driver.Press(kArmamentCaption, 102);
  });
  Do([] {
    ASSERT_EQ(ListPalFlag, 1);
    ListClient* list = ListPal->Client();
    for (int row = 0; row < list->ListMax() && !OrganizePal; ++row) list->IncHandle(row);
    ASSERT_NE(OrganizePal, nullptr);
  });
  // A click in the middle of the organisation window's row.
  auto click = [this](int row) {
    TRect r;
    OrganizePal->Client()->GetItemRect(row, r);
    driver.ClickIn("OrganizeClient", {r.left + 40, r.top + 10});
  };
  // The second general of the first corps (or the first of the second) leads a new corps.
  static int from = -1, to = -1;
  Do([] {
    from = LST[1].id != 0xFFFF ? 1 : 4;
    for (int row = 4; row < 12 && to < 0; row += 4)
      if (LST[row].id == 0xFFFF) to = row;
    ASSERT_GE(to, 0);
  });
  Do([click] { click(from); });
  Do([] { EXPECT_EQ(OrganizePal->Client()->PickState(), 1); });
  Do([click] { click(to); });
  Do([] {
    EXPECT_TRUE(OrganizePal->Client()->Changed());
    EXPECT_EQ(OrganizePal->Client()->PickState(), 0);
  });
  Do([click] { click(from); });  // picked again, for the picture
  Do([this] {
    const std::filesystem::path shot = ScreenshotFolder() / "organise.png";
    driver.Screenshot(shot);
    EXPECT_TRUE(driver.Press("OrganizePalette", ORG_CANCEL_ID));
  });
  Do([this] {
    EXPECT_EQ(OrganizePal, nullptr);
    EXPECT_EQ(std::memcmp(G, g0, sizeof G), 0);
    EXPECT_EQ(std::memcmp(K, k0, sizeof K), 0);
    EXPECT_EQ(ListPalFlag, 1);
    driver.Press(ListPal->GetCaption(), LIST_END_ID);
  });
  Do([] { EXPECT_EQ(ListPalFlag, 0); });
  ASSERT_TRUE(Play());
}

}  // namespace
