// The world after ten years of each scenario with nobody playing, from one
// seed, pinned as a digest: a change of the rules shows here as a changed
// digest, and whatever leaks from one run into the next, or from the drawing
// into the rules, shows as a digest that differs between two runs.
//
// A deliberate change of the rules changes the digests: run test_soak with
// --gtest_filter='WorldDigest*', put the new values it prints into kPinned
// below, and say in the commit why the game plays differently now.
#include <gtest/gtest.h>

#include <string>

#include "support/soak_run.h"
#include "world/validate.h"

namespace {

constexpr int kYears = 10;
constexpr uint16_t kSeed = 2468;

// The world digest after kYears of each scenario, DA .. DG.
const char* const kPinned[soak::kScenarios] = {
    "d7ada0106b7a60c6", "ed98dd9d01ac9e82", "2c429a954e3d096a", "37fdfae99ec10dd3",
    "359bdd92f13895c1", "85bb67e892b829e1", "764c66020d312808",
};

soak::Result ten_years(int scenario, bool drawn) {
  return soak::play({.scenario = scenario, .years = kYears, .seed = kSeed, .drawn = drawn}, ORVANE_GAME_DIR);
}

std::string findings(const soak::Result& r) {
  std::string out;
  for (const soak::Finding& f : r.findings) out += soak::describe(f) + "\n";
  return out;
}

// Each scenario twice in one program, the map drawn in the second run: both
// give the pinned world. On a change, the new table is printed whole.
TEST(WorldDigest, TenYearsOfEachScenarioGiveThePinnedWorldDrawnOrNot) {
  std::string now;
  bool changed = false;
  for (int s = 0; s < soak::kScenarios; ++s) {
    SCOPED_TRACE(soak::scenario_name(s));
    const soak::Result plain = ten_years(s, false);
    ASSERT_EQ(findings(plain), "");
    now += "\"" + plain.digest + "\", ";
    changed |= plain.digest != kPinned[s];
    EXPECT_EQ(plain.digest, kPinned[s]) << "the world of " << soak::scenario_name(s) << " after " << kYears << " years";
    const soak::Result drawn = ten_years(s, true);
    EXPECT_EQ(drawn.digest, plain.digest) << "drawing the country map changed the game";
    EXPECT_EQ(drawn.battles, plain.battles);
  }
  if (changed) ADD_FAILURE() << "the worlds now, for kPinned at the top of this file:\n    " << now;
}

// The digest sees the game: another seed plays another game.
TEST(WorldDigest, AnotherSeedGivesAnotherWorld) {
  const soak::Result a = soak::play({.scenario = 0, .years = 1, .seed = kSeed}, ORVANE_GAME_DIR);
  const soak::Result b = soak::play({.scenario = 0, .years = 1, .seed = kSeed + 1}, ORVANE_GAME_DIR);
  ASSERT_EQ(findings(a) + findings(b), "");
  EXPECT_NE(a.digest, b.digest);
}

// The digest counts each saved global the game-state list marks as counted, and no other.
TEST(WorldDigest, SeesEachSavedGlobalItCounts) {
  reset_game_state();
  const std::string blank = soak::world_digest();
  std::string uncounted;
  for (const StateField& f : state_fields()) {
    auto* last = static_cast<uint8_t*>(f.global) + state_field_bytes(f) - 1;
    ++*last;
    EXPECT_EQ(soak::world_digest() != blank, f.digested) << f.name;
    --*last;
    if (!f.digested) uncounted += std::string(f.name) + " ";
  }
  EXPECT_EQ(uncounted, "PHASE USR SOUND BATTLE_WIND ");
  EXPECT_EQ(soak::world_digest(), blank);
}

}  // namespace
