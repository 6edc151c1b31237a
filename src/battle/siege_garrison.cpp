// The garrison's own decisions: which corps leave the castle before the
// rounds, and what a starving castle does after them (talks or a last charge).
#include <algorithm>
#include <cstdio>
#include <functional>

#include "battle/battle_client.h"
#include "battle/battle_conclusion.h"
#include "battle/battle_record.h"
#include "battle/siege_retreat.h"
#include "battle/siege_rules.h"
#include "battle/siege_screen.h"
#include "ui/question.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

// Decides for the garrison who leaves the castle and how a starving castle ends. phase_882 marks
// the groups in GSTAT, lets the defending player (K_LEVEL 2) or computer_room and computer_picks
// choose, and passes those marked GSTAT_LEAVE to leave_castle. phase_884 acts only once provisions
// are 0 while the castle still has level: talks are settled by kosyo_check or by the attacking
// player (K_LEVEL 1), and a refusal leads to last_charge. The outcome of the talks or the charge
// is left in K_STATUS.
int corps_worth(int side, int g) {
  const uint16_t corps = group_corps(side, g);
  return gund_gunji(corps) + gund_chibou(corps);
}

// How many groups a computer garrison lets go when the room allows n of them.
int computer_room(int room, int n) {
  uint64_t power = 0;
  for (int g = 0; g < SIEGE_GROUPS; ++g)
    if (group_present(ATK, g)) {
      const uint16_t corps = group_corps(ATK, g);
      if (valid_corps(corps)) power += uint64_t(group_soldiers(ATK, g)) * G[corps].morale * corps_worth(ATK, g);
    }
  // Attackers' strength measured against the castle's; the max avoids dividing by 0. A power of
  // 3,600,000 against walls 50 and quality 50 gives 3,600,000 / 1,500,000 = 2.
  const uint64_t f = power / std::max<uint64_t>(1, uint64_t(castle_walls()) * castle_quality() * 600);
  // h is 1 when all the room may be used, 2 when one group must stay and 3 when nobody goes.
  // Provisions under 50 move it one step towards leaving: f = 2 gives 2, then 1.
  int h = f >= 4 ? 1 : f >= 2 ? 2 : 3;
  if (S[SIRO].provisions < 50) h = std::max(h - 1, 1);
  // At least one of the n groups stays: room 3 and n 3 give 2, while n 1 gives 0.
  if (h == 2) return std::min(room, n - 1);
  if (h == 3) return 0;
  return room;
}

// The computer garrison's picks: the clan head's group, the groups holding
// family, then the ablest.
void computer_picks(int room) {
  // Marks the group and uses up a place together; the loops rely on both to stop in time and not
  // to pick a group twice.
  const auto pick = [&](int g) {
    GSTAT[g] = GSTAT_LEAVE;
    --room;
  };
  if (side_is_clan(DEF)) {
    const uint16_t head = D[DW[DEF].clan].head;
    for (int g = 0; g < SIEGE_GROUPS && room > 0; ++g)
      if (GSTAT[g] == GSTAT_STAY && living(group_leader(DEF, g)) && group_leader(DEF, g).general == head) pick(g);
    for (int g = 0; g < SIEGE_GROUPS && room > 0; ++g) {
      if (GSTAT[g] != GSTAT_STAY) continue;
      for (int k = 0; k < 4; ++k) {
        const BS_DATA& e = BS[DEF][4 * g + k];
        if (living(e) && B[e.general].status == 1) {
          pick(g);
          // One such general is enough; going on would pick the group again and waste a place.
          break;
        }
      }
    }
  }
  while (room > 0) {
    int best = -1;
    for (int g = 0; g < SIEGE_GROUPS; ++g) {
      // This pass passes over groups led by a general of status 9, which phase_882 also leaves out
      // of n.
      if (GSTAT[g] != GSTAT_STAY || B[group_leader(DEF, g).general].status == 9) continue;
      // The strict comparison lets the lower-numbered group win a tie.
      if (best < 0 || corps_worth(DEF, g) > corps_worth(DEF, best)) best = g;
    }
    if (best < 0) break;
    pick(best);
  }
}

// Group g leaves SIRO for the refuge, taking its soldiers and guns with it.
void leave_castle(BattleClient& c, int g) {
  const uint16_t refuge = battle_refuge(SIRO);
  const uint16_t corps = group_corps(DEF, g);
  // gundan_move is tried only with a refuge and a valid corps. On any failure the group is set
  // back to GSTAT_STAY and its entries keep their soldiers.
  if (refuge == NONE16 || !valid_corps(corps) || !gundan_move(corps, SIRO, refuge)) {
    GSTAT[g] = GSTAT_STAY;
    return;
  }
  for (int k = 0; k < 4; ++k) {
    BS_DATA& e = BS[DEF][4 * g + k];
    if (filled(e) && valid_general(e.general)) {
      // Each general takes back his own soldiers and guns.
      BUSYO_DATA& b = B[e.general];
      // Added in 32 bits and capped, so 60000 + 10000 gives 65535. Soldiers come before guns
      // because the guns are limited by the new soldier count.
      b.soldiers = uint16_t(std::min<uint32_t>(uint32_t(b.soldiers) + e.soldiers, 0xFFFF));
      b.guns = uint16_t(std::min<uint32_t>(uint32_t(b.guns) + e.guns, b.soldiers));
    }
    // Emptied only after the general has his soldiers back; left filled, they would count both
    // here and with him.
    e.general = BS_NONE;
    e.soldiers = e.guns = 0;
    e.spirit = e.spirit_max = 0;
  }
  siro_gund_sort(SIRO);
  if (K_LEVEL != 0) c.disp_gundan_sub(275, 5 + 60 * g, DEF, g);
}

}  // namespace

void BattleClient::phase_882() {
  int n = 0, m = 0;
  for (int g = 0; g < SIEGE_GROUPS; ++g) {
    GSTAT[g] = GSTAT_NONE;
    if (!group_able(DEF, g)) continue;
    GSTAT[g] = GSTAT_STAY;
    ++n;
    if (B[group_leader(DEF, g).general].status == 9) ++m;
  }
  // Also true when no group is able, as both counts are then 0.
  if (m == n) return;
  n -= m;
  // Limited both by the free room around the castle and by the groups that may go.
  int room = std::min<int>(free_room_around(SIRO), n);
  if (K_LEVEL == 2) {
    Retreat window(this, "退却選択");
    window.Set_d_root_su(uint16_t(room));
    window.Execute();
  } else {
    room = room == 0 ? 0 : computer_room(room, n);
    if (room == 0) return;
    computer_picks(room);
  }
  for (int g = 0; g < SIEGE_GROUPS; ++g) {
    if (GSTAT[g] == GSTAT_NONE) continue;
    // The notice comes before leave_castle, which empties the entry the leader's name is read
    // from.
    if (K_LEVEL != 0) {
      // The notice itself puts a reserved family name into its display form.
      char text[160];
      std::snprintf(text, sizeof text, "%12s軍団は%4sしました", busyo_name(group_leader(DEF, g).general).c_str(),
                    GS_STR[GSTAT[g]]);
      kmsg_wait(text);
    }
    if (GSTAT[g] == GSTAT_LEAVE) leave_castle(*this, g);
  }
}

namespace {

// The attackers still standing, in entry order.
int living_attackers(int (&out)[BS_MAX]) {
  int j = 0;
  for (int i = 0; i < BS_MAX; ++i)
    if (living(BS[ATK][i])) out[j++] = i;
  return j;
}

// The charge that follows refused talks: each living defender strikes one random attacker while
// any stand, and the battle ends as KS_DEF_BEATEN whatever the losses.
void last_charge(BattleClient& c) {
  SIRO_DATA& castle = S[SIRO];
  // Halves the level rounding up, then lowers the maximum, which stays at least 1: level 9 of 12
  // with a fall of 2 becomes 5 of 10.
  castle.level = uint8_t((castle.level + 1) / 2);
  const uint8_t fall = uint8_t(rnd(2) + 1);
  castle.level_max = castle.level_max > fall ? uint8_t(castle.level_max - fall) : 1;
  castle.level = std::min(castle.level, castle.level_max);
  char line[160], line1[160];
  if (K_LEVEL == 1) {
    kojo_say(c, " 敵は城を開けて突撃してきました");
  } else if (K_LEVEL != 0) {
    std::snprintf(line, sizeof line, "%8sは城を開けて突撃しました", DW[DEF].name);
    kojo_say(c, line);
  }
  int targets[BS_MAX];
  int j = living_attackers(targets);
  for (BS_DATA& d : BS[DEF]) {
    // With no attacker left there is no target to draw, and j - 1 would be no valid range.
    if (j <= 0) break;
    if (!living(d)) continue;
    BS_DATA& t = BS[ATK][targets[rnd(uint16_t(j - 1))]];
    const uint16_t f = d.soldiers;
    d.soldiers = 1;
    d.guns = std::min<uint16_t>(d.guns, 1);
    // Based on the strength before the charge, saved in f because the defender has just been cut
    // to 1: 100 soldiers cost the target 33, a single one costs 0. The message shows ten times the
    // figure.
    const uint16_t m = std::min<uint16_t>(f > 0 ? uint16_t((f - 1) / 3) : 0, t.soldiers);
    t.soldiers = uint16_t(t.soldiers - m);
    t.guns = std::min(t.guns, t.soldiers);
    if (K_LEVEL != 0) {
      name_line(line, K_LEVEL == 1 ? "%12sが突撃してきました" : "%12sが突撃しました", d.general);
      name_line(line1, "%12sは兵%4dを失いました", t.general, m * 10);
      kojo_say(c, line, line1);
    }
    if (t.soldiers > 0) continue;
    t.fate = 2;
    const int entry = int(&t - BS[ATK]);
    take_out_fallen(ATK, entry);
    // Rebuilt so that later defenders draw only from attackers still living.
    j = living_attackers(targets);
    if (K_LEVEL != 0) {
      const uint8_t st = B[t.general].status;
      name_line(line, st == 2 || st == 9 ? "%12sは退散しました" : "%12s様、討ち死に", t.general);
      kojo_say(c, line);
    }
    add_dead_busyo(ATK, t.general);
  }
  K_STATUS = KS_DEF_BEATEN;
}

// The player's question in a confirm box on the battle window: true for yes.
bool ask(BattleClient& c, const char* text, int ok, int okPressed, int no, int noPressed) {
  McSelectYN box(&c);
  box.Set(text, ok, okPressed, no, noPressed);
  return box.Execute() == 1;
}

}  // namespace

void BattleClient::phase_884() {
  if (S[SIRO].level == 0 || S[SIRO].provisions != 0) return;
  int i = 0;
  for (int g = 0; g < SIEGE_GROUPS; ++g) {
    for (int k = 0; k < 4; ++k) {
      const BS_DATA& e = BS[DEF][4 * g + k];
      if (!living(e)) continue;
      // A group whose first living general has status 9 ends the phase at once, with neither talks
      // nor charge.
      if (B[e.general].status == 9) return;
      ++i;
      break;
    }
  }
  // Talks need a free place for each group that still has a living general.
  if (i == 0 || free_room_around(SIRO) < i) return;
  bool accepted = false;
  if (K_LEVEL == 0) {
    accepted = kosyo_check() == 0;
  } else if (K_LEVEL == 1) {
    disp_kojomsg_wind();
    accepted = ask(*this, "敵は開城交渉をしてきました", 395, 396, 397, 398);
  } else {
    disp_kojomsg_wind();
    // A player who declines to negotiate is beaten at once, without the charge.
    if (!ask(*this, "開城交渉をしますか", 423, 424, 425, 426)) {
      K_STATUS = KS_DEF_BEATEN;
      return;
    }
    accepted = kosyo_check() == 0;
    kojo_say(*this, accepted ? "敵は開城交渉を受けました" : "敵は開城交渉を拒否しました");
  }
  if (accepted) {
    K_STATUS = KS_DEF_WITHDRAW;
    return;
  }
  last_charge(*this);
}

// The attackers' answer to an offer of surrender: 0 accepts, 1 refuses.
uint16_t BattleClient::kosyo_check() {
  if (side_is_clan(ATK) && daim_heisi(DW[ATK].clan) > daim_heisi_max(DW[ATK].clan)) return 0;
  if (S[SIRO].level_max >= 20 || S[SIRO].level >= 10) return 0;
  uint16_t top[3] = {0, 0, 0};
  for (const BS_DATA& e : BS[DEF]) {
    if (!filled(e)) continue;
    uint16_t v = e.soldiers;
    // Keeps the three largest counts in falling order, the displaced value moving on: 40 put into
    // {50, 30, 20} gives {50, 40, 30}.
    for (uint16_t& t : top)
      if (v > t) std::swap(v, t);
  }
  const uint32_t sum = uint32_t(top[0]) + top[1] + top[2];
  const uint32_t count = (top[0] != 0) + (top[1] != 0) + (top[2] != 0);
  // A garrison without a soldier left averages 0.
  const uint32_t avg = count ? sum / count : 0;
  // Stands only if no attacking general passes the test below.
  uint32_t m = 500;
  bool notable = false;
  for (const BS_DATA& e : BS[ATK]) {
    if (!filled(e) || !valid_general(e.general)) continue;
    const BUSYO_DATA& b = B[e.general];
    // Status 1 is enough by itself; otherwise 60 + 50 + 40 / 2 = 130 just qualifies.
    if (b.status != 1 && b.war + b.intel + b.politics / 2 < 130) continue;
    // The first match replaces the 500, even with a larger number; later ones can only lower it.
    m = notable ? std::min<uint32_t>(m, e.soldiers) : e.soldiers;
    notable = true;
  }
  // A third of the average is about what one defender takes from his target in last_charge. With
  // an average of 300, m = 101 refuses and m = 100 accepts.
  return avg / 3 < m ? 1 : 0;
}
