// Peasant uprisings and the sect uprisings.
#include <cstring>

#include "season/events_fixture.h"

namespace {

using evt::Events;

// Province 0 (castles 0 and 1) of clan 2; castle 1 stands empty, castle 0
// holds the clan's corps; a local man waits to lead a rising.
struct Unrest {
  uint16_t head, leader;
};
Unrest unrest_world(uint8_t sentiment) {
  tw::blank_world();
  tw::set_runs({2});
  NENDO = 1560;
  BUSYO_HEISI_MAX = 200;
  Unrest u;
  u.head = tw::add_general({.status = 1});
  tw::add_clan(2, u.head);
  tw::own(0, 2);
  tw::own(1, 2);
  tw::add_corps(2, 0, {u.head});
  S[1].level = 10, S[1].level_max = 12, S[1].defence = 3;
  K[0].koku = 900, K[0].koku_max = 900, K[0].sentiment = sentiment, K[0].indep_mark = 1, K[0].quality = 70;
  u.leader = tw::add_general({.soldiers = 10});
  B[u.leader].appear_province = 0;
  B[u.leader].appear_clan = NONE8;
  B[u.leader].appear_year = 55;
  tw::settle();
  return u;
}

TEST_F(Events, PeasantsRiseAndTakeTheEmptyCastle) {
  const Unrest u = unrest_world(40);
  // t = 21: x = 1 (draw 0), then 18 + 1 <= 20; mood + 1, kokudaka 100 %, castles 0 and 1
  // level and town, then the rising's draw (above 74).
  rnd_force({0, 18, 0, 0, 0, 0, 0, 0, 75});
  event_peasants();
  const uint16_t corps = INDEP_CORPS_FIRST;
  EXPECT_EQ(G[corps].members[0], u.leader);
  EXPECT_EQ(G[corps].morale, 70);
  EXPECT_EQ(S[1].garrison[0], corps);
  EXPECT_EQ(S[1].owner, NONE8);
  EXPECT_EQ(S[1].band, 0);
  EXPECT_EQ(S[1].level, 12);  // + 5, at most the maximum
  EXPECT_EQ(B[u.leader].corps, corps);
  EXPECT_EQ(B[u.leader].soldiers, 300);  // raised to a third of 900 koku, above half the cap
  EXPECT_EQ(B[u.leader].stipend, 0);
  EXPECT_EQ(K[0].sentiment, 41);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Events, PeasantUprisingNeedsItsDrawsAndItsRising) {
  struct Case {
    const char* what;
    uint8_t sentiment;
    bool player;
    uint8_t indep_mark;
    bool full;  // no free independent record
    uint16_t d1, d2, rising;
    bool unrest, rose;
  } cases[] = {
      {"sentiment 60 is content", 60, false, 1, false, 0, 0, 99, false, false},
      {"sentiment 59 needs x = 1 and a draw of 1", 59, false, 1, false, 0, 0, 99, true, true},
      {"sentiment 59, x = 2 is too much", 59, false, 1, false, 1, 0, 99, false, false},
      {"a computer clan's province rises only above 74", 40, false, 1, false, 0, 0, 74, true, false},
      {"the player's province rises from 50", 40, true, 1, false, 0, 0, 50, true, true},
      {"the player's province stays below 50", 40, true, 1, false, 0, 0, 49, true, false},
      {"no independents' mark", 40, false, 0, false, 0, 0, 99, true, false},
      {"no free independent record", 40, false, 1, true, 0, 0, 99, true, false},
  };
  for (const Case& c : cases) {
    const Unrest u = unrest_world(c.sentiment);
    if (c.player) USR = 2;
    K[0].indep_mark = c.indep_mark;
    if (c.full)
      for (uint16_t g = INDEP_CORPS_FIRST; g <= INDEP_CORPS_LAST; ++g) G[g].members[0] = 1023;
    rnd_force({c.d1, c.d2, 0, 0, 0, 0, 0, 0, c.rising});
    event_peasants();
    rnd_force({});
    EXPECT_EQ(K[0].sentiment != c.sentiment, c.unrest) << c.what;
    EXPECT_EQ(B[u.leader].corps != NONE16, c.rose) << c.what;
    EXPECT_EQ(S[1].owner, c.rose ? NONE8 : 2) << c.what;
    if (c.full) for (uint16_t g = INDEP_CORPS_FIRST; g <= INDEP_CORPS_LAST; ++g) G[g].members[0] = NONE16;
    EXPECT_TRUE(tw::world_consistent()) << c.what;
  }
}

// ---- the sect uprisings ------------------------------------------------------------------

TEST(SectUprising, StrengthFollowsThePeriod) {
  struct Case {
    uint16_t year;
    int kind;
    uint8_t strength;
  } cases[] = {{1549, 0, 0}, {1550, 0, 0}, {1551, 0, 1}, {1566, 0, 4}, {1570, 0, 4},
               {1571, 0, 3}, {1585, 0, 1}, {1566, 1, 3}, {1556, 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(HASSEI[c.kind][(c.year - 1546) / 5], c.strength) << c.year;
}

// Province 15 (the first of the first kind) held by clan 3 with an empty
// castle; the sect leader and two uprising leaders wait.
struct Sect {
  uint16_t abbot, ikki1, ikki2;
};
Sect sect_world(uint16_t year) {
  tw::blank_world();
  tw::set_runs({1});
  NENDO = year;
  BUSYO_HEISI_MAX = 150;
  const uint16_t head = tw::add_general({.status = 1});
  tw::add_clan(3, head);
  tw::own(15, 3);
  K[15].koku = 300, K[15].koku_max = 300, K[15].sentiment = 0, K[15].gun_level = 3, K[15].quality = 60;
  Sect s;
  s.abbot = tw::add_general({.soldiers = 10, .status = 2});
  B[s.abbot].appear_year = 40;
  SP_BUSYO[0] = s.abbot;
  for (uint16_t* ikki : {&s.ikki1, &s.ikki2}) {
    *ikki = tw::add_general({.status = 2});
    std::memcpy(B[*ikki].family, IKKI_NAME, 12);
    B[*ikki].appear_year = 40;
  }
  tw::settle();
  return s;
}

TEST_F(Events, SectUprisingTakesTheCastleWithItsLeaders) {
  const Sect s = sect_world(1566);  // strength 4
  // occurrence (0 + 0 + 0 <= 130), mood, koku, harvest, town, the seizure (< 60)
  rnd_force({0, 0, 0, 0, 0, 0, 0, 59});
  const uint8_t first = ev10_sub(15, 1, 0);
  EXPECT_EQ(first, 0);
  const uint16_t corps = INDEP_CORPS_FIRST;
  EXPECT_EQ(S[15].owner, NONE8);
  EXPECT_EQ(S[15].provisions, 100);
  EXPECT_EQ(G[corps].members[0], s.abbot);
  EXPECT_EQ(G[corps].members[1], s.ikki1);
  EXPECT_EQ(G[corps].members[2], s.ikki2);
  EXPECT_EQ(B[s.ikki1].guns, 2);   // gun level - 1
  EXPECT_EQ(B[s.ikki1].soldiers, 100);  // a third of the kokudaka, above half the cap
  EXPECT_TRUE(tw::world_consistent());
  NENDO = 1549;
  event_sect();  // the event's window goes with the event
}

TEST_F(Events, SectUprisingKeepsToItsYearsAndDraws) {
  struct Case {
    uint16_t year;
    uint8_t sentiment;
    uint16_t seize;
    bool unrest, seized;
  } cases[] = {
      {1549, 0, 0, false, false},  // before the sects rise
      {1586, 0, 0, false, false},  // after
      {1551, 0, 29, true, true},   // strength 1: seized below 30, one leader (no abbot below strength 2)
      {1551, 0, 30, true, false},
      {1551, 21, 0, false, false},  // 49 + 49 + 0 + 21 above 10 + 90: no uprising
  };
  for (const Case& c : cases) {
    const Sect s = sect_world(c.year);
    K[15].sentiment = c.sentiment;
    rnd_force({0, 0, 0, 0, 0, 0, 0, c.seize});
    if (c.sentiment) rnd_force({49, 49, 0, 0, 0, 0, 0, c.seize});
    event_sect();
    rnd_force({});
    EXPECT_EQ(K[15].sentiment != c.sentiment, c.unrest) << c.year;
    EXPECT_EQ(S[15].owner == NONE8, c.seized) << c.year;
    if (c.seized) {
      EXPECT_EQ(G[S[15].garrison[0]].members[0], s.ikki1);
      EXPECT_EQ(B[s.abbot].corps, NONE16);
    }
    EXPECT_TRUE(tw::world_consistent());
  }
}

}  // namespace
