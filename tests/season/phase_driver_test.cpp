// The season loop walked on the real main step table: a year of seasons, the
// turn order, the resume after a load and the clans that cannot act.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "season_fixture.h"
#include "ui/message.h"
#include "world/queries.h"

namespace {

using st::PlannerCall;

class Seasons : public ::testing::Test {
 protected:
  void SetUp() override {
    f = st::season_world();
    st::install_recorders();
    flow.Begin();
  }
  // Planner calls of one phase.
  std::vector<int> ActsOf(int phase) const {
    std::vector<int> out;
    for (const PlannerCall& a : flow.acts)
      if (a.first == phase) out.push_back(a.second);
    return out;
  }
  tw::Fixture f;
  st::Walker flow;
};

TEST_F(Seasons, AYearOfSeasonsRunsEveryPhaseAndAdvancesTheCalendar) {
  NENDO = 1569;
  KISETU = 3;
  NENGO = 7;
  NENGO_NENDO = 12;
  for (int season = 0; season < 4; ++season) {
    SCOPED_TRACE(season);
    for (uint8_t phase : {2, 3, 4}) {
      ASSERT_TRUE(flow.RunToTurn());
      EXPECT_EQ(PHASE, phase);
      EXPECT_EQ(DAIMYO, USR);
      // The turn holds the table on its entry for as long as it lasts.
      const uint32_t held = flow.Next();
      for (int i = 0; i < 5; ++i) flow.BranchMainCommand();
      EXPECT_EQ(flow.Next(), held);
      PHASE_END = 0;
    }
    ASSERT_TRUE(flow.RunTo(STEP_UPDATE));
    EXPECT_EQ(PHASE, 6);
  }
  flow.BranchMainCommand();
  EXPECT_EQ(NENDO, 1570);
  EXPECT_EQ(KISETU, 3);
  EXPECT_EQ(NENGO, 8);
  EXPECT_EQ(NENGO_NENDO, 1);
  std::vector<std::string> calendar;
  for (const std::string& m : st::messages())
    if (m.find("になりました") != std::string::npos && m.find("年") != std::string::npos) calendar.push_back(m);
  const std::vector<std::string> want = {"１５７０年春になりました", "１５７０年夏になりました",
                                         "年号が変わり、［元亀］になりました", "１５７０年秋になりました",
                                         "１５７０年冬になりました"};
  EXPECT_EQ(calendar, want);
  // Clans 2 and 3 planned in every phase of every season (in the season's
  // shuffled order); the armament preparation ran once a season.
  for (int phase : {2, 3, 4}) {
    std::vector<int> acts = ActsOf(phase);
    std::sort(acts.begin(), acts.end());
    EXPECT_EQ(acts, (std::vector<int>{2, 2, 2, 2, 3, 3, 3, 3}));
  }
  EXPECT_EQ(flow.preparations, 4);
}

TEST_F(Seasons, UpdateRunsItsStepsThenTheArmamentMusicFollowsTheClanLevel) {
  flow.at_update_end = [] { st::turn_order({2, 3, 1}); };
  ASSERT_TRUE(flow.RunToTurn());
  // The update's music, then the armament music of the player's level (2);
  // a seasonal event's music and the update's music after it left aside.
  std::vector<std::string> music;
  for (const std::string& s : st::shown) {
    if (s.rfind("music", 0) != 0) continue;
    if (!music.empty() && (music.back() == "music 12" || music.back() == "music 13")) {
      music.pop_back();
      continue;
    }
    music.push_back(s);
  }
  EXPECT_EQ(music, (std::vector<std::string>{"music 1", "music 4"}));
  EXPECT_EQ(DATA_LOAD, 1);
  EXPECT_EQ(PHASE_END, 1);
  // The turn starts on the province of the head's corps.
  EXPECT_EQ(KUNI_CSR0, siro_to_kuni(G[B[D[USR].head].corps].castle));
  // The thinking message of a computer clan comes with its map colouring.
  const auto think = std::find_if(st::shown.begin(), st::shown.end(),
                                  [](const std::string& s) { return s.find("家の軍備思考中") != std::string::npos; });
  ASSERT_NE(think, st::shown.end());
  EXPECT_TRUE((think + 1)->rfind("color ", 0) == 0 && (think + 1)->back() == '1') << *(think + 1);
}

TEST_F(Seasons, UpdateSetsUpFirstThenTheCalendarThenTheCapOfTheNewYear) {
  NENDO = 1540;
  KISETU = 3;
  std::strcpy(MSG_HEAD, "heading");
  ASSERT_TRUE(flow.RunToTurn());
  EXPECT_EQ(BUSYO_HEISI_MAX, 105);
  EXPECT_STREQ(MSG_HEAD, "");
  const std::vector<std::string> opening(st::shown.begin(), st::shown.begin() + 5);
  EXPECT_EQ(opening, (std::vector<std::string>{"music 1", "senryaku", "color 1 3", "fx 12", "msg １５４１年春になりました"}));
  // The player's turn: the line cleared, the palettes refreshed, the commands opened.
  const std::vector<std::string> turn(st::shown.end() - 3, st::shown.end());
  EXPECT_EQ(turn, (std::vector<std::string>{"msg ", "senryaku", "open"}));
  PHASE_END = 0;
  flow.BranchMainCommand();
  flow.BranchMainCommand();
  EXPECT_EQ(st::shown.back(), "close");
}

TEST_F(Seasons, TurnOrderDecidesWhoActsBeforeThePlayer) {
  // Overlord 3 ahead of its vassal 2, the player between clans 3 and 2.
  tw::make_vassal(3, 2);
  st::turn_order({3, 1, 2});
  flow.BeginAtArmament();
  ASSERT_TRUE(flow.RunToTurn());
  EXPECT_EQ(ActsOf(2), std::vector<int>{3});
  PHASE_END = 0;
  ASSERT_TRUE(flow.RunToTurn());
  EXPECT_EQ(ActsOf(2), (std::vector<int>{3, 2}));
  EXPECT_EQ(ActsOf(3), std::vector<int>{3});
}

TEST_F(Seasons, ShufflePutsEveryOverlordAheadOfItsVassals) {
  tw::make_vassal(3, 2);
  tw::make_vassal(3, USR);
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    SCOPED_TRACE(seed);
    rnd_seed(seed);
    flow.phase_1i();
    auto at = [](int clan) { return std::find(DAIM_JUN, DAIM_JUN + DAIMYO_MAX, clan) - DAIM_JUN; };
    EXPECT_LT(at(3), at(2));
    EXPECT_LT(at(3), at(USR));
    std::vector<uint8_t> sorted(DAIM_JUN, DAIM_JUN + DAIMYO_MAX);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < DAIMYO_MAX; ++i) ASSERT_EQ(sorted[i], i) << "the order lost a clan";
  }
}

// A game saved in the player's turn of phase 2, 3 or 4 comes back with PHASE
// one less, DATA_LOAD 0 and DAIMYO the player.
TEST_F(Seasons, LoadedGameResumesInItsOwnPhaseAtThePlayer) {
  struct Case {
    uint8_t stored;
    const char* what;
  } cases[] = {{1, "armament"}, {2, "policy"}, {3, "operations"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f = st::season_world();
    st::install_recorders();
    st::Walker w;
    w.Begin();
    // Clan 2 had its turn before the save, clan 3 has it after.
    st::turn_order({2, 1, 3});
    PHASE = c.stored;
    DATA_LOAD = 0;
    DAIMYO = USR;
    const uint16_t year = NENDO;
    // Marks of the interrupted turn.
    K[0].recruit_open = 1;
    K[0].koku_dev_done = 1;
    S[0].phase_mark = 1;
    ASSERT_TRUE(w.RunToTurn());
    EXPECT_EQ(PHASE, c.stored + 1);
    EXPECT_EQ(NENDO, year);
    for (const std::string& m : st::messages()) EXPECT_EQ(m.find("になりました"), std::string::npos) << "no update";
    EXPECT_TRUE(w.acts.empty()) << "no clan acts before the player";
    EXPECT_EQ(w.preparations, c.stored == 1 ? 1 : 0);
    EXPECT_EQ(K[0].recruit_open, 1);
    EXPECT_EQ(K[0].koku_dev_done, 1);
    EXPECT_EQ(S[0].phase_mark, 1);
    EXPECT_EQ(DATA_LOAD, 1);
    PHASE_END = 0;
    // The clan after the player, then every clan in the later phases.
    ASSERT_TRUE(w.RunTo(STEP_UPDATE));
    std::vector<PlannerCall> want = {{c.stored + 1, 3}};
    for (int phase = c.stored + 2; phase <= 4; ++phase) {
      want.push_back({phase, 2});
      want.push_back({phase, 3});
    }
    EXPECT_EQ(w.acts, want);
    // The next season runs in full.
    ASSERT_TRUE(w.RunToTurn());
    EXPECT_EQ(PHASE, 2);
    EXPECT_EQ(KISETU, 1);
    EXPECT_EQ(K[0].recruit_open, 0) << "a new turn clears the marks";
  }
}

TEST_F(Seasons, ClanWhoseHeadLeadsNoCorpsSitsOutEveryPhaseButKeepsItsPlace) {
  B[D[3].head].corps = NONE16;
  ASSERT_TRUE(flow.RunTo(STEP_END_CHECK));
  for (int phase : {2, 3, 4}) EXPECT_EQ(ActsOf(phase), std::vector<int>{2});
  for (const std::string& s : st::shown) EXPECT_NE(s, "color 3 1");
}

TEST_F(Seasons, PlayerWhoseHeadLeadsNoCorpsStillGetsTheTurn) {
  const uint16_t head = D[USR].head;
  B[head].corps = NONE16;
  KUNI_CSR0 = 200;
  ASSERT_TRUE(flow.RunToTurn());
  EXPECT_EQ(DAIMYO, USR);
  // The province of the clan's first castle.
  EXPECT_EQ(KUNI_CSR0, siro_to_kuni(0));
}

TEST_F(Seasons, PlayerClanThatFellSitsOutAndTheSeasonGoesOn) {
  // The update strips the clan of its head (its fall is settled at the end check).
  flow.at_update_end = [] {
    D[USR].head = NONE16;
    st::turn_order({2, 3});
  };
  ASSERT_FALSE(flow.RunToTurn(3000, STEP_END_CHECK));
  for (int phase : {2, 3, 4}) EXPECT_EQ(ActsOf(phase), (std::vector<int>{2, 3}));
  EXPECT_EQ(flow.Next(), STEP_END_CHECK);
}

TEST_F(Seasons, LoadedGameOfAFallenClanRunsTheOthers) {
  PHASE = 2;
  DATA_LOAD = 0;
  D[USR].head = NONE16;
  ASSERT_FALSE(flow.RunToTurn(3000, STEP_END_CHECK));
  EXPECT_EQ(ActsOf(3), (std::vector<int>{2, 3}));
  EXPECT_EQ(ActsOf(4), (std::vector<int>{2, 3}));
}

TEST_F(Seasons, EndedGamePassesEveryPhaseWithoutTouchingPhase) {
  GAME_END = 0;
  PHASE = 1;
  // From the armament's consistency check on.
  flow.Sequencer().JumpNext(STEP_ARMAMENT);
  ASSERT_FALSE(flow.RunToTurn(200, STEP_END_CHECK));
  EXPECT_EQ(PHASE, 1);
  EXPECT_TRUE(flow.acts.empty());
}

TEST_F(Seasons, GameEndedDuringAPhaseStopsChoosingClans) {
  // Clan 2 ends the game while it plans its armament.
  flow.on_plan = [] { GAME_END = 2; };
  st::turn_order({2, 3, 1});
  flow.BeginAtArmament();
  ASSERT_FALSE(flow.RunToTurn(3000, STEP_END_CHECK));
  EXPECT_EQ(flow.acts, (std::vector<PlannerCall>{{2, 2}}));
}

}  // namespace
