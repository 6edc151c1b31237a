// The role sheet's check catches each way a scenario could fail the rules that read a fixed
// index: one fault at a time, made in a freshly built scenario.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenario/roles.h"
#include "scenario/scenarios.h"
#include "world/queries.h"
#include "world/tables.h"

using namespace content;

namespace {

// Every finding ends in a newline, so a clean check gives exactly "", and a single search covers
// all findings at once.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Returns the lowest-numbered living clan with an ally in one of its partner slots, or NONE8. The
// one-sided alliance fault uses the result as an index straight away, so the scenario built there
// must hold an alliance.
uint8_t first_allied_clan() {
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c)
    for (int i = 0; i < PARTNERS_MAX; ++i)
      if (clan_alive(c) && D[c].partners[i] != NONE8 && D[c].partner_kind[i] == PARTNER_ALLY) return c;
  return NONE8;
}

// Looks through the province's castles, castle_last included, for one without an owner whose first
// garrison corps is led by a general of status 9. The garrison is compared with NONE16 before it
// serves as an index into G. NONE16 means the province has no such band.
uint16_t temple_general(uint8_t province) {
  for (unsigned s = K[province].castle_first; s <= K[province].castle_last; ++s)
    if (S[s].owner == NONE8 && S[s].garrison[0] != NONE16 && B[G[S[s].garrison[0]].members[0]].status == 9)
      return G[S[s].garrison[0]].members[0];
  return NONE16;
}

uint16_t serving_general() {
  for (uint16_t g = 0; g < BUSYO_MAX; ++g)
    if (B[g].corps != NONE16) return g;
  return NONE16;
}

// One way to break a sound world. `make` writes straight into the global tables, so it needs a
// world built just before it runs.
struct Fault {
  const char* what;
  std::function<void()> make;
  const char* found;  // part of the finding expected
};

// Each change is chosen to differ from the value it replaces. The relation, for example, becomes
// old % 100 + 1: 50 turns into 51 and 100 wraps round to 1, so the two clans can't agree by
// chance.
const Fault kFaults[] = {
    {"sect leader written for a clan", [] { B[content::roles::kSectLeader].appear_clan = 0; }, "sect leader"},
    {"uprising leader with another name", [] { B[content::roles::kIkkiFirst + 3].given[1] = 'X'; }, "uprising leader 478"},
    {"shogun arrives by himself", [] { B[content::roles::kShogun].appear_year = 55; }, "shogun's party"},
    {"shogun house moved", [] { ZEMBOLA = 3; }, "shogun house"},
    {"head left out of the heir list", [] { D[0].heirs[0] = D[0].heirs[1]; }, "head not first"},
    {"head's castle lost", [] { S[G[B[D[0].head].corps].castle].owner = 1; }, "head does not lead"},
    {"alliance on one side only",
     [] {
       const uint8_t c = first_allied_clan();
       // The search needs no bound, as first_allied_clan only returns a clan with an ally slot.
       int i = 0;
       while (D[c].partner_kind[i] != PARTNER_ALLY) ++i;
       const uint8_t p = D[c].partners[i];
       const uint16_t back = daimyo_domei(p, c);
       // Only the partner's slot is cleared. Clan c still lists p, which makes the alliance
       // one-sided.
       D[p].partners[back] = D[p].partner_kind[back] = NONE8;
     },
     "one-sided"},
    {"relation seen differently", [] { D[0].relation[1] = uint8_t(D[1].relation[0] % 100 + 1); }, "relation of clans 0 and 1"},
    {"temple band already awake", [] { B[temple_general(18)].status = 2; }, "temple band in province 18"},
    {"capital without guns ten years after they came", [] { K[33].gun_level = 0; }, "province 33 has no guns"},
    {"province in the wrong region", [] { K[46].region = 7; }, "province 46 not in region 6"},
    {"renaming of a name nobody bears", [] { RB_NAM[0].old_name[2] ^= 1; }, "renaming"},
    {"saved in the armament phase", [] { PHASE = 2; }, "season update"},
    {"era year out of step", [] { ++NENGO_NENDO; }, "era"},
    {"a game that runs past the calendar", [] { NENDO_END = content::roles::kLastYear + 2; }, "outside the calendar"},
    {"soldier ceiling of another year", [] { BUSYO_HEISI_MAX = 500; }, "soldier ceiling"},
    {"general above the ceiling", [] { B[serving_general()].soldiers = uint16_t(BUSYO_HEISI_MAX + 1); }, "leads more"},
    {"title beyond prestige", [] { D[0].prestige = 9, D[0].title = 30; }, "court title"},
    {"model general without a name", [] { B[899].given[0] = 0; }, "general 899 has no full name"},
};

TEST(ScenarioRoles, EachFaultIsFound) {
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.what);
    // Building anew for each fault wipes out the one before it.
    scenario::build_checked(3);  // 1560: shogun house standing, temple bands asleep
    // The world must have no findings before the fault goes in, or the search below could match a
    // finding that was there already.
    ASSERT_EQ(joined(content::roles::check_roles()), "");
    f.make();
    const std::string found = joined(content::roles::check_roles());
    // A part of the text is enough, since one fault may bring further findings with it.
    EXPECT_NE(found.find(f.found), std::string::npos) << found;
  }
}

// Once the shogun house has fallen his party still waits; after 1590 the party is gone and no
// band of temple followers remains.
TEST(ScenarioRoles, ShogunAndTemplesFollowTheYear) {
  // The house's number and its survival are separate columns because scenario 5 has ZEMBOLA still
  // naming a house that is no longer alive.
  const struct {
    int scenario;
    uint8_t zembola;
    bool house_alive, bands;
  } cases[] = {{0, content::roles::kShogunHouse, true, true},
               {3, content::roles::kShogunHouse, true, true},
               {5, content::roles::kShogunHouse, false, true},
               {6, NONE8, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    scenario::build_checked(c.scenario);
    EXPECT_EQ(ZEMBOLA, c.zembola);
    // Asks by the fixed number and not through ZEMBOLA, which is NONE8 in scenario 6 and no clan's
    // index.
    EXPECT_EQ(clan_alive(content::roles::kShogunHouse), c.house_alive);
    EXPECT_EQ(SP_BUSYO[1], c.zembola == NONE8 ? NONE16 : content::roles::kShogun);
    // A scenario has its bands in all the follower provinces or in none of them.
    for (uint8_t p : content::roles::kFollowers) EXPECT_EQ(temple_general(p) != NONE16, c.bands) << "province " << int(p);
  }
}

}  // namespace
