// The computer clans' policy planning: the turn's frame, the castles the clan
// may attack, the season's target provinces and the corps ready for action.
#include "season/planner_policy.h"

#include <algorithm>
#include <vector>

#include "season/planner_common.h"
#include "season/season_flow.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using planner::acting;
using planner::acting_clan;

// Slots of cp_reserve, as phase_32 passes them to release; the development and covert steps spend
// slot 1 directly through policy_reserve.
enum CpReserve { kPolicy = 1, kDiplomacy = 2, kMove = 3 };

using planner::for_castles;

// Tells whether the clan is firm enough in province j to look beyond it. Each bar rises with t,
// the temperament capped at 2, and must be exceeded, not just met. With t = 2 the castle share
// must be over 90, the rice yield over 50 % of its maximum, and the castle levels over 30 % if the
// clan holds the whole province, else over 60 %. Where ikki_koku gives 0 the sentiment must pass
// 70 instead of 50.
bool consolidated(uint8_t j, uint8_t clan, unsigned t) {
  const KUNI_DATA& k = K[j];
  if (sihai_ritu2(j) <= 70 + 10 * t) return false;
  if (k.sentiment <= (ikki_koku(j) == 1 ? 40 + 5 * t : 60 + 5 * t)) return false;
  if (k.koku_max == 0 || uint32_t(k.koku) * 100 / k.koku_max <= 40 + 5 * t) return false;
  return siro_level_ratio(j, clan) > (sihai_ritu(j, clan) == 100 ? 20 + 5 * t : 40 + 10 * t);
}

// The courted clan leaves the list; the entries after it close up.
void stop_courting(uint8_t clan) {
  uint8_t* c = acting().courted;
  uint8_t* end = std::remove(c, c + 10, clan);
  std::fill(end, c + 10, NONE8);
}

// Where no castle of another clan may be attacked: the weakest neighbouring
// clan falls out of favour, so that it may become a target later.
void sour_weakest_neighbour() {
  const uint8_t a = acting_clan();
  DAIMYO_DATA& d = acting();
  for (DAIMYO_DATA& c : D) c.scratch = 0;
  uint8_t weakest = NONE8;
  for (uint16_t s = 0; s < SIRO_MAX; ++s) {
    if (S[s].owner != a) continue;
    for (uint16_t link : S[s].links) {
      const uint16_t c = siro_numb(link);
      if (!valid_castle(c)) continue;
      const uint8_t o = S[c].owner;
      if (!valid_clan(o) || o == a) continue;
      if (weakest == NONE8 || D[o].koku < D[weakest].koku) weakest = o;
    }
  }
  if (weakest == NONE8) return;
  // SINKO scales the fall, and a richer acting clan adds one step: SINKO 1, more koku than the
  // neighbour and temperament 1 give (5 - 1) * 2 = 8. With SINKO 0 and no more koku the fall is 0,
  // yet the neighbour still leaves the courted list.
  const unsigned s = SINKO + (d.koku > D[weakest].koku ? 1 : 0);
  planner::relation_fall(a, weakest, (5 - std::min<unsigned>(d.temperament, 2)) * s);
  stop_courting(weakest);
}

}  // namespace

// ---- the turn ------------------------------------------------------------------------

void SeasonFlow::phase_32() {
  // Without a valid clan, or with a head who belongs to no corps, the whole turn is skipped and
  // the reserves stay where they are.
  if (!valid_clan(DAIMYO)) return;
  const uint16_t head = acting().head;
  if (!valid_general(head) || B[head].corps == NONE16) return;
  setd_a_koku(acting_clan());
  DAIMYO_DATA& d = acting();
  // A reserve kept back in the armament turn goes back to the clan.
  auto release = [&d](int cp, int32_t money) {
    // Both sums saturate: 250 CP and a reserve of 10 make 255 and the rest is lost. Money stops at
    // 999999, and a negative reserve counts as nothing.
    d.cp = uint8_t(std::min(255, d.cp + d.cp_reserve[cp]));
    d.cp_reserve[cp] = 0;
    d.money = std::min<uint32_t>(999999, uint32_t(d.money) + uint32_t(std::max(money, 0)));
  };
  // The order matters: phase_321 reads the castles' may_attack marks and sets the targets, which
  // phase_323 then uses to judge the corps. The move reserve is released only after these steps,
  // so phase_324 is the first to find it in the clan's CP and money.
  for (void (*step)() : {phase_32x, phase_320, phase_321, phase_322, phase_323}) step();
  release(kMove, d.reserve_move);
  d.reserve_move = 0;
  phase_324();
  phase_325();
  release(kDiplomacy, d.reserve_diplomacy);
  d.reserve_diplomacy = 0;
  for (void (*step)() : {phase_326, phase_327, phase_328, phase_329, phase_32e, phase_32f, phase_32g, phase_32i,
                         phase_32a, phase_32b, phase_32c, phase_32d, phase_32z})
    step();
  // Released last because the development and covert steps pay straight from this slot; only what
  // they left over returns to the clan. It has no money part.
  release(kPolicy, 0);
}

void phase_32x() { planner::mark_attackable(true); }

void phase_320() {
  // Only GF_SUBMITTED survives, so ready and acted marks from before cannot influence this turn.
  for (uint16_t g : acting().corps)
    if (valid_corps(g)) G[g].flags &= GF_SUBMITTED;
}

void phase_32z() {
  // GF_READY stays set; only the acted marks, which kept a corps from being used twice in this
  // turn, are dropped.
  for (uint16_t g : acting().corps)
    if (valid_corps(g)) G[g].flags &= uint8_t(~GF_ACTED);
}

// ---- province measures ----------------------------------------------------------------

uint8_t sihai_ritu2(uint8_t province) {
  // The 2 added to each weight makes even a castle with level and defence 0 count. A province
  // without castles gives 0.
  uint32_t total = 0, own = 0, vassal = 0;
  for_castles(province, [&](uint16_t s) {
    const uint32_t w = S[s].level + S[s].defence + 2u;
    total += w;
    if (S[s].relation == REL_OWN) own += w;
    if (S[s].relation == REL_VASSAL) vassal += w;
  });
  if (total == 0) return 0;
  // Vassals count as own only while they hold less than half of the weight. Of a total of 60, own
  // 30 and vassal 20 give 50 * 100 / 60 = 83; with vassal 30 only the own 30 count, giving 50.
  if (vassal < total / 2) own += vassal;
  return uint8_t(own * 100 / total);
}

uint8_t ikki_koku(uint8_t province) {
  return (NENDO >= 1550 && NENDO <= 1585 && planner::uprising_province(province)) ? 0 : 1;
}

uint8_t siro_level_ratio(uint8_t province, uint8_t clan) {
  // Sums over the clan's castles alone: levels 3 and 2 with maxima 5 and 5 give 50. A clan without
  // a castle here gets 0, which also avoids dividing by zero.
  uint32_t level = 0, max = 0;
  for_castles(province, [&](uint16_t s) {
    if (S[s].owner != clan) return;
    level += S[s].level;
    max += S[s].level_max;
  });
  return max == 0 ? 0 : uint8_t(std::min<uint32_t>(level * 100 / max, 255));
}

uint8_t renraku_chk(uint8_t province, uint8_t clan) {
  if (!valid_province(province)) return 1;
  // Mark 1 is a province where the clan has any share, mark 2 a frontier province next to one. The
  // frontier is counted before and after the province is added as held. If it was one of 4
  // frontier provinces and brings 2 new neighbours, the count goes from 4 to 5 and the result is
  // 0; with no new ones it drops to 3 and the result is 2.
  for (uint8_t p = 0; p < KUNI_MAX; ++p) K[p].visit_mark = sihai_ritu(p, clan) != 0 ? 1 : 0;
  auto ring = [](uint8_t p) {
    for (uint8_t n : K[p].neighbours)
      if (valid_province(n) && K[n].visit_mark == 0) K[n].visit_mark = 2;
  };
  auto count = [] {
    unsigned n = 0;
    for (const KUNI_DATA& k : K) n += k.visit_mark == 2;
    return n;
  };
  for (uint8_t p = 0; p < KUNI_MAX; ++p)
    if (K[p].visit_mark == 1) ring(p);
  const unsigned before = count();
  K[province].visit_mark = 1;
  ring(province);
  const unsigned after = count();
  return after > before ? 0 : after < before ? 2 : 1;
}

uint16_t min_heisi(uint16_t corps) {
  if (!valid_corps(corps)) return 0;
  // A corps without a valid general returns NONE16, not 0, so callers must rule out empty corps
  // first, as phase_323 does.
  uint16_t low = NONE16;
  for (uint16_t m : G[corps].members)
    if (valid_general(m)) low = std::min(low, B[m].soldiers);
  return low;
}

// ---- target provinces ---------------------------------------------------------------------

void phase_321() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  const unsigned t = std::min<unsigned>(d.temperament, 2);
  // Cleared before the plan_mode test, so a clan in mode 2 ends with no targets rather than with
  // old ones.
  std::fill(std::begin(d.targets), std::end(d.targets), NONE8);
  if (d.plan_mode == 2) return;

  for (KUNI_DATA& k : K) k.plan_mark = 0;
  for (uint8_t j = 0; j < KUNI_MAX; ++j)
    for_castles(j, [&](uint16_t s) {
      if (S[s].owner != a) return;
      for (uint16_t link : S[s].links) {
        const uint16_t c = siro_numb(link);
        if (!valid_castle(c) || S[c].may_attack != 1) continue;
        const uint8_t dp = siro_to_kuni(c);
        // Mark 2 is a candidate and final. Mark 1 means an attackable castle was found, but only
        // from a province not yet consolidated; a link from another province can still raise it to
        // 2.
        if (!valid_province(dp) || K[dp].plan_mark == 2) continue;
        if (dp == j) {
          K[dp].plan_mark = 2;
        } else {
          K[dp].plan_mark = 1;
          if (d.level < 2 || consolidated(j, a, t)) K[dp].plan_mark = 2;
        }
      }
    });
  // One target, plus one per 200 * t + 800 koku, at most 5: with t = 1, 2500 koku give 3.
  const unsigned count = std::min(d.koku / (200 * t + 800) + 1, 5u);

  int64_t lowest = 999999;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    KUNI_DATA& k = K[p];
    k.plan_score = 0;
    if (k.plan_mark != 2) continue;
    int64_t A = 0, O = 0, X = 0, H = 0, T = 0;
    for_castles(p, [&](uint16_t s) {
      const int64_t w = S[s].level + S[s].defence;
      if (S[s].may_attack != 1) {
        A += w;
        if (S[s].owner == a) O += w;
      } else {
        X += w;
        H += siro_heisi(s);
      }
      T += S[s].town_max;
    });
    int64_t score = 10000 + rnd(99);
    // The yield is scaled by the share the clan would hold after taking the attackable castles: X
    // 20, O 10 and A 20 make 30 / 40 of it. The next line subtracts the price in castle strength
    // and defenders.
    if (X + A > 0) score += (k.koku + k.mine + T) * (X + O) / (X + A);
    score -= (X + H / 40) * k.quality / 50;
    // Kept within the score word, and above 0 so that a candidate stays one.
    score = std::clamp<int64_t>(score, 1, 0xFFFF);
    k.plan_score = uint16_t(score);
    lowest = std::min(lowest, score);
  }
  // Shifts the scores down while keeping them above 0: a lowest of 9700 becomes 1 and 10250
  // becomes 551, while a lowest of 10120 becomes 120.
  const int64_t offset = lowest > 10000 ? 10000 : lowest - 1;
  for (KUNI_DATA& k : K)
    if (k.plan_mark == 2) k.plan_score = uint16_t(k.plan_score - offset);

  auto candidate = [](uint8_t p) { return valid_province(p) && K[p].plan_mark == 2; };
  for (unsigned n = 0; n < count; ++n) {
    uint8_t f = NONE8;
    if (SINKO == 0)
      for (uint8_t p : d.aims)
        if (f == NONE8 && candidate(p)) f = p;
    if (f == NONE8)
      for (uint8_t p : d.aims)
        if (candidate(p) &&
            (f == NONE8 || uint32_t(sihai_ritu(p, a)) * K[p].koku > uint32_t(sihai_ritu(f, a)) * K[f].koku))
          f = p;
    // Without an aim among the candidates, the best score wins within the highest share band that
    // has one: 80 and up first, then 20, then any foothold, then the rest.
    for (int floor : {80, 20, 1, 0}) {
      if (f != NONE8) break;
      for (uint8_t p = 0; p < KUNI_MAX; ++p)
        if (candidate(p) && sihai_ritu(p, a) >= floor && (f == NONE8 || K[p].plan_score > K[f].plan_score)) f = p;
    }
    if (f == NONE8) break;
    K[f].plan_mark = 0;
    K[f].plan_score = 0;
    d.targets[n] = f;
  }
  if (d.targets[0] != NONE8) return;
  // A remaining mark means that an attackable castle exists but the clan must consolidate first,
  // so no neighbour is soured.
  for (const KUNI_DATA& k : K)
    if (k.plan_mark != 0) return;
  sour_weakest_neighbour();
}

// ---- ready corps ----------------------------------------------------------------------------

void phase_323() {
  DAIMYO_DATA& d = acting();
  for (KUNI_DATA& k : K) k.plan_mark = 0;
  for (uint8_t p : d.targets)
    if (valid_province(p)) K[p].plan_mark = 1;
  unsigned n = 0;
  const uint32_t bhm = BUSYO_HEISI_MAX;
  for (uint16_t g : d.corps) {
    if (!valid_corps(g)) continue;
    G[g].flags &= uint8_t(~GF_READY);
    const uint32_t f = planner::member_count(g);
    if (f == 0) continue;  // an empty corps is never ready
    const uint32_t s = gundan_heisi(g), m = min_heisi(g);
    auto ready = [&] {
      G[g].flags |= GF_READY;
      ++n;
    };
    if (G[g].home_clan != NONE8) ready();
    if (m >= 100 && m > bhm / 2) ready();
    const uint8_t p = siro_to_kuni(G[g].castle);
    const bool in_target = valid_province(p) && K[p].plan_mark == 1;
    if (bhm == 0) continue;
    const uint32_t fill = s * 100 / (f * bhm);
    // Smaller corps must be fuller: in a target province four generals need 70 % and one needs 85
    // %, elsewhere 80 % and 95 %. The weakest general must also hold 5 or 7 tenths of the maximum.
    if (in_target ? (fill >= (4 - f) * 5 + 70 && m >= 5 * bhm / 10) : (fill >= (4 - f) * 5 + 80 && m >= 7 * bhm / 10))
      ready();
  }
  const unsigned want = 2u * d.level + 3;
  // Topping up needs more than nine tenths of the clan's possible soldiers. It takes the largest
  // corps neither ready nor acted, and each flag set keeps that corps out of the next pass.
  if (!(uint64_t(daim_heisi(acting_clan())) * 10 > uint64_t(daim_heisi_max(acting_clan())) * 9) || n >= want) return;
  for (unsigned i = n; i < want; ++i) {
    uint16_t best = NONE16;
    for (uint16_t g : d.corps)
      if (valid_corps(g) && !(G[g].flags & (GF_READY | GF_ACTED)) &&
          (best == NONE16 || gundan_heisi(g) > gundan_heisi(best)))
        best = g;
    if (best == NONE16) return;
    G[best].flags |= GF_READY;
  }
}
