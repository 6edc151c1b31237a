// The player's envoys: reinforcements from a vassal, better relations and the
// alliance they may bring, broken bonds; and the relation lost to a subversion.
#include <algorithm>

#include "commands/policy_rules.h"
#include "season/planner_common.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

using planner::relation_fall;
using planner::relation_rise;

namespace {

bool partner_list_full(uint8_t clan) { return daimyo_domei(clan, NONE8) >= PARTNERS_MAX; }

}  // namespace

void fall_to_one(uint8_t& value, unsigned loss) { value = value > loss ? uint8_t(value - loss) : 1; }

void pay_money(uint8_t clan, uint32_t cost) {
  if (!valid_clan(clan)) return;
  const uint32_t money = D[clan].money;  // a packed field: copied, never bound
  D[clan].money = money - std::min(money, cost);
}

void DownKanjo(uint16_t corps, uint8_t province) {
  if (!valid_corps(corps) || !valid_castle(G[corps].castle) || !valid_province(province)) return;
  const uint8_t a = S[G[corps].castle].owner;
  // The province's controlling clan, and the share in it of the clan that
  // works against it (the share the province palette shows the clan whose
  // turn it is), as they stand now, not as a palette last wrote them.
  const uint8_t b = kuni_sihai(province);
  if (!valid_clan(a) || !valid_clan(b)) return;
  relation_fall(a, b, unsigned(K[province].sentiment) * sihai_ritu(province, a) / 10);
}

uint16_t lend_corps(uint8_t t) {
  if (!valid_clan(t) || !valid_clan(USR)) return NONE16;
  // The command is offered only when the head's castle has room; should it have
  // none after all, the vassal has nothing to send.
  const uint16_t lent = lendable_corps(t);
  if (lent == NONE16) return NONE16;
  const uint16_t commander = G[lent].members[0];
  return lend_gundan(t, lent, USR) != NONE16 ? commander : NONE16;
}

unsigned envoy_gain(uint16_t envoy) {
  const uint16_t head = D[USR].head;
  const unsigned politics = valid_general(head) ? B[head].politics : 0;
  const unsigned v = (gund_seiji(envoy) + politics / 10 + D[USR].prestige) * 10 / (rnd(30) + 30u);
  return std::clamp(v, 1u, 20u);
}

bool alliance_offered(uint8_t t) {
  const DAIMYO_DATA& them = D[t];
  siro_stat0_set(USR);  // the castles' bonds as the player sees them, whatever was shown last
  if (D[USR].overlord != USR || daimyo_kankei(t) != 0) return false;
  const uint8_t o = them.overlord;
  unsigned a;
  uint8_t k;
  if (o == t) {
    const uint8_t towardsUs = them.relation[USR];
    a = std::any_of(std::begin(them.relation), std::end(them.relation), [&](uint8_t r) { return r > towardsUs; })
            ? 80
            : 60;
    k = t;
  } else {
    a = valid_clan(o) && them.relation[USR] > them.relation[o] ? 100 : 200;
    k = valid_clan(o) ? o : t;
  }
  setd_a_koku(k);
  setd_a_koku(USR);
  unsigned b = 20;
  if (D[k].koku != 0) {
    const uint32_t diff = uint32_t(D[USR].koku) - uint32_t(D[k].koku);  // wraps when we are smaller
    b = unsigned(std::min<uint32_t>(20, diff * 10u / (uint32_t(D[k].koku) * 2u) + 10u));
  }
  if (partner_list_full(USR) || partner_list_full(t)) return false;
  return rnd(100) + 5 * a < 5 * (D[USR].relation[t] + b);
}

void make_alliance(uint8_t t) {
  const uint16_t j = daimyo_domei(USR, NONE8), l = daimyo_domei(t, NONE8);
  if (j >= PARTNERS_MAX || l >= PARTNERS_MAX) return;
  D[USR].partners[j] = t;
  D[USR].partner_kind[j] = PARTNER_ALLY;
  D[t].partners[l] = USR;
  D[t].partner_kind[l] = PARTNER_ALLY;
  const uint8_t o = D[t].overlord;
  if (o != t) {
    if (valid_clan(o)) drop_partner(o, t);
    D[t].overlord = t;
  }
  siro_stat0_set(USR);
}

void break_bond(uint16_t envoy, uint8_t t) {
  DAIMYO_DATA& me = D[USR];
  drop_partner(USR, t);
  drop_partner(t, USR);
  if (me.overlord == t) me.overlord = USR;
  if (D[t].overlord == USR) D[t].overlord = t;
  siro_stat0_set(USR);
  const unsigned rel = me.relation[t];
  const unsigned e = rel > 30 ? rel - 30 : 0;
  me.prestige = uint8_t(me.prestige - std::min<unsigned>(me.prestige, e / (rnd(20) + 20u)));
  relation_fall(USR, t, rel * 10 / (rnd(15) + 15u));
  for (uint8_t j = 0; j < DAIMYO_MAX; ++j) {
    if (j == USR || j == t) continue;
    const unsigned rj = me.relation[j];
    relation_fall(USR, j, (rj > 30 ? rj - 30 : 0) / (rnd(10) + 10u));
  }
  ability_down(envoy, 3);
  if (valid_corps(envoy)) G[envoy].flags |= GF_ACTED;
  for (uint16_t c : me.corps) {
    if (!corps_filled(c)) continue;
    for (uint16_t m : G[c].members)
      if (valid_general(m) && B[m].status == 0) fall_to_one(B[m].loyalty, e / (rnd(10) + 10u));
  }
}

void envoy_trained(uint16_t envoy) {
  ability_up(envoy, 1, 75);
  ability_down(envoy, 3);
  const uint16_t head = D[USR].head;
  if (rnd(99) < 25 && valid_general(head) && B[head].politics < 200) ++B[head].politics;
  if (valid_corps(envoy)) G[envoy].flags |= GF_ACTED;
}
