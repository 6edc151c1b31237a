// The game's random numbers. Saved games replay identically only with this exact
// rule, so it never falls back on the C library's generator.
#include "world/queries.h"

#include <deque>

#include "world/game_state.h"

namespace {
uint32_t rnd_state_word = 0;
}

void rnd_seed(uint32_t seed) { rnd_state_word = seed; }
uint32_t rnd_state() { return rnd_state_word; }
void rnd_set_state(uint32_t state) { rnd_state_word = state; }

uint16_t rnd_raw() {
  rnd_state_word = rnd_state_word * 22695477u + 1u;
  return static_cast<uint16_t>((rnd_state_word >> 16) & 0x7FFF);
}

namespace {
// Draws a test has laid down, taken before the generator's own.
std::deque<uint16_t> g_forced;
}  // namespace
GAME_STATE_RESET([] { g_forced.clear(); }, "g_forced");

void rnd_force(std::initializer_list<uint16_t> draws) { g_forced.assign(draws.begin(), draws.end()); }
void rnd_force(const std::vector<uint16_t>& draws) { g_forced.assign(draws.begin(), draws.end()); }
size_t rnd_forced_left() { return g_forced.size(); }

uint16_t rnd(uint16_t n) {
  if (n == 0) return 0;
  if (!g_forced.empty()) {
    const uint16_t v = g_forced.front();
    g_forced.pop_front();
    return v > n ? n : v;
  }
  uint32_t r = rnd_raw();
  return static_cast<uint16_t>((r * (static_cast<uint32_t>(n) + 1)) >> 15);
}
