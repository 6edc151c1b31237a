// The armament, policy and operations phases: each walks the clans in the
// season's turn order, hands the player's clan to the player's turn and every
// other clan that takes part to the phase's planner.
#include <cstdio>
#include <cstring>

#include "flow/user_turn.h"
#include "season/season_flow.h"
#include "season/season_show.h"
#include "season/season_tables.h"
#include "ui/message.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

namespace {
constexpr uint32_t kChoose = 0x00010000u, kAct = 0x00020000u, kNext = 0x00030000u;
constexpr uint32_t kTailMask = 0x0000FFFFu;
constexpr uint32_t kTailStart = 0, kTailLoop = 1, kTailEnd = 2;
using season_show::kByControl;
using season_show::kPlain;

using season_show::colour;
using season_show::message;

// The province the player's turn starts on: where the head's corps stands;
// without one, the province of the clan's first castle; else it stays.
uint8_t player_turn_province() {
  const uint16_t head = D[USR].head;
  if (valid_general(head) && valid_corps(B[head].corps)) {
    const uint8_t p = siro_to_kuni(G[B[head].corps].castle);
    if (valid_province(p)) return p;
  }
  for (uint16_t s = 0; s < SIRO_MAX; ++s)
    if (S[s].owner == USR && valid_province(siro_to_kuni(s))) return siro_to_kuni(s);
  return KUNI_CSR0;
}

void clear_acted_of_player_corps() {
  for (uint16_t g : D[USR].corps)
    if (valid_corps(g)) G[g].flags &= uint8_t(~GF_ACTED);
}

}  // namespace

bool takes_part(unsigned clan) {
  if (!clan_alive(clan)) return false;
  const uint16_t head = D[clan].head;
  return valid_general(head) && B[head].corps != NONE16;
}

struct SeasonFlow::Driver {
  uint32_t main;        // the main step
  uint8_t required;     // PHASE at the start
  int index;            // 0..2: the driver's own place in the turn order
  const char* thinking; // "%8s家の...思考中"
  void (SeasonFlow::*setup)();
  void (SeasonFlow::*turn)();
  void (SeasonFlow::*planner)();
};

SeasonFlow::SeasonFlow() = default;

// ---- the three drivers ------------------------------------------------------------

void SeasonFlow::phase_2() {
  static const Driver d{STEP_ARMAMENT, 1, 0, "%8s家の軍備思考中", &SeasonFlow::phase_20, &SeasonFlow::phase_21,
                        &SeasonFlow::phase_22};
  RunDriver(d);
}

void SeasonFlow::phase_3() {
  static const Driver d{STEP_POLICY, 2, 1, "%8s家の政略思考中", &SeasonFlow::phase_30, &SeasonFlow::phase_31,
                        &SeasonFlow::phase_32};
  RunDriver(d);
}

void SeasonFlow::phase_4() {
  static const Driver d{STEP_OPERATIONS, 3, 2, "%8s家の作戦思考中", &SeasonFlow::phase_40, &SeasonFlow::phase_41,
                        &SeasonFlow::phase_42};
  RunDriver(d);
}

void SeasonFlow::PlayClanMusic() {
  if (!clan_alive(USR)) return;
  const unsigned level = D[USR].level > 5 ? 5 : D[USR].level;
  season_show::music(int(level) + 2);
}

void SeasonFlow::RunDriver(const Driver& d) {
  const uint32_t sub = MainCmd.GetSubCommand() & ~0xFF000000u;
  if (sub == 0) {
    if (d.main == STEP_ARMAMENT && GAME_END == 1) PlayClanMusic();
    if (!PhaseMayStart(d.required)) return;
    (this->*d.setup)();
    clanPos_[d.index] = 0;
  } else if (sub == kChoose) {
    ChooseClan(d);
  } else if (sub == kAct) {
    Act(d);
  } else if (sub == kNext) {
    NextClan(d);
  }
}

void SeasonFlow::ChooseClan(const Driver& d) {
  int32_t& pos = clanPos_[d.index];
  // A loaded game whose clan is gone has no turn to return to.
  if (DATA_LOAD != 1 && !clan_alive(USR)) DATA_LOAD = 1;
  for (;;) {
    if (pos < 0 || pos >= DAIMYO_MAX) {
      MainCmd.JumpNext(STEP_DATA_CHECK);
      return;
    }
    if (DATA_LOAD == 1) {
      DAIMYO = DAIM_JUN[pos];
    } else {
      // Right after a load: the clans before the player had their turn.
      while (pos < DAIMYO_MAX && DAIM_JUN[pos] != USR) ++pos;
      if (pos >= DAIMYO_MAX) {
        MainCmd.JumpNext(STEP_DATA_CHECK);
        return;
      }
      DAIMYO = USR;
    }
    // The player's clan takes its turn while it stands, with or without a
    // corps under its head; a clan that fell in the update sits it out.
    if (DAIMYO == USR && clan_alive(USR)) {
      message("");
      return;
    }
    if (DAIMYO != USR && takes_part(DAIMYO)) {
      std::memcpy(MBUF1, B[D[DAIMYO].head].family, sizeof B[0].family);
      MBUF1[sizeof B[0].family] = '\0';
      ConvertName(MBUF1);
      std::snprintf(MBUFF, sizeof MBUFF, d.thinking, MBUF1);
      message(MBUFF);
      colour(uint8_t(DAIMYO), kByControl);
      return;
    }
    if (GAME_END != 1 || ++pos >= DAIMYO_MAX) {
      MainCmd.JumpNext(STEP_DATA_CHECK);
      return;
    }
  }
}

void SeasonFlow::Act(const Driver& d) {
  if (DAIMYO == USR && clan_alive(USR)) {
    (this->*d.turn)();
    return;
  }
  if (MainCmd.GetTailCommand(kTailMask) == kTailStart && DATA_LOAD == 1 && takes_part(DAIMYO)) (this->*d.planner)();
  MainCmd.JumpNext(d.main | kNext);
}

void SeasonFlow::NextClan(const Driver& d) {
  if (DAIMYO == USR)
    colour(USR, kPlain);
  else if (DATA_LOAD == 1 && takes_part(DAIMYO))
    colour(uint8_t(DAIMYO), kPlain);
  if (GAME_END != 1) return;
  int32_t& pos = clanPos_[d.index];
  if (++pos < DAIMYO_MAX)
    MainCmd.JumpNext(d.main | kChoose);
  else
    message("");
}

// ---- set-up of the phases ------------------------------------------------------------

void SeasonFlow::phase_20() {
  PHASE = 2;
  SCREEN_MODE = 0;
  season_show::year();
  phase_220();
}

void SeasonFlow::phase_30() {
  PHASE = 3;
  SCREEN_MODE = 0;
  season_show::year();
}

void SeasonFlow::phase_40() {
  PHASE = 4;
  SCREEN_MODE = 0;
  season_show::year();
}

// ---- the player's turn ------------------------------------------------------------------

void SeasonFlow::phase_21() { PlayerTurn(&SeasonFlow::phase_210); }
void SeasonFlow::phase_31() { PlayerTurn(&SeasonFlow::phase_310); }
void SeasonFlow::phase_41() { PlayerTurn(&SeasonFlow::phase_410); }

void SeasonFlow::PlayerTurn(void (SeasonFlow::*reset)()) {
  switch (MainCmd.GetTailCommand(kTailMask)) {
    case kTailStart:
      // After a load the marks of the interrupted turn stay as saved.
      if (DATA_LOAD == 1) (this->*reset)();
      DATA_LOAD = 1;
      PHASE_END = 1;
      KUNI_CSR0 = player_turn_province();
      SCREEN_MODE = 0;
      season_show::palettes();
      UserCommandStart();
      break;
    case kTailLoop: UserCommandLoop(MainCmd); break;
    case kTailEnd: UserCommandEnd(); break;
    default: break;
  }
}

void SeasonFlow::phase_210() {
  for (int p = 0; p < KUNI_MAX; ++p) {
    KUNI_DATA& k = K[p];
    k.recruit_open = 0;
    k.guns_bought = 0;
    // Left to right and truncated; 64 bits so that no kokudaka overflows.
    uint64_t n = sihai_ritu(uint8_t(p), USR);
    n = n * k.koku * (uint64_t(rnd(50)) + 50) * k.sentiment / 1000000u;
    k.recruits = uint16_t(n > NONE16 ? NONE16 : n);
    k.guns_on_sale = k.gun_level <= GUN_LEVEL_MAX ? uint16_t(TEPPO_PRODUCT[k.gun_level].count) : 0;
  }
  for (SIRO_DATA& s : S)
    if (s.owner == USR) s.phase_mark = s.covert_mark = 0;
  D[USR].reform_done = 0;
  clear_acted_of_player_corps();
  siro_stat0_set(USR);
}

void SeasonFlow::phase_310() {
  for (KUNI_DATA& k : K) k.koku_dev_done = k.mine_dev_done = 0;
  for (SIRO_DATA& s : S) s.phase_mark = 0;
  for (DAIMYO_DATA& c : D) c.diplomacy_mark = 0;
  setd_a_koku(USR);
  clear_acted_of_player_corps();
  siro_stat0_set(USR);
}

void SeasonFlow::phase_410() {
  for (SIRO_DATA& s : S) s.phase_mark = s.covert_mark = 0;
  D[USR].mobilised_done = 0;
  clear_acted_of_player_corps();
  siro_stat0_set(USR);
}
