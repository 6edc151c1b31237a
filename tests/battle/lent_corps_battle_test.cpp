// A corps lent to a clan whose head serves in another clan's castle, in every
// way a battle there takes it out of play, moves it or takes the castle: the
// list that names it is the borrower's, the world stays sound, and the next
// automatic save loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_fixture.h"
#include "files/files_fixture.h"

namespace {

using bt::kCastle;
using bt::kHome;
using bt::kRefuge;

// The battle fixture's war (clan 1 has marched on clan 2's castle 3), and in
// castle 3 the head of clan 4, leading a corps that submitted to clan 2. Clan 4's
// vassal, clan 5, has lent it its strongest corps, which joined him there. Clan 4
// holds castle 6, clan 5 castle 7; the player's clan 6 holds castle 8 and looks on.
struct LentWar {
  bt::War war;
  uint16_t head4 = 0, served = NONE16;  // clan 4's head and the corps he leads
  uint16_t lent = NONE16;               // the lent corps, as clan 4 lists it
  uint16_t leader = 0, second = 0;      // its generals
};

constexpr uint8_t kBorrower = 4, kLender = 5, kPlayer = 6;

LentWar make_lent_war() {
  LentWar w{bt::make_war(kPlayer)};
  NENDO = 1560, KISETU = 1, PHASE = 6;
  w.head4 = tw::add_general({.family = "大井", .soldiers = 100});
  tw::add_clan(kBorrower, w.head4, 2);
  tw::own(6, kBorrower);
  w.served = tw::add_corps(2, kCastle, {w.head4});
  G[w.served].flags |= GF_SUBMITTED;
  const uint16_t head5 = tw::add_general({.family = "小池", .soldiers = 50});
  tw::add_clan(kLender, head5, 1);
  tw::own(7, kLender);
  tw::add_corps(kLender, 7, {head5});
  w.leader = tw::add_general({.family = "援軍", .loyalty = 90, .soldiers = 90, .guns = 10});
  w.second = tw::add_general({.family = "副将", .loyalty = 90, .soldiers = 40});
  const uint16_t own = tw::add_corps(kLender, 7, {w.leader, w.second});
  tw::make_vassal(kBorrower, kLender);
  const uint16_t head6 = tw::add_general({.family = "見物"});
  tw::add_clan(kPlayer, head6, 1);
  tw::own(8, kPlayer);
  tw::add_corps(kPlayer, 8, {head6});
  if (lendable_corps(kLender) == own) w.lent = lend_gundan(kLender, own, kBorrower);
  tw::settle();
  return w;
}

// Clan 1 stays at home in castle 0, and the lent corps marches on it from castle 3.
void lent_corps_attacks(const LentWar& w) {
  S[kCastle].attackers[0] = NONE16;
  gundan_move(w.war.atkCorps, NONE16, kHome);
  G[w.war.atkCorps].flags = 0;
  G[w.war.atkCorps].target = NONE16;
  bt::march(w.lent, kHome);
}

void fall_in_battle(int side, const LentWar& w) {
  for (BS_DATA& e : BS[side])
    if (e.general == w.leader || e.general == w.second) e.fate = 2;
}

class LentCorpsInBattle : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    rnd_force({});
    client = std::make_unique<BattleClient>(nullptr, "合戦");
  }
  void TearDown() override {
    rnd_force({});
    client.reset();
    FilesTest::TearDown();
  }
  void Open(uint16_t castle) {
    SIRO = castle;
    KUNI = siro_to_kuni(castle);
    client->phase_80();
    client->phase_83();
  }
  std::unique_ptr<BattleClient> client;
};

// The last steps of the battle: write-back, then the outcome.
void conclude(BattleClient& c, uint8_t status) {
  K_STATUS = status;
  c.phase_89();
  c.phase_8a();
}

// Whether any clan lists the corps record.
bool listed_anywhere(uint16_t corps) {
  for (int d = 0; d < DAIMYO_MAX; ++d)
    if (daim_gund(uint8_t(d), corps) != NONE16) return true;
  return false;
}

struct LentCase {
  const char* what;
  void (*before)(const LentWar&);  // after the world is made, before the battle opens
  uint16_t castle;                 // the castle fought over
  void (*battle)(BattleClient&, const LentWar&);
  void (*expect)(const LentWar&);  // the lent corps' fate
};

void as_made(const LentWar&) {}

// The lent corps is out of play and nobody lists its record.
void lent_gone(const LentWar& w) {
  EXPECT_EQ(G[w.lent].members[0], NONE16);
  EXPECT_EQ(G[w.lent].castle, NONE16);
  EXPECT_FALSE(listed_anywhere(w.lent));
}

// The lent corps still plays, lent and on its borrower's list, in the castle given.
void still_lent_in(const LentWar& w, uint16_t castle) {
  EXPECT_EQ(B[w.leader].corps, w.lent);
  EXPECT_NE(daim_gund(kBorrower, w.lent), NONE16);
  EXPECT_EQ(G[w.lent].home_clan, kLender);
  EXPECT_EQ(G[w.lent].castle, castle);
  EXPECT_NE(sgund_pos(castle, w.lent), NONE16);
}

const LentCase kLentCases[] = {
    {"defending, every general falls in the siege", as_made, kCastle,
     [](BattleClient& c, const LentWar& w) {
       fall_in_battle(DEF, w);
       conclude(c, KS_ATK_WITHDRAW);
     },
     lent_gone},
    {"defending, every general falls in the field", as_made, kCastle,
     [](BattleClient& c, const LentWar& w) {
       fall_in_battle(DEF, w);
       c.phase_868();
       conclude(c, KS_ATK_WITHDRAW);
     },
     lent_gone},
    {"defending, it withdraws and the castle changes hands", as_made, kCastle,
     [](BattleClient& c, const LentWar&) { conclude(c, KS_DEF_WITHDRAW); },
     [](const LentWar& w) {
       still_lent_in(w, kRefuge);
       EXPECT_EQ(S[kCastle].owner, 1);
     }},
    {"defending, no way out: taken with the castle, its men flee",
     [](const LentWar&) { bt::fill_castle(kRefuge, 2); }, kCastle,
     [](BattleClient& c, const LentWar&) {
       rnd_force({99, 99, 99, 99, 99});  // every man of the garrison flees
       conclude(c, KS_DEF_WITHDRAW);
       EXPECT_EQ(rnd_forced_left(), 0u);
     },
     [](const LentWar& w) {
       lent_gone(w);
       EXPECT_EQ(B[w.leader].corps, NONE16);
       EXPECT_EQ(B[w.leader].soldiers, 1);
       EXPECT_EQ(S[kCastle].owner, 1);
     }},
    {"defending, beaten, it flees to the refuge", as_made, kCastle,
     [](BattleClient& c, const LentWar&) {
       // The heads' corps leave first; the lent corps' flight roll.
       rnd_force({0});
       conclude(c, KS_DEF_BEATEN);
       EXPECT_EQ(rnd_forced_left(), 0u);
     },
     [](const LentWar& w) { still_lent_in(w, kRefuge); }},
    {"defending, beaten, it is taken and its men flee", as_made, kCastle,
     [](BattleClient& c, const LentWar& w) {
       B[w.leader].loyalty = 200;  // he never surrenders
       // Its flight roll, its surrender roll, a capture roll for each man.
       rnd_force({99, 99, 99, 99});
       conclude(c, KS_DEF_BEATEN);
       EXPECT_EQ(rnd_forced_left(), 0u);
     },
     [](const LentWar& w) {
       lent_gone(w);
       EXPECT_EQ(B[w.leader].soldiers, 1);
       EXPECT_EQ(B[w.second].soldiers, 1);
     }},
    {"defending, beaten, it is taken and its men die", as_made, kCastle,
     [](BattleClient& c, const LentWar& w) {
       B[w.leader].loyalty = B[w.second].loyalty = 200;
       rnd_force({99, 99, 0, 0});  // no flight, no surrender, both below 60 at the capture
       conclude(c, KS_DEF_BEATEN);
       EXPECT_EQ(rnd_forced_left(), 0u);
     },
     [](const LentWar& w) {
       lent_gone(w);
       EXPECT_EQ(B[w.leader].appear_year, NONE8) << "out of play";
     }},
    {"defending, beaten, it surrenders to the attacker", as_made, kCastle,
     [](BattleClient& c, const LentWar& w) {
       B[w.leader].loyalty = 0;  // he always surrenders
       rnd_force({99});          // and does not flee first
       conclude(c, KS_DEF_BEATEN);
     },
     [](const LentWar& w) {
       const uint16_t now = B[w.leader].corps;
       ASSERT_TRUE(valid_corps(now));
       EXPECT_NE(now, w.lent);
       EXPECT_NE(daim_gund(1, now), NONE16) << "in the winner's list";
       EXPECT_EQ(daim_gund(kBorrower, now), NONE16);
       EXPECT_EQ(G[now].home_clan, NONE8) << "no longer lent";
       EXPECT_EQ(G[now].castle, kCastle);
       EXPECT_FALSE(listed_anywhere(w.lent));
       EXPECT_EQ(S[kCastle].owner, 1);
     }},
    {"attacking, every general falls", lent_corps_attacks, kHome,
     [](BattleClient& c, const LentWar& w) {
       EXPECT_EQ(DW[ATK].clan, kBorrower) << "the borrower's war";
       fall_in_battle(ATK, w);
       conclude(c, KS_ATK_WITHDRAW);
     },
     lent_gone},
    {"attacking, it withdraws into the castle it was lent into", lent_corps_attacks, kHome,
     [](BattleClient& c, const LentWar&) { conclude(c, KS_ATK_WITHDRAW); },
     [](const LentWar& w) { still_lent_in(w, kCastle); }},
    {"attacking, with nowhere to go it breaks up",
     [](const LentWar& w) {
       lent_corps_attacks(w);
       bt::fill_castle(kCastle, 2);
     },
     kHome, [](BattleClient& c, const LentWar&) { conclude(c, KS_ATK_WITHDRAW); },
     [](const LentWar& w) {
       lent_gone(w);
       EXPECT_EQ(B[w.leader].corps, NONE16);
     }},
    {"attacking, it takes the castle for its borrower", lent_corps_attacks, kHome,
     [](BattleClient& c, const LentWar&) { conclude(c, KS_DEF_WITHDRAW); },
     [](const LentWar& w) {
       EXPECT_EQ(S[kHome].owner, kBorrower);
       still_lent_in(w, kHome);
       EXPECT_EQ(G[w.war.atkCorps].castle, 1) << "clan 1 withdrew";
     }},
};

TEST_F(LentCorpsInBattle, TheBorrowersListFollowsItAndTheNextSaveLoads) {
  for (const LentCase& c : kLentCases) {
    SCOPED_TRACE(c.what);
    const LentWar w = make_lent_war();
    ASSERT_NE(w.lent, NONE16);
    ASSERT_EQ(G[w.lent].castle, kCastle) << "lent into the castle where clan 4's head serves";
    ASSERT_EQ(S[kCastle].owner, 2);
    c.before(w);
    Open(c.castle);
    c.battle(*client, w);
    c.expect(w);
    EXPECT_TRUE(bt::after_battle(c.castle, {w.war.atkCorps, w.war.defCorps, w.served, w.lent}));
    EXPECT_TRUE(saves_and_loads());
    rnd_force({});
  }
}

}  // namespace
