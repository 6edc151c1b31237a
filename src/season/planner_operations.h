// The strength estimates of the computer clans' operations planning. All
// strengths are 16-bit values, saturated; products are formed wider and
// divisions round down.
#pragma once
#include <cstdint>

// One general at p % of his soldiers and guns, with `extra` fatigue to come:
// 0 when his corps would be exhausted.
uint16_t busyo_hyoka(uint16_t general, uint16_t p, uint16_t extra);
// A corps at p % of its soldiers and guns (no fatigue).
uint16_t gundan_hyoka(uint16_t corps, uint16_t p);
// The castle's garrison: the six best generals in full, two thirds of each of
// the others; the guns of the garrison beside.
void def_siro_hyoka(uint16_t castle, uint16_t& strength, uint16_t& guns);
// The garrison as attackers, with the march fatigue the attack would cost; at
// the owner's mobilisation rate unless mobilised or in autumn and winter.
void atk_siro_hyoka(uint16_t castle, uint16_t& strength, uint16_t& guns, uint16_t extra);
// 0 when the province is one of the clan's five target provinces, else 1.
uint16_t moku_koku_check(uint8_t clan, uint8_t province);
// The share of the soldiers that take part at a clan's rate this season.
uint16_t ops_percent(uint8_t clan);
