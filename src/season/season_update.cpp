// The season update: the calendar and eras, the soldier cap and gun
// production, and the small seasonal resets; the jobs of the other sub-steps
// stand in their own files.
#include <cstdio>
#include <cstring>
#include <utility>

#include "season/season_flow.h"
#include "season/season_show.h"
#include "season/season_tables.h"
#include "ui/message.h"
#include "ui/sound.h"
#include "ui/wait.h"
#include "ui/ui_hooks.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

// Built on the first call and handed out by reference, so a hook replaced by a caller stays
// replaced for later calls.
SeasonHooks& season_hooks() {
  static SeasonHooks hooks{
      [](const char* text) { disp_msg(text); },
      [](int n) { msg_wait(n); },
      [](int n) {
        // PlayVbeep is itself a hook that may be empty. The test must stand here, because the
        // wrapper is set and season_show::effect sees only the wrapper.
        if (PlayVbeep) PlayVbeep(n);
      },
      play_music,
  };
  return hooks;
}

namespace {

using Step = void (SeasonFlow::*)();

// Ties a sub-command code to the method that phase_1 calls for it.
struct UpdateStep {
  uint32_t code;
  Step step;
};

// The sub-steps after the entry test, in the order they run.
constexpr UpdateStep kUpdateSteps[] = {
    {0x04010000, &SeasonFlow::phase_1x}, {0x04020000, &SeasonFlow::phase_1l}, {0x04030000, &SeasonFlow::phase_12},
    {0x04040000, &SeasonFlow::phase_1e}, {0x04050000, &SeasonFlow::phase_19}, {0x04060000, &SeasonFlow::phase_13},
    {0x04070000, &SeasonFlow::phase_1d}, {0x04080000, &SeasonFlow::phase_16}, {0x04090000, &SeasonFlow::phase_1b},
    {0x040A0000, &SeasonFlow::phase_17}, {0x040B0000, &SeasonFlow::phase_1c}, {0x040C0000, &SeasonFlow::phase_14},
    {0x040D0000, &SeasonFlow::phase_15}, {0x040E0000, &SeasonFlow::phase_1a}, {0x040F0000, &SeasonFlow::phase_18},
    {0x04100000, &SeasonFlow::phase_1f}, {0x04110000, &SeasonFlow::phase_1g}, {0x04120000, &SeasonFlow::phase_1h},
    {0x04130000, &SeasonFlow::phase_1j}, {0x04140000, &SeasonFlow::phase_1i}, {0x04150000, &SeasonFlow::phase_1k},
    {0x04160000, &SeasonFlow::phase_1m},
};

// Gun production reaches whole regions in spring of these years.
struct GunSpread {
  uint16_t year;
  // Only the first `count` entries are used. The rest are zero, which is also a real region
  // number, so a loop must stop at `count`.
  uint8_t regions[4];
  uint8_t count;
};
constexpr GunSpread kGunSpread[] = {
    {1550, {5}, 1},
    {1555, {2, 6, 7, 8}, 4},
    {1560, {1, 3, 4}, 3},
    {1565, {0}, 1},
};
// ... and single gun towns leap ahead.
struct GunLeap {
  uint16_t year;
  uint8_t province;
};
constexpr GunLeap kGunLeaps[] = {{1568, 37}, {1570, 30}};
constexpr uint8_t kGunLeap = 5;

constexpr int kSoldierCapBase = 100, kSoldierCapMax = 500;
constexpr uint16_t kSoldierCapFrom = 1540;
constexpr uint8_t kLoyaltyMax = 200, kLoyaltyStep = 10;

// Adds in unsigned and caps at GUN_LEVEL_MAX before narrowing: level 10 raised by 5 gives 12.
uint8_t raise_gun_level(unsigned level, unsigned by) {
  return uint8_t(level + by > GUN_LEVEL_MAX ? GUN_LEVEL_MAX : level + by);
}

}  // namespace

// Shows whatever stands in MBUFF, so the caller fills that buffer first; phase_1l does so once for
// the season and again for a new era.
void SeasonFlow::SeasonNotice() {
  season_show::effect(KOUSHIN_EFFECT);
  season_show::message(MBUFF);
  season_show::year();
  season_show::wait(NOTICE_WAIT);
}

// Runs one sub-command per call: the entry test, the create_kanime step, or the table entry whose
// code matches. A code found nowhere does nothing.
void SeasonFlow::phase_1() {
  const uint32_t sub = MainCmd.GetSubCommand();
  if (sub == STEP_UPDATE) {
    // Entered only after the battles of the previous season: a loaded game
    // passes on to the phase it was saved in.
    if (PHASE != 6) {
      MainCmd.JumpNext(STEP_DATA_CHECK);
      return;
    }
    DATA_LOAD = 1;
    season_show::music(KOUSHIN_MUSIC);
    return;
  }
  if (sub == SUB_UPDATE_KANIME) {
    create_kanime();
    return;
  }
  for (const UpdateStep& s : kUpdateSteps)
    if (s.code == sub) (this->*s.step)();
}

// Once PHASE is 1, entering STEP_UPDATE again jumps to STEP_DATA_CHECK until PHASE is back at 6.
void SeasonFlow::phase_1x() {
  PHASE = 1;
  MSG_HEAD[0] = '\0';
  SCREEN_MODE = 0;
  DAIMYO = USR;
  season_show::palettes();
  season_show::colour(USR, season_show::kPlain);
}

void SeasonFlow::phase_1l() {
  // Seasons run 0 to 3, and the year and the era's year advance together on the wrap to 0. Later
  // steps such as phase_12 therefore work with the new date.
  if (++KISETU >= 4) {
    KISETU = 0;
    ++NENDO;
    ++NENGO_NENDO;
  }
  std::snprintf(MBUFF, sizeof MBUFF, "%4d", int(NENDO));
  // The converted digits go to MBUF1 because MBUFF receives the finished sentence next, and
  // snprintf must not read from the buffer it writes.
  val_knj(MBUF1, MBUFF);
  std::snprintf(MBUFF, sizeof MBUFF, "%8s年%2sになりました", MBUF1, KISETU_TBL[KISETU]);
  SeasonNotice();

  // At most one era gives way each season; the last entry only closes the table.
  if (NENGO + 1 >= NENGO_COUNT) return;
  const NengoChange& change = NENGO_TABL[NENGO];
  if (change.year != int(NENDO) || change.season != int(KISETU)) return;
  ++NENGO;
  // An era starts in its year 1 and counts on at the next wrap to season 0, so one begun in season
  // 2 reaches year 2 after two seasons.
  NENGO_NENDO = 1;
  // The extra zeroed byte ends the string even when the table's name fills its whole width.
  char name[sizeof NENGO_NAME[0] + 1] = {};
  std::memcpy(name, NENGO_NAME[NENGO], sizeof NENGO_NAME[0]);
  std::snprintf(MBUFF, sizeof MBUFF, "年号が変わり、［%4s］になりました", name);
  SeasonNotice();
}

void SeasonFlow::phase_12() {
  // The cap grows by 5 a year after 1540: 100 in 1540, 150 in 1550, and 500 from 1620 on.
  const int cap = NENDO <= kSoldierCapFrom ? kSoldierCapBase : 5 * (NENDO - kSoldierCapFrom) + kSoldierCapBase;
  BUSYO_HEISI_MAX = uint16_t(cap > kSoldierCapMax ? kSoldierCapMax : cap);

  if (KISETU == 0) {
    for (const GunSpread& g : kGunSpread) {
      if (g.year != NENDO) continue;
      // Only provinces still at level 0 are lifted, so one that already makes guns keeps its
      // higher level.
      for (KUNI_DATA& k : K)
        for (int r = 0; r < g.count; ++r)
          if (k.region == g.regions[r] && k.gun_level == 0) k.gun_level = 1;
    }
    // Unlike the regional spread, the leap applies at whatever level the province has: 0 becomes
    // 5, and 9 stops at 12.
    for (const GunLeap& g : kGunLeaps)
      if (g.year == NENDO) K[g.province].gun_level = raise_gun_level(K[g.province].gun_level, kGunLeap);
  }

  for (KUNI_DATA& k : K) {
    if (k.gun_level >= GUN_LEVEL_MAX) continue;  // the top level, or a level no table row names
    // The cast turns the table's -1 (never) into 65535, which lies beyond the calendar; compared
    // as a signed -1 it would let the level rise at once.
    if (uint16_t(TEPPO_PRODUCT[k.gun_level].year) > NENDO) continue;
    if (rnd(99) < 2) k.gun_level = raise_gun_level(k.gun_level, 1);
  }
}

void SeasonFlow::phase_1e() {
  for (DAIMYO_DATA& d : D) d.mobilised_done = 0;
}

// Corps with no first member are skipped. Only the GF_ACTED bit is cleared, as other flags, such
// as the GF_SUBMITTED mark read by the succession rules, must outlast the season.
void SeasonFlow::phase_19() {
  for (GUNDAN_DATA& g : G) {
    if (g.members[0] == NONE16) continue;
    g.fatigue = 0;
    g.target = NONE16;
    g.flags &= uint8_t(~GF_ACTED);
  }
}

// One draw decides for each general of status 0 in a corps: 0 to 4 adds 10, 5 to 9 takes 10,
// anything else leaves loyalty alone. The result stays within 0..200, so 195 rises to 200 and 7
// falls to 0.
void SeasonFlow::phase_17() {
  for (BUSYO_DATA& b : B) {
    if (b.status != 0 || b.corps == NONE16) continue;
    const uint16_t r = rnd(99);
    if (r <= 4)
      b.loyalty = uint8_t(b.loyalty + kLoyaltyStep > kLoyaltyMax ? kLoyaltyMax : b.loyalty + kLoyaltyStep);
    else if (r <= 9)
      b.loyalty = uint8_t(b.loyalty < kLoyaltyStep ? 0 : b.loyalty - kLoyaltyStep);
  }
}

void SeasonFlow::phase_1i() {
  // Both lists are mixed by swaps alone, so no entry is lost or doubled.
  for (int i = 0; i < DAIMYO_MAX; ++i) {
    const uint16_t j = rnd(DAIMYO_MAX - 1);
    std::swap(DAIM_JUN[i], DAIM_JUN[j]);
  }
  for (int i = 0; i < 256; ++i) {
    const uint16_t j = rnd(255);
    std::swap(DOKU_JUN[i], DOKU_JUN[j]);
  }
  // One forward pass puts every overlord ahead of its vassal.
  for (int k = 0; k < DAIMYO_MAX; ++k) {
    const uint8_t a = DAIM_JUN[k];
    if (!valid_clan(a)) continue;
    const uint8_t o = D[a].overlord;
    // A clan that is its own overlord is independent and keeps its drawn place.
    if (o == a || !valid_clan(o)) continue;
    // Only later places are searched, since an overlord already ahead needs no move. With 7 a
    // vassal of 3, the order 7 5 3 becomes 3 5 7.
    for (int l = k + 1; l < DAIMYO_MAX; ++l)
      if (DAIM_JUN[l] == o) {
        std::swap(DAIM_JUN[k], DAIM_JUN[l]);
        break;
      }
  }
}
