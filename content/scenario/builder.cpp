/*
 * Builds a whole scenario straight into the live world tables, starting from emptied records. The
 * steps run in a fixed order and hand results on through those tables and the builder's own
 * members, such as the clans' house numbers and the lists of band castles. They also draw on one
 * seeded random stream, so an added or moved draw changes what later draws give.
 */
#include "scenario/builder.h"

#include <cstring>

#include "world/tables.h"

namespace content::scenario {

// The plan is kept by reference and must outlive the builder. Clans start as absent because a zero
// would read as house 0.
Builder::Builder(const Plan& p) : plan(p), year(p.year), rng(p.seed), names(p.seed ^ 0x4E414D45u) {
  house_of.fill(kAbsent);
}

namespace {

// Every clan gone, every corps free, every schedule done: the tables before anything is placed.
void clear_people() {
  // Record numbers count from 0, so zeroed references would point at real records; they are set to
  // the NONE values after the memset.
  for (int d = 0; d < DAIMYO_MAX; ++d) {
    DAIMYO_DATA& r = D[d];
    std::memset(&r, 0, sizeof r);
    r.head = NONE16;
    for (auto& h : r.heirs) h = NONE16;
    r.title = NONE8;
    for (auto& c : r.corps) c = NONE16;
    std::memset(r.partners, NONE8, sizeof r.partners);
    std::memset(r.partner_kind, NONE8, sizeof r.partner_kind);
    std::memset(r.relation, 50, sizeof r.relation);
    r.overlord = uint8_t(d);
    std::memset(r.aims, NONE8, sizeof r.aims);
    r.rel_threshold = 70;
    std::memset(r.courted, NONE8, sizeof r.courted);
    std::memset(r.targets, NONE8, sizeof r.targets);
    r.plan_mode = 1;
  }
  for (GUNDAN_DATA& g : G) {
    std::memset(&g, 0, sizeof g);
    for (auto& m : g.members) m = NONE16;
    g.castle = NONE16;
    g.target = NONE16;
    g.home_clan = NONE8;
  }
  std::memset(B, 0, sizeof B);
  std::memset(RB_NAM, 0, sizeof RB_NAM);
  for (RB_NAM_DATA& r : RB_NAM) r.general = NONE16;
  std::memset(RS_NAM, 0, sizeof RS_NAM);
  for (RS_NAM_DATA& r : RS_NAM) r.castle = NONE16;
  for (auto& b : SP_BUSYO) b = NONE16;
  ZEMBOLA = NONE8;
  USR = NONE8;
}

}  // namespace

// lay_land must precede share_castles, since it wipes the castle records and their owners. Use a
// fresh builder for each build: share_castles appends to its lists without emptying them.
void Builder::build() {
  reset_game_state();
  clear_people();
  lay_land();
  share_castles();
  settle_levels();
  raise_clans();
  raise_bands();
  raise_roles();
  raise_waiting();
  fill_models();
  settle_levels();
  settle_standing();
  bind_clans();
  schedule();
  set_state();
}

}  // namespace content::scenario
