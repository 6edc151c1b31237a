// The validator of tables read from files and the consistency checker of a world
// in play, on hostile tables made from the fixture one fault at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "support/test_world.h"
#include "world/validate.h"

namespace {

// One row of a fault table: spoil makes a single change to the live tables after the fixture is
// built, and table, record and field name the finding that change must produce.
struct Fault {
  const char* what;
  // The fixture is passed in because some rows need the corps and general numbers the builder
  // handed out, such as f.corps2[1]; rows that poke a fixed record ignore it.
  std::function<void(const tw::Fixture&)> spoil;
  const char* table;
  int record;
  // Array slots are part of the name, so "neighbours[3]" and "neighbours[4]" count as different
  // fields.
  const char* field;
};

// True as soon as one finding matches table, record and field together. Other findings are ignored
// here, so a caller that cares about extra reports must check the count itself.
bool reported(const Findings& found, const Fault& f) {
  for (const Finding& x : found)
    if (x.table == f.table && x.record == f.record && x.field == f.field) return true;
  return false;
}

// Baseline for the fault tests below: they can blame a finding on the planted fault because both
// starting worlds give none.
TEST(Validator, PassesTheFixtureAndTheBlankWorld) {
  for (bool fixture : {true, false}) {
    if (fixture)
      tw::build_fixture();
    else
      tw::blank_world();
    const Findings found = validate_tables(live_tables());
    EXPECT_TRUE(found.empty()) << describe(found);
    EXPECT_TRUE(validate_game_state(capture_game_state()).empty());
    EXPECT_TRUE(check_game_state(capture_game_state()).empty());
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST(Validator, ReportsEachHostileTable) {
  // Most rows plant a number that must be refused as an index, such as clan 61, province 68,
  // castle 431, corps 576 or general 1024. The memset rows overwrite the name bytes so that no
  // terminator remains. In the duplicate rows the number itself is valid, and the finding is
  // expected at the record that received the second copy: corps1[0] written into castle 4 is
  // reported at S 4. Literal records such as 67 for f.corps3 or 2 for f.corps1[2] rely on the
  // fixture's numbering, so renumbering its corps means changing these rows too.
  const Fault faults[] = {
      {"province name without NUL", [](auto&) { std::memset(K[2].name, 'a', 7); }, "K", 2, "name"},
      {"controlling clan 61", [](auto&) { K[0].ctrl_clan = 61; }, "K", 0, "ctrl_clan"},
      {"neighbour province 68", [](auto&) { K[1].neighbours[3] = 68; }, "K", 1, "neighbours[3]"},
      {"castle run beyond the castles", [](auto&) { K[5].castle_last = 431; }, "K", 5, "castle_last"},
      {"castle run backwards", [](auto&) { K[4].castle_first = K[4].castle_last + 1; }, "K", 4, "castle_last"},
      {"region 10", [](auto&) { K[7].region = 10; }, "K", 7, "region"},
      {"castle name without NUL", [](auto&) { std::memset(S[3].name, 'b', 7); }, "S", 3, "name"},
      {"castle owner 61", [](auto&) { S[9].owner = 61; }, "S", 9, "owner"},
      {"garrison corps 576", [](auto&) { S[1].garrison[1] = 576; }, "S", 1, "garrison[1]"},
      {"attacking corps 600", [](auto&) { S[1].attackers[0] = 600; }, "S", 1, "attackers[0]"},
      {"link to castle 500", [](auto&) { S[7].links[4] = make_link(500, 3, false); }, "S", 7, "links[4]"},
      {"corps in two castles", [](auto& f) { S[4].garrison[1] = f.corps1[0]; }, "S", 4, "garrison[1]"},
      {"clan head 1024", [](auto&) { D[2].head = 1024; }, "D", 2, "head"},
      {"heir 2000", [](auto&) { D[1].heirs[5] = 2000; }, "D", 1, "heirs[5]"},
      {"clan level 6", [](auto&) { D[3].level = 6; }, "D", 3, "level"},
      {"court title 41", [](auto&) { D[3].title = 41; }, "D", 3, "title"},
      {"corps list entry 576", [](auto&) { D[1].corps[10] = 576; }, "D", 1, "corps[10]"},
      {"corps in two clans' lists", [](auto& f) { D[3].corps[5] = f.corps2[1]; }, "D", 3, "corps[5]"},
      {"partner clan 61", [](auto&) { D[2].partners[0] = 61; }, "D", 2, "partners[0]"},
      {"partner kind 2", [](auto&) { D[2].partner_kind[7] = 2; }, "D", 2, "partner_kind[7]"},
      {"overlord 61", [](auto&) { D[40].overlord = 61; }, "D", 40, "overlord"},
      {"ambition province 68", [](auto&) { D[1].aims[2] = 68; }, "D", 1, "aims[2]"},
      {"courted clan 200", [](auto&) { D[1].courted[9] = 200; }, "D", 1, "courted[9]"},
      {"target province 90", [](auto&) { D[1].targets[4] = 90; }, "D", 1, "targets[4]"},
      {"member general 1024", [](auto& f) { G[f.corps3].members[3] = 1024; }, "G", 67, "members[3]"},
      {"corps castle 431", [](auto& f) { G[f.corps1[2]].castle = 431; }, "G", 2, "castle"},
      {"march target 431", [](auto& f) { G[f.corps1[2]].target = 431; }, "G", 2, "target"},
      {"lending clan 61", [](auto&) { G[100].home_clan = 61; }, "G", 100, "home_clan"},
      {"general in two corps", [](auto& f) { G[f.corps1[1]].members[1] = f.head1; }, "G", 1, "members[1]"},
      {"general's corps 576", [](auto&) { B[30].corps = 576; }, "B", 30, "corps"},
      {"general's name not ended", [](auto&) { B[31].name_end = 'x'; }, "B", 31, "name_end"},
      {"entry province 68", [](auto&) { B[32].appear_province = 68; }, "B", 32, "appear_province"},
      {"entry clan 61", [](auto&) { B[32].appear_clan = 61; }, "B", 32, "appear_clan"},
      {"renamed general 1024", [](auto&) { RB_NAM[3].general = 1024; }, "RB_NAM", 3, "general"},
      {"old name without NUL", [](auto&) { std::memset(RB_NAM[4].old_name, 'c', 14); }, "RB_NAM", 4, "old_name"},
      {"rebuilt castle 431", [](auto&) { RS_NAM[0].castle = 431; }, "RS_NAM", 0, "castle"},
      {"new castle name without NUL", [](auto&) { std::memset(RS_NAM[24].name, 'd', 7); }, "RS_NAM", 24, "name"},
  };
  for (const Fault& f : faults) {
    // The tables are global, so the fixture is rebuilt for each row; otherwise the previous row's
    // damage would still be there and add its own findings.
    const tw::Fixture fx = tw::build_fixture();
    f.spoil(fx);
    const Findings found = validate_tables(live_tables());
    EXPECT_TRUE(reported(found, f)) << f.what << ":\n" << describe(found);
    // One bad value may cause one further finding beside the expected one, but not a cascade of
    // them.
    EXPECT_LE(found.size(), 2u) << f.what << ":\n" << describe(found);
  }
}

TEST(Validator, ReadsNothingOutsideTablesOfNoise) {
  // Buffers of random bytes, as from a damaged file: every field is read, none
  // followed (the sanitizers watch the reads).
  auto k = std::make_unique<KUNI_DATA[]>(KUNI_MAX);
  auto s = std::make_unique<SIRO_DATA[]>(SIRO_MAX);
  auto d = std::make_unique<DAIMYO_DATA[]>(DAIMYO_MAX);
  auto g = std::make_unique<GUNDAN_DATA[]>(GUNDAN_MAX);
  auto b = std::make_unique<BUSYO_DATA[]>(BUSYO_MAX);
  auto rb = std::make_unique<RB_NAM_DATA[]>(RB_NAM_MAX);
  auto rs = std::make_unique<RS_NAM_DATA[]>(RS_NAM_MAX);
  // A fixed seed gives the same bytes on every run, so a failure here can be repeated.
  std::mt19937 noise(3);
  auto fill = [&](void* p, size_t n) {
    auto* bytes = static_cast<unsigned char*>(p);
    // Each draw is cut to its low eight bits, so a draw of 0x1234 would store 0x34.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(noise());
  };
  fill(k.get(), sizeof(KUNI_DATA) * KUNI_MAX);
  fill(s.get(), sizeof(SIRO_DATA) * SIRO_MAX);
  fill(d.get(), sizeof(DAIMYO_DATA) * DAIMYO_MAX);
  fill(g.get(), sizeof(GUNDAN_DATA) * GUNDAN_MAX);
  fill(b.get(), sizeof(BUSYO_DATA) * BUSYO_MAX);
  fill(rb.get(), sizeof(RB_NAM_DATA) * RB_NAM_MAX);
  fill(rs.get(), sizeof(RS_NAM_DATA) * RS_NAM_MAX);
  // The image is built from raw pointers while the unique_ptrs keep ownership, so the buffers must
  // stay alive until both calls below have returned.
  const TableImage image{k.get(), s.get(), d.get(), g.get(), b.get(), rb.get(), rs.get()};
  EXPECT_FALSE(validate_tables(image).empty());
  // The consistency checker gets the same noise although the validator has already refused it, so
  // it may not assume that indexes were validated first.
  EXPECT_FALSE(check_world(image).empty());
}

TEST(GameStateCheck, ReportsBrokenTurnOrdersAndIndexes) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they work on the
    // state passed to them.
    void (*spoil)(GameState&);
    const char* field;
  };
  // Not every row is a range error. Copying slot 6 of daim_jun over slot 5 leaves a valid clan
  // number that now appears twice, and corps 100 is refused in doku_jun although the limit on
  // corps numbers is far higher.
  const Case cases[] = {
      {"season 4", [](GameState& s) { s.kisetu = 4; }, "KISETU"},
      {"phase 9", [](GameState& s) { s.phase = 9; }, "PHASE"},
      {"player clan 70", [](GameState& s) { s.usr = 70; }, "USR"},
      {"difficulty 3", [](GameState& s) { s.game_level = 3; }, "GAME_LEVEL"},
      {"clan twice in the turn order", [](GameState& s) { s.daim_jun[5] = s.daim_jun[6]; }, "DAIM_JUN"},
      {"clan 61 in the turn order", [](GameState& s) { s.daim_jun[0] = 61; }, "DAIM_JUN"},
      {"independent turn order names corps 100", [](GameState& s) { s.doku_jun[10] = 100; }, "DOKU_JUN"},
      {"scripted general 2000", [](GameState& s) { s.sp_busyo[2] = 2000; }, "SP_BUSYO[2]"},
      {"shogun house 61", [](GameState& s) { s.zembola = 61; }, "ZEMBOLA"},
      {"era year 100", [](GameState& s) { s.nengo_nendo = 100; }, "NENGO_NENDO"},
  };
  for (const Case& c : cases) {
    tw::blank_world();
    GameState st = capture_game_state();
    c.spoil(st);
    // The spoiled state goes straight to the validator without apply_game_state.
    const Findings found = validate_game_state(st);
    // ASSERT leaves the test on an empty result, before found[0] below could read past the end;
    // the remaining cases are then not run.
    ASSERT_FALSE(found.empty()) << c.what;
    // Only the first finding is compared, so the planted fault has to be the first one reported.
    EXPECT_EQ(found[0].field, c.field) << c.what;
  }
  // The other direction: a value changed in a captured state must reach the global once the state
  // is applied.
  tw::blank_world();
  GameState st = capture_game_state();
  st.usr = 7;
  apply_game_state(st);
  EXPECT_EQ(USR, 7);
}

TEST(ConsistencyChecker, PassesTheFixtureAndReportsEachBrokenLink) {
  // These rows mostly use numbers that are valid alone but disagree with another record or field.
  // Castle runs must follow one another without overlap or gap up to castle 430, so ending the
  // last province at 429 leaves one castle uncovered. Filled garrison and member slots must come
  // before empty ones, which the swaps break. The 41 guns are judged against that general's own
  // soldiers.
  const Fault faults[] = {
      {"member names another corps", [](auto& f) { B[f.head2].corps = f.corps2[1]; }, "G", 64, "members[0]"},
      {"general not in the corps he names",
       [](auto& f) {
         // The general points to a corps whose member list lacks him, so the finding belongs to B;
         // in the row above, the list names a general who points elsewhere, and the finding
         // belongs to G.
         B[40].corps = f.corps1[1];
         B[40].name_end = 0;
       },
       "B", 40, "corps"},
      {"member slots with a gap", [](auto& f) { std::swap(G[f.corps2[2]].members[1], G[f.corps2[2]].members[3]); },
       "G", 66, "members"},
      {"corps in play without a castle", [](auto& f) { G[f.corps3].castle = NONE16; }, "G", 67, "castle"},
      {"garrison not packed", [](auto&) { std::swap(S[0].garrison[1], S[0].garrison[2]); }, "S", 0, "garrison"},
      {"garrison names a corps stationed elsewhere",
       [](auto& f) { S[5].garrison[0] = f.corps2[1]; }, "S", 5, "garrison[0]"},
      {"attacker slot holds a free corps", [](auto&) { S[2].attackers[0] = 200; }, "S", 2, "attackers[0]"},
      {"castle links to itself", [](auto&) { S[6].links[3] = make_link(6, 1, false); }, "S", 6, "links[3]"},
      {"clan's corps in another clan's castle", [](auto&) { S[3].owner = 2; }, "D", 1, "corps[3]"},
      {"castle runs overlap", [](auto&) { K[1].castle_first = 2; }, "K", 1, "castle_first"},
      {"castle runs leave a gap", [](auto&) { K[2].castle_first = 7; }, "K", 2, "castle_first"},
      {"castle runs stop short", [](auto&) { K[KUNI_MAX - 1].castle_last = 429; }, "K", KUNI_MAX - 1, "castle_last"},
      {"military ability 201", [](auto& f) { B[f.head3].war = 201; }, "B", 2, "war"},
      {"more guns than soldiers", [](auto& f) { B[f.head3].guns = 41; }, "B", 2, "guns"},
      {"morale 151", [](auto& f) { G[f.indep].morale = 151; }, "G", 320, "morale"},
      {"castle level above its maximum", [](auto&) { S[8].level = 21; }, "S", 8, "level"},
      {"money above 999999", [](auto&) { D[2].money = 1000000; }, "D", 2, "money"},
  };
  tw::build_fixture();
  // Shows that the unspoiled fixture is consistent before any row is tried.
  EXPECT_TRUE(tw::world_consistent());
  for (const Fault& f : faults) {
    const tw::Fixture fx = tw::build_fixture();
    f.spoil(fx);
    const Findings found = check_world();
    // Unlike the validator test, this sets no limit on the number of findings, since one broken
    // link can be noticed from more than one record.
    EXPECT_TRUE(reported(found, f)) << f.what << ":\n" << describe(found);
  }
}

}  // namespace
