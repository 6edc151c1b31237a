// The role sheet's check: each rule of the sheet against the live world.
#include "scenario/roles.h"

#include <algorithm>
#include <cstring>

#include "world/queries.h"
#include "world/tables.h"

namespace content::roles {

// Compares the live world with the indices and limits the role sheet fixes, and turns each broken
// expectation into a line of text. check_roles() sends four passes through one Report into a
// single vector, so a failed rule does not stop those after it. The world must be fully built
// first, since the passes follow links between clans, corps, generals and castles. era_on() is
// also called when the builder sets the opening date, so the builder and the check share one
// calendar rule.
EraDate era_on(int year, int season) {
  int era = 0, first = 1492;
  // The changes must stand in date order, because the walk stops at the first one not yet reached.
  // The year counts from 1: if no change has been reached by 1495, the result is era 0, year 4
  // (1495 - 1492 + 1).
  while (era < 15 && (year > kEraChange[era].year || (year == kEraChange[era].year && season >= kEraChange[era].season))) {
    first = kEraChange[era].year;
    ++era;
  }
  return {uint8_t(era), uint8_t(year - first + 1)};
}

namespace {

// Callers build the message before the call even when the rule holds, so every index used in a
// message must be valid in either case.
struct Report {
  std::vector<std::string>& out;
  void operator()(bool ok, const std::string& what) {
    if (!ok) out.push_back(what);
  }
};

std::string n(unsigned v) { return std::to_string(v); }

// The 12 bytes of family and given name, none of them NUL, and the NUL after them.
bool named(const BUSYO_DATA& b) {
  // Reads across both name fields as one run, which relies on them being the first 12 bytes of the
  // record.
  const auto* bytes = reinterpret_cast<const char*>(&b);
  return std::memchr(bytes, 0, 12) == nullptr && b.name_end == 0;
}

bool out_of_clans(const BUSYO_DATA& b) {
  return b.corps == NONE16 && b.appear_clan == NONE8 && b.appear_province == NONE8;
}

// Castles of a province held by a dormant temple band: independents led by status 9 only.
bool has_temple_band(uint8_t p) {
  for (unsigned s = K[p].castle_first; s <= K[p].castle_last; ++s) {
    const uint16_t c = S[s].garrison[0];
    // Only the first garrison slot is looked at, and the NONE16 test must come before the corps is
    // used as an index.
    if (S[s].owner != NONE8 || c == NONE16) continue;
    bool all = true;
    for (uint16_t m : G[c].members)
      if (m != NONE16 && B[m].status != 9) all = false;
    if (all) return true;
  }
  return false;
}

void check_places(Report& f) {
  // A region is a run of consecutive provinces: first 10 and count 4 cover 10 to 13.
  for (int r = 0; r < 10; ++r)
    for (int p = kRegions[r].first; p < kRegions[r].first + kRegions[r].count; ++p)
      f(K[p].region == r, "province " + n(p) + " not in region " + n(r));
  f(K[kCapital].castle_last >= K[kCapital].castle_first, "the capital holds no castle");
  // NENDO is the year before play starts, so a scenario opening in spring 1585 has 1584 here and
  // still needs its bands.
  if (NENDO < 1585)
    for (uint8_t p : kFollowers) f(has_temple_band(p), "no dormant temple band in province " + n(p));
  for (int p = 0; p < KUNI_MAX; ++p) {
    const KUNI_DATA& k = K[p];
    f(k.koku <= k.koku_max && k.koku_max <= 999, "province " + n(p) + " kokudaka out of range");
    f(k.mine <= k.mine_max, "province " + n(p) + " mine above its maximum");
    f(k.sentiment >= 1 && k.sentiment <= 100 && k.harvest == 100, "province " + n(p) + " sentiment or harvest");
    f(k.quality <= 150, "province " + n(p) + " troop quality above 150");
    f(k.gun_level == 0 || NENDO >= 1550, "province " + n(p) + " makes guns before 1550");
    // An arrival year of 0 means the region has no such rule; otherwise every province in it needs
    // gun level 1 or more from that year on.
    const uint16_t arrival = kGunArrival[k.region];
    f(arrival == 0 || NENDO < arrival || k.gun_level >= 1, "province " + n(p) + " has no guns after their arrival");
  }
  for (int c = 0; c < SIRO_MAX; ++c)
    f(S[c].picture < kCastlePictures && S[c].level <= S[c].level_max && S[c].level_max <= 50,
      "castle " + n(c) + " picture or level out of range");
  f(NENDO < 1568 || K[kGunPort].gun_level >= 5, "the gunsmiths' port makes too few guns");
  f(NENDO < 1570 || K[kGunTown].gun_level >= 5, "the gunsmiths' town makes too few guns");
}

void check_generals(Report& f) {
  for (uint16_t g = 0; g < kModelRecords; ++g) {
    const BUSYO_DATA& b = B[g];
    f(named(b), "general " + n(g) + " has no full name");
    // Reserved records must still have a full name but may hold other statuses, such as the 2
    // demanded below of the sect leader and the uprising leaders.
    const bool special = g >= kReservedFirst && g <= kReservedLast;
    f(special || b.status <= 1 || b.status == 9, "general " + n(g) + " of status " + n(b.status));
  }
  for (uint16_t g = 0; g < BUSYO_MAX; ++g) {
    const BUSYO_DATA& b = B[g];
    if (b.corps == NONE16) continue;
    // appear_year counts from 1500: with NENDO at 1559, a serving general may hold at most 59.
    f(b.appear_year != NONE8 && b.appear_year <= NENDO - 1500, "general " + n(g) + " serves before his year");
    f(b.soldiers <= BUSYO_HEISI_MAX, "general " + n(g) + " leads more than a general may");
    // Applies only to a status-0 general whose corps sits in a castle without an owner; any other
    // general passes.
    f(b.status != 0 || S[G[b.corps].castle].owner != NONE8 || b.stipend == 0,
      "independent general " + n(g) + " draws a stipend");
  }
  f(SP_BUSYO[0] == kSectLeader, "the sect leader is not SP_BUSYO entry 0");
  const BUSYO_DATA& abbot = B[kSectLeader];
  f(abbot.status == 2 && out_of_clans(abbot) && abbot.appear_year <= NENDO - 1500,
    "the sect leader is not a present status-2 general outside every clan");
  for (uint16_t g = kIkkiFirst; g < kIkkiFirst + kIkkiCount; ++g)
    f(std::memcmp(B[g].family, kIkkiName, 12) == 0 && B[g].status == 2 && out_of_clans(B[g]),
      "uprising leader " + n(g) + " is not a status-2 general named for the uprisings");
  // Without a shogun house the four party entries must be empty, and the return skips the rules
  // that expect real generals there.
  if (ZEMBOLA == NONE8) {
    for (int i = 1; i < 5; ++i) f(SP_BUSYO[i] == NONE16, "the shogun's party stands without a shogun house");
    return;
  }
  f(ZEMBOLA == kShogunHouse, "the shogun house is clan " + n(ZEMBOLA));
  f(SP_BUSYO[1] == kShogun, "the shogun is not SP_BUSYO entry 1");
  for (int i = 0; i < 3; ++i) f(SP_BUSYO[2 + i] == kShogunCompanions[i], "shogun's companion out of place");
  for (int i = 1; i < 5; ++i) {
    // An empty or out-of-range entry falls back to general 0 to keep the read inside the table;
    // the comparisons above have already reported the wrong index.
    const BUSYO_DATA& b = B[SP_BUSYO[i] < BUSYO_MAX ? SP_BUSYO[i] : 0];
    f(b.appear_year == 60 && b.status == 0 && out_of_clans(b), "member " + n(i) + " of the shogun's party not waiting");
  }
}

void check_clans(Report& f) {
  uint32_t country = 0;
  for (const KUNI_DATA& k : K) country += k.koku;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    const DAIMYO_DATA& d = D[c];
    // Fallen clans are included, so every pair needs equal values both ways. An unequal pair is
    // reported twice, once from each side.
    for (uint8_t o = 0; o < DAIMYO_MAX; ++o)
      f(d.relation[o] >= 1 && d.relation[o] <= 100 && d.relation[o] == D[o].relation[c],
        "relation of clans " + n(c) + " and " + n(o));
    if (d.head == NONE16) {
      f(std::all_of(std::begin(S), std::end(S), [c](const SIRO_DATA& s) { return s.owner != c; }),
        "fallen clan " + n(c) + " holds a castle");
      // The rules below index the general table with the head, so a fallen clan must leave here.
      continue;
    }
    const BUSYO_DATA& head = B[d.head];
    f(head.status == 1 && d.heirs[0] == d.head, "clan " + n(c) + ": head not first of the family");
    // The order matters: the corps is known to exist before its members and castle are read.
    f(head.corps != NONE16 && G[head.corps].members[0] == d.head && S[G[head.corps].castle].owner == c,
      "clan " + n(c) + ": head does not lead a corps in his own castle");
    // The head needs no appear_clan of his own, but every other heir must be marked to appear in
    // this clan.
    for (uint16_t h : d.heirs)
      f(h == NONE16 || (B[h].status == 1 && (h == d.head || B[h].appear_clan == c)),
        "clan " + n(c) + ": heir " + n(h) + " not of the family");
    for (uint16_t g : d.corps) f(g == NONE16 || (g >= CLAN_CORPS_FIRST && g <= CLAN_CORPS_LAST), "clan corps out of range");
    // With 20000 koku in the whole country, a clan may hold 5000 at most.
    f(d.koku * 4 <= country, "clan " + n(c) + " holds over a quarter of the country");
    f(daim_heisi(c) <= daim_heisi_max(c), "clan " + n(c) + " above its troop ceiling");
    f(d.prestige <= 25 && (d.title == NONE8 || (d.title <= 38 && kani_level(d.title) <= d.prestige)),
      "clan " + n(c) + ": court title beyond its prestige");
    f(d.title == NONE8 || d.title < 36 || sihai_ritu(kCapital, c) > 0, "clan " + n(c) + ": high title away from the capital");
    f(d.aims[0] != NONE8 && sihai_ritu(d.aims[0], c) > 0, "clan " + n(c) + ": home province not its own");
    for (int i = 0; i < PARTNERS_MAX; ++i) {
      const uint8_t p = d.partners[i];
      if (p == NONE8) continue;
      f(D[p].head != NONE16, "clan " + n(c) + " bound to a fallen clan");
      // An alliance is listed by both sides. A vassal is listed only by its liege and points back
      // through overlord, so finding the liege among the vassal's partners is an error.
      if (d.partner_kind[i] == PARTNER_ALLY)
        f(daimyo_domei(p, c) != NONE16 && D[p].partner_kind[daimyo_domei(p, c)] == PARTNER_ALLY,
          "alliance of " + n(c) + " and " + n(p) + " one-sided");
      else
        f(D[p].overlord == c && daimyo_domei(p, c) == NONE16, "vassal " + n(p) + " of " + n(c) + " out of step");
    }
    // A clan that is its own overlord serves nobody; any other overlord must have it among its
    // partners.
    f(d.overlord == c || daimyo_domei(d.overlord, c) != NONE16, "clan " + n(c) + ": overlord does not list it");
  }
  for (uint16_t g = PLAYER_CORPS_FIRST; g <= PLAYER_CORPS_LAST; ++g)
    f(G[g].members[0] == NONE16, "corps " + n(g) + " of the player's range in use");
}

void check_state(Report& f) {
  f(PHASE == 6 && USR == NONE8 && KISETU == 3, "the scenario does not open with the season update");
  const EraDate era = era_on(NENDO, KISETU);
  f(NENGO == era.era && NENGO_NENDO == era.year, "era out of step with the year");
  // The ceiling rises by 5 a year: 100 up to 1540, 195 in 1559, and 500 from 1620 on.
  f(BUSYO_HEISI_MAX == std::clamp(100 + 5 * (NENDO - 1540), 100, 500), "soldier ceiling out of step with the year");
  f(NENDO_END > NENDO + 1, "the scenario ends before it starts");
  f(NENDO >= kFirstYear && NENDO_END <= kLastYear + 1, "the scenario's years lie outside the calendar");
  for (const RB_NAM_DATA& r : RB_NAM) {
    if (r.general == NONE16) continue;
    // The old name must still match the general's current one and the new name must differ, or the
    // entry would change nothing.
    f(std::memcmp(r.old_name, B[r.general].family, 12) == 0 && r.old_name[12] == 0 &&
          std::memcmp(r.old_name, r.new_name, 12) != 0,
      "renaming of general " + n(r.general) + " can never happen");
  }
  for (const RS_NAM_DATA& r : RS_NAM) {
    if (r.castle == NONE16) continue;
    f(std::memcmp(r.name, S[r.castle].name, 6) != 0 && r.level_floor <= 50 && r.year > NENDO,
      "rebuilding of castle " + n(r.castle) + " can never happen");
  }
}

}  // namespace

std::vector<std::string> check_roles() {
  std::vector<std::string> out;
  Report f{out};
  check_places(f);
  check_generals(f);
  check_clans(f);
  check_state(f);
  return out;
}

}  // namespace content::roles
