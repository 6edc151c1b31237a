// Changes to the world: leader order, moves, deletions, hand-backs, successors,
// abilities and kokudaka, each leaving the tables consistent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using tw::garrison;
using tw::members;

// The head of the clan that owns the corps' castle leads, then members of status 1, then those of
// status 0, each group in its old order. Slots 0, 1, H, 0 therefore become H, 1, 0, 0, which are
// the old indexes 2, 1, 0, 3.
TEST(LeaderOrder, HeadThenFamilyThenTheRestInOldOrder) {
  struct Case {
    const char* what;
    bool castle_owned;
    std::vector<int> slots;  // 'H' the owner's head, 'X' another clan's head, else status; -1 empty
    std::vector<int> want;   // indexes into slots, -1 empty
  };
  const Case cases[] = {
      {"head first, then family", true, {0, 1, 'H', 0}, {2, 1, 0, 3}},
      {"retainers keep their order", true, {0, 0}, {0, 1, -1, -1}},
      {"gaps close up", true, {-1, 0, -1, 1}, {3, 1, -1, -1}},
      {"unowned castle: family first", false, {1, 0, 1}, {0, 2, 1, -1}},
      {"another clan's head counts as family", true, {'X', 0, 'H'}, {2, 0, 1, -1}},
  };
  for (const Case& c : cases) {
    tw::blank_world();
    const uint16_t head = tw::add_general({.status = 1});
    const uint16_t other_head = tw::add_general({.status = 1});
    tw::add_clan(1, head);
    tw::add_clan(2, other_head);
    if (c.castle_owned) tw::own(0, 1);
    std::vector<uint16_t> made;
    for (int s : c.slots)
      made.push_back(s == -1    ? NONE16
                     : s == 'H' ? head
                     : s == 'X' ? other_head
                                : tw::add_general({.status = static_cast<uint8_t>(s)}));
    // The slots are written directly, gaps included, because the sort is what is being tested.
    for (size_t i = 0; i < 4; ++i) G[5].members[i] = i < made.size() ? made[i] : NONE16;
    // Corps 5 is entered in no clan's list, so the sort can learn whose head goes first only
    // through the owner of this castle.
    G[5].castle = 0;
    gund_busyo_sort(5);
    std::vector<uint16_t> want;
    for (int i : c.want) want.push_back(i < 0 ? NONE16 : made[i]);
    EXPECT_EQ(members(5), want) << c.what;
  }
}

// The arguments are the corps, the castle it leaves and the castle it enters. A garrison has three
// slots, filled from the front; a refused move returns false and must leave both castles and the
// corps as they were.
TEST(CorpsMove, LandsBehindTheGarrisonAndRefusesAFullCastle) {
  const tw::Fixture f = tw::build_fixture();
  // Castle 1 holds one corps: the newcomer takes the second slot.
  ASSERT_TRUE(gundan_move(f.corps1[1], 0, 1));
  EXPECT_EQ(garrison(1), (std::vector<uint16_t>{f.corps1[2], f.corps1[1], NONE16}));
  EXPECT_EQ(garrison(0), (std::vector<uint16_t>{f.corps1[0], NONE16, NONE16}));
  EXPECT_EQ(G[f.corps1[1]].castle, 1);
  EXPECT_TRUE(tw::world_consistent());

  // Fill castle 1 up, then try a fourth corps: nothing changes.
  ASSERT_TRUE(gundan_move(f.corps1[3], 3, 1));
  // The snapshot is taken after castle 1 is full, so the byte comparisons below show only what the
  // refused move did.
  SaveKSDGB();
  EXPECT_FALSE(gundan_move(f.corps1[0], 0, 1));
  EXPECT_EQ(std::memcmp(S, SaveS, sizeof S), 0);
  EXPECT_EQ(std::memcmp(G, SaveG, sizeof G), 0);

  // Out of a full castle from its first slot: the rest move up.
  ASSERT_TRUE(gundan_move(f.corps1[2], 1, 0));
  EXPECT_EQ(garrison(1), (std::vector<uint16_t>{f.corps1[1], f.corps1[3], NONE16}));
  EXPECT_EQ(garrison(0), (std::vector<uint16_t>{f.corps1[0], f.corps1[2], NONE16}));
  EXPECT_TRUE(tw::world_consistent());
}

// The corps stands in castle 3 while the call says 1. Clearing only the named castle would leave
// it listed in both 3 and 0.
TEST(CorpsMove, AStaleCastleFieldLeavesNoStaleGarrisonEntry) {
  const tw::Fixture f = tw::build_fixture();
  // The caller names the wrong castle to leave: the corps' own castle is cleared too.
  ASSERT_TRUE(gundan_move(f.corps1[3], 1, 0));
  EXPECT_EQ(garrison(3), (std::vector<uint16_t>{NONE16, NONE16, NONE16}));
  EXPECT_TRUE(tw::world_consistent());
}

// Removing a general takes several calls in a fixed order: del_busyo empties his slot,
// gund_busyo_sort closes the gap, and if the corps is then empty, del_gundan takes it off the
// clan's list and out of its castle, after which siro_gund_sort packs the garrison.
TEST(Deletion, GeneralThenCorpsThenPackingLeavesAConsistentWorld) {
  const tw::Fixture f = tw::build_fixture();
  const uint16_t lone = G[f.corps1[1]].members[0];
  // He is given soldiers first so that the zero checked after his deletion means something.
  B[lone].soldiers = 10;
  del_busyo(lone);
  // The one-man corps is now free but still stationed.
  EXPECT_EQ(G[f.corps1[1]].members[0], NONE16);
  EXPECT_EQ(G[f.corps1[1]].castle, 0);
  EXPECT_EQ(B[lone].corps, NONE16);
  EXPECT_EQ(B[lone].soldiers, 0);
  EXPECT_EQ(B[lone].appear_year, NONE8);
  gund_busyo_sort(f.corps1[1]);
  del_gundan(1, f.corps1[1], 0);
  siro_gund_sort(0);
  EXPECT_EQ(daim_gund(1, f.corps1[1]), NONE16);
  EXPECT_EQ(G[f.corps1[1]].castle, NONE16);
  EXPECT_EQ(emp_gund(1), f.corps1[1]) << "the record is free for the next corps";
  EXPECT_TRUE(tw::world_consistent());

  // A member out of a corps of three: the others close up behind the leader.
  const uint16_t middle = G[f.corps2[2]].members[1];
  del_busyo(middle);
  gund_busyo_sort(f.corps2[2]);
  // A corps that still has members keeps its record and its place; only the slots are packed.
  EXPECT_EQ(gund_busyo_su(f.corps2[2]), 2);
  EXPECT_TRUE(tw::world_consistent());

  del_busyo(NONE16);
  del_busyo(middle);  // already out of play: nothing
  EXPECT_TRUE(tw::world_consistent());
}

// The corps is stationed in castle 3 but attacks castle 4. Deleting it with the battle castle as
// third argument clears its attacker slot, and the sort moves the next attacker up to the first
// one.
TEST(Deletion, AnAttackerFallsFromTheBattleCastle) {
  const tw::Fixture f = tw::build_fixture();
  SIRO = 4;
  S[4].attackers[0] = f.corps1[3];
  S[4].attackers[1] = f.corps3;
  const uint16_t leader = G[f.corps1[3]].members[0];
  del_busyo(leader);
  del_gundan(1, f.corps1[3], SIRO);
  siro_gund_sort(SIRO);
  EXPECT_EQ(S[4].attackers[0], f.corps3);
  EXPECT_EQ(S[4].attackers[1], NONE16);
  EXPECT_EQ(garrison(3)[0], f.corps1[3]) << "its home garrison is another castle's business";
}

// Soldiers go out one to a member per pass within the strongest corps, up to BUSYO_HEISI_MAX each,
// and what is left passes to the next corps. Five soldiers over two members give 3 and 2. With a
// ceiling of 2, ten soldiers fill three generals with 6 and the other 4 are lost. A general takes
// guns only while he has fewer guns than soldiers and fewer than 250.
TEST(HandBack, SoldiersAndGunsGoToTheStrongestCorpsFirst) {
  struct Case {
    const char* what;
    uint16_t heisi_max;
    uint32_t soldiers, guns;
    std::vector<uint16_t> start_soldiers;  // strong corps (2 members), weak corps (1 member)
    std::vector<uint16_t> start_guns;
    std::vector<uint16_t> want_soldiers, want_guns;
  };
  const Case cases[] = {
      {"passes over the strong corps", 100, 5, 0, {0, 0, 0}, {0, 0, 0}, {3, 2, 0}, {0, 0, 0}},
      {"on to the weak corps at the ceiling, the rest lost", 2, 10, 0, {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}},
      {"all at the ceiling: nothing placed", 5, 10, 0, {5, 5, 5}, {0, 0, 0}, {5, 5, 5}, {0, 0, 0}},
      {"guns only below soldiers", 100, 0, 6, {2, 0, 5}, {0, 0, 0}, {2, 0, 5}, {2, 0, 4}},
      {"guns stop at 250", 500, 0, 3, {300, 300, 0}, {249, 250, 0}, {300, 300, 0}, {250, 250, 0}},
  };
  for (const Case& c : cases) {
    tw::blank_world();
    BUSYO_HEISI_MAX = c.heisi_max;
    const uint16_t head = tw::add_general({.war = 90, .status = 1});
    tw::add_clan(1, head);
    tw::own(0, 1);
    const uint16_t weak_member = tw::add_general({.war = 10});
    const uint16_t strong_member = tw::add_general({.war = 90});
    tw::add_corps(1, 0, {weak_member});  // listed first, yet served last
    tw::add_corps(1, 0, {head, strong_member});
    // This fixes the column order of the case table: head, his fellow member, then the weak corps'
    // general, whatever order the corps were created in.
    const uint16_t order[3] = {head, strong_member, weak_member};
    for (int i = 0; i < 3; ++i) {
      B[order[i]].soldiers = c.start_soldiers[i];
      B[order[i]].guns = c.start_guns[i];
    }
    redistribute(1, c.soldiers, c.guns);
    std::vector<uint16_t> soldiers, guns;
    for (uint16_t g : order) {
      soldiers.push_back(B[g].soldiers);
      guns.push_back(B[g].guns);
    }
    EXPECT_EQ(soldiers, c.want_soldiers) << c.what;
    EXPECT_EQ(guns, c.want_guns) << c.what;
  }
  redistribute(255, 10, 10);  // independents: nothing, and no fault
}

// With a ceiling of 3 and four soldiers, the corps served first fills up and the other gets the
// remaining 1, so the result shows which of the two came first.
TEST(HandBack, CorpsOfEqualStrengthKeepTheirListOrder) {
  tw::blank_world();
  const uint16_t head = tw::add_general({.war = 40, .status = 1});
  tw::add_clan(1, head);
  tw::own(0, 1);
  const uint16_t other = tw::add_general({.war = 40});
  tw::add_corps(1, 0, {head});
  tw::add_corps(1, 0, {other});
  BUSYO_HEISI_MAX = 3;
  redistribute(1, 4, 0);
  EXPECT_EQ(B[head].soldiers, 3) << "the first listed of two equal corps is served first";
  EXPECT_EQ(B[other].soldiers, 1);
}

// The length is given because the name is taken as a six-byte field, blanks included, and not read
// up to a terminator.
std::string given(uint16_t g) { return std::string(B[g].given, 6); }

// A six-byte given name is either two characters with blanks around them or three characters.
// Between two-character names the successor keeps his own first character and takes one from the
// model: the second as a rule, but the first when the second equals his own. So 一郎 with model 次一
// becomes 一次, not 一一.
TEST(Successor, GivenNameRulesAndDrawnValues) {
  struct Case {
    const char* what;
    const char* own_name;
    const char* model_name;
    const char* want;
  };
  const Case cases[] = {
      {"model's second character is our first: take its first", " 一郎 ", " 次一 ", " 一次 "},
      {"two-character names otherwise: take its second", " 一郎 ", " 太平 ", " 一平 "},
      {"model with a three-character name: take it whole", " 一郎 ", "三太郎", "三太郎"},
      {"we have a three-character name: take the model's whole", "三太郎", " 太平 ", " 太平 "},
  };
  for (const Case& c : cases) {
    tw::blank_world();
    const uint16_t g = tw::add_general({.loyalty = 120, .status = 0, .stipend = 21});
    std::memcpy(B[g].given, c.own_name, 6);
    const uint16_t model = 500;
    std::memcpy(B[model].given, c.model_name, 6);
    // Three different abilities make a mix-up between them visible in the results.
    B[model].war = 100;
    B[model].intel = 50;
    B[model].politics = 200;

    // The seed is picked so that the first rnd(899) lands on the model's number.
    const uint32_t seed = tw::seed_for(899, model);
    rnd_seed(seed);
    // These calls repeat the draws of new_busyo_create in the same order and with the same bounds,
    // giving an age of 18 to 38, a vigour of 30 to 80 and a loyalty of 50 to 100. Any draw added,
    // dropped or moved there must be matched here.
    rnd(899);
    const uint16_t age = rnd(20) + 18;
    const uint16_t v1 = rnd(25), v2 = rnd(25);
    const uint16_t loyalty = rnd(50) + 50;
    const uint32_t after = rnd_state();

    rnd_seed(seed);
    new_busyo_create(g);
    EXPECT_EQ(given(g), std::string(c.want)) << c.what;
    EXPECT_EQ(B[g].age, age);
    EXPECT_EQ(B[g].vigour, v1 + v2 + 30);
    // The successor gets 62 + age percent of the model's ability, from 80 percent at 18 to the
    // full value at 38. The product is formed before the division; at age 20 a model's 200 becomes
    // 164.
    EXPECT_EQ(B[g].war, 100 * (62 + age) / 100);
    EXPECT_EQ(B[g].intel, 50 * (62 + age) / 100);
    EXPECT_EQ(B[g].politics, 200 * (62 + age) / 100);
    EXPECT_EQ(B[g].loyalty, loyalty);
    EXPECT_EQ(B[g].stipend, 10);
    EXPECT_EQ(B[g].status, 0);
    // Both the successor and his model are marked, so neither is the first choice as a model
    // later.
    EXPECT_EQ(B[g].model_used, 1);
    EXPECT_EQ(B[model].model_used, 1);
    EXPECT_EQ(rnd_state(), after) << "draws: model, age, vigour twice, loyalty";
  }
}

// A model already used is turned down on the first draw but accepted on the second, so a world
// full of used models still yields one. Records of a special status or without a given name are
// passed over.
TEST(Successor, AModelThatServedIsRefusedOnceAndUnfitModelsNever) {
  struct Case {
    const char* what;
    void (*spoil)(uint16_t first, uint16_t second);
    bool second_taken;
  };
  const Case cases[] = {
      {"first drawn served already: the next is taken", [](uint16_t a, uint16_t) { B[a].model_used = 1; }, true},
      {"both served: the second is taken all the same",
       [](uint16_t a, uint16_t b) { B[a].model_used = B[b].model_used = 1; }, true},
      {"first drawn is of a special kind", [](uint16_t a, uint16_t) { B[a].status = 2; }, true},
      {"first drawn has no given name", [](uint16_t a, uint16_t) { std::memset(B[a].given, 0, 6); }, true},
      {"first drawn is fit", [](uint16_t, uint16_t) {}, false},
  };
  for (const Case& c : cases) {
    tw::blank_world();
    const uint16_t g = tw::add_general({.status = 1});
    const uint32_t seed = tw::seed_for(899, 300);
    rnd_seed(seed);
    rnd(899);
    const uint16_t second = rnd(899);
    // If both draws hit the same record, its war value would be overwritten and the spoiling would
    // strike both models, so the test could not tell which was taken.
    ASSERT_NE(second, 300);
    B[300].war = 80;
    B[second].war = 120;
    c.spoil(300, second);
    const uint8_t loyalty_before = B[g].loyalty;
    rnd_seed(seed);
    new_busyo_create(g);
    // The war value tells which model was used: at age 20, 120 gives 98 and 80 gives 65.
    const uint16_t want_war = c.second_taken ? 120 : 80;
    EXPECT_EQ(B[g].war, want_war * (62 + B[g].age) / 100) << c.what;
    EXPECT_EQ(B[g].loyalty, loyalty_before) << "a family member keeps his loyalty";
  }
}

TEST(Successor, GivesUpOnAWorldWithoutModels) {
  tw::blank_world();
  // Status 9 makes the records unfit as models. The general is added after this loop, since it
  // would otherwise overwrite his status too.
  for (BUSYO_DATA& b : B) b.status = 9;
  const uint16_t g = tw::add_general({.war = 100, .status = 0});
  rnd_seed(5);
  new_busyo_create(g);  // must end; he is then his own model
  EXPECT_EQ(B[g].war, 100 * (62 + B[g].age) / 100);
  EXPECT_EQ(given(g), std::string("太郎  "));
}

// Kind 0 raises war, 1 politics, 2 intelligence and 3 loyalty, the last only for status 0; kind 4
// raises nothing. The expected columns put intelligence before politics, so kinds 1 and 2 change
// the third and second column. Values are not reset between cases, so each row builds on the one
// before and their order matters.
TEST(Abilities, RaisedByChanceUpTo200AndLoyaltyOnlyForRetainers) {
  tw::blank_world();
  const uint16_t a = tw::add_general({.war = 50, .intel = 60, .politics = 70, .loyalty = 80, .status = 0});
  const uint16_t b = tw::add_general({.war = 200, .intel = 199, .politics = 200, .loyalty = 90, .status = 1});
  G[7].members[0] = a;
  G[7].members[1] = b;
  struct Case {
    int kind, chance;
    std::vector<uint8_t> want;  // a: war intel politics loyalty, then b's
  };
  const Case cases[] = {
      {0, 100, {51, 60, 70, 80, 200, 199, 200, 90}},
      {1, 100, {51, 60, 71, 80, 200, 199, 200, 90}},
      {2, 100, {51, 61, 71, 80, 200, 200, 200, 90}},
      {3, 100, {51, 61, 71, 81, 200, 200, 200, 90}},
      {4, 100, {51, 61, 71, 81, 200, 200, 200, 90}},
      {0, 0, {51, 61, 71, 81, 200, 200, 200, 90}},
  };
  for (const Case& c : cases) {
    rnd_seed(11);
    // Corps 7 has two members, hence two draws. rnd(99) gives 0 to 99, so a chance of 100 always
    // succeeds and a chance of 0 never does.
    rnd(99);
    rnd(99);
    const uint32_t after = rnd_state();
    rnd_seed(11);
    ability_up(7, c.kind, c.chance);
    EXPECT_EQ(rnd_state(), after) << "one draw per member, whatever the kind";
    std::vector<uint8_t> got = {B[a].war, B[a].intel, B[a].politics, B[a].loyalty,
                                B[b].war, B[b].intel, B[b].politics, B[b].loyalty};
    EXPECT_EQ(got, c.want) << "kind " << c.kind << " chance " << c.chance;
  }
}

// Only kind 3 lowers loyalty, by one, when the member's draw is below 50. The second member is
// already at 1 and the third is family, so neither may change, but both still use up a draw.
TEST(Abilities, LoyaltyFallsOnLowDrawsForRetainersAboveOne) {
  tw::blank_world();
  const uint16_t a = tw::add_general({.loyalty = 80, .status = 0});
  const uint16_t b = tw::add_general({.loyalty = 1, .status = 0});
  const uint16_t c = tw::add_general({.loyalty = 80, .status = 1});
  G[7].members[0] = a;
  G[7].members[1] = b;
  G[7].members[2] = c;
  for (int kind : {3, 0}) {
    const uint32_t seed = tw::seed_for(100, 10);  // the first member's draw falls below 50
    rnd_seed(seed);
    // A braced list is evaluated from left to right, so the three draws match the members in slot
    // order.
    const uint16_t draws[3] = {rnd(100), rnd(100), rnd(100)};
    const uint32_t after = rnd_state();
    // The kind 3 round leaves this at 79, so it is put back before the next one.
    B[a].loyalty = 80;
    rnd_seed(seed);
    ability_down(7, kind);
    EXPECT_EQ(B[a].loyalty, kind == 3 && draws[0] < 50 ? 79 : 80) << kind;
    EXPECT_EQ(B[b].loyalty, 1);
    EXPECT_EQ(B[c].loyalty, 80);
    EXPECT_EQ(rnd_state(), after) << "one draw per member, whatever the kind";
  }
}

// A clan's total adds up its percentage of each province, rounded down to a whole percent first.
// Clan 2 has 33 percent of 100 and 66 percent of 200, which makes 33 + 132. A province split
// between clans has no controlling clan.
TEST(Kokudaka, ClanTotalsFromControlShares) {
  tw::build_fixture();
  // Province 0 (100): clan 1 holds 2 of 3 equal castles, 66 %; province 1 (200): 33 %.
  EXPECT_EQ(D[1].koku, 66 + 66);
  EXPECT_EQ(D[2].koku, 33 + 132);
  EXPECT_EQ(D[3].koku, 198);
  EXPECT_EQ(K[0].ctrl_clan, NONE8);
  // With its third castle, clan 1 holds province 0 entirely: the share rises from 66 to 100 and
  // the province gets a controlling clan. The total and the control are worked out by separate
  // calls.
  tw::own(2, 1);
  setd_a_koku(1);
  set_kuni_sihai(0);
  EXPECT_EQ(D[1].koku, 100 + 66);
  EXPECT_EQ(K[0].ctrl_clan, 1);
}

// Random rounds of moves, deletions and new corps on the fixture: the world stays
// consistent after every step.
TEST(Consistency, HoldsThroughMixedUpdates) {
  tw::build_fixture();
  // The steps come from a generator of the test's own, because new_busyo_create draws from the
  // game's. The fixed start makes a failing step number repeatable.
  uint32_t lcg = 2024;
  auto pick = [&](uint32_t n) {
    // Unsigned overflow is the intended modulus. The lowest eight bits are dropped because they
    // repeat after short cycles in such a generator. A count of 0 would divide by zero, so callers
    // must pass a filled list.
    lcg = lcg * 1664525u + 1013904223u;
    return (lcg >> 8) % n;
  };
  const uint8_t clans[] = {1, 2, 3};
  for (int step = 0; step < 400; ++step) {
    const uint8_t clan = clans[pick(3)];
    std::vector<uint16_t> list, castles;
    for (uint16_t c : D[clan].corps)
      if (c != NONE16) list.push_back(c);
    for (uint16_t s = 0; s < 9; ++s)
      if (S[s].owner == clan) castles.push_back(s);
    const uint32_t op = pick(4);
    // Op 0 moves a corps, 1 deletes a general, 2 raises a corps and 3 replaces a general by his
    // successor. For a clan without corps, ops 0, 1 and 3 do nothing.
    if (op == 0 && !list.empty()) {
      const uint16_t c = list[pick(list.size())];
      gundan_move(c, G[c].castle, castles[pick(castles.size())]);  // may be refused when full
    } else if (op == 1 && !list.empty()) {
      const uint16_t c = list[pick(list.size())];
      // Members are kept packed at the front, so a pick below their count never meets an empty
      // slot.
      const uint16_t g = G[c].members[pick(gund_busyo_su(c))];
      // The clan's head is left in place; this also skips the check, as nothing has changed in
      // this step.
      if (g == D[clan].head) continue;
      // The castle is read first because del_gundan clears it from the corps, and the garrison
      // still has to be packed afterwards.
      const uint16_t castle = G[c].castle;
      del_busyo(g);
      gund_busyo_sort(c);
      if (G[c].members[0] == NONE16) {
        del_gundan(clan, c, castle);
        siro_gund_sort(castle);
      }
    } else if (op == 2 && !castles.empty()) {
      tw::add_corps(clan, castles[pick(castles.size())], {tw::add_general({.war = static_cast<uint8_t>(pick(200))})});
    } else if (!list.empty()) {
      const uint16_t c = list[pick(list.size())];
      new_busyo_create(G[c].members[pick(gund_busyo_su(c))]);
      gund_busyo_sort(c);
    }
    ASSERT_TRUE(tw::world_consistent()) << "step " << step << " op " << op;
    if (step % 50 == 0) tw::settle();
  }
}

}  // namespace
