// The slow forces of the season: relations sink towards the middle, temple
// followers rise under a strong clan, independents and young generals without
// service train, and the corps of submitted clans become hereditary retainers.
#include <cstdio>

#include "season/rule_notice.h"
#include "season/season_rules.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

namespace {

constexpr uint8_t kAbilityMax = 200;
constexpr uint8_t kFollowerProvinces[] = {18, 33, 35, 39};
constexpr uint8_t kDormantFollower = 9, kActiveFollower = 2;

// Relations above the top of the age's band sink by one; those in its rising
// part climb by one (none in the last stage).
struct DriftBand {
  uint8_t top, rise_lo, rise_hi;
};
constexpr DriftBand kBands[3] = {{60, 21, 40}, {50, 21, 30}, {40, 1, 0}};

void raise(uint8_t& ability) {
  if (ability < kAbilityMax) ++ability;
}

// Calls f(general) for every member of every garrison corps of the province's castles.
template <class F>
void each_garrison_member(uint8_t province, F f) {
  const KUNI_DATA& k = K[province];
  for (unsigned s = k.castle_first; s <= k.castle_last && valid_castle(s); ++s)
    for (uint16_t c : S[s].garrison) {
      if (!valid_corps(c)) continue;
      for (uint16_t m : G[c].members)
        if (valid_general(m)) f(m);
    }
}

bool strong_clan_holds(uint8_t province) {
  const KUNI_DATA& k = K[province];
  for (unsigned s = k.castle_first; s <= k.castle_last && valid_castle(s); ++s)
    if (valid_clan(S[s].owner) && D[S[s].owner].level >= 3) return true;
  return false;
}

bool nobody_holds(uint8_t province) {
  const KUNI_DATA& k = K[province];
  for (unsigned s = k.castle_first; s <= k.castle_last && valid_castle(s); ++s)
    if (S[s].owner != NONE8) return false;
  return true;
}

}  // namespace

void relation_drift() {
  const DriftBand& band = kBands[SINKO < 2 ? SINKO : 2];
  for (DAIMYO_DATA& d : D)
    for (uint8_t& r : d.relation) {
      if (r > band.top)
        --r;
      else if (r >= band.rise_lo && r <= band.rise_hi)
        ++r;
    }
}

void followers_rise() {
  for (uint8_t p : kFollowerProvinces) {
    if (!strong_clan_holds(p)) continue;
    bool changed = false;
    each_garrison_member(p, [&](uint16_t m) {
      if (B[m].status != kDormantFollower) return;
      B[m].status = kActiveFollower;
      changed = true;
    });
    if (!changed) continue;
    char text[160];
    std::snprintf(text, sizeof text, "%6s国の門徒衆が活動し始めました", rule_notice::field(K[p].name, 7).c_str());
    rule_notice::highlight(p);
    rule_notice::show(text, false);
    rule_notice::plain(p);
    rule_notice::clear();
  }
}

void train_independents() {
  for (uint8_t p = 0; p < KUNI_MAX; ++p) {
    if (!nobody_holds(p)) continue;
    each_garrison_member(p, [](uint16_t m) {
      if (B[m].status != 0) return;
      if (rnd(99) < 20) raise(B[m].war);
      if (rnd(99) < 20) raise(B[m].intel);
      if (rnd(99) < 20) raise(B[m].politics);
    });
  }
}

void grow_unemployed() {
  for (BUSYO_DATA& b : B) {
    if (b.corps != NONE16 || b.appear_year == NONE8 || NENDO - 1500 < b.appear_year) continue;
    if (rnd(100) + b.age + 1 < 70) raise(b.war);
    if (rnd(100) + b.age + 1 < 70) raise(b.intel);
    if (rnd(100) + b.age + 1 < 70) raise(b.politics);
  }
}

void hereditary_retainers() {
  bool shown = false;
  for (uint16_t c = PLAYER_CORPS_FIRST; c <= CLAN_CORPS_LAST; ++c) {
    GUNDAN_DATA& g = G[c];
    if (g.members[0] == NONE16 || !valid_castle(g.castle) || !(g.flags & GF_SUBMITTED)) continue;
    const int n = gund_busyo_su(c);
    if (int(rnd(99)) > 5 - n) continue;
    if (g.members[0] == SP_BUSYO[1]) continue;  // the exiled shogun keeps his own standing
    g.flags &= uint8_t(~GF_SUBMITTED);
    if (S[g.castle].owner != USR) continue;
    const uint8_t p = siro_to_kuni(g.castle);
    const std::string leader = busyo_name(g.members[0]);
    char text[160];
    rule_notice::highlight(p);
    std::snprintf(text, sizeof text, "%12s軍団が、当家の譜代衆になりました", leader.c_str());
    ConvertName(text);
    rule_notice::show(text, true);
    std::snprintf(text, sizeof text, "%12s", leader.c_str());
    ConvertName(text);
    const std::string name = text;
    std::snprintf(text, sizeof text, "以後、%14s軍団は、普通の家臣となります", name.c_str());
    rule_notice::show(text, false);
    rule_notice::plain(p);
    shown = true;
  }
  if (shown) rule_notice::clear();
}
