/*
 * Builds a siege by hand so that a test can run a single siege step on it. The world call comes
 * first, since it resets everything and sets each side's clan, which the group call then reads to
 * place a corps and fill its battle entries. The consistency check turns the world checker's
 * findings into a test failure message.
 */
#include "siege_fixture.h"

#include <cstring>

#include "battle/siege_rules.h"
#include "world/queries.h"
#include "world/validate.h"

namespace sf {

void world(uint8_t atkClan, uint8_t defClan) {
  tw::blank_world();
  tw::set_runs({3, 3});
  for (uint8_t clan : {atkClan, defClan}) {
    // Independents (NONE8) have no clan record, so they get no head, money or relations.
    if (clan == NONE8) continue;
    tw::add_clan(clan, tw::add_general({.family = clan == atkClan ? "攻田" : "守山", .status = 1}), 2);
    D[clan].money = 1000;
    D[clan].mobil_rate = 50;
  }
  if (valid_clan(atkClan) && valid_clan(defClan))
    D[atkClan].relation[defClan] = D[defClan].relation[atkClan] = 50;
  tw::own(kCastle, defClan);
  tw::own(kRefuge, defClan);
  tw::own(kHome, atkClan);
  tw::add_link(kCastle, kRefuge, 5);
  tw::add_link(kCastle, kHome, 5);
  SIRO_DATA& s = S[kCastle];
  s.level = 5, s.level_max = 8, s.defence = 3, s.provisions = 60, s.town = 40;
  K[0].quality = 5;

  // The battle's own values are as at program start (blank_world resets them).
  SIRO = kCastle;
  K_STATUS = KS_SIEGE;
  clear_battle_sides();
  clear_kojo_slots();
  const uint8_t clans[2] = {atkClan, defClan};
  for (int side = 0; side < 2; ++side) {
    DW[side].clan = clans[side];
    std::strcpy(DW[side].name, valid_clan(clans[side]) ? (side == 0 ? "  攻田軍" : "  守山軍") : "独立勢力");
  }
  // Drops draws left over from an earlier case, so a test lays down its own after this call.
  rnd_force({});
}

uint16_t group(int side, int g, const std::vector<Member>& members, int will) {
  const uint8_t clan = DW[side].clan;
  const uint16_t castle = side == DEF ? kCastle : kHome;
  std::vector<uint16_t> gens;
  for (const Member& m : members)
    gens.push_back(tw::add_general({.war = m.war, .intel = m.intel, .politics = m.politics, .status = m.status}));
  // Needs at least one member: the first leads the new corps, and the rest are linked by hand,
  // slot and general's record together.
  const uint16_t corps = tw::add_corps(clan, castle, {gens[0]});
  for (size_t k = 1; k < gens.size(); ++k) {
    G[corps].members[k] = gens[k];
    B[gens[k]].corps = corps;
  }
  G[corps].morale = 100;
  if (side == ATK)
    for (uint16_t& a : S[kCastle].attackers)
      if (a == NONE16) {
        a = corps;
        break;
      }
  for (size_t k = 0; k < members.size(); ++k) {
    // Four entries per group: member 2 of group 1 lands in entry 6, and a fifth member would run
    // into the next group.
    BS_DATA& e = BS[side][4 * g + int(k)];
    e.general = gens[k];
    e.soldiers = members[k].soldiers;
    e.guns = members[k].guns;
    e.unit = UNIT_RESERVE;
    ++DW[side].generals;
  }
  if (will >= 0) BS[side][4 * g].spirit = BS[side][4 * g].spirit_max = int16_t(will);
  return corps;
}

::testing::AssertionResult consistent() {
  const Findings f = check_world();
  if (!f.empty()) return ::testing::AssertionFailure() << describe(f);
  return ::testing::AssertionSuccess();
}

}  // namespace sf
