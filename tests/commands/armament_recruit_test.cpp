// Recruiting and gun purchase: units handed out and taken back on the list,
// the cost in twentieths, the season's first recruiting or purchase in a
// province, and the undo of 中止.
#include <memory>

#include "armament_fixture.h"
#include "commands/check_reasons.h"
#include "flow/command_entries.h"
#include "season/season_tables.h"

namespace {

class Recruiting : public ArmamentTest {
 protected:
  void SetUp() override {
    ArmamentTest::SetUp();
    if (IsSkipped()) return;
    // The season's recruiting already opened here: only the handing out counts.
    K[0].recruit_open = 1;
    K[0].recruits = 30;
    K[0].quality = 100;
    K[0].sentiment = 60;
  }
};

TEST_F(Recruiting, ClicksHandOutAndTakeBackUnitsAndTheMoneyCountsInTwentieths) {
  D[USR].level = 0;
  Start(12);
  ASSERT_NE(List(), nullptr);
  EXPECT_STREQ(MSG_HEAD, COM12_HEAD);
  EXPECT_STREQ(Msg, "募集兵は、300人います。武将に兵を与えて下さい。");
  EXPECT_EQ(LST[kRowRetainer].id, kRetainer);
  Clicks(kRowRetainer, 20);
  EXPECT_EQ(CST1, 10);
  EXPECT_STREQ(List()->Footer2(), "残兵数 100");
  EXPECT_STREQ(List()->Footer1(), " 費用    1");  // twenty units at level 0 cost 1
  Click(kRowRetainer);
  EXPECT_STREQ(List()->Footer1(), " 費用    2");
  EXPECT_EQ(LST[kRowRetainer].amount, 21);
  EXPECT_NE(LST[kRowRetainer].state & LST_CHOSEN, 0);
  // The line shows the soldiers he will have: 30 + 21 units.
  EXPECT_NE(std::string(List()->Line(kRowRetainer)).find(" 510 "), std::string::npos) << List()->Line(kRowRetainer);
  Clicks(kRowRetainer, 21, true);
  EXPECT_EQ(LST[kRowRetainer].amount, 0);
  EXPECT_EQ(LST[kRowRetainer].state & LST_CHOSEN, 0);
  EXPECT_EQ(CST1, 30);
  EXPECT_EQ(CST2, 19);
  EXPECT_STREQ(Msg, COM12_GIVE);
  Click(kRowRetainer, true);  // nothing left to take back
  EXPECT_EQ(CST1, 30);
  Cancel();
  EXPECT_EQ(RunCommandNo, -1);
}

TEST_F(Recruiting, OkChargesTheTwentiethsAndBlendsTheNewcomersIntoTheCorpsMorale) {
  struct Case {
    uint8_t level;
    int units;
    uint32_t money;
  } cases[] = {{0, 1, 1}, {0, 20, 1}, {0, 21, 2}, {4, 4, 1}, {4, 5, 2}, {5, 4, 1}, {5, 5, 2}};
  for (const Case& c : cases) {
    Rebuild();
    D[USR].level = c.level;
    K[0].recruit_open = 1;
    K[0].recruits = 30;
    K[0].quality = 100;
    G[fx.corps1[0]].morale = 80;
    Start(12);
    Clicks(kRowRetainer, c.units);
    Ok();
    EXPECT_EQ(ListPalFlag, 0);
    EXPECT_EQ(uint32_t(D[USR].money), 1000 - c.money) << int(c.level) << " " << c.units;
    EXPECT_EQ(D[USR].cp, 10);  // the season's first recruiting here was paid before
    EXPECT_EQ(B[kRetainer].soldiers, 30 + c.units);
    EXPECT_EQ(K[0].recruits, 30 - c.units);
    EXPECT_TRUE(tw::world_consistent());
  }
  // The last case: 100 units of morale 80 take in 5 of quality 100: 8500 / 105.
  EXPECT_EQ(G[fx.corps1[0]].morale, 80);
  // 20 units into the same corps: (8000 + 2000) / 120.
  Rebuild();
  K[0].recruit_open = 1, K[0].recruits = 30, K[0].quality = 100;
  G[fx.corps1[0]].morale = 80;
  Start(12);
  Clicks(kRowRetainer, 20);
  Ok();
  EXPECT_EQ(G[fx.corps1[0]].morale, 83);
}

TEST_F(Recruiting, RefusalsLeaveTheCountsAlone) {
  struct Case {
    uint16_t soldiers, heisiMax, recruits;
    uint32_t money;
    const char* refusal;  // null: the unit is handed out
  } cases[] = {
      {99, 100, 5, 100, nullptr},
      {100, 100, 5, 100, COM12_YEAR_MAX},
      {499, 500, 5, 100, nullptr},
      {500, 500, 5, 100, COM12_FULL},  // the general's own limit is told first
      {500, 600, 5, 100, COM12_FULL},
      {10, 100, 5, 0, "残金が、足りません"},
  };
  for (const Case& c : cases) {
    B[kLone].soldiers = c.soldiers;
    BUSYO_HEISI_MAX = c.heisiMax;
    K[0].recruits = c.recruits;
    D[USR].money = c.money;
    Start(12);
    std::strcpy(Msg, "");
    Click(kRowLone);
    EXPECT_EQ(LST[kRowLone].amount, c.refusal ? 0 : 1) << c.soldiers;
    EXPECT_EQ(CST1, c.refusal ? c.recruits : c.recruits - 1) << c.soldiers;
    EXPECT_STREQ(Msg, c.refusal ? c.refusal : "") << c.soldiers;
    Cancel();
  }
}

TEST_F(Recruiting, TheLastUnitGoesAndThenNoneAreLeft) {
  K[0].recruits = 1;
  Start(12);
  Click(kRowLone);
  EXPECT_EQ(CST1, 0);
  Click(kRowRetainer);
  EXPECT_STREQ(Msg, COM12_NONE_LEFT);
  EXPECT_EQ(LST[kRowRetainer].amount, 0);
  Ok();
  EXPECT_EQ(K[0].recruits, 0);
  EXPECT_EQ(B[kLone].soldiers, 11);
}

TEST_F(Recruiting, CancelRestoresTheWorldByteForByteWithTheSeasonsFirstRecruiting) {
  K[0].recruit_open = 0;
  K[0].recruits = 40;
  const auto before = std::make_unique<WorldBytes>();
  rnd_force({10});
  Start(12);
  // 30 × 40 / 10 = 120 of the residents' heart, × 60 / 1000 = 7.
  EXPECT_EQ(K[0].sentiment, 53);
  EXPECT_EQ(K[0].koku, 96);
  EXPECT_EQ(K[0].recruit_open, 1);
  EXPECT_EQ(D[USR].cp, 9);
  Clicks(kRowRetainer, 3);
  Clicks(kRowLone, 2);
  Click(kRowLone, true);
  EXPECT_FALSE(*before == WorldBytes());
  Cancel();
  EXPECT_EQ(ListPalFlag, 0);
  EXPECT_TRUE(*before == WorldBytes());
}

TEST_F(Recruiting, TheSeasonsFirstRecruitingCostsTheProvinceAndHoldsTheOfferToTheCeiling) {
  struct Case {
    uint16_t koku, recruits;
    uint16_t extraSoldiers;  // given to a general elsewhere, towards the ceiling
    uint16_t draw;
    uint8_t sentiment;       // afterwards
    uint16_t kokuAfter;
    bool atCeiling;
  } cases[] = {
      {100, 40, 0, 10, 53, 96, false},
      {100, 40, 0, 0, 56, 96, false},  // 20 × 40 / 10 × 60 / 1000 = 4
      {100, 400, 0, 19, 1, 60, false},  // a loss beyond the sentiment leaves 1
      {0, 5, 0, 10, 60, 0, false},      // no kokudaka: no residents to lose heart
      {100, 40, 60000, 10, 53, 96, true},
  };
  for (const Case& c : cases) {
    Rebuild();
    K[0].koku = c.koku;
    K[0].recruits = c.recruits;
    K[0].sentiment = 60;
    K[0].recruit_open = 0;
    B[8].soldiers = c.extraSoldiers;
    rnd_force({c.draw});
    Start(12);
    ASSERT_NE(List(), nullptr) << c.recruits;
    EXPECT_EQ(K[0].sentiment, c.sentiment) << c.recruits;
    EXPECT_EQ(K[0].koku, c.kokuAfter) << c.recruits;
    EXPECT_EQ(D[USR].cp, 9);
    const uint32_t ceiling = daim_heisi_max(USR), soldiers = daim_heisi(USR);
    if (c.atCeiling) {
      ASSERT_GE(soldiers, ceiling);
      EXPECT_EQ(CST1, 1);  // one unit is still offered
    } else if (ceiling - soldiers < c.recruits) {
      EXPECT_EQ(CST1, ceiling - soldiers) << c.recruits;
    } else {
      EXPECT_EQ(CST1, c.recruits);
    }
    EXPECT_EQ(K[0].recruits, CST1);
    Cancel();
  }
}

TEST_F(Recruiting, ASecondGunPurchaseInTheSeasonCostsNothing) {
  K[0].gun_level = 4;  // 6 command points and 30 money a purchase
  K[0].guns_on_sale = 5;
  K[0].guns_bought = 0;
  B[kLone].guns = 8;  // 10 soldiers: room for two
  Start(13);
  EXPECT_STREQ(MSG_HEAD, COM13_HEAD);
  EXPECT_EQ(D[USR].cp, 4);
  EXPECT_EQ(uint32_t(D[USR].money), 970u);
  EXPECT_STREQ(Msg, COM13_GIVE);
  EXPECT_STREQ(List()->Footer2(), "残鉄砲  50");
  Clicks(kRowLone, 2);
  Click(kRowLone);
  EXPECT_STREQ(Msg, COM13_TOO_MANY);
  EXPECT_EQ(LST[kRowLone].amount, 2);
  Ok();
  EXPECT_EQ(B[kLone].guns, 10);
  EXPECT_EQ(K[0].guns_on_sale, 3);
  EXPECT_EQ(uint32_t(D[USR].money), 970u);  // handing guns out is free
  // The same season again: the guns left, nothing charged.
  Start(13);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(CST1, 3);
  EXPECT_EQ(D[USR].cp, 4);
  EXPECT_EQ(uint32_t(D[USR].money), 970u);
  Clicks(kRowRetainer, 3);
  Click(kRowRetainer);
  EXPECT_STREQ(Msg, COM13_NONE_LEFT);
  Ok();
  EXPECT_EQ(B[kRetainer].guns, 3);
  EXPECT_EQ(K[0].guns_on_sale, 0);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Recruiting, CancelledGunPurchaseGivesTheFirstPaymentBack) {
  K[0].gun_level = 4;
  K[0].guns_on_sale = 5;
  const auto before = std::make_unique<WorldBytes>();
  Start(13);
  Clicks(kRowRetainer, 2);
  Cancel();
  EXPECT_TRUE(*before == WorldBytes());
  EXPECT_EQ(RunCommandNo, -1);
}

}  // namespace
