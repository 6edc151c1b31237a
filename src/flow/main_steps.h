// The main step table and its dispatcher: the whole game, from system start
// through the start dialog, loading and the season loop, as one table of step
// codes walked one step per idle pass.
//
// The run flags form three nested loops: GAME_END one game's season loop,
// SYSTEM_END the return to the start dialog, ORVANE_END the program.
#pragma once
#include <cstdint>

#include "flow/sequencer.h"

// The clan the battle's first step compares both sides with; system start
// sets it to 254, which no clan ever is.
extern uint8_t CheckDaimyo;

// Main steps (top byte of a step code).
inline constexpr uint32_t STEP_SCENARIO_CHECK = 0x01000000u;
inline constexpr uint32_t STEP_LOAD = 0x02000000u;
inline constexpr uint32_t STEP_DATA_CHECK = 0x03000000u;
inline constexpr uint32_t STEP_UPDATE = 0x04000000u;
inline constexpr uint32_t STEP_ARMAMENT = 0x05000000u;
inline constexpr uint32_t STEP_POLICY = 0x06000000u;
inline constexpr uint32_t STEP_OPERATIONS = 0x07000000u;
inline constexpr uint32_t STEP_INDEPENDENTS = 0x08000000u;
inline constexpr uint32_t STEP_BATTLES = 0x09000000u;
inline constexpr uint32_t STEP_END_CHECK = 0x0B000000u;
inline constexpr uint32_t STEP_SEASON_LOOP = 0x0C000000u;
inline constexpr uint32_t STEP_SYSTEM_INIT = 0x0D000000u;
inline constexpr uint32_t STEP_SYSTEM_ENDINIT = 0x0E000000u;
inline constexpr uint32_t STEP_PROGRAM_CHECK = 0x0F000000u;
inline constexpr uint32_t STEP_INIT_GAME = 0x11000000u;
inline constexpr uint32_t STEP_START_GAME = 0x12000000u;
inline constexpr uint32_t STEP_SYSTEM_ON = 0x13000000u;
inline constexpr uint32_t STEP_SYSTEM_CHECK = 0x14000000u;
inline constexpr uint32_t STEP_GAME_ON = 0x15000000u;
inline constexpr uint32_t STEP_GAME_CHECK = 0x16000000u;

// Sub-steps of the three clan phases (0xNN......).
inline constexpr uint32_t SUB_CHOOSE_CLAN = 0x00010000u;
inline constexpr uint32_t SUB_ACT = 0x00020000u;
inline constexpr uint32_t SUB_NEXT_CLAN = 0x00030000u;
// The season update's last sub-step: the territory snapshot.
inline constexpr uint32_t SUB_UPDATE_KANIME = 0x04170000u;

// Run flags: 1 = keep running at that level.
extern uint8_t ORVANE_END;
extern uint8_t SYSTEM_END;
extern uint8_t GAME_END;
// 1 while the player enters commands in a phase; 0 ends the player's turn.
extern uint8_t PHASE_END;
// While 1 the whole-country map is not redrawn by the refresh of commands.
extern uint8_t SCREEN_MODE;
// The start dialog's answer from the start step to the loading step:
// 0 new game, 1 continue, 2 quit.
extern int32_t StartMode;

// The main client's share of the game loop: the main sequencer and one
// handler per main step. Every handler has a default that does what the rest
// of the game relies on of that step and nothing more, so the whole table runs
// before the phases are filled in; the main client overrides what it has.
class MainFlow {
 public:
  MainFlow() = default;
  virtual ~MainFlow() = default;
  MainFlow(const MainFlow&) = delete;
  MainFlow& operator=(const MainFlow&) = delete;

  // One step of the main table. Returns true when a known step ran (false
  // for the nested call of a stopped sequencer, and after a failed step).
  // A handler that throws ends the step through StepFailed; the sequencer
  // then stays stopped.
  bool BranchMainCommand();

  MainCommand& Sequencer() { return MainCmd; }

  // ---- Handlers of the main steps ----------------------------------------------------
  virtual void scenario_check() {}                   // 0x01
  // 0x02: 1 when the dialog was cancelled; raises an int when the chosen folder was refused
  virtual int load_data(int /*mode*/) { return 0; }
  virtual void data_check() {}                       // 0x03
  virtual void phase_1();                            // 0x04 season update
  virtual void phase_2();                            // 0x05 armament
  virtual void phase_3();                            // 0x06 policy
  virtual void phase_4();                            // 0x07 operations
  virtual void phase_5();                            // 0x08 independents
  virtual void phase_7();                            // inside 0x09: marches and battles
  virtual void end_check() {}                        // 0x0B (runs only while GAME_END is 1)
  virtual void system_init();                        // 0x0D
  virtual void system_endinit() {}                   // 0x0E
  virtual void InitGame() {}                         // 0x11
  virtual int StartGame() { return 2; }              // 0x12: 0 new game, 1 continue, 2 quit
  // One battle at the castle the march phase sent corps against; returns when
  // it is over (the game's: the battle entry and its window).
  virtual void phase_8(uint16_t castle) = 0;

  // ---- What the steps ask of the screen ------------------------------------------------
  // Around the battle phase: keep and restore the country map's click modes,
  // then the castle marks and both maps redrawn for the player.
  virtual void SaveMapModes() {}
  virtual void RestoreMapModes() {}
  virtual void RedrawMapsAfterBattles();
  // The music of the player's clan level (armament start).
  virtual void PlayClanMusic() {}
  // A handler threw: tell the player and close the program.
  virtual void StepFailed() {}

 protected:
  // The phase-start test shared by the phase heads: false (after jumping to
  // the next consistency check) unless GAME_END is 1 and PHASE is `required`.
  bool PhaseMayStart(uint8_t required);

  MainCommand MainCmd;

 private:
  void RunStep(uint32_t main);
  void BattlePhase();
};

// Whether a main step is one the dispatcher knows.
bool IsMainStep(uint32_t main);
