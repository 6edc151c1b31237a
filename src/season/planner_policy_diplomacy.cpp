// The computer clans' diplomacy in the policy turn: reinforcements from
// vassals, envoys, alliances, submission and absorption, broken alliances.
// The player is asked when a proposal is made to his clan.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "season/planner_common.h"
#include "season/planner_policy.h"
#include "season/season_show.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

using planner::acting;
using planner::acting_clan;

// An unset hook counts as a refusal, so a proposal to the player never goes through unless he can
// be asked. The hook returns 0 for yes.
bool player_says_yes(const char* text) {
  return planner_hooks().select_yn != nullptr && planner_hooks().select_yn(text) == 0;
}

// A text naming the acting clan and another, each as messages show them.
std::string two_clans(const char* format, uint8_t first, uint8_t second) {
  // snprintf cuts a longer line to the buffer, so the result always ends properly whatever the two
  // names hold.
  char line[160];
  std::snprintf(line, sizeof line, format, planner::clan_name(first).c_str(), planner::clan_name(second).c_str());
  return line;
}

// The clan's first free partner slot, PARTNERS_MAX or more when its list is full.
uint16_t free_partner_slot(uint8_t clan) { return daimyo_domei(clan, NONE8); }

// The test order matters: the head must be a valid general before he serves as an index into B. A
// clan whose head has no corps fails, and the treaty steps then leave it alone.
bool head_leads(uint8_t clan) {
  return clan_alive(clan) && valid_general(D[clan].head) && B[D[clan].head].corps != NONE16;
}

// Whether the computer clans' side has `want` free corps records.
bool free_records(unsigned want) {
  // A record is free when its first member is NONE16. The scan stops once `want` are found, and a
  // `want` of 0 is always met.
  unsigned n = 0;
  for (uint16_t g = CLAN_CORPS_FIRST; g <= CLAN_CORPS_LAST && n < want; ++g)
    if (G[g].members[0] == NONE16) ++n;
  return n >= want;
}

// Shown through ConvertName on the whole line, as the envoy's notices are.
void show_converted(const char* format, uint8_t clan) {
  char line[160];
  // An invalid clan leaves the name empty, so D is never indexed with it.
  const std::string family = valid_clan(clan) ? family_name(D[clan].head) : "";
  std::snprintf(line, sizeof line, format, family.c_str());
  ConvertName(line);
  planner::show(line);
}

}  // namespace

// A factor from 5 down to 1, set by the largest koku among living clans: a leader of 4000 gives 3.
// phase_32b and phase_32c multiply a partner's weight by it, so submission gets easier as the
// largest clan grows. With no living clan it is 5.
uint16_t get_val_d() {
  uint16_t m = 0;
  bool any = false;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c)
    if (clan_alive(c)) {
      any = true;
      m = std::max(m, D[c].koku);
    }
  if (!any || m <= 1000) return 5;
  if (m <= 3000) return 4;
  if (m <= 5000) return 3;
  if (m <= 10000) return 2;
  return 1;
}

// ---- reinforcements -------------------------------------------------------------------

void phase_322() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (d.plan_mode == 2 || d.level < 2 || d.targets[0] == NONE8) return;
  for (uint8_t v : d.courted) {
    // Tested on every pass, not once before the loop, because a loan made for an earlier vassal
    // may change the answer.
    if (lent_corps_castle(a) == NONE16) continue;
    if (!valid_clan(v) || v == a || D[v].overlord != a || d.relation[v] < 45) continue;
    // The corps is chosen before the question, since the text names its leader.
    const uint16_t lent = lendable_corps(v);
    if (lent == NONE16 || rinsetu(a, v) != 0) continue;
    // A computer vassal always consents; only the player can refuse.
    bool yes = true;
    if (v == USR) {
      char text[200];
      std::snprintf(text, sizeof text, "%8s家が、援軍の要請をして来ました\n%14s軍団を送りますか？",
                    planner::clan_name(a).c_str(), planner::general_name(G[lent].members[0]).c_str());
      yes = player_says_yes(text);
    }
    if (yes) lend_gundan(v, lent, a);
    // The relation falls whether the corps was sent or refused, so each request has its price.
    planner::relation_fall(a, v, 5 + rnd(5));
  }
}

// ---- envoys ---------------------------------------------------------------------------

void phase_326() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  // The power of the weakest ready corps that has a target. With none it stays at NONE16, and only
  // a power that high would then hold a corps back.
  uint16_t m = NONE16;
  for (uint16_t g : d.corps)
    if (valid_corps(g) && G[g].target != NONE16 && (G[g].flags & GF_READY)) m = std::min(m, gund_pow(g));
  std::vector<uint16_t> envoys;
  for (uint16_t g : d.corps) {
    if (!valid_corps(g)) continue;
    // Marks left by attack planning must go first, because phase_327 takes its spare corps by this
    // flag.
    G[g].flags &= uint8_t(~GF_ASSIGNED);
    if (G[g].members[0] == d.head || (G[g].flags & GF_ACTED)) continue;
    // With targeted ready corps of power 300 and 500, m is 300: an untargeted corps of 350 is kept
    // back and one of 250 may be an envoy. A corps with a target stays available as an envoy
    // however strong it is.
    if (gund_pow(g) >= m && G[g].target == NONE16) G[g].flags |= GF_ASSIGNED;  // kept back: a spare corps
    else envoys.push_back(g);
  }
  // Best politics first, ties by soldiers, so the clans early in the courted list get the ablest
  // envoys.
  planner::exchange_sort(envoys, NONE16, [](uint16_t x, uint16_t y) {
    return gund_seiji(x) > gund_seiji(y) || (gund_seiji(x) == gund_seiji(y) && gundan_heisi(x) > gundan_heisi(y));
  });
  size_t next = 0;
  for (uint8_t c : d.courted) {
    // NONE8 ends the courted list.
    if (c == NONE8 || next >= envoys.size()) return;
    if (!valid_clan(c) || d.relation[c] >= 80 || d.cp == 0) continue;
    const uint32_t cost = hiyou(C36_HIYOU, d.level) + hiyou(C36_HIYOU, D[c].level);
    if (d.money < cost) continue;
    --d.cp;
    d.money -= cost;
    // `next` advances only here, so a clan skipped above uses up no envoy.
    const uint16_t envoy = envoys[next++];
    // The corps moves in the moves file pass over acted corps, so an envoy is not also sent to a
    // castle.
    G[envoy].flags |= GF_ACTED;
    ability_up(envoy, 1, 75);
    if (rnd(99) < 25 && valid_general(d.head) && B[d.head].politics < 200) ++B[d.head].politics;
    // The player's provinces are picked out during the notice; afterwards the map colours and the
    // thinking message are put back.
    if (c == USR) {
      for (uint8_t p = 0; p < KUNI_MAX; ++p)
        if (sihai_ritu(p, USR) != 0) planner::put_province(p, 6);
      show_converted("%6s家の使者が来ました", a);
      season_show::wait(NOTICE_WAIT);
      season_show::colour(a, season_show::kByControl);
      show_converted("%6s家の政略思考中", a);
      season_show::colour(a, season_show::kByControl);
    }
    const unsigned politics = valid_general(d.head) ? B[d.head].politics / 10 : 0;
    // An envoy of 60, a head's politics of 150 (counted as 15) and prestige 5 make 80; with a draw
    // of 20 that is 800 / 50 = 16. The clamp below keeps the gain from 1 to 20.
    const unsigned gain = (gund_seiji(envoy) + politics + d.prestige) * 10u / (30 + rnd(30));
    planner::relation_rise(a, c, std::clamp(gain, 1u, 20u));
  }
}

// ---- treaties ---------------------------------------------------------------------------

void phase_32a() {
  // The mark allows each clan one treaty change per turn across phase_32a to phase_32d, so this
  // step has to run before the others. It clears the marks even when the acting clan is a vassal
  // and returns just below.
  for (DAIMYO_DATA& c : D) c.diplomacy_mark = 0;
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  // An independent clan is its own overlord; a vassal proposes no alliances.
  if (d.overlord != a) return;
  for (uint8_t e : d.courted) {
    // Asked again on every pass because each alliance concluded below fills a slot.
    if (free_partner_slot(a) >= PARTNERS_MAX) return;
    // A slot below PARTNERS_MAX for e in a's list means the two are partners already.
    if (!valid_clan(e) || e == a || D[e].overlord != e || free_partner_slot(e) >= PARTNERS_MAX ||
        daimyo_domei(a, e) < PARTNERS_MAX)
      continue;
    if (!head_leads(e) || D[e].diplomacy_mark != 0) continue;
    bool yes;
    if (e == USR) {
      if (d.relation[e] <= 90) continue;
      yes = player_says_yes(two_clans("%8s家から、同盟締結の申し込みがありました\n同盟を結びますか", a, a).c_str());
    } else {
      if (d.relation[e] <= 80) continue;
      yes = true;
    }
    if (!yes) {
      planner::relation_fall(a, e, 5 + rnd(10));
      continue;
    }
    D[e].diplomacy_mark = 1;
    // Both slots are found before either list is written, and both lists get an entry: phase_32b
    // and phase_32d later remove the tie from each side.
    const uint16_t sa = free_partner_slot(a), se = free_partner_slot(e);
    D[a].partners[sa] = e;
    D[a].partner_kind[sa] = PARTNER_ALLY;
    D[e].partners[se] = a;
    D[e].partner_kind[se] = PARTNER_ALLY;
    planner::highlight(e);
    planner::announce(two_clans("%8s家と%8s家は、同盟を締結しました", a, e).c_str());
  }
}

void phase_32b() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (d.level < 2) return;
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    const uint8_t ally = d.partners[i];
    if (!valid_clan(ally) || d.partner_kind[i] != PARTNER_ALLY) continue;
    // With a factor of 3, an ally of 500 koku and a draw of 50, the weight is 3 * 500 * 200 / 100
    // = 3000, so the acting clan needs more than 3000 koku. The 64-bit product cannot overflow.
    const uint64_t weight = uint64_t(get_val_d()) * D[ally].koku * (150 + rnd(200)) / 100;
    if (!(weight < d.koku) || d.relation[ally] <= 50 || !head_leads(ally) || D[ally].diplomacy_mark != 0 ||
        rinsetu(a, ally) != 0)
      continue;
    bool yes = true;
    if (ally == USR)
      yes = player_says_yes(two_clans("%8s家から、我が家に従属せよとの\n使者が来ました。従属しますか", a, a).c_str());
    if (!yes) {
      planner::relation_fall(a, ally, 10 + rnd(10));
      continue;
    }
    D[ally].diplomacy_mark = 1;
    planner::highlight(ally);
    planner::announce(two_clans("%8s家は、%8s家を従属させました", a, ally).c_str());
    d.partner_kind[i] = PARTNER_VASSAL;
    // Must come before the loop below. Were the overlord still listed there as an ally, the loop
    // would drop the new vassal from the overlord's own list.
    drop_partner(ally, a);
    D[ally].overlord = a;
    // The new vassal keeps no partners: its allies strike it from their lists, and its own vassals
    // become their own overlords.
    for (int j = 0; j < PARTNERS_MAX; ++j) {
      const uint8_t m = D[ally].partners[j];
      if (m == NONE8) continue;
      if (valid_clan(m)) {
        if (D[ally].partner_kind[j] == PARTNER_ALLY) drop_partner(m, ally);
        else if (D[m].overlord == ally) D[m].overlord = m;
      }
      D[ally].partners[j] = NONE8;
      D[ally].partner_kind[j] = NONE8;
    }
    // At prestige 15 or more the sum cannot be below 15, so submissions stop adding prestige.
    if (rnd(10) + d.prestige < 15) ++d.prestige;
  }
}

void phase_32c() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  if (SINKO == 0 || d.level < 3 || d.koku < 1000) return;
  // Without the absorption of the player's command the step has nothing to do.
  if (!planner_hooks().sinju_sub) return;
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    const uint8_t v = d.partners[i];
    if (!valid_clan(v) || d.partner_kind[i] != PARTNER_VASSAL || D[v].overlord != a) continue;
    // Twice the weight of phase_32b: the same 500 koku partner now weighs 6000.
    const uint64_t weight = 2ull * get_val_d() * D[v].koku * (150 + rnd(200)) / 100;
    if (!(weight < d.koku) || d.relation[v] <= 50 || v == USR || !head_leads(v)) continue;
    const unsigned corps = gundan_su(v);
    // Every corps of the vassal must find a list entry and a record.
    if (CLAN_CORPS_MAX - gundan_su(a) < int(corps) || !free_records(corps)) continue;
    // A clan that submitted in phase_32b this turn still carries its mark, so it cannot be
    // absorbed in the same turn.
    if (D[v].diplomacy_mark != 0 || rinsetu(a, v) != 0) continue;
    D[v].diplomacy_mark = 1;
    planner::highlight(v);
    planner::show(two_clans("%8s家は、%8s家を臣従させました", a, v).c_str());
    season_show::wait(NOTICE_WAIT);
    planner::show("");
    planner_hooks().sinju_sub(a, v);
    season_show::colour(a, season_show::kByControl);
  }
}

void phase_32d() {
  DAIMYO_DATA& d = acting();
  const uint8_t a = acting_clan();
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    const uint8_t b = d.partners[i];
    if (!valid_clan(b) || d.partner_kind[i] != PARTNER_ALLY || D[b].diplomacy_mark != 0) continue;
    const unsigned r = d.relation[b];
    if (r > 50) continue;
    // At 30 or less the alliance always ends. From 31 to 50 strength decides: a relation of 40 and
    // a draw of 60 compare the ally's full koku with the acting clan's, and an ally at least as
    // rich is kept.
    if (r > 30 && uint64_t(r + rnd(100)) * D[b].koku / 100 >= d.koku) continue;
    D[b].diplomacy_mark = 1;
    planner::highlight(b);
    planner::show(two_clans("%8s家は、%8s家との同盟を破棄しました", a, b).c_str());
    season_show::wait(NOTICE_WAIT);
    planner::show("");
    drop_partner(a, b);
    drop_partner(b, a);
    // Any overlord link between the two is cut as well, whichever way it ran, leaving the former
    // vassal independent.
    if (d.overlord == b) d.overlord = a;
    if (D[b].overlord == a) D[b].overlord = b;
    siro_stat0_set(a);
    season_show::colour(a, season_show::kByControl);
  }
}
