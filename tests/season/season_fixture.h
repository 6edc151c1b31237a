// The season loop on the real main step table, with the screen replaced by a
// transcript and the planners by recorders.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "flow/command.h"
#include "flow/main_steps.h"
#include "flow/user_turn.h"
#include "platform/files.h"
#include "season/clan_services.h"
#include "season/season_flow.h"
#include "support/test_world.h"
#include "world/game_folders.h"
#include "world/tables.h"

namespace st {

// Everything the season loop showed, in order: "msg <text>", "wait 20",
// "fx 12", "music 1", "senryaku", "nendo", "color <clan> <mode>", "open", "close".
inline std::vector<std::string> shown;

inline void record(std::string s) { shown.push_back(std::move(s)); }

inline void install_recorders() {
  shown.clear();
  SeasonHooks& h = season_hooks();
  h.disp_msg = [](const char* t) { record(std::string("msg ") + t); };
  h.msg_wait = [](int n) { record("wait " + std::to_string(n)); };
  h.play_vbeep = [](int n) { record("fx " + std::to_string(n)); };
  h.play_music = [](int n) { record("music " + std::to_string(n)); };
  h.disp_senryaku = [] { record("senryaku"); };
  h.disp_nendo_wind = [] { record("nendo"); };
  h.kuni_color_set = [](uint8_t c, uint16_t m) { record("color " + std::to_string(c) + " " + std::to_string(m)); };
  // The turn opens the phase's command palette and, at its end, turns the
  // intelligence palette's buttons off.
  CommandScreen = CommandScreenHooks{};
  CommandScreen.main_cmd_on = [](int) { record("open"); };
  CommandScreen.renew_intelligence = [](bool on) {
    if (!on) record("close");
  };
}

// The messages alone.
inline std::vector<std::string> messages() {
  std::vector<std::string> out;
  for (const std::string& s : shown)
    if (s.rfind("msg ", 0) == 0 && s.size() > 4) out.push_back(s.substr(4));
  return out;
}

// One clan's act: the phase (2..4) and the clan a planner served.
using PlannerCall = std::pair<int, int>;

// The season's steps as the game has them, each battle settled by sending the
// attackers home (the battle itself is not these tests' concern).
struct Flow : SeasonFlow {
  void phase_8(uint16_t castle) override { tw::send_attackers_home(castle); }
};

struct Walker : Flow {
  std::vector<PlannerCall> acts;     // planner calls, in order
  int preparations = 0;       // phase_220 calls
  int player_turns = 0;       // player's turns begun

  void (*at_update_end)() = nullptr;  // runs after the update's last step
  void (*on_plan)() = nullptr;        // runs inside every planner call

  void phase_1() override {
    const bool last = MainCmd.GetSubCommand() == SUB_UPDATE_KANIME;
    SeasonFlow::phase_1();
    if (last && at_update_end) at_update_end();
  }
  void phase_220() override { ++preparations; }
  void phase_22() override { Plan(2); }
  void phase_32() override { Plan(3); }
  void phase_42() override { Plan(4); }
  void Plan(int phase) {
    acts.push_back({phase, int(DAIMYO)});
    if (on_plan) on_plan();
  }

  // The sequencer at the consistency check where the season loop starts.
  void Begin() {
    MainCmd.Reset();
    MainCmd.JumpNext(STEP_DATA_CHECK);
    GAME_END = 1;
  }
  // The sequencer at the armament phase of a season whose update has run.
  void BeginAtArmament() {
    Begin();
    PHASE = 1;
    MainCmd.JumpNext(STEP_ARMAMENT);
  }
  uint32_t Next() const { return MainCmd.GetNext(); }
  bool InPlayerTurn() { return MainCmd.GetStatus(6); }
  // Idle passes until the player's turn holds the table; false when it was
  // not reached within `limit` passes or the table reached `stop` first.
  bool RunToTurn(int limit = 2000, uint32_t stop = CMD_END) {
    for (int i = 0; i < limit; ++i) {
      if (stop != CMD_END && Next() == stop) return false;
      BranchMainCommand();
      if (InPlayerTurn()) return true;
    }
    return false;
  }
  // Runs on to the given code (its entry not yet run), ending every player's
  // turn on the way. False when not reached within `limit` passes.
  bool RunTo(uint32_t code, int limit = 5000) {
    for (int i = 0; i < limit; ++i) {
      if (Next() == code && !InPlayerTurn()) return true;
      BranchMainCommand();
      if (InPlayerTurn()) {
        ++player_turns;
        PHASE_END = 0;
      }
    }
    return false;
  }
};

// The standard fixture (player clan 1, clans 2 and 3) at the end of a season.
inline tw::Fixture season_world() {
  tw::blank_world();
  tw::Fixture f = tw::build_fixture();
  PHASE = 6;
  DATA_LOAD = 1;
  NENDO = 1560;
  KISETU = 0;
  NENGO = 7;
  NENGO_NENDO = 3;
  // The levels their land gives them, so that a quiet season announces none.
  D[2].level = 2;
  D[3].level = 1;
  return f;
}

// DAIM_JUN beginning with these clans, the others after them in index order.
inline void turn_order(std::initializer_list<uint8_t> first) {
  int n = 0;
  for (uint8_t c : first) DAIM_JUN[n++] = c;
  for (int c = 0; c < DAIMYO_MAX; ++c)
    if (std::find(first.begin(), first.end(), c) == first.end()) DAIM_JUN[n++] = uint8_t(c);
}

// A new game of the first scenario (".\DA\") in a user folder of its own:
// the first clan whose head leads a corps plays, at the given difficulty,
// from a fixed clock; the file hooks are given back when the case ends.
class ScenarioTest : public ::testing::Test {
 protected:
  static constexpr int kFirstScenario = 11;
  ScenarioTest(const char* name, uint8_t level, uint32_t clock) : name_(name), level_(level), clock_(clock) {}
  void SetUp() override {
    user_ = std::filesystem::temp_directory_path() / (std::string("orvane_") + name_ + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(user_);
    std::filesystem::create_directories(user_);
    SetFileRoots(ORVANE_GAME_DIR, user_);
    reset_game_state();
    GameFileHooks& h = game_file_hooks();
    saved_ = h;
    h.choose_clan = [] {
      for (uint8_t c = 0; c < DAIMYO_MAX && USR == NONE8; ++c)
        if (takes_part(c)) USR = c;
    };
    h.shuffle_ambitions = [] {
      for (uint8_t c = 0; c < DAIMYO_MAX; ++c) yabou_change(c);
    };
    level_now = level_, clock_now = clock_;
    h.choose_level = [] { GAME_LEVEL = level_now; };
    h.clock_seconds = [] { return clock_now; };
    install_recorders();
  }
  void TearDown() override {
    game_file_hooks() = saved_;
    std::filesystem::remove_all(user_);
  }
  std::filesystem::path user_;
  GameFileHooks saved_;

 private:
  static inline uint8_t level_now = 0;
  static inline uint32_t clock_now = 0;
  const char* name_;
  uint8_t level_;
  uint32_t clock_;
};

}  // namespace st
