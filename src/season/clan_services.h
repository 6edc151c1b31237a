// Small services on clans that the season update, the events and the new game
// share: the heir list, the head, a successor's merit, the castle count and the shuffle
// of ambitions.
#pragma once
#include <cstdint>

// The place 0..5 of the general in the clan's heir list (the first match), or
// 0xFFFF when he is not in it or the clan names none.
uint16_t yotugi_no(uint8_t clan, uint16_t general);
// Packs the heir list: filled entries to the front in their order, the empty
// ones to the end. Nothing for a clan that names none.
void yotugi_shift(uint8_t clan);
// The general becomes the clan's head. One man heads one house: he leaves the
// heir list of every other clan (his own clan's list keeps him where he is).
void make_head(uint8_t clan, uint16_t general);
// Whether the general heads a living clan other than `clan`.
bool heads_other_clan(uint8_t clan, uint16_t general);
// intelligence / 10 × 2 + politics / 10 × 3 + military / 10, each quotient
// truncated first; 0 for a general that names none.
uint16_t busyo_merit(uint16_t general);
// The castles the clan owns.
uint16_t all_daim_siro(uint8_t clan);
// Each of the three ambition provinces trades places with one drawn among
// them (three draws); the home province stays.
void yabou_change(uint8_t clan);
