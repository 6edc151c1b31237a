// The computer clans' operations planning: total mobilisation, march orders
// against the castles of the target provinces (the whole garrison of a castle
// marches together, at most three corps against one castle) and, at the
// hardest level, plots against the castles the clan marches on.
#include "season/planner_operations.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "season/planner_common.h"
#include "season/season_flow.h"
#include "season/season_show.h"
#include "ui/message.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

constexpr uint8_t GF_HANDLED = GF_ASSIGNED;  // bit 1: this planner has decided the corps
constexpr uint8_t STATUS_DORMANT = 9;
constexpr uint32_t MONEY_MAX = 999999;
constexpr int TARGET_LIST = 15;
constexpr int PER_TARGET = 3;
constexpr uint8_t PLOT_CP = 3;
constexpr int MAP_MARKED_CODE = 6;

uint16_t sat16(uint32_t v) { return v > 0xFFFF ? 0xFFFF : uint16_t(v); }

uint32_t corps_weight(uint16_t corps) {
  return 2u * (gund_gunji(corps) + gund_chibou(corps)) + G[corps].morale;
}

bool mobilised_now(uint8_t clan) { return D[clan].mobilised_done != 0 || KISETU >= 2; }

uint32_t plot_cost(uint8_t clan) { return (uint32_t(D[clan].level) + 1) * 20; }

void castle_hyoka(uint16_t castle, uint16_t p, uint16_t extra, uint16_t& strength, uint16_t& guns) {
  std::vector<uint16_t> scores;
  uint32_t gun_sum = 0;
  for (uint16_t c : S[castle].garrison) {
    if (!corps_filled(c)) continue;
    gun_sum += gundan_teppo(c);
    for (uint16_t g : G[c].members)
      if (valid_general(g)) scores.push_back(busyo_hyoka(g, p, extra));
  }
  std::sort(scores.begin(), scores.end(), [](uint16_t a, uint16_t b) { return a > b; });
  uint32_t sum = 0;
  for (size_t i = 0; i < scores.size(); ++i) sum += i < 6 ? scores[i] : scores[i] * 2u / 3;
  strength = sat16(sum);
  guns = sat16(gun_sum);
}

// An entry of the three-per-target list; for the planner's sort an entry
// scoring 0 counts as empty.
struct Scored {
  uint16_t corps;
  uint16_t score;
  bool operator==(const Scored& o) const { return score == o.score; }
};

void set_garrison(uint16_t castle, uint16_t target) {
  for (uint16_t c : S[castle].garrison) {
    if (!valid_corps(c)) continue;
    G[c].target = target;
    G[c].flags |= GF_HANDLED;
  }
}

void add_money(uint8_t clan, uint32_t money) { D[clan].money = std::min<uint32_t>(MONEY_MAX, D[clan].money + money); }

}  // namespace

uint16_t busyo_hyoka(uint16_t general, uint16_t p, uint16_t extra) {
  if (!valid_general(general)) return 0;
  const uint16_t c = B[general].corps;
  if (!valid_corps(c)) return 0;
  const uint32_t f = G[c].fatigue;
  if (f + extra >= 100) return 0;
  const uint32_t s = uint32_t(B[general].soldiers) * p / 100;
  const uint32_t t = uint32_t(B[general].guns) * p / 100;
  const uint64_t v = uint64_t(s + t) * corps_weight(c) * (100 - f - extra) / 100 / 100;
  return sat16(uint32_t(std::min<uint64_t>(v, 0xFFFF)));
}

uint16_t gundan_hyoka(uint16_t corps, uint16_t p) {
  if (!corps_filled(corps)) return 0;
  const uint32_t s = uint32_t(gundan_heisi(corps)) * p / 100;
  const uint32_t t = uint32_t(gundan_teppo(corps)) * p / 100;
  return sat16((s + t) * corps_weight(corps) / 1000);
}

uint16_t ops_percent(uint8_t clan) {
  if (!valid_clan(clan) || mobilised_now(clan)) return 100;
  return D[clan].mobil_rate;
}

void def_siro_hyoka(uint16_t castle, uint16_t& strength, uint16_t& guns) { castle_hyoka(castle, 100, 0, strength, guns); }

void atk_siro_hyoka(uint16_t castle, uint16_t& strength, uint16_t& guns, uint16_t extra) {
  castle_hyoka(castle, ops_percent(S[castle].owner), extra, strength, guns);
}

uint16_t moku_koku_check(uint8_t clan, uint8_t province) {
  if (!valid_clan(clan)) return 1;
  for (uint8_t t : D[clan].targets)
    if (t != NONE8 && t == province) return 0;
  return 1;
}

void SeasonFlow::phase_42() {
  const uint8_t clan = uint8_t(DAIMYO);
  if (!clan_alive(clan) || !valid_general(D[clan].head) || B[D[clan].head].corps == NONE16) return;
  setd_a_koku(clan);
  phase_42x();
  phase_421();
  // The reserve set aside at the armament turn; that planner empties it.
  const int32_t reserve = D[clan].reserve_ops;
  if (reserve > 0) add_money(clan, uint32_t(reserve));
  phase_422();
  phase_423();
  phase_42z();
}

void SeasonFlow::phase_42x() {
  const uint8_t clan = uint8_t(DAIMYO);
  siro_stat0_set(clan);
  const DAIMYO_DATA& d = D[clan];
  const std::array<bool, DAIMYO_MAX> courted = planner::courted_clans(d);
  for (SIRO_DATA& s : S) {
    s.may_attack = 0;
    if (s.relation != REL_OTHER) continue;
    if (s.owner == NONE8) {
      const uint16_t g0 = s.garrison[0];
      if (g0 == NONE16 || !corps_filled(g0) || !valid_general(G[g0].members[0]) ||
          B[G[g0].members[0]].status != STATUS_DORMANT)
        s.may_attack = 1;
    } else if (valid_clan(s.owner) && d.relation[s.owner] < d.rel_threshold && !courted[s.owner]) {
      s.may_attack = 1;
    }
  }
}

void SeasonFlow::phase_421() {
  const uint8_t clan = uint8_t(DAIMYO);
  DAIMYO_DATA& d = D[clan];
  uint8_t& reserve = d.cp_reserve[4];
  if (d.plan_mode != 0 || reserve == 0) return;
  d.cp = uint8_t(std::min(255, d.cp + reserve));
  reserve = 0;
  bool marching = false;
  for (uint16_t c : d.corps) marching |= corps_filled(c) && G[c].target != NONE16;
  if (!marching) return;
  const uint8_t rate = std::min<uint8_t>(d.mobil_rate, 100);
  const uint8_t k = uint8_t((117 - rate) / 18);
  if (k > d.cp) return;
  d.cp = uint8_t(d.cp - k);
  d.mobilised_done = 1;
  const unsigned m = (100u - rate) * (d.level + 5u) * 40 / 1000;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    const uint8_t share = sihai_ritu(p, clan);
    if (share == 0) continue;
    KUNI_DATA& kd = K[p];
    const unsigned fall = share >= 80 ? m : m / 2;
    kd.harvest = kd.harvest <= fall ? 1 : uint8_t(kd.harvest - fall);
    if (share >= 80)
      kd.sentiment = kd.sentiment <= 2 ? 1 : uint8_t(kd.sentiment - 2);
    else if (kd.sentiment > 1)
      --kd.sentiment;
  }
}

void SeasonFlow::phase_422() {
  const uint8_t clan = uint8_t(DAIMYO);
  DAIMYO_DATA& d = D[clan];
  const uint16_t c44 = hiyou(C44_HIYOU, d.level);
  for (uint16_t c : d.corps)
    if (valid_corps(c)) G[c].flags &= uint8_t(~GF_HANDLED);

  for (uint16_t c : d.corps) {
    if (!corps_filled(c) || (G[c].flags & GF_HANDLED) || G[c].target == NONE16) continue;
    const uint16_t h = G[c].castle;
    if (!valid_castle(h)) continue;
    uint16_t target = NONE16, def = 0, def_guns = 0;
    for (uint16_t link : S[h].links) {
      const uint16_t t = siro_numb(link);
      if (link == NONE16 || !valid_castle(t) || !S[t].may_attack) continue;
      if (moku_koku_check(clan, siro_to_kuni(t)) != 0) continue;
      if ((SYS_EVENT & SYS_EVENT_TYPHOON) && link_sea(link) && S[h].struck == 1) continue;
      uint16_t str, guns;
      def_siro_hyoka(t, str, guns);
      if (target == NONE16 || str > def) {
        target = t;
        def = str;
        def_guns = guns;
      }
    }
    if (target == NONE16) {
      set_garrison(h, NONE16);
      continue;
    }
    uint16_t atk, atk_guns;
    atk_siro_hyoka(h, atk, atk_guns, sakusen_hirou(h, target, clan));
    uint32_t A = atk, Dv = def;
    if (atk_guns == 0 && def_guns > 0) {
      Dv += Dv / 2;
    } else if (atk_guns > 0 && def_guns == 0) {
      A += atk_guns / 2;
    } else if (atk_guns > 0 && def_guns > 0 && atk_guns != def_guns) {
      const uint32_t more = std::max(atk_guns, def_guns), fewer = std::min(atk_guns, def_guns);
      const uint32_t r = std::min<uint32_t>(35, more * 10 / fewer);
      uint32_t& side = atk_guns > def_guns ? A : Dv;
      side = side * (90 + r) / 100;
    }
    A = sat16(A);
    Dv = sat16(Dv);
    bool attack = d.temperament == 0 ? A > Dv : d.temperament == 1 ? A * 5 > Dv * 6 : A * 5 > Dv * 7;
    if (attack) {
      const uint32_t cost = uint32_t(c44) * siro_heisi(h) / 100;
      if (d.money > cost)
        d.money -= cost;
      else
        attack = false;
    }
    set_garrison(h, attack ? target : NONE16);
  }

  // At most three corps against one castle: the strongest keep the order.
  const uint16_t p = ops_percent(clan);
  for (uint16_t c : d.corps) {
    if (!valid_corps(c)) continue;
    if (G[c].target != NONE16)
      G[c].flags &= uint8_t(~GF_HANDLED);
    else
      G[c].flags |= GF_HANDLED;
  }
  for (uint16_t c : d.corps) {
    if (!valid_corps(c) || (G[c].flags & GF_HANDLED)) continue;
    const uint16_t target = G[c].target;
    std::vector<Scored> list(TARGET_LIST, Scored{NONE16, 1});
    int n = 0;
    std::vector<uint16_t> beyond;  // more than the list holds: they stay home
    for (uint16_t o : d.corps) {
      if (!valid_corps(o) || (G[o].flags & GF_HANDLED) || G[o].target != target) continue;
      G[o].flags |= GF_HANDLED;
      if (n < TARGET_LIST)
        list[n++] = {o, gundan_hyoka(o, p)};
      else
        beyond.push_back(o);
    }
    if (n <= PER_TARGET) continue;
    planner::exchange_sort(list, Scored{NONE16, 0}, [](const Scored& a, const Scored& b) { return a.score > b.score; });
    for (int i = PER_TARGET; i < TARGET_LIST; ++i)
      if (list[i].corps != NONE16) beyond.push_back(list[i].corps);
    for (uint16_t o : beyond) {
      G[o].target = NONE16;
      G[o].flags &= uint8_t(~GF_ACTED);
      add_money(clan, uint32_t(gundan_heisi(o)) * c44 / 100);
    }
  }
}

void SeasonFlow::phase_423() {
  if (GAME_LEVEL != 2) return;
  const uint8_t clan = uint8_t(DAIMYO);
  DAIMYO_DATA& d = D[clan];
  const uint32_t cost = plot_cost(clan);
  if (d.cp < PLOT_CP || d.money < cost) return;
  for (KUNI_DATA& k : K) k.plan_mark = 0;
  for (int i = 0; i < 5; ++i)
    if (valid_province(d.targets[i])) K[d.targets[i]].plan_mark = uint8_t(5 - i);
  for (SIRO_DATA& s : S) s.plot_score = 0;
  for (uint16_t c : d.corps) {
    if (!corps_filled(c) || !valid_castle(G[c].target)) continue;
    const uint16_t t = G[c].target;
    const uint8_t prov = siro_to_kuni(t);
    const uint32_t weight = valid_province(prov) ? K[prov].plan_mark : 0;
    S[t].plot_score = sat16(weight * 1000 + (S[t].level + S[t].defence) * 10u + siro_heisi(t));
  }

  while (d.cp >= PLOT_CP && d.money >= cost) {
    uint16_t castle = NONE16;
    for (uint16_t s = 0; s < SIRO_MAX; ++s)
      if (S[s].plot_score != 0 && (castle == NONE16 || S[s].plot_score > S[castle].plot_score)) castle = s;
    if (castle == NONE16) break;
    S[castle].plot_score = 0;

    uint16_t plotter = NONE16;
    for (uint16_t link : S[castle].links) {
      const uint16_t l = siro_numb(link);
      if (link == NONE16 || !valid_castle(l) || S[l].owner != clan) continue;
      for (uint16_t g : S[l].garrison) {
        if (!corps_filled(g) || (G[g].flags & GF_ACTED) || G[g].target != NONE16) continue;
        if (plotter == NONE16 || gund_chibou(g) > gund_chibou(plotter)) plotter = g;
      }
    }
    if (plotter == NONE16) continue;

    enum { CONFUSION, DESTRUCTION, BURNING } kind;
    if (S[castle].garrison[0] != NONE16)
      kind = CONFUSION;
    else
      kind = rnd(100) < 50 ? DESTRUCTION : BURNING;
    const uint16_t wit = gund_chibou(plotter);
    const bool success = rnd(50) < wit + 20;
    if (success) {
      if (kind == CONFUSION) {
        for (uint16_t g : S[castle].garrison) {
          if (!valid_corps(g)) continue;
          const unsigned x = wit + rnd(20);
          const unsigned tired = std::min(99u, G[g].fatigue + x);
          G[g].fatigue = uint8_t(std::max<unsigned>(unsigned(G[g].fatigue), tired));
        }
      } else {
        const unsigned x = wit + rnd(20);
        uint8_t& v = kind == DESTRUCTION ? S[castle].level : S[castle].provisions;
        const unsigned fall = kind == DESTRUCTION ? x / 6 : x / 2;
        v = v <= fall ? 1 : uint8_t(v - fall);
      }
    }
    if (USR != NONE8 && S[castle].owner == USR) {
      const std::string name8 = planner::clan_name(clan);
      const char* family = name8.c_str();
      char name[8] = {};
      std::memcpy(name, S[castle].name, 6);
      char text[160];
      static const char* const done[] = {"%8s家の謀略により%6s城の軍団が混乱しました",
                                         "%8s家の謀略により%6s城が破壊されました",
                                         "%8s家の謀略により%6s城の兵糧が焼かれました"};
      if (success)
        std::snprintf(text, sizeof text, done[kind], family, name);
      else
        std::snprintf(text, sizeof text, "%6s城に対する%8s家の謀略を防ぎました", name, family);
      const uint8_t prov = siro_to_kuni(castle);
      planner::put_province(prov, MAP_MARKED_CODE);
      season_show::message(text);
      season_show::wait(NOTICE_WAIT);
      season_show::colour(clan, season_show::kByControl);
      std::snprintf(text, sizeof text, "%8s家の作戦思考中", family);
      season_show::message(text);
    }
    d.cp = uint8_t(d.cp - PLOT_CP);
    d.money -= cost;
    G[plotter].flags |= GF_ACTED;
    ability_up(plotter, 2, 50);
  }
}

void SeasonFlow::phase_42z() {
  for (uint16_t c : D[uint8_t(DAIMYO)].corps)
    if (valid_corps(c)) G[c].flags &= uint8_t(~GF_ACTED);
}
