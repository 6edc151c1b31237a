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
};
SeasonHooks& season_hooks();

inline constexpr int KOUSHIN_EFFECT = 12;       // "SOUND\KOUSHIN.WAV"
inline constexpr int KOUSHIN_MUSIC = 1;         // "SOUND\KOUSHIN.MID"
inline constexpr int NOTICE_WAIT = 20;          // about two seconds, or a click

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

  int32_t clanPos_[3] = {0, 0, 0};
};
