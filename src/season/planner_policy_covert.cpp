// The computer clans' development and covert actions in the policy turn,
// paid from the policy CP reserve: rice land, castle towns, poaching generals
// and subversion of a neighbouring province.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "season/planner_armament.h"
#include "season/planner_common.h"
#include "season/planner_policy.h"
#include "season/season_show.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

using planner::acting;
using planner::acting_clan;
// Returns a reference into the clan's record, so what a step subtracts is gone for the steps after
// it.
uint8_t& policy_reserve() { return acting().cp_reserve[1]; }

bool idle(uint16_t corps) { return valid_corps(corps) && !(G[corps].flags & GF_ACTED); }

using planner::for_castles;

// A castle with room for the poached general's new corps: its third garrison slot free.
bool room_for_poached(uint16_t castle) {
  // phase_32g_sub writes the new corps into exactly this slot, so it has to be free beforehand.
  return valid_castle(castle) && S[castle].garrison[CASTLE_SLOTS - 1] == NONE16;
}

// The clan's idle corps in the province with the best politics, or none.
uint16_t best_administrator(uint8_t province) {
  uint16_t best = NONE16;
  for (uint16_t g : acting().corps)
    if (idle(g) && siro_to_kuni(G[g].castle) == province && (best == NONE16 || gund_seiji(g) > gund_seiji(best)))
      best = g;
  return best;
}

void raise_sentiment(KUNI_DATA& k, unsigned by) { k.sentiment = uint8_t(std::min(100u, k.sentiment + by)); }

// NONE8 when the general has no valid corps or the corps stands in no valid castle; callers treat
// that as a general without a clan.
uint8_t castle_owner_of(uint16_t general) {
  const uint16_t corps = B[general].corps;
  return valid_corps(corps) && valid_castle(G[corps].castle) ? S[G[corps].castle].owner : NONE8;
}

// The player's territory and the province of the general coloured for a notice.
void mark_player_notice(uint16_t general) {
  // The corps and castle are indexed unchecked, so call this only once castle_owner_of has named
  // the player, and before the general changes corps, or the wrong province is coloured.
  season_show::colour(acting_clan(), season_show::kPlain);
  planner::put_province(siro_to_kuni(G[B[general].corps].castle), 2);
}

}  // namespace

uint16_t busyo_ability(uint16_t general) { return ability(general); }

// ---- rice land and castle towns ------------------------------------------------------------

void phase_32e() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  uint8_t& reserve = policy_reserve();
  if (d.level < 2 || reserve < 2 || d.money < 50) return;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    KUNI_DATA& k = K[p];
    k.plan_mark = 0;
    k.plan_score = 0;
    // Only provinces firmly held and at most nine tenths developed qualify: 180 of 200 still
    // passes. The missing yield is the score, so the largest gap is served first.
    if (sihai_ritu(p, a) >= 80 && uint32_t(k.koku) * 10 <= uint32_t(k.koku_max) * 9) {
      k.plan_mark = 1;
      k.plan_score = uint16_t(k.koku_max - k.koku);
    }
  }
  for (uint16_t g : d.corps) {
    if (!idle(g)) continue;
    const uint8_t p = siro_to_kuni(G[g].castle);
    // Mark 2 needs an idle corps on the spot, since the work is done by a corps already in the
    // province.
    if (valid_province(p) && K[p].plan_mark == 1) K[p].plan_mark = 2;
  }
  while (reserve >= 2 && d.money >= 50) {
    uint8_t best = NONE8;
    for (uint8_t p = 0; p < KUNI_MAX; ++p)
      if (K[p].plan_mark == 2 && (best == NONE8 || K[p].plan_score > K[best].plan_score)) best = p;
    if (best == NONE8) return;
    KUNI_DATA& k = K[best];
    // Cleared before anything can skip the province, so each pass removes one candidate and the
    // loop ends.
    k.plan_mark = 0;
    const uint16_t corps = best_administrator(best);
    if (corps == NONE16) continue;
    // Above half of the maximum the rate shrinks with the gap: 150 of 200 gives 25. At or below
    // half it is 50, which also keeps a maximum of 0 out of the division. With politics 40 and a
    // roll of 10 the gain is 40 * 25 * 2 * 20 / 1000 = 40, so the yield rises to 190.
    const uint32_t rate = k.koku > k.koku_max / 2 ? uint32_t(k.koku_max - k.koku) * 100 / k.koku_max : 50;
    const uint32_t gain = uint32_t(gund_seiji(corps)) * rate * 2 * (10 + rnd(20)) / 1000;
    k.koku = uint16_t(std::min<uint32_t>(k.koku_max, k.koku + gain));
    // Uses the gain before the cap, so a nearly full province still gets the whole effect on
    // sentiment; the 1 added makes it rise even for a gain of 0, up to 100.
    raise_sentiment(k, gain * (10 + rnd(20)) / 100 + 1);
    ability_up(corps, 1, 50);
    G[corps].flags |= GF_ACTED;
    reserve = uint8_t(reserve - 2);
    d.money -= 50;
  }
}

void phase_32f() {
  DAIMYO_DATA& d = acting();
  uint8_t& reserve = policy_reserve();
  for (SIRO_DATA& s : S) s.plot_score = 0;
  std::vector<uint16_t> scored;
  for (uint16_t g : d.corps) {
    if (!idle(g) || !valid_castle(G[g].castle)) continue;
    SIRO_DATA& s = S[G[g].castle];
    // The room is doubled so that the single point added for an aim province only breaks ties:
    // rooms of 10 and 11 score 20 and 22, and the point lifts the first to 21 at most. A full town
    // scores 0 and gets no point.
    s.plot_score = uint16_t(s.town_max > s.town ? 2 * (s.town_max - s.town) : 0);
    scored.push_back(G[g].castle);
  }
  planner::sort_castles(scored);
  for (uint8_t p : d.aims)
    for_castles(p, [](uint16_t s) {
      if (S[s].plot_score != 0) ++S[s].plot_score;
    });
  // Each town costs one point of the reserve, but the last point is never spent: a reserve of 3
  // pays for two towns.
  while (reserve > 1 && d.money > 1) {
    const uint16_t best = planner::best_scored(scored);
    if (best == NONE16) return;
    SIRO_DATA& s = S[best];
    // Cleared before the skips below, so a castle without an idle corps or with too high a price
    // is not picked again and again.
    s.plot_score = 0;
    uint16_t corps = NONE16;
    for (uint16_t g : s.garrison)
      if (idle(g) && (corps == NONE16 || gund_seiji(g) > gund_seiji(corps))) corps = g;
    if (corps == NONE16) continue;
    const uint32_t politics5 = 5u * gund_seiji(corps);
    // Good politics make the work cheaper: a town of 200 costs (200 - 100) / 3 = 33 with politics
    // 20, but only the minimum of 1 with politics 40.
    const uint32_t cost = std::max<uint32_t>(politics5 < s.town ? (s.town - politics5) / 3 : 1, 1);
    if (d.money < cost) continue;
    --reserve;
    d.money -= cost;
    ability_up(corps, 1, 50);
    G[corps].flags |= GF_ACTED;
    // Politics are read again after ability_up, so any improvement already counts. Politics 40 and
    // a roll of 5 give 40 * 15 / 50 = 12; the growth is at least 1 and stops at the town's
    // maximum.
    const uint32_t growth = std::max<uint32_t>(uint32_t(gund_seiji(corps)) * (10 + rnd(10)) / 50, 1);
    if (s.town < s.town_max) s.town = uint8_t(std::min<uint32_t>(s.town_max, s.town + growth));
    const uint8_t p = siro_to_kuni(best);
    if (valid_province(p)) raise_sentiment(K[p], 1 + rnd(2));
  }
}

// ---- poaching -------------------------------------------------------------------------------

uint16_t hikinuki_busyo(uint16_t agent) {
  // Gathers generals from other owners' castles in the agent's province and those linked to them,
  // then picks one by four rules in order of preference. NONE16 means there is nobody to approach.
  if (!valid_corps(agent)) return NONE16;
  const uint8_t a = acting_clan();
  const uint8_t home = siro_to_kuni(G[agent].castle);
  // The mark keeps a castle reached over several links from entering its generals twice.
  for (SIRO_DATA& s : S) s.plan_mark = 0;
  std::vector<uint16_t> list;
  auto visit = [&](uint16_t s) {
    if (!valid_castle(s) || S[s].plan_mark || S[s].owner == a) return;
    S[s].plan_mark = 1;
    for (uint16_t g : S[s].garrison) {
      // Corps with a home_clan are passed over, so lent corps are not poached from.
      if (!valid_corps(g) || G[g].home_clan != NONE8) continue;
      for (uint16_t m : G[g].members)
        if (valid_general(m) && B[m].status == 0 && list.size() < 256) list.push_back(m);
    }
  };
  for_castles(home, [&](uint16_t s) {
    visit(s);
    for (uint16_t link : S[s].links) visit(siro_numb(link));
  });
  const uint32_t purse = acting().koku;
  auto players = [](uint16_t m) { return valid_clan(USR) && castle_owner_of(m) == USR; };
  // Fifty times the stipend must fit the clan's koku: a stipend of 40 needs 2000.
  auto affordable = [&](uint16_t m) { return uint32_t(B[m].stipend) * 50 <= purse; };
  // Outstanding means an ability of 250 or more, where the highest wins and the stipend is
  // ignored. Otherwise the least loyal affordable general is taken.
  auto pick = [&](bool player_only, bool outstanding) {
    uint16_t best = NONE16;
    for (uint16_t m : list) {
      if (player_only && !players(m)) continue;
      if (outstanding) {
        if (busyo_ability(m) >= 250 && (best == NONE16 || busyo_ability(m) > busyo_ability(best))) best = m;
      } else if (affordable(m) && (best == NONE16 || B[m].loyalty < B[best].loyalty)) {
        best = m;
      }
    }
    return best;
  };
  // The player's generals come first in both forms: a merely affordable one of his is preferred to
  // an outstanding one of another clan.
  for (auto [player_only, outstanding] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
    const uint16_t m = pick(player_only, outstanding);
    if (m != NONE16) return m;
  }
  return NONE16;
}

// Corps x tries to win general y over. Each place the new corps needs is checked before anything
// changes: a free record, an entry in the clan's list and the garrison slot. Past that point a
// failed attempt still leaves y less loyal.
void phase_32g_sub(uint16_t x, uint16_t y) {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (!valid_corps(x) || !valid_general(y) || !valid_corps(B[y].corps)) return;
  const uint16_t record = emp_gund(a);
  const int entry = planner::free_corps_entry(a);
  const uint16_t base = G[x].castle;
  if (record == NONE16 || entry < 0 || !room_for_poached(base)) return;
  const uint8_t b = castle_owner_of(y);
  BUSYO_DATA& gy = B[y];
  const unsigned wits = gund_chibou(x);
  const unsigned fall = wits + rnd(uint16_t(wits));
  gy.loyalty = gy.loyalty > fall ? uint8_t(gy.loyalty - fall) : 1;
  ability_up(x, 2, 50);

  const uint16_t old = gy.corps;
  const bool leader = G[old].members[0] == y;
  // A leader weighs his corps as well: with four generals the factor is 160, so loyalty 50 counts
  // as 80.
  const uint32_t m = leader ? 100 + 15 * gund_busyo_su(old) : 100;
  uint32_t p = 0, q = 0, r;
  if (valid_clan(b)) {
    // Prestige and wealth raise the bar that loyalty has to reach. Prestige 60 against 50 gives p
    // = 20, koku 2000 against 1000 gives q = 20; with a roll of 30 the bar is 70. A plain general
    // with loyalty 50 goes over, while the leader of four, counting 80, stays. Without an owning
    // clan only the smaller roll counts.
    p = uint32_t(std::max(0, int(d.prestige) + 10 - int(D[b].prestige)));
    q = uint32_t(d.koku) * 10 / std::max<uint32_t>(D[b].koku, 1);
    r = rnd(80);
  } else {
    r = rnd(50);
  }
  const bool player = valid_clan(USR) && b == USR;
  char line[200];
  if (uint32_t(gy.loyalty) * m / 100 >= r + p + q) {
    if (player) {
      mark_player_notice(y);
      std::snprintf(line, sizeof line, "%8s家の引き抜きで%14sが動揺しています", planner::clan_name(a).c_str(),
                    planner::general_name(y).c_str());
      planner::show(line);
      season_show::wait(NOTICE_WAIT);
      planner::thinking_again();
    }
    return;
  }
  if (player) {
    mark_player_notice(y);
    std::snprintf(line, sizeof line, "当家の%s%sが、%s家に引抜かれました", planner::general_name(y).c_str(),
                  leader ? "軍団" : "", planner::clan_name(a).c_str());
    season_show::effect(0);
    planner::show(line);
    season_show::wait(NOTICE_WAIT);
    planner::thinking_again();
  }
  // The new corps of the acting clan, in the agent's castle.
  GUNDAN_DATA& n = G[record];
  // Morale and fatigue come along from the old corps. The acted flag makes idle() refuse the new
  // corps for the rest of this turn.
  n = GUNDAN_DATA{{NONE16, NONE16, NONE16, NONE16}, G[old].morale, G[old].fatigue, base, NONE16, GF_ACTED, NONE8};
  std::vector<uint16_t> defectors;
  // A leader takes his whole corps with him. The old record is first taken out of its garrison and
  // its clan's list, and its members are copied before it is blanked, so nothing still points to
  // the emptied record.
  if (leader) {
    const uint16_t from = G[old].castle;
    const uint16_t slot = valid_castle(from) ? sgund_pos(from, old) : NONE16;
    if (slot != NONE16) S[from].garrison[slot] = NONE16;
    if (valid_castle(from)) siro_gund_sort(from);
    if (valid_clan(b)) {
      const uint16_t pos = daim_gund(b, old);
      if (pos != NONE16) D[b].corps[pos] = NONE16;
    }
    std::copy(std::begin(G[old].members), std::end(G[old].members), n.members);
    G[old] = GUNDAN_DATA{{NONE16, NONE16, NONE16, NONE16}, 0, 0, NONE16, NONE16, 0, NONE8};
    for (uint16_t g : n.members)
      if (valid_general(g)) defectors.push_back(g);
  } else {
    // The position is looked up while y still belongs to the old corps; B[y].corps changes only
    // further down.
    G[old].members[gund_busyo(y)] = NONE16;
    gund_busyo_sort(old);
    n.members[0] = y;
    defectors.push_back(y);
  }
  D[a].corps[entry] = record;
  S[base].garrison[CASTLE_SLOTS - 1] = record;
  siro_gund_sort(base);
  unsigned loss = 0;
  for (uint16_t g : defectors) {
    BUSYO_DATA& gb = B[g];
    gb.corps = record;
    // The lower the old loyalty, the wider the roll for the new one: loyalty 40 rolls with (200 -
    // 40) / 2 = 80 on top of 30. The cap at 200 keeps the subtraction from wrapping.
    gb.loyalty = uint8_t(30 + rnd(uint16_t((200 - std::min<unsigned>(gb.loyalty, 200)) / 2)));
    gb.stipend = uint8_t(std::min<unsigned>(250, gb.stipend + busyo_kachi(g) * (d.level + 1u)));
    // Half of each defector's worth, rounded down, adds up to the fall in relations, so winning a
    // leader with his corps angers the old clan more.
    loss += busyo_kachi(g) / 2;
  }
  if (valid_clan(b)) planner::relation_fall(a, b, loss);
}

void phase_32g() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (GAME_LEVEL == 0 || d.level < 2) return;
  // The agent takes the general in where it stands: only in a castle whose owner
  // lists it, one of its clan's own (a corps lent to the clan may stand with the
  // clan's head in another clan's castle). Asked here alone, as no castle changes
  // hands while the agents go; the room of its castle is asked before each attempt
  // too, as an agent before it may have filled it.
  std::vector<uint16_t> agents;
  for (uint16_t g : d.corps)
    if (idle(g) && room_for_poached(G[g].castle) && clan_lists(S[G[g].castle].owner, g)) agents.push_back(g);
  if (agents.empty()) return;
  // Agents with more wits go first, as the reserve may not last for all of them.
  planner::exchange_sort(agents, NONE16, [](uint16_t x, uint16_t y) { return gund_chibou(x) > gund_chibou(y); });
  uint8_t& reserve = policy_reserve();
  for (uint16_t x : agents) {
    // Ends the whole step, not just this agent: nothing here refills the reserve or makes the
    // clan's list shorter.
    if (reserve < 3 || gundan_su(a) >= CLAN_CORPS_MAX) return;
    const uint16_t lead = G[x].members[0];
    if (!valid_general(lead) || B[lead].status != 0 || !room_for_poached(G[x].castle)) continue;
    const uint16_t y = hikinuki_busyo(x);
    if (y == NONE16) continue;
    phase_32g_sub(x, y);
    // Success and failure cost the same 3 points and the agent's action. Agents skipped above pay
    // nothing.
    G[x].flags |= GF_ACTED;
    reserve = uint8_t(reserve - 3);
  }
}

// ---- subversion -----------------------------------------------------------------------------

void phase_32i() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  uint8_t& reserve = policy_reserve();
  // Grows with the square of the level: 90 at level 2, 160 at level 3.
  const uint32_t cost = (d.level + 1u) * (d.level + 1u) * 10;
  if (GAME_LEVEL != 2 || d.level < 2) return;
  // Temperament sets how often the clan tries: the roll must not exceed 30, 50 or 70 for
  // temperament 0, 1 or 2 and above.
  if (rnd(99) > 20u * std::min<unsigned>(d.temperament, 2) + 30 || reserve < 2 || d.money < cost) return;

  for (KUNI_DATA& k : K) k.plan_mark = 0;
  for (uint16_t g : d.corps) {
    if (!idle(g)) continue;
    const uint8_t p = siro_to_kuni(G[g].castle);
    if (!valid_province(p) || sihai_ritu(p, a) < 80) continue;
    // First pass of the marks: 2 is a firmly held province with an idle corps, 1 a neighbour of
    // one. The next loop keeps only those where the clan itself holds nothing.
    K[p].plan_mark = 2;
    for (uint8_t n : K[p].neighbours)
      if (valid_province(n) && K[n].plan_mark == 0) K[n].plan_mark = 1;
  }
  for (uint8_t p = 0; p < KUNI_MAX; ++p)
    if (K[p].plan_mark) K[p].plan_mark = sihai_ritu(p, a) == 0 ? 1 : 0;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    if (K[p].plan_mark != 1) continue;
    // Promotes a province to a target candidate when a living clan with relation 40 or worse has a
    // share in it.
    for (uint8_t c = 0; c < DAIMYO_MAX; ++c)
      if (c != a && clan_alive(c) && d.relation[c] <= 40 && sihai_ritu(p, c) != 0) K[p].plan_mark = 2;
    // Sentiment is not pushed below 30 further down, so at 30 or less there is nothing to gain.
    if (K[p].plan_mark == 2 && K[p].sentiment <= 30) K[p].plan_mark = 0;
  }
  uint8_t target = NONE8;
  for (uint8_t p = 0; p < KUNI_MAX; ++p)
    if (K[p].plan_mark == 2 &&
        (target == NONE8 || K[p].sentiment > K[target].sentiment ||
         (K[p].sentiment == K[target].sentiment && K[p].koku > K[target].koku)))
      target = p;
  if (target == NONE8) return;
  // The marks are used anew, now for the target's neighbours. The agent may stand in any of them,
  // even where the clan holds less than the 80 asked earlier.
  for (KUNI_DATA& k : K) k.plan_mark = 0;
  for (uint8_t n : K[target].neighbours)
    if (valid_province(n)) K[n].plan_mark = 1;
  uint16_t agent = NONE16;
  for (uint16_t g : d.corps) {
    if (!idle(g)) continue;
    const uint8_t p = siro_to_kuni(G[g].castle);
    if (valid_province(p) && K[p].plan_mark == 1 && (agent == NONE16 || gund_chibou(g) > gund_chibou(agent)))
      agent = g;
  }
  if (agent == NONE16) return;
  // Paid before the outcome is known, so a failed attempt costs the same money, CP and action.
  d.money -= cost;
  reserve = uint8_t(reserve - 2);
  G[agent].flags |= GF_ACTED;
  ability_up(agent, 2, 50);
  KUNI_DATA& k = K[target];
  const bool success = rnd(30) < gund_chibou(agent);
  if (success) {
    if (planner_hooks().DownKanjo) planner_hooks().DownKanjo(agent, target);
    const unsigned fall = gund_chibou(agent) + rnd(20);
    k.sentiment = k.sentiment > fall ? uint8_t(k.sentiment - fall) : 1;
    // Floor of the effect: sentiment 60 with a fall of 45 would be 15 and becomes 30.
    if (k.sentiment < 30) k.sentiment = 30;
  }
  // The player hears of the attempt, successful or not, only when he has a share in the target
  // province.
  if (!valid_clan(USR) || sihai_ritu(target, USR) == 0) return;
  season_show::colour(a, season_show::kPlain);
  planner::put_province(target, 2);
  char line[200];
  const std::string clan = planner::clan_name(a);
  // The length is bounded by the field, so a name that fills it without a terminator is still read
  // correctly.
  const std::string province(k.name, strnlen(k.name, sizeof k.name));
  if (success)
    std::snprintf(line, sizeof line, "%8s家は、%6s国へ隣国工作を仕掛けました", clan.c_str(), province.c_str());
  else
    std::snprintf(line, sizeof line, "%6s国に対する%8s家の隣国工作を防ぎました", province.c_str(), clan.c_str());
  planner::show(line);
  season_show::wait(NOTICE_WAIT);
  planner::thinking_again();
}
