// The generals' life: aging, illness and death with successors, the decline of
// the old, scheduled renamings and rebuilt castles, and generals arriving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "season/season_rules.h"
#include "season_fixture.h"
#include "world/queries.h"
#include "world/text.h"

namespace {

// Entries carry a prefix such as "msg " or "put ", so the text is searched for inside each entry
// rather than compared with it.
bool shown_has(const std::string& part) {
  return std::any_of(st::shown.begin(), st::shown.end(),
                     [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

// 0 takes the general on and 1 refuses him. It stands outside the fixture because the hook that
// reads it is a lambda without captures.
int arrival_answer = 0;  // the player's arrival_answer to the arrival question

class Life : public ::testing::Test {
 protected:
  void SetUp() override {
    f = st::season_world();
    st::install_recorders();
    // The three hooks write into the same record as the messages, so a test can check the order of
    // screen calls and texts together.
    rule_screen().ask = [](const char* text) {
      st::record(std::string("ask ") + text);
      return arrival_answer;
    };
    rule_screen().castle_redraw = [] { st::record("redraw"); };
    rule_screen().kuni_put = [](int p, int code) { st::record("put " + std::to_string(p) + " " + std::to_string(code)); };
    arrival_answer = 0;
  }
  void TearDown() override {
    rnd_force({});
    reset_game_state();
  }
  // Every general in play but the one is kept out of the illness step.
  static void only(uint16_t general) {
    // With one general left for the illness step, the forced draws are sure to be his. The others
    // keep status 2 afterwards, so a test that needs them whole must build the world again.
    for (uint16_t i = 0; i < BUSYO_MAX; ++i)
      if (i != general && B[i].corps != NONE16) B[i].status = 2;
  }
  tw::Fixture f;
  st::Walker flow;
};

TEST_F(Life, GeneralsAgeInSpringAndTheVeryOldWithoutACorpsLeave) {
  const uint16_t idle = tw::add_general({.soldiers = 30, .age = 99});
  const uint16_t serving = G[f.corps2[1]].members[0];
  B[serving].age = 99;
  const uint16_t later = tw::add_general({.age = 40});
  // appear_year counts from 1500 in one byte, so this general is due next year and must not age
  // yet.
  B[later].appear_year = uint8_t(NENDO - 1500 + 1);
  const uint16_t special = tw::add_general({.status = 9, .age = 40});
  KISETU = 1;
  phase_161();
  EXPECT_EQ(B[idle].age, 99) << "only in spring";
  KISETU = 0;
  phase_161();
  EXPECT_EQ(B[idle].age, 100);
  // NONE8 as the year means he never appears again; his soldiers go with him.
  EXPECT_EQ(B[idle].appear_year, NONE8);
  EXPECT_EQ(B[idle].soldiers, 0);
  EXPECT_EQ(B[serving].age, 100);
  EXPECT_NE(B[serving].appear_year, NONE8) << "a general with a corps stays";
  EXPECT_EQ(B[later].age, 40) << "not yet come";
  EXPECT_EQ(B[special].age, 40);
}

// The chance is five percent for each year past the vigour: 63 against 60 gives 15, so a draw of
// 14 kills and 15 does not. Below the vigour even a draw of 0 is harmless, and at 100 neither a
// vigour of 250 nor a draw of 99 saves him.
TEST_F(Life, IllnessStrikesPastTheVigourFivePercentAYearAndAlwaysAt100) {
  struct Case {
    uint8_t age, vigour;
    uint16_t draw;
    bool dies;
  } cases[] = {{63, 60, 14, true}, {63, 60, 15, false}, {60, 63, 0, false}, {100, 250, 99, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.age) << "/" << int(c.vigour) << " draw " << c.draw);
    // The row before may have replaced the general and gave the others status 2, so the world is
    // built anew; the record is emptied too, or an old death message would count for this row.
    f = st::season_world();
    st::shown.clear();
    const uint16_t g = G[f.corps2[2]].members[1];
    only(g);
    B[g].age = c.age;
    B[g].vigour = c.vigour;
    rnd_force({c.draw, 0});  // then a successor
    phase_162();
    rnd_force({});
    EXPECT_EQ(shown_has("が病のため死亡しました"), c.dies);
    // Holds for the survivors as well, since a successor takes over the same record and the corps
    // need not change.
    EXPECT_EQ(B[g].corps, f.corps2[2]) << "a successor keeps the record in the corps";
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Life, SuccessorTakesOverTheRecordAndAnHeirMovesToTheEndOfTheList) {
  const uint16_t g = G[f.corps2[2]].members[1];
  const uint16_t other = tw::add_general({});
  only(g);
  B[g].status = 1;
  B[g].age = 100;
  D[2].heirs[0] = g;
  D[2].heirs[1] = other;
  // Kept now because the successor's name overwrites the record, and the death message must still
  // show the old one.
  const std::string old_name = busyo_name(g);
  rnd_force({0, 0});  // the illness, then heir_check gives a successor
  phase_162();
  rnd_force({});
  EXPECT_EQ(B[g].status, 1);
  EXPECT_LT(B[g].age, 40) << "a young successor";
  // The heir's record number stays in the list but moves behind the others, since it now belongs
  // to a younger man.
  EXPECT_EQ(D[2].heirs[0], other);
  EXPECT_EQ(D[2].heirs[1], g);
  // Only the death rings the chime; province 1 is highlighted meanwhile.
  const std::vector<std::string> want = {"put 1 2",
                                         "fx 12",
                                         "msg " + ConvertName(old_name) + "が病のため死亡しました",
                                         "wait 20",
                                         "msg " + ConvertName(busyo_name(g)) + "が代わりに兵を引き継ぎます",
                                         "wait 20",
                                         "put 1 4",
                                         "msg "};
  // The whole record is compared, so one more hook call or a changed order fails the test.
  EXPECT_EQ(st::shown, want);
  EXPECT_TRUE(tw::world_consistent());
}

// The dead man has the family status 1, but clan 2's heir list does not name him. His successor
// therefore gets status 0 instead of keeping 1 as a listed heir's does.
TEST_F(Life, FamilyMemberOutsideTheHeirListBecomesARetainersSuccessor) {
  const uint16_t g = G[f.corps2[2]].members[1];
  only(g);
  B[g].status = 1;
  B[g].age = 100;
  rnd_force({0, 0});
  phase_162();
  EXPECT_EQ(B[g].status, 0);
}

TEST_F(Life, LastGeneralOfACorpsDyingWithoutSuccessorDissolvesIt) {
  const uint16_t corps = f.corps2[1];
  const uint16_t g = G[corps].members[0];
  only(g);
  B[g].age = 100;
  // The sum includes the dying general's own soldiers, so the comparison at the end fails if they
  // are lost with his corps.
  uint32_t before = 0;
  for (uint16_t c : D[2].corps)
    if (valid_corps(c)) before += gundan_heisi(c);
  rnd_force({0, 80});  // the illness; heir_check: no successor
  phase_162();
  rnd_force({});
  EXPECT_EQ(B[g].corps, NONE16);
  EXPECT_EQ(B[g].appear_year, NONE8);
  // The corps must leave the clan's list, the garrison of castle 2 and the map; a number left in
  // one of them would point to an empty corps.
  EXPECT_EQ(daim_gund(2, corps), NONE16);
  EXPECT_EQ(sgund_pos(2, corps), NONE16);
  EXPECT_EQ(G[corps].castle, NONE16);
  uint32_t after = 0;
  for (uint16_t c : D[2].corps)
    if (valid_corps(c)) after += gundan_heisi(c);
  EXPECT_EQ(after, before) << "his soldiers went to the clan's other generals";
  EXPECT_TRUE(shown_has("の跡継ぎは、いませんでした"));
  EXPECT_TRUE(tw::world_consistent());
}

// Clan 2's lent corps stands in the player's castle 1, where clan 2's head serves.
TEST_F(Life, ALentCorpsDissolvedInAnotherClansCastleLeavesItsBorrowersList) {
  const uint16_t g = tw::add_general({.family = "援軍", .soldiers = 30});
  const uint16_t lent = tw::add_corps(2, 1, {g});
  ASSERT_NE(lent, NONE16);
  // The home clan, the clan that lists the corps and the owner of the castle are three different
  // clans here, so the corps has to be removed from clan 2's list and from castle 1's garrison,
  // whoever owns them.
  G[lent].home_clan = 3;
  only(g);
  B[g].age = 100;
  rnd_force({0, 80});  // the illness; heir_check: no successor
  phase_162();
  rnd_force({});
  EXPECT_EQ(G[lent].members[0], NONE16);
  EXPECT_EQ(daim_gund(2, lent), NONE16);
  EXPECT_EQ(sgund_pos(1, lent), NONE16);
  EXPECT_TRUE(tw::world_consistent());
}

// Independents have no clan to inherit the soldiers or the castle, so besides the garrison the
// band number must go back to NONE8.
TEST_F(Life, IndependentDyingWithoutSuccessorLeavesHisCastleEmpty) {
  const uint16_t g = G[f.indep].members[0];
  only(g);
  B[g].age = 100;
  rnd_force({0, 80});
  phase_162();
  rnd_force({});
  EXPECT_EQ(S[8].garrison[0], NONE16);
  EXPECT_EQ(S[8].band, NONE8);
  EXPECT_TRUE(tw::world_consistent());
}

// An even year costs nothing, as the row with 52 shows. In odd years 51 loses a point even at
// vigour 100 and a second one at vigour 53, while 33 loses one only when his vigour is lower
// still.
TEST_F(Life, TheOldDeclineInTheirOddYears) {
  struct Case {
    uint8_t age, vigour;
    int loss;
  } cases[] = {{51, 100, 1}, {51, 53, 2}, {52, 60, 0}, {33, 30, 1}, {33, 40, 0}, {49, 40, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.age) << "/" << int(c.vigour));
    const uint16_t g = G[f.corps2[2]].members[1];
    only(g);
    B[g].age = c.age;
    B[g].vigour = c.vigour;
    B[g].war = 60;
    // With 1 point a loss of 2 would pass below 0, so this ability tests the lower limit.
    B[g].intel = 1;
    B[g].politics = 60;
    // A draw of 99 lets him survive the illness, whose chance is 45 percent at age 49 with vigour
    // 40. As he lives and his values are set again for each row, this loop needs no new world.
    rnd_force({99});
    phase_162();
    rnd_force({});
    EXPECT_EQ(B[g].war, 60 - c.loss);
    EXPECT_EQ(B[g].politics, 60 - c.loss);
    EXPECT_EQ(B[g].intel, c.loss ? 0 : 1) << "never below 0";
  }
}

TEST_F(Life, ScheduledRenamingWaitsForTheOldNameAndAQuarterChance) {
  const uint16_t g = G[f.corps2[1]].members[0];
  RB_NAM_DATA& e = RB_NAM[0];
  e.general = g;
  e.year = NENDO;
  // A name here is twelve bytes, six for the family name and six for the given name; the entry
  // fires only while the general still bears exactly this one.
  std::memcpy(e.old_name, B[g].family, 12);
  tw::set_name(e.new_name, "新名");
  tw::set_name(e.new_name + 6, "改め");
  const std::string now = busyo_name(g);

  // A quarter chance means a draw below 25, so 25 is the first that fails and 24 the last that
  // succeeds.
  rnd_force({25});
  phase_163();
  EXPECT_EQ(busyo_name(g), now);
  EXPECT_EQ(e.general, g) << "still pending";

  rnd_force({24});
  phase_163();
  EXPECT_EQ(std::string(B[g].family, 12), std::string(e.new_name, 12));
  EXPECT_EQ(e.general, NONE16);
  EXPECT_TRUE(shown_has(ConvertName(now) + "が名を改め、"));

  // An entry whose general bears another name never fires.
  RB_NAM[1] = RB_NAM[0];
  // The copied entry was already spent, its general being NONE16, so it needs a general again
  // before it can be tested.
  RB_NAM[1].general = G[f.corps2[2]].members[0];
  RB_NAM[1].year = NENDO;
  tw::set_name(RB_NAM[1].old_name, "別人");
  rnd_force({0});
  phase_163();
  EXPECT_EQ(RB_NAM[1].general, G[f.corps2[2]].members[0]);
  // The name is compared before the draw. Drawing first would shift the random sequence for all
  // that follows.
  EXPECT_EQ(rnd_forced_left(), 1u) << "no draw for a name that does not match";
}

TEST_F(Life, CastleRebuiltTakesTheNewNameAndRaisesItsMaxima) {
  RS_NAM_DATA& e = RS_NAM[0];
  e.castle = 3;
  e.year = NENDO;
  tw::set_name(e.name, "新城");
  e.level_floor = 40;
  e.town_floor = 20;
  S[3].level_max = 30;
  S[3].town_max = 60;
  rnd_force({24});
  phase_164();
  EXPECT_EQ(std::memcmp(S[3].name, e.name, 6), 0);
  // The floor of 40 lifts the maximum of 30, while the town floor of 20 leaves 60 alone; a rebuilt
  // castle never gets worse.
  EXPECT_EQ(S[3].level_max, 40);
  EXPECT_EQ(S[3].town_max, 60) << "a larger maximum stays";
  EXPECT_EQ(e.castle, NONE16);
  EXPECT_TRUE(shown_has("城が取り壊され、"));
}

class Arrival : public Life {
 protected:
  // A general of province 1 (castles 3, 4, 5) due this season.
  uint16_t Newcomer(uint8_t war, uint8_t intel, uint8_t politics) {
    const uint16_t g = tw::add_general({.war = war, .intel = intel, .politics = politics, .age = 30});
    // Due this year, so the arrival step may try him at once; the tests then force the draw that
    // tries him and the draw that picks his castle.
    B[g].appear_year = uint8_t(NENDO - 1500);
    B[g].appear_province = 1;
    B[g].vigour = 60;
    return g;
  }
};

// Clan 2 (level 2, 6 generals) at castle 4; its troop ceiling is 2.6 × kokudaka.
TEST_F(Arrival, ComputerClanTakesGeneralsItNeedsOrOutstandingOnes) {
  // The ceilings are 780, 520 and 260 soldiers for a kokudaka of 300, 200 and 100. The third row
  // has the larger sum of abilities, 209 against 200, and still fails, so the highest ability has
  // to reach 100 and not the sum.
  struct Case {
    const char* what;
    uint16_t koku;
    uint8_t war, intel, politics;
    bool joins;
  } cases[] = {
      {"too few generals for its troops", 300, 10, 10, 10, true},
      {"room for more and good", 200, 100, 60, 40, true},
      {"room for more but not good enough", 200, 99, 60, 50, false},
      {"no room, outstanding", 100, 150, 60, 40, true},
      {"no room, not outstanding enough", 100, 150, 50, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f = st::season_world();
    st::shown.clear();
    D[2].mobil_rate = 100;
    D[2].koku = c.koku;
    const uint16_t g = Newcomer(c.war, c.intel, c.politics);
    // Province 1 starts at castle 3, so the second draw of 1 leads to castle 4, which belongs to
    // clan 2.
    rnd_force({0, 1});  // tried this season; castle 3 + 1
    phase_160();
    rnd_force({});
    ASSERT_EQ(daim_busyo_su(2), c.joins ? 7 : 6);
    if (c.joins) {
      const uint16_t corps = B[g].corps;
      ASSERT_TRUE(valid_corps(corps));
      EXPECT_NE(daim_gund(2, corps), NONE16);
      EXPECT_EQ(G[corps].castle, 4);
      EXPECT_EQ(G[corps].morale, K[1].quality);
      EXPECT_TRUE(shown_has("が登場しました"));
      EXPECT_TRUE(tw::world_consistent());
    } else {
      EXPECT_EQ(B[g].corps, NONE16);
      // With the year untouched he is still due, so a later season tries him again.
      EXPECT_EQ(B[g].appear_year, NENDO - 1500) << "tried again later";
    }
  }
}

// The answer is 0 from SetUp, a yes. The new corps must have a number in the player's range and
// stand both in the clan's list and in castle 3's garrison.
TEST_F(Arrival, ThePlayerIsAskedAndAYesMakesANewCorps) {
  const uint16_t g = Newcomer(50, 50, 50);
  rnd_force({0, 0});  // castle 3, the player's
  phase_160();
  const uint16_t corps = B[g].corps;
  ASSERT_TRUE(valid_corps(corps));
  EXPECT_LE(corps, PLAYER_CORPS_LAST);
  EXPECT_NE(daim_gund(1, corps), NONE16);
  EXPECT_NE(sgund_pos(3, corps), NONE16);
  EXPECT_TRUE(shown_has("を家臣に加えますか？"));
  EXPECT_TRUE(shown_has("redraw"));
  EXPECT_TRUE(tw::world_consistent());
}

// The first draw decides: below 20 he gives up the warrior's life, and his highest ability picks
// the new one; from 20 on he comes back. The second draw n makes him return n + 1 years later and
// n years older, so a draw of 2 gives 3 and 2.
TEST_F(Arrival, AGeneralThePlayerRefusesLeavesOrComesBackLater) {
  struct Case {
    const char* what;
    uint8_t age, war, intel, politics, sinko;
    uint16_t draws[3];            // after the try and the castle
    const char* text;             // his farewell, "" when he comes back
    uint8_t year_add, age_add, province;
  } cases[] = {
      {"past his vigour", 60, 50, 50, 50, 0, {0, 0, 0}, "出家し", 0, 0, 0},
      {"back later, same place", 30, 50, 50, 50, 0, {20, 2, 0}, "", 3, 2, 1},
      {"back later elsewhere", 30, 50, 50, 50, 2, {99, 0, 70}, "", 1, 0, 33},
      {"a soldier abroad", 30, 90, 50, 50, 0, {19, 0, 0}, "シャムに渡り", 0, 0, 0},
      {"a scholar of war", 30, 50, 90, 50, 0, {19, 0, 0}, "軍学者になり", 0, 0, 0},
      {"a merchant", 30, 50, 50, 90, 0, {19, 0, 0}, "商人になり", 0, 0, 0},
  };
  arrival_answer = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f = st::season_world();
    st::shown.clear();
    SINKO = c.sinko;
    const uint16_t g = Newcomer(c.war, c.intel, c.politics);
    B[g].age = c.age;
    // Taken before the phase, which overwrites the field.
    const uint8_t year = B[g].appear_year;
    rnd_force({0, 0, c.draws[0], c.draws[1], c.draws[2]});  // tried; castle 3, the player's
    phase_160();
    rnd_force({});
    EXPECT_EQ(B[g].corps, NONE16);
    // An empty farewell marks the rows in which he returns, where the new year, age and province
    // are checked instead.
    if (*c.text) {
      EXPECT_EQ(B[g].appear_year, NONE8);
      EXPECT_TRUE(shown_has(std::string("は、武士を捨て、") + c.text + "ました"));
    } else {
      EXPECT_EQ(B[g].appear_year, year + c.year_add);
      EXPECT_EQ(B[g].age, c.age + c.age_add);
      EXPECT_EQ(B[g].appear_province, c.province);
    }
  }
}

// The two passes differ only in the province's joint mark; without it he finds no place, although
// the castle has room for a corps.
TEST_F(Arrival, IndependentsTakeGeneralsOnlyWhereTheyGather) {
  for (uint8_t mark : {0, 1}) {
    SCOPED_TRACE(int(mark));
    f = st::season_world();
    tw::own(8, NONE8);
    K[2].indep_mark = mark;
    // The fixture's band at castle 8 leaves room for one more corps.
    const uint16_t g = tw::add_general({.age = 30, .stipend = 20});
    B[g].appear_year = uint8_t(NENDO - 1500);
    B[g].appear_province = 2;
    rnd_force({0, 2});  // castle 6 + 2
    phase_160();
    rnd_force({});
    if (!mark) {
      EXPECT_EQ(B[g].corps, NONE16);
      continue;
    }
    ASSERT_TRUE(valid_corps(B[g].corps));
    EXPECT_GE(B[g].corps, INDEP_CORPS_FIRST);
    // Independents pay nothing, so the stipend of 20 he came with must be cleared.
    EXPECT_EQ(B[g].stipend, 0);
    EXPECT_EQ(G[B[g].corps].castle, 8);
    EXPECT_TRUE(tw::world_consistent());
  }
}

TEST_F(Arrival, AnHeirArrivesAtHisClansHeadCastle) {
  const uint16_t g = tw::add_general({.status = 1});
  B[g].appear_year = uint8_t(NENDO - 1500);
  B[g].appear_clan = 2;
  // One draw is enough: an heir's castle is where the head of his clan stands, not a random one of
  // a province.
  rnd_force({0});
  phase_160();
  ASSERT_TRUE(valid_corps(B[g].corps));
  EXPECT_EQ(G[B[g].corps].castle, 2);
  EXPECT_NE(daim_gund(2, B[g].corps), NONE16);
  EXPECT_TRUE(shown_has("  川口  家に世継の" + ConvertName(busyo_name(g)) + "が登場しました"));
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Arrival, TheExiledShogunsPartyComesOnlyThroughItsEvent) {
  const uint16_t g = Newcomer(50, 50, 50);
  B[g].appear_year = 60;
  // Being named in SP_BUSYO is what holds him back; the year is due, and the two draws would
  // otherwise bring him to castle 3, where the player says yes.
  SP_BUSYO[1] = g;
  rnd_force({0, 0});
  phase_160();
  EXPECT_EQ(B[g].corps, NONE16);
}

}  // namespace

namespace {

class ArrivalLimits : public Life {};

TEST_F(ArrivalLimits, AProvinceWithoutCastlesAndAZeroSoldierCapBreakNothing) {
  const uint16_t g = tw::add_general({.war = 150, .intel = 60, .politics = 40});
  B[g].appear_year = uint8_t(NENDO - 1500);
  B[g].appear_province = 1;
  // The run has 4 - 5 + 1 = 0 castles, so there is nothing to draw from and the general has to be
  // left waiting.
  K[40].castle_first = 5;  // a province whose run holds no castle
  K[40].castle_last = 4;
  const uint16_t lost = tw::add_general({});
  B[lost].appear_year = uint8_t(NENDO - 1500);
  B[lost].appear_province = 40;
  // Any division by the cap would fail at 0. He joins because his abilities are those of the
  // outstanding row above, not because the clan has room.
  BUSYO_HEISI_MAX = 0;
  D[2].koku = 100;
  rnd_force({0, 1, 0});  // g tried, castle 4 (clan 2's); then the lost one tried
  phase_160();
  rnd_force({});
  EXPECT_TRUE(valid_corps(B[g].corps)) << "an outstanding general still joins";
  EXPECT_EQ(B[lost].corps, NONE16);
  EXPECT_NE(B[lost].appear_year, NONE8) << "he waits";
}

}  // namespace
