// The rules of the diplomatic and covert policy commands, apart from their
// windows: what an envoy, a request for reinforcements, a broken bond, a
// submission, an absorption, a poached general, a subverted province and an
// envoy to the court change in the world. The computer clans' planner uses
// sinju_sub and DownKanjo too.
//
// The missions that tell their outcome reach the screen only through the
// message line, the waits and the sound effects.
#pragma once
#include <cstdint>

// The clan pays `cost` from its money (never below 0).
void pay_money(uint8_t clan, uint32_t cost);
// A loyalty or relation falls by `loss`, to 1 when it is not larger.
void fall_to_one(uint8_t& value, unsigned loss);

// ---- relations between clans -----------------------------------------------------------
// After a successful subversion of province p by corps `corps`: the relation of
// the corps' clan and the province's controlling clan falls by sentiment × the
// corps' clan's own share of the province / 10: a clan that holds nothing there
// works unseen. Nothing when either clan is none.
void DownKanjo(uint16_t corps, uint8_t province);

// ---- submission and absorption ---------------------------------------------------------
// The prosperity factor 1..5 by the greatest total kokudaka among living clans.
uint16_t get_sinko_adj();
// Clan v becomes the vassal of clan a: v's own bonds are dissolved first (its
// vassals go free, its allies drop it).
void juzok_sub(uint8_t a, uint8_t v);
// Clan a absorbs clan v: v's corps, generals and castles pass to a, and v is gone.
// Every bond that named v goes with it.
void sinju_sub(uint8_t a, uint8_t v);
// The roll of commands 37 (submission) and 38 (absorption) for the player
// against clan t: true when it succeeds. Draws rnd(199) once.
bool submission_succeeds(int command, uint16_t envoy, uint8_t t);

// ---- missions of the diplomacy commands ------------------------------------------------
// Command 33: clan t's strongest corps led by a retainer joins the player as a
// lent corps in the castle of the player's head. The commander of the lent
// corps, or 0xFFFF when t had none to send (or the player no room for it).
uint16_t lend_corps(uint8_t t);
// Command 36: the improvement of the relation with t by the envoy, 1..20.
unsigned envoy_gain(uint16_t envoy);
// Command 36: whether t offers the player an alliance now (one draw when it can).
bool alliance_offered(uint8_t t);
// Command 36: the alliance between the player and t; a vassal t leaves its overlord.
void make_alliance(uint8_t t);
// Command 39: the player's bond with t broken, with its losses of prestige,
// relations and loyalty.
void break_bond(uint16_t envoy, uint8_t t);
// What every envoy of 36, 37 and 38 gains and loses, and the head's politics.
void envoy_trained(uint16_t envoy);

// ---- covert missions --------------------------------------------------------------------
// Command 40: the envoy's attempt to poach general q; true when q defects.
bool com_40_sub(uint16_t envoy, uint16_t q);
// Command 41: the envoy's work on province p.
void com_41_sub(uint16_t envoy, uint8_t p);
// Command 42: the corps' envoy to the court.
void com_42_sub(uint16_t corps);
// The court title a clan of this prestige draws (rnd(3) once above 8), 0 at 8 or less.
uint8_t drawn_title(unsigned prestige);
