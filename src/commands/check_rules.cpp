// The availability checks of the armament, policy and operations commands:
// each command's rules in order, the first that applies giving the reason.
#include <algorithm>

#include "commands/check_reasons.h"
#include "flow/command.h"
#include "season/season_tables.h"
#include "world/cached_values.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

constexpr uint8_t OK = 0;
constexpr uint8_t kNoTitle = 255;

const KUNI_DATA kNoProvince{};
// Without a valid current province the rules read this constant blank record, so K is not indexed
// out of range.
const KUNI_DATA& here() { return valid_province(KUNI_CSR0) ? K[KUNI_CSR0] : kNoProvince; }
// Indexes D without a test of its own: put() checks valid_clan(USR) before it runs a rule, and a
// new caller must do the same.
DAIMYO_DATA& me() { return D[USR]; }
unsigned cp() { return me().cp; }
uint32_t money() { return me().money; }
unsigned level() { return me().level; }

// The validity test has to come first, because garrison slots may be empty and G must not be
// indexed with them.
bool ready(uint16_t corps) { return valid_corps(corps) && !(G[corps].flags & GF_ACTED); }

// True when f(castle) holds for one of the player's castles of the current province.
template <class F>
bool any_own_castle(F f) {
  if (!valid_province(KUNI_CSR0)) return false;
  const KUNI_DATA& k = K[KUNI_CSR0];
  // A province's castles lie side by side in S, castle_last included. The walk stops at the first
  // castle for which f returns true, so a visitor that returns false throughout sees them all;
  // rules 24 and 25 use this to find a minimum.
  for (unsigned s = k.castle_first; s <= k.castle_last && valid_castle(s); ++s)
    if (S[s].owner == USR && f(uint16_t(s))) return true;
  return false;
}
// f(castle, corps) over the clan's garrison corps of those castles (not a corps
// lent to another clan whose head serves there).
template <class F>
bool any_garrison(F f) {
  // Returning true from f ends the castle walk as well as the slot loop; false moves on to the
  // next corps.
  return any_own_castle([&](uint16_t s) {
    for (uint16_t k : S[s].garrison)
      if (clan_lists(USR, k) && f(s, k)) return true;
    return false;
  });
}
// f(general, corps) over the generals of those corps.
template <class F>
bool any_general(F f) {
  return any_garrison([&](uint16_t, uint16_t k) {
    for (uint16_t g : G[k].members)
      if (valid_general(g) && f(g, k)) return true;
    return false;
  });
}
// f(linked castle) over the castles the links of castle s lead to.
template <class F>
bool any_link(uint16_t s, F f) {
  for (uint16_t link : S[s].links) {
    // A link is not used as a castle index directly: siro_numb turns it into one, and results that
    // are no castle are skipped.
    const uint16_t n = siro_numb(link);
    if (valid_castle(n) && f(n)) return true;
  }
  return false;
}

// A ready corps of the current province not led by the clan head.
uint8_t standard_corps_test() {
  const uint16_t head = me().head;
  // members[0] is the corps leader, so a corps counts only when someone other than the clan head
  // leads it. The result is already a reason code, and many rules return it as their last step.
  return any_garrison([&](uint16_t, uint16_t k) { return ready(k) && G[k].members[0] != head; }) ? OK : 5;
}
bool any_ready_corps() {
  return any_garrison([](uint16_t, uint16_t k) { return ready(k); });
}

// Another clan still open for negotiation this season.
bool open_clan_exists() {
  for (uint8_t n = 0; n < DAIMYO_MAX; ++n)
    if (n != USR && clan_alive(n) && D[n].diplomacy_mark == 0) return true;
  return false;
}
// The lowest level among the other clans not yet negotiated with, alive or not.
unsigned lowest_open_level() {
  // Starts at the highest level, which is also the answer when no clan is open. Rules 36 and 37
  // therefore ask open_clan_exists() first.
  unsigned lowest = CLAN_LEVEL_COUNT - 1;
  for (uint8_t n = 0; n < DAIMYO_MAX; ++n)
    if (n != USR && D[n].diplomacy_mark == 0) lowest = std::min<unsigned>(lowest, D[n].level);
  return lowest;
}
// The price of a negotiation is two entries of one table added up, one for the player's level and
// one for the other clan's.
uint16_t both_costs(const uint16_t (&t)[CLAN_LEVEL_COUNT], unsigned other) {
  return uint16_t(hiyou(t, level()) + hiyou(t, other));
}
// A clan without an overlord is entered as its own.
bool has_overlord() { return me().overlord != USR; }
// A corps joining the clan needs a free entry of its corps list and a free
// corps record: a list with room may still have every record in use.
bool room_for_a_corps() { return gundan_su(USR) < CLAN_CORPS_MAX && emp_gund(USR) != NONE16; }

// A title of none counts as below every rank.
bool title_at_least(unsigned rank) { return me().title != kNoTitle && me().title >= rank; }

uint8_t rule_12() {
  setd_a_koku(USR);
  const uint32_t soldiers = daim_heisi(USR), ceiling = daim_heisi_max(USR);
  if (cp() < 1) return 1;
  if (money() < 1) return 2;
  if (here().recruits == 0) return 10;
  // Two limits apply: the clan's total must be under its ceiling (39), and then at least one
  // general here must be under BUSYO_HEISI_MAX (3).
  if (soldiers >= ceiling) return 39;
  return any_general([](uint16_t g, uint16_t) { return B[g].soldiers < BUSYO_HEISI_MAX; }) ? OK : 3;
}

uint8_t rule_13() {
  const unsigned l = here().gun_level;
  const TeppoProduct* p = l <= unsigned(GUN_LEVEL_MAX) ? &TEPPO_PRODUCT[l] : nullptr;
  // The digit is written before any refusal, so the command's name shows the current price even
  // when the command is barred. A price that is not a single digit, or a level beyond the table,
  // shows '-'.
  COM_NAME[13][9] = p && p->cp >= 0 && p->cp <= 9 ? char('0' + p->cp) : '-';
  if (l < 2 || !p) return 11;
  // CP and money are asked only while guns_bought is 0. Once the province has bought guns, the
  // command stays open without them, as long as guns are on sale and a general can take some.
  const bool first = here().guns_bought == 0;
  if (first && p->cp >= 0 && cp() < unsigned(p->cp)) return 1;
  // A negative table price is raised to 0 before the cast; cast as it is, it would become a huge
  // unsigned sum.
  if (first && money() < uint32_t(std::max<int>(p->money, 0))) return 2;
  if (here().guns_on_sale == 0) return 12;
  // A general can take guns only while he has more soldiers than guns: 30 soldiers with 30 guns
  // leave no room.
  return any_general([](uint16_t g, uint16_t) { return B[g].soldiers > B[g].guns; }) ? OK : 3;
}

uint8_t rule_16() {
  if (cp() < 1) return 1;
  return any_own_castle([](uint16_t s) { return siro_busyo(s) >= 2; }) ? OK : 13;
}

uint8_t rule_17() {
  if (cp() < 1) return 1;
  return any_general([](uint16_t g, uint16_t) { return B[g].status == 0 && B[g].stipend < 250; }) ? OK : 14;
}

uint8_t rule_18() {
  if (cp() < 1) return 1;
  return any_general([](uint16_t g, uint16_t) { return B[g].status == 0; }) ? OK : 15;
}

uint8_t rule_19() {
  if (cp() < 1) return 1;
  // The submitted flag belongs to the corps, the status and age to the general, so the test needs
  // both arguments.
  return any_general([](uint16_t g, uint16_t k) {
           return !(G[k].flags & GF_SUBMITTED) && B[g].status == 0 && B[g].age >= 45;
         })
             ? OK
             : 16;
}

uint8_t rule_20() {
  if (cp() < 5) return 1;
  if (me().mobil_rate == 100) return 18;
  if (me().reform_step == 0) return 40;
  // Rule 21 reads the same reform_done mark, so once it is set both reforms are refused.
  if (me().reform_done) return 4;
  return OK;
}

uint8_t rule_21() {
  if (cp() < 2) return 1;
  if (me().mobil_rate == 0) return 19;
  if (me().reform_done) return 4;
  return OK;
}

bool castle_manned() {
  // Only the first garrison slot is looked at, so a castle counts as manned exactly when that slot
  // is filled.
  return any_own_castle([](uint16_t s) { return S[s].garrison[0] != NONE16; });
}

uint8_t rule_24() {
  if (cp() < 1) return 1;
  if (!castle_manned()) return 56;
  // The largest unsigned value means that no castle has qualified yet; if it is still there after
  // the walk, nothing can be built (20).
  unsigned cheapest = ~0u;
  any_own_castle([&](uint16_t s) {
    // The lowest price among the castles decides. Level 3 with defence 40 costs 3 + 40 + 10 = 53,
    // so money of 53 passes and 52 gives reason 21.
    if (S[s].level < S[s].level_max && S[s].phase_mark == 0)
      cheapest = std::min(cheapest, unsigned(S[s].level) + S[s].defence + 10);
    return false;
  });
  if (cheapest == ~0u) return 20;
  return money() < cheapest ? 21 : OK;
}

uint8_t rule_25() {
  if (cp() < 1) return 1;
  if (!castle_manned()) return 56;
  unsigned cheapest = ~0u;
  any_own_castle([&](uint16_t s) {
    if (S[s].provisions < 100 && S[s].covert_mark == 0)
      cheapest = std::min(cheapest, unsigned(uint16_t((S[s].defence + S[s].level) * (level() + 1))));
    return false;
  });
  if (cheapest == ~0u) return 22;
  return money() < cheapest ? 23 : OK;
}

uint8_t rule_28() {
  if (cp() < 2) return 1;
  if (money() < 50) return 2;
  if (here().koku_dev_done) return 4;
  if (here().koku >= here().koku_max) return 24;
  if (sihai_ritu(KUNI_CSR0, USR) < 80) return 32;
  return any_ready_corps() ? OK : 5;
}

uint8_t rule_29() {
  if (cp() < 1) return 1;
  // The reason advances as the search gets further: 38 while no castle with room to grow has a
  // ready corps, 25 once one has but the money is short, OK at the first affordable pair.
  uint8_t reason = 38;
  any_own_castle([&](uint16_t s) {
    const SIRO_DATA& c = S[s];
    if (c.phase_mark != 0 || c.town >= c.town_max) return false;
    for (uint16_t k : c.garrison) {
      if (!ready(k)) continue;
      reason = 25;
      const unsigned p5 = 5u * gund_seiji(k);
      // Town 200 and a corps value of 30 give (200 - 150) / 3 = 16. A town below five times the
      // value would wrap around in unsigned arithmetic, hence the comparison; the price is at
      // least 1.
      const unsigned cost = std::max(c.town >= p5 ? (c.town - p5) / 3 : 0u, 1u);
      if (money() >= cost) {
        reason = OK;
        return true;
      }
    }
    return false;
  });
  return reason;
}

uint8_t rule_30() {
  if (cp() < 1) return 1;
  if (money() < 20) return 2;
  if (here().mine_dev_done) return 4;
  // Must come before the next test, since a province with no mine at all has 0 >= 0 and would be
  // reported as fully developed.
  if (here().mine_max == 0) return 26;
  if (here().mine >= here().mine_max) return 27;
  if (sihai_ritu(KUNI_CSR0, USR) < 80) return 32;
  return any_ready_corps() ? OK : 5;
}

uint8_t rule_32() {
  if (cp() < 1) return 1;
  if (money() < hiyou(C32_HIYOU, level())) return 2;
  // 5 stands while no ready corps is found, 28 once one is found whose castle has no link to
  // another castle of the player. The linked castle may lie in another province.
  uint8_t reason = 5;
  any_garrison([&](uint16_t s, uint16_t k) {
    if (!ready(k)) return false;
    reason = 28;
    if (any_link(s, [](uint16_t n) { return S[n].owner == USR; })) {
      reason = OK;
      return true;
    }
    return false;
  });
  return reason;
}

// The clan's vassals not yet negotiated with; their lowest level.
bool open_vassal(unsigned* lowest) {
  bool found = false;
  // Goes through all partners without stopping early, because the lowest level may come last.
  // *lowest is only ever lowered, so the caller sets the starting value; null asks just whether a
  // vassal is open.
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    const uint8_t n = me().partners[i];
    if (!valid_clan(n) || me().partner_kind[i] != PARTNER_VASSAL || D[n].diplomacy_mark != 0) continue;
    found = true;
    if (lowest) *lowest = std::min<unsigned>(*lowest, D[n].level);
  }
  return found;
}

uint8_t rule_33() {
  if (!open_vassal(nullptr)) return 29;
  if (level() < 2) return 6;
  if (cp() < 1) return 1;
  if (!room_for_a_corps()) return 31;
  const uint16_t head = me().head;
  // Follows the clan head to his corps and on to its castle, with NONE16 passed along wherever a
  // step fails. That castle must exist and have its third garrison slot free, otherwise the reason
  // is 45.
  const uint16_t corps = valid_general(head) ? B[head].corps : NONE16;
  const uint16_t castle = valid_corps(corps) ? G[corps].castle : NONE16;
  if (!valid_castle(castle) || S[castle].garrison[2] != NONE16) return 45;
  return standard_corps_test();
}

uint8_t rule_36() {
  if (!open_clan_exists()) return 46;
  if (cp() < 1) return 1;
  // No partner has been chosen at this point, so the lowest level among the open clans stands in
  // for his share of the price.
  if (money() < both_costs(C36_HIYOU, lowest_open_level())) return 2;
  return standard_corps_test();
}

uint8_t rule_37() {
  if (has_overlord()) return 44;
  if (!open_clan_exists()) return 46;
  if (level() < 2) return 6;
  if (cp() < 1) return 1;
  if (money() < both_costs(C37_HIYOU, lowest_open_level())) return 2;
  return standard_corps_test();
}

uint8_t rule_38() {
  if (has_overlord()) return 44;
  if (cp() < 1) return 1;
  if (level() < 3) return 6;
  if (daim_koku(USR) < 1000) return 33;
  unsigned lowest = CLAN_LEVEL_COUNT - 1;
  if (!open_vassal(&lowest)) return 29;
  if (money() < both_costs(C38_HIYOU, lowest)) return 2;
  return standard_corps_test();
}

uint8_t rule_39() {
  bool open = false;
  for (uint8_t n : me().partners)
    if (valid_clan(n) && D[n].diplomacy_mark == 0) open = true;
  // The overlord is looked up apart from the partner list, and being open he is enough on his own.
  // Unlike in rules 36 to 38, the price below depends on the player's level alone.
  if (has_overlord() && valid_clan(me().overlord) && D[me().overlord].diplomacy_mark == 0) open = true;
  if (!open) return 46;
  if (cp() < 2) return 1;
  if (money() < hiyou(C39_HIYOU, level())) return 2;
  return standard_corps_test();
}

uint8_t rule_40() {
  if (cp() < 3) return 1;
  if (level() < 2) return 6;
  bool reach = false;
  if (valid_province(KUNI_CSR0)) {
    const KUNI_DATA& k = K[KUNI_CSR0];
    // This walk takes in the castles of every owner, which any_own_castle would not. A manned
    // castle of another clan in the province is enough; from the player's castles and from empty
    // ones, the castles they link to are searched.
    for (unsigned s = k.castle_first; s <= k.castle_last && valid_castle(s) && !reach; ++s) {
      const bool manned = S[s].garrison[0] != NONE16;
      if (S[s].owner != USR && manned) reach = true;
      else if (S[s].owner == USR || !manned)
        reach = any_link(uint16_t(s), [](uint16_t n) { return S[n].owner != USR && S[n].garrison[0] != NONE16; });
    }
  }
  if (!reach) return 30;
  if (!room_for_a_corps()) return 31;
  const uint16_t head = me().head;
  return any_garrison([&](uint16_t s, uint16_t c) {
           // The third garrison slot must be free in the same castle where the ready corps stands.
           return S[s].garrison[2] == NONE16 && ready(c) && G[c].members[0] != head;
         })
             ? OK
             : 5;
}

uint8_t rule_41() {
  if (cp() < 2) return 1;
  // The price grows with the square of the level: level 3 needs 4 * 4 * 10 = 160. Since money is
  // tested before the level, a clan failing both gets reason 2.
  if (money() < (level() + 1) * (level() + 1) * 10) return 2;
  if (level() < 2) return 6;
  if (sihai_ritu(KUNI_CSR0, USR) < 80) return 32;
  return standard_corps_test();
}

uint8_t rule_42() {
  if (cp() < 1) return 1;
  if (level() < 2) return 6;
  const unsigned prestige = me().prestige;
  // Prestige 25 has title conditions of its own: a title of 38 or more ends the command here, and
  // further down one below 36, or none, requires holding province 33.
  if (prestige == 25 && title_at_least(38)) return 53;
  // The money follows the present prestige and the koku the next step: at 25 they are 25 * 25 * 10
  // = 6250 and 26 * 26 * 10 = 6760.
  if (money() < prestige * prestige * 10) return 2;
  if (daim_koku(USR) < (prestige + 1) * (prestige + 1) * 10) return 33;
  if (prestige == 25 && !title_at_least(36) && kuni_sihai(33) != USR) return 55;
  return standard_corps_test();
}

uint8_t rule_44() {
  return any_own_castle([](uint16_t s) {
           if (S[s].garrison[0] == NONE16) return false;
           // clan_lists is not asked here, so a ready corps in the player's castle counts even if
           // the clan does not list it.
           for (uint16_t k : S[s].garrison)
             if (ready(k)) return true;
           return false;
         })
             ? OK
             : 37;
}

uint8_t rule_48() {
  const unsigned rate = me().mobil_rate;
  // The CP price falls as the rate rises: 60 gives 57 / 18 = 3, 99 gives 1 and 100 gives 0. At
  // rate 0 it is 6, so it always fits the single digit written below. Rates above 117 are caught
  // before the subtraction can wrap.
  const unsigned n = rate <= 117 ? (117 - rate) / 18 : 0;
  COM_NAME[48][9] = n == 0 ? '-' : char('0' + n);
  if (KISETU != 0 && KISETU != 1) return 34;
  if (n > cp()) return 1;
  if (me().mobilised_done) return 4;
  if (rate == 100) return 18;
  return OK;
}

// Commands 52 to 54: a corps next to a castle open to plots.
uint8_t plot_rule(bool needs_garrison) {
  if (cp() < 3) return 1;
  if (money() < (level() + 1) * 20) return 2;
  // 36 means no garrison corps of the clan here, 35 that there are some but none is ready and
  // linked to a castle open to plots.
  uint8_t reason = 36;
  any_garrison([&](uint16_t s, uint16_t k) {
    reason = 35;
    if (!ready(k)) return false;
    const bool target = any_link(s, [&](uint16_t n) {
      return S[n].covert_mark == 0 && S[n].relation == REL_OTHER && (!needs_garrison || S[n].garrison[0] != NONE16);
    });
    if (target) reason = OK;
    return target;
  });
  return reason;
}

// Writes a check's reason; without a player clan every command is refused.
void put(int n, uint8_t (*rule)()) { COM_CHK[n] = valid_clan(USR) ? rule() : 1; }

}  // namespace

void com_check_12() { put(12, rule_12); }
void com_check_13() { put(13, rule_13); }
void com_check_16() { put(16, rule_16); }
void com_check_17() { put(17, rule_17); }
void com_check_18() { put(18, rule_18); }
void com_check_19() { put(19, rule_19); }
void com_check_20() { put(20, rule_20); }
void com_check_21() { put(21, rule_21); }
void com_check_24() { put(24, rule_24); }
void com_check_25() { put(25, rule_25); }
void com_check_28() { put(28, rule_28); }
void com_check_29() { put(29, rule_29); }
void com_check_30() { put(30, rule_30); }
void com_check_32() { put(32, rule_32); }
void com_check_33() { put(33, rule_33); }
void com_check_36() { put(36, rule_36); }
void com_check_37() { put(37, rule_37); }
void com_check_38() { put(38, rule_38); }
void com_check_39() { put(39, rule_39); }
void com_check_40() { put(40, rule_40); }
void com_check_41() { put(41, rule_41); }
void com_check_42() { put(42, rule_42); }
void com_check_44() { put(44, rule_44); }
void com_check_48() { put(48, rule_48); }
// put() takes a plain function pointer, so these lambdas must stay without captures.
void com_check_52() { put(52, [] { return plot_rule(false); }); }
// Copies the result of 52 instead of working it out, so com_check_52 has to run first, as
// check_operations does.
void com_check_53() { COM_CHK[53] = COM_CHK[52]; }
void com_check_54() { put(54, [] { return plot_rule(true); }); }

void check_armament() {
  com_check_12(); com_check_13(); com_check_16(); com_check_17(); com_check_18();
  com_check_19(); com_check_20(); com_check_21(); com_check_24(); com_check_25();
}
void check_policy() {
  com_check_28(); com_check_29(); com_check_30(); com_check_32(); com_check_33(); com_check_36();
  com_check_37(); com_check_38(); com_check_39(); com_check_40(); com_check_41(); com_check_42();
}
void check_operations() {
  com_check_44(); com_check_48(); com_check_52(); com_check_53(); com_check_54();
}
