// The game's state beyond the world tables, and the one reset of all of it.
//
// reset_game_state() (world/tables.h) runs reset_world() and then puts back, in the
// order the files registered them, every variable declared here. A file declares
// its state right after defining it:
//
//   uint8_t ListPalFlag = 0;
//   TPoint ListPalPos;
//   uint8_t CheckDaimyo = 254;
//   GAME_STATE(ListPalFlag, ListPalPos, CheckDaimyo);
//
// GAME_STATE keeps each variable's bytes as the program starts with them (its
// initialiser: CheckDaimyo goes back to 254) and copies them back on reset. State
// that is not plain bytes, or that needs more than its value put back, has a reset
// of its own, named with the variables it covers:
//
//   GAME_STATE_RESET(reset_rule_screen, "rule_screen()::screen");
//
// (names "" for a reset of what the window kit holds, no variable of the game's).
//
// What is no game state stays out: a cache rebuilt on use, the wiring the program
// makes as it starts, a window's own pointer (set by the window, cleared as it
// goes). tests/game_state/ holds every writable variable of the game's libraries
// to one of these, or to its list of such exceptions.
//
// A step a file takes as the program starts, where its variables are made and in
// their order (a hook laid in a layer below, a table filled before its GAME_STATE
// keeps it), is an AT_PROGRAM_START:
//
//   AT_PROGRAM_START(PlayVbeep = play_vbeep);
//
// Each of these macros leaves a flag in its file (kGameState<line>,
// kGameStateReset<line>, kAtProgramStart<line>), a variable only where the code is
// not optimised and no game state: tests/game_state/ knows the flags by these names.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace game_state {

struct Entry {
  std::string file;                // "screen/palette_group.cpp"
  std::vector<std::string> names;  // the variables it puts back
  void* at = nullptr;              // a kept variable: where it is, and its bytes at program start
  std::vector<unsigned char> initial;
  void (*reset)() = nullptr;       // or a reset of its own
};

// Every registration so far, in order.
const std::vector<Entry>& entries();

// The i-th of the comma-separated names, kept with the bytes at `at`.
void keep(const char* file, const char* names, size_t i, void* at, size_t size);
void add_reset(const char* file, void (*reset)(), const char* names);

// Runs every registration: the kept bytes copied back, the own resets called.
void reset_registered();

template <class... T>
bool keep_all(const char* file, const char* names, T&... vars) {
  static_assert((std::is_trivially_copyable_v<T> && ...),
                "GAME_STATE keeps plain bytes; give other state a GAME_STATE_RESET");
  size_t i = 0;
  (keep(file, names, i++, &vars, sizeof vars), ...);
  return true;
}

inline bool add_reset_of(const char* file, void (*reset)(), const char* names) {
  add_reset(file, reset, names);
  return true;
}

}  // namespace game_state

#define GAME_STATE_CAT2(a, b) a##b
#define GAME_STATE_CAT(a, b) GAME_STATE_CAT2(a, b)
#define GAME_STATE(...)                                      \
  [[maybe_unused]] static const bool GAME_STATE_CAT(kGameState, __LINE__) = \
      ::game_state::keep_all(__FILE__, #__VA_ARGS__, __VA_ARGS__)
#define GAME_STATE_RESET(reset, names)                       \
  [[maybe_unused]] static const bool GAME_STATE_CAT(kGameStateReset, __LINE__) = \
      ::game_state::add_reset_of(__FILE__, reset, names)
#define AT_PROGRAM_START(...) \
  [[maybe_unused]] static const bool GAME_STATE_CAT(kAtProgramStart, __LINE__) = ((__VA_ARGS__), true)
