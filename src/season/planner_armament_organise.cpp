// The computer clans' corps organisation, castle works, mobilisation rate,
// stipends and retirements: the last spending steps of the armament turn,
// paid from the armament CP reserve.
#include <algorithm>
#include <vector>

#include "season/planner_armament.h"
#include "season/planner_common.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using planner::acting;
using planner::acting_clan;
// Slot 0 is the armament share filled by phase_22c. It is handed out by reference, so the steps
// below count down the clan's own record.
uint8_t& armament_reserve() { return acting().cp_reserve[0]; }

bool submitted(uint16_t corps) { return (G[corps].flags & GF_SUBMITTED) != 0; }

// A corps the regrouping takes apart: one of the acting clan's own, not of a
// submitted clan. A castle may also hold a corps lent to another clan whose head
// serves there; that corps is its borrower's to organise.
bool regrouped(uint16_t corps) {
  return clan_lists(acting_clan(), corps) && !submitted(corps);
}

// Each ability is cut to tens before weighting, and intelligence counts double: war 85 and
// intelligence 72 give 8 + 14 = 22.
uint8_t merit_key(const BUSYO_DATA& b) { return uint8_t(b.war / 10 + 2 * (b.intel / 10)); }

// A general waiting in the castle's pool, with the morale of the corps he left.
struct Pooled {
  uint16_t general = NONE16;
  uint8_t morale = 0;
  // Compares the general alone, so an emptied entry matches Pooled{} whatever morale it holds.
  bool operator==(const Pooled& o) const { return general == o.general; }
};

// The pool's leader for the next corps, or -1.
int choose_leader(const std::vector<Pooled>& pool) {
  // Order of choice: the clan's head, then a general of status 1, then the best merit among those
  // with loyalty of 100 or more, and last the highest loyalty, with merit breaking ties. sort_key
  // still holds the merit here, because pooled generals have not been joined yet.
  const uint16_t head = acting().head;
  int family = -1, loyal = -1, any = -1;
  for (int i = 0; i < int(pool.size()); ++i) {
    const uint16_t g = pool[i].general;
    if (g == NONE16) continue;
    const BUSYO_DATA& b = B[g];
    if (b.status == 1) {
      if (g == head) return i;
      family = i;
    }
    if (b.loyalty >= 100 && (loyal < 0 || b.sort_key > B[pool[loyal].general].sort_key)) loyal = i;
    if (any < 0 || b.loyalty > B[pool[any].general].loyalty ||
        (b.loyalty == B[pool[any].general].loyalty && b.sort_key > B[pool[any].general].sort_key))
      any = i;
  }
  return family >= 0 ? family : loyal >= 0 ? loyal : any;
}

// sort_key changes meaning here, from merit while pooled to the morale brought from the old corps,
// which phase_22e_sub averages at the end. Emptying the entry keeps a general from joining two
// corps.
void join(uint16_t corps, int slot, Pooled& p) {
  G[corps].members[slot] = p.general;
  B[p.general].corps = corps;
  B[p.general].sort_key = p.morale;
  p = Pooled{};
}

}  // namespace

uint16_t ability(uint16_t general) {
  if (!valid_general(general)) return 0;
  const BUSYO_DATA& b = B[general];
  // Politics counts half: 80, 60 and 70 give 175, where ability2 gives 210.
  return uint16_t(b.war + b.intel + b.politics / 2);
}

uint16_t ability2(uint16_t general) {
  if (!valid_general(general)) return 0;
  const BUSYO_DATA& b = B[general];
  return uint16_t(b.war + b.intel + b.politics);
}

uint16_t heisi_su(uint16_t general) {
  if (!valid_general(general)) return 0;
  const uint16_t corps = B[general].corps;
  // A leader stands for his whole corps, so he outranks an equal general who brings only his own
  // men.
  if (valid_corps(corps) && G[corps].members[0] == general) return gundan_heisi(corps);
  return B[general].soldiers;
}

// ---- regrouping ------------------------------------------------------------------------

void phase_22e() {
  const uint8_t a = acting_clan();
  for (SIRO_DATA& s : S) {
    uint32_t soldiers = 0;
    if (s.owner == a)
      for (uint16_t g : s.garrison)
        if (regrouped(g)) soldiers += gundan_heisi(g);
    s.plot_score = uint16_t(std::min<uint32_t>(soldiers, 0xFFFF));
  }
  // Castles are regrouped one at a time, so generals change corps but never castle.
  for (uint16_t s = 0; s < SIRO_MAX; ++s) {
    if (S[s].owner != a) continue;
    bool any = false;
    for (uint16_t g : S[s].garrison) any |= regrouped(g);
    if (any) phase_22e_sub(s);
  }
}

void phase_22e_sub(uint16_t castle) {
  if (!valid_castle(castle)) return;
  SIRO_DATA& s = S[castle];
  // Room for every member of every garrison slot. Each general gets a fixed place from his slot
  // and position, so the pool may have gaps.
  std::vector<Pooled> pool(CASTLE_SLOTS * CORPS_MEMBERS);
  std::vector<uint16_t> noted;
  for (int slot = 0; slot < CASTLE_SLOTS; ++slot) {
    const uint16_t g = s.garrison[slot];
    if (!regrouped(g)) continue;
    // The emptied corps are remembered in garrison order, which is the order they are refilled in,
    // so the earlier slots get the pick of leaders and members.
    noted.push_back(g);
    for (int m = 0; m < CORPS_MEMBERS; ++m) {
      const uint16_t b = G[g].members[m];
      // Cleared even if the number was no valid general, so each corps is refilled from a fully
      // empty state.
      G[g].members[m] = NONE16;
      if (!valid_general(b)) continue;
      B[b].corps = NONE16;
      B[b].sort_key = merit_key(B[b]);
      // The morale must be saved now, as the corps gets a new one after the refill.
      pool[slot * CORPS_MEMBERS + m] = {b, G[g].morale};
    }
  }
  for (uint16_t g : noted) {
    const int lead = choose_leader(pool);
    if (lead < 0) break;
    join(g, 0, pool[lead]);
    // Sorted again for each corps, since taking a leader can leave a hole anywhere in the pool.
    // Merit decides, then soldiers; the remaining places are filled from the front up to the first
    // empty entry.
    planner::exchange_sort(pool, Pooled{}, [](const Pooled& x, const Pooled& y) {
      const BUSYO_DATA &bx = B[x.general], &by = B[y.general];
      return bx.sort_key > by.sort_key || (bx.sort_key == by.sort_key && bx.soldiers > by.soldiers);
    });
    for (int m = 1; m < CORPS_MEMBERS && pool[m - 1].general != NONE16; ++m) join(g, m, pool[m - 1]);
  }
  for (uint16_t g : noted)
    if (G[g].members[0] == NONE16) {
      // Corps are filled as far as the pool allows, one after the other, so the last ones can end
      // up without a leader. These are dissolved.
      del_gundan(acting_clan(), g, castle);
      G[g].target = NONE16;
      G[g].home_clan = NONE8;
    }
  siro_gund_sort(castle);

  for (uint16_t g : s.garrison) {
    if (!regrouped(g)) continue;
    // Morale is averaged by soldiers: 300 men at 80 and 100 men at 40 give 28000 / 400 = 70.
    // Without any soldiers the same two generals would give 60.
    uint64_t weighted = 0, soldiers = 0, plain = 0, n = 0;
    for (uint16_t m : G[g].members) {
      if (!valid_general(m)) continue;
      const uint8_t morale = B[m].sort_key;  // carried from his old corps
      weighted += uint64_t(B[m].soldiers) * morale;
      soldiers += B[m].soldiers;
      plain += morale;
      ++n;
    }
    // Generals without soldiers: the plain mean of the morale they carried.
    if (soldiers > 0) G[g].morale = uint8_t(weighted / soldiers);
    else if (n > 0) G[g].morale = uint8_t(plain / n);
    gund_busyo_sort(g);
  }
}

// ---- provisions and castle works ------------------------------------------------------------

void phase_22f() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  // The main castle is the one with the highest level_max, the lowest number winning a tie.
  uint16_t main_castle = NONE16;
  for (uint16_t s = 0; s < SIRO_MAX; ++s)
    if (S[s].owner == a && (main_castle == NONE16 || S[s].level_max > S[main_castle].level_max)) main_castle = s;
  // Both fields are scratch space shared with other steps, so old values must go before scoring.
  for (SIRO_DATA& s : S) {
    s.plan_mark = 0;
    s.plot_score = 0;
  }
  std::vector<uint16_t> scored;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    if (!planner::has_garrison_in(p, a)) continue;
    for (unsigned i = K[p].castle_first; i <= K[p].castle_last && i < SIRO_MAX; ++i) {
      SIRO_DATA& s = S[i];
      if (s.owner != a) continue;
      // The main castle skips these tests and is scored even when complete or far from any border.
      // Another castle needs something left to improve and at least one link to a castle the clan
      // does not own.
      if (i != main_castle) {
        if (s.level >= s.level_max && s.provisions >= 90) continue;
        unsigned foreign = 0;
        for (uint16_t link : s.links) {
          const uint16_t c = siro_numb(link);
          if (valid_castle(c) && S[c].owner != a) ++foreign;
        }
        s.plan_mark = uint8_t(foreign);
        if (foreign == 0) continue;
      }
      // The weights rank the needs, with the number of foreign links as a fine tie-break. Move
      // cost 1, provisions 15, level 10 of 30 and two foreign links give 4000 + 2000 + 1000 + 1000
      // - 100 + 2 = 7902.
      int score = (s.move_cost == 1 ? 4000 : 0) + (s.provisions < 20 ? 2000 : 0) +
                  (s.level < s.level_max / 2 ? 1000 : 0) + 1000 - 10 * s.level + s.plan_mark;
      // Kept at 1 or more, because 0 is what the spending loop writes on a castle it has handled.
      s.plot_score = uint16_t(std::clamp(score, 1, 0xFFFF));
      scored.push_back(uint16_t(i));
    }
  }
  planner::sort_castles(scored);
  uint8_t& reserve = armament_reserve();
  while (reserve != 0) {
    const uint16_t best = planner::best_scored(scored);
    if (best == NONE16) return;
    SIRO_DATA& s = S[best];
    s.plot_score = 0;
    // The part of the money one work may take: six tenths at temperament 2. Above temperament 6 it
    // exceeds the purse, so the money itself is checked as well.
    const uint64_t share = uint64_t(d.money) * (d.temperament + 4u) / 10;
    if (s.provisions < 90) {
      const uint32_t cost = uint32_t(s.level + s.defence) * (d.level + 1u);
      if (share >= cost && d.money >= cost) {
        --reserve;
        d.money -= cost;
        s.provisions = uint8_t(std::min(100, s.provisions + 10));
      }
    }
    // Provisions may have used the last point; without this return the count below would wrap to
    // 255.
    if (reserve == 0) return;
    // Worked out again, since provisions may just have been paid for.
    const uint64_t share2 = uint64_t(d.money) * (d.temperament + 4u) / 10;
    int n = SINKO == 0 ? 1 : 2;
    if (s.level < s.level_max / 2) ++n;
    n = std::min(n, std::max(0, int(s.level_max) - int(s.level)));
    // The clan's level limits its building: at level 2, castles above level 18 get no works.
    if (s.level > 6 * d.level + 6) n = 0;
    // Several levels at once cost more apiece: with level, defence and 10 adding up to 30, one
    // costs 30, two 75 and three 135. The price reads the current level, so the money must be
    // taken before the level is raised.
    auto cost = [&](int k) { return uint64_t(s.level + s.defence + 10) * k * (k + 3) / 4; };
    while (n > 0 && cost(n) > share2) --n;
    if (n > 0) {
      --reserve;
      d.money -= uint32_t(std::min<uint64_t>(cost(n), d.money));
      s.level = uint8_t(s.level + n);
    }
  }
}

// ---- mobilisation rate --------------------------------------------------------------------

void phase_22g() {
  DAIMYO_DATA& d = acting();
  if (d.mobil_rate >= 100 || d.reform_step == 0 || armament_reserve() < 5) return;
  // A clan without kokudaka has no measure against the largest.
  if (d.koku == 0) return;
  uint32_t m = 0;
  for (const DAIMYO_DATA& c : D) m = std::max<uint32_t>(m, c.koku);
  // The largest clan gets 300, and smaller ones more, up to 1500 at a fifth of its size. A larger
  // value lowers the target.
  const int64_t e = std::min<int64_t>(int64_t(m) * 300 / d.koku, 1500);
  // With NENDO at 1560 and temperament 2, the largest clan aims at 30000 / 800 = 37, a very small
  // one at 30000 / 2000 = 15. The rate rises only while it is not above this target.
  const int64_t target = (int64_t(NENDO) - 1500) * 500 / (e + (d.temperament + 3) * 100);
  if (target < d.mobil_rate) return;
  armament_reserve() = uint8_t(armament_reserve() - 5);
  d.mobil_rate = uint8_t(std::min(100, d.mobil_rate + d.reform_step));
}

// ---- stipends and retirements ------------------------------------------------------------

void phase_22h() {
  DAIMYO_DATA& d = acting();
  uint8_t& reserve = armament_reserve();
  if (reserve == 0) return;
  setd_a_koku(acting_clan());
  std::vector<uint16_t> list;
  for (uint16_t g : d.corps) {
    if (!valid_corps(g)) continue;
    for (uint16_t m : G[g].members) {
      if (!valid_general(m)) continue;
      const BUSYO_DATA& b = B[m];
      if (b.status != 0 || b.loyalty >= 100 || b.age > b.vigour) continue;
      // Close to the end of his vigour a general is paid only for an ability of 90 or more: age 58
      // against vigour 60 is already too close.
      if (b.age + 3 > b.vigour && b.war <= 89 && b.politics <= 89 && b.intel <= 89) continue;
      if (b.war <= 50 && b.politics <= 50 && b.intel <= 50 && heisi_su(m) < BUSYO_HEISI_MAX / 10) continue;
      // A stipend above a twentieth of the kokudaka is not raised further: at 2000 the bound is
      // 100.
      if (b.stipend >= 250 || d.koku / 20 < b.stipend) continue;
      if (list.size() < 256) list.push_back(m);
    }
  }
  planner::exchange_sort(list, NONE16, [](uint16_t x, uint16_t y) {
    return ability(x) > ability(y) || (ability(x) == ability(y) && heisi_su(x) > heisi_su(y));
  });
  const uint16_t step = hiyou(C17_HIYOU, d.level);
  for (uint16_t m : list) {
    BUSYO_DATA& b = B[m];
    // The best man is raised until his loyalty reaches 100 before the next gets anything, one
    // point per raise. The stipend stops at 250, but loyalty goes on rising.
    while (b.loyalty < 100 && reserve != 0) {
      b.stipend = uint8_t(std::min(250, b.stipend + step));
      b.loyalty = uint8_t(std::min(200, b.loyalty + 10 + rnd(20)));
      --reserve;
    }
    if (reserve == 0) return;
  }
}

void phase_22i() {
  uint8_t& reserve = armament_reserve();
  if (reserve == 0) return;
  std::vector<uint16_t> list;
  for (uint16_t g : acting().corps) {
    if (!valid_corps(g) || submitted(g)) continue;
    for (uint16_t m : G[g].members) {
      if (!valid_general(m)) continue;
      const BUSYO_DATA& b = B[m];
      if (b.status != 0 || b.age < 45) continue;
      const bool weak = b.war < 70 && b.politics < 70 && b.intel < 70;
      // The second test catches one-sided generals: war 75, intelligence 20 and politics 15 are
      // not weak, yet 7 + 2 + 1 = 10 puts him on the list.
      if ((weak || b.war / 10 + b.intel / 10 + b.politics / 10 < 11) && list.size() < 256) list.push_back(m);
    }
  }
  planner::exchange_sort(list, NONE16, [](uint16_t x, uint16_t y) { return ability2(x) > ability2(y); });
  for (uint16_t m : list) {
    new_busyo_create(m);
    // One point per general. The reserve was not 0 on entry, so stopping as it reaches 0 keeps the
    // byte from wrapping.
    if (--reserve == 0) return;
  }
}
