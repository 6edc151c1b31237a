// The soak: fifty years of the first scenario with every clan played by the
// computer, every battle fought, and the world checked after every season.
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

}  // namespace
