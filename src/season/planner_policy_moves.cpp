// The computer clans' corps moves in the policy turn: towards guns, attack
// groups against the target castles, spare corps and an administrator to rich
// provinces, and ready corps drawn towards the first target province.
#include <algorithm>
#include <vector>

#include "season/planner_common.h"
#include "season/planner_policy.h"
#include "season/season_tables.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using planner::acting;
using planner::acting_clan;
// The points phase_327 and phase_328 spend; the other moves here draw on d.cp. It is returned by
// reference so that move_corps works on the stored value.
uint8_t& policy_reserve() { return acting().cp_reserve[1]; }

bool can_pay_move() { return acting().money >= planner::move_money(acting_clan()); }

using planner::for_castles;

// A castle of the acting clan a corps may move into from the castle of the
// latest siro_hirou_set: reachable and with its third garrison slot free.
bool open_destination(uint16_t s, uint16_t from) {
  // move_cost holds the distances of the latest siro_hirou_set, so that call must have been made
  // for `from`. Any later call for another castle makes the answer wrong.
  return s != from && S[s].owner == acting_clan() && S[s].move_cost <= 99 &&
         S[s].garrison[CASTLE_SLOTS - 1] == NONE16;
}

bool province_has_destination(uint8_t p, uint16_t from) {
  bool any = false;
  for_castles(p, [&](uint16_t s) { any |= open_destination(s, from); });
  return any;
}

// The strength of a corps whose fatigue is raised by `extra`.
uint32_t hyoka_tired(uint16_t corps, unsigned extra) {
  if (!valid_corps(corps)) return 0;
  const unsigned fatigue = G[corps].fatigue + extra;
  // At a total fatigue of 100 or more the strength is zero; without the test the unsigned
  // subtraction would wrap.
  const uint64_t fresh = fatigue > 100 ? 0 : 100 - fatigue;
  const uint64_t men = uint64_t(gundan_heisi(corps)) + gundan_teppo(corps);
  const uint64_t skill = 2 * (uint64_t(gund_gunji(corps)) + gund_chibou(corps)) + G[corps].morale;
  // 1000 men with a skill of 2 * (60 + 40) + 50 = 250 and a fatigue of 20 give 1000 * 250 * 80 /
  // 100 / 100 = 2000.
  return uint32_t((men * skill * fresh / 100) / 100);
}

// Guns are added to *guns, not stored, so the caller must start it at 0; a null pointer skips the
// count.
uint32_t garrison_hyoka(uint16_t castle, uint32_t* guns) {
  uint32_t sum = 0;
  for (uint16_t g : S[castle].garrison)
    if (valid_corps(g)) {
      sum += gundan_hyoka(g);
      if (guns) *guns += gundan_teppo(g);
    }
  return sum;
}

bool any_ready(uint16_t castle) {
  for (uint16_t g : S[castle].garrison)
    if (valid_corps(g) && (G[g].flags & GF_READY)) return true;
  return false;
}

// The validity test comes first, so an empty target entry never matches an empty province number.
bool is_target(uint8_t p) {
  const uint8_t* t = acting().targets;
  return valid_province(p) && std::find(t, t + 5, p) != t + 5;
}

// The guns rule of a clash: the side with more guns is stronger.
void weigh_guns(uint64_t& A, uint64_t a, uint64_t& Dv, uint64_t d) {
  // Equal guns, none on either side included, change nothing. Against a side without guns the
  // other gains half; these cases also keep zero out of the divisions. Otherwise 300 guns against
  // 200 give 90 + 15 = 105 percent, and 400 against 100 reach the cap at 125.
  if (a == d) return;
  if (a == 0) Dv += Dv / 2;
  else if (d == 0) A += A / 2;
  else if (a > d) A = A * (90 + std::min<uint64_t>(10 * a / d, 35)) / 100;
  else Dv = Dv * (90 + std::min<uint64_t>(10 * d / a, 35)) / 100;
}

// Against a defence of 1000 the attack must exceed 600 for kind 1; for kind 0 it must exceed 1000,
// 1200 or 1400 by temperament. Kind 2 always goes.
bool attack_goes(uint64_t A, uint64_t Dv, int kind) {
  if (kind == 2) return true;
  if (kind == 1) return 5 * A > 3 * Dv;
  switch (acting().temperament) {
    case 0: return A > Dv;
    case 1: return 5 * A > 6 * Dv;
    default: return 5 * A > 7 * Dv;
  }
}

}  // namespace

uint32_t gundan_hyoka(uint16_t corps) { return hyoka_tired(corps, 0); }

uint32_t siro_hyoka(uint16_t castle) {
  if (!valid_castle(castle)) return 0;
  const SIRO_DATA& s = S[castle];
  const uint8_t p = siro_to_kuni(castle);
  const uint64_t quality = valid_province(p) ? K[p].quality : 0;
  // Level 50, defence 50, provisions 80 (counted as 50), quality 60 and a draw of 10 give 15000.
  // The draw makes repeated calls differ, so a caller that compares castles should store the
  // value, as phase_325 does.
  const uint64_t v = uint64_t(s.level + s.defence) * s.defence * std::min<uint8_t>(s.provisions, 50) * quality * 50 /
                     (40 + rnd(20)) / 1000;
  // phase_325 subtracts this from 0xFFFF, so the cap keeps that difference from wrapping.
  return uint32_t(std::min<uint64_t>(v, 0xFFFF));
}

// Leaving out `corps` lets phase_327 weigh a corps' own province without the corps barring itself.
// With no other corps of the clan there the result is 0.
uint16_t kuni_gund_hyoka(uint8_t province, uint16_t corps) {
  uint16_t best = 0;
  for_castles(province, [&](uint16_t s) {
    if (S[s].owner != acting_clan()) return;
    for (uint16_t g : S[s].garrison)
      if (valid_corps(g) && g != corps) best = std::max(best, gund_pow(g));
  });
  return best;
}

// ---- towards guns ---------------------------------------------------------------------

void phase_324() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (d.cp == 0 || !can_pay_move()) return;
  uint8_t g = NONE8;
  // The strict comparison gives ties to the lowest province number. The upper limit on gun_level
  // also keeps the index into TEPPO_PRODUCT in range.
  for (uint8_t p = 0; p < KUNI_MAX; ++p)
    if (K[p].gun_level >= 2 && K[p].gun_level <= GUN_LEVEL_MAX && sihai_ritu(p, a) != 0 && !is_target(p) &&
        (g == NONE8 || K[p].gun_level > K[g].gun_level))
      g = p;
  if (g == NONE8) return;
  const unsigned grant = (valid_general(d.head) ? B[d.head].politics / 10 : 0) +
                         planner::LEVEL_VAL18[std::min<unsigned>(d.level, 5)];
  // Goes on only if the grant exceeds the production's command points by more than 5: a cost of 10
  // needs at least 16.
  if (int(grant) <= TEPPO_PRODUCT[K[g].gun_level].cp + 5) return;
  uint16_t corps = NONE16;
  for (uint16_t c : d.corps) {
    if (!valid_corps(c) || !(G[c].flags & GF_READY)) continue;
    // One member without guns is enough; among such ready corps the one with most soldiers goes.
    bool unarmed = false;
    for (uint16_t m : G[c].members) unarmed |= valid_general(m) && B[m].guns == 0;
    if (unarmed && (corps == NONE16 || gundan_heisi(c) > gundan_heisi(corps))) corps = c;
  }
  if (corps == NONE16 || siro_to_kuni(G[corps].castle) == g) return;
  // Fills move_cost from the corps' castle, which open_destination and the choice of the nearest
  // castle read.
  siro_hirou_set(G[corps].castle, a);
  uint16_t to = NONE16;
  for_castles(g, [&](uint16_t s) {
    if (open_destination(s, G[corps].castle) && (to == NONE16 || S[s].move_cost < S[to].move_cost)) to = s;
  });
  if (to != NONE16) planner::move_corps(corps, to, d.cp);
}

// ---- attack groups ----------------------------------------------------------------------

uint16_t picup_gundan(uint16_t extra) {
  if (acting().cp == 0) return NONE16;
  // Distance comes before strength: a weak corps at cost 20 is taken ahead of a strong one at cost
  // 40, because the wider limit is tried only when the narrower finds nobody. Costs count from the
  // castle of the latest siro_hirou_set.
  for (unsigned limit : {31u, 51u, 71u}) {
    uint16_t best = NONE16;
    uint32_t best_value = 0;
    for (uint16_t g : acting().corps) {
      if (!valid_corps(g) || G[g].target != NONE16 || (G[g].flags & (GF_ACTED | GF_ASSIGNED)) ||
          !(G[g].flags & GF_READY))
        continue;
      const uint16_t home = G[g].castle;
      // A castle marked 1 is a front not used yet; its garrison is left there for its own attack.
      if (!valid_castle(home) || S[home].covert_mark == 1) continue;
      const unsigned cost = S[home].move_cost + extra;
      if (cost >= limit) continue;
      // Valued as it will arrive, with the cost of the march added to its fatigue.
      const uint32_t value = hyoka_tired(g, cost);
      if (best == NONE16 || value > best_value) {
        best = g;
        best_value = value;
      }
    }
    if (best != NONE16) return best;
  }
  return NONE16;
}

int phase_325_sub(uint16_t target, int kind) {
  if (!valid_castle(target)) return 0;
  const uint8_t a = acting_clan();
  DAIMYO_DATA& d = acting();
  // Cleared before anything can fail, so phase_325 tries each castle once and its loop ends even
  // when no attack comes of it.
  S[target].plan_mark = 0;
  // Drops the marks of earlier attempts. Corps already committed stay out of picup_gundan's reach
  // through their target.
  for (uint16_t g : d.corps)
    if (valid_corps(g)) G[g].flags &= uint8_t(~GF_ASSIGNED);

  std::vector<uint16_t> fronts;
  for (uint16_t link : S[target].links) {
    const uint16_t c = siro_numb(link);
    if (!valid_castle(c) || S[c].owner != a || S[c].covert_mark != 1) continue;
    // A castle named by two links is listed once.
    if (std::find(fronts.begin(), fronts.end(), c) != fronts.end()) continue;
    // A front at distance 10 with a ready corps scores 20, one at 9 without scores 23, so the
    // first is tried earlier.
    S[c].plot_score = uint16_t(2 * hirou(c, target) + (any_ready(c) ? 0 : 5));
    fronts.push_back(c);
  }
  if (fronts.empty()) return 0;
  planner::exchange_sort(fronts, NONE16, [](uint16_t x, uint16_t y) { return S[x].plot_score < S[y].plot_score; });

  for (uint16_t c : fronts) {
    // The costs must count from this front before picup_gundan is called and before the arrival
    // strength below is worked out.
    siro_hirou_set(c, a);
    std::vector<uint16_t> group;
    uint64_t A = 0, guns = 0;
    for (uint16_t g : S[c].garrison)
      if (valid_corps(g)) {
        G[g].flags |= GF_ASSIGNED;
        group.push_back(g);
        A += gundan_hyoka(g);
        guns += gundan_teppo(g);
      }
    // The whole garrison joins, ready or not; only a group smaller than three is filled up from
    // elsewhere.
    while (group.size() < 3) {
      const uint16_t p = picup_gundan(0);
      if (p == NONE16) break;
      // Marked at once, or the next picup_gundan call would return the same corps.
      G[p].flags |= GF_ASSIGNED;
      group.push_back(p);
      A += hyoka_tired(p, S[G[p].castle].move_cost);
      guns += gundan_teppo(p);
    }
    uint32_t dguns = 0;
    uint64_t Dv = garrison_hyoka(target, &dguns);
    weigh_guns(A, guns, Dv, dguns);
    if (!attack_goes(A, Dv, kind)) {
      // No order has been given yet, so clearing the marks is enough to free these corps for the
      // next front.
      for (uint16_t g : group) G[g].flags &= uint8_t(~GF_ASSIGNED);
      continue;
    }
    // The front is used up and serves no further target this turn.
    S[c].covert_mark = 0;
    for (uint16_t g : group) {
      G[g].target = target;
      if (G[g].castle == c) continue;
      // Recounts the costs from the mover's own castle. The front's costs are lost, but the group
      // is complete by now.
      siro_hirou_set(G[g].castle, a);
      // A corps that could not move to the front gives up the target and can be chosen again.
      if (!planner::move_corps(g, c, d.cp)) G[g].target = NONE16;
    }
    return 1;
  }
  return 0;
}

void phase_325() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (d.plan_mode == 2 || d.cp == 0 || !can_pay_move()) return;
  // covert_mark serves here as the front mark: 1 for an own castle linked to one that may be
  // attacked. phase_329 later fills the same field with distances.
  for (SIRO_DATA& s : S) s.covert_mark = 0;
  for (uint16_t s = 0; s < SIRO_MAX; ++s) {
    if (S[s].owner != a) continue;
    for (uint16_t link : S[s].links)
      if (valid_castle(siro_numb(link)) && S[siro_numb(link)].may_attack == 1) S[s].covert_mark = 1;
  }
  for (uint8_t e : d.targets) {
    if (!valid_province(e)) continue;
    for_castles(e, [&](uint16_t k) {
      SIRO_DATA& s = S[k];
      s.plot_score = 0;
      s.plan_mark = 0;
      if (s.may_attack != 1) return;
      bool borders = false;
      for (uint16_t link : s.links) borders |= valid_castle(siro_numb(link)) && S[siro_numb(link)].owner == a;
      if (!borders) return;
      if (s.garrison[0] != NONE16) {
        // Garrisoned castles rank before empty ones, the strongest garrison first.
        s.plan_mark = 2;
        s.plot_score = uint16_t(std::min<uint32_t>(garrison_hyoka(k, nullptr), 0xFFFF));
      } else {
        s.plan_mark = 1;
        // Inverted so that the weakest empty castle comes first: a value of 5000 scores 60535, one
        // of 15000 scores 50535.
        s.plot_score = uint16_t(0xFFFF - siro_hyoka(k));
      }
    });
    // No new target is begun on the last command point. Each round also ends by clearing one
    // castle's plan_mark, so the loop is bounded.
    while (d.cp > 1 && d.money > planner::move_money(a)) {
      uint16_t best = NONE16;
      for_castles(e, [&](uint16_t k) {
        if (S[k].plan_mark == 0) return;
        if (best == NONE16 || S[k].plan_mark > S[best].plan_mark ||
            (S[k].plan_mark == S[best].plan_mark && S[k].plot_score > S[best].plot_score))
          best = k;
      });
      if (best == NONE16) break;
      phase_325_sub(best, 0);
    }
  }
}

// ---- spare corps, an administrator, the gathering ------------------------------------------------

void phase_327() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  uint8_t& reserve = policy_reserve();
  if (!can_pay_move() || reserve == 0) return;
  std::vector<uint16_t> spare;
  // The corps kept back by phase_326, as long as they have not acted since.
  for (uint16_t g : d.corps)
    if (valid_corps(g) && (G[g].flags & GF_ASSIGNED) && !(G[g].flags & GF_ACTED)) spare.push_back(g);
  planner::exchange_sort(spare, NONE16, [](uint16_t x, uint16_t y) { return gund_pow(x) > gund_pow(y); });
  for (uint16_t g : spare) {
    const uint16_t from = G[g].castle;
    const uint8_t home = siro_to_kuni(from);
    if (!valid_province(home)) continue;
    // The corps' province and two rings of neighbours, marked afresh for each corps.
    for (KUNI_DATA& k : K) {
      k.plan_mark = 0;
      k.plan_score = 0;
    }
    K[home].plan_mark = 1;
    // A province reached in this pass is marked `ring`, not `ring - 1`, so the marking spreads
    // exactly one step per pass.
    for (uint8_t ring = 2; ring <= 3; ++ring)
      for (uint8_t p = 0; p < KUNI_MAX; ++p)
        if (K[p].plan_mark == ring - 1)
          for (uint8_t n : K[p].neighbours)
            if (valid_province(n) && K[n].plan_mark == 0) K[n].plan_mark = ring;
    for (uint8_t p = 0; p < KUNI_MAX; ++p) {
      if (!K[p].plan_mark) continue;
      // Half of a province of 800 koku scores 400, and 200 during an uprising.
      uint32_t score = uint32_t(sihai_ritu(p, a)) * K[p].koku / 100;
      if (planner::uprising_province(p)) score /= 2;
      K[p].plan_score = uint16_t(std::min<uint32_t>(score, 0xFFFF));
    }
    siro_hirou_set(from, a);
    const uint16_t value = gund_pow(g);
    uint8_t dest = NONE8;
    // A province qualifies only if every other corps of the clan there is weaker, which spreads
    // the strong corps out. The home province competes too, through its other castles.
    for (uint8_t p = 0; p < KUNI_MAX; ++p)
      if (K[p].plan_mark && kuni_gund_hyoka(p, g) < value && province_has_destination(p, from) &&
          (dest == NONE8 || K[p].plan_score > K[dest].plan_score))
        dest = p;
    if (dest == NONE8) continue;
    uint16_t to = NONE16;
    for_castles(dest, [&](uint16_t s) {
      // Prefers the castle whose town has the most room to grow. One is sure to be found, since
      // province_has_destination applied the same test to the same costs.
      if (open_destination(s, from) &&
          (to == NONE16 || S[s].town_max - S[s].town > S[to].town_max - S[to].town))
        to = s;
    });
    planner::move_corps(g, to, reserve);
    if (reserve == 0 || !can_pay_move()) return;
  }
}

void phase_328() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  uint8_t& reserve = policy_reserve();
  if (!can_pay_move() || reserve == 0) return;
  std::vector<uint32_t> held(KUNI_MAX);
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    const uint32_t share = sihai_ritu(p, a);
    held[p] = share * K[p].koku / 100;
    K[p].plan_score = uint16_t(std::min<uint32_t>(share * K[p].koku_max / 100, 0xFFFF));
    // Held koku above 300 or possible koku above 500 marks a province: 60 percent of 600 holds 360
    // and qualifies.
    K[p].plan_mark = (held[p] > 300 || K[p].plan_score > 500) ? 1 : 0;
  }
  // The three richest by held and by possible kokudaka.
  auto mark_top = [&](auto value) {
    std::vector<uint8_t> order(KUNI_MAX, NONE8);
    for (uint8_t p = 0; p < KUNI_MAX; ++p)
      if (value(p) != 0) order[p] = p;
    // Only the first three places are put in order, as no more are read.
    planner::exchange_sort_head(order, NONE8, [&](uint8_t x, uint8_t y) { return value(x) > value(y); }, 3);
    for (int i = 0; i < 3; ++i)
      if (order[i] != NONE8) K[order[i]].plan_mark = 1;
  };
  mark_top([&](uint8_t p) { return held[p]; });
  mark_top([](uint8_t p) { return uint32_t(K[p].plan_score); });
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    if (!K[p].plan_mark) continue;
    // Stays NONE16 when the clan has no castle there, which the test below must not take for full
    // provisions.
    unsigned low = NONE16;
    for_castles(p, [&](uint16_t s) {
      if (S[s].owner == a) low = std::min<unsigned>(low, S[s].provisions);
    });
    // A province with castles at 90 percent or more and provisions of at least 80 in every own
    // castle needs no administrator.
    if (siro_level_ratio(p, a) >= 90 && low >= 80 && low != NONE16) K[p].plan_mark = 0;
  }
  std::vector<uint16_t> idle;
  for (uint16_t g : d.corps)
    if (valid_corps(g) && G[g].target == NONE16 && !(G[g].flags & GF_ACTED)) idle.push_back(g);
  for (uint16_t g : idle) {
    const uint8_t p = siro_to_kuni(G[g].castle);
    // 2 means an idle corps is already there, so only provinces still at 1 are served below.
    if (valid_province(p) && K[p].plan_mark) K[p].plan_mark = 2;
  }
  uint16_t corps = NONE16;
  for (uint16_t g : idle) {
    const uint8_t p = siro_to_kuni(G[g].castle);
    // A corps standing in a marked province remains as its administrator; the best politician is
    // sought among the others.
    if (valid_province(p) && K[p].plan_mark) continue;
    if (corps == NONE16 || gund_seiji(g) > gund_seiji(corps)) corps = g;
  }
  if (corps == NONE16) return;
  std::vector<uint8_t> order(KUNI_MAX, NONE8);
  for (uint8_t p = 0; p < KUNI_MAX; ++p)
    if (K[p].plan_mark == 1) order[p] = p;
  const uint16_t from = G[corps].castle;
  siro_hirou_set(from, a);
  // The richest possible province first; the list is ordered only as far as
  // the first one with a destination.
  for (size_t i = 0; i < order.size(); ++i) {
    planner::exchange_sort_pass(order, NONE8, [](uint8_t x, uint8_t y) { return K[x].plan_score > K[y].plan_score; },
                                i);
    const uint8_t p = order[i];
    if (p == NONE8 || !province_has_destination(p, from)) continue;
    uint16_t to = NONE16;
    for_castles(p, [&](uint16_t s) {
      // Prefers the castle with the highest sum of possible level and defence.
      if (open_destination(s, from) &&
          (to == NONE16 || S[s].level_max + S[s].defence > S[to].level_max + S[to].defence))
        to = s;
    });
    planner::move_corps(corps, to, reserve);
    // One administrator a turn, whether or not the move succeeded.
    return;
  }
}

void phase_329() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  const uint8_t first = d.targets[0];
  if (d.cp == 0 || !can_pay_move() || !valid_province(first)) return;
  uint16_t anchor = NONE16;
  for_castles(first, [&](uint16_t s) {
    if (S[s].owner == a &&
        (anchor == NONE16 || S[s].level + S[s].defence > S[anchor].level + S[anchor].defence))
      anchor = s;
  });
  // Without a castle of its own in the first target province the clan has no place to gather.
  if (anchor == NONE16) return;
  siro_hirou_set(anchor, a);
  for (uint16_t s = 0; s < SIRO_MAX; ++s) {
    // Keeps the distances from the anchor, because siro_hirou_set overwrites move_cost for each
    // corps below.
    S[s].covert_mark = S[s].move_cost;
    S[s].plan_mark = 0;
    if (S[s].owner != a) continue;
    for (uint16_t link : S[s].links)
      if (valid_castle(siro_numb(link)) && S[siro_numb(link)].may_attack == 1) S[s].plan_mark = 1;
  }
  for (uint16_t g : d.corps) {
    if (d.cp == 0 || !can_pay_move()) return;
    if (!valid_corps(g) || G[g].target != NONE16 || (G[g].flags & GF_ACTED) || !(G[g].flags & GF_READY)) continue;
    const uint16_t from = G[g].castle;
    if (!valid_castle(from) || siro_to_kuni(from) == first) continue;
    siro_hirou_set(from, a);
    // A corps nearer than 50 to the anchor is close enough and stays.
    if (S[anchor].move_cost < 50) continue;
    uint16_t to = NONE16;
    for (uint16_t s = 0; s < SIRO_MAX; ++s) {
      // A castle beside an attackable one is taken only within a cost of 50, so no corps ends a
      // long march there.
      if (!open_destination(s, from) || (S[s].move_cost > 50 && S[s].plan_mark == 1)) continue;
      // Chosen by the distance left to the anchor, not by the length of this march.
      if (to == NONE16 || S[s].covert_mark < S[to].covert_mark) to = s;
    }
    // Only a step that brings the corps nearer the anchor.
    if (to != NONE16 && S[to].covert_mark < S[from].covert_mark) planner::move_corps(g, to, d.cp);
  }
}
