// Mines, foreign ships, castle building and the famous visitors.
#include <cstring>
#include <string>

#include "world/roles.h"
#include "season/events_fixture.h"

namespace {

using evt::Events;

// The change is a tenth of the maximum, not of the present yield, and at least 10. A maximum of
// 200 loses 20, so 100/200 becomes 80/180. A tenth of 40 is only 4, so 20/40 gains 10 on both
// sides.
TEST_F(Events, MinesAreFoundAndExhaustedByATenthOfTheirSize) {
  struct Case {
    void (*event)();
    uint8_t mine, mine_max;
    uint8_t want_mine, want_max;
  } cases[] = {
      {event_mine_found, 20, 40, 30, 50},       // at least 10
      {event_mine_found, 240, 245, 250, 250},   // at most 250
      {event_mine_found, 0, 0, 0, 0},           // no mine, nothing found
      {event_mine_exhausted, 5, 30, 0, 20},     // never below 0
      {event_mine_exhausted, 100, 200, 80, 180},
  };
  for (const Case& c : cases) {
    tw::blank_world();
    st::shown.clear();
    K[7].mine = c.mine, K[7].mine_max = c.mine_max;
    // With a single try, a province without a mine cannot be made up for by another pick.
    rnd_force({0, 0, 7});  // chance, one try, province 7
    c.event();
    rnd_force({});
    EXPECT_EQ(K[7].mine, c.want_mine) << int(c.mine) << "/" << int(c.mine_max);
    EXPECT_EQ(K[7].mine_max, c.want_max);
    EXPECT_EQ(evt::shown_has("show"), c.mine_max != 0);
  }
}

TEST_F(Events, ForeignShipsComeFrom1546AndArmTheGarrisons) {
  struct Case {
    uint16_t year;
    bool come;
  } cases[] = {{1540, false}, {1545, false}, {1546, true}, {1600, true}};
  for (const Case& c : cases) {
    tw::blank_world();
    // With one castle to each province, castle 61 is the castle of province 61, so the same number
    // serves below as castle and as province.
    tw::set_runs({1});
    NENDO = c.year;
    // So few soldiers that the gun limit bites: 3 + 4 would be 7, but 5 men carry at most 5 guns.
    const uint16_t g = tw::add_general({.soldiers = 5, .guns = 3});
    tw::add_clan(2, g);
    tw::own(61, 2);
    tw::add_corps(2, 61, {g});
    const uint16_t castle = K[61].castle_first;
    S[castle].town = 50, S[castle].town_max = 50;
    // chance, the first port (province 61), its castle's town, the general's guns
    rnd_force({0, 0, 1, 3});
    event_foreign_ships();
    rnd_force({});
    EXPECT_EQ(K[61].gun_level, c.come ? 1 : 0) << c.year;
    if (c.come) {
      // The town's draw of 1 lifts the town by 1 and its maximum by 2.
      EXPECT_EQ(S[castle].town, 51);
      EXPECT_EQ(S[castle].town_max, 52);
      EXPECT_EQ(B[g].guns, 5);  // + 4, but never more than the soldiers
    }
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Events, CastleBuildingImprovesUpToLevel50) {
  tw::blank_world();
  tw::add_clan(2, tw::add_general({.status = 1}));
  struct Case {
    uint16_t castle;
    uint8_t level, level_max;
    // Castle 1 starts above the cap and is brought down to 50/50. Castle 3 would reach 49 + 2 = 51
    // in its maximum and stops at 50.
    uint8_t want_level, want_max;
  } cases[] = {{0, 10, 20, 11, 22}, {1, 55, 60, 50, 50}, {2, 1, 1, 1, 1}, {3, 49, 49, 50, 50}};
  // All four castles are prepared before the event runs, because a single call treats them all.
  for (const Case& c : cases) {
    tw::own(c.castle, 2);
    S[c.castle].level = c.level, S[c.castle].level_max = c.level_max;
  }
  // There are three draws for four castles: castle 2, with a maximum of 1, is not improved and
  // takes none.
  rnd_force({0, 1, 1, 1});  // chance, then the maximum's rise of each improved castle
  event_castle_art();
  rnd_force({});
  for (const Case& c : cases) {
    EXPECT_EQ(S[c.castle].level, c.want_level) << c.castle;
    EXPECT_EQ(S[c.castle].level_max, c.want_max) << c.castle;
  }
}

// ---- visitors ----------------------------------------------------------------------------

bool message_has(const char* text) {
  // Unlike shown_has, which wants a whole line, this finds a name anywhere inside a longer
  // message.
  for (const std::string& m : st::messages())
    if (m.find(text) != std::string::npos) return true;
  return false;
}

// The pick counts from the first master of the period: number 0 up to 1570, 3 from 1571 and 6 from
// 1591. In 1590 a pick of 1 therefore gives 3 + 1 = 4. The years sit on both sides of each change.
TEST_F(Events, TheSwordMasterOfThePeriodTrainsTheGarrison) {
  struct Case {
    uint16_t year, pick;
    int master;
  } cases[] = {{1570, 2, 2}, {1571, 0, 3}, {1590, 1, 4}, {1591, 0, 6}};
  for (const Case& c : cases) {
    tw::blank_world();
    tw::set_runs({1});
    NENDO = c.year;
    // Two short of the limit, so a larger gain from the training has to be cut.
    const uint16_t g = tw::add_general({.war = 198});
    tw::add_clan(2, g);
    tw::own(4, 2);
    tw::add_corps(2, 4, {g});
    st::shown.clear();
    rnd_force({0, 4, c.pick, 3});  // chance, province 4, the master, the training
    event_sword_master();
    rnd_force({});
    EXPECT_TRUE(message_has(roles::kSwordMasters[c.master])) << c.year;
    EXPECT_EQ(B[g].war, 200);  // at most 200
  }
}

TEST_F(Events, VisitorsComeOnlyWhereAGarrisonStands) {
  // The four events share one signature and begin with the same draws, a chance and a province, so
  // one list serves them all. Province 4 is picked but nobody is stationed there.
  for (void (*event)() : {event_physician, event_sword_master, event_strategy_lecture, event_new_books}) {
    tw::blank_world();
    tw::set_runs({1});
    st::shown.clear();
    // The chance succeeds, so only the missing garrison can keep the visitor away.
    rnd_force({0, 4, 0, 0});
    event();
    rnd_force({});
    EXPECT_TRUE(st::shown.empty());
  }
}

TEST_F(Events, ThePhysicianRestoresVigour) {
  tw::blank_world();
  tw::set_runs({1});
  const uint16_t g = tw::add_general();
  B[g].vigour = 95;
  const uint16_t h = tw::add_general();
  B[h].vigour = 40;
  tw::add_clan(2, g);
  tw::own(4, 2);
  tw::add_corps(2, 4, {g, h});
  // The chance, province 4, then a draw of 3 for each of the two generals, worth 5 points of
  // vigour: 40 becomes 45, while 95 would reach 100 and stops at 99.
  rnd_force({0, 4, 3, 3});
  event_physician();
  rnd_force({});
  EXPECT_EQ(B[g].vigour, 99);
  EXPECT_EQ(B[h].vigour, 45);
  EXPECT_TRUE(message_has(roles::kPhysicians[0]));
}

}  // namespace
