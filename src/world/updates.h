// Changes to the world tables that many parts of the game make alike. Each keeps
// both ends of the links it touches consistent, except where noted: the deleting
// helpers leave packing to their callers, as the game has always done.
#pragma once

#include <cstdint>

#include "world/tables.h"

// Packs the garrison slots and, apart, the attacker slots of a castle (order kept).
void siro_gund_sort(uint16_t castle);

// Leader first: the head of the clan owning the corps' castle, then family
// members (status 1), then the rest, each pass in the old slot order.
void gund_busyo_sort(uint16_t corps);

// Moves a corps out of castle `from` (0xFFFF: a corps not yet stationed) into the
// garrison of castle `to`. Returns false, changing nothing, when `to` has no free
// garrison slot or an index is out of range.
bool gundan_move(uint16_t corps, uint16_t from, uint16_t to);

// Lends the vassal's corps to the overlord: the corps leaves the vassal's list
// and its castle (slots packed) for a free record of the overlord's side, which
// takes the first free entry of the overlord's list and the last garrison slot
// of lent_corps_castle (packed). It arrives not acted, without a target, with the
// vassal as its home clan; its generals follow it and the old record is left
// free. Returns the new record, or 0xFFFF, changing nothing, when the corps is
// not in the vassal's list or the overlord has no room.
uint16_t lend_gundan(uint8_t vassal, uint16_t corps, uint8_t overlord);

// `other` leaves the clan's partner list (slot and kind emptied), when it is there.
void drop_partner(uint8_t clan, uint8_t other);

// Takes a general out of his corps and out of play. The corps is not re-sorted:
// follow with gund_busyo_sort and, when the corps is then free, del_gundan.
void del_busyo(uint16_t general);

// Takes an emptied corps out of its clan's list and out of castle `castle`'s
// garrison, or else out of the attacker slots of the battle castle SIRO. The slots
// are not packed: follow with siro_gund_sort.
void del_gundan(uint8_t clan, uint16_t corps, uint16_t castle);

// Hands soldier and gun units back to the clan's generals, strongest corps first;
// what cannot be placed is lost.
void redistribute(uint8_t clan, uint32_t soldiers, uint32_t guns);

// Turns the general's record into his successor, modelled on a drawn general.
void new_busyo_create(uint16_t general);

void setd_a_koku(uint8_t clan);          // recompute D[clan].koku
void set_kuni_sihai(uint8_t province);   // recompute K[province].ctrl_clan

// kind 0 military, 1 politics, 2 intelligence, 3 loyalty; chance out of 100.
void ability_up(uint16_t corps, int kind, int chance);
// Only kind 3 (loyalty) falls; the draws are made for every kind.
void ability_down(uint16_t corps, int kind);

// Castle marks the castle map and the target pickers show.
void siro_stat0_set(uint8_t clan);                 // S[].relation as seen by the clan
void siro_stat0_sub(uint8_t clan, uint8_t value);  // relation := value for the clan's castles
void siro_hirou_set(uint16_t castle, uint8_t clan);  // S[].move_cost from the castle
void siro_stat1_set(uint16_t castle);              // S[].icon for a move from the castle

// Move cost byte values beyond the plain costs.
constexpr uint8_t MOVE_COST_UNREACHABLE = 100;
constexpr uint8_t MOVE_COST_SEA_CLOSED = 101;
