// The land every scenario shares: what each province can yield and how its men fight, and what
// each castle can become. Castle places, runs and links come from the country's drawing
// (content/data/castle_*.h); this adds the values the drawing does not fix.
#pragma once
#include <array>
#include <cstdint>

namespace content::scenario {

struct ProvinceLand {
  uint16_t koku_max;  // kokudaka when fully developed, units of 1000 koku
  uint8_t mine_max;   // 0: no mine
  uint8_t quality;    // troop quality
};
extern const ProvinceLand kLand[68];

struct CastleLand {
  uint8_t level_max;  // at its greatest (rebuildings may raise it)
  uint8_t defence;    // bonus of its ground
  uint8_t town_max;
  uint8_t picture;    // GF\SIROPIC<n>.BMP
  bool main;          // the chief castle of its province
};
// Deterministic: the same for every scenario and every build.
const std::array<CastleLand, 431>& castle_land();

// The current share of the full kokudaka a province has reached in a year (per thousand).
int development(int year);

}  // namespace content::scenario
