// Generals entering the game: for the clan they are written for, or at a
// castle of their province; the player is asked whether to take one on, a
// computer clan takes him when it lacks generals or he is outstanding.
#include <algorithm>
#include <cstdio>
#include <string>

#include "season/rule_notice.h"
#include "season/season_rules.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

const uint8_t CHIIKI_TBL2[10][2] = {{0, 4},  {4, 8},  {12, 8}, {20, 4}, {24, 6},
                                    {30, 10}, {40, 7}, {47, 7}, {54, 5}, {59, 9}};

namespace {

constexpr int kThirdSlot = CASTLE_SLOTS - 1;
constexpr uint8_t kShogunParty = 50;  // year of appearance of the exiled shogun's party

// Where an arriving general would take up service: the castle, the clan
// owning it (255 the independents), the free corps record and list entry.
struct Place {
  uint16_t castle = NONE16;
  uint8_t clan = NONE8;
  uint16_t corps = NONE16;
  uint16_t entry = NONE16;  // in the clan's corps list; none for the independents
};

bool third_slot_free(uint16_t castle) { return valid_castle(castle) && S[castle].garrison[kThirdSlot] == NONE16; }

// With the clan he is written for: at its head's castle, or a linked castle of
// the clan, with room in the garrison.
bool place_with_clan(uint8_t clan, Place& at) {
  const uint16_t head_corps = B[D[clan].head].corps;
  if (!valid_corps(head_corps)) return false;
  at.clan = clan;
  at.entry = daim_gund(clan, NONE16);
  at.corps = emp_gund(clan);
  const uint16_t home = G[head_corps].castle;
  if (at.entry == NONE16 || at.corps == NONE16 || !valid_castle(home) || S[home].owner != clan) return false;
  if (third_slot_free(home)) {
    at.castle = home;
    return true;
  }
  for (uint16_t link : S[home].links) {
    const uint16_t c = link == NONE16 ? NONE16 : siro_numb(link);
    if (valid_castle(c) && S[c].owner == clan && third_slot_free(c)) {
      at.castle = c;
      return true;
    }
  }
  return false;
}

// In his province: a castle drawn among its castles, for its owner.
bool place_in_province(const BUSYO_DATA& b, Place& at) {
  const uint8_t q = b.appear_province;
  if (!valid_province(q)) return false;
  const KUNI_DATA& k = K[q];
  if (k.castle_last < k.castle_first || !valid_castle(k.castle_last)) return false;  // a province without castles
  const uint16_t c = uint16_t(k.castle_first + rnd(uint16_t(k.castle_last - k.castle_first)));
  const uint8_t o = S[c].owner;
  at.castle = c;
  at.clan = o;
  if (o == NONE8) {
    if (k.indep_mark == 0) return false;
  } else {
    if (!clan_alive(o)) return false;
    at.entry = daim_gund(o, NONE16);
    if (at.entry == NONE16) return false;
  }
  at.corps = emp_gund(o);
  return at.corps != NONE16 && third_slot_free(c) && b.status == 0;
}

bool is_shogun_party(uint16_t general) {
  for (int i = 1; i <= 4; ++i)
    if (SP_BUSYO[i] == general) return true;
  return false;
}

std::string long_name(uint16_t general) { return ConvertName(busyo_name(general)); }

void arrival_text(char* text, size_t size, const Place& at, uint16_t general) {
  std::snprintf(text, size, "%6s城に%14sが登場しました", rule_notice::field(S[at.castle].name, 6).c_str(),
                long_name(general).c_str());
}

// A computer clan takes him on while it has fewer generals than its troops
// need, or when he is outstanding.
bool computer_takes(uint8_t clan, const BUSYO_DATA& b) {
  const uint32_t n = daim_busyo_su(clan);
  const uint32_t cap = BUSYO_HEISI_MAX ? BUSYO_HEISI_MAX : 1;
  const uint32_t troops = daim_heisi_max(clan);
  if (troops / cap > n) return true;
  const unsigned sum = unsigned(b.war) + b.intel + b.politics;
  const bool good = b.war >= 100 || b.intel >= 100 || b.politics >= 100;
  const bool great = b.war >= 150 || b.intel >= 150 || b.politics >= 150;
  if (3 * troops / cap > 2 * n && good && sum >= 200) return true;
  return great && sum >= 250;
}

void leaves_game(BUSYO_DATA& b) {
  b.soldiers = b.guns = 0;
  b.appear_year = b.appear_province = b.appear_clan = NONE8;
}

void refused_leaves(uint16_t general, const char* how) {
  leaves_game(B[general]);
  char text[160];
  std::snprintf(text, sizeof text, "%12sは、武士を捨て、%sました", busyo_name(general).c_str(), how);
  ConvertName(text);
  rule_notice::show(text, false);
}

// The player said no: the general leaves, or tries again in a later year,
// elsewhere as the age advances.
void refused_by_player(uint16_t general, uint8_t province) {
  BUSYO_DATA& b = B[general];
  if (b.age >= b.vigour) {
    refused_leaves(general, "出家し");
    return;
  }
  if (rnd(100) >= 20) {
    const uint16_t k = rnd(4);
    b.appear_year = uint8_t(std::min<unsigned>(b.appear_year + k + 1u, 254));
    b.age = uint8_t(std::min<unsigned>(b.age + k, 255));
    if (SINKO == 1) {
      const uint8_t region = valid_province(province) ? K[province].region : 0;
      const uint8_t* run = CHIIKI_TBL2[region < 10 ? region : 0];
      uint16_t q = uint16_t(run[0] + rnd(uint16_t(run[1] - 1)));
      if (q == 46) q = 47;
      else if (q == 47) q = 46;
      b.appear_province = uint8_t(q);
      b.appear_clan = NONE8;
    } else if (SINKO >= 2) {
      const uint16_t q = rnd(74);
      b.appear_province = uint8_t(q >= KUNI_MAX ? 33 : q);
      b.appear_clan = NONE8;
    }
    return;
  }
  if (b.war >= b.intel && b.war >= b.politics)
    refused_leaves(general, "シャムに渡り");
  else if (b.intel >= b.politics)
    refused_leaves(general, "軍学者になり");
  else
    refused_leaves(general, "商人になり");
}

// The general takes up service in a new corps of his own at the castle.
void join(uint16_t general, const Place& at) {
  GUNDAN_DATA& g = G[at.corps];
  g.members[0] = general;
  for (int m = 1; m < CORPS_MEMBERS; ++m) g.members[m] = NONE16;
  g.castle = at.castle;
  g.morale = K[siro_to_kuni(at.castle)].quality;
  g.fatigue = 0;
  g.target = NONE16;
  g.flags = 0;
  g.home_clan = NONE8;
  B[general].corps = at.corps;
  if (valid_clan(at.clan))
    D[at.clan].corps[at.entry] = at.corps;
  else
    B[general].stipend = 0;
  S[at.castle].garrison[kThirdSlot] = at.corps;
  siro_gund_sort(at.castle);
  SIRO_DATA& s = S[at.castle];
  if (s.owner == NONE8 && s.garrison[0] >= INDEP_CORPS_FIRST && s.garrison[0] <= INDEP_CORPS_LAST)
    s.band = uint8_t(s.garrison[0] - INDEP_CORPS_FIRST);
  if (rule_screen().castle_redraw) rule_screen().castle_redraw();
}

// Whether the general joins the castle's clan (true) or stays out.
bool decide(uint16_t general, const Place& at) {
  const BUSYO_DATA& b = B[general];
  char text[160];
  if (b.status != 0) {
    std::snprintf(text, sizeof text, "%8s家に世継の%14sが登場しました",
                  ConvertName(family_name(D[at.clan].head)).c_str(), long_name(general).c_str());
    rule_notice::show(text, true);
    return true;
  }
  if (at.clan == NONE8) return true;
  if (at.clan == USR) {
    arrival_text(text, sizeof text, at, general);
    rule_notice::show(text, true);
    char question[320];
    std::snprintf(question, sizeof question, "%s\n%12sを家臣に加えますか？", text, long_name(general).c_str());
    return !rule_screen().ask || rule_screen().ask(question) == 0;
  }
  if (!computer_takes(at.clan, b)) return false;
  arrival_text(text, sizeof text, at, general);
  rule_notice::show(text, true);
  return true;
}

}  // namespace

void phase_160() {
  for (uint16_t i = 0; i < BUSYO_MAX; ++i) {
    const BUSYO_DATA& b = B[i];
    if (b.corps != NONE16 || b.appear_year == NONE8 || NENDO - 1500 < b.appear_year) continue;
    if (rnd(99) >= 25) continue;
    Place at;
    const bool found = clan_alive(b.appear_clan) ? place_with_clan(b.appear_clan, at) : place_in_province(b, at);
    if (!found) continue;
    if (is_shogun_party(i) && b.appear_year != kShogunParty) continue;
    const uint8_t p = siro_to_kuni(at.castle);
    rule_notice::highlight(p);
    const bool joins = decide(i, at);
    if (joins)
      join(i, at);
    else if (at.clan == USR)
      refused_by_player(i, p);
    rule_notice::plain(p);
  }
  rule_notice::clear();
}
