// Small worlds for rule tests, made through the game's own update helpers.
//
//   tw::blank_world();                      // everything "none", castles spread over provinces
//   tw::set_runs({3, 3, 3});                // provinces 0..2 hold castles 0-2, 3-5, 6-8
//   uint16_t head = tw::add_general({.family = "山田", .status = 1});
//   tw::add_clan(1, head);
//   tw::own(0, 1);
//   uint16_t corps = tw::add_corps(1, 0, {head});
//   EXPECT_TRUE(tw::world_consistent());
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "world/tables.h"

namespace tw {

// Resets the whole game state, then makes every record "none": provinces with
// names and castle runs (province p holds castles 6p..6p+5, the last one the
// rest), castles owned by nobody with empty slots and links, clans gone with
// their overlord byte naming themselves, corps free, generals named but out of
// play. USR = 255, PHASE = 1, BUSYO_HEISI_MAX = 100, turn orders in index order.
void blank_world();

// Gives provinces 0.. the castle runs of the sizes listed from castle 0 on; the
// remaining provinces hold one castle each and the last one the rest.
void set_runs(std::initializer_list<uint16_t> counts);

struct NewGeneral {
  const char* family = "山田";   // Shift-JIS, padded with blanks to 6 bytes
  const char* given = "太郎";
  uint8_t war = 50, intel = 50, politics = 50, loyalty = 80;
  uint16_t soldiers = 0, guns = 0;
  uint8_t status = 0;
  uint8_t age = 30;
  uint8_t stipend = 10;
};
// Writes the next general record (0, 1, 2, ... after blank_world) and returns it.
uint16_t add_general(const NewGeneral& want = {});
// Writes a 6-byte name field from a Shift-JIS text, padded with blanks.
void set_name(char* field, const char* text);

// Brings a clan into play with its head (made a family member) at the given level.
void add_clan(uint8_t clan, uint16_t head, uint8_t level = 0);
void own(uint16_t castle, uint8_t clan);
// A new corps of the clan (255: independents) from its side's free records,
// stationed at the castle through gundan_move, members sorted by gund_busyo_sort.
// NONE16 when the side has no free record or the castle is full.
uint16_t add_corps(uint8_t clan, uint16_t castle, std::initializer_list<uint16_t> members);
// A link both ways, in the first free link slot of each castle.
void add_link(uint16_t a, uint16_t b, uint8_t cost, bool sea = false);
void ally(uint8_t a, uint8_t b);
void make_vassal(uint8_t overlord, uint8_t vassal);
// Recomputes every clan's kokudaka and every province's controlling clan.
void settle();
// A stand-in for the battle where a test of the march phase fights none: the
// attackers withdraw, each back into a garrison slot of its home castle (one
// with no room or no home breaks up, its generals leave play); every corps of
// both sides loses its march order and its target; SIRO names the castle.
void send_attackers_home(uint16_t castle);

// A corps' four member slots and a castle's three garrison slots, as they stand.
std::vector<uint16_t> members(uint16_t corps);
std::vector<uint16_t> garrison(uint16_t castle);

// A seed after which the first rnd(n) gives `want`.
uint32_t seed_for(uint16_t n, uint16_t want);

// The standard fixture: provinces 0..2 with three castles each (koku 100, 200,
// 300); the player's clan 1 holds castles 0, 1, 3 with four corps, clan 2 castles
// 2, 4, 5 with three, clan 3 castles 6, 7 with one; independents hold castle 8.
// Links: 0-1 5, 1-2 6, 0-3 8, 3-4 4, 4-5 3, 2-5 7, 5-6 10, 6-7 2, 7-8 9 by sea.
struct Fixture {
  uint16_t head1, head2, head3;               // clan heads
  uint16_t corps1[4], corps2[3], corps3, indep;
};
Fixture build_fixture();

// On the standard fixture, corps lent to a clan whose head serves in a castle of
// another clan. Clan 4 holds castle 9 (province 3) with a corps of its own; its
// vassal, clan 5, holds castle 10 (province 4, linked to 9) and lends it `lent`
// corps of two generals each, the first a retainer of intelligence 90, through
// the game's own lending: they join clan 4's head in `castle`. There he leads a
// corps of the host clan that submitted to it, in the host's castle; with host 4
// clan 4 holds that castle too and the head leads a corps of his own there.
struct LentAbroad {
  static constexpr uint8_t kBorrower = 4, kLender = 5;
  uint8_t host = NONE8;
  uint16_t castle = NONE16;
  uint16_t head = NONE16, served = NONE16;  // clan 4's head and the corps he leads
  uint16_t own = NONE16;                    // clan 4's corps in castle 9
  std::vector<uint16_t> lent;               // as clan 4 lists them
};
LentAbroad lend_abroad(uint8_t host, uint16_t castle, int lent);

// The world grown until the windows' figures of the clan fill their fields: every
// castle nobody holds is the clan's, every province rich, every castle built up,
// every general in a corps with a great army, the clan's head of the family name
// "勅使河原" (shown eight bytes wide), its purse, points, prestige and title full.
void fill_figures(uint8_t clan);

// Success when the consistency checker finds nothing; else every finding.
::testing::AssertionResult world_consistent();

}  // namespace tw
