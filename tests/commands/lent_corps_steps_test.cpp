// Corps lent to a clan whose head serves in a castle of another clan, through
// every step of the season, of the computer clans and of the player's commands
// that takes a clan's corps by its castle, or makes, merges, moves, frees or
// lends a corps there: the world stays sound and the next automatic save loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/list_rows.h"
#include "files/files_fixture.h"
#include "flow/command.h"
#include "season/events.h"
#include "season/planner_armament.h"
#include "season/planner_common.h"
#include "season/planner_policy.h"
#include "season/season_fixture.h"
#include "season/season_rules.h"
#include "support/test_world.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using Lent = tw::LentAbroad;
constexpr uint8_t kBorrower = Lent::kBorrower, kLender = Lent::kLender, kHost = 2;

// One row of the table: step acts on a freshly built world and expect judges the result. Both are
// plain function pointers, so their lambdas cannot capture, and what they need of the lent corps
// comes through the Lent argument.
struct StepCase {
  const char* what;
  uint8_t host;    // the owner of the castle the lent corps stand in
  uint16_t castle;
  int lent;        // corps lent
  void (*step)(const Lent&);
  void (*expect)(const Lent&);
};

// The clan acts with a full purse and reserves.
void acts(uint8_t clan) {
  // The phase functions take no argument and work for the clan in DAIMYO, so acts() has to run
  // before them, and again when the acting clan changes.
  DAIMYO = clan;
  DAIMYO_DATA& d = D[clan];
  d.cp = 10;
  d.cp_reserve[0] = d.cp_reserve[1] = 10;
  d.money = 5000;
}

// The lent corps still stand where they were lent, with their men, on their
// borrower's list.
void kept(const Lent& w) {
  // Two generals are expected in each corps, so losing one to retirement, poaching or a merge
  // fails here even if the corps itself survives.
  for (uint16_t c : w.lent) {
    EXPECT_EQ(gund_busyo_su(c), 2u) << c;
    EXPECT_EQ(G[c].castle, w.castle) << c;
    EXPECT_NE(daim_gund(kBorrower, c), NONE16) << c;
    EXPECT_EQ(G[c].home_clan, kLender) << c;
  }
}

// For steps that may rightly change the lent corps. The test's own checks of the world and of the
// save still apply to them.
void any_outcome(const Lent&) {}

// No corps of the borrower but the lent ones stands in the host's castle.
void nothing_new_there(const Lent& w) {
  // With one corps lent, the garrison holds w.served and that corps, which leaves one of its three
  // slots open for a corps wrongly placed there. Another occupant fails, whichever clan it belongs
  // to.
  for (uint16_t c : S[w.castle].garrison)
    if (c != NONE16 && c != w.served) {
      EXPECT_NE(std::find(w.lent.begin(), w.lent.end(), c), w.lent.end()) << "corps " << c;
    }
  kept(w);
}

// Whatever the player's lists of the castle's corps and generals offer is the
// player's own.
void offers_only_the_players(const Lent& w) {
  // The fillers work from the province in KUNI_CSR0, so it must be the castle's before they run.
  // COMMAND then decides which rows they take.
  KUNI_CSR0 = siro_to_kuni(w.castle);
  for (int command : {12, 13, 17, 18, 19}) {
    COMMAND = uint8_t(command);
    set_busyo_list();
    for (const LstEntry& r : LST)
      if (valid_general(r.id)) {
        // daim_gund() gives NONE16 when the clan does not have the corps, so a general of another
        // clan's corps offered to the player shows up here.
        EXPECT_NE(daim_gund(USR, B[r.id].corps), NONE16) << command << " " << r.id;
      }
  }
  for (int command : {29, 32, 33, 36, 40, 41, 44, 52}) {
    COMMAND = uint8_t(command);
    set_gundan_list();
    for (const LstEntry& r : LST)
      if (valid_corps(r.id)) {
        EXPECT_NE(daim_gund(USR, r.id), NONE16) << command << " " << r.id;
      }
  }
  kept(w);
}

// Each case gets its own world, so the order of the rows carries no meaning. The last case has an
// empty step because its expect function fills the lists itself.
const StepCase kSteps[] = {
    {"the castle owner's regrouping", kHost, 5, 2, [](const Lent&) { acts(kHost), phase_22e(); }, kept},
    {"the borrower's regrouping", kHost, 5, 2, [](const Lent&) { acts(kBorrower), phase_22e(); }, kept},
    {"the castle owner's recruiting and gun purchases", kHost, 5, 2,
     [](const Lent&) {
       K[1].gun_level = 3;
       acts(kHost);
       phase_228();
       phase_22a();
     },
     any_outcome},
    {"the castle owner's provisions and castle works", kHost, 5, 2, [](const Lent&) { acts(kHost), phase_22f(); },
     kept},
    {"the borrower's stipends and retirements", kHost, 5, 2,
     [](const Lent& w) {
       // Only the second general of each lent corps is aged, and kept() still expects two, so the
       // step must not retire him.
       for (uint16_t c : w.lent) B[G[c].members[1]].age = 60;
       acts(kBorrower);
       phase_22h();
       phase_22i();
     },
     kept},
    {"the borrower's poaching, an agent lent into the castle", kHost, 5, 1,
     [](const Lent&) {
       GAME_LEVEL = 2;
       // Loyalty 1 makes the generals of these castles easy to win, so the borrower has someone to
       // poach and must place him outside the host's castle.
       for (uint16_t c : {0, 1, 3})
         for (uint16_t g : S[c].garrison)
           if (g != NONE16)
             for (uint16_t m : G[g].members)
               if (valid_general(m)) B[m].loyalty = 1;
       acts(kBorrower);
       phase_32g();
     },
     nothing_new_there},
    {"the castle towns of the borrower and of the castle owner", kHost, 5, 1,
     [](const Lent&) {
       acts(kBorrower);
       phase_32f();
       acts(kHost);
       phase_32f();
     },
     any_outcome},
    {"the borrower's rice land and subversion", kHost, 5, 2,
     [](const Lent&) {
       GAME_LEVEL = 2;
       acts(kBorrower);
       phase_32e();
       // Forced only after phase_32e(), so that the first draw of phase_32i() is the one that gets
       // the 0.
       rnd_force({0});
       phase_32i();
       rnd_force({});
     },
     kept},
    {"the borrower takes in one more lent corps", kHost, 5, 1,
     [](const Lent&) {
       tw::add_corps(kLender, 10, {tw::add_general({.family = "後詰", .soldiers = 70})});
       acts(kBorrower);
       D[kBorrower].targets[0] = 0;
       // With the other entries emptied, the lender is the only clan the borrower courts, and the
       // corps taken in can come from nowhere else.
       std::fill(std::begin(D[kBorrower].courted), std::end(D[kBorrower].courted), NONE8);
       D[kBorrower].courted[0] = kLender;
       D[kBorrower].relation[kLender] = 60;
       phase_322();
     },
     [](const Lent& w) {
       kept(w);
       // The castle held w.served and one lent corps, so the new one is the third and stands in
       // garrison[2].
       EXPECT_EQ(siro_gundan(w.castle), 3u);
       EXPECT_EQ(gund_daim(S[w.castle].garrison[2]), kBorrower);
     }},
    {"a lent corps moved into a castle of its borrower", kHost, 5, 2,
     [](const Lent& w) {
       acts(kBorrower);
       uint8_t cp = 1;
       siro_hirou_set(w.castle, kBorrower);
       EXPECT_TRUE(planner::move_corps(w.lent[0], 9, cp));
     },
     [](const Lent& w) {
       EXPECT_EQ(G[w.lent[0]].castle, 9);
       // A move does not end the loan: the home clan is still the lender.
       EXPECT_EQ(G[w.lent[0]].home_clan, kLender);
     }},
    {"the lent corps go home after the marches", kHost, 5, 2,
     [](const Lent&) {
       st::Flow flow;
       flow.phase_72(kBorrower);
     },
     [](const Lent&) {
       for (uint16_t c : D[kBorrower].corps)
         if (c != NONE16) {
           EXPECT_EQ(G[c].home_clan, NONE8) << c;
         }
       // Three corps stood there and the two lent ones left, which leaves one.
       EXPECT_EQ(siro_gundan(5), 1u);
       for (uint16_t c : tw::garrison(10)) EXPECT_EQ(gund_daim(c), kLender) << c;
     }},
    {"a lent corps with nowhere to go stays lent", kHost, 5, 2,
     [](const Lent&) {
       // Two more corps in each of castles 10 and 9 use up the room of the lender and of the
       // borrower, so the lent corps can go to neither.
       tw::add_corps(kLender, 10, {tw::add_general({})});
       tw::add_corps(kLender, 10, {tw::add_general({})});
       tw::add_corps(kBorrower, 9, {tw::add_general({})});
       tw::add_corps(kBorrower, 9, {tw::add_general({})});
       st::Flow flow;
       flow.phase_72(kBorrower);
     },
     kept},
    {"the borrower's head dies, and the succession", kHost, 5, 2,
     [](const Lent& w) {
       B[w.head].age = 100;
       phase_162();
       succession();
     },
     any_outcome},
    {"the exiled shogun comes to the clan whose head serves abroad", kHost, 5, 0,
     [](const Lent&) {
       ZEMBOLA = 30;  // a clan that is gone
       NENDO = 1560;
       SP_BUSYO[1] = tw::add_general({.family = "公方", .status = 1});
       B[SP_BUSYO[1]].appear_year = 60;
       K[3].koku = 999;
       tw::settle();
       rnd_force({0});
       event_shogun();
       rnd_force({});
     },
     nothing_new_there},
    {"a new general for the borrower", kHost, 5, 2,
     [](const Lent&) {
       // He is put in no corps, so phase_160() has to find him a place, which may not be the
       // host's castle.
       const uint16_t b = tw::add_general({.family = "新参"});
       B[b].appear_clan = kBorrower;
       rnd_force({0});
       phase_160();
       rnd_force({});
     },
     nothing_new_there},
    {"a defection of the borrower's submitted lent corps", kHost, 5, 2,
     [](const Lent& w) {
       G[w.lent[0]].flags |= GF_SUBMITTED;
       rnd_force({0, 3, 150});  // the event, clan 4, the leader's loyalty too low
       event_defection();
       rnd_force({});
     },
     kept},
    {"a family feud in the borrower's house", kHost, 5, 2,
     [](const Lent& w) {
       B[w.head].age = 70;
       rnd_force({0});
       event_family_feud();
       rnd_force({});
     },
     kept},
    {"the player's commands on the corps of a castle of the player's", 1, 1, 1, [](const Lent&) {},
     offers_only_the_players},
};

class LentCorpsSteps : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // Forced draws are global. They are dropped before and after the test, so that a leftover one
    // steers neither this test nor the next.
    rnd_force({});
    st::install_recorders();
  }
  void TearDown() override {
    rnd_force({});
    FilesTest::TearDown();
  }
};

TEST_F(LentCorpsSteps, EachStepKeepsTheWorldSoundAndTheNextSaveLoads) {
  for (const StepCase& c : kSteps) {
    SCOPED_TRACE(c.what);
    tw::build_fixture();
    const Lent w = tw::lend_abroad(c.host, c.castle, c.lent);
    // Asserted, because with fewer corps lent than asked the loops over w.lent would check less
    // than the case claims, or nothing at all.
    ASSERT_EQ(int(w.lent.size()), c.lent);
    ASSERT_TRUE(tw::world_consistent());
    // Set again for each case, since a step may leave another date behind: the shogun's case
    // writes NENDO itself.
    NENDO = 1560, KISETU = 1, PHASE = 3;
    c.step(w);
    c.expect(w);
    // The world and the save are checked after the expectations, so those see the world just as
    // the step left it.
    EXPECT_TRUE(tw::world_consistent());
    EXPECT_TRUE(saves_and_loads());
  }
}

}  // namespace
