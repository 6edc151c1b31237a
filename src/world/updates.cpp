// Slots, moves, deletions, hand-backs, successors, kokudaka and abilities.
#include "world/updates.h"

#include <algorithm>
#include <cstring>

#include "world/cached_values.h"
#include "world/queries.h"

namespace {

// Filled slots to the front, their order kept. Slots live in packed records, so
// they are worked on in a copy.
void pack(void* slots, int n) {
  // n may not exceed CASTLE_SLOTS, the size of this copy. Slots {NONE16, 5, NONE16, 3} come back
  // as {5, 3, NONE16, NONE16}.
  uint16_t v[CASTLE_SLOTS];
  std::memcpy(v, slots, sizeof(uint16_t) * n);
  std::stable_partition(v, v + n, [](uint16_t x) { return x != NONE16; });
  std::memcpy(slots, v, sizeof(uint16_t) * n);
}

}  // namespace

void drop_partner(uint8_t clan, uint8_t other) {
  const uint16_t i = daimyo_domei(clan, other);
  if (i >= PARTNERS_MAX) return;
  D[clan].partners[i] = NONE8;
  D[clan].partner_kind[i] = NONE8;
}

void siro_gund_sort(uint16_t castle) {
  if (!valid_castle(castle)) return;
  pack(S[castle].garrison, CASTLE_SLOTS);
  pack(S[castle].attackers, CASTLE_SLOTS);
}

// Members {7, 3, NONE16, 9}, with 9 the head, 3 of status 1 and 7 of another status, become {9, 3,
// 7, NONE16}.
void gund_busyo_sort(uint16_t corps) {
  if (!valid_corps(corps)) return;
  GUNDAN_DATA& g = G[corps];
  uint16_t old[CORPS_MEMBERS];
  std::memcpy(old, g.members, sizeof old);
  for (uint16_t& m : g.members) m = NONE16;

  uint16_t head = NONE16;
  // Without a valid castle and owner, head stays NONE16 and the first pass places nobody, since
  // empty slots are skipped.
  if (valid_castle(g.castle) && valid_clan(S[g.castle].owner)) head = D[S[g.castle].owner].head;

  bool placed[CORPS_MEMBERS] = {};
  int next = 0;
  auto pass = [&](auto wanted) {
    for (int i = 0; i < CORPS_MEMBERS; ++i) {
      if (placed[i] || old[i] == NONE16 || !wanted(old[i])) continue;
      g.members[next++] = old[i];
      placed[i] = true;
    }
  };
  pass([&](uint16_t m) { return m == head; });
  pass([](uint16_t m) { return valid_general(m) && B[m].status == 1; });
  // Takes whoever is left, even an index that is no valid general, so sorting drops no entry.
  pass([](uint16_t) { return true; });
}

bool gundan_move(uint16_t corps, uint16_t from, uint16_t to) {
  if (!valid_corps(corps) || !valid_castle(to)) return false;
  if (from != NONE16 && !valid_castle(from)) return false;
  // A corps already standing in `to` needs no new slot, so a full garrison does not stop it. Every
  // refusal comes before the first write.
  if (sgund_pos(to, corps) == NONE16 && siro_gundan(to) >= CASTLE_SLOTS) return false;

  // Out of the old castle, and out of the castle the corps' own record names
  // should the two differ, so that no garrison keeps a stale entry.
  for (uint16_t old : {from, G[corps].castle, to}) {
    uint16_t slot = sgund_pos(old, corps);
    if (slot != NONE16) S[old].garrison[slot] = NONE16;
    siro_gund_sort(old);
  }
  // With the corps taken out and `to` packed, the last slot is free; packing again sets the corps
  // behind the others.
  S[to].garrison[CASTLE_SLOTS - 1] = corps;
  siro_gund_sort(to);
  G[corps].castle = to;
  return true;
}

void del_busyo(uint16_t general) {
  if (!valid_general(general)) return;
  BUSYO_DATA& b = B[general];
  if (b.corps == NONE16) return;
  uint16_t slot = gund_busyo(general);
  // b.corps is still needed here to reach the member slot, so it is cleared only afterwards.
  if (slot != NONE16) G[b.corps].members[slot] = NONE16;
  b.corps = NONE16;
  b.soldiers = 0;
  b.guns = 0;
  b.appear_year = NONE8;
  b.appear_province = NONE8;
  b.appear_clan = NONE8;
}

void del_gundan(uint8_t clan, uint16_t corps, uint16_t castle) {
  if (!valid_corps(corps)) return;
  if (valid_clan(clan)) {
    uint16_t pos = daim_gund(clan, corps);
    if (pos != NONE16) D[clan].corps[pos] = NONE16;
  }
  // The first match ends the search, so at most one castle slot is emptied.
  for (int i = 0; i < CASTLE_SLOTS; ++i) {
    if (valid_castle(castle) && S[castle].garrison[i] == corps) {
      S[castle].garrison[i] = NONE16;
      break;
    }
    if (valid_castle(SIRO) && S[SIRO].attackers[i] == corps) {
      S[SIRO].attackers[i] = NONE16;
      break;
    }
  }
  G[corps].castle = NONE16;
  G[corps].flags = 0;
}

void redistribute(uint8_t clan, uint32_t soldiers, uint32_t guns) {
  if (!valid_clan(clan)) return;
  uint16_t order[CLAN_CORPS_MAX];
  std::memcpy(order, D[clan].corps, sizeof order);
  // Sorts the copy, so the clan's own list keeps its order. Empty entries go last, and the NONE16
  // tests keep them away from gund_pow.
  for (int p = 0; p < CLAN_CORPS_MAX - 1; ++p)
    for (int q = p + 1; q < CLAN_CORPS_MAX; ++q)
      if (order[q] != NONE16 && (order[p] == NONE16 || gund_pow(order[p]) < gund_pow(order[q])))
        std::swap(order[p], order[q]);

  // One unit to each member who may take one, pass after pass, corps by corps.
  auto hand_out = [&](uint32_t& units, auto may_take, auto give) {
    for (uint16_t c : order) {
      if (!valid_corps(c)) continue;
      // Five units among three members with room go 2, 2, 1. While units remain, a corps is left
      // only when a pass gives nothing, so the strongest fills up before the next gets any.
      bool gave = true;
      while (units > 0 && gave) {
        gave = false;
        for (uint16_t m : G[c].members) {
          if (units == 0) break;
          if (!valid_general(m) || !may_take(B[m])) continue;
          give(B[m]);
          --units;
          gave = true;
        }
      }
    }
  };
  // Soldiers must come first: a general takes guns only up to his number of soldiers, so the gun
  // limit depends on this result.
  hand_out(
      soldiers, [](const BUSYO_DATA& b) { return b.soldiers < BUSYO_HEISI_MAX; },
      [](BUSYO_DATA& b) { ++b.soldiers; });
  hand_out(
      guns, [](const BUSYO_DATA& b) { return b.guns < 250 && b.guns < b.soldiers; },
      [](BUSYO_DATA& b) { ++b.guns; });
}

namespace {

// Draws the general whose given name and abilities the successor takes. A model
// that has served once is refused once. Records without a given name are never
// taken, and the search gives up after a bounded number of draws (then the
// general is his own model).
uint16_t draw_model(uint16_t general) {
  constexpr int kMaxDraws = 10000;
  bool refused = false;
  for (int i = 0; i < kMaxDraws; ++i) {
    uint16_t t = rnd(899);
    if (t == general) continue;
    const BUSYO_DATA& m = B[t];
    if (m.status != 0 && m.status != 1) continue;
    if (m.given[0] == 0) continue;
    // The refusal is one per search, not per general: after it the next used model drawn is taken,
    // even the same one.
    if (m.model_used && !refused) {
      refused = true;
      continue;
    }
    return t;
  }
  return general;
}

}  // namespace

void new_busyo_create(uint16_t general) {
  if (!valid_general(general)) return;
  const uint16_t t = draw_model(general);
  BUSYO_DATA& g = B[general];
  const BUSYO_DATA& m = B[t];

  if (t != general) {
    // Own first character, model's second: own AB and model CD give AD. Where that would double
    // the character, the model's first is taken instead: model CA gives AC.
    if (g.given[0] == ' ' && m.given[0] == ' ') {
      // Two-character given names: blank, character, character, blank.
      if (std::memcmp(&g.given[1], &m.given[3], 2) == 0)
        std::memcpy(&g.given[3], &m.given[1], 2);
      else
        std::memcpy(&g.given[3], &m.given[3], 3);
    } else {
      std::memcpy(g.given, m.given, sizeof g.given);
    }
  }

  g.age = static_cast<uint8_t>(rnd(20) + 18);
  uint16_t vigour = rnd(25);
  vigour = static_cast<uint16_t>(vigour + rnd(25) + 30);
  g.vigour = static_cast<uint8_t>(vigour);
  g.war = m.war;
  g.intel = m.intel;
  g.politics = m.politics;
  // Must run before status is cleared below: only a predecessor of status 0 has his loyalty
  // redrawn, others hand theirs on.
  if (g.status == 0) g.loyalty = static_cast<uint8_t>(rnd(50) + 50);
  g.stipend = static_cast<uint8_t>(g.stipend / 2);
  g.status = 0;
  // Uses the new age: at 25 the model's 80 becomes 80 * 87 / 100 = 69, while at 38 it would stay
  // whole.
  g.war = static_cast<uint8_t>(g.war * (62 + g.age) / 100);
  g.intel = static_cast<uint8_t>(g.intel * (62 + g.age) / 100);
  g.politics = static_cast<uint8_t>(g.politics * (62 + g.age) / 100);
  g.model_used = 1;
  B[t].model_used = 1;
}

void setd_a_koku(uint8_t clan) {
  if (valid_clan(clan)) D[clan].koku = daim_koku(clan);
}

void set_kuni_sihai(uint8_t province) {
  if (valid_province(province)) K[province].ctrl_clan = kuni_sihai(province);
}

void ability_up(uint16_t corps, int kind, int chance) {
  if (!valid_corps(corps)) return;
  for (uint16_t m : G[corps].members) {
    if (m == NONE16) continue;
    // Drawn before the validity test, so each filled slot uses one draw whatever follows. A chance
    // of 30 lets draws 0..29 through.
    uint16_t draw = rnd(99);
    if (!valid_general(m) || draw >= chance) continue;
    BUSYO_DATA& b = B[m];
    uint8_t* ability = nullptr;
    switch (kind) {
      case 0: ability = &b.war; break;
      case 1: ability = &b.politics; break;
      case 2: ability = &b.intel; break;
      case 3: ability = b.status == 0 ? &b.loyalty : nullptr; break;
      default: break;
    }
    if (ability && *ability < 200) ++*ability;
  }
}

void ability_down(uint16_t corps, int kind) {
  if (!valid_corps(corps)) return;
  for (uint16_t m : G[corps].members) {
    if (m == NONE16) continue;
    uint16_t draw = rnd(100);
    // Draws 0..49 go on to lower loyalty, which stops at 1. Other kinds end here, their draws
    // already used.
    if (!valid_general(m) || draw >= 50 || kind != 3) continue;
    BUSYO_DATA& b = B[m];
    if (b.status == 0 && b.loyalty > 1) --b.loyalty;
  }
}
