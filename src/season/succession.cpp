// Clan levels from the land held, the succession of clan heads and the fall
// of a clan left with neither generals nor castles.
#include <algorithm>
#include <cstdio>
#include <string>

#include "season/clan_services.h"
#include "season/rule_notice.h"
#include "season/season_flow.h"
#include "season/season_rules.h"
#include "season/season_show.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

constexpr int kGoodMusic = 12;
constexpr uint8_t kCapitalProvince = 33;
constexpr uint8_t kStipendMax = 250, kLoyaltyMax = 200, kRelationMax = 100;
constexpr uint8_t kRegentTitles = 39;  // titles from here on survive any successor

// Calls f(general) for every member of every corps of the clan's list.
template <class F>
void each_member(uint8_t clan, F f) {
  for (uint16_t c : D[clan].corps) {
    if (!valid_corps(c)) continue;
    for (uint16_t m : G[c].members)
      if (valid_general(m)) f(m);
  }
}

std::string clan_name(uint8_t clan) { return family_name(D[clan].head); }

// The new level of the clan; `largest` is the clan of the greatest kokudaka.
uint8_t level_for(uint8_t clan, uint8_t largest) {
  uint8_t level = D[clan].level;
  const unsigned koku = D[clan].koku;
  if (level == 0)
    for (uint8_t p = 0; p < KUNI_MAX; ++p)
      if (sihai_ritu(p, clan) >= 50) {
        level = 1;
        break;
      }
  if (level < 2) {
    int held = 0;
    for (uint8_t p = 0; p < KUNI_MAX && held < 2; ++p) {
      const uint8_t share = sihai_ritu(p, clan);
      if (share == 100)
        held = 2;
      else if (share > 0)
        ++held;
    }
    if (held >= 2) level = 2;
  }
  if (koku >= 1000) level = 3;
  if (level >= 4 && koku < 1000) level = 3;
  if (koku >= 5000 && clan == largest) level = 4;
  if (koku >= 10000 && clan == largest && sihai_ritu(kCapitalProvince, clan) >= 80) level = 5;
  return level;
}

void announce_level(uint8_t clan) {
  const bool player = clan == USR;
  char text[160];
  std::snprintf(text, sizeof text, "%6s家は、［%8s］レベルになりました", clan_name(clan).c_str(),
                LEVEL_TBL[std::min<unsigned>(D[clan].level, 5)]);
  ConvertName(text);
  season_show::colour(clan, season_show::kByControl);
  if (player) season_show::music(kGoodMusic);
  else season_show::effect(KOUSHIN_EFFECT);
  season_show::message(text);
  season_show::wait(NOTICE_WAIT);
  season_show::colour(clan, season_show::kPlain);
  rule_notice::clear();
}

// A man who heads another house cannot succeed here (unless `heads_too`): a
// corps that submitted in battle may have brought him into the clan's service.
bool may_succeed(uint8_t clan, uint16_t general, bool heads_too) {
  return valid_general(general) && (heads_too || !heads_other_clan(clan, general));
}

// The general of the greatest merit in the clan's corps (only those not of a
// submitted clan, unless `submitted_too`); the first member starts the search.
uint16_t best_by_merit(uint8_t clan, bool submitted_too, bool heads_too) {
  uint16_t best = NONE16, best_merit = 0;
  for (uint16_t c : D[clan].corps) {
    if (!valid_corps(c) || (!submitted_too && (G[c].flags & GF_SUBMITTED))) continue;
    for (uint16_t m : G[c].members) {
      if (!may_succeed(clan, m, heads_too)) continue;
      const uint16_t merit = busyo_merit(m);
      if (best == NONE16 || merit > best_merit) {
        best = m;
        best_merit = merit;
      }
    }
  }
  return best;
}

// The first heir serving in the clan, else its ablest general outside the
// submitted corps, else its ablest general (whose corps then loses its mark
// when `clear_mark`).
uint16_t successor(uint8_t clan, bool heads_too, bool clear_mark) {
  if (!valid_clan(clan)) return NONE16;
  for (uint16_t h : D[clan].heirs)
    if (may_succeed(clan, h, heads_too) && clan_lists(clan, B[h].corps)) return h;
  const uint16_t b = best_by_merit(clan, false, heads_too);
  if (b != NONE16) return b;
  const uint16_t any = best_by_merit(clan, true, heads_too);
  if (any != NONE16 && clear_mark) G[B[any].corps].flags &= uint8_t(~GF_SUBMITTED);
  return any;
}

void clear_partner(uint8_t clan, uint16_t slot) {
  if (slot >= PARTNERS_MAX) return;
  D[clan].partners[slot] = NONE8;
  D[clan].partner_kind[slot] = NONE8;
}

// The years a successor is short of 20, each of which costs loyalty and relations.
unsigned youth(const BUSYO_DATA& b) { return b.age < 20 ? 20u - b.age : 0u; }

// The successor b takes the house of clan i from the head a: who heads it and
// who is family, their corps' order, the retainers' loyalty, the clan's
// prestige and title. Done at the clan's turn, as the clans after it choose by
// who heads and who is family.
void hand_over(uint8_t i, uint16_t a, uint16_t b) {
  const bool a_heir = yotugi_no(i, a) != NONE16;
  const bool b_heir = yotugi_no(i, b) != NONE16;
  BUSYO_DATA& nb = B[b];
  if (!a_heir) B[a].status = 0;
  make_head(i, b);
  nb.status = 1;
  gund_busyo_sort(nb.corps);
  gund_busyo_sort(B[a].corps);

  const unsigned young = youth(nb);
  const unsigned bonus = nb.war / 10u + nb.intel / 10u + 2u * (nb.politics / 10u);
  const unsigned loss = 30 + 5 * young + (b_heir ? 0 : 20);
  each_member(i, [&](uint16_t m) {
    if (B[m].status != 0) return;
    unsigned l = std::min(B[m].loyalty + bonus, 250u);
    l = l <= loss ? 0 : l - loss;
    B[m].loyalty = uint8_t(std::min<unsigned>(l, kLoyaltyMax));
  });

  uint8_t& prestige = D[i].prestige;
  if (b_heir) {
    if (!a_heir) {
      if (prestige < 15) ++prestige;
    } else if (prestige > 5) {
      --prestige;
    }
  } else if (prestige > 5) {
    prestige = uint8_t(prestige - 2);
  } else if (prestige > 1) {
    --prestige;
  }
  if (!b_heir && D[i].title < kRegentTitles) D[i].title = NONE8;
}

// What a clan's turn in the pass brings about: nothing (no head), its head
// succeeded, or its fall (no successor).
struct Turn {
  uint16_t head = NONE16, successor = NONE16;
};

// The fall of the house whose last head was `head`, told.
void tell_fall(uint16_t head) {
  char text[160];
  std::snprintf(text, sizeof text, "%6s家は、滅亡しました", family_name(head).c_str());
  ConvertName(text);
  rule_notice::show(text, true);
}

// The succession told over the map coloured by the clan's control, and the draw
// of the clan's ambitions made as it is shown.
void tell_succession_and_draw_ambitions(uint8_t i, const Turn& t) {
  char text[160];
  std::snprintf(text, sizeof text, "%8s家は、%14sが継ぎました", ConvertName(family_name(t.head)).c_str(),
                ConvertName(busyo_name(t.successor)).c_str());
  season_show::colour(i, season_show::kByControl);
  yabou_change(i);
  rule_notice::show(text, true);
  season_show::colour(i, season_show::kPlain);
}

// The clan's relations with every clan, both ways, moved by its new head's
// qualities; a later succession may move them again (each kept within 1..100,
// so the order of the clans shows).
void move_relations(uint8_t i, uint16_t successor) {
  const BUSYO_DATA& nb = B[successor];
  const unsigned gain = 2u * (nb.politics / 10u);
  const unsigned cost = nb.war / 10u + nb.intel / 10u + youth(nb);
  for (int k = 0; k < DAIMYO_MAX; ++k) {
    const unsigned r = D[i].relation[k] + gain;
    const uint8_t v = uint8_t(r > cost ? std::min<unsigned>(r - cost, kRelationMax) : 1);
    D[i].relation[k] = v;
    D[k].relation[i] = v;
  }
}

// Whether the successor the clan would take, were heads of other houses let in,
// heads a house that comes after it in the pass over the clans.
bool awaits_later_house(uint8_t i) {
  if (!valid_general(D[i].head)) return false;
  const uint16_t first = successor(i, true, false);
  if (first == NONE16 || first == D[i].head) return false;
  for (int k = i + 1; k < DAIMYO_MAX; ++k)
    if (D[k].head == first) return true;
  return false;
}

// The clan's head is succeeded when he is due to be, or the clan falls. Who
// heads it is settled at once, for the choices of the clans after it.
Turn succeed(uint8_t i) {
  const uint16_t a = D[i].head;
  if (!valid_general(a)) return {};
  const uint16_t b = find_successor(i, true);
  if (b == a) {
    // A head whose record was taken over by a retainer's successor is made
    // family again, or he would draw a stipend and could rebel.
    if (B[a].status == 0) B[a].status = 1;
    return {};
  }
  if (b != NONE16) {
    const bool due = B[a].status == 0 || yotugi_no(i, b) < yotugi_no(i, a) || !clan_lists(i, B[a].corps);
    if (!due) return {};
    hand_over(i, a, b);
    return {a, b};
  }
  // A clan served only by the head of another house waits, as one that keeps
  // castles does.
  bool served = false;
  each_member(i, [&](uint16_t) { served = true; });
  if (all_daim_siro(i) != 0 || served) return {};
  fall_of_clan(i);
  return {a, NONE16};
}

}  // namespace

void clan_levels() {
  uint8_t largest = NONE8;
  const ClanKoku koku = daim_koku_all();
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (!clan_alive(c)) continue;
    D[c].koku = koku[c];
    if (largest == NONE8 || D[c].koku > D[largest].koku) largest = c;
  }
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (!clan_alive(c)) continue;
    const uint8_t level = level_for(c, largest);
    if (level == D[c].level) continue;
    D[c].level = level;
    announce_level(c);
    each_member(c, [&](uint16_t m) {
      if (B[m].status != 0) return;
      B[m].stipend = uint8_t(std::min<unsigned>(B[m].stipend + 5u * level, kStipendMax));
      B[m].loyalty = uint8_t(std::min<unsigned>(B[m].loyalty + 10u, kLoyaltyMax));
    });
    if (c == USR) season_show::music(KOUSHIN_MUSIC);
  }
  if (rule_screen().disp_daimyo_wind) rule_screen().disp_daimyo_wind();
}

uint16_t find_successor(uint8_t clan, bool clear_mark) { return successor(clan, false, clear_mark); }

void fall_of_clan(uint8_t i) {
  if (!valid_clan(i)) return;
  DAIMYO_DATA& d = D[i];
  d.head = NONE16;
  for (int j = 0; j < PARTNERS_MAX; ++j) {
    const uint8_t c = d.partners[j];
    if (!valid_clan(c)) continue;
    if (d.partner_kind[j] == PARTNER_ALLY) {
      clear_partner(c, daimyo_domei(c, i));
    } else if (d.partner_kind[j] == PARTNER_VASSAL) {
      D[c].overlord = c;
    }
    clear_partner(i, uint16_t(j));
  }
  const uint8_t o = d.overlord;
  if (o != i && valid_clan(o)) clear_partner(o, daimyo_domei(o, i));
  d.overlord = i;
}

void succession() {
  // The heads first, clan by clan. A clan whose first choice heads a house later
  // in the pass is settled once the pass is over, from the last (each waits only
  // on houses after it, settled by then): that house may let him go this season.
  Turn turns[DAIMYO_MAX];
  uint8_t later[DAIMYO_MAX];
  int waiting = 0;
  for (uint8_t i = 0; i < DAIMYO_MAX; ++i) {
    if (awaits_later_house(i))
      later[waiting++] = i;
    else
      turns[i] = succeed(i);
  }
  while (waiting > 0) {
    const uint8_t i = later[--waiting];
    turns[i] = succeed(i);
  }
  // Then every succession and fall is told in the order of the clans, each
  // succession drawing its ambitions and moving its relations as it is told.
  for (uint8_t i = 0; i < DAIMYO_MAX; ++i) {
    const Turn& t = turns[i];
    if (!valid_general(t.head)) continue;
    if (t.successor == NONE16) {
      tell_fall(t.head);
      continue;
    }
    tell_succession_and_draw_ambitions(i, t);
    move_relations(i, t.successor);
  }
  rule_notice::clear();
}
