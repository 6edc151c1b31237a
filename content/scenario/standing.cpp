// The clans' standing and bonds, the scheduled renamings and rebuildings, and the game state.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "scenario/builder.h"
#include "scenario/land.h"
#include "scenario/roles.h"
#include "world/queries.h"
#include "world/updates.h"

namespace content::scenario {

namespace {

// Completes a world whose land and generals are already placed: it rates the clans, ties them
// together, plans later name changes and sets the opening date. settle_levels() must precede
// settle_standing(), which turns the level into command points. Several steps draw from the
// builder's one random stream, so reordering them or adding a draw changes every later result.
// Much of what is set here is tested afterwards by the role sheet.
constexpr uint8_t kLevelGrant[6] = {1, 2, 5, 8, 11, 15};  // command points a season by clan level

// The level the land gives a clan that starts from nothing.
uint8_t level_by_land(uint8_t clan, uint8_t largest) {
  uint8_t level = 0;
  int count = 0;
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    const uint8_t r = sihai_ritu(p, clan);
    if (r >= 50) level = 1;
    // One fully held province counts as two, giving level 2 at once. Otherwise any share in two
    // provinces gives 2, and half of a single one gives 1.
    if (r == 100) {
      count = 2;
      break;
    }
    if (r > 0) ++count;
  }
  if (count >= 2) level = 2;
  const uint16_t koku = D[clan].koku;
  // Later tests override earlier ones, so 1000 koku gives level 3 however the land is spread; 4
  // and 5 are open only to the largest clan.
  if (koku >= 1000) level = 3;
  if (koku >= 5000 && clan == largest) level = 4;
  if (koku >= 10000 && clan == largest && sihai_ritu(roles::kCapital, clan) >= 80) level = 5;
  return level;
}

void add_partner(uint8_t clan, uint8_t partner, uint8_t kind) {
  for (int i = 0; i < PARTNERS_MAX; ++i)
    if (D[clan].partners[i] == NONE8) {
      D[clan].partners[i] = partner;
      D[clan].partner_kind[i] = kind;
      return;
    }
  throw std::runtime_error("partner list full");
}

// Writes both directions at once, keeping the table symmetric and within the 1 to 100 that
// check_clans() demands.
void set_relation(uint8_t a, uint8_t b, int v) {
  D[a].relation[b] = D[b].relation[a] = uint8_t(std::clamp(v, 1, 100));
}

}  // namespace

uint8_t Builder::largest() const {
  uint8_t best = NONE8;
  // On equal koku the lower index wins; with no living clan the result is NONE8.
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c)
    if (living(c) && (best == NONE8 || D[c].koku > D[best].koku)) best = c;
  return best;
}

void Builder::settle_levels() {
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) setd_a_koku(c);
  for (uint8_t p = 0; p < KUNI_MAX; ++p) set_kuni_sihai(p);
  const uint8_t top = largest();
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c)
    if (living(c)) D[c].level = level_by_land(c, top);
}

void Builder::settle_standing() {
  std::array<uint8_t, DAIMYO_MAX> temperament{};
  for (const Holding& h : plan.holdings) temperament[h.house] = h.temperament;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (!living(c)) continue;
    DAIMYO_DATA& d = D[c];
    const bool great = house_of[c] != kSmall;
    // At 1400 koku a great house gets 14 to 17 and a small one 9 to 12.
    int prestige = great ? 4 + d.koku / 140 + rng.between(0, 3) : rng.between(0, 3) + d.koku / 150;
    d.prestige = uint8_t(std::min(prestige, 20));
    // The cap of 20 above keeps the row index between 0 and 12.
    d.title = d.prestige >= 8 ? ISIN_KANI[d.prestige - 8][rng.below(4)] : NONE8;
    d.money = std::min<uint32_t>(999999, 150 + d.koku * 3u + rng.below(200));
    // Politics 80 at level 3 gives 8 + 8 = 16 points.
    d.cp = uint8_t(B[d.head].politics / 10 + kLevelGrant[d.level]);
    const int r = int(rng.below(10));
    // Two draws in ten give 0, five give 5 and three give 10.
    d.reform_step = uint8_t(r < 2 ? 0 : r < 7 ? 5 : 10);
    d.rel_threshold = 70;
    d.plan_mode = 1;
    d.temperament = great ? temperament[c] : uint8_t(rng.below(3));
    d.soldiers_shown = daim_heisi(c);
  }
}

void Builder::bind_clans() {
  for (uint8_t a = 0; a < DAIMYO_MAX; ++a) {
    D[a].relation[a] = 100;
    for (uint8_t b = uint8_t(a + 1); b < DAIMYO_MAX; ++b) {
      int v = 50;
      if (living(a) && living(b)) v = clans_border(a, b) ? rng.between(26, 52) : rng.between(40, 66);
      // Even with this bonus the value stays at 78 or less, below the 84 where bonded clans start.
      if (a == roles::kShogunHouse || b == roles::kShogunHouse) v += 12;
      set_relation(a, b, v);
    }
  }
  std::vector<Bond> bonds = plan.bonds;
  for (const Bond& v : vassals) {
    // A liege who is himself a vassal in the plan takes no vassals from the second list.
    const bool liege_serves = std::any_of(plan.bonds.begin(), plan.bonds.end(),
                                          [&](const Bond& b) { return b.vassal && b.b == v.a; });
    if (liege_serves) continue;  // no chains of vassals
    int held = 0;
    for (uint8_t p : D[v.a].partners) held += p != NONE8;
    if (held < 6) bonds.push_back(v);
  }
  // Runs after the general relations are filled in, because each bond overwrites the value drawn
  // for its pair.
  for (const Bond& bond : bonds) {
    if (bond.vassal) {
      add_partner(bond.a, bond.b, PARTNER_VASSAL);
      D[bond.b].overlord = bond.a;
      set_relation(bond.a, bond.b, rng.between(88, 98));
    } else {
      add_partner(bond.a, bond.b, PARTNER_ALLY);
      add_partner(bond.b, bond.a, PARTNER_ALLY);
      set_relation(bond.a, bond.b, rng.between(84, 96));
    }
  }

  // Home province and up to three ambitions: the richest neighbouring lands not yet held.
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (!living(c)) continue;
    uint8_t home = house_of[c] != kSmall ? kHouses[c].home : NONE8;
    // A house with no share left in its traditional home takes the province where its share is
    // largest, the first one on a tie. Resetting home to NONE8 lets the loop accept province 0
    // before it compares shares.
    if (home == NONE8 || sihai_ritu(home, c) == 0) {
      home = NONE8;
      for (uint8_t p = 0; p < KUNI_MAX; ++p)
        if (home == NONE8 || sihai_ritu(p, c) > sihai_ritu(home, c)) home = p;
    }
    std::vector<uint8_t> wanted;
    for (uint8_t p = 0; p < KUNI_MAX; ++p) {
      if (sihai_ritu(p, c) == 0) continue;
      for (uint8_t n : K[p].neighbours)
        if (n != NONE8 && n != home && sihai_ritu(n, c) < 50 &&
            std::find(wanted.begin(), wanted.end(), n) == wanted.end())
          wanted.push_back(n);
    }
    // The stable sort keeps equally rich provinces in the order they were found.
    std::stable_sort(wanted.begin(), wanted.end(), [](uint8_t a, uint8_t b) { return K[a].koku > K[b].koku; });
    D[c].aims[0] = home;
    for (size_t i = 0; i < 3 && i < wanted.size(); ++i) D[c].aims[1 + i] = wanted[i];
  }
}

void Builder::schedule() {
  int n = 0;
  for (const YoungHeir& y : young_heirs) {
    if (n == RB_NAM_MAX) break;
    RB_NAM_DATA& r = RB_NAM[n++];
    r.general = y.general;
    r.year = y.year;
    std::memcpy(r.old_name, B[y.general].family, 12);
    // Only the last six bytes change, so the heir keeps his family name and receives a new given
    // name.
    std::memcpy(r.new_name, B[y.general].family, 6);
    std::memcpy(r.new_name + 6, given_field(names.given()).data(), 6);
  }
  n = 0;
  const auto& land = castle_land();
  for (uint8_t h = 0; h < kHouseCount && n < 10; ++h) {
    if (!living(h)) continue;
    const uint8_t home = kHouses[h].home;
    for (uint16_t s = K[home].castle_first; s <= K[home].castle_last; ++s) {
      // Only a main castle in the home province that the house still owns is rebuilt.
      if (!land[s].main || S[s].owner != h) continue;
      RS_NAM_DATA& r = RS_NAM[n++];
      r.castle = s;
      r.year = uint16_t(year + rng.between(4, 24));
      const std::string name = family_field(rebuilt_name(s, plan.seed));
      std::memcpy(r.name, name.data(), 6);
      r.name[6] = 0;
      // The floor lies 6 to 12 above the present maximum but stops at 50: a maximum of 42 with a
      // draw of 10 gives 50.
      r.level_floor = uint8_t(std::min(50, S[s].level_max + rng.between(6, 12)));
      r.town_floor = uint8_t(std::min(250, S[s].town_max + rng.between(10, 25)));
    }
  }
}

void Builder::set_state() {
  // The saved date is the winter before the first spring: the first thing a new game does is
  // the season update that opens that spring.
  NENDO = uint16_t(year - 1);
  KISETU = 3;
  // Needs the year and season set just above; a scenario starting in 1560 asks for season 3 of
  // 1559.
  const roles::EraDate era = roles::era_on(NENDO, KISETU);
  NENGO = era.era;
  NENGO_NENDO = era.year;
  NENDO_END = plan.end;
  PHASE = 6;
  USR = NONE8;
  for (int i = 0; i < DAIMYO_MAX; ++i) DAIM_JUN[i] = uint8_t(i);
  for (int i = 0; i < 256; ++i) DOKU_JUN[i] = uint16_t(INDEP_CORPS_FIRST + i);
  BUSYO_HEISI_MAX = heisi_max(NENDO);
  SYS_EVENT = 0;
  const uint8_t top = largest();
  // Depends on the largest clan's koku: 2 from 5000, 1 from 1000, otherwise 0, also when no clan
  // is living.
  SINKO = top == NONE8 ? 0 : D[top].koku >= 5000 ? 2 : D[top].koku >= 1000 ? 1 : 0;
  SOUND = 1;
  // Keeps only the low 16 bits of the plan's seed.
  R_SEED = uint16_t(plan.seed);
  NINMEI = 0;
  GAME_LEVEL = 0;
  BATTLE_WIND = 1;
}

}  // namespace content::scenario
