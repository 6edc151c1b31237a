// The slow forces: relations sink towards the middle, temple followers rise
// under a strong clan, the idle train, submitted corps become retainers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "season/season_rules.h"
#include "season_fixture.h"
#include "world/queries.h"
#include "world/text.h"

namespace {

class Drift : public ::testing::Test {
 protected:
  void SetUp() override {
    f = st::season_world();
    st::install_recorders();
    // The province calls go into the same log as messages and waits, so the tests can check the
    // order between them.
    rule_screen().kuni_put = [](int p, int code) { st::record("put " + std::to_string(p) + " " + std::to_string(code)); };
  }
  // Forced draws and changed globals outlive a test; both are cleared here so the next one starts
  // clean.
  void TearDown() override {
    rnd_force({});
    reset_game_state();
  }
  tw::Fixture f;
  st::Walker flow;
};

// Each call moves a relation by at most one. In age 0 values above 60 fall, 21 to 40 rise, and 41
// to 60 stay; in age 1 the limits are 50 and 30. Values of 20 or less stay. In age 2 the rows show
// only the fall above 40.
TEST_F(Drift, RelationsSinkTowardsTheBandOfTheAge) {
  struct Case {
    uint8_t sinko, r, want;
  } cases[] = {
      {0, 61, 60}, {0, 60, 60}, {0, 41, 41}, {0, 40, 41}, {0, 21, 22}, {0, 20, 20},
      {1, 51, 50}, {1, 50, 50}, {1, 31, 31}, {1, 30, 31}, {1, 21, 22}, {1, 20, 20},
      {2, 41, 40}, {2, 40, 40}, {2, 30, 30}, {2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.sinko) << " " << int(c.r));
    SINKO = c.sinko;
    D[5].relation[7] = c.r;  // gone clans drift too
    // A clan's entry for itself is not left out of the drift.
    D[2].relation[2] = c.r;
    flow.phase_1f();
    EXPECT_EQ(D[5].relation[7], c.want);
    EXPECT_EQ(D[2].relation[2], c.want);
  }
}

TEST_F(Drift, DormantFollowersRiseOnlyUnderAClanOfLevel3OrMore) {
  const uint16_t castle = K[18].castle_first;
  tw::own(castle, 2);
  const uint16_t follower = tw::add_general({.status = 9});
  const uint16_t retainer = tw::add_general({});
  // The retainer leads, so the follower is found as an ordinary member; the retainer's status 0
  // must stay as it is.
  tw::add_corps(2, castle, {retainer, follower});
  // The length is bounded by the field, as a name that fills it may have no terminator.
  const std::string name(K[18].name, strnlen(K[18].name, sizeof K[18].name));
  // Level 2 runs first and must leave the follower dormant at 9, so that level 3 can still raise
  // him to 2.
  for (uint8_t level : {2, 3}) {
    SCOPED_TRACE(int(level));
    st::shown.clear();
    D[2].level = level;
    flow.phase_1g();
    EXPECT_EQ(B[follower].status, level >= 3 ? 2 : 9);
    EXPECT_EQ(B[retainer].status, 0);
  }
  // The log is cleared on each pass, so this is the level 3 pass alone: one announcement, framed
  // by the two province calls and ended by an empty message.
  const std::vector<std::string> want = {"put 18 2", "msg " + name + "国の門徒衆が活動し始めました", "wait 20",
                                         "put 18 4", "msg "};
  EXPECT_EQ(st::shown, want);
  st::shown.clear();
  flow.phase_1g();
  EXPECT_TRUE(st::shown.empty()) << "risen followers are not announced again";
}

TEST_F(Drift, IndependentsTrainOnlyWhereNoClanHoldsACastle) {
  // The fixture's independents share province 2 with clan 3 and do not train.
  const uint8_t war_before = B[G[f.indep].members[0]].war;
  const uint16_t castle = K[20].castle_first;
  const uint16_t a = tw::add_general({.war = 50, .intel = 199, .politics = 200});
  // NONE8 makes this an independent corps, in a province where no clan holds a castle.
  tw::add_corps(NONE8, castle, {a});
  rnd_force({19, 0, 0, 20});
  flow.phase_1h();
  EXPECT_EQ(B[a].war, 51);
  EXPECT_EQ(B[a].intel, 200);
  EXPECT_EQ(B[a].politics, 200) << "at most 200";
  EXPECT_EQ(B[G[f.indep].members[0]].war, war_before);
}

// The rows fit the rule that an ability rises by one when age plus draw is at most 68: at 25 a
// draw of 43 succeeds and 44 fails, at 68 only 0 succeeds, and at 69 none can.
TEST_F(Drift, GeneralsNotYetInServiceGrowWhileYoung) {
  struct Case {
    uint8_t age;
    uint16_t draws[3];
    uint8_t want[3];
  } cases[] = {
      {25, {43, 44, 0}, {51, 50, 51}},
      {68, {0, 0, 0}, {51, 51, 51}},
      {69, {0, 0, 0}, {50, 50, 50}},
  };
  const uint16_t g = tw::add_general({.war = 50, .intel = 50, .politics = 50});
  const uint16_t later = tw::add_general({.war = 50});
  // The year of appearance is stored as years since 1500; one more than the current year keeps
  // this general out.
  B[later].appear_year = uint8_t(NENDO - 1500 + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.age));
    B[g].age = c.age;
    B[g].war = B[g].intel = B[g].politics = 50;
    // The first three draws go to war, intelligence and politics in that order; the zeros after
    // them are spare.
    rnd_force({c.draws[0], c.draws[1], c.draws[2], 0, 0, 0});
    flow.phase_1j();
    rnd_force({});
    EXPECT_EQ(B[g].war, c.want[0]);
    EXPECT_EQ(B[g].intel, c.want[1]);
    EXPECT_EQ(B[g].politics, c.want[2]);
    EXPECT_EQ(B[later].war, 50) << "not yet come";
  }
}

// The larger the corps, the rarer the change: it comes when the draw is at most 5 minus the number
// of generals. That is 4 for a single general and 2 for three.
TEST_F(Drift, SubmittedCorpsBecomeHereditaryRetainersByTheirSize) {
  struct Case {
    const char* what;
    int corps;  // 0: clan 2's one-man corps, 1: its three-man corps
    uint16_t draw;
    bool flips;
  } cases[] = {
      {"one general, draw 4", 0, 4, true},
      {"one general, draw 5", 0, 5, false},
      {"three generals, draw 2", 1, 2, true},
      {"three generals, draw 3", 1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint16_t corps = c.corps == 0 ? f.corps2[1] : f.corps2[2];
    G[corps].flags = GF_SUBMITTED;
    rnd_force({c.draw});
    flow.phase_1k();
    rnd_force({});
    EXPECT_EQ((G[corps].flags & GF_SUBMITTED) == 0, c.flips);
    // Where the draw failed the flag is still set, and this corps would use up the forced draw of
    // the next row.
    G[corps].flags = 0;
  }
  EXPECT_TRUE(st::messages().empty()) << "another clan's corps change silently";
}

TEST_F(Drift, TheExiledShogunsCorpsKeepsItsStanding) {
  G[f.corps2[1]].flags = GF_SUBMITTED;
  SP_BUSYO[1] = G[f.corps2[1]].members[0];
  // A draw of 0 would change any one-man corps, so only its leader's entry in SP_BUSYO can hold
  // the change back.
  rnd_force({0});
  flow.phase_1k();
  EXPECT_TRUE(G[f.corps2[1]].flags & GF_SUBMITTED);
}

TEST_F(Drift, ThePlayerIsToldOfHisNewHereditaryRetainers) {
  const uint16_t corps = f.corps1[3];
  G[corps].flags = GF_SUBMITTED;
  rnd_force({0});
  flow.phase_1k();
  const std::string leader = busyo_name(G[corps].members[0]);
  // The whole sequence is fixed here: both notices stand between the two province calls, each with
  // its wait, but only the first has a sound. The empty message at the end clears the line.
  const std::vector<std::string> want = {
      "put 1 2",
      "fx 12",
      "msg " + ConvertName(leader + "軍団が、当家の譜代衆になりました"),
      "wait 20",
      "msg 以後、" + ConvertName(leader) + "軍団は、普通の家臣となります",
      "wait 20",
      "put 1 4",
      "msg ",
  };
  EXPECT_EQ(st::shown, want);
  EXPECT_FALSE(G[corps].flags & GF_SUBMITTED);
}

}  // namespace
