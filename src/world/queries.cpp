// Where corps and generals sit, what castles and clans hold, how clans stand.
#include "world/queries.h"

#include <algorithm>

namespace {

// Visits the valid generals of a corps, skipping empty member slots and doing nothing for an
// invalid corps. The soldier and gun sums and the ability values below are built on it, so they
// need no checks of their own for empty slots.
template <typename F>
void for_each_member(uint16_t corps, F f) {
  if (!valid_corps(corps)) return;
  for (uint16_t m : G[corps].members)
    if (valid_general(m)) f(B[m]);
}

template <typename F>
void for_each_garrison_member(uint16_t castle, F f) {
  if (!valid_castle(castle)) return;
  for (uint16_t c : S[castle].garrison)
    if (c != NONE16) for_each_member(c, f);
}

// Gives the first match. Searching for NONE16 finds the first empty slot, which is useful for a
// free entry but makes callers that mean a real corps rule NONE16 out first.
uint16_t slot_of(const uint16_t* slots, int n, uint16_t value) {
  for (int i = 0; i < n; ++i)
    if (slots[i] == value) return static_cast<uint16_t>(i);
  return NONE16;
}

uint16_t filled(const uint16_t* slots, int n) {
  uint16_t count = 0;
  for (int i = 0; i < n; ++i) count += (slots[i] != NONE16);
  return count;
}

// (best of the members + the leader) / 20, on one ability.
template <typename A>
uint16_t corps_value(uint16_t corps, A ability) {
  // The leader is also among the members, so he counts twice when he is the best: 80 alone gives
  // (80 + 80) / 20 = 8, while a leader of 60 beside a best of 90 gives 150 / 20 = 7.
  if (!valid_corps(corps)) return 0;
  unsigned best = 0;
  for_each_member(corps, [&](const BUSYO_DATA& b) { best = std::max<unsigned>(best, ability(b)); });
  uint16_t leader = G[corps].members[0];
  unsigned lead = valid_general(leader) ? ability(B[leader]) : 0;
  return static_cast<uint16_t>((best + lead) / 20);
}

}  // namespace

uint16_t gundan_su(uint8_t clan) { return valid_clan(clan) ? filled(D[clan].corps, CLAN_CORPS_MAX) : 0; }

// With NONE16 as the corps this finds the clan's first free list entry, as lend_gundan uses it.
uint16_t daim_gund(uint8_t clan, uint16_t corps) {
  if (clan == NONE8) return corps;
  if (!valid_clan(clan)) return NONE16;
  return slot_of(D[clan].corps, CLAN_CORPS_MAX, corps);
}

bool clan_lists(uint8_t clan, uint16_t corps) {
  // Both checks are needed before daim_gund: NONE16 would match an empty entry, and clan 255 would
  // get its corps number back as if it were a position.
  return valid_clan(clan) && valid_corps(corps) && daim_gund(clan, corps) != NONE16;
}

uint8_t gund_daim(uint16_t corps) {
  if (!valid_corps(corps)) return NONE8;
  const uint16_t castle = G[corps].castle;
  const uint8_t owner = valid_castle(castle) ? S[castle].owner : NONE8;
  // The castle's owner is tried first, as that answers without reading every clan's list.
  if (clan_lists(owner, corps)) return owner;
  // A clan's corps stand in its own castles, a lent one excepted: a corps in a
  // castle of the independents (or in none) that is not lent is on no list, and
  // the independents' battles do not read every list.
  if (!valid_clan(owner) && G[corps].home_clan == NONE8) return NONE8;
  for (uint8_t clan = 0; clan < DAIMYO_MAX; ++clan)
    if (clan_alive(clan) && clan_lists(clan, corps)) return clan;
  return NONE8;
}

// The leader slot alone decides that a record is free. Nothing is reserved: a second call gives
// the same record until its leader slot is filled.
uint16_t emp_gund(uint8_t clan) {
  uint16_t first = CLAN_CORPS_FIRST, last = CLAN_CORPS_LAST;
  if (clan == NONE8) {
    first = INDEP_CORPS_FIRST;
    last = INDEP_CORPS_LAST;
  } else if (clan == USR) {
    first = PLAYER_CORPS_FIRST;
    last = PLAYER_CORPS_LAST;
  }
  for (uint16_t c = first; c <= last; ++c)
    if (G[c].members[0] == NONE16) return c;
  return NONE16;
}

// Goes by the general's own corps field, so that field and the corps' member list must be changed
// together; if they disagree the answer is NONE16.
uint16_t gund_busyo(uint16_t general) {
  if (!valid_general(general)) return NONE16;
  uint16_t corps = B[general].corps;
  if (!valid_corps(corps)) return NONE16;
  return slot_of(G[corps].members, CORPS_MEMBERS, general);
}

uint16_t gund_busyo_su(uint16_t corps) {
  return valid_corps(corps) ? filled(G[corps].members, CORPS_MEMBERS) : 0;
}

uint16_t siro_gund(uint16_t corps) {
  if (!valid_corps(corps)) return NONE16;
  return sgund_pos(G[corps].castle, corps);
}

uint16_t sgund_pos(uint16_t castle, uint16_t corps) {
  // NONE16 is turned away because it would match an empty garrison slot.
  if (!valid_castle(castle) || corps == NONE16) return NONE16;
  return slot_of(S[castle].garrison, CASTLE_SLOTS, corps);
}

uint16_t siro_egund(uint16_t castle, uint16_t corps) {
  if (!valid_castle(castle) || corps == NONE16) return NONE16;
  return slot_of(S[castle].attackers, CASTLE_SLOTS, corps);
}

uint16_t siro_gundan(uint16_t castle) {
  return valid_castle(castle) ? filled(S[castle].garrison, CASTLE_SLOTS) : 0;
}

uint16_t siro_busyo(uint16_t castle) {
  uint16_t n = 0;
  if (valid_castle(castle))
    for (uint16_t c : S[castle].garrison)
      if (c != NONE16) n += gund_busyo_su(c);
  return n;
}

uint8_t siro_to_kuni(uint16_t castle) {
  for (int p = 0; p < KUNI_MAX; ++p)
    if (castle >= K[p].castle_first && castle <= K[p].castle_last) return static_cast<uint8_t>(p);
  return NONE8;
}

// NONE16 is kept apart before masking, or "no link" would come out as a castle number.
uint16_t siro_numb(uint16_t link) { return link == NONE16 ? NONE16 : (link & LINK_CASTLE_MASK); }

uint16_t daimyo_domei(uint8_t clan_a, uint8_t clan_b) {
  if (!valid_clan(clan_a)) return NONE16;
  for (int i = 0; i < PARTNERS_MAX; ++i)
    if (D[clan_a].partners[i] == clan_b) return static_cast<uint16_t>(i);
  return NONE16;
}

namespace {

// 16-bit sums of one count over a corps' members, or over a garrison's.
uint16_t corps_sum(uint16_t corps, uint16_t BUSYO_DATA::*count) {
  uint16_t n = 0;
  // The addition is done in int and cut back to 16 bits at each step, so a sum past 65535 wraps.
  // daim_heisi adds up a whole clan in 32 bits.
  for_each_member(corps, [&](const BUSYO_DATA& b) { n = static_cast<uint16_t>(n + b.*count); });
  return n;
}
uint16_t garrison_sum(uint16_t castle, uint16_t BUSYO_DATA::*count) {
  uint16_t n = 0;
  for_each_garrison_member(castle, [&](const BUSYO_DATA& b) { n = static_cast<uint16_t>(n + b.*count); });
  return n;
}

}  // namespace

uint16_t gundan_heisi(uint16_t corps) { return corps_sum(corps, &BUSYO_DATA::soldiers); }
uint16_t gundan_teppo(uint16_t corps) { return corps_sum(corps, &BUSYO_DATA::guns); }
uint16_t siro_heisi(uint16_t castle) { return garrison_sum(castle, &BUSYO_DATA::soldiers); }
uint16_t siro_teppo(uint16_t castle) { return garrison_sum(castle, &BUSYO_DATA::guns); }

uint32_t daim_heisi(uint8_t clan) {
  uint32_t n = 0;
  if (!valid_clan(clan)) return 0;
  // Goes by the corps list and not by castles, so a lent corps counts for its borrower.
  for (uint16_t c : D[clan].corps)
    if (c != NONE16) for_each_member(c, [&](const BUSYO_DATA& b) { n += b.soldiers; });
  return n;
}

uint32_t daim_heisi_max(uint8_t clan) {
  if (!valid_clan(clan)) return 0;
  const int t = D[clan].level, m = D[clan].mobil_rate;
  // Each division truncates. Level 2 and rate 40 give 4 * 33 * 60 / 100 = 79, plus 60, plus 200 =
  // 339; a koku of 150 then yields 150 * 339 / 100 = 508.
  const int factor = (6 - t) * 33 * (100 - m) / 100 + (5 - t) * 20 + 200;
  // Must come before the cast below, which would turn a negative factor into a huge unsigned one.
  if (factor <= 0) return 0;
  return static_cast<uint32_t>(D[clan].koku) * static_cast<uint32_t>(factor) / 100;
}

uint8_t sihai_ritu(uint8_t province, uint8_t clan) {
  if (!valid_province(province)) return 0;
  const KUNI_DATA& k = K[province];
  const unsigned last = last_castle_counted(k);
  // Most clans hold no castle of a given province: the whole province's
  // weight is summed only for one that does.
  uint32_t owned = 0;
  for (unsigned s = k.castle_first; s <= last; ++s)
    if (S[s].owner == clan) owned += share_weight(s);
  if (owned == 0) return 0;
  uint32_t total = 0;
  for (unsigned s = k.castle_first; s <= last; ++s) total += share_weight(s);
  // Total cannot be zero here, since it includes the weight already found in owned. A castle of
  // weight 5 in a province of 20 gives 25; fractions are dropped.
  return static_cast<uint8_t>(owned * 100 / total);
}

uint16_t kani_level(uint8_t title) {
  for (int row = 0; row < 18; ++row)
    for (uint8_t t : ISIN_KANI[row])
      if (t == title) return static_cast<uint16_t>(8 + row);
  return 0;
}

// The answer starts at 1 and each condition can only clear it. For an invalid clan the draw alone
// decides.
uint16_t heir_check(uint8_t clan, uint16_t general) {
  uint16_t answer = 1;
  if (valid_clan(clan)) {
    const DAIMYO_DATA& d = D[clan];
    unsigned generals = 0;
    for (uint16_t c : d.corps) generals += gund_busyo_su(c);
    // At level 3 a clan needs at least five generals in its corps for the answer to stay 1.
    if (generals <= d.level + 1u) answer = 0;
    if (general == d.head) {
      // The first heir entry is not looked at: the line of succession passes
      // over it here.
      bool heir_at_home = false;
      for (int i = 1; i < HEIRS_MAX; ++i) {
        uint16_t h = d.heirs[i];
        if (!valid_general(h) || !valid_corps(B[h].corps)) continue;
        uint16_t castle = G[B[h].corps].castle;
        // An heir counts only while his corps stands in a castle the clan owns.
        if (valid_castle(castle) && S[castle].owner == clan) heir_at_home = true;
      }
      if (!heir_at_home) answer = 0;
    }
  }
  // Drawn even when the answer is already 0, so the random sequence advances alike in every case.
  // rnd(100) has 101 outcomes, of which the 21 from 80 to 100 leave the answer standing.
  if (rnd(100) < 80) answer = 0;
  return answer;
}

// Follows links out of A's castles only, land and sea alike; one link to a castle of B is enough.
bool clans_border(uint8_t clan_a, uint8_t clan_b) {
  for (const SIRO_DATA& s : S) {
    if (s.owner != clan_a) continue;
    for (uint16_t link : s.links) {
      uint16_t n = siro_numb(link);
      if (valid_castle(n) && S[n].owner == clan_b) return true;
    }
  }
  return false;
}

uint16_t rinsetu(uint8_t clan_a, uint8_t clan_b) { return clans_border(clan_a, clan_b) ? 0 : 1; }

namespace {
// The overlord byte of a clan without overlord names the clan itself, so the
// player's own clan then reads as master too.
bool is_player_overlord(uint8_t clan) { return valid_clan(USR) && D[USR].overlord == clan; }
}  // namespace

// Reads the relation byte of the clan's first castle only, so the answer depends on the clan for
// which those bytes were last written. A clan without castles gets 0 unless it is the player's
// overlord.
uint16_t daimyo_kankei(uint8_t clan) {
  uint16_t code = 0;
  for (const SIRO_DATA& s : S) {
    if (s.owner != clan) continue;
    switch (s.relation) {
      case REL_OWN: code = (valid_clan(USR) && D[USR].overlord == USR) ? 3 : 2; break;
      case REL_ALLIED: code = 1; break;
      case REL_VASSAL: code = 2; break;
      default: code = 0; break;
    }
    break;
  }
  return is_player_overlord(clan) ? 3 : code;
}

// Needs no castle marks, unlike daimyo_kankei. The overlord test comes first and so outranks
// whatever the partner list says.
uint16_t daimyo_kankei2(uint8_t clan) {
  if (is_player_overlord(clan)) return 3;
  uint16_t slot = valid_clan(USR) ? daimyo_domei(USR, clan) : NONE16;
  if (slot == NONE16) return 0;
  return D[USR].partner_kind[slot] == PARTNER_VASSAL ? 2 : 1;
}

uint16_t gund_gunji(uint16_t corps) {
  return corps_value(corps, [](const BUSYO_DATA& b) { return b.war; });
}
uint16_t gund_chibou(uint16_t corps) {
  return corps_value(corps, [](const BUSYO_DATA& b) { return b.intel; });
}
uint16_t gund_seiji(uint16_t corps) {
  return corps_value(corps, [](const BUSYO_DATA& b) { return b.politics; });
}

uint16_t gund_pow(uint16_t corps) {
  if (!valid_corps(corps)) return 0;
  return static_cast<uint16_t>(gund_gunji(corps) + gund_chibou(corps) + gund_busyo_su(corps));
}

uint16_t busyo_kachi(uint16_t general) {
  if (!valid_general(general)) return 0;
  const BUSYO_DATA& b = B[general];
  // War 80, intel 60, politics 40, soldiers 50 and guns 20 make 250 / 50 = 5.
  return static_cast<uint16_t>((b.war + b.intel + b.politics + b.soldiers + b.guns) / 50);
}

// Looks at direct links only, and 0 means that there is none, not that the march is free.
uint16_t hirou(uint16_t castle_a, uint16_t castle_b) {
  if (!valid_castle(castle_a) || !valid_castle(castle_b)) return 0;
  for (uint16_t link : S[castle_a].links) {
    if (siro_numb(link) != castle_b) continue;
    uint16_t cost = link_cost(link);
    // Tripled once even when both castles are struck, the same rule as in siro_hirou_set.
    if (S[castle_a].struck || S[castle_b].struck) cost *= 3;
    return cost;
  }
  return 0;
}

uint16_t sakusen_hirou(uint16_t from, uint16_t to, uint8_t clan) {
  int rate = valid_clan(clan) ? D[clan].mobil_rate : 0;
  // Multiplied before dividing to keep precision: cost 5 at rate 77 is 5 * 43 / 30 = 7. At rate 0,
  // which an invalid clan also gets, the cost is four times hirou's.
  return static_cast<uint16_t>(hirou(from, to) * (120 - rate) / 30);
}
