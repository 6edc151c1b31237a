// The court's envoy and the exiled shogun.
#include <string>

#include "season/events_fixture.h"

namespace {

using evt::Events;

// Clan 2 holding every castle of province 0 (kokudaka koku), its head leading a corps.
uint16_t court_world(uint16_t koku) {
  // The world is wiped first, so a table can call this once per row; fields a case sets by hand
  // must come after the call.
  tw::blank_world();
  tw::set_runs({2});
  const uint16_t head = tw::add_general({.status = 1});
  tw::add_clan(2, head);
  tw::own(0, 2);
  tw::own(1, 2);
  tw::add_corps(2, 0, {head});
  K[0].koku = koku, K[0].koku_max = koku;
  tw::settle();
  return head;
}

// The cost is ten times the square of the prestige before the visit. Prestige 8 costs 640, so 2000
// leaves 1360; prestige 22 costs 4840. The money must exceed twice that: at prestige 5 the cost is
// 250, and 500 is just too little. At prestige 0 the cost is nothing, so a money of 1 is enough.
TEST_F(Events, TheCourtsEnvoyBringsPrestigeAndTitles) {
  struct Case {
    const char* what;
    uint8_t prestige, title;
    uint16_t koku;
    uint32_t money;
    bool capital;
    uint16_t draw;
    bool visited;
    uint8_t want_prestige, want_title;
    uint32_t want_money;
    const char* granted;  // the title named in the court's message, nullptr: none
  } cases[] = {
      {"prestige 8 rises to 9 and draws from row 1", 8, NONE8, 1000, 2000, false, 2, true, 9, 3, 1360, "右兵衛佐"},
      {"prestige 0 pays nothing", 0, NONE8, 11, 1, false, 0, true, 1, 0, 1, "守護"},
      {"ten kokudaka are too few", 0, NONE8, 10, 1, false, 0, false, 0, NONE8, 1, nullptr},
      {"the money must pass twice the cost", 5, 4, 1000, 500, false, 0, false, 5, 4, 500, nullptr},
      {"high titles need the capital", 22, 30, 10000, 100000, false, 0, true, 23, 30, 100000 - 4840, nullptr},
      {"the capital's holder gets them", 22, 30, 10000, 100000, true, 0, true, 23, 36, 100000 - 4840, "右大臣"},
      {"the regent's title stays", 20, 39, 10000, 100000, false, 0, true, 21, 39, 100000 - 4000, nullptr},
      {"full prestige with a high title wants no more", 25, 38, 10000, 100000, true, 0, false, 25, 38, 100000, nullptr},
      {"full prestige without a title is served", 25, NONE8, 10000, 100000, true, 0, true, 25, 38, 100000 - 6250,
       "太政大臣"},
  };
  for (const Case& c : cases) {
    court_world(c.koku);
    // Control of the capital province is set by hand: the clan's own castles, 0 and 1, both lie in
    // province 0.
    if (c.capital) K[33].ctrl_clan = 2;
    D[2].prestige = c.prestige, D[2].title = c.title, D[2].money = c.money;
    st::shown.clear();
    // The chance, then the draw that picks the title.
    rnd_force({0, c.draw});
    event_court_envoy();
    rnd_force({});
    // The recorded window counts as the visit, since a visit may bring prestige without a title.
    EXPECT_EQ(evt::shown_has("build 14"), c.visited) << c.what;
    EXPECT_EQ(D[2].prestige, c.want_prestige) << c.what;
    EXPECT_EQ(D[2].title, c.want_title) << c.what;
    EXPECT_EQ(uint32_t(D[2].money), c.want_money) << c.what;
    // Two flags, because a wrong title and an unwanted one are different failures: any catches a
    // grant of whatever title, named only the expected one.
    bool named = false, any = false;
    for (const std::string& s : st::shown) {
      if (s.find("の官位を与えられました") == std::string::npos) continue;
      any = true;
      // The space before the name keeps a longer title that ends in the same characters from
      // matching.
      named |= c.granted && s.find(std::string(" ") + c.granted + " の官位") != std::string::npos;
    }
    EXPECT_EQ(any, c.granted != nullptr) << c.what;
    EXPECT_EQ(named, c.granted != nullptr) << c.what;
  }
}

// The shogun house (clan 5) has fallen; the shogun and his three followers wait.
struct Exile {
  uint16_t head, shogun, followers[3];
};
Exile exile_world() {
  Exile x;
  x.head = court_world(500);
  NENDO = 1565;
  // Clan 5 is named as the shogun's house but never added, which is what makes it fallen.
  ZEMBOLA = 5;
  D[2].money = 1000;
  // One point below the full 25, so the shogun's arrival fills it.
  D[2].prestige = 24;
  x.shogun = tw::add_general({.status = 1});
  // Slot 1 is the shogun and slots 2 to 4 are his followers, in the order they take in their
  // corps.
  SP_BUSYO[1] = x.shogun;
  for (int i = 0; i < 3; ++i) SP_BUSYO[2 + i] = x.followers[i] = tw::add_general();
  for (int i = 1; i <= 4; ++i) B[SP_BUSYO[i]].appear_year = 60;
  return x;
}

TEST_F(Events, TheExiledShogunSeeksTheGreatestClanOnce) {
  const Exile x = exile_world();
  rnd_force({9});
  event_shogun();
  // The shogun and his followers get a corps each, so the visit uses two free records of the clan
  // range.
  const uint16_t first = B[x.shogun].corps;
  ASSERT_NE(first, NONE16);
  const uint16_t second = B[x.followers[0]].corps;
  ASSERT_NE(second, NONE16);
  EXPECT_NE(first, second);
  EXPECT_EQ(G[first].flags, GF_SUBMITTED);
  EXPECT_EQ(G[second].members[2], x.followers[2]);
  EXPECT_EQ(G[first].castle, 0);
  EXPECT_NE(daim_gund(2, first), NONE16);
  EXPECT_NE(daim_gund(2, second), NONE16);
  // Taking him in brings the money from 1000 down to 500.
  EXPECT_EQ(uint32_t(D[2].money), 500u);
  EXPECT_EQ(D[2].prestige, 25);
  EXPECT_EQ(B[x.shogun].appear_year, 50);
  EXPECT_TRUE(tw::world_consistent());
  // He never comes again.
  st::shown.clear();
  // The chance is laid to succeed again, so an empty transcript means he is barred by what the
  // first visit left behind, not by luck.
  rnd_force({0});
  event_shogun();
  rnd_force({});
  EXPECT_TRUE(st::shown.empty());
}

TEST_F(Events, TheShogunStaysAwayWithoutTwoFreeCorpsRecords) {
  const Exile x = exile_world();
  // Any member other than NONE16 makes a record look taken. Only free records are filled, so the
  // corps of the clan's head stays intact.
  for (uint16_t g = CLAN_CORPS_FIRST; g <= CLAN_CORPS_LAST; ++g)
    if (G[g].members[0] == NONE16) G[g].members[0] = 1023;
  uint16_t left = 0;
  // Frees one filled record, searching from the top; left becomes nonzero at the first hit and
  // ends the loop. One free record is one short of the two he needs.
  for (uint16_t g = CLAN_CORPS_LAST; g >= CLAN_CORPS_FIRST && left == 0; --g)
    if (G[g].members[0] == 1023) G[g].members[0] = NONE16, left = g;
  rnd_force({0});
  event_shogun();
  rnd_force({});
  // The fillers must go before the consistency check, as no general belongs to these records.
  for (uint16_t g = CLAN_CORPS_FIRST; g <= CLAN_CORPS_LAST; ++g)
    if (G[g].members[0] == 1023) G[g].members[0] = NONE16;
  // A refusal leaves nothing half done: no corps, no money taken, and the appearance year still 60
  // instead of the 50 that a visit writes.
  EXPECT_EQ(B[x.shogun].corps, NONE16);
  EXPECT_EQ(B[x.shogun].appear_year, 60);
  EXPECT_EQ(uint32_t(D[2].money), 1000u);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Events, TheShogunWaitsWhileHisHouseStands) {
  const Exile x = exile_world();
  // Adding the house's clan is the one change from the world in which he comes.
  tw::add_clan(5, tw::add_general({.status = 1}));
  rnd_force({0});
  event_shogun();
  rnd_force({});
  EXPECT_EQ(B[x.shogun].corps, NONE16);
}

}  // namespace
