// The seasonal resets of the update and the player's per-phase resets.
#include <gtest/gtest.h>

#include <string>

#include "season_fixture.h"
#include "world/queries.h"

namespace {

// Each test edits the global world tables, calls single phase methods on the walker directly
// instead of stepping the main table, and reads the tables back. Walker overrides none of the
// phases called here, so the real ones run. SetUp rebuilds the world, so each test starts from the
// same clans and castles.
class Resets : public ::testing::Test {
 protected:
  void SetUp() override {
    f = st::season_world();
    st::install_recorders();
  }
  tw::Fixture f;
  st::Walker flow;
};

TEST_F(Resets, LoyaltyDriftsOnlyForRetainersInACorps) {
  struct Case {
    // Draws 0 and 4 add 10, 5 and 9 take 10, and 10 and 99 change nothing. The result stays within
    // 0..200: 195 stops at 200 and 6 at 0.
    uint16_t draw;
    uint8_t loyalty, want;
  } cases[] = {{0, 80, 90}, {4, 195, 200}, {5, 80, 70}, {9, 6, 0}, {10, 80, 80}, {99, 80, 80}};
  const uint16_t retainer = tw::add_general({.loyalty = 80});
  tw::add_corps(2, 2, {retainer});
  const uint16_t idle = tw::add_general({.loyalty = 80});  // no corps
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    // Every other general keeps out of the drift.
    for (BUSYO_DATA& b : B)
      if (&b != &B[retainer]) b.status = b.corps == NONE16 ? b.status : 1;
    B[retainer].status = 0;
    B[retainer].loyalty = c.loyalty;
    // Seeded last, directly before the phase, so that the retainer's draw is the wanted one.
    rnd_seed(tw::seed_for(99, c.draw));
    flow.phase_17();
    EXPECT_EQ(B[retainer].loyalty, c.want);
    EXPECT_EQ(B[idle].loyalty, 80);
  }
}

TEST_F(Resets, CorpsLoseFatigueTargetAndActedMarkEachSeason) {
  GUNDAN_DATA& g = G[f.corps2[0]];
  g.fatigue = 40;
  g.target = 5;
  g.flags = GF_ACTED | GF_SUBMITTED;
  GUNDAN_DATA& free = G[GUNDAN_MAX - 1];
  free.fatigue = 7;  // a free record is left alone
  D[2].mobilised_done = 1;
  // Both steps run before the checks, so the test does not tell which of them clears which field.
  flow.phase_19();
  flow.phase_1e();
  EXPECT_EQ(g.fatigue, 0);
  EXPECT_EQ(g.target, NONE16);
  // Only the acted bit goes; the submitted mark must outlive the season.
  EXPECT_EQ(g.flags, GF_SUBMITTED);
  EXPECT_EQ(free.fatigue, 7);
  EXPECT_EQ(D[2].mobilised_done, 0);
}

// Province 0: the player holds 66 % (castles 0 and 1 of 0..2); province 2
// (castles 6..8) none.
TEST_F(Resets, ArmamentTurnOffersRecruitsByControlKokudakaChanceAndSentiment) {
  // The expected count is koku x share x sentiment x (50 + draw) / 1000000, truncated: 300 x 66 x
  // 80 x 50 gives 79.2, so 79. With 9000, 100 and draw 50 the product is 5940000000, too large for
  // 32 bits.
  struct Case {
    const char* what;
    uint8_t province;
    uint16_t koku;
    uint8_t sentiment;
    uint16_t draw;  // rnd(50)
    uint16_t want;
  } cases[] = {
      {"lowest chance, truncated", 0, 300, 80, 0, 79},
      {"highest chance", 0, 300, 80, 50, 158},
      {"no share, no recruits", 2, 300, 80, 50, 0},
      {"a product beyond 32 bits", 0, 9000, 100, 50, 5940},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    K[c.province].koku = c.koku;
    K[c.province].sentiment = c.sentiment;
    K[c.province].recruit_open = K[c.province].guns_bought = 1;
    K[c.province].gun_level = 7;
    // Draws are made province by province: find the seed whose draw for this
    // province is the wanted one.
    uint32_t seed = 1;
    // The upper bound is inclusive: if rnd(50) could not return 50, this search would never end.
    for (;; ++seed) {
      rnd_seed(seed);
      uint16_t r = 0;
      for (int p = 0; p <= c.province; ++p) r = rnd(50);
      if (r == c.draw) break;
    }
    // The search has used up draws, so the generator is set back before the phase makes its own.
    rnd_seed(seed);
    flow.phase_210();
    EXPECT_EQ(K[c.province].recruits, c.want);
    // Guns are on sale even in province 2, where the player holds no castle.
    EXPECT_EQ(K[c.province].guns_on_sale, 10);
    EXPECT_EQ(K[c.province].recruit_open, 0);
    EXPECT_EQ(K[c.province].guns_bought, 0);
  }
  // Two castles of three, truncated; the wanted counts above rest on this share.
  EXPECT_EQ(sihai_ritu(0, USR), 66);
}

TEST_F(Resets, EachPhaseClearsItsOwnMarks) {
  // Run again before each phase, so that a mark cleared by one phase cannot pass for the work of
  // the next.
  auto mark_everything = [] {
    for (KUNI_DATA& k : K) k.koku_dev_done = k.mine_dev_done = 1;
    for (SIRO_DATA& s : S) s.phase_mark = s.covert_mark = 1;
    for (DAIMYO_DATA& d : D) d.reform_done = d.mobilised_done = d.diplomacy_mark = 1;
    for (GUNDAN_DATA& g : G) g.flags |= GF_ACTED;
  };
  const uint16_t player_castle = 0, other_castle = 2;
  const uint16_t player_corps = f.corps1[0], other_corps = f.corps2[0];

  mark_everything();
  flow.phase_210();
  EXPECT_EQ(S[player_castle].phase_mark + S[player_castle].covert_mark, 0);
  // A sum of 2 means that both marks are still set.
  EXPECT_EQ(S[other_castle].phase_mark + S[other_castle].covert_mark, 2) << "armament: the player's castles only";
  EXPECT_EQ(D[USR].reform_done, 0);
  EXPECT_EQ(D[2].reform_done, 1);
  EXPECT_EQ(G[player_corps].flags & GF_ACTED, 0);
  EXPECT_EQ(G[other_corps].flags & GF_ACTED, GF_ACTED);

  mark_everything();
  flow.phase_310();
  EXPECT_EQ(K[2].koku_dev_done + K[2].mine_dev_done, 0) << "policy: every province";
  EXPECT_EQ(S[other_castle].phase_mark, 0);
  // The covert mark outlasts the policy reset and is cleared only by the operations one below.
  EXPECT_EQ(S[other_castle].covert_mark, 1);
  EXPECT_EQ(D[2].diplomacy_mark, 0);
  EXPECT_EQ(D[2].reform_done, 1);
  EXPECT_EQ(G[player_corps].flags & GF_ACTED, 0);
  EXPECT_EQ(G[other_corps].flags & GF_ACTED, GF_ACTED);

  mark_everything();
  flow.phase_410();
  EXPECT_EQ(S[other_castle].phase_mark + S[other_castle].covert_mark, 0) << "operations: every castle";
  EXPECT_EQ(D[USR].mobilised_done, 0);
  EXPECT_EQ(D[2].mobilised_done, 1);
  EXPECT_EQ(K[2].koku_dev_done, 1);
  EXPECT_EQ(G[player_corps].flags & GF_ACTED, 0);
  // The castles' relation bytes are seen from the player afterwards.
  EXPECT_EQ(S[player_castle].relation, REL_OWN);
  EXPECT_NE(S[other_castle].relation, REL_OWN);
}

}  // namespace
