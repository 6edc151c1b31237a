// The random numbers must follow the game's generator rule exactly: saved games
// replay the same draws only then.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world/queries.h"

namespace {

// The rule, written out in 64-bit arithmetic.
std::vector<uint16_t> reference_draws(uint64_t seed, int n) {
  // The state is cut back below 2^32 before each step, so the product stays under 2^57 and the
  // 64-bit arithmetic never wraps. Each draw is then bits 16 to 30 of the state. Seed 1 gives
  // state 22695478, and 22695478 / 65536 is 346, the first draw expected below.
  std::vector<uint16_t> out;
  uint64_t state = seed;
  for (int i = 0; i < n; ++i) {
    state = (state * 22695477ull + 1ull) % 4294967296ull;
    out.push_back(static_cast<uint16_t>((state / 65536) % 32768));
  }
  return out;
}

TEST(Random, RawDrawsFollowTheRuleForSeveralSeeds) {
  for (uint32_t seed : {1u, 12345u, 0u, 0xFFFFFFFFu}) {
    rnd_seed(seed);
    std::vector<uint16_t> got;
    for (int i = 0; i < 50; ++i) got.push_back(rnd_raw());
    EXPECT_EQ(got, reference_draws(seed, 50)) << "seed " << seed;
  }
}

TEST(Random, SeedOneStartsWithTheKnownSequence) {
  rnd_seed(1);
  std::vector<uint16_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(rnd_raw());
  EXPECT_EQ(got, (std::vector<uint16_t>{346, 130, 10982, 1090, 11656, 7117}));
}

TEST(Random, RndScalesEachDrawIntoZeroToN) {
  struct Case {
    uint32_t seed;
    uint16_t n;
  };
  // The 65535 case needs the 32-bit widening of n + 1, which would wrap to 0 in 16 bits.
  for (Case c : {Case{1, 99}, Case{12345, 99}, Case{12345, 1}, Case{1, 100}, Case{7, 65535}}) {
    const std::vector<uint16_t> raw = reference_draws(c.seed, 30);
    rnd_seed(c.seed);
    for (uint16_t r : raw) {
      // A raw draw is at most 32767, so the product fits 32 bits and the shift leaves at most n.
      // With n 99, raw 346 gives 34600 >> 15 = 1 and raw 10982 gives 33.
      const uint16_t want = static_cast<uint16_t>((uint32_t{r} * (uint32_t{c.n} + 1)) >> 15);
      const uint16_t got = rnd(c.n);
      ASSERT_EQ(got, want) << "seed " << c.seed << " n " << c.n;
      ASSERT_LE(got, c.n);
    }
  }
  rnd_seed(1);
  std::vector<uint16_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(rnd(99));
  EXPECT_EQ(got, (std::vector<uint16_t>{1, 0, 33, 3, 35, 21}));
}

TEST(Random, RndOfZeroDrawsNothing) {
  rnd_seed(12345);
  const uint32_t before = rnd_state();
  EXPECT_EQ(rnd(0), 0);
  EXPECT_EQ(rnd_state(), before);
  // The first draw after the call is still the seed's first.
  EXPECT_EQ(rnd_raw(), reference_draws(12345, 1)[0]);
}

TEST(Random, ForcedDrawsComeFirstCappedAtTheBoundThenTheGeneratorGoesOn) {
  rnd_seed(7);
  const uint32_t before = rnd_state();
  rnd_force({3, 90, 0});
  EXPECT_EQ(rnd(0), 0);  // draws nothing, takes nothing
  EXPECT_EQ(rnd(10), 3);
  EXPECT_EQ(rnd(50), 50);
  EXPECT_EQ(rnd_forced_left(), 1u);
  EXPECT_EQ(rnd(5), 0);
  EXPECT_EQ(rnd_state(), before);  // the generator was not drawn meanwhile
  // The forced list is used up by now, so this call has to advance the generator.
  rnd(5);
  EXPECT_NE(rnd_state(), before);
}

}  // namespace
