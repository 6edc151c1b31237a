// The battle's opening: who fights whom, the forces taken out of the world
// tables, the penalty for attacking a friend, and whether the defender takes
// the field.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/battle.h"
#include "battle/battle_client.h"
#include "battle/battle_opening.h"
#include "battle/battle_popups.h"
#include "battle/battle_record.h"
#include "flow/command.h"
#include "flow/main_steps.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/text.h"

namespace {
// The castle's name as a C string.
struct CastleName {
  // Seven bytes of name and a terminator; an invalid castle gives an empty string.
  char text[8] = {};
  explicit CastleName(uint16_t castle) {
    if (valid_castle(castle)) std::memcpy(text, S[castle].name, 7);
    text[7] = 0;
  }
};

// The clan of the corps in the first attacker slot: the owner of the castle it
// marched from, or the borrower of a corps lent into another clan's castle.
uint8_t attacker_clan(uint16_t castle) { return gund_daim(S[castle].attackers[0]); }

uint8_t side_clan(int side) { return DW[side].clan; }

// Level 0 favours the player and level 2 everyone else, independents included. At other levels
// nobody gets the bonus.
int16_t bonus_of(uint8_t clan) {
  if (GAME_LEVEL == 0 && clan == USR) return 10;
  if (GAME_LEVEL == 2 && clan != USR) return 10;
  return 0;
}
}  // namespace

// ---- sides and declaration -------------------------------------------------------------------

void BattleClient::set_gun_name(char* text, uint8_t clan) {
  if (!valid_clan(clan)) {
    std::snprintf(text, 12, "%s", "独立勢力");
    return;
  }
  char family[16] = {};
  const uint16_t head = D[clan].head;
  if (valid_general(head)) std::memcpy(family, B[head].family, 6);
  ConvertName(family);
  // Fits the 12-byte buffer: eight bytes of name, padded or cut, two for the suffix and the
  // terminator. The battle window relies on that suffix when it strips it again.
  std::snprintf(text, 12, "%8.8s軍", family);
}

void BattleClient::phase_80() {
  // ATK and DEF are side numbers that change from battle to battle: a defending player is side 0,
  // otherwise the attacker is. The sides' tables must therefore be indexed through them, never by
  // a fixed number.
  if (valid_castle(SIRO) && valid_clan(USR) && S[SIRO].owner == USR) {
    DEF = 0, ATK = 1;
  } else {
    ATK = 0, DEF = 1;
  }
  DW[ATK].clan = valid_castle(SIRO) ? attacker_clan(SIRO) : NONE8;
  DW[DEF].clan = valid_castle(SIRO) ? S[SIRO].owner : NONE8;
  set_gun_name(DW[ATK].name, DW[ATK].clan);
  set_gun_name(DW[DEF].name, DW[DEF].clan);
  // Set to 1 when the player attacks, 2 when he defends and 0 when he has no part, and tested by
  // later phases to decide whether to show anything.
  K_LEVEL = player_part_in(SIRO);
}

int16_t player_part_in(uint16_t castle) {
  if (!valid_clan(USR) || !valid_castle(castle)) return 0;  // nobody plays: independents are nobody's side
  if (attacker_clan(castle) == USR) return 1;
  if (S[castle].owner == USR) return 2;
  return 0;
}

void BattleClient::phase_81() {
  char text[160];
  std::snprintf(text, sizeof text, "%8sが、%6s城に攻め込みました", DW[ATK].name, CastleName(SIRO).text);
  disp_msg(text);
  kmsg_wait();
}

void BattleClient::phase_82() {
  if (K_LEVEL == 0 || MainWin == nullptr) return;
  // The cursor is borrowed to show the battle's province and restored after the player has seen
  // the message.
  const uint8_t saved = KUNI_CSR0;
  KUNI_CSR0 = uint8_t(KUNI);
  SCREEN_MODE = 1;
  disp_senryaku();
  disp_smap();
  char text[160];
  std::snprintf(text, sizeof text, K_LEVEL == 1 ? "%6s城に攻め込みました" : "%6s城に攻め込まれました",
                CastleName(SIRO).text);
  disp_msg(text);
  kmsg_wait();
  KUNI_CSR0 = saved;
}

// ---- forces ---------------------------------------------------------------------------------

uint8_t attackers_rate(uint8_t clan) {
  if (!valid_clan(clan) || D[clan].mobilised_done != 0 || KISETU == 2 || KISETU == 3) return 100;
  return D[clan].mobil_rate;
}

void take_general(int side, int entry, uint16_t corps, uint16_t general, uint8_t rate, bool attacker) {
  BS_DATA& e = BS[side][entry];
  BUSYO_DATA& b = B[general];
  const GUNDAN_DATA& g = G[corps];
  // Rounds down: 155 soldiers at 60 percent give 93. One soldier at 60 percent gives 0, which the
  // next line raises to 1 for an attacker.
  uint16_t soldiers = uint16_t(uint32_t(b.soldiers) * rate / 100u);
  if (attacker && soldiers == 0) soldiers = 1;  // he brings at least one unit
  // The one unit an empty-handed attacker brings is not taken from a record
  // that does not hold it.
  b.soldiers = uint16_t(b.soldiers - std::min(soldiers, b.soldiers));
  const uint16_t guns = uint16_t(uint32_t(b.guns) * rate / 100u);
  // What is taken here leaves the record for the length of the battle; phase_89 adds the survivors
  // back.
  b.guns = uint16_t(b.guns - guns);
  e.general = general;
  e.soldiers = soldiers;
  e.guns = guns;
  e.power = uint8_t(gund_gunji(corps) + b.war / 10 + b.intel / 10 + gund_chibou(corps) + g.morale);
  // The cap keeps the factor below from turning negative. A power of 40 at fatigue 25 gives a
  // spirit of 30, to which the bonus is added.
  const int fatigue = std::min<int>(g.fatigue, 100);
  e.spirit = int16_t(e.power * (100 - fatigue) / 100 + bonus_of(side_clan(side)));
  e.spirit_max = e.spirit;
  e.unit = UNIT_RESERVE;
  // Intelligence counts double for a defender: 75 adds 14 for him and 7 for an attacker.
  e.recovery = uint8_t(gund_chibou(corps) + (attacker ? b.intel / 10 : 2 * (b.intel / 10)));
  e.acted = e.fate = e.split = 0;
  // The side's totals grow with each call, so the sides must be cleared before the first general
  // is entered, as phase_83 does.
  DW[side].generals++;
  DW[side].soldiers = uint16_t(DW[side].soldiers + soldiers);
  DW[side].guns = uint16_t(DW[side].guns + guns);
}

namespace {
void clear_orders(uint16_t corps) {
  G[corps].flags &= uint8_t(~GF_ACTED);
  G[corps].target = NONE16;
}

// The corps's slot in the castle fixes its entries: member 1 of slot 2 goes to entry 9. phase_89
// and side_power find the corps again by the same blocks of four, so gaps are left as they are.
void take_corps(int side, int slot, uint16_t corps, uint8_t rate, bool attacker) {
  for (int k = 0; k < CORPS_MEMBERS; ++k) {
    const uint16_t general = G[corps].members[k];
    if (valid_general(general)) take_general(side, 4 * slot + k, corps, general, rate, attacker);
  }
}
}  // namespace

void DownAllKanjo(uint8_t a, uint8_t b) {
  if (!valid_clan(a) || !valid_clan(b)) return;
  const int r = std::max<int>(D[a].relation[b], 1);
  // Relations are graded in steps of 20: 60 falls in grade 3 and returns, 61 in grade 4 and goes
  // on.
  if ((r - 1) / 20 + 1 < 4) return;
  for (int i = 0; i < DAIMYO_MAX; ++i) {
    if (i == a || !clan_alive(i)) continue;
    uint8_t v = D[a].relation[i];
    // Takes off a third, rounded down: 70 becomes 47. A relation of 0 is raised to 1. The attacked
    // clan itself is among those cooled.
    v = v != 0 ? uint8_t(v - v / 3) : uint8_t(1);
    D[a].relation[i] = v;
    D[i].relation[a] = v;
  }
}

void BattleClient::phase_83() {
  clear_battle_sides();
  // The defenders enter with all they have; the mobilisation rate applies to attackers only.
  for (int i = 0; i < CASTLE_SLOTS; ++i) {
    const uint16_t corps = S[SIRO].garrison[i];
    if (valid_corps(corps)) take_corps(DEF, i, corps, 100, false);
  }
  const uint8_t rate = attackers_rate(DW[ATK].clan);
  for (int i = 0; i < CASTLE_SLOTS; ++i) {
    const uint16_t corps = S[SIRO].attackers[i];
    if (!valid_corps(corps)) continue;
    clear_orders(corps);
    take_corps(ATK, i, corps, rate, true);
  }
  // The garrison loses its orders only to an attack of more than one soldier in all. The
  // attackers' own orders were cleared above in any case.
  if (DW[ATK].soldiers > 1)
    for (uint16_t corps : S[SIRO].garrison)
      if (valid_corps(corps)) clear_orders(corps);
  DownAllKanjo(DW[ATK].clan, DW[DEF].clan);
  start_battle_record();
}

// ---- the sally decision ------------------------------------------------------------------

void BattleClient::phase_84() {
  // The validity test matters when nobody plays: an ownerless castle must not be taken for the
  // player's.
  if (DW[DEF].clan == USR && valid_clan(USR))
    phase_840();
  else
    phase_841();
}

void BattleClient::phase_840() {
  Phase840Win w(this, "野戦");
  // The window type depends on whether the defender has more than one soldier. Only then can
  // answer 1 lead to the field; anything else means a siege.
  const int type = DW[DEF].soldiers > 1 ? 1 : 0;
  w.SetWindowType(type);
  char text[160];
  std::snprintf(text, sizeof text, "%6s城が%8sに攻め込まれました", CastleName(SIRO).text, DW[ATK].name);
  w.SetText(0, text);
  std::snprintf(text, sizeof text, "%8sの戦力", DW[ATK].name);
  w.SetText(1, text);
  for (int line = 2; line <= 3; ++line) {
    const DW_DATA& s = DW[line == 2 ? ATK : DEF];
    // Soldiers and guns are kept in units of ten and shown as single men and pieces.
    std::snprintf(text, sizeof text, "武将%2u人、兵士%5u人、鉄砲%5u丁", unsigned(s.generals),
                  unsigned(s.soldiers) * 10u, unsigned(s.guns) * 10u);
    w.SetText(line, text);
  }
  const int answer = w.Execute();
  K_STATUS = (type == 1 && answer == 1) ? KS_FIELD : KS_SIEGE;
}

uint32_t side_power(int side) {
  uint16_t v[BS_MAX] = {};
  for (int e = 0; e < BS_MAX; ++e) {
    const BS_DATA& x = BS[side][e];
    // The first entry of each block of four is the corps leader, and all four are weighed with his
    // corps's ability, morale and fatigue.
    const uint16_t leader = BS[side][e / 4 * 4].general;
    if (x.general == BS_NONE || !valid_general(leader)) continue;
    const uint16_t corps = B[leader].corps;
    if (!valid_corps(corps)) continue;
    const uint32_t ability = (uint32_t(gund_gunji(corps)) + gund_chibou(corps)) * 2u + G[corps].morale;
    const uint32_t fresh = 100u - std::min<uint32_t>(G[corps].fatigue, 100u);
    // With an ability of 100, 300 soldiers and guns together and fatigue 20, this gives 100 * 300
    // * 80 / 100 / 1000 = 24.
    v[e] = uint16_t(ability * (uint32_t(x.soldiers) + x.guns) * fresh / 100u / 1000u);
  }
  // Sorts from strongest to weakest, so that the sum below can tell the best six from the rest.
  for (int i = 0; i < BS_MAX - 1; ++i)
    for (int j = i + 1; j < BS_MAX; ++j)
      if (v[j] != 0 && v[j] > v[i]) std::swap(v[i], v[j]);
  // Starting at 1 keeps phase_841 from dividing by zero and lets it recognise a side without
  // strength. Seven entries of 24 give 1 + 6 * 24 + 16 = 161.
  uint32_t power = 1;
  for (int i = 0; i < BS_MAX; ++i) power += i < 6 ? v[i] : v[i] * 2u / 3u;
  return power;
}

// Counts empty garrison slots, not castles, over the neighbours a corps could withdraw into.
uint16_t BattleClient::free_room_around(uint16_t castle) {
  uint16_t room = 0;
  for (uint16_t link : S[castle].links) {
    if (link == NONE16) continue;
    const uint16_t to = siro_numb(link);
    if (!valid_castle(to) || tairo_check(castle, to) != 0) continue;
    for (uint16_t slot : S[to].garrison)
      if (slot == NONE16) ++room;
  }
  return room;
}

void BattleClient::phase_841() {
  const uint32_t a = side_power(ATK);
  uint32_t d = side_power(DEF);
  // A strength of exactly 1 means nothing to fight with, and is not doubled.
  if (d != 1) {
    // A garrison that could not all withdraw counts double, which lowers the ratio and makes it
    // readier to come out. A clan with more soldiers than its maximum is doubled once more.
    if (siro_gundan(SIRO) > free_room_around(SIRO)) d *= 2;
    const uint8_t clan = DW[DEF].clan;
    if (valid_clan(clan) && daim_heisi(clan) > daim_heisi_max(clan)) d *= 2;
  }
  const uint32_t ratio = a * 100u / d;
  char text[160];
  // The defender comes out unless the attacker is clearly stronger. Strengths of 300 against 200
  // give 150, which needs a roll of 25 or more; a ratio up to 125 is always accepted.
  if (DW[DEF].soldiers > 1 && ratio <= uint32_t(rnd(75)) + 125u) {
    std::snprintf(text, sizeof text, "%8sは、城から出てきました", DW[DEF].name);
    kmsg_wait(text);
    K_STATUS = KS_FIELD;
    return;
  }
  K_STATUS = KS_SIEGE;
  if (DW[DEF].soldiers > 0)
    std::snprintf(text, sizeof text, " %8sは、城から出てきません", DW[DEF].name);
  else
    std::snprintf(text, sizeof text, "%8sの城には、軍団がいません", DW[DEF].name);
  kmsg_wait(text);
}

// ---- can the attacker take the field -------------------------------------------------------

void BattleClient::phase_85() {
  // Matters only when the defender has taken the field; a siege asks nothing of the attacker here.
  if (K_STATUS != KS_FIELD) return;
  if (DW[ATK].clan == USR && valid_clan(USR))
    phase_850();
  else
    phase_851();
}

void BattleClient::phase_850() {
  // An attacker with one soldier or none in all cannot fight in the open. The window only informs:
  // whatever is pressed, the attack ends in withdrawal and phase_8a sends the corps home.
  if (DW[ATK].soldiers > 1) return;
  Phase850Win w(this, "野戦不可能の確認");
  w.Execute();
  K_STATUS = KS_ATK_WITHDRAW;
}

void BattleClient::phase_851() {
  if (DW[ATK].soldiers > 1) return;
  char text[160];
  std::snprintf(text, sizeof text, "%8sは、退却しました", DW[ATK].name);
  kmsg_wait(text);
  K_STATUS = KS_ATK_WITHDRAW;
}
