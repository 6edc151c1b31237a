// The saved game-state globals are one list: the reset of the world, the game-state
// block as it is written and read back, and the block's check each take every global
// the list names, in its place.
#include <gtest/gtest.h>

#include <cstring>

#include "support/test_world.h"
#include "world/game_files.h"

namespace {

std::vector<uint8_t> bytes_of_global(const StateField& f) {
  const auto* p = static_cast<const uint8_t*>(f.global);
  return {p, p + state_field_bytes(f)};
}

TEST(StateFields, EachSavedGlobalIsResetWrittenInItsPlaceAndReadBack) {
  tw::blank_world();
  for (const StateField& f : state_fields()) std::memset(f.global, 0xA5, state_field_bytes(f));
  reset_world();
  for (const StateField& f : state_fields())
    EXPECT_EQ(bytes_of_global(f), std::vector<uint8_t>(state_field_bytes(f), 0)) << f.name;

  // Every byte of every global a value of its own.
  uint8_t next = 1;
  for (const StateField& f : state_fields())
    for (size_t i = 0; i < state_field_bytes(f); ++i) static_cast<uint8_t*>(f.global)[i] = next += 7;
  const auto block = encode_sysdat(capture_game_state());
  ASSERT_EQ(block.size(), size_t(SYSDAT_SIZE));
  size_t at = 0;
  for (const StateField& f : state_fields()) {
    std::vector<uint8_t> want = bytes_of_global(f);
    if (f.global == &PHASE) --want[0];  // the phase is written one lower
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + at, block.begin() + at + want.size()), want) << f.name;
    at += want.size();
  }

  std::vector<std::vector<uint8_t>> written;
  for (const StateField& f : state_fields()) written.push_back(bytes_of_global(f));
  reset_world();
  auto read = decode_sysdat(block);
  ASSERT_TRUE(read);
  ++read->phase;
  apply_game_state(*read);
  for (size_t i = 0; i < state_fields().size(); ++i) EXPECT_EQ(bytes_of_global(state_fields()[i]), written[i]) << i;
}

// Each global with a rule is refused, under its own name, for its first value beyond it:
// the next after its range or its limit, a turn order naming its first entry twice.
TEST(StateFields, EachRuleRefusesTheFirstValueBeyondIt) {
  for (const StateField& f : state_fields()) {
    const uint32_t widest = (1u << 8 * f.width) - 1;
    if (f.check == FieldCheck::Range && f.lo == 0 && f.hi == widest) continue;  // any value
    SCOPED_TRACE(f.name);
    tw::blank_world();
    GameState st = capture_game_state();
    ASSERT_TRUE(validate_game_state(st).empty());
    auto* value = reinterpret_cast<uint8_t*>(&st) + f.offset;
    const uint32_t bad = f.order ? f.lo + 1 : f.check == FieldCheck::Range ? f.hi + 1 : f.hi;
    std::memcpy(value, &bad, f.width);
    const Findings found = validate_game_state(st);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].field.substr(0, std::strlen(f.name)), f.name);
  }
}

}  // namespace
