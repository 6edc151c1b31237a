// Invented names for the scenarios, as Shift-JIS bytes: families, given names, monks' names and
// castles, each laid out the way its record field wants it.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "rng.h"

namespace content::scenario {

// A name of two or three double-byte characters in a 6-byte field: three fill it, two stand
// right-aligned after two blanks (as "%6s" would print them).
std::string family_field(std::string_view name);
// A given name in its 6-byte field: three characters fill it, two stand between blanks.
std::string given_field(std::string_view name);

// Draws names; remembers the family names handed to clans so no two clans share one.
class Names {
 public:
  explicit Names(uint64_t seed) : rng_(seed) {}
  // A family name for a retainer (two characters).
  std::string family();
  // A family name no clan of this scenario bears yet, now taken.
  std::string clan_family();
  // Marks a family name as a clan's (the great houses keep theirs).
  void take(const std::string& family) { clans_.insert(family); }
  // A warrior's given name: a formal two-character name or a three-character common name.
  std::string given();
  // A boy's name, which a young heir bears until he takes a formal name.
  std::string boyhood();
  // A monk's two-character name.
  std::string monk();

 private:
  Rng rng_;
  std::set<std::string> clans_;
};

// The name of castle c (two characters), the same in every scenario.
std::string castle_name(int castle);
// A new name for a castle that is rebuilt, never its old one.
std::string rebuilt_name(int castle, uint64_t salt);

}  // namespace content::scenario
