// The role sheet's check: the scenario builder places every role of world/roles.h, and
// check_roles() confirms them on the live world.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "world/roles.h"

namespace content::roles {

using namespace ::roles;

// The era and the year within it on a date; the first era began in 1492.
struct EraDate {
  uint8_t era, year;
};
EraDate era_on(int year, int season);

// ---- the check -----------------------------------------------------------------------------

// Every finding of the role sheet on the live world, one line each; empty when every index
// holds what the game expects of it.
std::vector<std::string> check_roles();

}  // namespace content::roles
