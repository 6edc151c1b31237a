// The three information palettes as windows: where they open, what they show,
// when they refresh, a missing background, and that opening, refreshing and
// closing them leaves every world table as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "clan_palette_fixture.h"
#include "platform/msgbox.h"

namespace {

using InfoPalettes = InfoPaletteTest;

// Offsets are measured from the parent's real window position, so the expected places hold
// wherever the parent stands. The four palettes stay open through the loop, because the checks
// after it still use KuniInfoPal and YearPal.
TEST_F(InfoPalettes, OpenAtTheirPlacesAroundTheParent) {
  WriteBackgrounds();
  const TPoint origin = main_.GetWindowRect().TopLeft();
  struct Case {
    std::function<TWindow*()> open;
    TPoint offset;
    TSize client;
    // Points at the global instead of copying it, so the loop reads the value that opening has
    // just stored.
    const TPoint* saved;
  } cases[] = {
      {OpenDaimPalette, {0, 0}, kDaimClientSize, &DaimPalPos},
      {OpenKuniPalette, {374, 0}, kKuniClientSize, &KuniPalPos},
      {OpenKuniInfoPalette, {50, 50}, kKuniClientSize, &KuniInfoPalPos},
      {OpenYearPalette, {0, 86}, kYearClientSize, &YearPalPos},
  };
  for (const Case& c : cases) {
    TWindow* w = c.open();
    driver_.Run();
    EXPECT_EQ(w->GetWindowRect().TopLeft(), origin + c.offset);
    EXPECT_EQ(*c.saved, origin + c.offset);
    EXPECT_EQ(w->GetClientRect().Size(), c.client);
  }
  // The intelligence palette has neither minimise nor maximise box and is a popup.
  EXPECT_EQ(KuniInfoPal->Attr.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  EXPECT_NE(KuniInfoPal->Attr.Style & WS_POPUP, 0u);
  // A saved place is kept, and a move is saved.
  delete YearPal;
  // The palette has to be closed before its saved place is set, or the opening below would not be
  // a fresh one. (300, 200) must then win over the default of the parent's corner plus {0, 86}.
  YearPalPos = {300, 200};
  OpenYearPalette();
  driver_.Run();
  EXPECT_EQ(YearPal->GetWindowRect().TopLeft(), TPoint(300, 200));
  // Passing the present width and height makes this a pure move. No Run() comes before the check,
  // so the new place must be saved within the call itself.
  YearPal->MoveWindow(310, 220, YearPal->Attr.W, YearPal->Attr.H);
  EXPECT_EQ(YearPalPos, TPoint(310, 220));
}

// Compares a byte image of the world tables before and after the palettes' whole life, so a figure
// that a palette computes for display and then stores shows up as a difference.
TEST_F(InfoPalettes, OpeningRefreshingAndClosingWriteNothing) {
  WriteBackgrounds();
  // Stale caches in the tables that the palettes would once have refreshed.
  D[1].soldiers_shown = 1, D[1].koku = 2, K[0].ctrl_clan = 3, K[0].ctrl_pct_shown = 4;
  // Taken after the stale values are planted: a palette that corrected one of them in the tables
  // would change these bytes.
  const auto before = WorldBytes();
  OpenDaimPalette();
  OpenKuniPalette();
  OpenKuniInfoPalette();
  OpenYearPalette();
  driver_.Run();
  disp_daimyo_wind();
  disp_kuni_wind();
  disp_nendo_wind();
  disp_nendo_wind(1570, 8, 2, 1, 4);
  OpenKuniInfoPalette();  // replaces the open one
  driver_.Run();
  // The refreshes must also leave the tables alone when the acting clan is not the player's.
  // DAIMYO goes back to 1 before the second image is taken, so the test's own change cannot count
  // as a difference.
  DAIMYO = 2;  // a computer clan's turn
  disp_daimyo_wind();
  disp_kuni_wind();
  driver_.Run();
  delete DaimPal;
  delete KuniPal;
  delete KuniInfoPal;
  delete YearPal;
  driver_.Run();
  // The OR of the flags is zero only when all four are zero, so one check covers the four
  // closings.
  EXPECT_EQ(DaimPalFlag | KuniPalFlag | KuniInfoPalFlag | YearPalFlag, 0);
  DAIMYO = 1;
  const auto after = WorldBytes();
  // This has to be fatal: std::mismatch below is given no end for the second range and would read
  // past a shorter one.
  ASSERT_EQ(after.size(), before.size());
  const auto diff = std::mismatch(before.begin(), before.end(), after.begin());
  EXPECT_TRUE(diff.first == before.end()) << "first changed byte at " << (diff.first - before.begin());
}

// Refreshes may arrive while no palette is open. Both forms of disp_nendo_wind, with and without a
// date, must then return without using the null pointer or creating a window.
TEST_F(InfoPalettes, ClosedPalettesIgnoreRefreshes) {
  EXPECT_EQ(DaimPalFlag | KuniPalFlag | YearPalFlag, 0);
  disp_daimyo_wind();
  disp_kuni_wind();
  disp_nendo_wind();
  disp_nendo_wind(1570, 8, 2, 1, 4);
  EXPECT_EQ(DaimPal, nullptr);
  EXPECT_EQ(KuniPal, nullptr);
  EXPECT_EQ(YearPal, nullptr);
}

// Both palettes show the same columns of the same province, so one changed figure separates them:
// sentiment goes from 60 to 75, the province palette follows at the refresh, and the intelligence
// palette still reads 60.
TEST_F(InfoPalettes, ProvincePaletteFollowsAndIntelligenceKeepsItsSnapshot) {
  WriteBackgrounds();
  OpenKuniPalette();
  OpenKuniInfoPalette();
  driver_.Run();
  EXPECT_EQ(Columns(KuniPal->Client()->Line(2), 5, 3), " 60");
  K[0].sentiment = 75;
  disp_kuni_wind();
  // Read without a Run() in between, so the refresh call must rebuild the text itself and not
  // leave that to the next drawing.
  EXPECT_EQ(Columns(KuniPal->Client()->Line(2), 5, 3), " 75");
  EXPECT_EQ(Columns(KuniInfoPal->Client()->Line(2), 5, 3), " 60");
  // The next province shown follows the current province.
  KUNI_CSR0 = 1;
  disp_kuni_wind();
  EXPECT_EQ(Columns(KuniPal->Client()->Line(2), 28, 5), " 1/ 3");
  // The next use of the command shows the figures of that moment.
  OpenKuniInfoPalette();
  EXPECT_EQ(Columns(KuniInfoPal->Client()->Line(2), 28, 5), " 1/ 3");
}

// The clan shown is taken from DAIMYO at each refresh, so after the change from 1 to 2 the family
// name must change with it.
TEST_F(InfoPalettes, ClanPaletteFollowsTheActingClan) {
  WriteBackgrounds();
  OpenDaimPalette();
  driver_.Run();
  EXPECT_EQ(Columns(DaimPal->Client()->Line(0), 0, 10), "  青木  家");
  DAIMYO = 2;
  disp_daimyo_wind();
  EXPECT_EQ(Columns(DaimPal->Client()->Line(0), 0, 10), "  川口  家");
}

TEST_F(InfoPalettes, TextIsDrawnInBlackOverTheBackground) {
  WriteBackgrounds();
  OpenDaimPalette();
  OpenKuniPalette();
  OpenYearPalette();
  driver_.Run();
  for (TWindow* w : {static_cast<TWindow*>(DaimPal->Client()), static_cast<TWindow*>(KuniPal->Client()),
                     static_cast<TWindow*>(YearPal->Client())}) {
    // The surface covers the whole window, frame included, so counting is limited to the client's
    // rectangle in window coordinates.
    const TRect r = w->ClientRectInWindow();
    int black = 0, background = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t px = w->GetSurface().At(x, y);
        black += px == TColor::Black.Pixel();
        background += px == TColor(230, 220, 190).Pixel();
      }
    EXPECT_GT(black, 100);
    // More background than black rules out a client that is simply filled with black, which the
    // first check alone would accept.
    EXPECT_GT(background, black);
  }
}

// WriteBackgrounds() is left out on purpose, so each opening fails to find its picture. The
// province and intelligence palettes share one client, hence the same text and caption for both.
TEST_F(InfoPalettes, MissingBackgroundIsReportedAndTheTextStillShows) {
  struct Case {
    std::function<TWindow*()> open;
    const char *text, *caption;
  } cases[] = {
      {OpenDaimPalette, "GF\\DaimBg.bmp no find!!", "構築ｴﾗｰ(DaimClient)"},
      {OpenKuniPalette, "GF\\KuniBg.bmp no find!!", "構築ｴﾗｰ(KuniClient)"},
      {OpenKuniInfoPalette, "GF\\KuniBg.bmp no find!!", "構築ｴﾗｰ(KuniClient)"},
      {OpenYearPalette, "GF\\YearBg.bmp no find!!", "構築ｴﾗｰ(YearClient)"},
  };
  for (const Case& c : cases) {
    // The answer is queued before the palette opens, since the message box comes up during the
    // opening or the run after it.
    driver_.Answer(IDOK);
    c.open();
    driver_.Run();
    ASSERT_FALSE(driver_.Machine().Boxes().empty());
    EXPECT_EQ(driver_.Machine().Boxes().back().text, c.text);
    EXPECT_EQ(driver_.Machine().Boxes().back().caption, c.caption);
  }
  // The list of boxes grows over the loop, so four entries mean one report per palette and no
  // repeat when the text is drawn.
  EXPECT_EQ(driver_.Machine().Boxes().size(), std::size(cases));
  EXPECT_EQ(DaimPal->Client()->Background(), nullptr);
  EXPECT_EQ(Columns(DaimPal->Client()->Line(0), 0, 10), "  青木  家");
  EXPECT_STREQ(YearPal->Client()->YearText(), "1560  ");
}

}  // namespace
