// Read-only questions asked of the world tables, and the game's one random number
// source. None of these functions changes a table. An index that is "none" or out
// of its table's range answers as "not found" (0xFFFF / 255) or 0.
#pragma once

#include <cstdint>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "world/tables.h"

// ---- random numbers ----------------------------------------------------------------
// The generator: state = state * 22695477 + 1 (mod 2^32), output bits 16..30.

void rnd_seed(uint32_t seed);     // state := seed (every load and save seeds with R_SEED)
uint16_t rnd_raw();               // one draw 0..32767
uint32_t rnd_state();
void rnd_set_state(uint32_t state);
uint16_t rnd(uint16_t n);         // uniform 0..n inclusive; rnd(0) is 0 and draws nothing
// For tests: the next calls of rnd(n) with n > 0 answer these values in turn
// (each capped at n) before the generator is drawn again; an empty list ends it.
void rnd_force(std::initializer_list<uint16_t> draws);
void rnd_force(const std::vector<uint16_t>& draws);
size_t rnd_forced_left();

// ---- slots and places ------------------------------------------------------------------

uint16_t gundan_su(uint8_t clan);                        // filled entries of the corps list
uint16_t daim_gund(uint8_t clan, uint16_t corps);        // position in the corps list; clan 255: corps itself
// The clan whose corps list names the corps, 255 when none does (a corps of the
// independents, a free record). That is the owner of the castle it stands in or
// marched from, except for a corps lent to a clan whose head serves in another
// clan's castle: it stands there, and its borrower's list names it.
uint8_t gund_daim(uint16_t corps);
// Whether the clan's corps list names the corps (false for no clan, or no corps).
// A castle's garrison may hold a corps its owner does not list: one lent to
// another clan whose head serves there, which is that clan's to command.
bool clan_lists(uint8_t clan, uint16_t corps);
uint16_t emp_gund(uint8_t clan);                         // first free corps record of the clan's side
uint16_t gund_busyo(uint16_t general);                   // member slot of the general in his corps
uint16_t gund_busyo_su(uint16_t corps);                  // filled member slots 0..4
uint16_t siro_gund(uint16_t corps);                      // garrison slot in the corps' own castle
uint16_t sgund_pos(uint16_t castle, uint16_t corps);     // garrison slot in the given castle
uint16_t siro_egund(uint16_t castle, uint16_t corps);    // attacker slot in the given castle
uint16_t siro_gundan(uint16_t castle);                   // filled garrison slots 0..3
uint16_t siro_busyo(uint16_t castle);                    // generals of the garrison
uint8_t siro_to_kuni(uint16_t castle);                   // province of the castle, 255 none
uint16_t siro_numb(uint16_t link);                       // castle of a link word
uint16_t daimyo_domei(uint8_t clan_a, uint8_t clan_b);   // slot of B in A's partner list

// A vassal's corps lent to its overlord. The corps that goes: the one with the
// most soldiers led by a retainer (status 0), the earlier one on ties.
uint16_t lendable_corps(uint8_t vassal);
// The castle of the clan head's corps, 0xFFFF none. A lent corps joins him there.
uint16_t head_castle(uint8_t clan);
// Where the overlord takes it in: the castle of its head's corps, when that
// castle's last garrison slot is free and the clan has a free corps record and
// a free list entry. 0xFFFF when there is no room.
uint16_t lent_corps_castle(uint8_t overlord);

// ---- soldiers and guns (units of 10) ---------------------------------------------------

uint16_t gundan_heisi(uint16_t corps);
uint16_t gundan_teppo(uint16_t corps);
uint16_t siro_heisi(uint16_t castle);
uint16_t siro_teppo(uint16_t castle);
uint32_t daim_heisi(uint8_t clan);
uint32_t daim_heisi_max(uint8_t clan);                   // the clan's troop ceiling

// ---- control, value and relations ------------------------------------------------------

uint8_t sihai_ritu(uint8_t province, uint8_t clan);      // control percentage 0..100
// What one castle weighs in its province's control share, and the last castle
// of a province as the shares count it (never past the castle table).
inline unsigned share_weight(unsigned castle) { return S[castle].level + S[castle].defence + 2u; }
inline unsigned last_castle_counted(const KUNI_DATA& k) { return k.castle_last < SIRO_MAX ? k.castle_last : SIRO_MAX - 1u; }
uint16_t kani_level(uint8_t title);                      // 8 + rank row, 0 for 39, 40 and none
uint16_t heir_check(uint8_t clan, uint16_t general);     // 1: delete without successor; always draws once
uint16_t rinsetu(uint8_t clan_a, uint8_t clan_b);        // 0 when A borders B, 1 otherwise
bool clans_border(uint8_t clan_a, uint8_t clan_b);       // the same question, plainly put
uint16_t daimyo_kankei(uint8_t clan);                    // relation code 0..3, from the castle relation bytes
uint16_t daimyo_kankei2(uint8_t clan);                   // relation code 0..3, from the partner list
uint16_t gund_gunji(uint16_t corps);
uint16_t gund_chibou(uint16_t corps);
uint16_t gund_seiji(uint16_t corps);
uint16_t gund_pow(uint16_t corps);
uint16_t busyo_kachi(uint16_t general);

// ---- march costs -------------------------------------------------------------------------

uint16_t hirou(uint16_t castle_a, uint16_t castle_b);
uint16_t sakusen_hirou(uint16_t from, uint16_t to, uint8_t clan);

// ---- small predicates used throughout -----------------------------------------------------

inline bool valid_clan(unsigned c) { return c < DAIMYO_MAX; }
inline bool valid_province(unsigned p) { return p < KUNI_MAX; }
inline bool valid_castle(unsigned s) { return s < SIRO_MAX; }
inline bool valid_corps(unsigned g) { return g < GUNDAN_MAX; }
inline bool valid_general(unsigned b) { return b < BUSYO_MAX; }
inline bool corps_filled(unsigned g) { return valid_corps(g) && G[g].members[0] != NONE16; }
inline bool clan_alive(unsigned c) { return valid_clan(c) && D[c].head != NONE16; }
