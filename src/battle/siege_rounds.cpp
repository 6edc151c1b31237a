// The siege's rounds: the will to fight, the siege command of each round, its
// end check, and what the siege leaves behind (experience, the halved town,
// the fallen back in their corps for the write-back).
#include <algorithm>
#include <cstdio>

#include "battle/battle_client.h"
#include "battle/siege_rules.h"
#include "battle/siege_screen.h"
#include "world/queries.h"

// Prepares both sides for the siege. The slot table is cleared first, since phase_885 would
// otherwise follow slots remembered earlier. The fallen leave their corps before the will is
// worked out, so their slots are already empty when the corps' values are read. The fallen keep
// their BS entries, so a group whose leader fell is still present and keeps its will in the
// leader's entry.
void BattleClient::phase_880() {
  clear_kojo_slots();
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < SIEGE_GROUPS; ++g) {
      if (!group_present(side, g)) continue;
      const uint16_t corps = group_corps(side, g);
      bool survivor = false;
      for (int k = 0; k < 4; ++k) {
        const BS_DATA& e = BS[side][4 * g + k];
        if (!filled(e)) continue;
        if (e.fate == 2)
          take_out_fallen(side, 4 * g + k);
        else
          survivor = true;
      }
      int16_t will = 0;
      if (survivor && valid_corps(corps)) {
        const uint32_t fresh = 100u - std::min<uint32_t>(G[corps].fatigue, 100);
        // Multiplies before dividing to keep the fraction: values adding up to 200 with fatigue 30
        // give 200 * 70 / 100 = 140. A group without survivors keeps 0 and so is not able.
        will = int16_t((gund_gunji(corps) + gund_chibou(corps) + G[corps].morale) * fresh / 100u);
      }
      group_leader(side, g).spirit = group_leader(side, g).spirit_max = will;
    }
  }
}

void BattleClient::phase_883() {
  if (side_is_clan(0) && side_is_clan(1)) {
    const int n = side_filled(0) + side_filled(1);
    int r = D[DW[0].clan].relation[DW[1].clan];
    // The fight costs both clans one point of relation for each general entered, down to 1 at the
    // lowest: 30 with 8 generals becomes 22, while 5 becomes 1.
    r = r > n ? r - n : 1;
    D[DW[0].clan].relation[DW[1].clan] = D[DW[1].clan].relation[DW[0].clan] = uint8_t(r);
  }
  const uint32_t rate = side_is_clan(ATK) ? D[DW[ATK].clan].mobil_rate : 0;
  const uint32_t wit = side_best_chibou(ATK, false);
  // The integer divisions are taken separately: rate 50, wit 10 and a roll of 60 give 2 + 1 + 260
  // / 40 = 9 rounds. The fixed 1 grants a round even to the weakest attacker.
  ROUND = int16_t(rate / 25 + 1 + (rnd(100) + 20 * wit) / 40);
  while (ROUND > 0) {
    if (ROUND == 1) kojo_say(*this, "最終ラウンドです");
    const uint8_t code = select_kojo_com();
    run_kojo_com(code);
    kojo_end_check(code);
    // Leaves before the countdown, so ROUND still names the round that decided the siege.
    if (K_STATUS != KS_SIEGE) break;
    --ROUND;
  }
  // The rounds ran out with nothing decided, which counts as a withdrawal.
  if (K_STATUS == KS_SIEGE) K_STATUS = KS_ATK_WITHDRAW;
  if (K_LEVEL != 0 && K_STATUS != KS_ATK_WITHDRAW) BattleHistory.castle_fell = 1;
  kojo_say(*this, K_STATUS == KS_ATK_WITHDRAW ? "城は落ちませんでした" : "落城しました");
}

// Returns 0 to storm, 1 to encircle, 2 for betrayal or 3 to withdraw. The computer's choice weighs
// the able groups' strength a against s times the castle's strength d. At level 5 and quality 60,
// d is 450000, so with s = 3 storming needs more than 1350000; 300 soldiers with abilities of 100
// and morale 50 make 1500000 and storm.
uint8_t BattleClient::select_kojo_com() {
  if (K_LEVEL == 1) return player_kojo_com(*this);
  uint64_t a = 0;
  for (int g = 0; g < SIEGE_GROUPS; ++g) {
    if (!group_able(ATK, g)) continue;
    const uint16_t corps = group_corps(ATK, g);
    if (!valid_corps(corps)) continue;
    a += uint64_t(gund_gunji(corps) + gund_chibou(corps)) * G[corps].morale * group_soldiers(ATK, g);
  }
  const uint64_t d = uint64_t(castle_level()) * castle_quality() * 1500;
  const bool clan = side_is_clan(ATK);
  const uint64_t s = clan ? D[DW[ATK].clan].temperament + 2u : 3u;
  const uint32_t money = side_money(ATK);
  const bool may_encircle = !clan || houi_hiyou(ATK) <= money;
  const bool low = castle_level() < 10;
  if (a == 0) return 3;
  // Starving the castle out comes first whenever the remaining rounds suffice for it.
  if (com_houi_check() == 0 && may_encircle) return 1;
  if (low && s * d < a) return 0;
  if (clan && naio_hiyou() <= money) return 2;
  if (may_encircle) return 1;
  // Only a clan that can pay for neither betrayal nor encirclement gets here; it storms at the
  // lower factor s - 1 before giving up.
  if (low && (s - 1) * d < a) return 0;
  return 3;
}

// Returns 0 when encircling in all remaining rounds would empty the stores: 40 a round over 5
// rounds is enough for 200 provisions, but not for 201.
uint16_t BattleClient::com_houi_check() {
  const uint16_t forecast = uint16_t(provisions_taken(100) * uint32_t(std::max<int16_t>(ROUND, 0)));
  return forecast < S[SIRO].provisions ? 1 : 0;
}

void BattleClient::run_kojo_com(uint8_t code) {
  switch (code) {
    case 0: run_kojo_com0(); break;
    case 1: run_kojo_com1(); break;
    case 2: run_kojo_com2(); break;
    case 3: K_STATUS = KS_ATK_WITHDRAW; break;
    default: break;
  }
}

void BattleClient::kojo_end_check(uint8_t code) {
  SIRO_DATA& castle = S[SIRO];
  if (castle.level == 0) {
    K_STATUS = KS_DEF_BEATEN;
    kojo_say(*this, "城レベルが０になりました");
  }
  if (castle.provisions == 0) {
    K_STATUS = KS_DEF_BEATEN;
    kojo_say(*this, "兵糧が尽きました");
  }
  for (int g = 0; g < SIEGE_GROUPS; ++g) {
    if (!group_able(ATK, g)) continue;
    bool soldiers = false;
    for (int k = 0; k < 4; ++k) {
      const BS_DATA& e = BS[ATK][4 * g + k];
      soldiers = soldiers || (filled(e) && e.soldiers > 0);
    }
    // Without will the group is no longer able, so select_kojo_com leaves it out of the strength.
    if (!soldiers) group_leader(ATK, g).spirit = 0;
    if (K_LEVEL != 0) disp_gundan_sub(10, 217 + 60 * g, ATK, g);
  }
  if (K_STATUS == KS_DEF_BEATEN && code == 0) {
    // Stormed: the garrison is left with one soldier a general.
    for (BS_DATA& e : BS[DEF]) {
      if (!filled(e)) continue;
      e.soldiers = 1;
      e.guns = std::min<uint16_t>(e.guns, 1);
    }
    const uint8_t fall = uint8_t(rnd(3) + 1);
    // The castle's highest level falls by the roll but not below 1: 5 less 2 is 3, while 2 less 3
    // gives 1.
    castle.level_max = castle.level_max > fall ? uint8_t(castle.level_max - fall) : 1;
  }
}

void BattleClient::phase_886() {
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < BS_MAX; ++i) {
      const BS_DATA& e = BS[side][i];
      if (!living(e) || !valid_general(e.general)) continue;
      BUSYO_DATA& b = B[e.general];
      // The roll stands first in each test, so a value already at its limit does not change how
      // many rolls are drawn.
      if (rnd(100) < 25 && b.war < 200) ++b.war;
      if (rnd(100) < 50 && b.intel < 200) ++b.intel;
      if (rnd(100) < 50 && b.loyalty > 0 && b.status == 0) --b.loyalty;
      // Only the leader's entry raises morale, so a corps gains 2 once, and nothing if its leader
      // fell.
      if (i % 4 == 0 && valid_corps(b.corps)) G[b.corps].morale = uint8_t(std::min(G[b.corps].morale + 2, 150));
    }
  }
  S[SIRO].town /= 2;
}

// Undoes take_out_fallen, and so must run before the slot table is cleared again. A general who
// still has a slot in his corps is passed over, which keeps him from being entered twice.
void BattleClient::phase_885() {
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < SIEGE_GROUPS; ++g) {
      if (!group_present(side, g)) continue;
      const uint16_t corps = group_corps(side, g);
      if (!valid_corps(corps)) continue;
      uint16_t* members = G[corps].members;
      for (int k = 0; k < 4; ++k) {
        const int i = 4 * g + k;
        const BS_DATA& e = BS[side][i];
        if (!filled(e) || e.fate != 2 || gund_busyo(e.general) != NONE16) continue;
        // Back into the slot he was taken out of; a slot another general holds
        // is never overwritten.
        int slot = KOJO_SLOT[side][i] < 4 ? KOJO_SLOT[side][i] : k;
        // If the slot is taken, the first empty one serves; in a full corps the search ends at 4
        // and nothing is written.
        if (members[slot] != NONE16) slot = int(std::find(members, members + 4, NONE16) - members);
        if (slot < 4) members[slot] = e.general;
      }
    }
  }
}
