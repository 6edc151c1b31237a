// The seasonal events of the weather, the harvest and disease: earthquake,
// heavy rain, drought, typhoon, heavy snow, poor and good harvests, famine and
// epidemic.
#include <cstdio>

#include "season/events_common.h"
#include "season/rule_notice.h"
#include "season/season_tables.h"
#include "ui/message.h"
#include "world/game_state.h"
#include "world/queries.h"

namespace {

using namespace ev;

// Rolls the season's natural events and applies them to provinces, castles and garrisons. Most
// regional events go through per_region, which rolls for each region and runs a callback on its
// provinces. The events also depend on one another through shared state: heavy rain and drought
// set SYS_EVENT_RAIN for the harvest events, a poor harvest blocks a good one, and it leaves
// event_mark for the winter famine. So heavy rain must be called before drought, and poor harvest
// before good harvest.
constexpr int SUMMER = 1, AUTUMN = 2, WINTER = 3, SPRING = 0;
constexpr int kLastProvince = KUNI_MAX - 1;

// The percentage test: chance(30) holds for draws 0 to 29, and chance(0) can never hold.
bool chance(unsigned n) { return rnd(99) < n; }

// Set by a poor harvest this season; a good harvest cannot follow it.
bool poor_harvest_struck = false;
GAME_STATE(poor_harvest_struck);

// The format must take exactly one string, and region must be a valid index into CHIIKI_TBL, since
// neither is checked here.
void region_text(const char* format, int region) {
  std::snprintf(MBUFF, sizeof MBUFF, format, CHIIKI_TBL[region]);
  say();
}

void province_text(const char* format, uint8_t p) {
  // Read up to the field's end only: in place, GCC took the name to run on
  // through the table after it (-Wformat-truncation).
  std::snprintf(MBUFF, sizeof MBUFF, format, rule_notice::field(K[p].name, sizeof K[p].name).c_str());
  say();
}

// Regional events: for each region passing its chance, the text, then `each`
// on every province of the region, then the wait.
template <class Chance, class Each>
bool per_region(Scope& scope, int music, const char* format, Chance region_chance, Each each) {
  for (int r = 0; r < REGION_COUNT; ++r) {
    // Each region rolls separately, so one event can strike several regions or none. A region with
    // chance 0 still uses up a draw.
    if (!chance(region_chance(r))) continue;
    scope.strike(music);
    region_text(format, r);
    for (int p = 0; p < KUNI_MAX; ++p) {
      if (K[p].region != r) continue;
      highlight(uint8_t(p));
      each(uint8_t(p));
    }
    season_show::wait(NOTICE_WAIT);
  }
  // True once a region was struck; callers use it to decide whether to record the event for later
  // ones.
  return scope.struck();
}

}  // namespace

void event_earthquake() {
  if (!chance(2)) return;
  const uint8_t e = uint8_t(rnd(kLastProvince));
  Scope scope(EV_EARTHQUAKE);
  scope.strike(EVENT_MUSIC_BAD);
  // Separate declarations draw in a fixed order. Draws written inside the call's argument list
  // could be evaluated in any order, and the same random sequence could then give different
  // damage.
  const unsigned koku = 90 - rnd(20), mine = 80 - rnd(20), mood = 90 - rnd(20);
  kuni_stat_change(e, uint16_t(koku), uint16_t(mine), uint16_t(mood));
  each_castle(e, [](uint16_t c) {
    const unsigned level = 90 - rnd(20), food = 80 - rnd(20), town = 80 - rnd(20);
    siro_stat_change(c, uint16_t(level), uint16_t(food), uint16_t(town));
  });
  highlight(e);
  province_text("%6s国で、地震が起きました", e);
  season_show::wait(NOTICE_WAIT);

  // A region number outside the table falls back to entry 0, which keeps the lookup within bounds.
  region_text("%4s地方全域も、被害をうけました", K[e].region < REGION_COUNT ? K[e].region : 0);
  for (int p = 0; p < KUNI_MAX; ++p) {
    // The centre has already taken its heavier damage, so the milder regional pass leaves it out.
    if (p == e || K[p].region != K[e].region) continue;
    highlight(uint8_t(p), NEARBY);
    const unsigned koku2 = 100 - rnd(10), mine2 = 90 - rnd(10), mood2 = 100 - rnd(10);
    kuni_stat_change(uint8_t(p), uint16_t(koku2), uint16_t(mine2), uint16_t(mood2));
    each_castle(uint8_t(p), [](uint16_t c) {
      const unsigned level = 100 - rnd(10), food = 90 - rnd(10), town = 90 - rnd(10);
      siro_stat_change(c, uint16_t(level), uint16_t(food), uint16_t(town));
    });
  }
  season_show::wait(NOTICE_WAIT);
}

void event_heavy_rain() {
  // Two rolls stack up: 20 in 100 for the event, then 30 in 100 for each region, or about 6 in 100
  // for a given region each summer.
  if (KISETU != SUMMER || !chance(20)) return;
  Scope scope(EV_HEAVY_RAIN);
  const bool any = per_region(scope, EVENT_MUSIC_BAD, "%4s地方が、大雨の被害をうけました", [](int) { return 30u; },
                              [](uint8_t p) {
                                scale_koku(p, 100 - rnd(10));
                                lose(K[p].harvest, 10, 5, uint8_t(1));
                                each_castle(p, [](uint16_t c) { lose(S[c].provisions, 10, 5, uint8_t(1)); });
                              });
  // Set in summer but read in autumn by both harvest events, so the bit has to last beyond this
  // season.
  if (any) SYS_EVENT |= SYS_EVENT_RAIN;
}

void event_drought() {
  // A summer of heavy rain has no drought.
  if (KISETU != SUMMER || (SYS_EVENT & SYS_EVENT_RAIN) || !chance(20)) return;
  Scope scope(EV_DROUGHT);
  const bool any = per_region(scope, EVENT_MUSIC_BAD, "%4s地方が、旱魃になりました", [](int) { return 30u; },
                              [](uint8_t p) {
                                scale_koku(p, 100 - rnd(5));
                                lose(K[p].harvest, 20, 10, uint8_t(1));
                                each_castle(p, [](uint16_t c) {
                                  scale_town(c, 100 - rnd(5));
                                  for (uint16_t g : S[c].garrison) {
                                    // Skips any slot whose value is no index into G, which
                                    // includes empty ones.
                                    if (g >= GUNDAN_MAX) continue;
                                    const unsigned f = G[g].fatigue + rnd(5) + 5;
                                    // Tiredness stops at 99: 92 + 4 + 5 = 101 is stored as 99.
                                    G[g].fatigue = uint8_t(f > 99 ? 99 : f);
                                  }
                                });
                              });
  // Drought shares the rain bit, so it too raises the odds of a poor harvest and rules out a good
  // one.
  if (any) SYS_EVENT |= SYS_EVENT_RAIN;
}

void event_typhoon() {
  if (KISETU != SUMMER) return;
  // Chances by region number. There is no roll for the event as a whole, so these are the full
  // odds: 20 in 100 for region 9, none for region 0.
  static constexpr unsigned kChance[REGION_COUNT] = {0, 10, 10, 0, 0, 10, 0, 0, 15, 20};
  Scope scope(EV_TYPHOON);
  const bool any = per_region(scope, EVENT_MUSIC_BAD, "%4s地方を、台風が襲いました", [](int r) { return kChance[r]; },
                              [](uint8_t p) {
                                scale_koku(p, 100 - rnd(10));
                                lose(K[p].harvest, 10, 5, uint8_t(1));
                                each_castle(p, [](uint16_t c) {
                                  scale_level(c, 100 - rnd(5));
                                  scale_town(c, 90 - rnd(10));
                                  S[c].struck = 1;
                                });
                              });
  if (any) SYS_EVENT |= SYS_EVENT_TYPHOON;
}

void event_heavy_snow() {
  if (KISETU != SPRING && KISETU != WINTER) return;
  Scope scope(EV_HEAVY_SNOW);
  per_region(scope, EVENT_MUSIC_BAD, "%4s地方に、大雪が降りました",
             [](int r) { return r == 0 ? 50u : r == 4 ? (KISETU == SPRING ? 25u : 75u) : 0u; },
             [](uint8_t p) { each_castle(p, [](uint16_t c) { S[c].struck = 1; }); });
}

void event_poor_harvest() {
  // Cleared before the season test, so a result from an earlier autumn cannot block a good harvest
  // in this one.
  poor_harvest_struck = false;
  if (KISETU != AUTUMN || !chance(15)) return;
  Scope scope(EV_POOR_HARVEST);
  poor_harvest_struck = per_region(scope, EVENT_MUSIC_BAD, "%4s地方が、凶作になりました",
                                   [](int r) {
                                     // With the rain bit set, 50 becomes 75 and 20 becomes 30.
                                     const unsigned c = r == 0 ? 50 : 20;
                                     // After heavy rain or drought each region is half as likely again.
                                     return (SYS_EVENT & SYS_EVENT_RAIN) ? c * 3 / 2 : c;
                                   },
                                   [](uint8_t p) {
                                     lose(K[p].harvest, 20, 20, uint8_t(1));
                                     // Marks the province for event_famine, which looks at marked
                                     // provinces alone.
                                     K[p].event_mark = 1;
                                   });
}

void event_good_harvest() {
  if (KISETU != AUTUMN || (SYS_EVENT & SYS_EVENT_RAIN) || poor_harvest_struck || !chance(40)) return;
  Scope scope(EV_GOOD_HARVEST);
  per_region(scope, EVENT_MUSIC_GOOD, "%4s地方が、豊作になりました", [](int) { return 50u; }, [](uint8_t p) {
    // The harvest may pass 100 until the autumn reset; the byte never wraps.
    const unsigned h = K[p].harvest + rnd(20) + 20;
    K[p].harvest = uint8_t(h > 255 ? 255 : h);
    each_castle(p, [](uint16_t c) {
      const unsigned f = S[c].provisions + rnd(19) + 1;
      S[c].provisions = uint8_t(f > 100 ? 100 : f);
    });
  });
}

void event_famine() {
  if (KISETU != WINTER) return;
  Scope scope(EV_FAMINE);
  for (int p = 0; p < KUNI_MAX; ++p) {
    if (K[p].event_mark != 1) continue;
    // Used up before the roll, so a province that escapes famine now is not tested again for the
    // same poor harvest.
    K[p].event_mark = 0;
    if (!chance(K[p].region == 0 ? 50 : 25)) continue;
    scope.strike(EVENT_MUSIC_BAD);
    province_text("%4s国が、飢饉になりました", uint8_t(p));
    highlight(uint8_t(p));
    scale_koku(uint8_t(p), 90 - rnd(10));
    lose(K[p].sentiment, 20, 10, uint8_t(1));
    lose(K[p].harvest, 10, 10, uint8_t(1));
    each_castle(uint8_t(p), [](uint16_t c) { scale_town(c, 80 - rnd(20)); });
    season_show::wait(NOTICE_WAIT);
  }
}

void event_epidemic() {
  if (!chance(5)) return;
  const uint8_t e = uint8_t(rnd(kLastProvince));
  Scope scope(EV_EPIDEMIC);
  scope.strike(EVENT_MUSIC_BAD);
  // Pass 0 is the province where the disease breaks out; passes 1 to 8 try its neighbour slots 0
  // to 7. It spreads no further than these direct neighbours.
  for (int k = 0; k <= 8; ++k) {
    uint8_t p = e;
    if (k > 0) {
      if (rnd(99) > 49) continue;
      p = K[e].neighbours[k - 1];
      // Slots without a valid province are passed over, though their roll has already been drawn.
      if (!valid_province(p)) continue;
    }
    highlight(p, k == 0 ? STRUCK : NEARBY);
    province_text(k == 0 ? "%6s国に、疫病が発生しました" : "%6s国に、伝染しました", p);
    scale_koku(p, 80 - rnd(20));
    lose(K[p].harvest, 10, 10, uint8_t(1));
    each_castle(p, [](uint16_t c) {
      scale_town(c, 70 - rnd(20));
      each_garrison_general(c, [](BUSYO_DATA& b) {
        lose(b.soldiers, 20, 10, uint16_t(1));
        // Soldiers have just been lost, so guns are cut back to keep them from outnumbering the
        // men.
        if (b.guns > b.soldiers) b.guns = b.soldiers;
        lose(b.vigour, 5, 0, uint8_t(1));
      });
    });
    season_show::wait(NOTICE_WAIT);
  }
}
