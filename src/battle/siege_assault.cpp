// The three siege commands that act on the castle: the assault, the
// encirclement and the betrayal plot.
#include <algorithm>
#include <cstdio>

#include "battle/battle_client.h"
#include "battle/battle_record.h"
#include "battle/siege_rules.h"
#include "battle/siege_screen.h"
#include "world/queries.h"
#include "world/text.h"

namespace {

// Carries out the attackers' three castle commands on the shared battle entries BS and the castle
// S[SIRO]. run_kojo_com0 fixes an order of groups and sends them one by one into assault, which
// wears down soldiers, will and castle level. run_kojo_com1 pays for an encirclement that eats
// provisions and will, and run_kojo_com2 tries a plot and then goes on to run_kojo_com1 if the
// castle still has level and provisions. K_LEVEL 0 skips the messages, 1 words them for an
// attacking player, and other values for the side under attack.
void fall_text(char (&out)[160], uint16_t general) {
  const uint8_t st = B[general].status;
  name_line(out, st == 2 || st == 9 ? "%12sは、退散しました" : "%12s様、討ち死に", general);
}

// A group whose will just ran out says so.
void will_lost(BattleClient& c, int g) {
  char line[160];
  name_line(line, "%12s軍団は、", group_leader(ATK, g).general);
  kojo_say(c, line, "戦意を失いました");
}

// One assault of attacking group a against defending group d (-1: the walls only).
void assault(BattleClient& c, int a, int d) {
  char line[160];
  BS_DATA& leader = group_leader(ATK, a);
  if (K_LEVEL != 0) {
    c.disp_kojomsg_wind();
    name_line(line, "%12s軍団が、強襲しました", leader.general);
    c.SetKojoMsg(0, line);
    c.play_vbeep_kas(8);
    c.kmsg_wait();
  }
  const uint64_t sa = group_soldiers(ATK, a), ga = group_guns(ATK, a);
  const uint64_t n = uint64_t(group_filled(ATK, a));
  // With no defending group its soldiers and guns count as 0, so defence below is walls * 30
  // alone.
  const uint64_t sd = d >= 0 ? group_soldiers(DEF, d) : 0, gd = d >= 0 ? group_guns(DEF, d) : 0;
  const uint64_t will = uint64_t(std::max<int16_t>(leader.spirit, 0));
  const uint16_t ca = group_corps(ATK, a), cd = d >= 0 ? group_corps(DEF, d) : NONE16;
  const uint64_t walls = castle_walls();
  // A gun adds four times what a soldier does: 500 soldiers, 100 guns and walls of 50 give (400 +
  // 500) / 10 + 1500 = 1590.
  const uint64_t defence = (4 * gd + sd) / 10 + walls * 30;
  const uint64_t guard = gund_chibou(cd) + castle_quality();

  // With guard 100, defence 1590 and a random factor of 100 this is 318.
  uint64_t loss = guard * defence * (rnd(100) + 50) / 50000;
  // Leaves the group at least one soldier per filled entry: 10 soldiers under 3 generals can lose
  // 7 at most. Testing sa <= n first keeps the unsigned subtraction from wrapping.
  loss = sa <= n ? 0 : std::min(loss, sa - n);
  // The more soldiers, the less will is lost: guard 100, defence 1590, factor 100 and 500 soldiers
  // cost 63. The inner max avoids dividing by 0, the outer min keeps the result from passing below
  // 0.
  const uint64_t will_loss = std::min(will, guard * defence * (rnd(100) + 50) / (std::max<uint64_t>(sa, 1) * 500));
  // Exact in 64 bits: a strong group's product does not fit in 32.
  uint64_t damage = will * (gund_gunji(ca) + gund_chibou(ca)) * (2 * ga + sa) * (rnd(100) + 50) * 10 / (walls * 10000000);
  // Capped at the present level, so the uint8_t stops at 0 instead of wrapping.
  damage = std::min<uint64_t>(damage, S[SIRO].level);
  S[SIRO].level = uint8_t(S[SIRO].level - damage);
  kojo_castle_changed(c);

  // The losses go round the group's generals one soldier at a time.
  for (int k = 0; loss > 0; k = (k + 1) % 4) {
    // Without this check a group with no soldiers left would loop for ever, since skipped entries
    // do not reduce loss.
    bool any = false;
    for (int j = 0; j < 4; ++j) any = any || (filled(BS[ATK][4 * a + j]) && BS[ATK][4 * a + j].soldiers > 0);
    if (!any) break;
    BS_DATA& e = BS[ATK][4 * a + k];
    if (!filled(e) || e.soldiers == 0) continue;
    --loss;
    // A last soldier goes only on a roll of 20 or less, and never from a general of status 1. The
    // loss is used up either way.
    if (e.soldiers >= 2)
      --e.soldiers;
    else if (B[e.general].status != 1 && rnd(99) <= 20)
      e.soldiers = 0;
    e.guns = std::min(e.guns, e.soldiers);
    if (e.soldiers > 0) continue;
    if (K_LEVEL != 0) {
      fall_text(line, e.general);
      kojo_say(c, line);
    }
    e.fate = 2;
    take_out_fallen(ATK, 4 * a + k);
    add_dead_busyo(ATK, e.general);
  }

  // A will already at 0 is left alone, so its loss is not announced again.
  if (leader.spirit != 0) {
    leader.spirit = int16_t(will - will_loss);
    if (K_LEVEL != 0) {
      c.disp_gundan_sub(10, 217 + 60 * a, ATK, a);
      if (leader.spirit == 0) will_lost(c, a);
    }
  }
}

}  // namespace

void BattleClient::run_kojo_com0() {
  int order[SIEGE_GROUPS] = {-1, -1, -1};
  if (K_LEVEL == 1) {
    int count = 0;
    for (int g = 0; g < SIEGE_GROUPS; ++g) {
      group_leader(ATK, g).acted = group_able(ATK, g) ? 0 : 255;
      count += group_able(ATK, g);
    }
    // One question per able group; places beyond count stay -1 and end the assaults below.
    for (int k = 0; k < count; ++k) {
      char line[160];
      std::snprintf(line, sizeof line, "第%2s軍団は、どの軍団にしますか", BUTAI_NAME[k]);
      disp_kojomsg_wind();
      SetKojoMsg(0, "強襲の順番を決めます");
      SetKojoMsg(1, line);
      Invalidate(false);
      order[k] = select_kojo_gundan();
    }
  } else {
    for (int g = 0; g < SIEGE_GROUPS; ++g) order[g] = group_able(ATK, g) ? g : -1;
  }
  // The defender is chosen by place in the order, not by the attacker's number: with {2, 0, -1}
  // group 2 meets defending group 0, group 0 meets group 1, and the loop ends.
  for (int k = 0; k < SIEGE_GROUPS && order[k] >= 0; ++k) assault(*this, order[k], group_present(DEF, k) ? k : -1);
}

void BattleClient::run_kojo_com1() {
  char line[160];
  const bool player = K_LEVEL == 1;
  const uint32_t price = houi_hiyou(ATK);
  // A clan that cannot pay leaves here, before any money, provisions or will change. Other sides
  // are not held back by the price.
  if (side_is_clan(ATK) && price > side_money(ATK)) {
    if (K_LEVEL != 0) kojo_say(*this, player ? "包囲費用が足りません" : "");
    return;
  }
  if (K_LEVEL != 0) {
    if (player)
      std::snprintf(line, sizeof line, "%6s城を包囲しました", S[SIRO].name);
    else
      std::snprintf(line, sizeof line, "%8sは城を包囲しました", DW[ATK].name);
    disp_kojomsg_wind();
    SetKojoMsg(0, line);
    play_vbeep_kas(9);
    kmsg_wait();
  }
  side_pay(ATK, price);
  if (player) {
    std::snprintf(line, sizeof line, "包囲費用が %3d かかりました", int(price));
    kojo_say(*this, "包囲の結果", line);
  }
  // Limited to the stock, so the uint8_t below cannot wrap and the message gives the amount really
  // taken.
  const uint32_t taken = std::min<uint32_t>(provisions_taken(rnd(100) + 50u), S[SIRO].provisions);
  S[SIRO].provisions = uint8_t(S[SIRO].provisions - taken);
  if (K_LEVEL != 0) {
    kojo_castle_changed(*this);
    if (player)
      std::snprintf(line, sizeof line, "敵の兵糧が %3d 減りました", int(taken));
    else
      std::snprintf(line, sizeof line, "%6s城の兵糧が %3d 減りました", S[SIRO].name, int(taken));
    kojo_say(*this, "包囲の結果", line);
  }
  for (int g = 0; g < SIEGE_GROUPS; ++g) {
    if (!group_able(ATK, g)) continue;
    BS_DATA& leader = group_leader(ATK, g);
    // A corps whose gund_chibou is 20 or more loses no will; one with 10 and a random factor of
    // 100 loses 10 * 100 / 200 = 5.
    const int loss = (20 - std::min<int>(gund_chibou(group_corps(ATK, g)), 20)) * (rnd(100) + 50) / 200;
    leader.spirit = int16_t(std::max(leader.spirit - loss, 0));
    if (K_LEVEL == 0) continue;
    disp_gundan_sub(10, 217 + 60 * g, ATK, g);
    if (leader.spirit == 0) will_lost(*this, g);
  }
}

void BattleClient::run_kojo_com2() {
  const bool player = K_LEVEL == 1;
  // Paid before the roll, so a failed plot costs as much as a successful one.
  side_pay(ATK, naio_hiyou());
  const int ia = side_best_chibou(ATK, true), id = side_best_chibou(DEF, false);
  // Best values of 60 against 80 give (120 - 80) * 2 = 80; 30 against 80 falls back to the floor
  // of 20.
  const int chance = std::max(2 * ia > id ? (2 * ia - id) * 2 : 0, 20);
  SIRO_DATA& castle = S[SIRO];
  if (rnd(99) > chance) {
    if (K_LEVEL != 0) {
      disp_kojomsg_wind();
      SetKojoMsg(0, player ? "内応は失敗しました" : "敵は内応に失敗しました");
      play_vbeep_kas(11);
      kmsg_wait();
    }
  } else {
    play_vbeep_kas(10);
    const auto burn = [&] {
      const int amount = rnd(10) + 10;
      // Worked out as int and stopped at 0 before it is narrowed to uint8_t.
      castle.provisions = uint8_t(std::max(castle.provisions - amount, 0));
      return amount;
    };
    const auto breach = [&] {
      const int amount = rnd(3) + 1;
      castle.level = uint8_t(std::max(castle.level - amount, 0));
      return amount;
    };
    char line[160];
    const int r = rnd(99);
    // Rolls below 40 burn provisions, 40 to 79 lower the castle level, and 80 or more do both.
    if (r < 40) {
      const int amount = burn();
      std::snprintf(line, sizeof line, player ? "敵の兵糧が %3d 減りました" : "米蔵を焼かれ %3d 減らされました", amount);
    } else if (r < 80) {
      const int amount = breach();
      std::snprintf(line, sizeof line, player ? "敵の城レベルが %2d さがりました" : "支城が陥落し %2d さがりました",
                    amount);
    } else {
      burn();
      breach();
      std::snprintf(line, sizeof line, "%s", player ? "敵の兵糧と城レベルがさがりました" : "兵糧と城レベルがさがりました");
    }
    if (K_LEVEL != 0) {
      kojo_castle_changed(*this);
      kojo_say(*this, "内応の結果", line);
    }
  }
  // Follows a failed plot as well as a successful one, and charges its own price on top.
  if (castle.level > 0 && castle.provisions > 0) run_kojo_com1();
}
