// The siege's terms: the corps groups of a side, the castle's values, the
// prices of encirclement and betrayal, and the small tables the siege and the
// garrison's decisions share.
//
// Group g of a side is the BS entries 4g..4g+3, one corps each; it is present
// when its leader entry (entry 4g) holds a general, and able when it is present
// and its will to fight (the leader entry's spirit) is not 0.
#pragma once
#include <cstdint>

#include "battle/battle_state.h"

inline constexpr int SIEGE_GROUPS = 3;

// Betrayal prices by clan level + 1; entry 0 for independents.
extern const uint16_t NAIOU_HI[7];
// The words of the garrison's withdrawal marks: stay, leave, no able group.
extern const char GS_STR[3][6];
inline constexpr uint16_t GSTAT_STAY = 0, GSTAT_LEAVE = 1, GSTAT_NONE = 2;

// The member slot each fallen general was taken out of during the siege, so
// that he goes back into that very slot before the write-back; 255 none.
extern uint8_t KOJO_SLOT[2][BS_MAX];
void clear_kojo_slots();
// Takes a fallen entry's general out of his corps' member slot and remembers
// the slot.
void take_out_fallen(int side, int entry);

inline BS_DATA& group_leader(int side, int g) { return BS[side][4 * g]; }
inline bool filled(const BS_DATA& e) { return e.general != BS_NONE; }
inline bool living(const BS_DATA& e) { return e.general != BS_NONE && e.fate != 2; }
bool group_able(int side, int g);
// The corps of the group's leader, NONE16 when the group is not present.
uint16_t group_corps(int side, int g);
uint32_t group_soldiers(int side, int g);
uint32_t group_guns(int side, int g);
int group_filled(int side, int g);
int side_filled(int side);
uint32_t side_soldiers(int side);
// The largest gund_chibou among the corps of the side's present (or able) groups.
uint16_t side_best_chibou(int side, bool ableOnly);

// The side's clan, or none for independents.
bool side_is_clan(int side);
// Money and level of the side's clan; 0 for independents.
uint32_t side_money(int side);
uint8_t side_level(int side);
// The clan pays up to the price; money that does not cover it becomes 0.
void side_pay(int side, uint32_t price);

// Castle values of SIRO; the divisors of the siege's formulas are never 0 (a
// castle of level 0 falls at the end of the round, it does not stop the game).
uint32_t castle_level();
uint32_t castle_walls();   // level + terrain bonus, at least 1
uint32_t castle_quality(); // the troop quality of KUNI

// One encirclement for the side: (filled entries / 2) × clan level; nothing
// for independents.
uint16_t houi_hiyou(int side);
// One betrayal: the attacker's and the defender's NAIOU_HI entries.
uint16_t naio_hiyou();

// The encirclement's strength P: over the attacker's present groups,
// soldiers × ((chibou + morale) × (100 − fatigue) / 100).
uint32_t siege_pressure();
// The provisions one encirclement takes for a roll (rnd(100) + 50; 100 for the
// average of the forecast).
uint32_t provisions_taken(uint32_t roll);


// A line that begins with a general's name: fmt with "%12s" for the name first
// (and an int after it where fmt asks one), rewritten by ConvertName.
void name_line(char (&out)[160], const char* fmt, uint16_t general, int value = 0);
