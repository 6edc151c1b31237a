// The soak: fifty years of the first scenario with every clan played by the
// computer, every battle fought, and the world checked after every season; and
// a short run in which every automatic save a player could have written passes
// the checks of a load.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/soak_run.h"
#include "world/queries.h"
#include "world/tables.h"

namespace {

bool serves(uint8_t vassal, uint8_t overlord) {
  for (int i = 0; i < PARTNERS_MAX; ++i)
    if (D[overlord].partners[i] == vassal && D[overlord].partner_kind[i] == PARTNER_VASSAL) return true;
  return false;
}

TEST(Soak, FiftyYearsOfTheFirstScenarioWithNobodyPlaying) {
  const soak::Options game{.scenario = 0, .years = 50, .seed = 2468};
  const soak::Result r = soak::play(game, ORVANE_GAME_DIR);
  std::string found;
  for (const soak::Finding& f : r.findings) found += soak::describe(f) + "\n";
  EXPECT_EQ(found, "");
  std::printf("soak %s: %d seasons, %d battles (%d in the field, %d castles taken), %d clans left, ended: %s\n",
              soak::scenario_name(game.scenario), r.seasons, r.battles, r.field, r.falls, r.clans, soak::end_name(r.end));
  ASSERT_TRUE(r.end == soak::End::Years || r.end == soak::End::Unified) << soak::end_name(r.end);
  if (r.end == soak::End::Years) {
    EXPECT_EQ(r.seasons, 4 * game.years);
  } else {
    // A real unification: every castle the winner's, or a vassal's that
    // names him its overlord.
    EXPECT_LT(r.seasons, 4 * game.years);
    ASSERT_TRUE(soak::clan_standing(r.unifier));
    for (int s = 0; s < SIRO_MAX; ++s) {
      const uint8_t owner = S[s].owner;
      if (owner == r.unifier) continue;
      EXPECT_TRUE(valid_clan(owner) && D[owner].overlord == r.unifier && serves(owner, r.unifier))
          << "castle " << s << " of clan " << int(owner);
    }
  }
  EXPECT_GT(r.battles, 0);
  EXPECT_GT(r.field, 0) << "defenders took the field";
  EXPECT_GT(r.falls, 0) << "castles changed hands";
}

// After every clan's turn of the armament, policy and operations phases the
// world is what a player's automatic save would hold there: the load takes it.
TEST(Soak, EveryAutomaticSaveOfFiveYearsOfTheLastScenarioPassesTheLoadChecks) {
  const soak::Result r = soak::play({.scenario = 6, .years = 5, .seed = 97}, ORVANE_GAME_DIR);
  std::string found;
  for (const soak::Finding& f : r.findings) found += soak::describe(f) + "\n";
  EXPECT_EQ(found, "");
  EXPECT_EQ(r.seasons, 20);
  // Every clan that takes part has its three turns a season.
  EXPECT_GT(r.saves, 3 * r.seasons * r.clans);
  std::printf("soak %s: %d automatic saves checked in %d seasons\n", soak::scenario_name(6), r.saves, r.seasons);
}

}  // namespace
