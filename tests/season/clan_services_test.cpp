// The heir list, merit, castle count and ambition shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "season/clan_services.h"
#include "support/test_world.h"
#include "world/queries.h"

namespace {

class ClanServices : public ::testing::Test {
 protected:
  // The comma runs blank_world first and drops its result; only the fixture built after it is
  // kept.
  void SetUp() override { f = (tw::blank_world(), tw::build_fixture()); }
  // Slots past the given heirs are filled with NONE16, so nothing of the fixture's own list
  // remains.
  void SetHeirs(std::vector<uint16_t> heirs) {
    for (int i = 0; i < HEIRS_MAX; ++i) D[2].heirs[i] = i < int(heirs.size()) ? heirs[i] : NONE16;
  }
  std::vector<uint16_t> Heirs() const { return {D[2].heirs, D[2].heirs + HEIRS_MAX}; }
  tw::Fixture f;
};

// The place is the slot number, gaps included: 9 is found at 2 although slot 1 is empty. General 7
// stands in slots 0 and 3, and the first one counts. An unknown general or no clan gives NONE16.
TEST_F(ClanServices, HeirPlaceIsTheFirstMatchOrNone) {
  SetHeirs({7, NONE16, 9, 7});
  EXPECT_EQ(yotugi_no(2, 7), 0);
  EXPECT_EQ(yotugi_no(2, 9), 2);
  EXPECT_EQ(yotugi_no(2, 8), NONE16);
  EXPECT_EQ(yotugi_no(NONE8, 7), NONE16);
}

TEST_F(ClanServices, PackingTheHeirListKeepsTheOrder) {
  const uint16_t N = NONE16;
  struct Case {
    std::vector<uint16_t> before, after;
  } cases[] = {
      {{N, 5, N, 6, N, 7}, {5, 6, 7, N, N, N}},
      {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {{N, N, N, N, N, 9}, {9, N, N, N, N, N}},
      {{}, {N, N, N, N, N, N}},
  };
  for (const Case& c : cases) {
    SetHeirs(c.before);
    yotugi_shift(2);
    EXPECT_EQ(Heirs(), c.after);
  }
  yotugi_shift(NONE8);  // names no clan: nothing to do, nothing touched
}

// The weights are war 1, intelligence 2 and politics 3, each on the ability divided by ten and
// cut. Three times 59 gives 5 + 10 + 15 = 30, where dividing the weighted sum at the end would
// give 35. The second general gives 20 + 0 + 3 = 23, which tells the three weights apart.
TEST_F(ClanServices, MeritTruncatesEachAbilityFirst) {
  const uint16_t g = tw::add_general({.war = 59, .intel = 59, .politics = 59});
  const uint16_t h = tw::add_general({.war = 200, .intel = 9, .politics = 10});
  EXPECT_EQ(busyo_merit(g), 5 * 2 + 5 * 3 + 5);
  EXPECT_EQ(busyo_merit(h), 0 * 2 + 1 * 3 + 20);
  EXPECT_EQ(busyo_merit(NONE16), 0);
}

TEST_F(ClanServices, CastleCountOfEachClan) {
  EXPECT_EQ(all_daim_siro(1), 3);
  EXPECT_EQ(all_daim_siro(2), 3);
  EXPECT_EQ(all_daim_siro(3), 2);
  EXPECT_EQ(all_daim_siro(4), 0);
}

TEST_F(ClanServices, AmbitionShuffleKeepsTheHomeAndTheSameThreeProvinces) {
  uint8_t* aims = D[2].aims;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    aims[0] = 40, aims[1] = 10, aims[2] = 20, aims[3] = 30;
    rnd_seed(seed);
    yabou_change(2);
    EXPECT_EQ(aims[0], 40);
    // The order is left to chance, so the three are sorted before comparing; a lost or doubled
    // province would still show.
    std::vector<uint8_t> three(aims + 1, aims + 4);
    std::sort(three.begin(), three.end());
    EXPECT_EQ(three, (std::vector<uint8_t>{10, 20, 30}));
    // Three draws exactly.
    rnd_seed(seed);
    for (int i = 0; i < 3; ++i) rnd(2);
    const uint32_t after_three = rnd_state();
    // The same seed again, now on aims already shuffled. Only the generator's state is compared,
    // so their order does not matter.
    rnd_seed(seed);
    yabou_change(2);
    EXPECT_EQ(rnd_state(), after_three);
  }
}

}  // namespace
