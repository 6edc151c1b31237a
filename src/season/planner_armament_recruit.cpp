// The computer clans' recruiting and gun purchases in the armament turn.
#include <algorithm>
#include <vector>

#include "season/planner_armament.h"
#include "season/planner_common.h"
#include "season/season_tables.h"
#include "world/queries.h"

namespace {

using planner::acting;
using planner::acting_clan;

// The garrison corps of the clan's castles in the province, castle and slot order.
std::vector<uint16_t> garrisons_in(uint8_t province, uint8_t clan) {
  std::vector<uint16_t> list;
  planner::for_castles(province, [&](uint16_t s) {
    if (S[s].owner != clan) return;
    for (uint16_t g : S[s].garrison) {
      if (g == NONE16) break;
      if (valid_corps(g)) list.push_back(g);
    }
  });
  return list;
}

bool has_room(uint16_t corps) {
  for (uint16_t m : G[corps].members)
    if (valid_general(m) && B[m].soldiers < BUSYO_HEISI_MAX) return true;
  return false;
}

// Soldiers spread level by level over the corps' generals, lowest first;
// what is given, in units.
uint32_t spread_recruits(uint16_t corps, uint32_t& h) {
  unsigned low = BUSYO_HEISI_MAX;
  for (uint16_t m : G[corps].members)
    if (valid_general(m)) low = std::min<unsigned>(low, B[m].soldiers);
  uint32_t given = 0;
  for (unsigned level = low + 1; level <= BUSYO_HEISI_MAX && h > 0; ++level)
    for (uint16_t m : G[corps].members) {
      if (h == 0) break;
      if (!valid_general(m) || B[m].soldiers >= level) continue;
      ++B[m].soldiers;
      ++given;
      --h;
    }
  return given;
}

void recruit_into(uint8_t province, uint32_t h) {
  const uint8_t a = acting_clan();
  const std::vector<uint16_t> corps = garrisons_in(province, a);
  while (h > 0) {
    uint16_t best = NONE16;
    for (uint16_t g : corps)
      if (!(G[g].flags & GF_ACTED) && (best == NONE16 || gund_pow(g) > gund_pow(best))) best = g;
    if (best == NONE16) return;
    G[best].flags |= GF_ACTED;
    const uint32_t old = gundan_heisi(best);
    const uint32_t added = spread_recruits(best, h);
    if (added == 0) continue;
    const uint32_t morale = (old * G[best].morale + added * K[province].quality) / (old + added);
    G[best].morale = uint8_t(std::min<uint32_t>(morale, 150));
  }
}

// Gun purchases: the province of the highest gun level among those where the
// clan's corps stand and nothing was bought yet.
uint8_t gun_province() {
  std::vector<unsigned> generals(KUNI_MAX, 0);
  for (uint16_t g : acting().corps) {
    if (!valid_corps(g)) continue;
    const uint8_t p = siro_to_kuni(G[g].castle);
    if (valid_province(p)) generals[p] += planner::member_count(g);
  }
  uint8_t best = NONE8;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    if (generals[p] == 0 || K[p].gun_level < 2 || K[p].gun_level > GUN_LEVEL_MAX || K[p].guns_bought) continue;
    if (best == NONE8 || K[p].gun_level > K[best].gun_level ||
        (K[p].gun_level == K[best].gun_level && generals[p] > generals[best]))
      best = p;
  }
  return best;
}

uint8_t gun_key(const BUSYO_DATA& b) { return uint8_t(b.war / 10 + 2 * (b.intel / 10) + (b.guns == 0 ? 100 : 0)); }

// The corps' generals by purchase key, best first (the corps keeps its order).
std::vector<uint16_t> by_key(uint16_t corps) {
  std::vector<uint16_t> m(std::begin(G[corps].members), std::end(G[corps].members));
  for (uint16_t& x : m)
    if (!valid_general(x)) x = NONE16;
  planner::exchange_sort(m, NONE16, [](uint16_t x, uint16_t y) { return B[x].sort_key > B[y].sort_key; });
  return m;
}

}  // namespace

uint32_t daimyo_heisi(uint8_t clan) {
  if (!valid_clan(clan)) return 0;
  uint32_t n = 0;
  for (uint16_t g : D[clan].corps)
    if (valid_corps(g)) n += gundan_heisi(g);
  return n;
}

void phase_228() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (d.cp == 0 || d.money == 0 || daim_heisi_max(a) < daimyo_heisi(a)) return;

  for (KUNI_DATA& k : K) k.plan_mark = 0;
  for (uint16_t g : d.corps) {
    if (!valid_corps(g)) continue;
    const uint8_t p = siro_to_kuni(G[g].castle);
    if (valid_province(p)) K[p].plan_mark = 1;
  }
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    KUNI_DATA& k = K[p];
    if (!k.plan_mark) continue;
    bool attackable = false;
    for (unsigned s = k.castle_first; s <= k.castle_last && s < SIRO_MAX; ++s) attackable |= S[s].may_attack == 1;
    if (attackable) continue;
    uint64_t g = 0, s = 0;
    for (uint16_t c : garrisons_in(p, a))
      for (uint16_t m : G[c].members)
        if (valid_general(m)) {
          ++g;
          s += std::min<uint16_t>(B[m].soldiers, BUSYO_HEISI_MAX);
        }
    const uint64_t fill = std::min<uint64_t>(2 * g + 88, 100);
    if (g * BUSYO_HEISI_MAX * fill / 100 < s) {
      k.plan_mark = 0;
      continue;
    }
    if (sihai_ritu(p, a) >= 80 && k.sentiment < 40 + 10 * planner::uprising_level(p)) k.plan_mark = 0;
  }
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    KUNI_DATA& k = K[p];
    k.plan_score = 0;
    if (!k.plan_mark) continue;
    uint32_t score = 0;
    for (uint16_t c : garrisons_in(p, a))
      if (has_room(c)) score += gund_pow(c);
    const uint64_t recruits =
        uint64_t(sihai_ritu(p, a)) * k.koku * (50 + rnd(50)) * k.sentiment / 1000000;
    k.recruits = uint16_t(std::min<uint64_t>(recruits, 0xFFFF));
    k.plan_score = k.recruits == 0 ? 0 : uint16_t(std::min<uint32_t>(score, 0xFFFF));
  }
  for (uint16_t g : d.corps)
    if (valid_corps(g)) G[g].flags &= uint8_t(~GF_ACTED);

  while (d.cp > 0 && d.money > 0) {
    uint8_t best = NONE8;
    for (uint8_t p = 0; p < KUNI_MAX; ++p) {
      if (K[p].plan_score == 0) continue;
      if (best == NONE8 || K[p].plan_score > K[best].plan_score ||
          (K[p].plan_score == K[best].plan_score && K[p].recruits > K[best].recruits))
        best = p;
    }
    if (best == NONE8) return;
    KUNI_DATA& k = K[best];
    uint32_t h = k.recruits;
    k.recruits = k.plan_score = 0;
    // The province bears the whole levy called up; a short purse then cuts
    // only the men raised from it.
    const uint32_t draw = 20 + rnd(20);
    if (k.koku > 0) {
      const uint32_t loss = (draw * h / 10) * k.sentiment / (uint32_t(k.koku) * 10);
      k.sentiment = k.sentiment > loss ? uint8_t(k.sentiment - loss) : 1;
    }
    k.koku = uint16_t(k.koku - std::min<uint32_t>(k.koku, h / 10));
    --d.cp;
    const uint32_t cost = (h + 9) / 10;
    if (cost > d.money) {
      h = d.money * 10;
      d.money = 0;
    } else {
      d.money -= cost;
    }
    recruit_into(best, h);
  }
}

void phase_22a_sub(uint8_t province) {
  DAIMYO_DATA& d = acting();
  const TeppoProduct& row = TEPPO_PRODUCT[K[province].gun_level];
  uint32_t pool = uint32_t(std::max<int16_t>(row.count, 0));
  K[province].guns_bought = 1;

  struct Entry {
    uint16_t corps;
    int value;
  };
  std::vector<Entry> list;
  for (uint16_t g : garrisons_in(province, acting_clan())) {
    int value = 2 * gund_gunji(g) + gund_busyo_su(g);
    bool unarmed = false;
    for (uint16_t m : G[g].members) {
      if (!valid_general(m)) continue;
      B[m].sort_key = gun_key(B[m]);
      unarmed |= B[m].guns == 0;
    }
    list.push_back({g, value + (unarmed ? 100 : 0)});
  }
  for (size_t i = 0; i + 1 < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[j].value > list[i].value) std::swap(list[i], list[j]);

  // One gun unit for every general without guns, best corps and generals first.
  for (Entry& e : list) {
    if (pool == 0 || e.value < 100) break;
    e.value -= 100;
    for (uint16_t m : by_key(e.corps)) {
      if (pool == 0) break;
      if (m == NONE16 || B[m].guns != 0) continue;
      B[m].sort_key = uint8_t(B[m].sort_key - 100);
      if (B[m].guns >= B[m].soldiers) continue;
      ++B[m].guns;
      --pool;
    }
  }
  // The rest to the best corps, five at a time per general.
  if (pool > 0 && !list.empty()) {
    const Entry* best = &list[0];
    for (const Entry& e : list)
      if (e.value > best->value) best = &e;
    const std::vector<uint16_t> order = by_key(best->corps);
    for (unsigned k = 1; k <= 50 && pool > 0; ++k)
      for (uint16_t m : order) {
        if (m == NONE16) continue;
        for (int i = 0; i < 5 && pool > 0 && B[m].guns < 5 * k && B[m].guns < B[m].soldiers; ++i) {
          ++B[m].guns;
          --pool;
        }
      }
  }
  d.cp = uint8_t(d.cp - std::min<unsigned>(d.cp, std::max<int16_t>(row.cp, 0)));
  d.money -= std::min<uint32_t>(uint32_t(d.money), std::max<int16_t>(row.money, 0));
}

void phase_22a() {
  for (KUNI_DATA& k : K) k.guns_bought = 0;
  const uint8_t p = gun_province();
  if (p == NONE8) return;
  const TeppoProduct& row = TEPPO_PRODUCT[K[p].gun_level];
  const DAIMYO_DATA& d = acting();
  if (d.cp >= row.cp + 2 && d.money > uint32_t(row.money)) phase_22a_sub(p);
}

void phase_22b() {
  const uint8_t p = gun_province();
  if (p == NONE8) return;
  const TeppoProduct& row = TEPPO_PRODUCT[K[p].gun_level];
  const DAIMYO_DATA& d = acting();
  if (d.cp >= 2 * row.cp && d.money > 2u * row.money) phase_22a_sub(p);
}

void phase_22d() {
  const uint8_t p = gun_province();
  if (p == NONE8) return;
  const TeppoProduct& row = TEPPO_PRODUCT[K[p].gun_level];
  DAIMYO_DATA& d = acting();
  uint8_t& reserve = d.cp_reserve[0];
  if (reserve < 2 * row.cp || d.money <= 2u * row.money) return;
  reserve = uint8_t(reserve - row.cp);
  d.cp = uint8_t(d.cp + row.cp);
  phase_22a_sub(p);
}
