// Rebellions, defections, vassals breaking free, restored houses and family feuds.
#include "season/clan_services.h"
#include "season/events_fixture.h"
#include "world/updates.h"

namespace {

using evt::Events;

// Clan 2 in province 0 (castles 0 and 1, castle 1 empty) with its head's
// corps and a retainer's corps in castle 0; the province may host independents.
struct Rebels {
  uint16_t head, retainer, member, head_corps, corps;
};
Rebels rebel_world(uint16_t year) {
  tw::blank_world();
  tw::set_runs({2, 2});
  NENDO = year;
  BUSYO_HEISI_MAX = 200;
  Rebels r;
  r.head = tw::add_general({.status = 1});
  r.retainer = tw::add_general({.loyalty = 0, .soldiers = 20, .status = 0});
  r.member = tw::add_general({.loyalty = 0, .soldiers = 20, .status = 0});
  tw::add_clan(2, r.head);
  tw::own(0, 2);
  tw::own(1, 2);
  r.head_corps = tw::add_corps(2, 0, {r.head, r.member});
  r.corps = tw::add_corps(2, 0, {r.retainer});
  K[0].indep_mark = 1;
  K[0].quality = 65;
  tw::settle();
  return r;
}

TEST_F(Events, ARetainersCorpsRebelsInTheEmptyCastle) {
  const Rebels r = rebel_world(1560);
  // chance 29 < 30; the head's corps stays loyal (no draw); the retainer's corps:
  // 80 + 0 > (1 + 0) * 10 + 0; the member of the head's corps keeps faith (0 + 0);
  // the prestige draw.
  rnd_force({29, 80, 0, 0, 0, 0});
  event_rebellion();
  const uint16_t e = INDEP_CORPS_FIRST;
  EXPECT_EQ(G[e].members[0], r.retainer);
  EXPECT_EQ(G[e].castle, 1);
  EXPECT_EQ(S[1].garrison[0], e);
  EXPECT_EQ(S[1].owner, NONE8);
  EXPECT_EQ(S[1].band, 0);
  EXPECT_EQ(S[0].garrison[0], r.head_corps);
  EXPECT_EQ(S[0].garrison[1], NONE16);
  EXPECT_EQ(daim_gund(2, r.corps), NONE16);
  EXPECT_EQ(B[r.retainer].corps, e);
  EXPECT_EQ(B[r.retainer].stipend, 0);
  EXPECT_EQ(B[r.retainer].soldiers, 100);  // half the cap
  EXPECT_EQ(B[r.retainer].guns, 3);        // (1560 - 1546) / 5 + 1
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Events, RebellionsGrowRarerWithTheYears) {
  struct Case {
    uint16_t year, draw;
    bool rebels;
  } cases[] = {{1560, 29, true}, {1560, 30, false}, {1617, 0, true}, {1617, 1, false}, {1650, 0, true},
               {1650, 1, false}};
  for (const Case& c : cases) {
    rebel_world(c.year);
    rnd_force({c.draw, 80, 0, 0, 0, 0});
    event_rebellion();
    rnd_force({});
    EXPECT_EQ(S[1].owner == NONE8, c.rebels) << c.year << " " << c.draw;
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Events, AGeneralRebelsAloneInACastleOfHisProvince) {
  const Rebels r = rebel_world(1560);
  // chance; the retainer's corps keeps faith (0 + 0); the member rises
  // (1 + 0 > 0) in castle 0 + 1; the prestige draw.
  rnd_force({0, 0, 0, 1, 0, 1, 0});
  event_rebellion();
  const uint16_t e = INDEP_CORPS_FIRST;
  EXPECT_EQ(G[e].members[0], r.member);
  EXPECT_EQ(G[e].morale, 65);
  EXPECT_EQ(S[1].owner, NONE8);
  EXPECT_EQ(G[r.head_corps].members[0], r.head);
  EXPECT_EQ(G[r.head_corps].members[1], NONE16);
  EXPECT_TRUE(tw::world_consistent());
}

// ---- defection of a submitted clan's corps -----------------------------------------------

TEST_F(Events, ASubmittedCorpsDefectsWithItsCastleOnlyWhenEveryCorpsFindsARecord) {
  for (bool records_short : {false, true}) {
    const Rebels r = rebel_world(1560);
    // The head moves out; castle 0 keeps the two retainers' corps, one of them submitted.
    tw::own(2, 2);
    gundan_move(r.head_corps, 0, 2);
    G[r.head_corps].members[1] = NONE16;
    B[r.member].corps = NONE16;
    const uint16_t other = tw::add_corps(2, 0, {r.member});
    G[r.corps].flags |= GF_SUBMITTED;
    if (records_short)
      for (uint16_t g = INDEP_CORPS_FIRST + 1; g <= INDEP_CORPS_LAST; ++g) G[g].members[0] = 1023;
    // chance, the loyalty test (0 + 0 below 0 + 50), the prestige draw
    rnd_force({0, 0, 0});
    event_defection();
    rnd_force({});
    if (records_short) {
      for (uint16_t g = INDEP_CORPS_FIRST + 1; g <= INDEP_CORPS_LAST; ++g) G[g].members[0] = NONE16;
      EXPECT_EQ(S[0].owner, 2);
      EXPECT_NE(daim_gund(2, r.corps), NONE16);
      EXPECT_EQ(G[r.corps].members[0], r.retainer);
    } else {
      EXPECT_EQ(S[0].owner, NONE8);
      EXPECT_EQ(S[0].provisions, 100);
      EXPECT_EQ(daim_gund(2, r.corps), NONE16);
      EXPECT_EQ(daim_gund(2, other), NONE16);
      for (int i = 0; i < 2; ++i) {
        const uint16_t g = S[0].garrison[i];
        ASSERT_NE(g, NONE16);
        EXPECT_GE(g, INDEP_CORPS_FIRST);
        EXPECT_EQ(G[g].flags, 0);
      }
      EXPECT_EQ(B[r.retainer].soldiers, 100);
    }
    EXPECT_TRUE(tw::world_consistent()) << records_short;
  }
}

// ---- vassals -------------------------------------------------------------------------------

TEST_F(Events, AVassalAsStrongAsItsOverlordBreaksFree) {
  for (bool player : {false, true}) {
    tw::blank_world();
    tw::add_clan(2, tw::add_general({.status = 1}));
    tw::add_clan(3, tw::add_general({.status = 1}));
    tw::make_vassal(3, 2);
    if (player) USR = 2;
    // chance, then the relation drops in clan order: clans 0 and 1 (gone) 0,
    // then 2 + 5 towards the overlord
    rnd_force({0, 0, 0, 2});
    event_vassal_free();
    rnd_force({});
    EXPECT_EQ(D[2].overlord, player ? 3 : 2);
    EXPECT_EQ(daimyo_domei(3, 2) == NONE16, !player);
    EXPECT_EQ(D[2].relation[3], player ? 50 : 43);
    EXPECT_EQ(D[3].relation[2], D[2].relation[3]);
  }
}

// A vassal that breaks free sours its bond with every other clan, those that
// are gone included, each with a draw of its own in clan order: 60 draws,
// however many clans still stand. Clan 2 breaks free of clan 3 (as large as
// its lord); clan 4 lives; every other clan is gone. Relations start at 50
// except where given.
TEST_F(Events, AFreedVassalsRelationsFallTowardsEveryOtherClanGoneOrNot) {
  tw::blank_world();
  tw::add_clan(2, tw::add_general({.status = 1}));
  tw::add_clan(3, tw::add_general({.status = 1}));
  tw::add_clan(4, tw::add_general({.status = 1}));
  tw::make_vassal(3, 2);
  D[2].relation[0] = D[0].relation[2] = 40;
  D[2].relation[1] = D[1].relation[2] = 3;
  struct Case {
    const char* what;
    uint8_t k;
    uint16_t draw;   // rnd(5)
    uint8_t after;   // of clan 2 towards k, and of k towards clan 2
  } cases[] = {
      {"gone clan 0: 40 - 4", 0, 4, 36},
      {"gone clan 1: 3 - 5, floor 1", 1, 5, 1},
      {"the old overlord: 50 - (2 + 5)", 3, 2, 43},
      {"living clan 4: 50 - 0", 4, 0, 50},
      {"gone clan 5: 50 - 3", 5, 3, 47},
      {"gone clan 60, the last: 50 - 1", 60, 1, 49},
  };
  // The event's chance, then one draw for each of the 60 other clans 0, 1, 3,
  // .., 60 (2 by default, given by the table above), and one spare.
  std::vector<uint16_t> draws = {0};
  for (uint8_t k = 0; k < DAIMYO_MAX; ++k) {
    if (k == 2) continue;
    uint16_t d = 2;
    for (const Case& c : cases)
      if (c.k == k) d = c.draw;
    draws.push_back(d);
  }
  draws.push_back(0);
  rnd_force(draws);
  event_vassal_free();
  EXPECT_EQ(rnd_forced_left(), 1u) << "one relation draw for every other clan";
  rnd_force({});
  EXPECT_EQ(D[2].overlord, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(+D[2].relation[c.k], +c.after);
    EXPECT_EQ(+D[c.k].relation[2], +c.after);
  }
  EXPECT_EQ(+D[2].relation[30], 48) << "a gone clan at the default draw 2";
}

// The vassal weighs itself against its lord by the kokudaka each last reckoned
// (the player's own always current), not by what their lands give now. Clan 2
// (the vassal) holds castle 1, clan 3 (the lord) castle 0; each castle is a
// province of its own.
TEST_F(Events, AVassalWeighsItselfByTheKokudakaTheClansLastReckoned) {
  struct Case {
    const char* what;
    uint16_t landJ, landO;      // the provinces' kokudaka now
    uint16_t keptJ, keptO;      // as the clans last reckoned it
    bool playerLord;
    bool free;
  } cases[] = {
      {"reckoned as large as its lord, though its land is smaller", 100, 300, 300, 300, false, true},
      {"reckoned smaller, though its land is larger", 400, 300, 100, 300, false, false},
      {"under the player, whose kokudaka is always current", 100, 300, 100, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw::blank_world();
    tw::set_runs({1, 1});
    tw::add_clan(2, tw::add_general({.status = 1}));
    tw::add_clan(3, tw::add_general({.status = 1}));
    tw::own(0, 3);
    tw::own(1, 2);
    tw::make_vassal(3, 2);
    if (c.playerLord) USR = 3;
    K[0].koku = c.landO, K[1].koku = c.landJ;
    D[2].koku = c.keptJ, D[3].koku = c.keptO;
    // The event's chance; when the vassal is the smaller, two draws that keep it
    // (0 + 0 is below its relation + 50); then the relation drops.
    rnd_force({0, 0, 0, 2});
    event_vassal_free();
    rnd_force({});
    EXPECT_EQ(D[2].overlord, c.free ? 2 : 3);
    EXPECT_EQ(daimyo_domei(3, 2) == NONE16, c.free);
  }
}

// ---- a fallen house restored ---------------------------------------------------------------

TEST_F(Events, AnHeirRaisesHisFallenHouseInItsHomeProvince) {
  tw::blank_world();
  tw::set_runs({2, 2, 1});
  NENDO = 1560;
  const uint16_t head2 = tw::add_general({.status = 1});
  tw::add_clan(2, head2, 2);
  tw::own(2, 2);
  tw::own(3, 2);
  tw::add_corps(2, 3, {head2});
  S[2].level = 10, S[2].level_max = 12;
  tw::add_link(2, 4, 5);
  S[4].level = 3;
  const uint16_t heir = tw::add_general({.status = 1});
  B[heir].appear_year = 50, B[heir].appear_province = NONE8, B[heir].appear_clan = 5;
  D[5].heirs[1] = heir;  // clan 5 is gone
  D[5].aims[0] = 1;
  K[1].sentiment = 20;  // (100 - 20) / 8 = 10
  tw::settle();
  // chance, the province's mood (9 < 10), the linked castle joins (50 > 49)
  rnd_force({0, 9, 50});
  event_restoration();
  rnd_force({});
  EXPECT_EQ(D[5].head, heir);
  const uint16_t e = B[heir].corps;
  ASSERT_NE(e, NONE16);
  EXPECT_NE(daim_gund(5, e), NONE16);
  EXPECT_EQ(S[2].owner, 5);
  EXPECT_EQ(S[2].garrison[0], e);
  EXPECT_EQ(S[2].level, 12);
  EXPECT_EQ(S[4].owner, 5);
  EXPECT_EQ(S[4].level, 8);
  EXPECT_EQ(S[4].provisions, 100);
  EXPECT_TRUE(tw::world_consistent());
}

// ---- family feud -----------------------------------------------------------------------------

TEST_F(Events, AnAbleHeirUnseatsTheAgeingHead) {
  tw::blank_world();
  tw::set_runs({2});
  const uint16_t head = tw::add_general({.war = 10, .intel = 10, .politics = 10, .status = 1, .age = 60});
  const uint16_t heir = tw::add_general({.war = 90, .intel = 90, .politics = 90, .status = 1});
  const uint16_t retainer = tw::add_general({.loyalty = 80, .status = 0});
  tw::add_clan(2, head);
  D[2].heirs[0] = head;
  D[2].heirs[1] = heir;
  tw::own(0, 2);
  tw::own(1, 2);
  tw::add_corps(2, 0, {head, retainer});
  const uint16_t heir_corps = tw::add_corps(2, 1, {heir});
  tw::settle();
  rnd_force({0, 20});  // chance, the feud (20 at most)
  event_family_feud();
  rnd_force({});
  EXPECT_EQ(D[2].head, heir);
  EXPECT_EQ(G[heir_corps].members[0], heir);
  // The old head's record is a new member of the house, still among the heirs.
  EXPECT_EQ(B[head].status, 1);
  EXPECT_NE(yotugi_no(2, head), NONE16);
  EXPECT_NE(yotugi_no(2, heir), NONE16);
  EXPECT_LT(B[retainer].loyalty, 80);
  EXPECT_TRUE(tw::world_consistent());
}

// The old head goes last in the heir list after a feud: taken out and put back
// at the end when he is listed, added after the heirs when he is not, and put in
// the sixth heir's place when six are listed (that heir is an heir no more, even
// the new head himself).
TEST_F(Events, TheRetiredHeadGoesLastInTheHeirList) {
  constexpr int A = 0, V = 1, X = -1;  // the old head, the rival; 2.. other heirs
  struct Case {
    const char* what;
    int before[HEIRS_MAX], after[HEIRS_MAX];
  } cases[] = {
      {"listed first", {A, V, 2, X, X, X}, {V, 2, A, X, X, X}},
      {"listed, the list full", {V, 2, A, 3, 4, 5}, {V, 2, 3, 4, 5, A}},
      {"not listed, with room", {V, 2, 3, X, X, X}, {V, 2, 3, A, X, X}},
      {"not listed, six heirs: the sixth drops out", {V, 2, 3, 4, 5, 6}, {V, 2, 3, 4, 5, A}},
      {"not listed, the rival sixth", {2, 3, 4, 5, 6, V}, {2, 3, 4, 5, 6, A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw::blank_world();
    tw::set_runs({2});
    // Merit: the old head 6, the rival 54, the other heirs 12 each.
    uint16_t men[7];
    men[A] = tw::add_general({.war = 10, .intel = 10, .politics = 10, .status = 1, .age = 60});
    men[V] = tw::add_general({.war = 90, .intel = 90, .politics = 90, .status = 1});
    for (int h = 2; h < 7; ++h) men[h] = tw::add_general({.war = 20, .intel = 20, .politics = 20, .status = 1});
    tw::add_clan(2, men[A]);
    tw::own(0, 2);
    tw::own(1, 2);
    tw::add_corps(2, 0, {men[A], men[2], men[3], men[4]});
    tw::add_corps(2, 1, {men[V], men[5], men[6]});
    for (int i = 0; i < HEIRS_MAX; ++i) D[2].heirs[i] = c.before[i] == X ? NONE16 : men[c.before[i]];
    tw::settle();
    rnd_force({0, 20});  // chance, the feud
    event_family_feud();
    rnd_force({});
    ASSERT_EQ(D[2].head, men[V]);
    for (int i = 0; i < HEIRS_MAX; ++i)
      EXPECT_EQ(D[2].heirs[i], c.after[i] == X ? NONE16 : men[c.after[i]]) << "heir " << i;
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Events, NoFeudWhenTheHeadIsTheAbler) {
  tw::blank_world();
  tw::set_runs({1});
  const uint16_t head = tw::add_general({.war = 90, .intel = 90, .politics = 90, .status = 1, .age = 60});
  const uint16_t heir = tw::add_general({.war = 10, .intel = 10, .politics = 10, .status = 1});
  tw::add_clan(2, head);
  D[2].heirs[1] = heir;
  tw::own(0, 2);
  tw::add_corps(2, 0, {head, heir});
  rnd_force({0, 0});
  event_family_feud();
  rnd_force({});
  EXPECT_EQ(D[2].head, head);
  EXPECT_TRUE(st::shown.empty());
}

}  // namespace
