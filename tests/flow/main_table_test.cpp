// The real main step table walked by the real dispatcher, with handlers that
// record what ran. The phase heads keep their default behaviour (the resume
// rule), so these cases also pin down which phases a loaded game runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "flow/main_steps.h"
#include "platform/files.h"
#include "world/tables.h"

namespace {

struct Walker : MainFlow {
  std::vector<uint32_t> codes;           // every code handed to a known step, in order
  std::vector<uint32_t> heads_run;       // phase heads that went on to their set-up
  int failures = 0, music = 0;
  int start_answer = 0;                  // the start dialog's answer
  int load_answer = 0;                   // 1: the load dialog was cancelled, 2: the folder was refused
  uint8_t loaded_phase = 6;              // PHASE after a load
  std::map<uint32_t, std::function<void()>> at;  // extra work when a code runs

  // The bare table marches nobody, so no battle is ever fought.
  void phase_8(uint16_t) override {}

  uint32_t Code() { return MainCmd.GetTailCommand(0xFFFFFFFFu); }
  // Extra work of the test at this code.
  void Note() {
    if (auto it = at.find(Code()); it != at.end()) it->second();
  }
  // A phase head that did not jump to the next consistency check went on to its set-up.
  void Head(const std::function<void()>& phase, uint32_t head) {
    Note();
    phase();
    if (Code() == head && MainCmd.GetNext() != STEP_DATA_CHECK) heads_run.push_back(head);
  }
  // One pass of the idle processing; the code handed out is recorded.
  bool Step() {
    uint32_t next = MainCmd.GetNext();
    if (next == CMD_END) next = MainCmdTbl[0].code;
    const bool ran = BranchMainCommand();
    if (ran) codes.push_back(next);
    return ran;
  }

  void scenario_check() override { Note(); }
  int load_data(int) override {
    Note();
    if (load_answer == 1) return 1;
    if (load_answer == 2) throw 0;
    PHASE = loaded_phase;
    GAME_END = 0;
    return 0;
  }
  void data_check() override { Note(); }
  void phase_1() override { Head([this] { MainFlow::phase_1(); }, STEP_UPDATE); }
  void phase_2() override { Head([this] { MainFlow::phase_2(); }, STEP_ARMAMENT); }
  void phase_3() override { Head([this] { MainFlow::phase_3(); }, STEP_POLICY); }
  void phase_4() override { Head([this] { MainFlow::phase_4(); }, STEP_OPERATIONS); }
  void phase_5() override { Head([this] { MainFlow::phase_5(); }, STEP_INDEPENDENTS); }
  void phase_7() override {
    const uint8_t before = PHASE;
    MainFlow::phase_7();
    if (PHASE != before) heads_run.push_back(STEP_BATTLES);
  }
  void end_check() override {
    Note();
    heads_run.push_back(STEP_END_CHECK);
  }
  void system_init() override {
    Note();
    MainFlow::system_init();
  }
  void system_endinit() override { Note(); }
  void InitGame() override { Note(); }
  int StartGame() override {
    Note();
    return start_answer;
  }
  void PlayClanMusic() override { ++music; }
  void StepFailed() override { ++failures; }

  // Runs steps until `stop` has been handed out `times` times (or a limit).
  void RunUntil(uint32_t stop, int times = 1) {
    for (int i = 0; i < 2000; ++i) {
      if (!Step()) return;
      if (codes.back() == stop && --times == 0) return;
    }
    ADD_FAILURE() << "the table never reached " << std::hex << stop;
  }
};

// The codes of table entries first..last, in order.
std::vector<uint32_t> Entries(int first, int last) {
  std::vector<uint32_t> out;
  for (int i = first; i <= last; ++i) out.push_back(MainCmdTbl[i].code);
  return out;
}

std::vector<uint32_t> Cat(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<uint32_t> After(const std::vector<uint32_t>& codes, size_t from) {
  return {codes.begin() + long(from), codes.end()};
}

class MainTable : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    // The season's snapshot goes into an empty folder: there is no log to extend.
    root_ = std::filesystem::temp_directory_path() / ("main_table_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    SetFileRoots(root_, root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(MainTable, HoldsTheSixtySevenEntriesEndedByTheMark) {
  int n = 0;
  while (MainCmdTbl[n].code != CMD_END) ++n;
  EXPECT_EQ(n, 67);
  for (int i = 0; i < n; ++i) EXPECT_TRUE(IsMainStep(MainCmdTbl[i].code & 0xFF000000u)) << i;
  EXPECT_EQ(MainCmdTbl[10].code, STEP_DATA_CHECK);
  EXPECT_EQ(MainCmdTbl[34].code, 0x04170000u);
  EXPECT_EQ(MainCmdTbl[39].code, 0x05020001u);
  EXPECT_EQ(MainCmdTbl[66].code, STEP_SYSTEM_ENDINIT);
}

TEST_F(MainTable, ANewGameRunsTheStartAndOneWholeSeasonInTableOrder) {
  Walker w;
  w.RunUntil(STEP_SEASON_LOOP);
  w.Step();
  w.Step();
  // Entries 0..65, then 0x0C leads to the GAME_END check (9) and the loop (10).
  EXPECT_EQ(w.codes, Cat(Entries(0, 65), Entries(9, 10)));
  EXPECT_EQ(w.heads_run, (std::vector<uint32_t>{STEP_UPDATE, STEP_ARMAMENT, STEP_POLICY, STEP_OPERATIONS,
                                                STEP_INDEPENDENTS, STEP_BATTLES, STEP_END_CHECK}));
  EXPECT_EQ(PHASE, 6);
  EXPECT_EQ(ORVANE_END, 1);
  EXPECT_EQ(SYSTEM_END, 1);
  EXPECT_EQ(GAME_END, 1);
  EXPECT_EQ(w.music, 1);
  EXPECT_EQ(w.failures, 0);
}

TEST_F(MainTable, ACancelledOrRefusedLoadGoesBackToTheStartDialog) {
  for (int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    reset_game_state();
    Walker w;
    w.load_answer = answer;
    w.RunUntil(STEP_START_GAME, 2);
    EXPECT_EQ(w.codes, Cat(Entries(0, 4), Entries(2, 2)));
    EXPECT_EQ(w.failures, 0);
  }
}

TEST_F(MainTable, TheQuitAnswerEndsTheSteps) {
  Walker w;
  w.start_answer = 2;
  w.RunUntil(STEP_START_GAME);
  EXPECT_EQ(StartMode, 2);
  EXPECT_FALSE(w.Step());
  EXPECT_FALSE(w.Step());
  EXPECT_EQ(w.codes, Entries(0, 2));
}

// Where the table goes when run flags are cleared while a step runs.
struct FlagCase {
  const char* name;
  uint32_t at;                  // the code whose handler clears the flags
  bool orvane, system, game;    // the flags cleared
  std::vector<uint32_t> next;   // the codes handed out next
};

class RunFlags : public MainTable, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RunFlags, GoWhereTheTableSends) {
  const FlagCase& c = GetParam();
  Walker w;
  w.RunUntil(STEP_DATA_CHECK);  // the first season has begun
  w.at[c.at] = [&c] {
    if (c.orvane) ORVANE_END = 0;
    if (c.system) SYSTEM_END = 0;
    if (c.game) GAME_END = 0;
  };
  w.RunUntil(c.at);
  const size_t from = w.codes.size();
  for (size_t i = 0; i < c.next.size() && w.Step(); ++i) {
  }
  EXPECT_EQ(After(w.codes, from), c.next);
}

// Entries 36.. are the armament head and its sub-steps, 42 its check.
INSTANTIATE_TEST_SUITE_P(
    MidSeason, RunFlags,
    ::testing::Values(
        // The game ends during the armament: its sub-steps run out, the later
        // heads pass to their checks, and the loop sets GAME_END again and
        // carries on with the game as it stands (PHASE 2: the policy phase).
        FlagCase{"game_end_in_armament", 0x05020000, false, false, true,
                 Cat(Cat(Cat(Cat(Entries(39, 43), {MainCmdTbl[49].code, MainCmdTbl[50].code}),
                             {MainCmdTbl[56].code, MainCmdTbl[57].code, MainCmdTbl[61].code}),
                         Entries(62, 65)),
                     Cat(Entries(9, 9), Entries(7, 10)))},
        // The game and the system end at the game-end check: back to the start dialog.
        FlagCase{"system_end_at_end_check", STEP_END_CHECK, false, true, true,
                 {STEP_SEASON_LOOP, STEP_GAME_CHECK, STEP_SYSTEM_CHECK, STEP_PROGRAM_CHECK, STEP_START_GAME}},
        // All three cleared: the program check leads to the end of the program.
        FlagCase{"orvane_end_at_end_check", STEP_END_CHECK, true, true, true,
                 {STEP_SEASON_LOOP, STEP_GAME_CHECK, STEP_SYSTEM_CHECK, STEP_PROGRAM_CHECK, STEP_SYSTEM_ENDINIT}},
        // SYSTEM_END alone is read only once the game has ended: the season loop goes on.
        FlagCase{"system_end_alone", STEP_END_CHECK, false, true, false,
                 {STEP_SEASON_LOOP, STEP_GAME_CHECK, STEP_DATA_CHECK, STEP_UPDATE}}),
    [](const auto& info) { return std::string(info.param.name); });

// The resume rule: a game loaded with PHASE p runs the phases from its own on.
struct ResumeCase {
  uint8_t phase;
  std::vector<uint32_t> heads;  // the heads that run, in order
};

class Resume : public MainTable, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(Resume, RunsThePhasesFromTheSavedOneOn) {
  const ResumeCase& c = GetParam();
  Walker w;
  w.loaded_phase = c.phase;
  w.RunUntil(STEP_SEASON_LOOP);
  EXPECT_EQ(w.heads_run, c.heads);
  // A skipped phase hands out none of its sub-steps.
  for (uint32_t code : w.codes) {
    const uint32_t main = code & 0xFF000000u;
    if (code == main || main < STEP_UPDATE || main > STEP_INDEPENDENTS) continue;
    EXPECT_NE(std::find(c.heads.begin(), c.heads.end(), main), c.heads.end()) << std::hex << code;
  }
  // The armament's music plays whenever the game goes on, skipped or not.
  EXPECT_EQ(w.music, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, Resume,
    ::testing::Values(
        ResumeCase{6, {STEP_UPDATE, STEP_ARMAMENT, STEP_POLICY, STEP_OPERATIONS, STEP_INDEPENDENTS, STEP_BATTLES,
                       STEP_END_CHECK}},
        ResumeCase{1, {STEP_ARMAMENT, STEP_POLICY, STEP_OPERATIONS, STEP_INDEPENDENTS, STEP_BATTLES, STEP_END_CHECK}},
        ResumeCase{2, {STEP_POLICY, STEP_OPERATIONS, STEP_INDEPENDENTS, STEP_BATTLES, STEP_END_CHECK}},
        ResumeCase{3, {STEP_OPERATIONS, STEP_INDEPENDENTS, STEP_BATTLES, STEP_END_CHECK}},
        ResumeCase{4, {STEP_INDEPENDENTS, STEP_BATTLES, STEP_END_CHECK}}),
    [](const auto& info) { return "phase_" + std::to_string(info.param.phase); });

TEST_F(MainTable, AThrowingHandlerFailsOnceAndLeavesTheSequencerStopped) {
  for (auto thrown : {std::function<void()>([] { throw 0; }),
                      std::function<void()>([] { throw std::runtime_error("x"); })}) {
    reset_game_state();
    Walker w;
    w.at[STEP_SCENARIO_CHECK] = thrown;
    w.RunUntil(STEP_SCENARIO_CHECK);
    EXPECT_EQ(w.failures, 1);
    EXPECT_TRUE(w.Sequencer().GetStatus(1));
    const size_t ran = w.codes.size();
    EXPECT_FALSE(w.Step());
    EXPECT_EQ(w.codes.size(), ran);
  }
}

TEST_F(MainTable, ANestedPassWhileAStepRunsRunsNothingAndKeepsThePlace) {
  Walker w;
  bool nested = true;
  w.at[STEP_SCENARIO_CHECK] = [&] { nested = w.BranchMainCommand(); };
  w.RunUntil(STEP_LOAD);
  EXPECT_FALSE(nested);
  EXPECT_EQ(w.codes, Entries(0, 4));
  EXPECT_TRUE(w.Sequencer().GetStatus(2));
}

}  // namespace
