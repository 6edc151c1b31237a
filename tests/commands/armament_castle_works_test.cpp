// The mobilisation reforms and the works on the castles of the current
// province: their costs, their refusals and what OK changes.
#include <memory>

#include "armament_fixture.h"
#include "commands/check_reasons.h"
#include "flow/command_entries.h"

namespace {

using CastleWorks = ArmamentTest;

// Castle list of province 0: the player's castles 0 and 1.
constexpr uint16_t kWorksRowFirst = 0, kWorksRowSecond = 1;

// Each further level costs half of E more: 15 and 15 × 3 / 2 = 22 on castle 0, then 10, 15 and 20
// on castle 1, in all 37 + 45 = 82. The command point is charged once for a castle, and right
// clicks take back the dearest level first.
TEST_F(CastleWorks, LevelsCostMoreEachAndACastleOneCommandPoint) {
  S[0].level = 2, S[0].level_max = 4, S[0].defence = 3;  // E = 15
  S[1].level = 0, S[1].level_max = 9, S[1].defence = 0;  // E = 10
  const auto before = std::make_unique<WorldBytes>();
  Start(24);
  EXPECT_STREQ(MSG_HEAD, COM24_HEAD);
  EXPECT_STREQ(Msg, COM24_PROMPT);
  Click(kWorksRowFirst);
  EXPECT_EQ(CST1, 15);
  EXPECT_EQ(CST2, 1);
  Click(kWorksRowFirst);
  EXPECT_EQ(CST1, 37);  // and 22
  EXPECT_EQ(CST2, 1);   // more levels on a chosen castle need no point
  // Level 2 and two chosen levels already make the maximum of 4.
  Click(kWorksRowFirst);
  EXPECT_STREQ(Msg, COM24_MAX);
  Clicks(kWorksRowSecond, 3);  // 10, 15, 20
  EXPECT_EQ(CST1, 82);
  EXPECT_EQ(CST2, 2);
  // The maximum of 9 is not reached yet; the limit met here is three levels in one command.
  Click(kWorksRowSecond);
  EXPECT_STREQ(Msg, COM24_THREE);
  EXPECT_STREQ(List()->Footer2(), "        82");
  Click(kWorksRowSecond, true);  // the third level back: 20
  EXPECT_EQ(CST1, 62);
  Clicks(kWorksRowSecond, 2, true);
  EXPECT_EQ(CST2, 1);
  Click(kWorksRowSecond, true);  // nothing left there
  EXPECT_EQ(CST1, 37);
  EXPECT_TRUE(*before == WorldBytes());  // nothing changes before OK
  // One level of 10 on top of the 37 makes the 47 paid at OK, with one point for each castle.
  Click(kWorksRowSecond);
  Ok();
  EXPECT_EQ(S[0].level, 4);
  EXPECT_EQ(S[1].level, 1);
  EXPECT_EQ(S[0].phase_mark, 1);
  EXPECT_EQ(S[1].phase_mark, 1);
  EXPECT_EQ(uint32_t(D[USR].money), 1000u - 47u);
  EXPECT_EQ(D[USR].cp, 8);
  EXPECT_EQ(RunCommandNo, -1);
  // Done for this season.
  Start(24);
  Click(kWorksRowFirst);
  EXPECT_STREQ(Msg, COM24_DONE_ALREADY);
  Cancel();
  EXPECT_EQ(S[0].level, 4);
}

TEST_F(CastleWorks, WorksRefusedForWantOfMoneyOrCommandPoints) {
  S[0].level = 2, S[0].level_max = 4, S[0].defence = 3;
  S[1].level = 0, S[1].level_max = 9, S[1].defence = 0;
  D[USR].money = 36;
  D[USR].cp = 1;
  Start(24);
  Click(kWorksRowFirst);
  Click(kWorksRowFirst);  // 37 > 36
  EXPECT_STREQ(Msg, "残金が、足りません");
  EXPECT_EQ(CST1, 15);
  // Another 10 would still fit into the 36, so it is the missing second point that refuses castle
  // 1.
  Click(kWorksRowSecond);
  EXPECT_STREQ(Msg, "ＣＰが、足りません");
  EXPECT_EQ(CST2, 1);
  Cancel();
  EXPECT_EQ(S[0].level, 2);
  EXPECT_EQ(uint32_t(D[USR].money), 36u);
}

// The price depends on level and defence and does not shrink with the room left: castle 0 pays 15
// for the 5 that bring it to 100, castle 1 pays 6 for a full 10.
TEST_F(CastleWorks, ProvisionsRiseByTenOrToTheFull) {
  D[USR].level = 2;
  S[0].level = 2, S[0].defence = 3, S[0].provisions = 95;  // (2 + 3) × 3 = 15
  S[1].level = 1, S[1].defence = 1, S[1].provisions = 50;  // 6
  Start(25);
  EXPECT_STREQ(MSG_HEAD, COM25_HEAD);
  Click(kWorksRowFirst);
  EXPECT_EQ(LST[kWorksRowFirst].aux, 5);
  Click(kWorksRowFirst);
  EXPECT_STREQ(Msg, COM25_TEN);
  Click(kWorksRowSecond);
  EXPECT_EQ(LST[kWorksRowSecond].aux, 10);
  EXPECT_EQ(CST1, 21);
  EXPECT_EQ(CST2, 2);
  Click(kWorksRowSecond, true);
  EXPECT_EQ(CST1, 15);
  Click(kWorksRowSecond, true);  // nothing to take back
  EXPECT_EQ(CST2, 1);
  Click(kWorksRowSecond);
  Ok();
  EXPECT_EQ(S[0].provisions, 100);
  EXPECT_EQ(S[1].provisions, 60);
  EXPECT_EQ(S[0].covert_mark, 1);
  EXPECT_EQ(uint32_t(D[USR].money), 1000u - 21u);
  EXPECT_EQ(D[USR].cp, 8);
  Start(25);
  Click(kWorksRowFirst);
  EXPECT_STREQ(Msg, COM25_DONE_ALREADY);
  Cancel();
  // With the mark cleared, castle 0 is refused for its full provisions instead, so both checks are
  // seen apart.
  S[0].covert_mark = 0;
  Start(25);
  Click(kWorksRowFirst);
  EXPECT_STREQ(Msg, COM25_MAX);
  Cancel();
  EXPECT_EQ(uint32_t(D[USR].money), 979u);
}

// Command 20 adds reform_step to the rate for 5 points and 21 takes it off for 2, within 0 to 100.
// Unchecked, 90 + 200 = 290 would become 34 in a byte. Declining costs nothing but still ends the
// command.
TEST_F(CastleWorks, ReformsMoveTheMobilisationRate) {
  struct Case {
    uint8_t command, rate, step;
    bool yes;
    uint8_t after, cp;
    const char* said;
  } cases[] = {
      {20, 95, 10, true, 100, 5, "動員率が、100％に上がりました"},
      {20, 50, 10, true, 60, 5, "動員率が、 60％に上がりました"},
      {20, 90, 200, true, 100, 5, "動員率が、100％に上がりました"},  // the sum is held to 100, never wrapped
      {20, 50, 10, false, 50, 10, nullptr},
      {21, 5, 10, true, 0, 8, "動員率が、  0％に下がりました"},
      {21, 45, 10, true, 35, 8, "動員率が、 35％に下がりました"},
      {21, 45, 10, false, 45, 10, nullptr},
  };
  for (const Case& c : cases) {
    D[USR].cp = 10;
    D[USR].mobil_rate = c.rate;
    D[USR].reform_step = c.step;
    D[USR].reform_done = 0;
    std::string said;
    // Queued before Start, because the question comes up while the command is being started.
    AnswerNext(c.yes);
    if (c.yes) driver.Then([&said] { said = Msg; });  // during the pause that follows
    Start(c.command);
    EXPECT_EQ(Asked, c.command == 20 ? COM20_ASK : COM21_ASK);
    EXPECT_EQ(D[USR].mobil_rate, c.after) << int(c.command) << " " << int(c.rate);
    EXPECT_EQ(D[USR].cp, c.cp);
    EXPECT_EQ(D[USR].reform_done, c.yes ? 1 : 0);
    // A declined case has a null text, which must not reach the string comparison.
    EXPECT_EQ(said, c.said ? c.said : "");
    EXPECT_EQ(RunCommandNo, -1);  // ended whatever the answer
  }
  EXPECT_STREQ(MSG_HEAD, "");  // the heading goes with the command
}

TEST_F(CastleWorks, TheArmamentButtonsFollowTheirChecks) {
  PHASE = 2;
  D[USR].reform_step = 10;
  S[0].level_max = 9;
  com_win_put();
  for (int n : {12, 13, 17, 18, 19, 20, 21, 24, 25}) EXPECT_NE(command_set().entry[n], nullptr) << n;
  EXPECT_EQ(COM_CHK[17], 0);
  EXPECT_EQ(COM_CHK[20], 0);
  EXPECT_EQ(COM_CHK[24], 0);
  // This list leaves out 13, so nothing is settled here about its check without command points.
  D[USR].cp = 0;
  com_win_put();
  for (int n : {12, 17, 18, 19, 20, 21, 24, 25}) EXPECT_EQ(COM_CHK[n], 1) << n;
}

}  // namespace
