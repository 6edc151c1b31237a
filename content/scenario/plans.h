// The seven scenarios as compact descriptions: the date, which great houses hold which
// provinces, the bonds between them and the houses that have fallen. Everything else (small
// clans, people, corps, castles) the builder makes from these by its rules.
#pragma once
#include <cstdint>
#include <vector>

namespace content::scenario {

// A great house: clan index = its place in kHouses, the same in every scenario.
struct House {
  const char* family;  // two characters, or one of the two four-character family codes
  uint8_t home;        // home province
};
inline constexpr int kHouseCount = 18;
extern const House kHouses[kHouseCount];

struct Holding {
  uint8_t house;
  std::vector<uint8_t> whole;  // provinces held entirely
  std::vector<uint8_t> part;   // provinces where the house holds the first half of the castles
                               // (the second half when another house already holds the first)
  uint8_t temperament;         // 0 bold .. 2 cautious
};

struct Bond {
  uint8_t a, b;
  bool vassal;  // b serves a; else a and b are allies
};

struct Plan {
  uint16_t year;  // the first season played is the spring of this year
  uint16_t end;   // the game ends when the spring of this year would begin
  const char* title;
  uint64_t seed;
  std::vector<Holding> holdings;
  std::vector<Bond> bonds;
  std::vector<uint8_t> fallen;  // houses gone, each with an heir waiting to restore it
};

// DA .. DG in order.
const std::vector<Plan>& plans();

}  // namespace content::scenario
