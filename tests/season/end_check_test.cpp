// The game-end checks and the court's regents on small worlds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "season/game_end.h"
#include "season_fixture.h"
#include "ui/message.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// Stands in for the flow's endings, screen changes and question, so that end_check runs without a
// window. It records what was asked for and answers the question with goOn.
struct Ender : st::Flow {
  std::vector<int> modes;
  std::vector<std::string> screen;
  bool goOn = true;
  void RunEnding(int mode) override { modes.push_back(mode); }
  void CloseGameScreen() override { screen.push_back("close"); }
  void ShowGameScreen(bool show) override { screen.push_back(show ? "show" : "hide"); }
  bool AskGoOn() override {
    screen.push_back("ask");
    return goOn;
  }
};

class EndCheck : public ::testing::Test {
 protected:
  // Tests with several rows call this again before each row, so it rebuilds the world and also
  // empties the flow's records. It does not reset goOn.
  void SetUp() override {
    f = tw::build_fixture();
    st::install_recorders();
    // 1 means the game is running; an ending that closes the game sets both flags to 0.
    GAME_END = 1;
    SYSTEM_END = 1;
    NENDO = 1560;
    NENDO_END = 1600;
    KISETU = 0;
    NINMEI = 0;
    flow.modes.clear();
    flow.screen.clear();
    // Far from the code of the season loop's start: a reset shows as code 0 next.
    flow.Sequencer().Reset();
    flow.Sequencer().JumpNext(STEP_END_CHECK);
  }
  // The clan holds the capital's province with wealth and rank for the regency.
  void MakeGreat(uint8_t clan) {
    // castle_last belongs to the province, so the loop includes it. Every castle must change
    // hands, as losing a single one already costs the regency.
    for (uint16_t s = K[CAPITAL_PROVINCE].castle_first; s <= K[CAPITAL_PROVINCE].castle_last; ++s) tw::own(s, clan);
    K[CAPITAL_PROVINCE].koku = 12000;
    D[clan].prestige = 18;
    D[clan].level = 5;
  }
  bool AnyMessageHas(const std::string& part) const {
    for (const std::string& m : st::messages())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  tw::Fixture f;
  Ender flow;
};

// MakeGreat meets the conditions and each row then changes one thing. Prestige 18 and clan level 5
// are the least that pass, as 17 and 4 fail.
TEST_F(EndCheck, TheRegentTestAsksForTheCapitalRankWealthAndThreeTimesAnyRival) {
  struct Case {
    const char* name;
    void (*change)();
    bool regent;
  } cases[] = {
      {"all met", [] {}, true},
      {"prestige 17", [] { D[1].prestige = 17; }, false},
      {"clan level 4", [] { D[1].level = 4; }, false},
      {"capital lost", [] { tw::own(K[CAPITAL_PROVINCE].castle_first, 2); }, false},
      {"a castle may reach 30 but none has",
       [] {
         // The castle condition applies only when some castle can reach level 30; then one must
         // have got there. Level 29 blocks the regency and 30 allows it.
         S[0].level_max = 30;
         S[0].level = 29;
       },
       false},
      {"a castle reached 30",
       [] {
         S[0].level_max = 30;
         S[0].level = 30;
       },
       true},
      {"too poor", [] { K[CAPITAL_PROVINCE].koku = 10000; }, false},
      {"a rival a third as rich",
       [] {
         tw::own(K[34].castle_first, 3);
         K[34].koku = 5000;
       },
       false},
      {"that rival a vassal",
       [] {
         tw::own(K[34].castle_first, 3);
         K[34].koku = 5000;
         // Castle and wealth are the same as in the row before; only the vassalage differs, so a
         // vassal does not count as a rival.
         tw::make_vassal(1, 3);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MakeGreat(1);
    // The change must follow MakeGreat, which would otherwise overwrite the very value the row
    // spoils.
    c.change();
    EXPECT_EQ(kanpaku_ok(1), c.regent);
  }
}

TEST_F(EndCheck, APlayerWithoutCorpsIsDestroyedEvenWithCastlesLeft) {
  // Only the corps list is emptied. The castles stay, so the fall cannot come from having lost
  // them.
  for (uint16_t& e : D[1].corps) e = NONE16;
  flow.end_check();
  EXPECT_EQ(flow.modes, std::vector<int>{ENDING_FALL});
  // Four bytes are the two kanji of the clan's name, with which the message starts.
  EXPECT_EQ(std::string(MBUFF).substr(0, 4), "青木");
  EXPECT_NE(std::string(MBUFF).find("家は、滅亡しました"), std::string::npos);
  EXPECT_EQ(GAME_END, 0);
  EXPECT_EQ(SYSTEM_END, 0);
  EXPECT_EQ(flow.EndingShown(), 0) << "cleared once the game is closed";
  EXPECT_EQ(flow.Sequencer().GetNext(), STEP_SYSTEM_INIT) << "back to system start";
}

TEST_F(EndCheck, AfterAnEndingTheMainTableStartsAgainAtSystemStart) {
  for (uint16_t& e : D[1].corps) e = NONE16;
  ASSERT_EQ(flow.Sequencer().GetNext(), STEP_END_CHECK);
  // Here the check is reached through the main table by the step set in SetUp, not called
  // directly, so the closing after the ending is covered too.
  flow.BranchMainCommand();
  EXPECT_EQ(flow.modes, std::vector<int>{ENDING_FALL});
  EXPECT_EQ(flow.Sequencer().GetNext(), STEP_SYSTEM_INIT);
  EXPECT_EQ(flow.screen, (std::vector<std::string>{"close", "close"})) << "closed for the ending and after it";
}

TEST_F(EndCheck, UnificationCountsTheVassalsCastlesAndOneUnownedCastlePreventsIt) {
  for (bool gap : {false, true}) {
    SCOPED_TRACE(gap);
    SetUp();
    tw::make_vassal(1, 3);
    // No castle is left without an owner: every seventh goes to the vassal and the others to clan
    // 1, so neither holds them all alone.
    for (uint16_t s = 0; s < SIRO_MAX; ++s) tw::own(s, s % 7 == 0 ? 3 : 1);
    if (gap) tw::own(100, NONE8);
    MakeGreat(1);  // the regent offer would be due too
    flow.end_check();
    // Both endings are due when there is no gap, and only unification is shown, so it takes
    // precedence. With the gap the regency comes instead, and as goOn is true the game continues.
    EXPECT_EQ(flow.modes, gap ? std::vector<int>{ENDING_KANPAKU} : std::vector<int>{ENDING_UNIFY});
    EXPECT_EQ(GAME_END, gap ? 1 : 0);
  }
}

// With the end at 1600, winter 1599 is the first season that ends the game; autumn 1599 and winter
// 1598 do not. Later years end it only in winter too, as spring 1600 passes and winter 1600 does
// not.
TEST_F(EndCheck, TimeRunsOutAfterTheWinterOfTheYearBeforeTheLast) {
  struct Case {
    uint8_t season;
    int year_from_end;
    bool over;
  } cases[] = {{3, -1, true}, {3, -2, false}, {2, -1, false}, {0, 0, false}, {3, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.season * 10 + c.year_from_end);
    SetUp();
    KISETU = c.season;
    NENDO = uint16_t(NENDO_END + c.year_from_end);
    flow.end_check();
    EXPECT_EQ(flow.modes, c.over ? std::vector<int>{ENDING_TIMEUP} : std::vector<int>{});
    EXPECT_EQ(GAME_END, c.over ? 0 : 1);
  }
}

TEST_F(EndCheck, ThePlayerMadeRegentMayPlayOnAndIsNeverAskedAgain) {
  MakeGreat(1);
  flow.goOn = true;
  flow.end_check();
  EXPECT_EQ(flow.modes, std::vector<int>{ENDING_KANPAKU});
  // The screen is hidden for the ending and shown again before the question is asked.
  EXPECT_EQ(flow.screen, (std::vector<std::string>{"hide", "show", "ask"}));
  EXPECT_EQ(D[1].title, TITLE_KANPAKU);
  EXPECT_EQ(NINMEI, 1);
  EXPECT_EQ(GAME_END, 1);
  EXPECT_TRUE(AnyMessageHas("朝廷から特別な使者が来ました"));
  // The conditions still hold on this second call, yet no ending is added: the title and NINMEI
  // were set by the first.
  flow.end_check();
  EXPECT_EQ(flow.modes, std::vector<int>{ENDING_KANPAKU});
}

TEST_F(EndCheck, ThePlayerWhoStopsAsRegentSeesTheHistory) {
  MakeGreat(1);
  flow.goOn = false;
  flow.end_check();
  // Declining adds the history after the regent ending and ends the game, while NINMEI stays set.
  EXPECT_EQ(flow.modes, (std::vector<int>{ENDING_KANPAKU, ENDING_HISTORY}));
  EXPECT_EQ(GAME_END, 0);
  EXPECT_EQ(NINMEI, 1);
}

TEST_F(EndCheck, AComputerClanWithACourtTitleBecomesRegent) {
  for (uint8_t title : {uint8_t(10), uint8_t(NONE8)}) {
    SCOPED_TRACE(int(title));
    SetUp();
    MakeGreat(2);
    D[2].title = title;
    flow.end_check();
    // A clan with no title at all is passed over without a message, however great it is; title 10
    // is replaced.
    EXPECT_EQ(D[2].title, title == NONE8 ? NONE8 : TITLE_KANPAKU);
    EXPECT_EQ(AnyMessageHas("は関白となりました"), title != NONE8);
    // A computer clan's regency is only announced; no ending plays for it.
    EXPECT_TRUE(flow.modes.empty());
  }
}

TEST_F(EndCheck, ARegentRetiresOnlyRichEnoughAndOnceNoSpecialBandIsLeft) {
  struct Case {
    const char* name;
    uint16_t koku;
    uint8_t band_status;  // 0: no band
    uint8_t title;
  } cases[] = {
      {"rich", 20000, 0, TITLE_TAIKOU},
      {"not rich enough", 15000, 0, TITLE_KANPAKU},
      {"a special band left", 20000, 2, TITLE_KANPAKU},
      {"a dormant band left", 20000, 9, TITLE_KANPAKU},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MakeGreat(2);
    K[CAPITAL_PROVINCE].koku = c.koku;
    D[2].title = TITLE_KANPAKU;
    // One member of the independent corps is enough to block retirement, whether his status is 2
    // or the dormant 9. Zero leaves the fixture as built.
    if (c.band_status) B[G[f.indep].members[0]].status = c.band_status;
    flow.end_check();
    EXPECT_EQ(D[2].title, c.title);
  }
}

TEST_F(EndCheck, NothingHappensOnceTheGameHasEnded) {
  for (uint16_t& e : D[1].corps) e = NONE16;
  // The empty corps list would bring the fall, so an empty record shows that a finished game is
  // not checked at all.
  GAME_END = 0;
  flow.end_check();
  EXPECT_TRUE(flow.modes.empty());
}

}  // namespace
