/*
 * Answers the siege's questions from the shared battle and world state, building from entries to
 * groups, from groups to sides, and from there to prices and the effect of an encirclement. Most
 * functions only read; the exceptions are side_pay, which lowers a clan's money, and the two slot
 * functions, which keep KOJO_SLOT and the corps' members in step. clear_kojo_slots has to run
 * before the first take_out_fallen of a siege.
 */
#include "battle/siege_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "world/game_state.h"
#include "world/queries.h"
#include "world/text.h"

// Levels are capped at 5 by side_level, so level + 1 stays within the seven entries.
const uint16_t NAIOU_HI[7] = {10, 10, 20, 40, 60, 100, 200};
const char GS_STR[3][6] = {"篭城", "退却", "－－"};

uint8_t KOJO_SLOT[2][BS_MAX];
GAME_STATE(KOJO_SLOT);

void clear_kojo_slots() { std::memset(KOJO_SLOT, 255, sizeof KOJO_SLOT); }

void take_out_fallen(int side, int entry) {
  const uint16_t general = BS[side][entry].general;
  const uint16_t slot = gund_busyo(general);
  // A general without a slot is left alone, so a second call cannot overwrite the slot remembered
  // by the first.
  if (slot == NONE16) return;
  G[B[general].corps].members[slot] = NONE16;
  KOJO_SLOT[side][entry] = uint8_t(slot);
}

bool group_able(int side, int g) { return group_present(side, g) && group_leader(side, g).spirit != 0; }

uint16_t group_corps(int side, int g) {
  const uint16_t leader = group_leader(side, g).general;
  return valid_general(leader) ? B[leader].corps : NONE16;
}

uint32_t group_soldiers(int side, int g) {
  uint32_t n = 0;
  for (int k = 0; k < 4; ++k)
    if (filled(BS[side][4 * g + k])) n += BS[side][4 * g + k].soldiers;
  return n;
}

uint32_t group_guns(int side, int g) {
  uint32_t n = 0;
  for (int k = 0; k < 4; ++k)
    if (filled(BS[side][4 * g + k])) n += BS[side][4 * g + k].guns;
  return n;
}

// Counts the fallen too, because filled looks only at the general; the price of encirclement and
// the loss of relation rest on this count.
int group_filled(int side, int g) {
  int n = 0;
  for (int k = 0; k < 4; ++k) n += filled(BS[side][4 * g + k]);
  return n;
}

int side_filled(int side) {
  int n = 0;
  for (int g = 0; g < SIEGE_GROUPS; ++g) n += group_filled(side, g);
  return n;
}

uint32_t side_soldiers(int side) {
  uint32_t n = 0;
  for (int g = 0; g < SIEGE_GROUPS; ++g) n += group_soldiers(side, g);
  return n;
}

uint16_t side_best_chibou(int side, bool ableOnly) {
  uint16_t best = 0;
  for (int g = 0; g < SIEGE_GROUPS; ++g) {
    if (ableOnly ? !group_able(side, g) : !group_present(side, g)) continue;
    best = std::max(best, gund_chibou(group_corps(side, g)));
  }
  return best;
}

bool side_is_clan(int side) { return valid_clan(DW[side].clan); }

uint32_t side_money(int side) { return side_is_clan(side) ? D[DW[side].clan].money : 0; }

uint8_t side_level(int side) { return side_is_clan(side) ? std::min<uint8_t>(D[DW[side].clan].level, 5) : 0; }

void side_pay(int side, uint32_t price) {
  if (!side_is_clan(side)) return;
  const uint32_t money = D[DW[side].clan].money;  // a packed field: no reference to it
  // Compares first because an unsigned subtraction would wrap: 30 against a price of 50 leaves 0.
  D[DW[side].clan].money = money > price ? money - price : 0;
}

uint32_t castle_level() { return S[SIRO].level; }
uint32_t castle_walls() { return std::max<uint32_t>(1, uint32_t(S[SIRO].level) + S[SIRO].defence); }
uint32_t castle_quality() { return valid_province(KUNI) ? K[KUNI].quality : 0; }

uint16_t houi_hiyou(int side) {
  if (!side_is_clan(side)) return 0;
  // Halves before multiplying: 7 generals at level 4 cost 3 * 4 = 12, and a single general costs
  // nothing.
  return uint16_t(side_filled(side) / 2 * side_level(side));
}

uint16_t naio_hiyou() {
  // A level 2 clan against independents pays entry 3 plus entry 0, 40 + 10 = 50.
  const auto entry = [](int side) { return NAIOU_HI[side_is_clan(side) ? side_level(side) + 1 : 0]; };
  return uint16_t(entry(ATK) + entry(DEF));
}

uint32_t siege_pressure() {
  uint32_t p = 0;
  for (int g = 0; g < SIEGE_GROUPS; ++g) {
    if (!group_present(ATK, g)) continue;
    const uint16_t corps = group_corps(ATK, g);
    if (!valid_corps(corps)) continue;
    const uint32_t fresh = 100u - std::min<uint32_t>(G[corps].fatigue, 100);
    // 300 soldiers with chibou 40, morale 80 and fatigue 25 add 300 * (120 * 75 / 100) = 27000.
    // Groups without will still count here, as only presence is asked.
    p += group_soldiers(ATK, g) * ((gund_chibou(corps) + G[corps].morale) * fresh / 100u);
  }
  return p;
}

uint32_t provisions_taken(uint32_t roll) {
  const uint64_t level = std::max<uint32_t>(1, castle_level());
  const uint64_t guard = castle_quality() + side_best_chibou(DEF, false);
  const uint64_t divisor = std::max<uint64_t>(1, 200 * castle_walls() * level * guard);
  // The garrison's own hunger takes at least 1, so even a weak encirclement drains the stores.
  // With roll 100, pressure 27000, level 3, walls 5, guard 100 and 900 defenders, the result is
  // 2700000 / 300000 + 900 / 90 = 19.
  const uint32_t starving = std::max<uint32_t>(1, side_soldiers(DEF) / (30 * level));
  return uint32_t(roll * uint64_t(siege_pressure()) / divisor) + starving;
}

void name_line(char (&out)[160], const char* fmt, uint16_t general, int value) {
  const std::string name = busyo_name(general);
  // The value is passed even when fmt asks for none, as snprintf ignores surplus arguments.
  std::snprintf(out, sizeof out, fmt, name.c_str(), value);
  ConvertName(out);
}
