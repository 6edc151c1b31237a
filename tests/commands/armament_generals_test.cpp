// The stipend raise, banishment and retirement: their refusals, questions,
// command points and the general's records afterwards.
#include <memory>

#include "armament_fixture.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

using Generals = ArmamentTest;

// The first pass ends in Cancel and the second in OK on the same world, so the numbers repeat only
// if Cancel put everything back. A raise spends its point and changes the general before either
// button. 248 + 5 = 253 is held at 250.
TEST_F(Generals, RaisesActAtOnceAndStandOnlyWithOk) {
  D[USR].level = 3;  // 5 a raise
  B[kRetainer].stipend = 248;
  B[kRetainer].loyalty = 195;
  const auto before = std::make_unique<WorldBytes>();
  for (bool ok : {false, true}) {
    Start(17);
    EXPECT_STREQ(Msg, COM17_PROMPT);
    Click(kRowHead);
    EXPECT_STREQ(Msg, COM17_FAMILY);
    Click(kRowRetainer);
    EXPECT_EQ(B[kRetainer].stipend, 250);
    EXPECT_EQ(B[kRetainer].loyalty, 200);
    EXPECT_EQ(D[USR].cp, 9);
    EXPECT_EQ(CST2, 1);
    EXPECT_STREQ(List()->Footer1(), " ＣＰ    1");
    Click(kRowRetainer);
    EXPECT_STREQ(Msg, COM17_MAX);
    // Written while the list is open, so Cancel must also bring back the value from before Start;
    // hence it is set again on the second pass.
    B[kSecond].stipend = 10;
    Click(kRowSecond);
    EXPECT_EQ(B[kSecond].stipend, 15);
    EXPECT_EQ(D[USR].cp, 8);
    if (ok)
      Ok();
    else
      Cancel();
    EXPECT_EQ(CST2, 0);
    EXPECT_EQ(RunCommandNo, -1);
    if (!ok) {
      EXPECT_TRUE(*before == WorldBytes());
    }
  }
  EXPECT_EQ(B[kRetainer].stipend, 250);
  EXPECT_EQ(B[kSecond].stipend, 15);
  EXPECT_EQ(D[USR].cp, 8);
}

TEST_F(Generals, ARaiseNeedsACommandPoint) {
  D[USR].cp = 1;
  Start(17);
  Click(kRowRetainer);
  Click(kRowSecond);
  EXPECT_STREQ(Msg, "ＣＰが、足りません");
  EXPECT_EQ(D[USR].cp, 0);
  Ok();
}

TEST_F(Generals, ADeclinedBanishmentSpendsNothing) {
  Start(18);
  const auto before = std::make_unique<WorldBytes>();
  EXPECT_STREQ(MSG_HEAD, COM18_HEAD);
  Click(kRowHead);
  EXPECT_STREQ(Msg, COM18_FAMILY);
  // The answer is queued ahead of the click, because the question opens during it.
  AnswerNext(false);
  Click(kRowSecond);
  EXPECT_NE(Asked.find("を追放しますか"), std::string::npos);
  EXPECT_EQ(Asked.find("軍団"), std::string::npos);
  EXPECT_EQ(CST2, 0);
  EXPECT_EQ(LST[kRowSecond].state & LST_CHOSEN, 0);
  EXPECT_TRUE(*before == WorldBytes());
  // Set after the comparison, since it changes the tables itself. The refusal comes without a
  // question, so no answer is queued.
  G[B[kSecond].corps].flags |= GF_SUBMITTED;
  Click(kRowSecond);
  EXPECT_STREQ(Msg, COM18_SUBMITTED);
}

TEST_F(Generals, ABanishedGeneralGoesMasterlessAndHisMenStay) {
  B[kSecond].loyalty = 199;  // too loyal to rebel, even with a refuge
  gundan_move(fx.corps1[2], 1, 3);
  siro_stat0_set(USR);
  const uint32_t soldiers = daim_heisi(USR);
  // A draw of 0 counts as 1, and he rebels if that is below 200 minus his loyalty. At 199 this is
  // 1 < 1, so even the lowest draw does not make him rebel.
  rnd_force({0, 10});  // the rebellion roll, then the prestige's
  Start(18);
  AnswerNext(true);
  Click(kRowSecond);
  EXPECT_EQ(D[USR].cp, 9);
  EXPECT_EQ(B[kSecond].corps, NONE16);
  EXPECT_EQ(B[kSecond].soldiers, 1);
  EXPECT_EQ(B[kSecond].guns, 0);
  EXPECT_EQ(B[kSecond].appear_clan, NONE8);
  EXPECT_EQ(B[kSecond].stipend, 8);  // (70 + 50 + 50 + 1 + 0) / 20
  EXPECT_EQ(daim_heisi(USR), soldiers);  // his 20 units handed to the others
  // Those who stay lose a tenth of the banished man's loyalty: 199 / 10 = 19.
  EXPECT_EQ(B[kRetainer].loyalty, 80 - 19);
  EXPECT_EQ(D[USR].prestige, 4);
  EXPECT_EQ(S[1].owner, USR);
  EXPECT_STREQ(Msg, COM18_PROMPT);
  EXPECT_EQ(ListPalFlag, 1);  // the list stays for more
  EXPECT_EQ(LST[kRowSecond].id, kLone);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Generals, ABanishedGeneralWithARefugeRebels) {
  gundan_move(fx.corps1[2], 1, 3);  // castle 1 empty: a refuge
  siro_stat0_set(USR);
  K[0].quality = 70;
  rnd_force({0});  // 1 < 200 - 80
  Start(18);
  AnswerNext(true);
  Click(kRowSecond);
  const uint16_t band = 321;  // the first free band record
  EXPECT_EQ(B[kSecond].corps, band);
  EXPECT_EQ(B[kSecond].stipend, 0);
  EXPECT_EQ(B[kSecond].soldiers, 20);  // he keeps his men
  EXPECT_EQ(G[band].members[0], kSecond);
  EXPECT_EQ(G[band].castle, 1);
  EXPECT_EQ(G[band].morale, 70);
  EXPECT_EQ(S[1].garrison[0], band);
  EXPECT_EQ(S[1].owner, NONE8);
  EXPECT_EQ(S[1].band, 1);
  EXPECT_EQ(S[1].relation, REL_OTHER);
  EXPECT_EQ(D[USR].prestige, 4);
  EXPECT_EQ(B[kRetainer].loyalty, 80 - 8);
  EXPECT_TRUE(tw::world_consistent());
}

// A refuge alone does not make a leader rebel; his loyalty must be low as well. If he rebels, his
// retainer follows him into the band and castle 1 becomes theirs. Otherwise both go masterless and
// the empty castle stays the player's.
TEST_F(Generals, ABanishedLeaderTakesHisCorps) {
  struct Case {
    bool refuge;
    bool rebels;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    Rebuild();
    // Corps 0 of the player without the head: a leader and his retainer.
    const uint16_t corps = fx.corps1[0];
    const uint16_t leader = kRetainer, retainer = kSecond;
    // The head cannot be banished, so he is taken out and the sort closes the gap, which makes the
    // first retainer leader. The head then gets a corps of his own, as the world must be
    // consistent before the command starts.
    G[corps].members[0] = NONE16;  // the head moves out first
    B[fx.head1].corps = NONE16;
    gund_busyo_sort(corps);
    ASSERT_EQ(G[corps].members[0], leader);
    tw::add_corps(USR, 3, {fx.head1});
    if (c.refuge) gundan_move(fx.corps1[2], 1, 3);
    siro_stat0_set(USR);
    ASSERT_TRUE(tw::world_consistent());
    B[leader].loyalty = c.rebels ? 80 : 199;
    rnd_force({0, 10});
    Start(18);
    // The list: the leader, his retainer, then the lone leader of castle 0.
    ASSERT_EQ(LST[0].id, leader);
    // The refusal comes first, to see that the retainer's row does not stay chosen.
    AnswerNext(false);
    Click(0);
    EXPECT_NE(Asked.find("軍団を追放しますか"), std::string::npos) << Asked;
    EXPECT_EQ(LST[1].state & LST_CHOSEN, 0);
    AnswerNext(true);
    Click(0);
    EXPECT_EQ(D[USR].cp, 9);
    EXPECT_EQ(daim_gund(USR, corps), NONE16);
    EXPECT_EQ(S[0].garrison[0], fx.corps1[1]);
    EXPECT_EQ(S[0].garrison[1], NONE16);
    EXPECT_EQ(D[USR].prestige, 4);
    if (c.rebels) {
      const uint16_t band = 321;
      EXPECT_EQ(G[band].members[0], leader);
      EXPECT_EQ(G[band].members[1], retainer);
      EXPECT_EQ(B[retainer].corps, band);
      EXPECT_EQ(B[retainer].stipend, 0);
      EXPECT_EQ(S[1].garrison[0], band);
      EXPECT_EQ(S[1].owner, NONE8);
      EXPECT_EQ(G[corps].members[0], NONE16);  // the old record is free
    } else {
      EXPECT_EQ(B[leader].corps, NONE16);
      EXPECT_EQ(B[retainer].corps, NONE16);
      EXPECT_EQ(B[retainer].soldiers, 1);
      EXPECT_EQ(G[corps].members[0], NONE16);
      if (c.refuge) {
        EXPECT_EQ(S[1].owner, USR);
      }
    }
    EXPECT_TRUE(tw::world_consistent()) << c.refuge << c.rebels;
    // Closes the list before the next Rebuild replaces the world beneath it.
    Cancel();
  }
}

// The loss is a tenth of the banished man's loyalty, rounded down, and at least 1 remains: 9 costs
// nothing and 199 costs 19, so 19 and 20 both end at 1 and 21 at 2.
TEST_F(Generals, TheLoyaltyBlowOfABanishment) {
  struct Case {
    uint8_t banished, before, after;
  } cases[] = {{9, 80, 80}, {10, 80, 79}, {199, 80, 61}, {199, 19, 1}, {199, 20, 1}, {199, 21, 2}};
  for (const Case& c : cases) {
    B[kRetainer].loyalty = c.before;
    com_18_sub(c.banished);
    EXPECT_EQ(B[kRetainer].loyalty, c.after) << int(c.banished) << " " << int(c.before);
  }
}

// The draw decides on an heir: 10 brings one here, 90 does not. The heir takes over the same
// record and its place in the corps, with a new age and name.
TEST_F(Generals, RetirementFromFortyFiveWithOrWithoutAnHeir) {
  B[kRetainer].age = 44;
  Start(19);
  EXPECT_STREQ(MSG_HEAD, COM19_HEAD);
  Click(kRowRetainer);
  EXPECT_STREQ(Msg, COM19_TOO_YOUNG);
  B[kRetainer].age = 45;
  AnswerNext(false);
  Click(kRowRetainer);
  EXPECT_NE(Asked.find("に、隠居を命じますか"), std::string::npos) << Asked;
  EXPECT_EQ(D[USR].cp, 10);
  EXPECT_EQ(CST2, 0);
  // An heir: the record goes to the successor.
  rnd_force({10});
  AnswerNext(true);
  Click(kRowRetainer);
  EXPECT_EQ(D[USR].cp, 9);
  EXPECT_EQ(B[kRetainer].corps, fx.corps1[0]);
  EXPECT_GE(B[kRetainer].age, 18);
  EXPECT_LE(B[kRetainer].age, 38);
  // The name is looked up after the click, when the record already holds the successor.
  EXPECT_EQ(std::string(Msg), "代わりに" + ConvertName(busyo_name(kRetainer)) + "が、あとを継ぎました");
  EXPECT_TRUE(tw::world_consistent());
  // No heir (more generals than the level allows, and the draw): he leaves.
  B[kRetainer].age = 60;
  const uint32_t soldiers = daim_heisi(USR);
  rnd_force({90});
  AnswerNext(true);
  Click(kRowRetainer);
  EXPECT_EQ(D[USR].cp, 8);
  EXPECT_EQ(B[kRetainer].corps, NONE16);
  EXPECT_EQ(B[kRetainer].appear_year, NONE8);
  EXPECT_EQ(daim_heisi(USR), soldiers);  // his units went to the others
  EXPECT_STREQ(Msg, COM19_PROMPT);
  EXPECT_TRUE(tw::world_consistent());
}

// He is alone in his corps, so it leaves the clan's list, the garrison and its castle. His
// soldiers go to the player's other corps, which keeps the total.
TEST_F(Generals, TheLastGeneralRetiringEndsHisCorps) {
  B[kLone].age = 50;
  const uint32_t soldiers = daim_heisi(USR);
  rnd_force({90});
  Start(19);
  AnswerNext(true);
  Click(kRowLone);
  EXPECT_EQ(daim_gund(USR, fx.corps1[1]), NONE16);
  EXPECT_EQ(S[0].garrison[1], NONE16);
  EXPECT_EQ(G[fx.corps1[1]].castle, NONE16);
  EXPECT_EQ(daim_heisi(USR), soldiers);
  EXPECT_TRUE(tw::world_consistent());
}

}  // namespace
