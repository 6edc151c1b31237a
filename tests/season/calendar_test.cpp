// The calendar: seasons, years and eras with their notices, the soldier cap
// and the spread of gun production.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season_fixture.h"
#include "season/season_tables.h"
#include "world/queries.h"

namespace {

// A seed after which no province's chance draw succeeds this season.
uint32_t quiet_seed() {
  // Seeds are tried upwards from 1, so the result is the same on every run.
  for (uint32_t seed = 1;; ++seed) {
    rnd_seed(seed);
    bool quiet = true;
    // A draw of 0 or 1 would be a success. One draw for each of the KUNI_MAX provinces is checked,
    // the most a season makes, so the seed stays quiet even when fewer provinces draw.
    for (int p = 0; p < KUNI_MAX && quiet; ++p) quiet = rnd(99) >= 2;
    // The search has already used up this seed's draws, so the caller must seed again with the
    // returned value before running the phase.
    if (quiet) return seed;
  }
}

class Calendar : public ::testing::Test {
 protected:
  void SetUp() override {
    st::season_world();
    st::install_recorders();
  }
  st::Walker flow;
};

// The season is advanced first and the era is then tested against the new date: autumn 1555
// becomes winter 1555, which starts era 6 at year 1. The year and the era year count up only on
// the step from season 3 to 0. A change date must match exactly, so era 7 in summer 1571 stays.
TEST_F(Calendar, NextSeasonCountsYearsAndChangesErasOnTheirExactSeason) {
  struct Case {
    const char* what;
    uint16_t year;
    uint8_t season, era, era_year;
    uint16_t want_year;
    uint8_t want_season, want_era, want_era_year;
    std::vector<std::string> notices;
  } cases[] = {
      {"winter to spring, no era due", 1560, 3, 7, 3, 1561, 0, 7, 4, {"１５６１年春になりました"}},
      {"an era that gives way in winter", 1555, 2, 5, 24, 1555, 3, 6, 1,
       {"１５５５年冬になりました", "年号が変わり、［弘治］になりました"}},
      {"not in the spring of that year", 1554, 3, 5, 23, 1555, 0, 5, 24, {"１５５５年春になりました"}},
      {"an era that begins in summer", 1570, 0, 7, 13, 1570, 1, 8, 1,
       {"１５７０年夏になりました", "年号が変わり、［元亀］になりました"}},
      {"its first spring makes year 2", 1570, 3, 8, 1, 1571, 0, 8, 2, {"１５７１年春になりました"}},
      {"a change date already passed", 1571, 0, 7, 14, 1571, 1, 7, 14, {"１５７１年夏になりました"}},
      {"the last era never changes", 1650, 1, 15, 3, 1650, 2, 15, 3, {"１６５０年秋になりました"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NENDO = c.year;
    KISETU = c.season;
    NENGO = c.era;
    NENGO_NENDO = c.era_year;
    // The log is shared by all cases; without this the notices of earlier rows would be compared
    // too.
    st::shown.clear();
    flow.phase_1l();
    EXPECT_EQ(NENDO, c.want_year);
    EXPECT_EQ(KISETU, c.want_season);
    EXPECT_EQ(NENGO, c.want_era);
    EXPECT_EQ(NENGO_NENDO, c.want_era_year);
    EXPECT_EQ(st::messages(), c.notices);
  }
}

// The log keeps sounds, messages, refreshes and waits in one list, so comparing it whole also
// fixes their order. Winter 1555 gives two notices, hence the same four entries twice.
TEST_F(Calendar, EachNoticeChimesRefreshesTheYearAndWaits) {
  NENDO = 1555;
  KISETU = 2;
  NENGO = 5;
  flow.phase_1l();
  const std::vector<std::string> want = {
      "fx 12", "msg １５５５年冬になりました", "nendo", "wait 20",
      "fx 12", "msg 年号が変わり、［弘治］になりました", "nendo", "wait 20",
  };
  EXPECT_EQ(st::shown, want);
}

// The cap is 100 up to 1540 and then grows by 5 a year until it stops at 500: 1560 gives 100 + 20
// * 5 = 200, and 1620 gives 100 + 80 * 5 = 500.
TEST_F(Calendar, SoldierCapFollowsTheYear) {
  const std::pair<uint16_t, uint16_t> cases[] = {{1500, 100}, {1540, 100}, {1541, 105}, {1560, 200},
                                                 {1619, 495}, {1620, 500}, {1700, 500}};
  for (auto [year, cap] : cases) {
    SCOPED_TRACE(year);
    NENDO = year;
    KISETU = 1;
    flow.phase_12();
    EXPECT_EQ(BUSYO_HEISI_MAX, cap);
  }
}

// Spring spreads by region: provinces 5, 15, 25 are region 5 in the test world.
TEST_F(Calendar, GunProductionReachesRegionsInSpringOfTheirYear) {
  struct Case {
    const char* what;
    uint16_t year;
    uint8_t season;
    uint8_t province, level, want;
  } cases[] = {
      {"region 5 in spring 1550", 1550, 0, 5, 0, 1},
      {"only level 0 is raised by the spread", 1550, 0, 15, 1, 1},
      {"not in summer", 1550, 1, 25, 0, 0},
      {"not region 4", 1550, 0, 4, 0, 0},
      {"region 0 in 1565", 1565, 0, 10, 0, 1},
      {"Kyushu never", 1565, 0, 9, 0, 0},
      {"province 37 leaps by five, at most 12", 1568, 0, 37, 10, 12},
      {"province 30 leaps by five", 1570, 0, 30, 3, 8},
      {"province 30 not in 1568", 1568, 0, 30, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Levels left by the row before would otherwise carry over, since all rows run on the same
    // world.
    for (KUNI_DATA& k : K) k.gun_level = 0;
    K[c.province].gun_level = c.level;
    NENDO = c.year;
    KISETU = c.season;
    // With no chance rise possible, a changed level can only come from the spread or the leap.
    // Province 37 shows the limit: 10 + 5 would be 15 and is held at 12.
    rnd_seed(quiet_seed());
    flow.phase_12();
    EXPECT_EQ(K[c.province].gun_level, c.want);
  }
}

// One draw for each province whose level may rise this year, none for others;
// a level rises only from the year of its row.
TEST_F(Calendar, ChanceRiseDrawsOnlyForProvincesWhoseYearHasCome) {
  struct Case {
    uint16_t year;
    uint8_t level;
    bool may_rise;
  } cases[] = {{1544, 1, false}, {1545, 1, true}, {1594, 11, false}, {1595, 11, true},
               {1700, 12, false}, {1700, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " level " + std::to_string(c.level));
    NENDO = c.year;
    // Autumn keeps the spring spread out of the count, so a level can change by the chance draw
    // alone.
    KISETU = 2;
    for (KUNI_DATA& k : K) k.gun_level = c.level;
    rnd_seed(12345);
    int rises = 0;
    for (int season = 0; season < 40; ++season) {
      const uint32_t before = rnd_state();
      flow.phase_12();
      const uint32_t after = rnd_state();
      // Rewinding to the state before the phase and drawing once for each province must lead to
      // the state the phase left. In rows that may not rise nothing is drawn, so the state must
      // not have moved at all.
      rnd_set_state(before);
      if (c.may_rise)
        for (int p = 0; p < KUNI_MAX; ++p) rnd(99);
      EXPECT_EQ(rnd_state(), after) << "one draw per province whose year has come";
      // The next season has to go on from the phase's own state, or the check would depend on the
      // replay above.
      rnd_set_state(after);
      for (KUNI_DATA& k : K) {
        if (k.gun_level != c.level) ++rises;
        // Back to the row's level, so that each of the 40 seasons tests the same level against the
        // same year.
        k.gun_level = c.level;
      }
    }
    if (c.may_rise)
      EXPECT_GT(rises, 0);
    else
      EXPECT_EQ(rises, 0);
  }
}

}  // namespace
