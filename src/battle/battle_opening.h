// The rules of the battle's opening that stand on their own.
#pragma once
#include <cstdint>

// The attackers' share of their soldiers in percent: 100 for independents, for
// a clan that mobilised this season and in autumn and winter; else the clan's
// mobilisation rate.
uint8_t attackers_rate(uint8_t clan);
// Puts the general of the corps into BS entry `entry` of the side, taking
// `rate` percent of his soldiers and guns out of his record.
void take_general(int side, int entry, uint16_t corps, uint16_t general, uint8_t rate, bool attacker);
// Attacking a friend (relation above 60) cools clan a's relations with every
// living clan by a third, both ways.
void DownAllKanjo(uint8_t a, uint8_t b);
// The side's strength as the computer's defender weighs it (1 at least).
uint32_t side_power(int side);
