// The season loop: the season update (main step 4) and the drivers of the
// armament, policy and operations phases (main steps 5 to 7), as the main
// client's steps. The main client derives from SeasonFlow, so every step below
// is one of its members.
#pragma once
#include <cstdint>

#include "flow/main_steps.h"

// What the season loop shows. Each entry is a service of the windows; a null
// entry does nothing (its window is not open, or not built yet). The message
// line, the wait, the effect and the music start as the game's own.
struct SeasonHooks {
  void (*disp_msg)(const char* text);
  void (*msg_wait)(int n);
  void (*play_vbeep)(int n);
  void (*play_music)(int n) = nullptr;
  // The year, clan and province palettes refreshed.
  void (*disp_senryaku)() = nullptr;
  // The year palette refreshed.
  void (*disp_nendo_wind)() = nullptr;
  // The whole-country map coloured for a clan (province colouring modes).
  void (*kuni_color_set)(uint8_t clan, uint16_t mode) = nullptr;
  // A pause of the given milliseconds on the clock, the window messages
  // pumped meanwhile; no click ends it.
  void (*wait_ms)(int ms) = nullptr;
};
SeasonHooks& season_hooks();

inline constexpr int KOUSHIN_EFFECT = 12;       // "SOUND\KOUSHIN.WAV"
inline constexpr int KOUSHIN_MUSIC = 1;         // "SOUND\KOUSHIN.MID"
inline constexpr int NOTICE_WAIT = 20;          // about two seconds, or a click

// Modes of the ending window.
inline constexpr int ENDING_KANPAKU = 0;  // appointed regent
inline constexpr int ENDING_UNIFY = 1;    // the country unified, then the history
inline constexpr int ENDING_FALL = 2;     // the player's clan destroyed
inline constexpr int ENDING_TIMEUP = 3;   // the last year run out
inline constexpr int ENDING_HISTORY = 4;  // the history alone

// Whether a clan takes its turn in a phase: its head exists and leads a corps.
bool takes_part(unsigned clan);

class SeasonFlow : public MainFlow {
 public:
  SeasonFlow();

  // ---- The season update: one sub-step per idle pass ----------------------------
  void phase_1() override;
  void phase_1x();  // phase set-up
  void phase_1l();  // next season, year and era
  void phase_12();  // soldier cap, gun production
  void phase_1e();  // general-mobilisation marks cleared
  void phase_19();  // seasonal reset of the corps
  void phase_13();  // growth of kokudaka, mines, towns, sentiment
  void phase_1d();  // clan levels
  void phase_16();  // generals' aging, illness, renaming, arrival, castles rebuilt
  void phase_1b();  // succession and fall of clans
  void phase_17();  // loyalty drift
  void phase_1c();  // the seasonal events
  void phase_14();  // income
  void phase_15();  // autumn upkeep
  void phase_1a();  // harvest reset, controlling clans
  void phase_18();  // command points
  void phase_1f();  // relation drift
  void phase_1g();  // temple followers
  void phase_1h();  // training of the independents
  void phase_1j();  // growth of generals without a corps
  void phase_1i();  // turn order
  void phase_1k();  // submitted corps become hereditary retainers
  void phase_1m();  // kokudaka maximum of the northern provinces

  // ---- The phase drivers -------------------------------------------------------
  void phase_2() override;
  void phase_3() override;
  void phase_4() override;
  void PlayClanMusic() override;
  // Set-up of each phase.
  void phase_20();
  void phase_30();
  void phase_40();
  // The player's turn of each phase: tail 0 starts it, 1 holds it, 2 ends it.
  void phase_21();
  void phase_31();
  void phase_41();
  // The player's marks cleared before his first command of the phase.
  void phase_210();
  void phase_310();
  void phase_410();
  // The computer planners; they act for DAIMYO and finish within the call.
  virtual void phase_220();  // armament preparation of every clan
  virtual void phase_22();
  virtual void phase_32();
  virtual void phase_42();

  // ---- The independents (main step 0x08), independents.cpp ---------------------
  void phase_5() override;
  void phase_50(uint16_t corps);  // growth, then the band's planning
  void phase_51(uint16_t corps);  // a band acting alone
  void phase_52(uint16_t corps);  // joint operations of the corps' province
  void phase_52a_sub(uint16_t castle);  // regrouping: corps led by ordinary generals
  void phase_52b_sub(uint16_t castle);  // regrouping: corps led by special generals

  // ---- Marches and battles (main step 0x09), march.cpp -------------------------
  void phase_7() override;
  void phase_70(uint16_t corps);  // one independent corps' march
  void phase_71(uint8_t clan);    // one clan's marches and battles
  void phase_72(uint8_t clan);    // the clan's lent corps go home

  // ---- Operations planning of a computer clan, planner_operations.cpp ----------
  void phase_42x();  // attackable castles
  void phase_421();  // total mobilisation
  void phase_422();  // march targets
  void phase_423();  // covert actions
  void phase_42z();  // acted marks cleared

  // ---- Game end and court titles (main step 0x0B), game_end.cpp ----------------
  void end_check() override;
  void end_check1();  // the player's clan destroyed
  void end_check2();  // the regent offer to the player
  void end_check3();  // unification
  void end_check4();  // the last year run out
  void end_check5();  // regents become retired regents
  void end_check6();  // regents among the computer clans
  void choutei_msg();
  void orvane_velt();
  int kanpaku_ninmei();  // 1 when the player stops
  void ending(int flag);

  // What the game end asks of the application; the defaults do nothing.
  // The ending window of the mode (ENDING_*), run modally.
  virtual void RunEnding(int /*mode*/) {}
  // All palettes closed and the frame hidden.
  virtual void CloseGameScreen() {}
  // The palettes and the frame hidden (false) or shown again (true).
  virtual void ShowGameScreen(bool /*show*/) {}
  // "全国統一の野望を達成するため\nさらに続けますか？": true to go on.
  virtual bool AskGoOn() { return true; }
  // Pending window messages handled.
  virtual void PumpMessages() {}

  // 1 once an ending has ended the game, until end_check has closed it.
  uint8_t EndingShown() const { return endingShown_; }

  // The driver's place in the turn order (0..61) of phase 2, 3 or 4.
  int32_t ClanPosition(int phase) const { return clanPos_[phase - 2]; }

 private:
  struct Driver;
  void RunDriver(const Driver& d);
  void ChooseClan(const Driver& d);
  void Act(const Driver& d);
  void NextClan(const Driver& d);
  void PlayerTurn(void (SeasonFlow::*reset)());
  void SeasonNotice();

  void MarchBattle(uint16_t castle);
  void LentCorpsNotice(uint16_t castle, const char* text);
  void EndGame();
  // The family name of the player's head as last seen, for the fall notice.
  char playerFamily_[7] = {};

  int32_t clanPos_[3] = {0, 0, 0};
  uint8_t endingShown_ = 0;
};
