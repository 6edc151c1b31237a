// The soak: a new game of one scenario played by the computer alone, every
// clan under the planners, the battles fought headless, the world checked
// between every two seasons. Wherever a player's turn could end into its
// automatic save (after each clan's turn of the armament, policy and
// operations phases), the world is checked as a load checks that save.
// Shared by the soak test and bench/soak.
//
//   soak::Result r = soak::play({.scenario = 0, .years = 50}, ORVANE_GAME_DIR);
//   EXPECT_TRUE(r.findings.empty());
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/mdi.h"

namespace soak {

inline constexpr int kScenarios = 7;  // ".\DA\" .. ".\DG\"

struct Options {
  int scenario = 0;      // 0..6
  int years = 50;        // seasons played = 4 * years, unless the game ends first
  uint16_t seed = 2468;  // the new game's clock, hence its random seed
  uint8_t level = 2;     // the hardest, where the computer clans use every plan
  // The whole-country map on the (headless) screen, coloured and painted as the
  // clans take their turns, as in the game; off, nothing is drawn at all.
  bool drawn = false;
  // A change to the new game's world before it is played, as a damaged save holds it:
  // the world is saved into a slot as the game of its first standing clan and loaded
  // from there, then played by the computer alone; after the last season it is saved
  // into that slot and loaded once more. Nothing when null.
  void (*damage)() = nullptr;
};

// Something the checks found wrong, in the season that had just been played.
struct Finding {
  uint16_t year;
  uint8_t season;  // 0 spring .. 3 winter
  std::string text;
};

enum class End : uint8_t {
  Years,     // the years asked for were played
  Unified,   // one clan holds every castle, itself or through its vassals
  TimeUp,    // the scenario's last year ran out
  Stopped,   // a step failed, or a season would not end
};

struct Result {
  int seasons = 0;       // seasons played to their end
  int battles = 0;       // battles at castles, each with its siege when there was one
  int field = 0;         // of those, fought in the field first
  int falls = 0;         // castles that changed hands in a battle
  int clans_at_start = 0;  // clans standing when the first season began
  int clans = 0;           // clans standing at the end
  int saves = 0;           // automatic saves checked as a load checks them
  End end = End::Stopped;
  uint8_t unifier = 0xFF;  // the clan that unified the country (End::Unified)
  std::vector<Finding> findings;  // each finding once, in the season it first appeared
  std::string digest;             // world_digest() at the end
  std::string parts;              // part_digests() at the end
  // With a damage: the load refused the damaged slot (nothing played), and the text
  // of its box.
  bool refused = false;
  std::string refusal;
};

// Plays a new game of the scenario under `game` (the generated data root), in
// a user folder of its own that is removed afterwards. Every game-state global
// is reset first; the game's hooks are given back as they were.
Result play(const Options& options, const std::filesystem::path& game);

// A digest of the world as it stands (16 hex digits): every table, the saved
// game-state globals the list of them counts (state_fields()) and the random
// generator's state. The two bytes the maps and palettes keep for their own
// drawing (a province's colour code and its control share last shown) are left
// out: drawing never changes the game.
std::string world_digest();
// The same bytes part by part, each with a digest of its own (8 hex digits), in
// the order world_digest() reads them: "K:… S:… D:… G:… B:… RB_NAM:… RS_NAM:…
// globals:… rnd:…" (the five tables, the two schedules, the saved globals, the
// random generator). Two worlds differ in the parts whose digests differ.
std::string part_digests();

// The whole-country map in its frame (on the screen of a TestDriver the caller
// keeps), coloured through the season's and the commands' hooks as in the game.
// Paint() is what the game's pump does when nothing else is waiting.
class DrawnMap {
 public:
  DrawnMap();
  ~DrawnMap();
  static void Paint();

 private:
  std::unique_ptr<TMDIFrame> frame_;
};

// Whether the clan still stands: its head alive and a castle its own. (A clan
// that has lost its last castle falls at the next season's update.)
bool clan_standing(uint8_t clan);

// "DA" .. "DG"; "years", "unified", "time up", "stopped"; "1561 autumn: <text>".
const char* scenario_name(int scenario);
const char* end_name(End end);
std::string describe(const Finding& finding);

}  // namespace soak
