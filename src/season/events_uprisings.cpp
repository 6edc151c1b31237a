// The seasonal uprisings: peasants rising in discontented provinces and the
// sect uprisings of the temple followers.
#include <cstdio>
#include <cstring>

#include "world/roles.h"
#include "season/events_common.h"
#include "season/rule_notice.h"
#include "ui/message.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

// Rolls a season's uprisings and applies their losses to provinces, castles and garrisons. Peasant
// risings test every province by its sentiment, while sect risings test two fixed lists of
// provinces with odds that follow the year. Either way the damage and its notice come first, and a
// further roll may then hand an empty castle to a new independent corps. set_kuni_sihai has to run
// before ctrl_clan is read, and a province whose ctrl_clan is NONE8 is passed over.
const uint8_t EV10A_TBL[5] = {15, 27, 28, 35, 39};
const uint8_t EV10B_TBL[8] = {16, 18, 25, 26, 30, 31, 36, 37};
// Strength by kind and five-year period counted from 1546. The year 1570 gives (1570 - 1546) / 5 =
// 4, so 4 for kind 0 and 3 for kind 1; zero rules an uprising out.
const uint8_t HASSEI[2][9] = {{0, 1, 2, 3, 4, 3, 2, 1, 0}, {0, 0, 1, 2, 3, 2, 1, 0, 0}};
const char IKKI_NAME[13] = " 一向一揆   ";
static_assert(sizeof IKKI_NAME == 13, "the uprising leaders' name fills the 12 name bytes");

namespace {

using namespace ev;

constexpr uint16_t kSectYearFirst = 1550, kSectYearLast = 1585, kHasseiFrom = 1546;
constexpr unsigned kUnrestBelow = 60;

// The first general without a corps waiting to appear in the province, with
// no clan, whose year has come.
uint16_t local_leader(uint8_t p) {
  for (int b = 0; b < BUSYO_MAX; ++b) {
    const BUSYO_DATA& r = B[b];
    if (r.corps == NONE16 && r.appear_province == p && r.appear_clan == NONE8 && appeared(r)) return uint16_t(b);
  }
  return NONE16;
}

void raise_mood(uint8_t p) {
  // The sum is wider than the byte, so the cap sees its true value: 95 + 7 + 1 = 103 is stored as
  // 100.
  const unsigned v = K[p].sentiment + rnd(9) + 1;
  K[p].sentiment = uint8_t(v > 100 ? 100 : v);
}

void peasant_rising(uint8_t p, uint8_t ctrl) {
  const uint16_t q = best_empty_castle(p, ctrl);
  const uint16_t leader = local_leader(p);
  const uint16_t e = emp_gund(NONE8);
  if (q == NONE16 || leader == NONE16 || K[p].indep_mark == 0 || e == NONE16) return;
  // Under the player's control draws of 50 and up go on to a rising; under another clan's it takes
  // 75 and up.
  if (ctrl == USR ? rnd(99) < 50 : rnd(99) <= 74) return;

  std::snprintf(MBUFF, sizeof MBUFF, "%12sが、%6s城で蜂起しました", busyo_name(leader).c_str(), S[q].name);
  if (!station_new_corps(e, q, &leader, 1, K[p].quality, 0)) return;
  // Reached only when the corps was stationed, so a failure above does not give the castle away.
  set_owner(q, NONE8);
  raise_level(q, 5);
  B[leader].stipend = 0;
  soldier_rules(B[leader], p, false);
  say_wait();
}

}  // namespace

void event_peasants() {
  Scope scope(EV_PEASANTS);
  for (int i = 0; i < KUNI_MAX; ++i) {
    const uint8_t p = uint8_t(i);
    if (K[p].sentiment >= kUnrestBelow) continue;
    set_kuni_sihai(p);
    const uint8_t ctrl = K[p].ctrl_clan;
    if (ctrl == NONE8) continue;
    const int t = 61 - K[p].sentiment;
    const int x = rnd(29) + 1;
    // With sentiment 30, t is 31; if x is 11, the second roll must be 20 or less. With sentiment
    // 59, t is 2 and both rolls must be 1.
    if (x >= t || int(rnd(59)) + 1 > t - x) continue;

    scope.strike(EVENT_MUSIC_BAD);
    std::snprintf(MBUFF, sizeof MBUFF, "%6s国で、一揆が起きました",
                  rule_notice::field(K[p].name, sizeof K[p].name).c_str());  // in place, GCC saw no end to it
    say();
    highlight(p);
    raise_mood(p);
    scale_koku(p, 100 - rnd(20));
    each_castle(p, [](uint16_t c) {
      scale_level(c, 100 - rnd(20));
      scale_town(c, 80 - rnd(20));
    });
    season_show::wait(NOTICE_WAIT);
    peasant_rising(p, ctrl);
  }
}

namespace {

// The window of the sect uprisings, kept from the first uprising of the
// season to the end of the event.
Scope* Ev = nullptr;

bool ikki_leader(const BUSYO_DATA& b) {
  return b.status == 2 && b.corps == NONE16 && b.appear_year != NONE8 && std::memcmp(b.family, IKKI_NAME, 12) == 0;
}

}  // namespace

// Returns the flag to pass to the next call: 1 until an uprising has opened the event, 0
// afterwards. The early returns hand it on unchanged.
uint8_t ev10_sub(uint8_t p, uint8_t first, int kind) {
  if (!valid_province(p) || kind < 0 || kind > 1) return first;
  set_kuni_sihai(p);
  const uint8_t ctrl = K[p].ctrl_clan;
  if (ctrl == NONE8) return first;
  const int period = (int(NENDO) - kHasseiFrom) / 5;
  if (NENDO < kHasseiFrom || period >= 9) return first;
  const unsigned s = HASSEI[kind][period];
  if (s == 0) return first;
  const unsigned draw = rnd(49) + rnd(49) + rnd(119);
  // Strength 4 sets the limit at 130, so sentiment 50 needs the three draws to total 80 or less;
  // strength 1 allows them 50.
  if (draw + K[p].sentiment > 10 * s + 90) return first;

  if (first == 1) {
    if (!Ev) Ev = new Scope(EV_SECT);
    Ev->strike(EVENT_MUSIC_BAD);
    first = 0;
  }
  std::snprintf(MBUFF, sizeof MBUFF, "%6s国で、一向一揆が起きました", K[p].name);
  say();
  highlight(p);
  raise_mood(p);
  scale_koku(p, 100 - rnd(20));
  lose(K[p].harvest, 20, 10, uint8_t(1));
  uint16_t target = NONE16;
  each_castle(p, [&](uint16_t c) {
    scale_town(c, 80 - rnd(20));
    each_garrison_general(c, [](BUSYO_DATA& b) {
      lose(b.soldiers, 10, 10, uint16_t(1));
      if (b.guns > b.soldiers) b.guns = b.soldiers;
    });
    if (target == NONE16 && S[c].owner == ctrl && S[c].garrison[0] == NONE16) target = c;
  });
  season_show::wait(NOTICE_WAIT);

  if (target == NONE16 || rnd(99) >= 10 * s + 20) return first;
  const uint16_t e = emp_gund(NONE8);
  if (e == NONE16) return first;

  uint16_t leaders[CORPS_MEMBERS];
  int n = 0;
  const uint16_t abbot = SP_BUSYO[0];
  if (s >= 2 && valid_general(abbot) && B[abbot].appear_year != NONE8 && B[abbot].corps == NONE16)
    leaders[n++] = abbot;
  // The strength also caps the number of leaders: at 3, the abbot and two others, or three others
  // when he is not available.
  for (int b = 0; b < BUSYO_MAX && n < int(s) && n < CORPS_MEMBERS; ++b)
    if (uint16_t(b) != abbot && ikki_leader(B[b])) leaders[n++] = uint16_t(b);
  if (n == 0) return first;

  if (!station_new_corps(e, target, leaders, n, K[p].quality, 0)) return first;
  const unsigned level = K[p].gun_level;
  for (int i = 0; i < n; ++i) {
    BUSYO_DATA& b = B[leaders[i]];
    b.stipend = 0;
    soldier_rules(b, p, false);
    // Gun level 4 gives 3 guns, or 9 for kSectLeader, cut to the general's soldiers.
    unsigned guns = level >= 2 ? level - 1 : 0;
    if (leaders[i] == roles::kSectLeader) guns *= 3;
    b.guns = uint16_t(guns > b.soldiers ? b.soldiers : guns);
  }
  set_owner(target, NONE8);
  S[target].provisions = 100;
  std::snprintf(MBUFF, sizeof MBUFF, "%6s城は、一向一揆に占領されました", S[target].name);
  say_wait();
  return first;
}

void event_sect() {
  if (NENDO >= kSectYearFirst && NENDO <= kSectYearLast) {
    uint8_t first = 1;
    for (uint8_t p : EV10A_TBL) first = ev10_sub(p, first, 0);
    for (uint8_t p : EV10B_TBL) first = ev10_sub(p, first, 1);
  }
  delete Ev;  // closes the event after its strikes
  // Cleared so that the next season's first uprising opens a new Scope; deleting a null pointer
  // above does nothing.
  Ev = nullptr;
}
