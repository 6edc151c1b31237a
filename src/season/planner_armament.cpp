// The computer clans' armament planning: the turn's frame, the planning mode,
// the reserves kept back for the policy and operations phases, the courted
// clans and the castles the clan may attack.
#include "season/planner_armament.h"

#include <algorithm>
#include <array>
#include <vector>

#include "season/planner_common.h"
#include "season/season_flow.h"
#include "world/command_costs.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using planner::acting;
using planner::acting_clan;

// Slots of cp_reserve. Points put here leave d.cp, so a later step cannot spend them twice;
// phase_22 gives back only what is left in kArmament, and the other slots keep their points after
// the turn.
enum CpReserve { kArmament = 0, kPolicy = 1, kDiplomacy = 2, kMove = 3, kMobilise = 4 };

// Generals in all corps of the clan's list.
uint32_t generals_in_corps(uint8_t clan) {
  uint32_t n = 0;
  for (uint16_t g : D[clan].corps) n += planner::member_count(g);
  return n;
}

// Order modes of the other courted clans.
enum class Courting { None, Largest, LargestButOne, Smallest };

// e is the strongest tier among the remaining candidates and t the temperament, where 2 and above
// share the last column. With e = 2 and t = 0 the largest clan is passed over; with t = 1 it is
// courted. The caller starts e at 7, so an empty candidate list lands on the row of None.
Courting courting_mode(unsigned e, unsigned t) {
  using C = Courting;
  static const C table[7][3] = {
      {C::Largest, C::Largest, C::Largest},                      // 1
      {C::LargestButOne, C::Largest, C::Largest},                // 2
      {C::LargestButOne, C::LargestButOne, C::Largest},          // 3
      {C::LargestButOne, C::LargestButOne, C::LargestButOne},    // 4
      {C::None, C::Smallest, C::Largest},                        // 5
      {C::None, C::None, C::Largest},                            // 6
      {C::None, C::None, C::None},                               // 7
  };
  if (e < 1 || e > 7) return C::None;
  return table[e - 1][std::min(t, 2u)];
}

// Strength tier of a candidate as the acting clan sees it (1 strongest .. 7).
uint8_t strength_tier(uint8_t a, uint8_t c) {
  // Whole percent of the acting clan's kokudaka, which must not be 0 here; phase_226 tests that
  // before calling. 3000 against 2000 gives 150 and tier 3.
  const uint32_t r = uint32_t(D[c].koku) * 100 / D[a].koku;
  uint8_t tier = r >= 300 ? 1 : r >= 200 ? 2 : r >= 150 ? 3 : r >= 100 ? 4 : r >= 67 ? 5 : r >= 34 ? 6 : 7;
  const uint32_t h = daim_heisi(a), hc = daim_heisi(c);
  // Soldiers shift the tier by one step at most: having more men than a tier 3 rival makes him
  // tier 4, while a tier 7 clan with more men than ours rises to 6 and so stays a candidate in
  // phase_226.
  if (tier <= 4 && h > hc) ++tier;
  else if (tier >= 5 && h < hc) --tier;
  return tier;
}

bool may_be_courted(uint8_t a, uint8_t c) {
  // Clans under the acting clan's overlordship are left out, since phase_226 takes vassals from
  // the partner list instead. A relation of exactly 40 is too low.
  return c != a && clan_alive(c) && D[c].overlord != a && D[a].relation[c] > 40;
}

bool by_koku_desc(uint8_t x, uint8_t y) { return D[x].koku > D[y].koku; }
bool by_koku_asc(uint8_t x, uint8_t y) { return D[x].koku < D[y].koku; }

}  // namespace

// ---- the turn ------------------------------------------------------------------------

void SeasonFlow::phase_220() { sinko_advance(); }

void SeasonFlow::phase_22() {
  if (!valid_clan(DAIMYO)) return;
  const uint16_t head = acting().head;
  if (!valid_general(head) || B[head].corps == NONE16) return;
  setd_a_koku(acting_clan());
  // The order carries data: 221 clears what the others fill, 223 sets the mode that 224, 227 and
  // 229 read, 225 fixes how many clans 226 may court, and 22c must fill the armament reserve
  // before the organising steps from 22e on draw on it.
  for (void (*step)() : {phase_221, phase_222, phase_223, phase_224, phase_225, phase_226, phase_22x, phase_227,
                         phase_228, phase_229, phase_22a, phase_22b, phase_22c, phase_22d, phase_22e, phase_22f,
                         phase_22g, phase_22h, phase_22i, phase_22z})
    step();
  DAIMYO_DATA& d = acting();
  // Unspent armament points return to the clan, held at 255 because cp is a byte, and the slot is
  // then emptied so that they do not exist twice.
  d.cp = uint8_t(std::min(255, d.cp + d.cp_reserve[kArmament]));
  d.cp_reserve[kArmament] = 0;
}

void sinko_advance() {
  uint16_t m = 0;
  const ClanKoku koku = daim_koku_all();
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (!clan_alive(c)) continue;
    D[c].koku = koku[c];
    m = std::max(m, D[c].koku);
  }
  const uint8_t old = SINKO;
  // Both tests run in turn, so a largest clan of 6000 takes the stage from 0 to 2 in one call. The
  // stage never falls back here.
  if (SINKO == 0 && m >= 1000) SINKO = 1;
  if (SINKO == 1 && m >= 5000) SINKO = 2;
  // Ambitions are pruned just once, on the call that leaves stage 0.
  if (old != 0 || SINKO == old) return;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (!clan_alive(c)) continue;
    // Entry 0 of the aims is left alone; entries 1 to 3 are dropped when the clan's share of that
    // province is 20 or less.
    for (int i = 1; i <= 3; ++i) {
      uint8_t& aim = D[c].aims[i];
      if (aim != NONE8 && sihai_ritu(aim, c) <= 20) aim = NONE8;
    }
  }
}

void phase_221() {
  DAIMYO_DATA& d = acting();
  d.rel_threshold = 0;
  d.reserve_diplomacy = d.reserve_move = d.reserve_ops = 0;
  std::fill(std::begin(d.cp_reserve), std::end(d.cp_reserve), 0);
  std::fill(std::begin(d.courted), std::end(d.courted), NONE8);
  std::fill(std::begin(d.targets), std::end(d.targets), NONE8);
  d.plan_mode = 0;
  // Computed as int before the cap: 100 becomes 125, while 210 would be 262 and stops at 255.
  d.cp = uint8_t(std::min(255, d.cp * 5 / 4));
}

// Drawn anew each turn; phase_226 courts an ally early only if his relation is below this value.
void phase_222() { acting().rel_threshold = uint8_t(61 + rnd(19)); }

// Sets plan_mode from how full the clan's armies are. Mode 0 lets phase_224 reserve points for
// mobilisation, and mode 2 makes phases 227 and 229 set nothing aside.
void phase_223() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  const uint64_t A = daim_heisi_max(a), H = daim_heisi(a);
  const uint64_t C = uint64_t(generals_in_corps(a)) * BUSYO_HEISI_MAX;
  const bool spring_summer = KISETU < 2;
  // More than nine tenths of either limit, the clan's maximum or what its generals can lead,
  // counts as full. This returns early, so the stage 0 rule at the end does not apply to a full
  // clan.
  if (A * 9 / 10 < H || C * 9 / 10 < H) {
    d.plan_mode = (!spring_summer || d.mobil_rate > 79) ? 1 : 0;
    return;
  }
  if (spring_summer) {
    // Temperament moves the bar: at 2 the factor is 5, so with both limits at 10000 a clan of 6000
    // men gets mode 0 or 1 by its mobilisation rate, and one of 4000 gets mode 2.
    const uint64_t f = d.temperament + 3u;
    if (A * f / 10 < H || C * f / 10 < H) d.plan_mode = d.mobil_rate >= 80 ? 1 : 0;
    else d.plan_mode = 2;
  } else {
    d.plan_mode = 1;
  }
  if (SINKO == 0) d.plan_mode = spring_summer ? 0 : 1;
}

void phase_224() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (GAME_LEVEL == 0 || d.plan_mode != 0 || KISETU >= 2) return;
  const unsigned rate = std::min<unsigned>(d.mobil_rate, 100);
  // The rate was capped at 100, so the unsigned subtraction cannot wrap. A rate of 60 costs 57 /
  // 18 = 3 points, a rate of 0 costs 6.
  const unsigned k = (117 - rate) / 18;
  // At least one point must remain after the reserve is taken.
  if (d.cp <= k || rate >= 80) return;
  bool low = false;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    const unsigned share = sihai_ritu(p, a);
    if (share == 0) continue;
    // A poor harvest in one province is enough. A province held to 80 or more needs a harvest of
    // 70, a lesser share only 50.
    if ((share >= 80 && K[p].harvest < 70) || (share <= 79 && K[p].harvest < 50)) low = true;
  }
  // After a poor harvest the reserve is made only by a clan with money to spare: 1000 kokudaka at
  // level 2 needs 1000 * 3 * 2 = 6000.
  if (low && uint64_t(d.koku) * (d.level + 1u) * 2 > d.money) return;
  d.cp_reserve[kMobilise] = uint8_t(k);
  d.cp = uint8_t(d.cp - k);
}

void phase_225() {
  DAIMYO_DATA& d = acting();
  const uint32_t unit = SINKO == 0 ? 50 : SINKO * 100u;
  uint32_t n = SINKO + uint32_t(d.temperament);
  if (n == 0) return;
  // The smallest limit wins, which also keeps the subtractions below from wrapping. At stage 1
  // with temperament 3, 20 points and 250 money, n is min(4, 20, 2, 10) = 2, and 200 money is set
  // aside.
  n = std::min({n, uint32_t(d.cp), d.money / unit, 10u});
  if (n == 0) return;
  d.reserve_diplomacy = int32_t(n * unit);
  d.cp_reserve[kDiplomacy] = uint8_t(n);
  d.cp = uint8_t(d.cp - n);
  d.money -= n * unit;
}

void phase_226() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  const unsigned want = std::min<unsigned>(d.cp_reserve[kDiplomacy], 10);
  if (want == 0) return;

  // Candidates, in D byte 279 of every clan.
  for (DAIMYO_DATA& c : D) c.scratch = NONE8;
  // From level 4 on the whole map is open. Below that, only clans owning a castle in a province
  // where the acting clan has a share, or in a neighbouring one, are considered.
  if (d.level >= 4) {
    for (uint8_t c = 0; c < DAIMYO_MAX; ++c)
      if (may_be_courted(a, c)) D[c].scratch = 0;
  } else {
    for (KUNI_DATA& k : K) k.plan_mark = 0;
    for (uint8_t p = 0; p < KUNI_MAX; ++p) {
      if (sihai_ritu(p, a) == 0) continue;
      K[p].plan_mark = 1;
      for (uint8_t n : K[p].neighbours)
        if (valid_province(n)) K[n].plan_mark = 1;
    }
    for (uint8_t p = 0; p < KUNI_MAX; ++p) {
      if (K[p].plan_mark != 1) continue;
      for (unsigned s = K[p].castle_first; s <= K[p].castle_last && s < SIRO_MAX; ++s)
        if (valid_clan(S[s].owner) && may_be_courted(a, S[s].owner)) D[S[s].owner].scratch = 0;
    }
  }
  // Tiers. A clan without kokudaka has no measure of the others: it courts
  // only its vassals.
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (D[c].scratch == NONE8) continue;
    // Testing for 0 first keeps strength_tier from dividing by zero. Tier 7, the clans far too
    // small to matter, loses its candidacy.
    const uint8_t tier = d.koku == 0 ? 7 : strength_tier(a, c);
    D[c].scratch = tier == 7 ? NONE8 : tier;
  }

  unsigned filled = 0;
  // Appends to courted until want is reached, skipping empty entries. Dropping the candidacy of a
  // written ally keeps him from being picked again among the other clans below.
  auto write = [&](const std::vector<uint8_t>& list, bool drop_candidacy) {
    for (uint8_t c : list) {
      if (filled >= want) return;
      if (c == NONE8) continue;
      d.courted[filled++] = c;
      if (drop_candidacy) D[c].scratch = NONE8;
    }
  };
  // Own vassals first, then allies whose relation has slipped.
  std::vector<uint8_t> vassals(PARTNERS_MAX, NONE8), allies(PARTNERS_MAX, NONE8);
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    const uint8_t c = d.partners[i];
    if (!valid_clan(c)) continue;
    if (d.partner_kind[i] == PARTNER_VASSAL) {
      vassals[i] = c;
    } else if (d.partner_kind[i] == PARTNER_ALLY && D[c].scratch != NONE8 && d.relation[c] < d.rel_threshold) {
      // An ally who is also allied to a third clan is worth courting early only at tier 5 or
      // stronger. One passed over here keeps his candidacy and may still be chosen among the
      // others.
      bool other_ally = false;
      for (int j = 0; j < PARTNERS_MAX; ++j)
        if (D[c].partner_kind[j] == PARTNER_ALLY && valid_clan(D[c].partners[j]) && D[c].partners[j] != a)
          other_ally = true;
      if (!other_ally || D[c].scratch <= 5) allies[i] = c;
    }
  }
  planner::exchange_sort(vassals, NONE8, by_koku_desc);
  write(vassals, false);
  if (filled >= want) return;
  planner::exchange_sort(allies, NONE8, by_koku_desc);
  write(allies, true);
  if (filled >= want) return;

  // The other clans, by the strongest tier among them and the temperament.
  unsigned e = 7;
  // Indexed by clan number, so clans that are no candidates leave empty entries.
  std::vector<uint8_t> others(DAIMYO_MAX, NONE8);
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (D[c].scratch == NONE8) continue;
    e = std::min<unsigned>(e, D[c].scratch);
    others[c] = c;
  }
  // Only as many are ordered as may still be courted.
  const size_t open = want - filled;
  switch (courting_mode(e, d.temperament)) {
    case Courting::None: return;
    case Courting::Largest: planner::exchange_sort_head(others, NONE8, by_koku_desc, open); break;
    case Courting::LargestButOne:
      // One more is ordered because the first is then struck out: with three places open, four are
      // sorted and three remain.
      planner::exchange_sort_head(others, NONE8, by_koku_desc, open + 1);
      others[0] = NONE8;
      break;
    case Courting::Smallest: planner::exchange_sort_head(others, NONE8, by_koku_asc, open); break;
  }
  write(others, false);
}

void phase_22x() { planner::mark_attackable(false); }

void phase_227() {
  DAIMYO_DATA& d = acting();
  if (d.plan_mode == 2) return;
  const uint32_t cost = hiyou(C32_HIYOU, d.level);
  // Richer clans plan more moves and a higher temperament fewer: 12000 kokudaka at temperament 1
  // gives 12000 / 1000 + 4 = 16 before the limits. The last limit halves free and diplomacy points
  // together, so 10 free and 4 reserved allow 7.
  uint32_t n = uint16_t(d.koku / (d.temperament * 200u + 800u) + 4);
  n = std::min({n, uint32_t(gundan_su(acting_clan())), uint32_t(d.cp), d.money / cost,
                (uint32_t(d.cp) + d.cp_reserve[kDiplomacy]) / 2});
  d.cp_reserve[kMove] = uint8_t(n);
  d.cp = uint8_t(d.cp - n);
  d.reserve_move = int32_t(n * cost);
  d.money -= n * cost;
}

void phase_229() {
  DAIMYO_DATA& d = acting();
  if (d.plan_mode == 2) return;
  uint32_t n = std::min<uint32_t>(d.koku / (d.temperament * 200u + 800u) + 2, gundan_su(acting_clan()));
  std::vector<uint16_t> ready(CLAN_CORPS_MAX, NONE16);
  uint32_t count = 0;
  for (int i = 0; i < CLAN_CORPS_MAX; ++i) {
    const uint16_t g = d.corps[i];
    if (!valid_corps(g)) continue;
    const uint32_t f = planner::member_count(g), s = gundan_heisi(g);
    // The fewer generals a corps has, the fuller it must be: a lone general needs more than 80% of
    // his maximum, five need more than 40%. An empty corps fails, as 0 < 0 is false.
    if (f * BUSYO_HEISI_MAX * (9 - f) < s * 10) ready[count++] = g;
  }
  n = std::min(n, count);
  if (n == 0) return;
  // The ready corps stand first and the empty entries never move, so only
  // the ready ones are ordered, each one's soldiers counted once.
  ready.resize(count);
  std::array<uint16_t, GUNDAN_MAX> men{};
  for (uint16_t g : ready) men[g] = gundan_heisi(g);
  planner::exchange_sort(ready, NONE16, [&men](uint16_t x, uint16_t y) { return men[x] > men[y]; });
  for (uint16_t g : ready) {
    if (g == NONE16) continue;
    const uint32_t cost = uint32_t(gundan_heisi(g)) * d.level / 50;
    // Money must cover the cost twice, so as much again is left over. 500 men at level 3 cost 30
    // and need 60. A corps that is too dear does not use up n, and the smaller ones after it are
    // still tried.
    if (d.money >= 2 * cost) {
      d.reserve_ops += int32_t(cost);
      d.money -= cost;
      if (--n == 0) return;
    }
  }
}

void phase_22c() {
  DAIMYO_DATA& d = acting();
  // The odd point goes to armament: 9 splits into 4 for policy and 5 for armament. With cp at 0,
  // the later steps have only the reserve to spend.
  d.cp_reserve[kPolicy] = uint8_t(d.cp / 2);
  d.cp_reserve[kArmament] = uint8_t(d.cp - d.cp_reserve[kPolicy]);
  d.cp = 0;
}

void phase_22z() {
  for (uint16_t g : acting().corps)
    if (valid_corps(g)) G[g].flags &= uint8_t(~GF_ACTED);
}
