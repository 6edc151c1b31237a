// The battle's conclusion: write-back, the attackers home, the defenders out,
// surrender, capture and occupation, each ending in a sound world.
#include <gtest/gtest.h>

#include "battle/battle_conclusion.h"
#include "battle_fixture.h"

namespace {
using bt::BattleTest;
using bt::fill_castle;
using bt::kCastle;
using bt::kHome;
using bt::kRefuge;

// The failure recorded here is not fatal. A general missing from the side still yields a valid
// reference, the side's first entry, so the caller runs on and writes into that entry while the
// test is already marked failed.
BS_DATA& entry_of(int side, uint16_t general) {
  for (BS_DATA& e : BS[side])
    if (e.general == general) return e;
  ADD_FAILURE() << "general " << general << " not in battle";
  return BS[side][0];
}

TEST_F(BattleTest, SoldiersAndGunsGoBackWithWoundsAndFalls) {
  const bt::War w = bt::make_war();
  KISETU = 2;  // autumn: the attackers bring everything
  Open();
  BS_DATA& head = entry_of(ATK, w.head1);
  // Fate 1 marks a wounded general, who pays in vigour, and fate 2 a fallen one, who leaves his
  // corps. The entries are changed only after Open() has filled BS, since the write-back reads
  // them from there.
  head.soldiers = 100;
  head.guns = 500;  // more guns than men come back as many as the men
  head.fate = 1;
  BS_DATA& other = entry_of(ATK, w.atkGeneral);
  other.fate = 2;
  BS_DATA& d = entry_of(DEF, w.defGeneral);
  d.fate = 1;
  B[w.head1].vigour = 3;
  B[w.defGeneral].vigour = 50;
  // Each wounded general draws one roll and loses that roll plus one: 50 - (1 + 1) = 48 for the
  // defender. For the head 3 - (3 + 1) would fall below zero, so the floor of 1 applies.
  rnd_force({3, 1});  // x = 4 for the head, 2 for the defender
  client->phase_89();
  EXPECT_EQ(B[w.head1].soldiers, 100);
  EXPECT_EQ(B[w.head1].guns, 100);
  EXPECT_EQ(B[w.head1].vigour, 1) << "vigour 3 less 4 stays at 1";
  EXPECT_EQ(B[w.defGeneral].vigour, 48);
  EXPECT_EQ(B[w.defGeneral].soldiers, 80);
  EXPECT_EQ(B[w.atkGeneral].corps, NONE16) << "the fallen leaves play";
  EXPECT_EQ(gund_busyo(w.atkGeneral), NONE16);
  // The loss of a member must not disturb the leader, who stays in slot 0 of the corps.
  EXPECT_EQ(G[w.atkCorps].members[0], w.head1);
}

TEST_F(BattleTest, ACorpsThatLostEveryGeneralIsRemovedEverywhere) {
  // The world is built anew for each side, while the client is the same one. A corps is lost once
  // as attacker, for clan 1, and once as garrison, for clan 2.
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    const bt::War w = bt::make_war();
    Open();
    const uint16_t corps = side == ATK ? w.atkCorps : w.defCorps;
    const uint8_t clan = side == ATK ? 1 : 2;
    // The leader falls first: his corps is still known for the rest.
    for (BS_DATA& e : BS[side])
      if (e.general != BS_NONE) e.fate = 2;
    // The write-back alone has to remove the corps; phase_8a is not run here.
    client->phase_89();
    EXPECT_EQ(G[corps].members[0], NONE16);
    EXPECT_EQ(G[corps].castle, NONE16);
    EXPECT_EQ(daim_gund(clan, corps), NONE16);
    // Both lookups are made for either side, because the attacker stood in the castle's attacker
    // slots and the defender in its garrison.
    EXPECT_EQ(sgund_pos(kCastle, corps), NONE16);
    EXPECT_EQ(siro_egund(kCastle, corps), NONE16);
  }
}

TEST(BattleRoutes, WhereAGarrisonMayWithdraw) {
  struct Case {
    const char* what;
    void (*setup)();
    bool closed;
  } cases[] = {
      {"own castle with room", [] {}, false},
      {"another owner", [] { tw::own(kRefuge, 1); }, true},
      {"full", [] { fill_castle(kRefuge, 2); }, true},
      {"sea link in a typhoon",
       [] {
         // make_war links castle 3 to castle 0 first and to castle 4 second, so slot 1 is the way
         // to the refuge. The land link is replaced by one over sea, which only the typhoon
         // closes.
         S[kCastle].links[1] = make_link(kRefuge, 5, true);
         SYS_EVENT = SYS_EVENT_TYPHOON;
       },
       true},
      {"sea link in calm weather", [] { S[kCastle].links[1] = make_link(kRefuge, 5, true); }, false},
      {"independents of another band",
       [] {
         // Both castles without an owner count as equal owners, so here the band alone has to
         // close the route.
         tw::own(kCastle, NONE8), tw::own(kRefuge, NONE8);
         S[kCastle].band = 1, S[kRefuge].band = 2;
       },
       true},
      {"independents of one band",
       [] {
         tw::own(kCastle, NONE8), tw::own(kRefuge, NONE8);
         S[kCastle].band = S[kRefuge].band = 1;
       },
       false},
      {"independents in their own province",
       [] {
         tw::own(kCastle, NONE8), tw::own(kRefuge, NONE8);
         S[kCastle].band = 1, S[kRefuge].band = 2;
         // The mark on the refuge's province opens the way although the bands still differ, 1
         // against 2.
         K[siro_to_kuni(kRefuge)].indep_mark = 1;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a fresh war, so the typhoon, bands and links of one case do not reach
    // the next.
    bt::make_war();
    c.setup();
    EXPECT_EQ(battle_route_closed(kCastle, kRefuge), c.closed);
    // The only other castle linked to kCastle is kHome, which clan 1 holds. With the route to
    // kRefuge closed there is therefore no refuge at all.
    EXPECT_EQ(battle_refuge(kCastle), c.closed ? NONE16 : kRefuge);
  }
  bt::make_war();
  // A missing destination has to read as closed.
  EXPECT_TRUE(battle_route_closed(kCastle, NONE16));
}

TEST(BattleSurrender, ChanceByLoyaltyAndFamily) {
  tw::blank_world();
  const uint16_t g = tw::add_general({.loyalty = 0});
  tw::add_clan(1, tw::add_general(), 3);
  tw::add_clan(2, tw::add_general(), 1);
  D[1].prestige = 10, D[2].prestige = 20;
  struct Case {
    uint8_t loyalty, status;
    uint8_t attacker;
    // The count matters for family members: with one castle the chance is 2 x (42 - 24) = 36, with
    // two it drops to 0.
    uint16_t castles;
    int chance;
  } cases[] = {
      {0, 0, 1, 1, 100},   {9, 0, 1, 1, 100}, {95, 0, 1, 1, 55}, {200, 0, 1, 1, 0},
      {0, 1, 1, 1, 2 * ((3 * 4 + 10 + 20) - (1 * 4 + 20))},  // family: by the clans' standing
      {0, 1, 1, 2, 0},     // family of a clan with more castles held
      {0, 1, NONE8, 1, 0}, // family never goes over to independents
  };
  for (const Case& c : cases) {
    B[g].loyalty = c.loyalty;
    B[g].status = c.status;
    // Clan 2 is the losing side in every case. For a plain retainer loyalty decides: 0 and 9 both
    // give the full 100, 95 gives 55 and 200 gives 0.
    EXPECT_EQ(surrender_chance(g, c.attacker, 2, c.castles), c.chance)
        << int(c.loyalty) << " " << int(c.status) << " " << c.castles;
  }
}

TEST_F(BattleTest, TheAttackerWithdrawsHome) {
  const bt::War w = bt::make_war();
  Open();
  // The outcome is set by hand in place of a fight. phase_89 then writes the battle back to the
  // world, and phase_8a moves the corps according to K_STATUS, so the two run in this order.
  K_STATUS = KS_ATK_WITHDRAW;
  client->phase_89();
  client->phase_8a();
  EXPECT_NE(sgund_pos(kHome, w.atkCorps), NONE16) << "back in its home castle";
  EXPECT_EQ(G[w.atkCorps].castle, kHome);
  EXPECT_EQ(S[kCastle].owner, 2);
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps}));
}

TEST_F(BattleTest, AnAttackerWhoseHomeIsFullOrLostFindsAnotherCastleOrBreaksUp) {
  for (bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "a linked castle of the clan has room" : "nowhere to go");
    const bt::War w = bt::make_war();
    // The march has already given up the corps's own garrison slot, so filling the castle takes
    // that place too.
    fill_castle(kHome, 1);
    // Castle 1 belongs to clan 1 and is linked to the home castle in both cases. It serves as a
    // way out only when linked to the battle's castle itself.
    if (linked) tw::add_link(kCastle, 1, 5);
    Open();
    K_STATUS = KS_ATK_WITHDRAW;
    client->phase_89();
    client->phase_8a();
    if (linked) {
      EXPECT_EQ(G[w.atkCorps].castle, 1);
    } else {
      EXPECT_EQ(G[w.atkCorps].members[0], NONE16);
      EXPECT_EQ(B[w.atkGeneral].corps, NONE16);
      EXPECT_EQ(daim_gund(1, w.atkCorps), NONE16);
    }
    EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps}));
  }
}

TEST_F(BattleTest, TheDefenderWithdrawsAndTheCastleIsOccupied) {
  const bt::War w = bt::make_war();
  Open();
  K_STATUS = KS_DEF_WITHDRAW;
  client->phase_89();
  client->phase_8a();
  EXPECT_EQ(G[w.defCorps].castle, kRefuge);
  EXPECT_EQ(S[kCastle].owner, 1);
  EXPECT_EQ(S[kCastle].garrison[0], w.atkCorps);
  EXPECT_EQ(G[w.atkCorps].castle, kCastle);
  // make_war sets all relations to 50, so the lost castle costs 10 in both directions.
  EXPECT_EQ(D[1].relation[2], 40);
  EXPECT_EQ(D[2].relation[1], 40);
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps}));
}

TEST_F(BattleTest, ADefenderWithNoWayOutIsTakenWithTheCastle) {
  const bt::War w = bt::make_war();
  fill_castle(kRefuge, 2);
  Open();
  K_STATUS = KS_DEF_WITHDRAW;
  client->phase_89();
  // The rolls are forced after phase_89, which can draw rolls of its own for the wounded, so that
  // both go to phase_8a.
  rnd_force({99, 99});  // both flee rather than die
  client->phase_8a();
  EXPECT_EQ(G[w.defCorps].members[0], NONE16);
  EXPECT_EQ(daim_gund(2, w.defCorps), NONE16);
  EXPECT_EQ(B[w.defGeneral].corps, NONE16);
  // A general who flees loses his men: 80 soldiers become 1.
  EXPECT_EQ(B[w.defGeneral].soldiers, 1);
  EXPECT_EQ(S[kCastle].garrison[0], w.atkCorps);
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps}));
}

TEST_F(BattleTest, TheBeatenHeadFleesToTheRefuge) {
  const bt::War w = bt::make_war();
  Open();
  K_STATUS = KS_DEF_BEATEN;
  client->phase_89();
  client->phase_8a();
  EXPECT_EQ(G[w.defCorps].castle, kRefuge);
  EXPECT_EQ(S[kCastle].owner, 1);
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps}));
}

// A second garrison corps led by a retainer; the refuge is full, so nobody
// gets out and the surrender decides.
class Beaten : public BattleTest {
 protected:
  // The second corps must stand in the castle before Open() reads the garrison. phase_89 is
  // already done here, so a test can still change the world and force rolls for phase_8a alone.
  void SetUp() override {
    BattleTest::SetUp();
    w = bt::make_war();
    fill_castle(kRefuge, 2);
    // The odd figures show the rounding when a corps changes sides: half of 41 soldiers leaves 21,
    // half of 9 guns leaves 5, both rounded up.
    retainer = tw::add_general({.family = "石井", .loyalty = 0, .soldiers = 41, .guns = 9});
    second = tw::add_corps(2, kCastle, {retainer});
    Open();
    K_STATUS = KS_DEF_BEATEN;
    client->phase_89();
  }
  bt::War w;
  uint16_t retainer = 0, second = NONE16;
};

TEST_F(Beaten, ADisloyalCorpsSurrendersAndJoinsTheGarrison) {
  // flight rolls for both corps, the family leader's surrender roll, the
  // retainer's, his new loyalty, then the capture rolls of the head's corps.
  rnd_force({99, 99, 99, 0, 10, 99, 99});
  client->phase_8a();
  // A draw that was skipped would leave a forced roll over, and the later rolls would have decided
  // the wrong things.
  EXPECT_EQ(rnd_forced_left(), 0u);
  // The corps is found through its leader, as it need not keep the number it had under clan 2.
  const uint16_t n = B[retainer].corps;
  ASSERT_TRUE(valid_corps(n));
  EXPECT_NE(daim_gund(1, n), NONE16) << "in the winner's list";
  EXPECT_EQ(daim_gund(2, n), NONE16);
  EXPECT_EQ(G[n].castle, kCastle);
  EXPECT_NE(sgund_pos(kCastle, n), NONE16);
  EXPECT_EQ(G[n].flags, GF_ASSIGNED);
  EXPECT_EQ(B[retainer].loyalty, 60);
  EXPECT_EQ(B[retainer].soldiers, 21);
  EXPECT_EQ(B[retainer].guns, 5);
  EXPECT_EQ(B[w.head2].corps, NONE16) << "the head fled";
  EXPECT_EQ(B[w.head2].soldiers, 1);
  EXPECT_EQ(S[kCastle].owner, 1);
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps, n}));
}

TEST_F(Beaten, ALoyalCorpsIsTakenAndItsLeaderMayDie) {
  // At loyalty 200 the surrender chance is 0, so no roll can bring him over and he goes on to the
  // capture rolls.
  B[retainer].loyalty = 200;
  // Flight rolls, both surrender rolls, then the capture rolls: the head and
  // his retainer flee, the loyal leader dies (roll 59 < 3 x 20).
  rnd_force({99, 99, 99, 98, 99, 99, 59});
  client->phase_8a();
  EXPECT_EQ(rnd_forced_left(), 0u);
  EXPECT_EQ(B[retainer].corps, NONE16);
  EXPECT_EQ(B[retainer].appear_year, NONE8) << "out of play";
  EXPECT_EQ(G[second].members[0], NONE16);
  EXPECT_EQ(S[kCastle].garrison[0], w.atkCorps);
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps, second}));
}

TEST_F(BattleTest, AnUndecidedBattleStillSendsTheAttackersHome) {
  const bt::War w = bt::make_war();
  Open();
  // Neither side has withdrawn or been beaten, so the castle keeps its owner and the attackers
  // must still leave its slots.
  K_STATUS = KS_SIEGE;
  client->phase_89();
  client->phase_8a();
  EXPECT_EQ(S[kCastle].owner, 2);
  EXPECT_EQ(G[w.atkCorps].castle, kHome);
  EXPECT_TRUE(bt::after_battle(kCastle, {w.atkCorps, w.defCorps}));
}

TEST_F(BattleTest, IndependentsTakingACastleMakeItTheirBand) {
  const bt::War w = bt::make_war();
  S[kCastle].attackers[0] = NONE16;  // clan 1 stays at home
  // The corps stands in no garrison since its march, hence no castle to leave. Its attacker slot
  // is emptied first, so that it is not in two places at once.
  ASSERT_TRUE(gundan_move(w.atkCorps, NONE16, kHome));
  // This clears the GF_ACTED flag set by the march, which would otherwise remain as an order on a
  // corps that is back home.
  G[w.atkCorps].flags = 0;
  const uint16_t indep = tw::add_corps(NONE8, 5, {tw::add_general()});
  tw::add_link(5, kCastle, 3);
  bt::march(indep, kCastle);
  Open();
  K_STATUS = KS_DEF_WITHDRAW;
  client->phase_89();
  client->phase_8a();
  EXPECT_EQ(S[kCastle].owner, NONE8);
  // The band is the corps's place among the independent corps: the one numbered INDEP_CORPS_FIRST
  // gives band 0, the next band 1.
  EXPECT_EQ(S[kCastle].band, uint8_t(indep - INDEP_CORPS_FIRST));
  EXPECT_TRUE(bt::after_battle(kCastle, {indep, w.defCorps}));
}

}  // namespace
