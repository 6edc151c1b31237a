// The people of a scenario: clan heads and their families, retainers in corps, independent
// bands, the generals of the scripted events, and those still to come.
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

// Fills the record tables with a scenario's people. A Person is a draft: warrior or a raise method
// rolls it, add_general writes it into a general's record, add_corps binds records into a corps
// inside a castle, and arm gives soldiers and guns. raise_clans takes each living clan through
// raise_family, field_corps and arm_clan in that order, since each step reads what the one before
// stored. Bands, fixed roles and waiting generals use the same two writers. fill_models claims
// every record still unwritten, so it has to come last.
uint8_t cap(int v, int hi) { return uint8_t(std::clamp(v, 0, hi)); }

// Abilities: most men middling, a few far above; tier 1 for heads and heirs.
void abilities(Rng& rng, Person& p, int tier) {
  // The tier shifts the whole range instead of raising the floor alone: a war roll of 50 becomes
  // 68 at tier 1 and 86 at tier 2.
  p.war = uint8_t(rng.between(22, 82) + tier * 18);
  p.intel = uint8_t(rng.between(22, 82) + tier * 14);
  p.politics = uint8_t(rng.between(22, 82) + tier * 18);
  const int r = int(rng.below(1000));
  uint8_t* best[3] = {&p.war, &p.intel, &p.politics};
  // One roll decides both gifts: 9 % of men pass this test, and the 2 % with r below 20 pass the
  // next one too. A gift replaces the tiered value, and the second may land on the same ability as
  // the first.
  if (r < 90) *best[rng.below(3)] = uint8_t(rng.between(100, 140));
  if (r < 20) *best[rng.below(3)] = uint8_t(rng.between(140, 175));
}

// Vigour, the age up to which a man is safe from illness: most of the old are still hale.
uint8_t vigour_for(Rng& rng, int age) {
  // The second term follows the man's age, so an old man seldom starts far past his vigour. At 58,
  // rolls of 50 and +5 give 63; at 60, rolls of 50 and -2 give 58, already behind him.
  return uint8_t(std::clamp(std::max(rng.between(46, 74), age + rng.between(-2, 14)), 30, 85));
}

// Reads the finished abilities, so call it again whenever they are rolled anew. Abilities of 60,
// 50 and 44 sum to 154, which gives 4 + 11 = 15.
uint8_t stipend_for(const Person& p) {
  return cap(4 + (p.war + p.intel + p.politics) / 14, 250);
}

}  // namespace

// With NONE16 it takes the next free record outside the reserved range; any other number is used
// as given, with neither check, and overwrites what stood there.
uint16_t Builder::add_general(const Person& p, uint16_t record) {
  if (record == NONE16) {
    while (next_general < BUSYO_MAX &&
           (written[next_general] || (next_general >= roles::kReservedFirst && next_general <= roles::kReservedLast)))
      ++next_general;
    if (next_general >= BUSYO_MAX) throw std::runtime_error("no general record left");
    record = next_general++;
  }
  // Marked for explicit records as well, so the search above steps over them and fill_models
  // leaves them alone.
  written[record] = true;
  BUSYO_DATA& b = B[record];
  std::memset(&b, 0, sizeof b);
  // Exactly six bytes are copied with no terminator, so both names must already be laid out by
  // family_field or given_field.
  std::memcpy(b.family, p.family.data(), 6);
  std::memcpy(b.given, p.given.data(), 6);
  b.age = p.age;
  b.vigour = p.vigour;
  b.war = p.war;
  b.intel = p.intel;
  b.politics = p.politics;
  b.loyalty = p.loyalty;
  // Only status 0 draws a stipend; heads, heirs, monks and the sect's men are stored with 0
  // whatever the draft says.
  b.stipend = p.status == 0 ? p.stipend : 0;
  b.soldiers = p.soldiers;
  b.guns = std::min(p.guns, p.soldiers);
  b.corps = NONE16;
  b.appear_year = p.appear_year;
  b.appear_province = p.province;
  b.appear_clan = p.clan;
  b.status = p.status;
  return record;
}

// For a real clan the head must already be recorded, because one retainer in seven or so borrows
// the family name from the head's record. NONE8 gives a man of no clan, never kin.
Person Builder::warrior(uint8_t clan, int tier) {
  Person p;
  const bool kin = clan != NONE8 && rng.chance(14);
  p.family = kin ? std::string(B[D[clan].head].family, 6) : family_field(names.family());
  p.given = given_field(names.given());
  p.age = uint8_t(rng.between(16, 60));
  p.vigour = vigour_for(rng, p.age);
  abilities(rng, p, tier);
  p.loyalty = uint8_t(rng.between(55, 125));
  p.stipend = stipend_for(p);
  // Years count from 1500. He appeared when he was about 16, and no later than the year before the
  // start: in a 1560 scenario a man of 30 gets 59 - 14 = 45, that is 1545.
  p.appear_year = uint8_t(std::max(0, year - 1501 - std::max(0, p.age - 16)));
  return p;
}

// Takes a free corps record, fills it, places it in the castle and enters it in the clan's list.
// The members must already have records and must not outnumber the places in a corps. A full
// table, castle or list throws, which stops the build.
uint16_t Builder::add_corps(uint8_t clan, uint16_t castle, const std::vector<uint16_t>& members) {
  const uint16_t c = emp_gund(clan);
  if (c == NONE16) throw std::runtime_error("no corps record left");
  GUNDAN_DATA& g = G[c];
  // Morale follows the province where the corps stands, not the clan's home: a quality of 70 gives
  // 62 to 82.
  g.morale = cap(K[siro_to_kuni(castle)].quality + rng.between(-8, 12), 150);
  g.fatigue = 0;
  g.target = NONE16;
  g.flags = 0;
  g.home_clan = NONE8;
  for (size_t i = 0; i < members.size(); ++i) {
    g.members[i] = members[i];
    B[members[i]].corps = c;
  }
  // The corps comes from no castle, hence NONE16 as its origin.
  if (!gundan_move(c, NONE16, castle)) throw std::runtime_error("castle garrison full");
  if (clan != NONE8) {
    auto& list = D[clan].corps;
    auto free = std::find(std::begin(list), std::end(list), NONE16);
    if (free == std::end(list)) throw std::runtime_error("clan corps list full");
    *free = c;
  } else if (S[castle].garrison[0] == c) {
    // An independent corps has no clan list; the castle points to it instead, by its offset from
    // the first independent corps, and only when it holds the first garrison place.
    S[castle].band = uint8_t(c - INDEP_CORPS_FIRST);
  }
  // arm_clan treats member 0 as the leader, so the order left here decides who gets the larger
  // force.
  gund_busyo_sort(c);
  return c;
}

namespace {

// Soldiers by rank and the year's ceiling; guns as far as the year has spread them.
void arm(Rng& rng, BUSYO_DATA& b, int year, bool leader, int lo = 30, int hi = 90) {
  // Soldiers are a percentage of the year's ceiling per man; a leader ignores lo and hi and gets
  // 55 to 100 %.
  const int bhm = heisi_max(year - 1);
  b.soldiers = uint16_t(bhm * (leader ? rng.between(55, 100) : rng.between(lo, hi)) / 100);
  // No guns up to 1548, then 1.2 points a year: 1560 gives 14 %, and the limit of 45 is reached in
  // 1586. The roll below then varies each man's share from half to one and a half times that.
  const int share = std::clamp((year - 1548) * 12 / 10, 0, 45);  // percent of the men with guns
  b.guns = uint16_t(std::min<int>({b.soldiers * share * rng.between(50, 150) / 10000, b.soldiers, 250}));
}

}  // namespace

// Returns only the heirs of age, who can lead corps at once. The boys go into the clan's heir list
// and young_heirs, but not into the result.
std::vector<uint16_t> Builder::raise_family(uint8_t c, const std::string& family) {
  const bool great = house_of[c] != kSmall;
  Person head;
  head.family = family;
  head.given = given_field(names.given());
  head.age = uint8_t(rng.between(22, 58));
  head.vigour = vigour_for(rng, head.age);
  abilities(rng, head, 1);
  head.status = 1;
  head.loyalty = 100;
  head.clan = c;
  head.appear_year = uint8_t(year - 1501 - std::max(0, head.age - 16) / 2);
  D[c].head = add_general(head);
  // The head himself fills place 0 of the heir list, so the real heirs start at slot 1.
  D[c].heirs[0] = D[c].head;

  // Sons and brothers of age, then boys who come of age in the years ahead.
  std::vector<uint16_t> heirs;
  const int present = great ? rng.between(1, 3) : rng.between(0, 1);
  for (int i = 0; i < present; ++i) {
    // Copying the head carries over family, clan, status and loyalty; only what differs is rolled
    // again.
    Person h = head;
    h.given = given_field(names.given());
    // An heir is at least two years younger than the head: a head of 22 has heirs of 16 to 20.
    h.age = uint8_t(rng.between(16, std::max(17, int(head.age) - 2)));
    h.vigour = vigour_for(rng, h.age);
    abilities(rng, h, 1);
    h.appear_year = uint8_t(std::max(0, year - 1501 - (h.age - 16)));
    heirs.push_back(add_general(h));
  }
  int slot = 1;
  for (uint16_t h : heirs) D[c].heirs[slot++] = h;
  const int coming = great ? rng.between(0, 2) : int(rng.below(2));
  for (int i = 0; i < coming && slot < HEIRS_MAX; ++i) {
    Person h = head;
    h.given = given_field(names.boyhood());
    h.age = 14;
    h.vigour = uint8_t(rng.between(55, 74));
    abilities(rng, h, 1);
    h.appear_year = uint8_t(year - 1500 + rng.between(1, 12));
    const uint16_t g = add_general(h);
    D[c].heirs[slot++] = g;
    // The second value is a calendar year, one to three years after the boy appears: with
    // appear_year 65 it falls in 1566 to 1568.
    young_heirs.push_back({g, uint16_t(1500 + h.appear_year + rng.between(1, 3))});
  }
  return heirs;
}

// Needs a count of at least 1 and a castle list that is not empty, ordered by importance, since
// corps 0 with the head goes to the first castle.
void Builder::field_corps(uint8_t c, int count, const std::vector<uint16_t>& castles,
                          const std::vector<uint16_t>& heirs) {
  const bool great = house_of[c] != kSmall;
  // The head leads the first corps, each heir of age the next ones, retainers fill the ranks.
  std::vector<uint16_t> made;
  for (int k = 0; k < count; ++k) {
    std::vector<uint16_t> members;
    if (k == 0) members.push_back(D[c].head);
    if (k >= 1 && size_t(k) <= heirs.size()) members.push_back(heirs[size_t(k - 1)]);
    const int want = great ? rng.between(2, 3) + (rng.chance(20) ? 1 : 0) : rng.between(1, 3);
    while (int(members.size()) < want) members.push_back(add_general(warrior(c, 0)));
    // Corps go round the castles in turn: five corps over three castles stand at 0, 1, 2, 0, 1.
    made.push_back(add_corps(c, castles[size_t(k) % castles.size()], members));
  }
  // Heirs left without a corps of their own ride with the head, or lead one of a single man.
  for (size_t i = size_t(std::max(0, count - 1)); i < heirs.size(); ++i) {
    // The loop starts at the first heir without a corps: with count 2, heir 0 led corps 1, so heir
    // 1 is next. The member count doubles as the index of the first free place.
    const uint16_t n = gund_busyo_su(made[0]);
    if (n < CORPS_MEMBERS) {
      G[made[0]].members[n] = heirs[i];
      B[heirs[i]].corps = made[0];
      gund_busyo_sort(made[0]);
      continue;
    }
    // An empty third garrison place is the sign that a castle can still take a corps.
    auto room = std::find_if(castles.begin(), castles.end(), [](uint16_t s) { return S[s].garrison[2] == NONE16; });
    if (room == castles.end()) throw std::runtime_error("no castle left for an heir's corps");
    add_corps(c, *room, {heirs[i]});
  }
}

// Arms everyone first and scales afterwards, because the clan's ceiling can only be compared with
// the finished total.
void Builder::arm_clan(uint8_t c) {
  std::vector<uint16_t> men;
  uint32_t total = 0;
  for (uint16_t g : D[c].corps) {
    if (g == NONE16) continue;
    for (int m = 0; m < CORPS_MEMBERS; ++m)
      if (G[g].members[m] != NONE16) {
        men.push_back(G[g].members[m]);
        arm(rng, B[men.back()], year, m == 0);
        total += B[men.back()].soldiers;
      }
  }
  // Within the clan's troop ceiling, with a tenth to spare for recruiting.
  const uint32_t ceiling = daim_heisi_max(c) * 9 / 10;
  if (total <= ceiling) return;
  for (uint16_t m : men) {
    BUSYO_DATA& b = B[m];
    // All shrink in proportion: with a ceiling of 900 and a total of 1200, 80 soldiers become 60.
    // Nobody drops below 5.
    b.soldiers = uint16_t(std::max<uint32_t>(5, b.soldiers * ceiling / total));
    // Guns were reckoned from the larger force, so they are capped again.
    b.guns = std::min(b.guns, b.soldiers);
  }
}

void Builder::raise_clans() {
  // The corps the clans field together; enough free records stay for the game's own needs.
  constexpr int kCorpsBudget = 172;
  uint32_t total = 0;
  for (int c = 0; c < DAIMYO_MAX; ++c)
    if (living(c)) total += D[c].koku;

  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) {
    if (!living(c)) continue;
    const bool great = house_of[c] != kSmall;
    // The castles, those of the home province first and the greatest first.
    std::vector<uint16_t> castles;
    for (uint16_t s = 0; s < SIRO_MAX; ++s)
      if (S[s].owner == c) castles.push_back(s);
    // A small clan's home is the province of its lowest-numbered castle, so this must be read
    // before the sort. Every living clan needs at least one castle.
    const uint8_t home = great ? kHouses[c].home : siro_to_kuni(castles.front());
    std::stable_sort(castles.begin(), castles.end(), [&](uint16_t a, uint16_t b) {
      const bool ha = siro_to_kuni(a) == home, hb = siro_to_kuni(b) == home;
      if (ha != hb) return ha;
      return S[a].level_max > S[b].level_max;
    });

    const std::vector<uint16_t> heirs =
        raise_family(c, family_field(great ? std::string(kHouses[c].family) : names.clan_family()));
    D[c].mobil_rate = uint8_t(rng.between(0, 30));
    // The clan's share of the corps budget, at most three to a castle.
    int corps = std::max<int>(1, int((kCorpsBudget * D[c].koku + total / 2) / std::max<uint32_t>(1, total)));
    // The share is rounded to the nearest whole: 300 koku units of 6000 give 8.6, so 9 corps.
    // Three to a castle keeps the round in field_corps within the garrison places.
    corps = std::min<int>({corps, int(castles.size()) * 3, 40});
    field_corps(c, corps, castles, heirs);
    arm_clan(c);
  }
}

// Status 9 makes a temple band with monks' names, status 0 a plain one. Both are armed before
// joining, without a leader's bonus, and pass NONE8 so that add_corps takes its independent
// branch.
void Builder::raise_bands() {
  auto band = [&](uint16_t castle, uint8_t status) {
    std::vector<uint16_t> members;
    const int n = status == 9 ? rng.between(2, 3) : rng.between(1, 2);
    for (int i = 0; i < n; ++i) {
      Person p = warrior(NONE8, 0);
      if (status == 9) p.given = given_field(names.monk());
      p.status = status;
      p.stipend = 0;
      p.loyalty = uint8_t(rng.between(50, 90));
      const uint16_t g = add_general(p);
      arm(rng, B[g], year, false, 40, 80);
      members.push_back(g);
    }
    add_corps(NONE8, castle, members);
    K[siro_to_kuni(castle)].indep_mark = 1;
  };
  for (uint16_t s : band_castles) band(s, 0);
  for (uint16_t s : temple_castles) band(s, 9);
}

void Builder::raise_roles() {
  // The year before the start, counted from 1500, so these men count as having already appeared.
  const uint8_t now = uint8_t(year - 1501);
  Person abbot;
  abbot.family = family_field("白蓮");
  abbot.given = given_field("宗円");
  abbot.age = 48;
  abbot.vigour = 70;
  abbot.war = 64, abbot.intel = 118, abbot.politics = 126, abbot.loyalty = 100;
  abbot.status = 2;
  abbot.appear_year = now;
  add_general(abbot, roles::kSectLeader);
  SP_BUSYO[0] = roles::kSectLeader;

  for (uint16_t i = 0; i < roles::kIkkiCount; ++i) {
    Person p;
    // The shared name is twelve bytes, six of family and then six of given name, already laid out
    // for the record.
    p.family = std::string(roles::kIkkiName, 6);
    p.given = std::string(roles::kIkkiName + 6, 6);
    p.age = 40;
    p.vigour = 60;
    p.war = uint8_t(rng.between(45, 85)), p.intel = uint8_t(rng.between(20, 60)), p.politics = uint8_t(rng.between(10, 40));
    p.loyalty = 100;
    p.status = 2;
    p.appear_year = now;
    add_general(p, uint16_t(roles::kIkkiFirst + i));
  }

  // The shogun's party waits while the shogun house stands or has newly fallen.
  if (year < 1590) {
    Person shogun;
    shogun.family = family_field(kHouses[roles::kShogunHouse].family);
    shogun.given = given_field(names.given());
    shogun.age = uint8_t(rng.between(18, 26));
    shogun.vigour = 72;
    shogun.war = 38, shogun.intel = 84, shogun.politics = 92, shogun.loyalty = 100, shogun.stipend = 0;
    // A fixed 1560, whatever year the scenario starts.
    shogun.appear_year = 60;
    add_general(shogun, roles::kShogun);
    SP_BUSYO[1] = roles::kShogun;
    for (int i = 0; i < 3; ++i) {
      Person p = warrior(NONE8, 1);
      p.appear_year = 60;
      p.loyalty = 120;
      p.soldiers = uint16_t(heisi_max(year - 1) / 2);
      // SP_BUSYO holds the abbot at 0, the shogun at 1 and his companions at 2 to 4.
      SP_BUSYO[2 + i] = add_general(p, roles::kShogunCompanions[i]);
    }
    ZEMBOLA = roles::kShogunHouse;
  }
}

void Builder::raise_waiting() {
  const uint8_t now = uint8_t(year - 1501);
  // A house that fell keeps one heir, who may raise its banner again.
  for (uint8_t h : plan.fallen) {
    Person p;
    p.family = family_field(kHouses[h].family);
    p.given = given_field(names.given());
    p.age = uint8_t(rng.between(16, 30));
    p.vigour = vigour_for(rng, p.age);
    abilities(rng, p, 1);
    p.status = 1;
    p.loyalty = 100;
    p.clan = h;
    p.appear_year = now;
    // Only the heir list and the first aim are filled; this method sets no head for the fallen
    // house.
    D[h].heirs[0] = add_general(p);
    D[h].aims[0] = kHouses[h].home;
  }
  // Generals still to come: for a province, for a great house, and a few already wandering.
  const int count = rng.between(50, 72);
  std::vector<uint8_t> houses;
  for (int c = 0; c < kHouseCount; ++c)
    if (living(c)) houses.push_back(uint8_t(c));
  for (int i = 0; i < count; ++i) {
    Person p = warrior(NONE8, 0);
    // The second roll overwrites the first, so the stipend from warrior no longer fits and is
    // worked out again below, as vigour is for the new age.
    if (rng.chance(20)) abilities(rng, p, 2);
    p.age = uint8_t(rng.between(16, 26));
    p.vigour = vigour_for(rng, p.age);
    p.stipend = stipend_for(p);
    p.soldiers = uint16_t(heisi_max(year - 1) / 2);
    const int kind = int(rng.below(100));
    // Of a hundred, 12 are already wandering, 24 wait for a living great house and 64 for a
    // province. With no great house living, those 24 go to provinces too.
    if (kind < 12) {
      p.appear_year = now;
      p.province = uint8_t(rng.below(KUNI_MAX));
    } else {
      p.appear_year = uint8_t(std::min(254, year - 1500 + rng.between(1, 26)));
      if (kind < 36 && !houses.empty())
        p.clan = houses[rng.below(uint32_t(houses.size()))];
      else
        p.province = uint8_t(rng.below(KUNI_MAX));
    }
    add_general(p);
  }
}

// Gives each leftover record, reserved ones included, a plausible warrior whose appear_year of
// NONE8 marks him as not due; the report counts him neither as serving nor as to come.
void Builder::fill_models() {
  for (int g = 0; g < BUSYO_MAX; ++g) {
    if (written[size_t(g)]) continue;
    Person p = warrior(NONE8, 0);
    p.appear_year = NONE8;
    add_general(p, uint16_t(g));
  }
}

}  // namespace content::scenario
