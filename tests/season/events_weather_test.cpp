// The events of weather, harvest and disease.
#include <string>
#include <vector>

#include "season/events_fixture.h"

namespace {

using evt::Events;

// ---- the scaling rules ------------------------------------------------------------------

struct ProvinceScale {
  uint16_t koku, koku_max, koku_pct;
  uint8_t mine, mine_max, mine_pct;
  uint8_t mood, mood_pct;
  uint16_t want_koku;
  uint8_t want_mine, want_mood;
};

TEST(EventScaling, ProvinceValuesKeepTheirLimits) {
  const ProvinceScale cases[] = {
      {100, 200, 90, 40, 50, 80, 60, 90, 90, 32, 54},  // plain percentages
      {1, 200, 50, 1, 50, 50, 1, 50, 1, 1, 0},         // kokudaka and mine at least 1, sentiment to 0
      {180, 200, 150, 45, 50, 150, 90, 150, 200, 50, 100},  // raised to the maxima, sentiment to 100
      {100, 200, 90, 0, 0, 150, 60, 100, 90, 0, 60},   // no mine stays without one
  };
  for (const ProvinceScale& c : cases) {
    tw::blank_world();
    KUNI_DATA& k = K[5];
    k.koku = c.koku, k.koku_max = c.koku_max, k.mine = c.mine, k.mine_max = c.mine_max, k.sentiment = c.mood;
    kuni_stat_change(5, c.koku_pct, c.mine_pct, c.mood_pct);
    EXPECT_EQ(k.koku, c.want_koku) << c.koku << " at " << c.koku_pct;
    EXPECT_EQ(k.mine, c.want_mine) << int(c.mine) << " of " << int(c.mine_max);
    EXPECT_EQ(k.sentiment, c.want_mood);
  }
}

TEST(EventScaling, CastleValuesKeepTheirLimits) {
  struct Case {
    uint8_t level, level_max, food, town, town_max;
    uint16_t pct;
    uint8_t want_level, want_food, want_town;
  } cases[] = {
      {10, 20, 50, 30, 40, 80, 8, 40, 24},
      {1, 20, 1, 1, 40, 10, 1, 1, 1},      // each at least 1
      {19, 20, 90, 39, 40, 150, 20, 100, 40},  // level, provisions and town at their maxima
  };
  for (const Case& c : cases) {
    tw::blank_world();
    SIRO_DATA& s = S[7];
    s.level = c.level, s.level_max = c.level_max, s.provisions = c.food, s.town = c.town, s.town_max = c.town_max;
    siro_stat_change(7, c.pct, c.pct, c.pct);
    EXPECT_EQ(s.level, c.want_level);
    EXPECT_EQ(s.provisions, c.want_food);
    EXPECT_EQ(s.town, c.want_town);
  }
}

// ---- regional weather -----------------------------------------------------------------

TEST_F(Events, HeavyRainStrikesARegionAndMarksTheYear) {
  evt::regional_world({0});
  KISETU = 1;
  USR = 4;
  K[0].koku = 100, K[0].koku_max = 200, K[0].harvest = 100;
  S[0].provisions = 50;
  // chance, region 0, kokudaka 95 %, harvest - 8, provisions - 7, regions 1..9 fail
  rnd_force({0, 29, 5, 3, 2, 99, 99, 99, 99, 99, 99, 99, 99, 99});
  event_heavy_rain();
  EXPECT_EQ(K[0].koku, 95);
  EXPECT_EQ(K[0].harvest, 92);
  EXPECT_EQ(S[0].provisions, 43);
  EXPECT_TRUE(SYS_EVENT & SYS_EVENT_RAIN);
  EXPECT_EQ(rnd_forced_left(), 0u);
  const std::vector<std::string> want = {"build 1",  "music 13", "show",      "msg 東北地方が、大雨の被害をうけました",
                                         "put 0 2",  "wait 20",  "msg ",      "color 4 3",
                                         "music 1",  "destroy"};
  EXPECT_EQ(st::shown, want);
}

TEST_F(Events, WeatherKeepsToItsSeasons) {
  struct Case {
    void (*event)();
    uint8_t season;
    uint8_t sys_event;
  } refused[] = {
      {event_heavy_rain, 0, 0}, {event_heavy_rain, 2, 0}, {event_drought, 1, SYS_EVENT_RAIN},  // no drought after rain
      {event_drought, 3, 0},    {event_typhoon, 2, 0},    {event_heavy_snow, 1, 0},
      {event_famine, 2, 0},     {event_poor_harvest, 1, 0}, {event_good_harvest, 2, SYS_EVENT_RAIN},
  };
  for (const Case& c : refused) {
    evt::regional_world({0});
    K[0].event_mark = 1;
    KISETU = c.season;
    SYS_EVENT = c.sys_event;
    st::shown.clear();
    rnd_force({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    c.event();
    EXPECT_TRUE(st::shown.empty()) << "season " << int(c.season);
    EXPECT_EQ(K[0].harvest, 100);
    EXPECT_EQ(S[0].struck, 0);
  }
}

TEST_F(Events, PoorHarvestIsLikelierAfterRainAndBarsTheGoodOne) {
  struct Case {
    uint8_t sys_event;
    uint16_t draw;
    bool struck;
  } cases[] = {{0, 49, true}, {0, 50, false}, {SYS_EVENT_RAIN, 74, true}, {SYS_EVENT_RAIN, 75, false}};
  for (const Case& c : cases) {
    evt::regional_world({0});
    KISETU = 2;
    SYS_EVENT = c.sys_event;
    // chance, region 0, harvest loss 20 + 5, regions 1..9 fail
    if (c.struck)
      rnd_force({0, c.draw, 5, 99, 99, 99, 99, 99, 99, 99, 99, 99});
    else
      rnd_force({0, c.draw, 99, 99, 99, 99, 99, 99, 99, 99, 99});
    event_poor_harvest();
    EXPECT_EQ(K[0].event_mark, c.struck ? 1 : 0) << c.draw;
    EXPECT_EQ(K[0].harvest, c.struck ? 75 : 100);
    // A good harvest that would strike everywhere.
    SYS_EVENT = 0;
    rnd_force({0, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    event_good_harvest();
    EXPECT_EQ(K[0].harvest > 100, !c.struck) << c.draw;
  }
}

TEST_F(Events, FamineConsumesTheMarkWhetherOrNotItStrikes) {
  struct Case {
    uint8_t region;
    uint16_t draw;
    bool struck;
  } cases[] = {{0, 49, true}, {0, 50, false}, {9, 24, true}, {9, 25, false}};
  for (const Case& c : cases) {
    evt::regional_world();
    KISETU = 3;
    K[3].region = c.region;
    K[3].event_mark = 1;
    K[3].koku = 100, K[3].koku_max = 100, K[3].sentiment = 50, K[3].harvest = 80;
    S[3].town = 20;
    // chance, kokudaka 90 - 0 %, sentiment - (5 + 10), harvest - (0 + 10), town 80 - 0 %
    rnd_force({c.draw, 0, 5, 0, 0});
    event_famine();
    EXPECT_EQ(K[3].event_mark, 0);
    EXPECT_EQ(K[3].koku, c.struck ? 90 : 100);
    EXPECT_EQ(K[3].sentiment, c.struck ? 35 : 50);
    EXPECT_EQ(K[3].harvest, c.struck ? 70 : 80);
    EXPECT_EQ(S[3].town, c.struck ? 16 : 20);
    rnd_force({});
  }
}

TEST_F(Events, TyphoonClosesTheStruckCastlesUntilTheNextRun) {
  evt::regional_world();
  KISETU = 1;
  event_typhoon();  // the unforced run only needs to leave the world sound
  EXPECT_TRUE(tw::world_consistent());
  evt::regional_world({0});
  KISETU = 1;
  for (KUNI_DATA& k : K) k.region = 1;
  K[0].region = 9;
  rnd_force({99, 99, 99, 99, 99, 99, 99, 99, 99, 19, 0, 0, 0, 0});
  event_typhoon();
  EXPECT_EQ(S[0].struck, 1);
  EXPECT_EQ(S[1].struck, 0);
  EXPECT_TRUE(SYS_EVENT & SYS_EVENT_TYPHOON);
  // The next season's run starts by opening the roads again; the year's
  // weather is forgotten after the autumn.
  KISETU = 2;
  rnd_force({});
  run_season_events();
  EXPECT_EQ(S[0].struck, 0);
  EXPECT_EQ(SYS_EVENT, 0);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Events, SnowTriplesTheMarchesFromItsCastlesForTheSeason) {
  struct Case {
    uint8_t season;
    uint8_t region;
    uint16_t draw;
    bool snowed;
  } cases[] = {{0, 0, 49, true},  {0, 0, 50, false}, {0, 4, 24, true},  {0, 4, 25, false},
               {3, 4, 74, true},  {3, 4, 75, false}, {3, 9, 0, false}};
  for (const Case& c : cases) {
    evt::regional_world();
    for (KUNI_DATA& k : K) k.region = 9;
    K[0].region = c.region;
    tw::add_link(0, 1, 5);
    KISETU = c.season;
    // One draw per region 0..9; only the tested region may pass.
    uint16_t d[10] = {99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    d[c.region] = c.draw;
    rnd_force({d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9]});
    event_heavy_snow();
    EXPECT_EQ(hirou(0, 1), c.snowed ? 15 : 5) << int(c.season) << " region " << int(c.region) << " " << c.draw;
    // The next season's run (an autumn: no snow, no typhoon) opens the roads again.
    rnd_force({});
    KISETU = 2;
    run_season_events();
    EXPECT_EQ(hirou(0, 1), 5);
  }
}

TEST_F(Events, EpidemicSpreadsOnlyToDrawnNeighbours) {
  tw::blank_world();
  tw::set_runs({1, 1, 1});
  uint16_t a = tw::add_general({.soldiers = 15, .guns = 12});
  tw::add_clan(1, a);
  tw::own(1, 1);
  tw::add_corps(1, 1, {a});
  for (int p = 0; p < 3; ++p) K[p].koku = 100, K[p].koku_max = 100;
  K[0].neighbours[0] = 1;
  K[0].neighbours[1] = 2;
  // chance, province 0; province 0: koku 80 %, harvest - 10, town 70 %;
  // neighbour 1 reached (49): koku, harvest, town, soldiers - (10 + 3), vigour - 2;
  // neighbour 2 not reached (50); the empty entries draw and are passed over.
  rnd_force({4, 0, 0, 0, 0, 49, 0, 0, 0, 3, 2, 50, 0, 0, 0, 0, 0, 0});
  event_epidemic();
  EXPECT_EQ(K[0].koku, 80);
  EXPECT_EQ(K[1].koku, 80);
  EXPECT_EQ(K[2].koku, 100);
  EXPECT_EQ(B[a].soldiers, 2);
  EXPECT_EQ(B[a].guns, 2);  // never more guns than soldiers
  EXPECT_TRUE(evt::shown_has("put 1 3"));
  EXPECT_FALSE(evt::shown_has("put 2 3"));
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Events, EarthquakeHitsTheProvinceAndItsRegion) {
  evt::regional_world({3, 5});
  for (int p : {3, 5}) K[p].koku = 100, K[p].koku_max = 100, K[p].sentiment = 50;
  K[3].mine = 40, K[3].mine_max = 40;
  // chance, province 3; koku 90 - 10, mine 80 - 0, mood 90 - 0; castle 3: level, food, town;
  // province 5: koku 100 - 2, mine 90, mood 100 - 4; castle 5: level, food, town
  rnd_force({1, 3, 10, 0, 0, 0, 0, 0, 2, 0, 4, 0, 0, 0});
  event_earthquake();
  EXPECT_EQ(K[3].koku, 80);
  EXPECT_EQ(K[3].mine, 32);
  EXPECT_EQ(K[3].sentiment, 45);
  EXPECT_EQ(K[5].koku, 98);
  EXPECT_EQ(K[5].sentiment, 48);
  EXPECT_TRUE(evt::shown_has("put 5 3"));
  EXPECT_TRUE(evt::shown_has("msg 東北地方全域も、被害をうけました"));
}

}  // namespace
