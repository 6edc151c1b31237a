// The independent forces phase: every independent corps grows, then the bands
// of contested provinces choose targets alone and the independents of weak or
// wholly held provinces plan together. The march phase carries the orders out.
#include "season/independents.h"

#include <algorithm>
#include <vector>

#include "flow/command.h"
#include "season/planner_common.h"
#include "season/season_flow.h"
#include "season/season_show.h"
#include "ui/message.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {

constexpr uint8_t STATUS_ORDINARY = 0;
constexpr uint8_t STATUS_DORMANT = 9;
// Applied after the growth in phase_50, so a general who already has more is brought down to 500.
constexpr uint16_t INDEP_SOLDIERS_CAP = 500;
constexpr uint8_t GF_JOINT = GF_ASSIGNED;  // bit 1: joint operations of the province
constexpr int MAP_THINKING = 3;
constexpr int MAP_PLAIN_CODE = 4;

// A castle is marked before it is queued and only FILL_PROVINCE castles enter, so none is queued
// twice and SIRO_MAX slots are enough.
uint16_t SIRO_BUF[SIRO_MAX];  // the ring of the fill
GAME_STATE(SIRO_BUF);

// An empty corps, or one without a valid leader, counts as ordinary.
uint8_t leader_status(uint16_t corps) {
  if (!corps_filled(corps)) return STATUS_ORDINARY;
  const uint16_t leader = G[corps].members[0];
  return valid_general(leader) ? B[leader].status : STATUS_ORDINARY;
}

bool dormant(uint16_t corps) { return corps_filled(corps) && leader_status(corps) == STATUS_DORMANT; }

void put(uint8_t province, int code) {
  if (CommandScreen.kuni_put && valid_province(province)) CommandScreen.kuni_put(province, code);
}

// A target among the castles of the province marked for attack: the strongest
// weaker than `power`; else the weakest, taken against a stronger force only
// by chance; else the weakest-built castle without soldiers. Strength and build
// come from the caller. NONE16: none.
template <class Strength, class Build>
uint16_t choose_target(uint8_t province, uint32_t power, Strength strength, Build build, bool build_above_zero) {
  uint16_t best = NONE16;
  uint32_t best_str = 0;
  planner::for_castles(province, [&](uint16_t j) {
    if (S[j].covert_mark != FILL_ATTACK) return;
    const uint32_t s = strength(j);
    if (s > 0 && s < power && (best == NONE16 || s > best_str)) {
      best = j;
      best_str = s;
    }
  });
  if (best != NONE16) return best;
  // Reached only when no marked castle has a strength between 0 and `power`, so the weakest found
  // here is at least as strong as the attacker. Castles of strength 0 are left to the last pass.
  planner::for_castles(province, [&](uint16_t j) {
    if (S[j].covert_mark != FILL_ATTACK) return;
    const uint32_t s = strength(j);
    if (s > 0 && (best == NONE16 || s < best_str)) {
      best = j;
      best_str = s;
    }
  });
  if (best != NONE16 && best_str > power) {
    // The stronger the defender, the rarer the attack: power 200 against strength 240 gives r =
    // 120, and the target is kept only on a roll under 30. From 150 percent up, or with no power
    // at all, it is dropped and the search goes on to castles without soldiers.
    const uint32_t r = power ? best_str * 100 / power : 1000;
    if (r > 150 || rnd(100) >= 150 - r) best = NONE16;
  }
  if (best != NONE16) return best;
  uint32_t lowest = 0;
  planner::for_castles(province, [&](uint16_t j) {
    if (S[j].covert_mark != FILL_ATTACK || siro_heisi(j) != 0) return;
    const uint32_t b = build(j);
    if (build_above_zero && b == 0) return;
    if (best == NONE16 || b < lowest) {
      best = j;
      lowest = b;
    }
  });
  return best;
}

// Regrouping of the garrison corps whose leader's status passes the test.
template <class Takes>
void regroup(uint16_t castle, Takes takes) {
  // All members of the chosen corps are pooled, sorted by soldiers and dealt out again
  // CORPS_MEMBERS at a time, so the first corps gets the strongest generals and any corps left
  // empty are the last ones. Only the leader's status is tested; the other members come along
  // whatever theirs is.
  std::vector<uint16_t> corps, generals;
  for (uint16_t c : S[castle].garrison)
    if (corps_filled(c) && takes(leader_status(c))) corps.push_back(c);
  if (corps.size() < 2) return;
  for (uint16_t c : corps)
    for (uint16_t g : G[c].members)
      if (valid_general(g)) {
        // The sort key holds the morale of the general's old corps, since the membership it came
        // from is wiped before the new morale is worked out. It is zeroed again at the end.
        B[g].sort_key = G[c].morale;
        generals.push_back(g);
      }
  std::stable_sort(generals.begin(), generals.end(),
                   [](uint16_t a, uint16_t b) { return B[a].soldiers > B[b].soldiers; });
  for (uint16_t c : corps)
    for (uint16_t& m : G[c].members) m = NONE16;
  for (size_t n = 0; n < generals.size() && n / CORPS_MEMBERS < corps.size(); ++n) {
    const uint16_t c = corps[n / CORPS_MEMBERS];
    G[c].members[n % CORPS_MEMBERS] = generals[n];
    B[generals[n]].corps = c;
  }
  bool deleted = false;
  for (uint16_t c : corps) {
    if (G[c].members[0] == NONE16) {
      del_gundan(NONE8, c, castle);
      G[c].flags = 0;
      G[c].target = NONE16;
      G[c].castle = NONE16;
      G[c].morale = 0;
      deleted = true;
      continue;
    }
    // The new morale is weighted by soldiers: 300 at morale 80 and 100 at morale 40 give 28000 /
    // 400 = 70. The count cannot be 0 here, because the first member slot is filled.
    uint32_t soldiers = 0, weighted = 0, keys = 0, count = 0;
    for (uint16_t g : G[c].members) {
      if (!valid_general(g)) continue;
      soldiers += B[g].soldiers;
      weighted += uint32_t(B[g].soldiers) * B[g].sort_key;
      keys += B[g].sort_key;
      ++count;
    }
    // Generals without soldiers: the plain mean of their morale.
    G[c].morale = uint8_t(soldiers ? weighted / soldiers : keys / count);
    for (uint16_t g : G[c].members)
      if (valid_general(g)) B[g].sort_key = 0;
  }
  if (deleted) siro_gund_sort(castle);
}

}  // namespace

// A breadth-first fill that leaves its result in covert_mark of every castle, so each call wipes
// the previous one. Callers must read the marks before the next fill.
void doku_idou_set(uint16_t a, int mode) {
  if (!valid_castle(a)) return;
  for (SIRO_DATA& s : S) s.covert_mark = FILL_OUTSIDE;
  planner::for_castles(siro_to_kuni(a), [](uint16_t s) { S[s].covert_mark = FILL_PROVINCE; });
  S[a].covert_mark = FILL_REACHED;
  const uint8_t owner = S[a].owner, band = S[a].band;
  const bool typhoon = (SYS_EVENT & SYS_EVENT_TYPHOON) != 0;
  unsigned head = 0, count = 0;
  SIRO_BUF[0] = a;
  count = 1;
  while (count > 0) {
    const uint16_t s = SIRO_BUF[head];
    head = (head + 1) % SIRO_MAX;
    --count;
    for (uint16_t link : S[s].links) {
      if (link == NONE16 || (typhoon && link_sea(link))) continue;
      const uint16_t t = siro_numb(link);
      // Castles already reached or marked for attack are passed over, so the fill never goes on
      // through a target.
      if (!valid_castle(t) || S[t].covert_mark != FILL_PROVINCE) continue;
      if (S[t].owner == owner && (mode == 1 || S[t].band == band)) {
        S[t].covert_mark = FILL_REACHED;
        // The head has moved on and the count has dropped already, so head + count is the first
        // free slot of the ring.
        SIRO_BUF[(head + count) % SIRO_MAX] = t;
        ++count;
      } else if (!dormant(S[s].garrison[0])) {
        // A castle met only from dormant ones stays FILL_PROVINCE, and can still become a target
        // when met from another castle.
        S[t].covert_mark = FILL_ATTACK;
      }
    }
  }
}

// The phase runs in four sub-steps told apart by the upper half of the subcommand: prepare the
// marks, grow every corps and give the lone bands their orders, plan the joint operations, clean
// up. Joint planning comes after the whole growth pass, so it weighs the grown forces.
void SeasonFlow::phase_5() {
  const uint32_t sub = MainCmd.GetSubCommand();
  if (sub == STEP_INDEPENDENTS) {
    if (GAME_END != 1) {
      MainCmd.JumpNext(STEP_DATA_CHECK);
      return;
    }
    PHASE = 5;
    SCREEN_MODE = 0;
    season_show::year();
    MSG_HEAD[0] = '\0';
    for (KUNI_DATA& k : K) {
      const uint8_t share = sihai_ritu(uint8_t(&k - K), NONE8);
      // A share of 40 or less, or exactly 100, sends the province to joint planning; one from 41
      // to 99 leaves the mark as it stands.
      if (share <= 40 || share == 100) k.indep_mark = 1;
      // Without the plan mark the corps still grow but get no new orders. The mark is certain from
      // autumn on or at level 2, and hangs on a roll at level 1.
      if (KISETU >= 2 || GAME_LEVEL == 2)
        k.plan_mark = 1;
      else if (GAME_LEVEL == 1)
        k.plan_mark = rnd(99) < 50 ? 1 : 0;
      else
        k.plan_mark = 0;
    }
    // Both marks serve phase_50 as once-per-castle guards, for the building level and the
    // provisions.
    for (SIRO_DATA& s : S) s.phase_mark = s.move_cost = 0;
  } else if (sub == (STEP_INDEPENDENTS | 0x00010000u)) {
    season_show::message("独立勢力思考中");
    for (uint16_t c : DOKU_JUN) {
      if (!valid_corps(c)) continue;
      G[c].flags &= uint8_t(~(GF_ACTED | GF_JOINT));
      if (corps_filled(c)) phase_50(c);
    }
  } else if (sub == (STEP_INDEPENDENTS | 0x00020000u)) {
    season_show::message("独立勢力思考中（共同作戦）");
    // One call plans for all the corps within reach and clears their GF_JOINT, so they are not
    // planned twice. A corps cut off from them keeps the flag and gets its own call.
    for (uint16_t c : DOKU_JUN)
      if (valid_corps(c) && (G[c].flags & GF_JOINT)) phase_52(c);
  } else if (sub == (STEP_INDEPENDENTS | 0x00030000u)) {
    for (SIRO_DATA& s : S) s.move_cost = 0;
    season_show::message("");
  }
}

void SeasonFlow::phase_50(uint16_t corps) {
  const uint16_t h = G[corps].castle;
  if (!valid_castle(h)) return;
  const uint8_t k = siro_to_kuni(h);
  if (!valid_province(k)) return;
  put(k, MAP_THINKING);
  // With koku 200 in 1560 the floor is 200 * 50 / 100 = 100 soldiers. Before 1510 it is negative,
  // and only the test against half of BUSYO_HEISI_MAX lets an ordinary general grow.
  const int soldier_floor = int(K[k].koku) * (int(NENDO) - 1510) / 100;
  const uint8_t gun_level = K[k].gun_level;
  for (uint16_t g : G[corps].members) {
    if (!valid_general(g)) continue;
    BUSYO_DATA& b = B[g];
    if (b.status == STATUS_ORDINARY) {
      if (int(b.soldiers) < soldier_floor || b.soldiers < BUSYO_HEISI_MAX / 2) b.soldiers += 10;
      b.soldiers = std::min<uint16_t>(uint16_t(b.soldiers), INDEP_SOLDIERS_CAP);
      if (gun_level >= 3 && b.guns == 0) b.guns = 1;
      // One gun a season until a fifth of the soldiers have one: 120 soldiers stop at 24.
      if (gun_level >= 6 && b.soldiers * 2 / 10 > b.guns) ++b.guns;
    } else {
      b.soldiers = std::min<uint16_t>(uint16_t(b.soldiers + 20), INDEP_SOLDIERS_CAP);
      if (gun_level >= 3 && b.soldiers * 2 / 10 > b.guns) ++b.guns;
    }
  }
  SIRO_DATA& s = S[h];
  // A castle without a maximum level does not grow.
  if (s.level_max != 0 && int(s.level) * 100 / s.level_max < int(NENDO) - 1496 && s.level < s.level_max &&
      s.phase_mark == 0) {
    // The level follows the calendar: in 1550 a castle grows while below 54 percent of its
    // maximum, so 5 of 10 rises to 6 and then waits. The mark keeps a second corps in the castle
    // from raising it again.
    ++s.level;
    s.phase_mark = 1;
  }
  // The first corps handled in the castle settles the rise for the whole garrison.
  if (s.move_cost == 0) {
    const bool ordinary = leader_status(corps) == STATUS_ORDINARY;
    const int rise = s.provisions <= 50 ? (ordinary ? 5 : 10) : (ordinary ? 3 : 5);
    s.provisions = uint8_t(std::min(100, s.provisions + rise));
    s.move_cost = 1;
  }
  // Dormant corps grow like the others but never plan.
  if (leader_status(corps) != STATUS_DORMANT) {
    if (K[k].indep_mark == 0)
      phase_51(corps);
    else
      G[corps].flags |= GF_JOINT;
  }
  put(k, MAP_PLAIN_CODE);
}

void SeasonFlow::phase_51(uint16_t corps) {
  G[corps].flags &= uint8_t(~(GF_ACTED | GF_JOINT));
  G[corps].target = NONE16;
  const uint16_t h = G[corps].castle;
  const uint8_t k = siro_to_kuni(h);
  if (!valid_province(k) || K[k].plan_mark == 0) return;
  // The strength weighed is that of the whole castle, though the order goes to this corps alone.
  const uint16_t power = siro_heisi(h);
  if (power < INDEP_ATTACK_MIN) return;
  doku_idou_set(h, 0);
  // Independent castles count one and a half times, in soldiers and in build: 200 soldiers weigh
  // as 300.
  const uint16_t target = choose_target(
      k, power,
      [](uint16_t j) { return S[j].owner == NONE8 ? uint32_t(siro_heisi(j)) * 3 / 2 : uint32_t(siro_heisi(j)); },
      [](uint16_t j) {
        const uint32_t b = S[j].level + S[j].defence;
        return S[j].owner == NONE8 ? b * 3 / 2 : b;
      },
      true);
  if (target == NONE16) return;
  uint16_t staging = NONE16;
  for (uint16_t link : S[target].links) {
    const uint16_t t = siro_numb(link);
    if (link != NONE16 && valid_castle(t) && S[t].covert_mark == FILL_REACHED) {
      staging = t;
      break;
    }
  }
  // No way in from a castle of the band, or no room there: no order.
  if (staging == NONE16) return;
  if (staging != h && !gundan_move(corps, h, staging)) return;
  // The march phase needs both the target and GF_ACTED; it passes over a corps without the flag.
  G[corps].target = target;
  G[corps].flags |= GF_ACTED;
}

void SeasonFlow::phase_52(uint16_t corps) {
  const uint8_t k = siro_to_kuni(G[corps].castle);
  if (!valid_province(k) || K[k].plan_mark == 0) return;
  put(k, MAP_THINKING);
  doku_idou_set(G[corps].castle, 1);
  // From here phase_mark means that a group of this plan already uses the castle.
  planner::for_castles(k, [](uint16_t s) { S[s].phase_mark = 0; });
  std::vector<uint16_t> list;
  planner::for_castles(k, [&](uint16_t s) {
    if (S[s].covert_mark != FILL_REACHED) return;
    for (uint16_t c : S[s].garrison)
      if (corps_filled(c) && !dormant(c)) list.push_back(c);
  });
  // Strongest first, so the groups of CASTLE_SLOTS corps cut from the list choose targets in order
  // of strength.
  std::stable_sort(list.begin(), list.end(), [](uint16_t a, uint16_t b) { return gundan_heisi(a) > gundan_heisi(b); });

  size_t first = 0;
  for (; first < list.size(); first += CASTLE_SLOTS) {
    const size_t end = std::min(list.size(), first + CASTLE_SLOTS);
    uint32_t power = 0;
    for (size_t i = first; i < end; ++i) power += gundan_heisi(list[i]);
    uint16_t target = choose_target(
        k, power, [](uint16_t j) { return uint32_t(siro_heisi(j)); },
        [](uint16_t j) { return uint32_t(S[j].level + S[j].defence); }, false);
    if (power < INDEP_ATTACK_MIN) target = NONE16;
    uint16_t staging = NONE16;
    if (target != NONE16) {
      for (uint16_t link : S[target].links) {
        const uint16_t t = siro_numb(link);
        // With no break, the last fitting link wins, unlike in phase_51.
        if (link != NONE16 && valid_castle(t) && S[t].covert_mark == FILL_REACHED && S[t].phase_mark == 0)
          staging = t;
      }
      if (staging == NONE16) break;
      S[staging].phase_mark = 1;
      S[target].phase_mark = 1;
      S[target].covert_mark = FILL_PROVINCE;  // no later group takes it
    } else {
      // A group without a target rallies in the weakest-built reached castle that is still free.
      int lowest = -1;
      planner::for_castles(k, [&](uint16_t s) {
        if (S[s].covert_mark != FILL_REACHED || S[s].phase_mark != 0) return;
        const int b = S[s].level + S[s].defence;
        if (lowest < 0 || b < lowest) {
          lowest = b;
          staging = s;
        }
      });
      // Nowhere left to rally: the province's planning ends here.
      if (staging == NONE16) break;
      S[staging].phase_mark = 1;
    }
    for (size_t i = first; i < end; ++i) {
      const uint16_t m = list[i];
      const uint16_t j = uint16_t(i - first);
      const uint16_t e = G[m].castle;
      const uint16_t slot = sgund_pos(e, m);
      if (slot == NONE16) continue;
      const uint16_t displaced = S[staging].garrison[j];
      // The corps trades places with whatever holds slot j, possibly nothing. The staging castle
      // is not sorted inside this loop, as that could shift corps already placed in their slots.
      std::swap(S[e].garrison[slot], S[staging].garrison[j]);
      if (e != staging) {
        siro_gund_sort(e);
        G[m].castle = staging;
        if (valid_corps(displaced)) G[displaced].castle = e;
      }
      // A rallying group gets GF_ACTED too, but with target NONE16, on which phase_70 returns at
      // once.
      G[m].flags = uint8_t((G[m].flags | GF_ACTED) & ~GF_JOINT);
      G[m].target = target;
    }
    phase_52a_sub(staging);
    phase_52b_sub(staging);
  }
  // Only an early break leaves corps here; clearing their flags also keeps phase_5 from planning
  // them again.
  for (size_t i = first; i < list.size(); ++i) {
    G[list[i]].flags = 0;
    G[list[i]].target = NONE16;
  }
  put(k, MAP_PLAIN_CODE);
}

void SeasonFlow::phase_52a_sub(uint16_t castle) {
  regroup(castle, [](uint8_t status) { return status == STATUS_ORDINARY; });
}

// Takes every status other than ordinary, dormant included.
void SeasonFlow::phase_52b_sub(uint16_t castle) {
  regroup(castle, [](uint8_t status) { return status != STATUS_ORDINARY; });
}
