// The economy of the season: the lands grow, money and rice come in, the
// autumn upkeep is paid and command points are granted.
#include <gtest/gtest.h>

#include <string>

#include "season/season_rules.h"
#include "season_fixture.h"
#include "world/cached_values.h"
#include "world/queries.h"

namespace {

class Growth : public ::testing::Test {
 protected:
  void SetUp() override {
    f = st::season_world();
    st::install_recorders();
    rule_screen().disp_kuni_wind = [] { st::record("kuni"); };
    rule_screen().disp_daimyo_wind = [] { st::record("daimyo"); };
  }
  void TearDown() override {
    rnd_force({});
    reset_game_state();
  }
  tw::Fixture f;
  st::Walker flow;
};

TEST_F(Growth, KokudakaGrowsFastBelowHalfHalvedInTheNorthWithSeasonalFloors) {
  struct Case {
    const char* what;
    uint8_t region, season;
    uint16_t cur, max, want;
  } cases[] = {
      {"northern small province, spring floor", 0, 0, 80, 90, 81},
      {"northern small province, summer", 0, 1, 80, 90, 80},
      {"northern small province, autumn floor past 50", 0, 2, 80, 90, 81},
      {"northern small province, winter", 0, 3, 80, 90, 80},
      {"tiny province, no autumn floor", 1, 2, 10, 40, 10},
      {"tiny province, spring floor", 1, 0, 10, 40, 11},
      {"full province capped", 1, 1, 300, 300, 300},
      {"below half: max / 50", 1, 1, 100, 300, 106},
      {"above half: max / 100", 1, 1, 200, 300, 203},
      {"north halves the fast growth", 0, 1, 100, 300, 103},
      {"growth capped at the maximum", 1, 1, 298, 300, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KISETU = c.season;
    K[0].region = c.region;
    K[0].koku = c.cur;
    K[0].koku_max = c.max;
    flow.phase_13();
    EXPECT_EQ(K[0].koku, c.want);
  }
  EXPECT_EQ(st::shown.back(), "kuni");
}

TEST_F(Growth, MinesGrowWithFloorsOnTheCurrentLevelAndNoMineStaysNone) {
  struct Case {
    const char* what;
    uint8_t region, season, cur, max, want;
  } cases[] = {
      {"no mine in spring", 1, 0, 0, 0, 0},
      {"above half, autumn floor on the level past 50", 1, 2, 60, 80, 61},
      {"above half, level 50 or less gets no autumn floor", 1, 2, 40, 70, 40},
      {"summer no floor", 1, 1, 60, 80, 60},
      {"below half: max / 50, the north not halved", 0, 1, 10, 200, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KISETU = c.season;
    K[0].region = c.region;
    K[0].mine = c.cur;
    K[0].mine_max = c.max;
    flow.phase_13();
    EXPECT_EQ(K[0].mine, c.want);
  }
}

TEST_F(Growth, TownsGrowByAtLeastOneUpToTheirMaximum) {
  struct Case {
    uint8_t cur, max, want;
  } cases[] = {{1, 10, 2}, {30, 100, 33}, {60, 100, 62}, {100, 100, 100}, {0, 0, 0}, {249, 250, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.cur));
    S[430].town = c.cur;
    S[430].town_max = c.max;
    flow.phase_13();
    EXPECT_EQ(S[430].town, c.want);
  }
}

TEST_F(Growth, SentimentRisesWhenLowAndDriftsWhenHighNeverPast100) {
  struct Case {
    uint8_t s;
    uint16_t draw;  // rnd(2) of province 0
    uint8_t want;
  } cases[] = {{0, 0, 1}, {50, 2, 53}, {51, 0, 51}, {80, 2, 82}, {81, 0, 80}, {100, 2, 100}, {100, 0, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.s));
    K[0].sentiment = c.s;
    rnd_force({c.draw});
    flow.phase_13();
    rnd_force({});
    EXPECT_EQ(K[0].sentiment, c.want);
  }
}

// Only province 0 yields: kokudaka 300, mine 50; the player holds two of its
// three castles, clan 2 one.
class Income : public Growth {
 protected:
  void SetUp() override {
    Growth::SetUp();
    for (KUNI_DATA& k : K) k.koku = k.mine = 0, k.harvest = 100;
    for (SIRO_DATA& s : S) s.town = 0;
    K[0].koku = 300;
    K[0].mine = 50;
    S[0].town = 10;  // the player's
    S[2].town = 5;   // clan 2's
    ASSERT_EQ(sihai_ritu(0, 1), 66);
    ASSERT_EQ(sihai_ritu(0, 2), 33);
  }
};

TEST_F(Income, TownsMinesAndAutumnRiceByDifficulty) {
  struct Case {
    const char* what;
    uint8_t season, level;
    uint32_t player, computer;  // income of clan 1 and of clan 2
  } cases[] = {
      // Player: 10 + 2 × 33 (+ 2 × 198 in autumn); clan 2: 5 + 2 × 16 (+ 2 × 99).
      {"spring, middle level", 0, 1, 76, 37},
      {"autumn rice, middle level", 2, 1, 472, 235},
      {"easy: the player 6/5, computers 4/5", 0, 0, 91, 29},
      {"hard: the player 4/5, computers 6/5", 2, 2, 377, 282},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KISETU = c.season;
    GAME_LEVEL = c.level;
    D[1].money = 1000;
    D[2].money = 1000;
    flow.phase_14();
    EXPECT_EQ(+D[1].money, 1000 + c.player);
    EXPECT_EQ(+D[2].money, 1000 + c.computer);
  }
  EXPECT_EQ(st::shown.back(), "daimyo");
}

// Each clan collects what reckoning its income alone gives, with shares of
// several provinces truncated each on its own.
TEST_F(Income, EveryClanCollectsWhatItsOwnReckoningGives) {
  const uint8_t run = K[1].castle_first;
  ASSERT_GE(K[1].castle_last, run + 2);
  K[1].koku = 77;
  K[1].mine = 13;
  K[1].harvest = 91;
  S[run].owner = 2;
  S[run + 1].owner = 1;
  S[run + 2].owner = 3;
  S[run + 2].town = 4;
  KISETU = 2;
  GAME_LEVEL = 1;  // nobody's income changed by the difficulty
  uint32_t alone[DAIMYO_MAX];
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    alone[c] = clan_income(c);
    D[c].money = 0;
  }
  EXPECT_GT(alone[3], 0u);
  flow.phase_14();
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) EXPECT_EQ(+D[c].money, alone[c]) << "clan " << int(c);
}

TEST_F(Income, MoneyStopsAt999999) {
  KISETU = 0;
  GAME_LEVEL = 1;
  D[1].money = 999990;
  flow.phase_14();
  EXPECT_EQ(+D[1].money, 999999u);
}

// Clan 2's upkeep: court 99 × 10 / 100 = 9, the retainer's stipend 7 (the
// head draws none), soldiers 200 × (40 × 25) / 10000 = 20, castles
// (5 + 14 + 5) / 10 = 2.
class Upkeep : public Income {
 protected:
  void SetUp() override {
    Income::SetUp();
    for (uint16_t c : D[2].corps)
      if (valid_corps(c))
        for (uint16_t m : G[c].members)
          if (valid_general(m)) B[m].soldiers = B[m].stipend = 0;
    B[f.head2].soldiers = 100;
    B[f.head2].stipend = 50;
    const uint16_t retainer = G[f.corps2[1]].members[0];
    B[retainer].soldiers = 100;
    B[retainer].stipend = 7;
    D[2].prestige = 10;
    D[2].mobil_rate = 40;
    S[4].level = 14;
    tw::settle();  // the clans reckon their kokudaka on the land as it is now
    ASSERT_EQ(D[2].koku, 99);
  }
};

TEST_F(Upkeep, AutumnCostsComeOffTheMoneyNeverBelowNothing) {
  struct Case {
    const char* what;
    uint8_t season;
    uint32_t money, want;
  } cases[] = {
      {"autumn pays", 2, 1000, 962},
      {"one more than the cost keeps one", 2, 39, 1},
      {"exactly the cost leaves nothing", 2, 38, 0},
      {"more than the money leaves nothing", 2, 10, 0},
      {"no upkeep in summer", 1, 1000, 1000},
  };
  ASSERT_EQ(clan_upkeep(2), 38u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KISETU = c.season;
    D[2].money = c.money;
    flow.phase_15();
    EXPECT_EQ(+D[2].money, c.want);
  }
}

// The court is paid on the kokudaka a computer clan last reckoned, which may
// lag behind its land; the player's own is always current.
TEST_F(Upkeep, TheCourtIsPaidOnTheKokudakaTheClanLastReckoned) {
  struct Case {
    const char* what;
    uint16_t kept;
    uint32_t upkeep;  // of clan 2: 38 with the court's 9 on 99
  } cases[] = {
      {"reckoned above its land", 380, 38 - 9 + 38},
      {"reckoned below its land", 150, 38 - 9 + 15},
      {"reckoned at nothing", 0, 38 - 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    D[2].koku = c.kept;
    EXPECT_EQ(clan_upkeep(2), c.upkeep);
  }
  D[1].prestige = 20;
  const uint32_t player = clan_upkeep(1);
  D[1].koku = uint16_t(daim_koku(1) + 100);
  EXPECT_EQ(clan_upkeep(1), player) << "the player's court goes by his land";
}

// Through an autumn update on the real step table: the clans reckon their
// kokudaka with their levels early in the update; when the fields of province
// 1 are ruined after that, clan 2 still pays the court on what it reckoned,
// the player on his land as it is. Nothing else costs them anything.
TEST_F(Growth, AnAutumnChargesTheCourtOnTheKokudakaReckonedEarlierInTheUpdate) {
  struct Watch : st::Walker {
    uint16_t reckoned = 0, kept = 0, playerLand = 0;
    uint8_t prestige[2] = {};
    uint32_t before[2] = {}, after[2] = {};
    void phase_1() override {
      const uint32_t sub = MainCmd.GetSubCommand();
      if (sub == 0x040C0000) K[1].koku = 50;  // from 200, before the income
      if (sub == 0x040D0000) {
        kept = D[2].koku;
        playerLand = daim_koku(1);
        for (int i = 0; i < 2; ++i) before[i] = D[1 + i].money, prestige[i] = D[1 + i].prestige;
      }
      st::Walker::phase_1();
      if (sub == 0x04070000) reckoned = D[2].koku;
      if (sub == 0x040D0000)
        for (int i = 0; i < 2; ++i) after[i] = D[1 + i].money;
    }
  };
  for (uint8_t c : {1, 2}) {
    D[c].money = 50000;
    D[c].prestige = 20;
    for (uint16_t g : D[c].corps)
      if (valid_corps(g))
        for (uint16_t m : G[g].members)
          if (valid_general(m)) B[m].soldiers = B[m].stipend = 0;
  }
  for (uint16_t s = 0; s < 6; ++s) S[s].level = 3;  // nine levels a clan: no castle upkeep
  KISETU = 1;
  Watch w;
  w.Begin();
  ASSERT_TRUE(w.RunToTurn());
  ASSERT_EQ(KISETU, 2);
  EXPECT_EQ(w.kept, w.reckoned) << "nothing reckoned it again before the upkeep";
  EXPECT_GT(w.kept, daim_koku(2)) << "behind its land";
  EXPECT_EQ(w.before[1] - w.after[1], uint32_t(w.kept) * w.prestige[1] / 100);
  EXPECT_EQ(w.before[0] - w.after[0], uint32_t(w.playerLand) * w.prestige[0] / 100);
}

TEST_F(Growth, HarvestReturnsTo100InAutumnAndControlIsRecomputed) {
  // A castle weighs its level + defence + 2; a clan controls a province
  // from 80 % on. Province 0: clan 1 holds two of three equal castles (66 %),
  // nobody controls it. Province 1: clan 1's castle 3 at level 0 weighs 2,
  // clan 2's castles 4 and 5 weigh 7 each (87 %). Province 2: clan 3's
  // castles 6 and 7 weigh 8 each, the independents' castle 8 weighs 4 (80 %)
  // or 5 (76 %).
  struct Case {
    uint8_t season, level8;
    uint8_t ctrl[3];
  } cases[] = {{1, 2, {NONE8, 2, 3}}, {2, 2, {NONE8, 2, 3}}, {2, 3, {NONE8, 2, NONE8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.season) * 10 + c.level8);
    SetUp();
    S[3].level = 0;
    S[6].level = S[7].level = 6;
    S[8].level = c.level8;
    KISETU = c.season;
    K[0].harvest = 140;
    for (int p = 0; p < 3; ++p) K[p].ctrl_clan = 7;
    flow.phase_1a();
    EXPECT_EQ(K[0].harvest, c.season == 2 ? 100 : 140);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(K[p].ctrl_clan, c.ctrl[p]) << "province " << p;
  }
}

TEST_F(Growth, CommandPointsByPoliticsAndLevelCappedAtTwiceTheGrant) {
  struct Case {
    const char* what;
    uint8_t clan, politics, level, cp, want;
  } cases[] = {
      {"computer: 9 + 8 scaled to 21", 2, 95, 3, 0, 21},
      {"computer capped at 34", 2, 95, 3, 30, 34},
      {"player unscaled", 1, 95, 3, 0, 17},
      {"player above the cap loses the excess", 1, 95, 3, 40, 34},
      {"level 0 clan", 1, 9, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    B[D[c.clan].head].politics = c.politics;
    D[c.clan].level = c.level;
    D[c.clan].cp = c.cp;
    flow.phase_18();
    EXPECT_EQ(D[c.clan].cp, c.want);
  }
  D[9].cp = 3;  // a clan that is gone
  flow.phase_18();
  EXPECT_EQ(D[9].cp, 3);
}

TEST_F(Growth, NorthernCeilingCreepsUpTo999) {
  K[0].koku_max = 500;
  K[3].koku_max = 998;
  K[2].koku_max = 999;
  K[4].koku_max = 500;
  flow.phase_1m();
  flow.phase_1m();
  EXPECT_EQ(K[0].koku_max, 502);
  EXPECT_EQ(K[3].koku_max, 999);
  EXPECT_EQ(K[2].koku_max, 999);
  EXPECT_EQ(K[4].koku_max, 500);
}

}  // namespace
