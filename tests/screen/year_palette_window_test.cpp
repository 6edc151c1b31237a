// The year palette's two refreshes: from the game state, and with chosen
// values that may leave a field or show its stored value again.
#include <gtest/gtest.h>

#include <vector>

#include "clan_palette_fixture.h"

namespace {

class YearPaletteWindow : public InfoPaletteTest {
 protected:
  void SetUp() override {
    InfoPaletteTest::SetUp();
    WriteBackgrounds();
    OpenYearPalette();
    driver_.Run();
    c = YearPal->Client();
    ASSERT_NE(c, nullptr);
  }
  void Expect(const char* year, const char* era, const char* season, const char* phase) const {
    EXPECT_STREQ(c->YearText(), year);
    EXPECT_STREQ(c->EraText(), era);
    EXPECT_STREQ(c->SeasonText(), season);
    EXPECT_STREQ(c->PhaseText(), phase);
  }
  YearClient* c = nullptr;
};

TEST_F(YearPaletteWindow, ShowsTheGameStateAndCatchesUp) {
  Expect("1560  ", "(永禄  三年)", "秋", "政略フェイズ");
  NENDO = 1561, NENGO_NENDO = 4, KISETU = 3, PHASE = 0;
  disp_nendo_wind();
  Expect("1561  ", "(永禄  四年)", "冬", "フェイズ");
  // Closed, it ignores the refresh; opened again it shows the state of then.
  delete YearPal;
  NENDO = 1562, KISETU = 0, PHASE = 1;
  disp_nendo_wind();
  OpenYearPalette();
  c = YearPal->Client();
  Expect("1562  ", "(永禄  四年)", "春", "更新フェイズ");
}

TEST_F(YearPaletteWindow, ChosenValuesLeaveOrShowAgain) {
  // -1 for the era year leaves both era fields, although an era is given.
  disp_nendo_wind(1561, 8, YEAR_LEAVE, 0, YEAR_AGAIN);
  Expect("1561  ", "(永禄  三年)", "春", "政略フェイズ");
  // -2 for the era keeps the stored one (永禄, not 元亀) with a new era year.
  disp_nendo_wind(YEAR_AGAIN, YEAR_AGAIN, 1, YEAR_AGAIN, YEAR_LEAVE);
  Expect("1561  ", "(永禄 元 年)", "春", "政略フェイズ");
  disp_nendo_wind(YEAR_LEAVE, 9, YEAR_AGAIN, YEAR_LEAVE, 6);
  Expect("1561  ", "(天正 元 年)", "春", "合戦フェイズ");
  // The game state itself is not touched.
  EXPECT_EQ(NENDO, 1560);
  EXPECT_EQ(NENGO, 7);
}

TEST_F(YearPaletteWindow, ChosenValuesReachTheScreen) {
  // The phase row of the client before and after a new phase.
  auto phaseRow = [&] {
    const TRect r = c->ClientRectInWindow();
    std::vector<uint32_t> px;
    for (int y = r.top + kPhaseAt.y; y < r.top + kPhaseAt.y + 16; ++y)
      for (int x = r.left; x < r.right; ++x) px.push_back(c->GetSurface().At(x, y));
    return px;
  };
  const auto before = phaseRow();
  disp_nendo_wind(YEAR_LEAVE, YEAR_LEAVE, YEAR_LEAVE, YEAR_LEAVE, 1);
  driver_.Run();
  EXPECT_NE(phaseRow(), before);
  disp_nendo_wind(YEAR_LEAVE, YEAR_LEAVE, YEAR_LEAVE, YEAR_LEAVE, 3);
  driver_.Run();
  EXPECT_EQ(phaseRow(), before);
}

}  // namespace
