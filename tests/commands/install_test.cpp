// The game installs every command the palettes offer: a button whose command
// had no entry would start nothing and leave the player's turn waiting on it.
#include <gtest/gtest.h>

#include "commands/commands.h"
#include "flow/command_entries.h"
#include "world/tables.h"

namespace {

// The check covers what install_commands() alone writes. A command added to a palette needs its
// number added here as well, or its missing entry goes unnoticed.
TEST(CommandInstall, EveryCommandOfThePalettesHasItsEntry) {
  reset_game_state();
  // An emptied set keeps entries left by another test in the same process from passing for
  // installed ones.
  command_set() = CommandSet{};
  install_commands();
  const struct {
    const char* palette;
    std::initializer_list<int> commands;
  } palettes[] = {
      {"intelligence", {8, 9, 10, 11, 56, 57, 58, 59}},
      {"armament", {12, 13, 16, 17, 18, 19, 20, 21, 24, 25}},
      {"policy", {28, 29, 30, 32, 33, 36, 37, 38, 39, 40, 41, 42}},
      {"operations", {44, 48, 52, 53, 54}},
  };
  for (const auto& p : palettes) {
    SCOPED_TRACE(p.palette);
    // EXPECT rather than ASSERT lets one run report each missing number, and the trace names its
    // palette.
    for (int n : p.commands) EXPECT_NE(command_set().entry[n], nullptr) << n;
  }
  for (int phase : {2, 3, 4}) EXPECT_NE(command_set().check[phase], nullptr) << phase;
  const CommandSet& s = command_set();
  // Each pointer is reduced to a bool, so members of different signatures fit in one table.
  const struct {
    const char* name;
    bool installed;
  } ends[] = {{"province pick", s.com_09_click != nullptr}, {"province palette", s.com_09_sub != nullptr},
              {"province end", s.com_09_end != nullptr},    {"map end 56", s.com_56_end != nullptr},
              {"map end 57", s.com_57_end != nullptr},      {"map end 58", s.com_58_end != nullptr},
              {"map end 59", s.com_59_end != nullptr},      {"move pick", s.com_32_select_kuni != nullptr},
              {"list window", s.disp_list_wind != nullptr}};
  for (const auto& e : ends) EXPECT_TRUE(e.installed) << e.name;
}

}  // namespace
