// The computer clans' armament turn, step by step. Every step acts for the
// clan in DAIMYO and finishes within the call; SeasonFlow::phase_22 runs them
// in the order below, SeasonFlow::phase_220 once per season before any clan.
#pragma once
#include <cstdint>

// ---- frame, mode and reserves ------------------------------------------------------
void phase_221();   // reserves, courted clans, targets, mode reset; CP × 5 / 4
void phase_222();   // relation threshold 61..80
void phase_223();   // planning mode
void phase_224();   // mobilisation CP reserve
void phase_225();   // diplomacy reserve
void phase_226();   // courted clans
void phase_22x();   // attackable castles of the armament phase
void phase_227();   // move reserve
void phase_229();   // operations money reserve
void phase_22c();   // the remaining CP split into armament and policy reserves
void phase_22z();   // acted marks cleared
// The progress stage of the age and the ambitions it prunes.
void sinko_advance();

// ---- recruiting and guns -----------------------------------------------------------
void phase_228();   // recruiting
void phase_22a();   // first gun purchase
void phase_22b();   // second gun purchase
void phase_22d();   // third gun purchase, from the armament CP reserve
void phase_22a_sub(uint8_t province);
// The clan's soldiers over its corps list.
uint32_t daimyo_heisi(uint8_t clan);

// ---- organisation, castles and retainers ---------------------------------------------
void phase_22e();   // garrisons regrouped under the best leaders
void phase_22e_sub(uint16_t castle);
void phase_22f();   // provisions and castle works
void phase_22g();   // mobilisation rate
void phase_22h();   // stipends
void phase_22i();   // retirements
uint16_t ability(uint16_t general);    // military + intelligence + politics / 2
uint16_t ability2(uint16_t general);   // military + intelligence + politics
uint16_t heisi_su(uint16_t general);   // his corps' soldiers when he leads it, else his own
