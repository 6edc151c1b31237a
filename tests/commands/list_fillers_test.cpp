/*
 * Checks which rows the fillers put into LST for a province and a command, and how each row is
 * judged. A test changes the fixture world, sets COMMAND and sometimes KUNI_CSR0, calls a filler
 * and reads the rows back. For generals, castles, corps and provinces state 0 means that the row
 * may be chosen; clan rows carry a reason code instead, which sel_daimyo_list() turns into a
 * message. The rows are a snapshot, so after a change to the world the filler has to run again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "commands/list_rows.h"
#include "commands/list_view_fake.h"
#include "flow/command.h"
#include "support/test_world.h"
#include "ui/message.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// Stops at the first empty row, so it suits lists filled without gaps. Clan rows stand at their
// clan's number and may have empty ones between them.
std::vector<uint16_t> listed_ids() {
  std::vector<uint16_t> ids;
  for (const LstEntry& r : LST) {
    if (r.id == NONE16) break;
    ids.push_back(r.id);
  }
  return ids;
}

// The pointer leads into LST itself, so the next fill changes what it shows. It is null for an id
// not listed, which the tests that read it at once rely on not happening.
const LstEntry* row_of(uint16_t id) {
  for (const LstEntry& r : LST)
    if (r.id == id) return &r;
  return nullptr;
}

class ListFillers : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
    // Prepares the castle states that the rules on neighbours and borders use. The loops of corps
    // and clan cases call it again, because they rebuild the world.
    siro_stat0_set(USR);
  }
  void TearDown() override { rnd_force({}); }
  tw::Fixture f{};
  OpenFakeList view;
};

TEST_F(ListFillers, ProvinceWithoutPlayerCastlesGivesEmptyLists) {
  KUNI_CSR0 = 2;  // clan 3 and the independents
  for (auto [command, fill] : std::vector<std::pair<int, void (*)()>>{
           {12, set_busyo_list}, {16, set_siro_list}, {28, set_gundan_list}}) {
    COMMAND = uint8_t(command);
    // Values that an empty list must not keep. The zeros below show that the filler wrote both,
    // even with no row to add.
    view.listMax = -1;
    LST_TOP = 7;
    fill();
    EXPECT_TRUE(listed_ids().empty()) << command;
    EXPECT_EQ(view.listMax, 0) << command;
    EXPECT_EQ(LST_TOP, 0) << command;
  }
}

// One retainer alone in corps1[1] at castle 0, judged by each command.
struct GeneralCase {
  // The setup gets the general and his corps, since some rules look at the man and others at the
  // flags of his corps.
  const char* name;
  int command;
  std::function<void(uint16_t general, uint16_t corps)> setup;
  uint8_t state;
};

// Cases come in pairs on both sides of a limit: age 44 is refused and 45 allowed, 100 soldiers
// refused and 99 allowed. The same state can also count for one command only: status 2 bars a
// raise but not recruiting.
TEST_F(ListFillers, GeneralRowsAreJudgedByTheCommandsRules) {
  const std::vector<GeneralCase> cases = {
      {"age 44 may not retire", 19, [](uint16_t g, uint16_t) { B[g].age = 44; }, 1},
      {"age 45 may retire", 19, [](uint16_t g, uint16_t) { B[g].age = 45; }, 0},
      {"soldiers at the cap", 12, [](uint16_t g, uint16_t) { B[g].soldiers = 100; }, 1},
      {"soldiers below the cap", 12, [](uint16_t g, uint16_t) { B[g].soldiers = 99; }, 0},
      {"no soldiers no guns", 13, [](uint16_t g, uint16_t) { B[g].soldiers = B[g].guns = 0; }, 1},
      {"guns below soldiers", 13, [](uint16_t g, uint16_t) { B[g].soldiers = 10, B[g].guns = 5; }, 0},
      {"250 guns", 13, [](uint16_t g, uint16_t) { B[g].soldiers = 300, B[g].guns = 250; }, 1},
      {"special general, raise", 17, [](uint16_t g, uint16_t) { B[g].status = 2; }, 1},
      {"special general, recruit", 12, [](uint16_t g, uint16_t) { B[g].status = 2; }, 0},
      {"submitted corps, banish", 18, [](uint16_t, uint16_t k) { G[k].flags |= GF_SUBMITTED; }, 1},
      {"submitted corps, raise", 17, [](uint16_t, uint16_t k) { G[k].flags |= GF_SUBMITTED; }, 0},
      {"age 44 submitted corps, recruit", 12, [](uint16_t g, uint16_t k) {
         B[g].age = 44;
         G[k].flags |= GF_SUBMITTED;
       }, 0},
  };
  // Taken before the loop rebuilds the fixture, which works because each build gives the same
  // numbers to the same corps and generals.
  const uint16_t k = f.corps1[1];
  const uint16_t g = G[k].members[0];
  for (const GeneralCase& c : cases) {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
    c.setup(g, k);
    COMMAND = uint8_t(c.command);
    set_busyo_list();
    const LstEntry* r = row_of(g);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->state, c.state) << c.name;
    EXPECT_EQ(r->aux, 1) << c.name;  // alone, so the commander
    EXPECT_EQ(r->amount, 0) << c.name;
  }
  // The colours go with the states: class 0 is white, class 1 yellow, and entry 7 is red.
  EXPECT_EQ(LST_COL[0], LST_WHITE);
  EXPECT_EQ(LST_COL[1], LST_YELLOW);
  EXPECT_EQ(LST_COL[7], LST_RED);
}

TEST_F(ListFillers, PoachingListsEachOtherCastleInReachOnceInIndexOrder) {
  // Reached twice, castle 2 must still give its generals only one row each.
  tw::add_link(0, 2, 3);  // castle 2 now reached from 0 and 1 and lies in the province
  const uint16_t far = tw::add_general({.family = "遠藤"});
  const uint16_t far_corps = tw::add_corps(2, 5, {far});
  ASSERT_NE(far_corps, NONE16);
  COMMAND = 40;
  set_busyo_list();
  // The expected order is built from the world itself: castle 2 before castle 5, then garrison
  // slots, then members within each corps.
  std::vector<uint16_t> want;
  for (uint16_t s : {2, 5})
    for (uint16_t k : S[s].garrison)
      if (k != NONE16)
        for (uint16_t m : G[k].members)
          if (m != NONE16) want.push_back(m);
  EXPECT_EQ(listed_ids(), want);
  EXPECT_EQ(row_of(f.head2)->state, 1);  // the clan head is not for poaching
  EXPECT_EQ(row_of(far)->state, 0);
  // Castle 0 is the player's own, so it stays unmarked although it is linked.
  EXPECT_EQ(S[0].plan_mark, 0);
  EXPECT_EQ(S[2].plan_mark, 1);
  EXPECT_EQ(S[5].plan_mark, 1);
  EXPECT_EQ(view.listMax, int(want.size()));
}

TEST_F(ListFillers, PoachingListsAGeneralLentAwayAsRefused) {
  COMMAND = 40;
  // A home clan other than NONE8 marks the corps as lent. Its general is still listed, but
  // refused.
  G[f.corps2[1]].home_clan = 3;
  set_busyo_list();
  EXPECT_EQ(row_of(G[f.corps2[1]].members[0])->state, 1);
}

struct CastleCase {
  const char* name;
  int command;
  std::function<void()> setup;
  uint8_t state;  // of castle 0
};

TEST_F(ListFillers, CastleRowsAreJudgedByTheCommandsRules) {
  // A case that ends in 1 changes a single thing in castle 0: at level 5 of 5 works are refused,
  // at 4 of 5 allowed; provisions of 100 are full, 99 still open.
  const std::vector<CastleCase> cases = {
      {"works done", 24, [] { S[0].phase_mark = 1; }, 1},
      {"level at maximum", 24, [] { S[0].level = S[0].level_max = 5; }, 1},
      {"level below maximum", 24, [] { S[0].level = 4, S[0].level_max = 5; }, 0},
      {"provisions full", 25, [] { S[0].provisions = 100; }, 1},
      {"provisions plotted", 25, [] { S[0].provisions = 50, S[0].covert_mark = 1; }, 1},
      {"provisions open", 25, [] { S[0].provisions = 99; }, 0},
      {"one general only", 16, [] {}, 0},
  };
  for (const CastleCase& c : cases) {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
    c.setup();
    COMMAND = uint8_t(c.command);
    set_siro_list();
    // Castle 2 lies in this province too but belongs to clan 2, so it is left out.
    EXPECT_EQ(listed_ids(), (std::vector<uint16_t>{0, 1})) << c.name;
    EXPECT_EQ(row_of(0)->state, c.state) << c.name;
  }
}

TEST_F(ListFillers, OrganisingNeedsTwoGeneralsInTheCastle) {
  COMMAND = 16;
  KUNI_CSR0 = 1;  // castle 3 holds corps1[3] with one general
  set_siro_list();
  EXPECT_EQ(row_of(3)->state, 1);
  // The second general comes in a corps of his own, which shows that the rule counts generals in
  // the castle and not in one corps.
  ASSERT_NE(tw::add_corps(1, 3, {tw::add_general()}), NONE16);
  set_siro_list();
  EXPECT_EQ(row_of(3)->state, 0);
}

struct CorpsCase {
  const char* name;
  int command;
  // Gets the fixture because the cases need corps numbers, and a lambda without a capture has no
  // other way to them.
  std::function<void(const tw::Fixture&)> setup;
  uint8_t state;  // of corps1[1] (castle 0, not led by the head)
};

// The rules run on and a later match replaces an earlier one: a full town alone gives 2, but with
// the works done as well the result is 1. A rule moved to another place in the order would change
// these results.
TEST_F(ListFillers, CorpsRowsTakeTheLastRuleThatMatches) {
  const std::vector<CorpsCase> cases = {
      {"town full", 29, [](const tw::Fixture&) { S[0].town = S[0].town_max = 50; }, 2},
      {"town full and works done", 29, [](const tw::Fixture&) {
         S[0].town = S[0].town_max = 50;
         S[0].phase_mark = 1;
       }, 1},
      {"town open", 29, [](const tw::Fixture&) { S[0].town = 10, S[0].town_max = 50; }, 0},
      {"acted overrides everything", 28, [](const tw::Fixture& f) { G[f.corps1[1]].flags |= GF_ACTED; }, 1},
      {"three corps in the castle", 40, [](const tw::Fixture&) {
         tw::add_corps(1, 0, {tw::add_general()});
       }, 1},
      {"poach from a castle with room", 40, [](const tw::Fixture&) {}, 0},
      {"no plot target next door", 52, [](const tw::Fixture&) {}, 2},
      {"all neighbours ours", 44, [](const tw::Fixture&) {}, 1},
  };
  for (const CorpsCase& c : cases) {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
    // Needed before the neighbour cases at the end of the table, since the rebuilt world has lost
    // the castle states set in SetUp.
    siro_stat0_set(USR);
    c.setup(f);
    COMMAND = uint8_t(c.command);
    set_gundan_list();
    const LstEntry* r = row_of(f.corps1[1]);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->state, c.state) << c.name;
    // In corps rows aux is the number of generals, not the commander mark that it is in general
    // rows.
    EXPECT_EQ(r->aux, 1) << c.name;
    EXPECT_EQ(r->amount, gund_gunji(f.corps1[1])) << c.name;
  }
  EXPECT_EQ(LST_COL[2], LST_YELLOW);
}

TEST_F(ListFillers, CorpsLedByTheHeadIsRefusedForDiplomacy) {
  // The head may not be sent away on these commands, so his corps is refused while the one beside
  // him is allowed. Command 28 has no such rule.
  for (int command : {33, 36, 37, 38, 39, 41, 42, 40}) {
    COMMAND = uint8_t(command);
    set_gundan_list();
    EXPECT_EQ(row_of(f.corps1[0])->state, 1) << command;
    EXPECT_EQ(row_of(f.corps1[1])->state, 0) << command;
  }
  COMMAND = 28;
  set_gundan_list();
  EXPECT_EQ(row_of(f.corps1[0])->state, 0);
}

TEST_F(ListFillers, CorpsNextToAnEnemyCastleMayAttackAndPlot) {
  // castle 1 links to castle 2 of clan 2
  for (auto [command, state] : std::vector<std::pair<int, uint8_t>>{{44, 0}, {52, 0}}) {
    COMMAND = uint8_t(command);
    set_gundan_list();
    EXPECT_EQ(row_of(f.corps1[2])->state, state) << command;
  }
  // Castle 2 is the only enemy castle in reach, so once it is marked no target for a plot is left.
  // The attack check still gives 0, because the mark bars only plots.
  S[2].covert_mark = 1;  // plotted against already
  COMMAND = 53;
  set_gundan_list();
  EXPECT_EQ(row_of(f.corps1[2])->state, 2);
  EXPECT_EQ(sakusen_chk(f.corps1[2]), 0);
  EXPECT_EQ(bouryaku_chk(f.corps1[2]), 1);
}

TEST_F(ListFillers, TargetCastlesAreTheLinkedCastlesOfOthers) {
  COMMAND = 52;
  set_siro_list2(1);  // links 0 (ours) and 2 (clan 2)
  EXPECT_EQ(listed_ids(), (std::vector<uint16_t>{2}));
  EXPECT_EQ(row_of(2)->state, 0);
  S[2].covert_mark = 1;
  set_siro_list2(1);
  EXPECT_EQ(row_of(2)->state, 1);
  // The mark is taken off again, so that the empty garrison alone decides. It bars command 54 but
  // not 53.
  S[2].covert_mark = 0;
  S[2].garrison[0] = S[2].garrison[1] = S[2].garrison[2] = NONE16;
  COMMAND = 54;
  set_siro_list2(1);
  EXPECT_EQ(row_of(2)->state, 1);
  COMMAND = 53;
  set_siro_list2(1);
  EXPECT_EQ(row_of(2)->state, 0);
}

TEST_F(ListFillers, ProvincesInReachOfTheCurrentOne) {
  COMMAND = 41;
  // Sentiment 31 is the lowest that is allowed here; at 30 the province is refused.
  K[1].sentiment = 31;
  set_kuni_list();
  EXPECT_EQ(listed_ids(), (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(row_of(0)->state, 1);  // the current province
  EXPECT_EQ(row_of(1)->state, 0);
  K[1].sentiment = 30;
  set_kuni_list();
  EXPECT_EQ(row_of(1)->state, 1);
  // Province 2 is out of reach, so it gets no mark and no row.
  EXPECT_EQ(K[2].plan_mark, 0);
}

// ---- clan rows ----------------------------------------------------------------------------

TEST_F(ListFillers, ClanRowsCarryTheRelationBand) {
  COMMAND = 36;
  D[USR].money = 100000;
  // Bands are twenty wide and begin at 1, 21, 41 and so on: 40 still falls into band 2 and 41 into
  // band 3. Values outside 1 to 100 are held to the ends, 0 to band 1 and 255 to band 5.
  for (auto [relation, band] : std::vector<std::pair<uint8_t, uint8_t>>{
           {1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {81, 5}, {100, 5}, {0, 1}, {255, 5}}) {
    D[USR].relation[2] = relation;
    set_daimyo_list();
    EXPECT_EQ(LST[2].aux, band) << int(relation);
  }
  // The row number is the clan number, while the id in the row is the clan's head.
  EXPECT_EQ(LST[2].id, f.head2);
  EXPECT_EQ(LST[2].extra1, LST_WHITE);
  EXPECT_EQ(LST[USR].state, LST_CLAN_OWN);
  EXPECT_EQ(LST[USR].extra1, LST_YELLOW);
  EXPECT_EQ(LST[USR].aux, 0);
  // A clan that is gone keeps its row with no id, so the clans after it do not move up.
  EXPECT_EQ(LST[4].id, NONE16);
  EXPECT_EQ(LST[4].state, LST_CLAN_GONE);
  EXPECT_EQ(LST[4].extra1, LST_RED);
}

// The code is the reason for refusing, 0 when the clan may be chosen, and the colour follows from
// it.
struct ClanCase {
  const char* name;
  int command;
  std::function<void()> setup;
  uint8_t clan, code, colour;
};

// Here the first match counts, unlike the corps rows. In the first case clan 3 is a vassal of the
// player, yet 48 for the missing border comes before the rules that follow.
TEST_F(ListFillers, ClansAreJudgedByTheFirstRuleThatMatches) {
  const std::vector<ClanCase> cases = {
      {"33 no border", 33, [] { tw::make_vassal(1, 3); }, 3, 48, LST_RED},
      {"33 not our vassal", 33, [] {}, 2, 47, LST_RED},
      {"33 our vassal", 33, [] { tw::make_vassal(1, 2); }, 2, 0, LST_WHITE},
      {"33 negotiated", 33, [] { tw::make_vassal(1, 2); D[2].diplomacy_mark = 1; }, 2, 49, LST_YELLOW},
      {"36 too poor", 36, [] { D[1].money = 49; }, 2, 2, LST_RED},  // 30 + 20
      {"36 just enough", 36, [] { D[1].money = 50; }, 2, 0, LST_WHITE},
      {"36 negotiated", 36, [] { D[2].diplomacy_mark = 1; }, 2, 49, LST_YELLOW},
      {"37 no border", 37, [] {}, 3, 48, LST_RED},
      {"37 already ours", 37, [] { tw::make_vassal(1, 2); }, 2, 50, LST_RED},
      {"37 serves another", 37, [] { tw::make_vassal(3, 2); }, 2, LST_CLAN_SERVES, LST_RED},
      {"38 not our vassal", 38, [] {}, 2, 47, LST_RED},
      {"38 too many corps", 38, [] {
         tw::make_vassal(1, 2);
         tw::own(2, 1);  // clan 2 left with no kokudaka
         for (int i = 0; i < 62; ++i) D[1].corps[i] = uint16_t(i);  // 62 + 3 = 65
       }, 2, 51, LST_RED},
      {"39 no bond", 39, [] {}, 2, 52, LST_RED},
      {"39 allied", 39, [] { tw::ally(1, 2); }, 2, 0, LST_WHITE},
      {"39 allied but poor", 39, [] { tw::ally(1, 2); D[1].money = 29; }, 2, 2, LST_RED},
  };
  for (const ClanCase& c : cases) {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
    // Plenty of money keeps the cost rule out of the cases that are about something else; the poor
    // ones lower it in their setup.
    D[1].money = 100000;
    K[0].koku = 900;  // the player far above clan 2
    K[1].koku = 0;
    c.setup();
    // After the setup, because a case may change bonds or the owner of a castle.
    siro_stat0_set(USR);
    COMMAND = uint8_t(c.command);
    set_daimyo_list();
    EXPECT_EQ(LST[c.clan].state, c.code) << c.name;
    EXPECT_EQ(LST[c.clan].extra1, c.colour) << c.name;
  }
}

TEST_F(ListFillers, SubmissionNeedsTwiceTheirKokudakaAndAFreePartnerEntry) {
  COMMAND = 37;
  D[1].money = 100000;
  K[0].koku = 300;  // player 200 (two castles of three), clan 2 100
  K[1].koku = 0;
  set_daimyo_list();
  // The totals in D come from the provinces during the fill, so they can be checked only after it.
  // Exactly twice, 200 against 100, is enough.
  ASSERT_EQ(D[1].koku, 2 * D[2].koku);
  EXPECT_EQ(LST[2].state, 0);
  K[0].koku = 297;  // 198 against 99: still twice
  K[1].koku = 6;    // player 2, clan 2 4: 200 against 103
  set_daimyo_list();
  // Half of 200 is 100, less than 103, so the clan refuses with code 33.
  ASSERT_LT(D[1].koku / 2, D[2].koku);
  EXPECT_EQ(LST[2].state, 33);

  K[0].koku = 300;
  K[1].koku = 0;
  // The eight entries hold clans 10 to 17, none of them clan 2, so there is no room for a new
  // bond.
  for (int i = 0; i < PARTNERS_MAX; ++i) D[1].partners[i] = uint8_t(10 + i);  // eight partners
  set_daimyo_list();
  EXPECT_EQ(LST[2].state, 54);
  // A clan that already has an entry needs no free one, so a full table no longer refuses it.
  D[1].partners[3] = 2;  // clan 2 among them
  set_daimyo_list();
  EXPECT_EQ(LST[2].state, 0);
}

// An accepted choice returns 0 and marks the row. A refusal returns 1, puts the reason into Msg
// and leaves the state as it was, so the same row can be asked again.
TEST_F(ListFillers, ChoosingAClanMarksItOrShowsWhy) {
  COMMAND = 36;
  D[1].money = 100000;
  set_daimyo_list();
  EXPECT_EQ(sel_daimyo_list(2), 0);
  EXPECT_EQ(LST[2].state, LST_CHOSEN);

  struct Refusal {
    uint8_t clan;
    const char* text;
  };
  for (const Refusal& r : {Refusal{USR, "当家です"}, Refusal{4, "既に滅亡しています"}}) {
    const LstEntry before = LST[r.clan];
    EXPECT_EQ(sel_daimyo_list(r.clan), 1);
    EXPECT_STREQ(Msg, r.text);
    EXPECT_EQ(LST[r.clan].state, before.state);
  }
  // The mark reaches the row only with the next fill, since choosing goes by the state stored
  // there.
  D[2].diplomacy_mark = 1;
  set_daimyo_list();
  EXPECT_EQ(sel_daimyo_list(2), 1);
  EXPECT_STREQ(Msg, "外交交渉済みです");
  EXPECT_EQ(sel_daimyo_list(200), 1);  // no such clan: refused, nothing touched
}

TEST_F(ListFillers, AClanServingAnotherNamesBothFamilies) {
  COMMAND = 37;
  D[1].money = 100000;
  // Clan 3 is the lord and clan 2 the vassal, so the message names clan 2's family first and clan
  // 3's second.
  tw::make_vassal(3, 2);
  set_daimyo_list();
  ASSERT_EQ(LST[2].state, LST_CLAN_SERVES);
  EXPECT_EQ(sel_daimyo_list(2), 1);
  EXPECT_STREQ(Msg, "川口  家は、松井  家に従属しています");
}

}  // namespace
