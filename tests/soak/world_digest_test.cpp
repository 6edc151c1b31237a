// The world after ten years of each scenario with nobody playing, from one
// seed, pinned as a digest of each of its parts: a change of the rules shows
// here as changed digests, and whatever leaks from one run into the next, or
// from the drawing into the rules, shows as a digest that differs between two
// runs.
//
// A deliberate change of the rules changes the digests: run test_soak with
// --gtest_filter='WorldDigest*', put the new values it prints into kPinned
// below, and say in the commit why the game plays differently now, with a line
// for each scenario naming what moved (the failure names the tables).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "support/soak_run.h"
#include "world/validate.h"

namespace {

constexpr int kYears = 10;
constexpr uint16_t kSeed = 2468;

// The world after kYears of each scenario, DA .. DG, part by part.
const char* const kPinned[soak::kScenarios] = {
    "K:a5048a0e S:d09e2cc4 D:e2baefa1 G:152f30f6 B:3e070a44 RB_NAM:9231ab4e RS_NAM:0386e378 globals:fe0e6c54 rnd:de26eabd",
    "K:d2238247 S:cb070553 D:fa88b015 G:b8e960c5 B:b1c87599 RB_NAM:18b8a4db RS_NAM:5aeb13b4 globals:9f902139 rnd:7b2250cb",
    "K:1bc8e54a S:ae8ee424 D:d462816b G:9b5a8a9c B:268346dd RB_NAM:d12f0522 RS_NAM:00062b2a globals:a02266ae rnd:55936ede",
    "K:390289b2 S:c18401f1 D:5f7e614c G:3377851d B:3dffec6f RB_NAM:799c26eb RS_NAM:e7d749fe globals:38a1ddc0 rnd:f235c7dd",
    "K:036fed05 S:29d488c5 D:e1d2f478 G:dedb8dc0 B:d0b201e4 RB_NAM:4bf63eba RS_NAM:04e22335 globals:73e6d444 rnd:e178031e",
    "K:5b97e962 S:b038cfb0 D:57c3da0f G:1e81ce0d B:7bbf747c RB_NAM:2c60f3b9 RS_NAM:50f68797 globals:dc4e90ee rnd:311ae44f",
    "K:767ae196 S:386b8a1b D:d59e48f8 G:01cdd42b B:06fdf75c RB_NAM:b3307577 RS_NAM:d82ba27e globals:2eb1376a rnd:3a6d7919",
};

soak::Result ten_years(int scenario, bool drawn) {
  return soak::play({.scenario = scenario, .years = kYears, .seed = kSeed, .drawn = drawn}, ORVANE_GAME_DIR);
}

std::string findings(const soak::Result& r) {
  std::string out;
  for (const soak::Finding& f : r.findings) out += soak::describe(f) + "\n";
  return out;
}

// The parts named in the second list of part digests whose digests differ from
// the first's.
std::string moved(const std::string& was, const std::string& now) {
  std::istringstream a(was), b(now);
  std::string x, y, out;
  while (b >> y) {
    if (!(a >> x) || x != y) out += " " + y.substr(0, y.find(':'));
  }
  return out;
}

// Each scenario twice in one program, the map drawn in the second run: both
// give the pinned world. On a change, the parts that moved in each scenario and
// the new table are printed.
TEST(WorldDigest, TenYearsOfEachScenarioGiveThePinnedWorldDrawnOrNot) {
  std::string now, changes;
  for (int s = 0; s < soak::kScenarios; ++s) {
    SCOPED_TRACE(soak::scenario_name(s));
    const soak::Result plain = ten_years(s, false);
    ASSERT_EQ(findings(plain), "");
    now += "\n    \"" + plain.parts + "\",";
    if (plain.parts != kPinned[s])
      changes += std::string("\n  ") + soak::scenario_name(s) + ":" + moved(kPinned[s], plain.parts);
    const soak::Result drawn = ten_years(s, true);
    EXPECT_EQ(drawn.digest, plain.digest) << "drawing the country map changed the game";
    EXPECT_EQ(drawn.battles, plain.battles);
  }
  if (!changes.empty())
    ADD_FAILURE() << "the worlds after " << kYears << " years moved in" << changes
                  << "\nthe worlds now, for kPinned at the top of this file:" << now;
}

// The digest sees the game: another seed plays another game.
TEST(WorldDigest, AnotherSeedGivesAnotherWorld) {
  const soak::Result a = soak::play({.scenario = 0, .years = 1, .seed = kSeed}, ORVANE_GAME_DIR);
  const soak::Result b = soak::play({.scenario = 0, .years = 1, .seed = kSeed + 1}, ORVANE_GAME_DIR);
  ASSERT_EQ(findings(a) + findings(b), "");
  EXPECT_NE(a.digest, b.digest);
}

// A change in one part of the world moves that part's digest and no other.
TEST(WorldDigest, EachPartOfTheWorldMovesAlone) {
  reset_game_state();
  const std::string blank = soak::part_digests();
  EXPECT_EQ(moved(blank, blank), "");
  const auto fields = state_fields();
  const auto global = std::find_if(fields.begin(), fields.end(), [](const StateField& f) { return f.digested; });
  ASSERT_NE(global, fields.end());
  const struct {
    const char* part;
    uint8_t* byte;
  } parts[] = {
      {"K", &K[KUNI_MAX - 1].sentiment},
      {"S", reinterpret_cast<uint8_t*>(&S[SIRO_MAX - 1] + 1) - 1},
      {"D", reinterpret_cast<uint8_t*>(&D[0])},
      {"G", reinterpret_cast<uint8_t*>(&G[GUNDAN_MAX - 1] + 1) - 1},
      {"B", reinterpret_cast<uint8_t*>(&B[0])},
      {"RB_NAM", reinterpret_cast<uint8_t*>(&RB_NAM[RB_NAM_MAX - 1] + 1) - 1},
      {"RS_NAM", reinterpret_cast<uint8_t*>(&RS_NAM[0])},
      {"globals", static_cast<uint8_t*>(global->global)},
  };
  for (const auto& p : parts) {
    ++*p.byte;
    EXPECT_EQ(moved(blank, soak::part_digests()), std::string(" ") + p.part);
    --*p.byte;
  }
  rnd(10);
  EXPECT_EQ(moved(blank, soak::part_digests()), " rnd");
  reset_game_state();
  EXPECT_EQ(soak::part_digests(), blank);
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
