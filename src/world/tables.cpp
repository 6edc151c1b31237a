// The world tables, the game-state globals and the constant tables of the world.
#include "world/tables.h"

#include <cstring>

#include "world/queries.h"
#include "world/validate.h"

// Gives the world its storage and moves it as whole blocks of bytes. The live tables are copied to
// a single snapshot by SaveKSDGB and back by LoadKSDGB, so a save must come before the load that
// undoes a command. reset_world clears tables, snapshot and globals together, finding the saved
// globals through state_fields().
KUNI_DATA K[KUNI_MAX];
SIRO_DATA S[SIRO_MAX];
DAIMYO_DATA D[DAIMYO_MAX];
GUNDAN_DATA G[GUNDAN_MAX];
BUSYO_DATA B[BUSYO_MAX];
RB_NAM_DATA RB_NAM[RB_NAM_MAX];
RS_NAM_DATA RS_NAM[RS_NAM_MAX];

// Each array must keep the type and length of its live table, because the copies below take their
// size from one side only.
KUNI_DATA SaveK[KUNI_MAX];
SIRO_DATA SaveS[SIRO_MAX];
DAIMYO_DATA SaveD[DAIMYO_MAX];
GUNDAN_DATA SaveG[GUNDAN_MAX];
BUSYO_DATA SaveB[BUSYO_MAX];

// The globals from here to ZEMBOLA are listed in state_fields.cpp; reset_world reaches them only
// through that list.
uint16_t NENDO, NENDO_END;
uint8_t KISETU, NENGO, NENGO_NENDO, PHASE, USR;
uint8_t DAIM_JUN[DAIMYO_MAX];
// One entry for each independent corps record, 320 to 575.
uint16_t DOKU_JUN[256];
uint16_t BUSYO_HEISI_MAX;
uint8_t SYS_EVENT, SINKO, SOUND;
uint16_t R_SEED;
uint8_t NINMEI, GAME_LEVEL, BATTLE_WIND;
uint16_t SP_BUSYO[5];
uint8_t ZEMBOLA;

uint16_t DAIMYO, DATA_LOAD;
uint8_t KUNI_CSR0, KUNI_CSR1;
uint16_t SIRO;

// A second call overwrites the first snapshot, so undo is one level deep. The name schedules and
// the game-state globals are not covered.
void SaveKSDGB() {
  std::memcpy(SaveK, K, sizeof K);
  std::memcpy(SaveS, S, sizeof S);
  std::memcpy(SaveD, D, sizeof D);
  std::memcpy(SaveG, G, sizeof G);
  std::memcpy(SaveB, B, sizeof B);
}

// The snapshot survives the copy and can be restored again. Before the first save it holds zeros,
// and loading it would wipe the five tables.
void LoadKSDGB() {
  std::memcpy(K, SaveK, sizeof K);
  std::memcpy(S, SaveS, sizeof S);
  std::memcpy(D, SaveD, sizeof D);
  std::memcpy(G, SaveG, sizeof G);
  std::memcpy(B, SaveB, sizeof B);
}

const char LEVEL_TBL[6][10] = {"  国人  ", "  豪族  ", " 小大名 ", "戦国大名", "  覇者  ", " 天下人 "};

// Court titles from the lowest to the highest. Titles 1..28 go in ranks of four
// (one row of ISIN_KANI each), 29..38 one to a rank.
const char KANI_NAME[41][12] = {
    "守護",                                                  // 0
    "右馬頭",   "右衛門佐", "右兵衛佐", "侍従",              // 1..4
    "左馬頭",   "左衛門佐", "左兵衛佐", "鎮守府将軍",        // 5..8
    "太宰少弐", "右近衛少将", "左近衛少将", "大膳大夫",      // 9..12
    "奥州探題", "九州探題", "太宰大弐", "政所執事",          // 13..16
    "右京大夫", "右衛門督", "右兵衛督", "右近衛中将",        // 17..20
    "左京大夫", "左衛門督", "左兵衛督", "左近衛中将",        // 21..24
    "関東管領", "侍所所司", "左大弁",   "右大弁",            // 25..28
    "管領",     "参議",     "右近衛大将", "中納言",          // 29..32
    "左近衛大将", "大納言", "内大臣",   "右大臣",            // 33..36
    "左大臣",   "太政大臣",                                  // 37, 38
    "関白",     "太閤",                                      // 39, 40
};

// Rows 1 to 7 hold title 4 * (row - 1) + 1 + column: row 3, column 2 gives 11. Rows 8 to 17 repeat
// title row + 21, so row 17 gives 38. The regent titles 39 and 40 do not occur.
const uint8_t ISIN_KANI[18][4] = {
    {0, 0, 0, 0},     {1, 2, 3, 4},     {5, 6, 7, 8},     {9, 10, 11, 12},  {13, 14, 15, 16},
    {17, 18, 19, 20}, {21, 22, 23, 24}, {25, 26, 27, 28}, {29, 29, 29, 29}, {30, 30, 30, 30},
    {31, 31, 31, 31}, {32, 32, 32, 32}, {33, 33, 33, 33}, {34, 34, 34, 34}, {35, 35, 35, 35},
    {36, 36, 36, 36}, {37, 37, 37, 37}, {38, 38, 38, 38},
};

const char KISETU_TBL[4][3] = {"春", "夏", "秋", "冬"};
// Must have as many entries as roles::kEraChange, which state_fields.cpp asserts. Era 5 gives way
// to era 6 in season 3 of 1555.
const char NENGO_NAME[16][6] = {"明応", "文亀", "永正", "大永", "亨禄", "天文", "弘治", "永禄",
                                "元亀", "天正", "文禄", "慶長", "元和", "寛永", "正保", "慶安"};
const char PHASE_TBL[7][5] = {"", "更新", "軍備", "政略", "作戦", "独立", "合戦"};

// Zero is not "none" in these records: a cleared castle has owner 0, a valid clan index, where 255
// would mean nobody.
void reset_world() {
  std::memset(K, 0, sizeof K);
  std::memset(S, 0, sizeof S);
  std::memset(D, 0, sizeof D);
  std::memset(G, 0, sizeof G);
  std::memset(B, 0, sizeof B);
  std::memset(RB_NAM, 0, sizeof RB_NAM);
  std::memset(RS_NAM, 0, sizeof RS_NAM);
  std::memset(SaveK, 0, sizeof SaveK);
  std::memset(SaveS, 0, sizeof SaveS);
  std::memset(SaveD, 0, sizeof SaveD);
  std::memset(SaveG, 0, sizeof SaveG);
  std::memset(SaveB, 0, sizeof SaveB);
  for (const StateField& f : state_fields()) std::memset(f.global, 0, state_field_bytes(f));
  // The working globals are not in the state_fields() list, so they are cleared by hand.
  DAIMYO = DATA_LOAD = 0;
  KUNI_CSR0 = KUNI_CSR1 = 0;
  SIRO = 0;
  // Resets the generator's word only; draws laid down by rnd_force stay queued until their own
  // registered reset runs.
  rnd_set_state(0);
}
