// The world tables: provinces, castles, clans, corps, generals and the two name
// schedules, as fixed-size global arrays of packed records. Every table file of a
// scenario or a save is the byte image of its table, so these layouts are the file
// layouts too (little-endian, no gaps).
#pragma once

#include <cstddef>
#include <cstdint>

// ---- capacities and "none" values --------------------------------------------

constexpr int KUNI_MAX = 68;      // provinces
constexpr int SIRO_MAX = 431;     // castles
constexpr int DAIMYO_MAX = 61;    // clans
constexpr int GUNDAN_MAX = 576;   // corps
constexpr int BUSYO_MAX = 1024;   // generals
constexpr int RB_NAM_MAX = 25;    // scheduled renamings of generals
constexpr int RS_NAM_MAX = 25;    // scheduled rebuildings of castles

constexpr int CLAN_CORPS_MAX = 64;   // entries of a clan's corps list
constexpr int CORPS_MEMBERS = 4;     // member slots of a corps
constexpr int CASTLE_SLOTS = 3;      // garrison slots, and attacker slots, of a castle
constexpr int CASTLE_LINKS = 5;      // links of a castle
constexpr int PARTNERS_MAX = 8;      // partner entries of a clan
constexpr int HEIRS_MAX = 6;

constexpr uint16_t NONE16 = 0xFFFF;  // a 16-bit index that names nothing
constexpr uint8_t NONE8 = 255;       // an 8-bit clan or province that names nothing

// Corps record ranges of the three sides.
constexpr uint16_t PLAYER_CORPS_FIRST = 0, PLAYER_CORPS_LAST = 63;
constexpr uint16_t CLAN_CORPS_FIRST = 64, CLAN_CORPS_LAST = 319;
constexpr uint16_t INDEP_CORPS_FIRST = 320, INDEP_CORPS_LAST = 575;

// Castle link word: neighbour castle in bits 0-8, march cost in bits 9-14, sea route bit 15.
constexpr uint16_t LINK_CASTLE_MASK = 0x01FF;
constexpr int LINK_COST_SHIFT = 9;
constexpr uint16_t LINK_COST_MASK = 0x3F;
constexpr uint16_t LINK_SEA = 0x8000;

constexpr uint16_t make_link(uint16_t castle, uint16_t cost, bool sea) {
  return static_cast<uint16_t>((castle & LINK_CASTLE_MASK) | ((cost & LINK_COST_MASK) << LINK_COST_SHIFT) |
                               (sea ? LINK_SEA : 0));
}
constexpr uint16_t link_cost(uint16_t link) { return (link >> LINK_COST_SHIFT) & LINK_COST_MASK; }
constexpr bool link_sea(uint16_t link) { return (link & LINK_SEA) != 0; }

// Corps flags (G byte 14).
constexpr uint8_t GF_ACTED = 0x01;
constexpr uint8_t GF_ASSIGNED = 0x02;
constexpr uint8_t GF_READY = 0x04;
constexpr uint8_t GF_SUBMITTED = 0x80;

// Relation of a castle's owner to the reference clan (S byte 41).
constexpr uint8_t REL_OWN = 0, REL_OTHER = 1, REL_ALLIED = 2, REL_VASSAL = 3;

// Partner kinds (D bytes 166..173).
constexpr uint8_t PARTNER_ALLY = 0, PARTNER_VASSAL = 1;

// ---- records -----------------------------------------------------------------

#pragma pack(push, 1)

struct KUNI_DATA {
  char name[7];             // 0  three double-byte characters and a NUL
  uint8_t ctrl_clan;        // 7  controlling clan, 255 none
  uint8_t ctrl_pct_shown;   // 8  control percentage last shown by the province palettes
  uint8_t harvest;          // 9  harvest percentage
  uint16_t koku;            // 10 kokudaka (units of 1000 koku)
  uint16_t koku_max;        // 12
  uint8_t mine;             // 14 mine level
  uint8_t mine_max;         // 15 0 = no mine
  uint8_t sentiment;        // 16 residents' sentiment 0..100
  uint8_t quality;          // 17 troop quality
  uint8_t region;           // 18 0..9
  uint8_t event_mark;       // 19
  uint8_t neighbours[8];    // 20 neighbouring provinces, 255 empty
  uint16_t castle_first;    // 28 first castle of the province
  uint16_t castle_last;     // 30 last castle of the province, inclusive
  uint16_t recruits;        // 32 recruits available this season
  uint16_t guns_on_sale;    // 34
  uint8_t recruit_open;     // 36
  uint8_t guns_bought;      // 37
  uint8_t gun_level;        // 38 0..12
  uint8_t map_color;        // 39 2, 3, 4 or 6
  uint8_t indep_mark;       // 40
  uint8_t koku_dev_done;    // 41
  uint8_t mine_dev_done;    // 42
  uint8_t plan_mark;        // 43
  uint8_t visit_mark;       // 44
  uint8_t reserved45;       // 45
  uint16_t plan_score;      // 46
};

struct SIRO_DATA {
  char name[7];             // 0
  uint8_t defence;          // 7  defence bonus
  uint8_t level;            // 8  castle level
  uint8_t level_max;        // 9
  uint8_t picture;          // 10 castle picture number
  uint8_t owner;            // 11 owning clan, 255 nobody or independents
  uint8_t band;             // 12 independent band: first garrison corps - 320, 255 none
  uint8_t town;             // 13 town size
  uint8_t town_max;         // 14
  uint8_t provisions;       // 15 0..100
  uint16_t garrison[3];     // 16 garrison corps, packed
  uint16_t attackers[3];    // 22 attacking corps during a battle, packed
  uint16_t links[5];        // 28 castle link words, 0xFFFF none
  uint8_t phase_mark;       // 38 works done / corps sent against it / independents' mark
  uint8_t covert_mark;      // 39 covert action done / independents' visit mark
  uint8_t move_cost;        // 40 move cost from the last reference castle / battle mark
  uint8_t relation;         // 41 relation to the last reference clan (REL_*)
  uint8_t icon;             // 42 picker icon: 0 plain, 1 grey, 2 start
  uint8_t struck;           // 43 snow or typhoon this season: link costs tripled
  uint8_t plan_mark;        // 44
  uint8_t may_attack;       // 45
  uint16_t plot_score;      // 46
};

struct DAIMYO_DATA {
  uint16_t head;            // 0   head general, 0xFFFF = the clan is gone
  uint16_t heirs[6];        // 2
  uint8_t level;            // 14  0..5
  uint8_t cp;               // 15  command points
  uint8_t prestige;         // 16
  uint8_t title;            // 17  court title 0..40, 255 none
  uint8_t mobil_rate;       // 18  mobilisation rate 0..100
  uint8_t reform_step;      // 19  0 = may not separate warriors from farmers
  uint16_t koku;            // 20  total kokudaka
  uint32_t soldiers_shown;  // 22  total soldiers as last shown by the clan palette
  uint32_t money;           // 26  at most 999999
  uint16_t corps[64];       // 30  corps list, 0xFFFF free
  uint8_t partners[8];      // 158 partner clans, 255 empty
  uint8_t partner_kind[8];  // 166 PARTNER_ALLY or PARTNER_VASSAL
  uint8_t relation[61];     // 174 relation value towards each clan
  uint8_t overlord;         // 235 overlord, own index when none
  uint8_t temperament;      // 236 0..2
  uint8_t aims[4];          // 237 [0] home province, [1..3] ambition provinces, 255 empty
  uint8_t rel_threshold;    // 241
  int32_t reserve_diplomacy;// 242
  int32_t reserve_move;     // 246
  int32_t reserve_ops;      // 250
  uint8_t cp_reserve[5];    // 254 armament, policy, diplomacy, move, mobilisation
  uint8_t courted[10];      // 259 courted clans, 255 empty
  uint8_t targets[5];       // 269 planner target provinces, 255 empty
  uint8_t plan_mode;        // 274 0 mobilise, 1 ordinary, 2 rebuild
  uint8_t reform_done;      // 275
  uint8_t mobilised_done;   // 276
  uint8_t diplomacy_mark;   // 277
  uint8_t reserved278;      // 278
  uint8_t scratch;          // 279
};

struct GUNDAN_DATA {
  uint16_t members[4];      // 0  slot 0 the leader; free record when slot 0 is 0xFFFF
  uint8_t morale;           // 8  0..150
  uint8_t fatigue;          // 9  0..100
  uint16_t castle;          // 10 home castle, 0xFFFF for a deleted corps
  uint16_t target;          // 12 target castle of a march order
  uint8_t flags;            // 14 GF_*
  uint8_t home_clan;        // 15 home clan of a lent corps, 255 none
};

struct BUSYO_DATA {
  char family[6];           // 0  no NUL of its own
  char given[6];            // 6  no NUL of its own
  uint8_t name_end;         // 12 always 0: ends the 12-byte name
  uint8_t age;              // 13
  uint8_t vigour;           // 14
  uint8_t war;              // 15 military ability, at most 200
  uint8_t intel;            // 16 at most 200
  uint8_t politics;         // 17 at most 200
  uint8_t loyalty;          // 18 at most 200
  uint8_t stipend;          // 19 at most 250
  uint16_t soldiers;        // 20 units of 10
  uint16_t guns;            // 22 units of 10
  uint16_t corps;           // 24 0xFFFF none
  uint8_t appear_year;      // 26 year of appearance - 1500, 255 gone or never
  uint8_t appear_province;  // 27 255 none
  uint8_t appear_clan;      // 28 255 none
  uint8_t status;           // 29 0 retainer, 1 family, 2 and 9 special
  uint8_t sort_key;         // 30
  uint8_t model_used;       // 31
};

struct RB_NAM_DATA {
  uint16_t general;         // 0  0xFFFF once done
  uint16_t year;            // 2  earliest year
  char old_name[14];        // 4
  char new_name[14];        // 18
};

struct RS_NAM_DATA {
  uint16_t castle;          // 0  0xFFFF once done
  uint16_t year;            // 2
  char name[7];             // 4
  uint8_t level_floor;      // 11
  uint8_t town_floor;       // 12
  uint8_t reserved13;       // 13
};

#pragma pack(pop)

// ---- the tables ----------------------------------------------------------------

extern KUNI_DATA K[KUNI_MAX];
extern SIRO_DATA S[SIRO_MAX];
extern DAIMYO_DATA D[DAIMYO_MAX];
extern GUNDAN_DATA G[GUNDAN_MAX];
extern BUSYO_DATA B[BUSYO_MAX];
extern RB_NAM_DATA RB_NAM[RB_NAM_MAX];
extern RS_NAM_DATA RS_NAM[RS_NAM_MAX];

// The one snapshot of the five world tables, for undoing a cancelled command.
extern KUNI_DATA SaveK[KUNI_MAX];
extern SIRO_DATA SaveS[SIRO_MAX];
extern DAIMYO_DATA SaveD[DAIMYO_MAX];
extern GUNDAN_DATA SaveG[GUNDAN_MAX];
extern BUSYO_DATA SaveB[BUSYO_MAX];

void SaveKSDGB();
void LoadKSDGB();

// ---- game state (saved with the game) ------------------------------------------

extern uint16_t NENDO;           // current year
extern uint16_t NENDO_END;       // the game ends when a spring of this year would start
extern uint8_t KISETU;           // season 0..3
extern uint8_t NENGO;            // era
extern uint8_t NENGO_NENDO;      // year within the era, 1 = first
extern uint8_t PHASE;            // 1..6
extern uint8_t USR;              // the player's clan, 255 not chosen
extern uint8_t DAIM_JUN[DAIMYO_MAX];  // turn order of the clans
extern uint16_t DOKU_JUN[256];   // turn order of the independent corps
extern uint16_t BUSYO_HEISI_MAX; // soldiers one general may lead
extern uint8_t SYS_EVENT;        // bit 0 heavy rain or drought, bit 1 typhoon
extern uint8_t SINKO;            // progress stage of the age 0..2
extern uint8_t SOUND;            // bit 0 music, bit 1 effects off, bit 2 castle map may restack
extern uint16_t R_SEED;          // seed of the random numbers
extern uint8_t NINMEI;           // 1 once the player's head is regent
extern uint8_t GAME_LEVEL;       // 0..2
extern uint8_t BATTLE_WIND;      // 1 = show battle pictures
extern uint16_t SP_BUSYO[5];     // generals of the scripted events
extern uint8_t ZEMBOLA;          // the shogun house, 255 none

constexpr uint8_t SYS_EVENT_RAIN = 0x01;
constexpr uint8_t SYS_EVENT_TYPHOON = 0x02;

// ---- working state (not saved) --------------------------------------------------

extern uint16_t DAIMYO;          // the clan now acting
extern uint16_t DATA_LOAD;       // 0 right after a load
extern uint8_t KUNI_CSR0;        // current province of the country map, 255 none
extern uint8_t KUNI_CSR1;        // target province of a command, 255 none
extern uint16_t SIRO;            // castle of the battle in progress

// ---- constant tables ------------------------------------------------------------

extern const char LEVEL_TBL[6][10];   // clan level names
extern const char KANI_NAME[41][12];  // court titles, lowest first; 39 and 40 the regent titles
extern const uint8_t ISIN_KANI[18][4];
extern const char KISETU_TBL[4][3];   // season names
extern const char NENGO_NAME[16][6];  // era names, two characters each
extern const char PHASE_TBL[7][5];    // phase names, 0 empty

// ---- whole-state reset ------------------------------------------------------------
// The state the program starts in, for the tests and benchmarks: each begins from
// it as a freshly started program would. The game itself never calls these; it
// starts a new game by loading the scenario (and a saved one by loading its slot).

// Zeroes every table, the snapshot, the game-state and working globals and the
// random generator, as the program holds them before anything is loaded.
void reset_world();

// The game's start state: reset_world() and then every state the other parts of
// the game register (world/game_state.h), each back at its value as the program
// starts.
void reset_game_state();

// ---- layout checks ------------------------------------------------------------------

static_assert(sizeof(KUNI_DATA) == 48);
static_assert(offsetof(KUNI_DATA, ctrl_clan) == 7 && offsetof(KUNI_DATA, ctrl_pct_shown) == 8 &&
              offsetof(KUNI_DATA, harvest) == 9 && offsetof(KUNI_DATA, koku) == 10 &&
              offsetof(KUNI_DATA, koku_max) == 12 && offsetof(KUNI_DATA, mine) == 14 &&
              offsetof(KUNI_DATA, mine_max) == 15 && offsetof(KUNI_DATA, sentiment) == 16 &&
              offsetof(KUNI_DATA, quality) == 17 && offsetof(KUNI_DATA, region) == 18 &&
              offsetof(KUNI_DATA, event_mark) == 19 && offsetof(KUNI_DATA, neighbours) == 20 &&
              offsetof(KUNI_DATA, castle_first) == 28 && offsetof(KUNI_DATA, castle_last) == 30 &&
              offsetof(KUNI_DATA, recruits) == 32 && offsetof(KUNI_DATA, guns_on_sale) == 34 &&
              offsetof(KUNI_DATA, recruit_open) == 36 && offsetof(KUNI_DATA, guns_bought) == 37 &&
              offsetof(KUNI_DATA, gun_level) == 38 && offsetof(KUNI_DATA, map_color) == 39 &&
              offsetof(KUNI_DATA, indep_mark) == 40 && offsetof(KUNI_DATA, koku_dev_done) == 41 &&
              offsetof(KUNI_DATA, mine_dev_done) == 42 && offsetof(KUNI_DATA, plan_mark) == 43 &&
              offsetof(KUNI_DATA, visit_mark) == 44 && offsetof(KUNI_DATA, reserved45) == 45 &&
              offsetof(KUNI_DATA, plan_score) == 46);

static_assert(sizeof(SIRO_DATA) == 48);
static_assert(offsetof(SIRO_DATA, defence) == 7 && offsetof(SIRO_DATA, level) == 8 &&
              offsetof(SIRO_DATA, level_max) == 9 && offsetof(SIRO_DATA, picture) == 10 &&
              offsetof(SIRO_DATA, owner) == 11 && offsetof(SIRO_DATA, band) == 12 &&
              offsetof(SIRO_DATA, town) == 13 && offsetof(SIRO_DATA, town_max) == 14 &&
              offsetof(SIRO_DATA, provisions) == 15 && offsetof(SIRO_DATA, garrison) == 16 &&
              offsetof(SIRO_DATA, attackers) == 22 && offsetof(SIRO_DATA, links) == 28 &&
              offsetof(SIRO_DATA, phase_mark) == 38 && offsetof(SIRO_DATA, covert_mark) == 39 &&
              offsetof(SIRO_DATA, move_cost) == 40 && offsetof(SIRO_DATA, relation) == 41 &&
              offsetof(SIRO_DATA, icon) == 42 && offsetof(SIRO_DATA, struck) == 43 &&
              offsetof(SIRO_DATA, plan_mark) == 44 && offsetof(SIRO_DATA, may_attack) == 45 &&
              offsetof(SIRO_DATA, plot_score) == 46);

static_assert(sizeof(DAIMYO_DATA) == 280);
static_assert(offsetof(DAIMYO_DATA, heirs) == 2 && offsetof(DAIMYO_DATA, level) == 14 &&
              offsetof(DAIMYO_DATA, cp) == 15 && offsetof(DAIMYO_DATA, prestige) == 16 &&
              offsetof(DAIMYO_DATA, title) == 17 && offsetof(DAIMYO_DATA, mobil_rate) == 18 &&
              offsetof(DAIMYO_DATA, reform_step) == 19 && offsetof(DAIMYO_DATA, koku) == 20 &&
              offsetof(DAIMYO_DATA, soldiers_shown) == 22 && offsetof(DAIMYO_DATA, money) == 26 &&
              offsetof(DAIMYO_DATA, corps) == 30 && offsetof(DAIMYO_DATA, partners) == 158 &&
              offsetof(DAIMYO_DATA, partner_kind) == 166 && offsetof(DAIMYO_DATA, relation) == 174 &&
              offsetof(DAIMYO_DATA, overlord) == 235 && offsetof(DAIMYO_DATA, temperament) == 236 &&
              offsetof(DAIMYO_DATA, aims) == 237 && offsetof(DAIMYO_DATA, rel_threshold) == 241 &&
              offsetof(DAIMYO_DATA, reserve_diplomacy) == 242 && offsetof(DAIMYO_DATA, reserve_move) == 246 &&
              offsetof(DAIMYO_DATA, reserve_ops) == 250 && offsetof(DAIMYO_DATA, cp_reserve) == 254 &&
              offsetof(DAIMYO_DATA, courted) == 259 && offsetof(DAIMYO_DATA, targets) == 269 &&
              offsetof(DAIMYO_DATA, plan_mode) == 274 && offsetof(DAIMYO_DATA, reform_done) == 275 &&
              offsetof(DAIMYO_DATA, mobilised_done) == 276 && offsetof(DAIMYO_DATA, diplomacy_mark) == 277 &&
              offsetof(DAIMYO_DATA, reserved278) == 278 && offsetof(DAIMYO_DATA, scratch) == 279);

static_assert(sizeof(GUNDAN_DATA) == 16);
static_assert(offsetof(GUNDAN_DATA, morale) == 8 && offsetof(GUNDAN_DATA, fatigue) == 9 &&
              offsetof(GUNDAN_DATA, castle) == 10 && offsetof(GUNDAN_DATA, target) == 12 &&
              offsetof(GUNDAN_DATA, flags) == 14 && offsetof(GUNDAN_DATA, home_clan) == 15);

static_assert(sizeof(BUSYO_DATA) == 32);
static_assert(offsetof(BUSYO_DATA, given) == 6 && offsetof(BUSYO_DATA, name_end) == 12 &&
              offsetof(BUSYO_DATA, age) == 13 && offsetof(BUSYO_DATA, vigour) == 14 &&
              offsetof(BUSYO_DATA, war) == 15 && offsetof(BUSYO_DATA, intel) == 16 &&
              offsetof(BUSYO_DATA, politics) == 17 && offsetof(BUSYO_DATA, loyalty) == 18 &&
              offsetof(BUSYO_DATA, stipend) == 19 && offsetof(BUSYO_DATA, soldiers) == 20 &&
              offsetof(BUSYO_DATA, guns) == 22 && offsetof(BUSYO_DATA, corps) == 24 &&
              offsetof(BUSYO_DATA, appear_year) == 26 && offsetof(BUSYO_DATA, appear_province) == 27 &&
              offsetof(BUSYO_DATA, appear_clan) == 28 && offsetof(BUSYO_DATA, status) == 29 &&
              offsetof(BUSYO_DATA, sort_key) == 30 && offsetof(BUSYO_DATA, model_used) == 31);

static_assert(sizeof(RB_NAM_DATA) == 32);
static_assert(offsetof(RB_NAM_DATA, year) == 2 && offsetof(RB_NAM_DATA, old_name) == 4 &&
              offsetof(RB_NAM_DATA, new_name) == 18);

static_assert(sizeof(RS_NAM_DATA) == 14);
static_assert(offsetof(RS_NAM_DATA, year) == 2 && offsetof(RS_NAM_DATA, name) == 4 &&
              offsetof(RS_NAM_DATA, level_floor) == 11 && offsetof(RS_NAM_DATA, town_floor) == 12 &&
              offsetof(RS_NAM_DATA, reserved13) == 13);

static_assert(sizeof(K) == 3264 && sizeof(S) == 20688 && sizeof(D) == 17080 && sizeof(G) == 9216 &&
              sizeof(B) == 32768 && sizeof(RB_NAM) == 800 && sizeof(RS_NAM) == 350);
