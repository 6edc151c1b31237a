/*
 * Ends a castle's battle without any fighting. The garrison's orders are cleared first, then each
 * attacker loses its own and is sent home by gundan_move; if that fails, its generals and the
 * corps are deleted. Sorting the castle's corps slots comes last.
 */
#include "flow/battle_stub.h"

#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

uint8_t CheckDaimyo = 254;

namespace {
void ClearOrders(uint16_t corps) {
  if (!valid_corps(corps)) return;
  G[corps].flags &= uint8_t(~GF_ACTED);  // bit 0: the march order
  G[corps].target = NONE16;
}

void Withdraw(uint16_t castle, uint16_t corps) {
  for (uint16_t& slot : S[castle].attackers)
    if (slot == corps) slot = NONE16;
  if (!valid_corps(corps)) return;
  const uint16_t home = G[corps].castle;
  if (!valid_castle(home) || !gundan_move(corps, NONE16, home)) {
    // Nowhere to go: the corps breaks up and its generals leave play.
    uint8_t clan = 255;
    for (int c = 0; c < DAIMYO_MAX; ++c)
      if (daim_gund(uint8_t(c), corps) != NONE16) clan = uint8_t(c);
    for (uint16_t g : G[corps].members) del_busyo(g);
    for (uint16_t& g : G[corps].members) g = NONE16;
    del_gundan(clan, corps, NONE16);
  }
}
}  // namespace

void settle_battle_at_once(uint16_t castle) {
  if (!valid_castle(castle)) return;
  SIRO = castle;
  for (uint16_t corps : S[castle].garrison) ClearOrders(corps);
  // Withdraw empties the attacker slots as it goes, so the loop runs over a copy taken beforehand.
  const uint16_t attackers[3] = {S[castle].attackers[0], S[castle].attackers[1], S[castle].attackers[2]};
  for (uint16_t corps : attackers) {
    if (corps == NONE16) continue;
    // Cleared before Withdraw, which may delete the corps.
    ClearOrders(corps);
    Withdraw(castle, corps);
  }
  siro_gund_sort(castle);
}
