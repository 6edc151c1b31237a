// Commands 40, 41 and 42 as the player runs them: the corps list, the second
// list of 40 and 41, the question and the mission, and the lists going away.
#include <cstring>

#include "policy_fixture.h"
#include "world/queries.h"

namespace {

class Covert : public PolicyTest {
 protected:
  void ExpectEnded() {
    EXPECT_EQ(RunCommandNo, -1);
    EXPECT_EQ(ListPalFlag, 0);
    EXPECT_EQ(ListPalFlag2, 0);
    EXPECT_TRUE(tw::world_consistent());
  }
  const char* Caption() const { return ListPal ? ListPal->GetCaption() : ""; }
};

TEST_F(Covert, PoachingTakesACorpsThenAGeneralThenAsks) {
  D[1].relation[2] = D[2].relation[1] = 50;
  Start(40);
  ASSERT_EQ(ListPalFlag, 1);
  EXPECT_STREQ(Caption(), "軍団一覧(武将引抜)");
  EXPECT_EQ(CST2, 3);
  // The corps in castle 0 with room for one more, not the head's.
  Choose(fx.corps1[0]);
  EXPECT_STREQ(Msg, "当主のいる軍団です");
  Choose(fx.corps1[1]);
  ASSERT_EQ(ListPalFlag2, 1);
  EXPECT_STREQ(Caption(), "武将一覧(武将引抜)");
  // Castle 2 next door: clan 2's head is refused, the leader of corps2[1] taken.
  Choose(fx.head2);
  EXPECT_STREQ(Msg, "当主・世継は引抜けません");
  const uint16_t q = G[fx.corps2[1]].members[0];  // military 75, 40 soldiers, loyalty 80
  // Loyalty 80 - 5 = 75 weighs 75 × 115 / 100 = 86 against l 80 + m 10 + t:
  // he defects; his corps of one trains the envoy once.
  rnd_force({0, 80, 0, 99, 99});
  Answer(kYnOkId);
  WatchMessages();
  Choose(q);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("を引抜きます"), std::string::npos);
  EXPECT_TRUE(Said("の引き抜きに 成功 しました"));
  const uint16_t now = B[q].corps;
  EXPECT_NE(daim_gund(1, now), NONE16);
  EXPECT_EQ(daim_gund(2, fx.corps2[1]), NONE16);
  EXPECT_EQ(G[now].castle, 0);
  EXPECT_EQ(+D[1].relation[2], 48);  // worth (75 + 50 + 50 + 40) / 50 = 4, half of it
  EXPECT_TRUE(G[fx.corps1[1]].flags & GF_ACTED);
  EXPECT_EQ(+D[1].cp, 7);
  ExpectEnded();
}

TEST_F(Covert, ClosingTheSecondListGoesBackToTheCorps) {
  Start(41);
  Choose(fx.corps1[1]);
  ASSERT_EQ(ListPalFlag2, 1);
  EXPECT_STREQ(Caption(), "国一覧(隣国工作)");
  EXPECT_EQ(CST1, 90);
  // Province 0 is the cursor province; province 1 next door may be worked on.
  K[1].sentiment = 20;
  Choose(1);
  EXPECT_STREQ(Msg, "住民感情３０以下の国には工作できません");
  K[1].sentiment = 60;
  Answer(kYnCancelId);
  Choose(1);
  EXPECT_EQ(+D[1].cp, 10);
  EXPECT_EQ(ListPalFlag2, 1);
  List()->EndClicked();
  driver.Run();
  EXPECT_EQ(ListPalFlag2, 0);
  ASSERT_EQ(ListPalFlag, 1);
  EXPECT_STREQ(Caption(), "軍団一覧(隣国工作)");
  EXPECT_EQ(RunCommandNo, 41);
}

TEST_F(Covert, TheCourtsEnvoyIsAskedForThenTheListCloses) {
  D[1].prestige = 3;
  Start(42);
  EXPECT_EQ(CST1, 90);  // 3² × 10
  rnd_force({0});
  Answer(kYnOkId);
  Choose(fx.corps1[2]);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("軍団に、実行させます"), std::string::npos);
  EXPECT_EQ(+D[1].prestige, 4);
  EXPECT_EQ(+D[1].money, 1000u - 90);
  EXPECT_TRUE(G[fx.corps1[2]].flags & GF_ACTED);
  ExpectEnded();
}

}  // namespace
