// The computer clans' policy turn, step by step. Every step acts for the clan
// in DAIMYO; SeasonFlow::phase_32 runs them in order and releases the
// reserves kept back in the armament turn between them.
#pragma once
#include <cstdint>

// ---- frame, target provinces and ready corps ----------------------------------------------
void phase_32x();   // attackable castles of the policy phase
void phase_320();   // corps flags 0..6 cleared
void phase_321();   // the season's target provinces
void phase_323();   // ready corps
void phase_32z();   // acted marks cleared
uint8_t sihai_ritu2(uint8_t province);                   // castle-weighted share of own and vassal castles
uint8_t ikki_koku(uint8_t province);                     // 0 in the temple followers' lands in their years
uint8_t siro_level_ratio(uint8_t province, uint8_t clan);  // levels against maximum levels
uint8_t renraku_chk(uint8_t province, uint8_t clan);     // 0 lengthens, 1 keeps, 2 closes the frontier
uint16_t min_heisi(uint16_t corps);

// ---- corps moves ----------------------------------------------------------------------------
void phase_324();   // a corps towards guns
void phase_325();   // attack groups against the target castles
int phase_325_sub(uint16_t target, int kind);
uint16_t picup_gundan(uint16_t extra);
void phase_327();   // spare corps to rich provinces
void phase_328();   // an administrator to a rich province
void phase_329();   // ready corps gathered towards the first target
uint32_t gundan_hyoka(uint16_t corps);
uint32_t siro_hyoka(uint16_t castle);
uint16_t kuni_gund_hyoka(uint8_t province, uint16_t corps);

// ---- diplomacy ------------------------------------------------------------------------------
void phase_322();   // reinforcements from vassals
void phase_326();   // envoys to the courted clans
void phase_32a();   // alliances
void phase_32b();   // allies made vassals
void phase_32c();   // vassals absorbed
void phase_32d();   // alliances broken
uint16_t get_val_d();

// ---- development and covert actions ----------------------------------------------------------
void phase_32e();   // rice land
void phase_32f();   // castle towns
void phase_32g();   // poaching generals
void phase_32i();   // subversion
uint16_t hikinuki_busyo(uint16_t agent);
void phase_32g_sub(uint16_t agent, uint16_t general);
uint16_t busyo_ability(uint16_t general);
