// Vassals: a clan made to submit, a vassal absorbed whole, and the roll that
// decides the player's attempts.
#include <algorithm>

#include "commands/policy_rules.h"
#include "season/planner_policy.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

void clear_slot(uint8_t clan, int i) {
  D[clan].partners[i] = NONE8;
  D[clan].partner_kind[i] = NONE8;
}

}  // namespace

uint16_t get_sinko_adj() { return get_val_d(); }

void juzok_sub(uint8_t a, uint8_t v) {
  if (!valid_clan(a) || !valid_clan(v) || a == v) return;
  drop_partner(a, v);
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    const uint8_t p = D[v].partners[i];
    if (p == NONE8) continue;
    const uint8_t kind = D[v].partner_kind[i];
    clear_slot(v, i);
    if (!valid_clan(p)) continue;
    if (kind == PARTNER_VASSAL) D[p].overlord = p;
    else if (kind == PARTNER_ALLY) drop_partner(p, v);
  }
  const uint16_t slot = daimyo_domei(a, NONE8);
  if (slot < PARTNERS_MAX) {
    D[a].partners[slot] = v;
    D[a].partner_kind[slot] = PARTNER_VASSAL;
    D[v].overlord = a;
  }
  siro_stat0_set(USR);
}

void sinju_sub(uint8_t a, uint8_t v) {
  if (!valid_clan(a) || !valid_clan(v) || a == v) return;
  DAIMYO_DATA& to = D[a];
  for (int i = 0; i < CLAN_CORPS_MAX; ++i) {
    const uint16_t was = D[v].corps[i];
    if (!corps_filled(was)) continue;
    const uint16_t entry = daim_gund(a, NONE16);
    const uint16_t r = emp_gund(a);
    if (entry >= CLAN_CORPS_MAX || !valid_corps(r)) continue;
    swap(&G[r], &G[was], sizeof(GUNDAN_DATA));
    to.corps[entry] = r;
    D[v].corps[i] = NONE16;
    GUNDAN_DATA& g = G[r];
    if (valid_castle(g.castle)) {
      const uint16_t slot = sgund_pos(g.castle, was);
      if (slot < CASTLE_SLOTS) S[g.castle].garrison[slot] = r;
    }
    g.flags = GF_ACTED | GF_SUBMITTED;
    g.target = NONE16;
    for (uint16_t m : g.members) {
      if (!valid_general(m)) continue;
      BUSYO_DATA& b = B[m];
      // The absorbed house's head and family are paid by their worth; every
      // general of the absorbed corps serves on as a plain retainer.
      if (b.status == 1) {
        const uint16_t sum = uint16_t(b.war + b.intel + b.politics + b.soldiers + b.guns);
        b.stipend = uint8_t(std::min<unsigned>(250, unsigned(sum) * (to.level + 1u) / 20));
      }
      b.status = 0;
      b.corps = r;
    }
  }
  for (SIRO_DATA& s : S)
    if (s.owner == v) s.owner = a;
  drop_partner(a, v);
  // The bonds of the clan that is gone go with it: its vassals are free, its
  // allies and any overlord no longer name it.
  for (uint8_t i = 0; i < DAIMYO_MAX; ++i) {
    if (i == v) continue;
    drop_partner(i, v);
    if (D[i].overlord == v) D[i].overlord = i;
  }
  for (int i = 0; i < PARTNERS_MAX; ++i) clear_slot(v, i);
  D[v].overlord = v;
  D[v].head = NONE16;
  for (uint8_t i = 0; i < DAIMYO_MAX; ++i) {
    D[i].relation[v] = 1;
    D[v].relation[i] = 1;
  }
  siro_stat0_set(a);
}

bool submission_succeeds(int command, uint16_t envoy, uint8_t t) {
  const uint16_t head = D[USR].head;
  const unsigned politics = valid_general(head) ? B[head].politics : 0;
  const unsigned w = unsigned(std::max(0, 250 - int(gund_seiji(envoy) + politics / 10) * 3));
  setd_a_koku(t);
  setd_a_koku(USR);
  const unsigned r = rnd(199);
  const uint64_t f = get_sinko_adj() * (command == 38 ? 2u : 1u);
  const uint64_t x = uint64_t(r + w + 1) * (uint64_t(D[t].koku) * f) / 100;
  unsigned floor = 60;
  if (command == 37 && daimyo_kankei2(t) != 1) floor = 80;
  return x < D[USR].koku && D[USR].relation[t] > floor;
}
