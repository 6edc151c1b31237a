// The rules of the season update that change the world: the economy, the
// generals' life, succession and clan levels, and the slow drifts. Each is a
// free function the season loop's sub-step calls; they read and write the
// world tables and show their notices through season_show.h and RuleScreen.
#pragma once
#include <cstdint>

// ---- what the rules show besides the season hooks ------------------------------------
// Each entry is skipped while empty. The defaults reach the main screen through
// CommandScreen (province highlight, palettes, castle map) and the confirm box.
struct RuleScreen {
  // Province drawn highlighted (code 2) or plain again (code 4) on the country map.
  void (*kuni_put)(int province, int code) = nullptr;
  void (*disp_kuni_wind)() = nullptr;     // province palette refreshed
  void (*disp_daimyo_wind)() = nullptr;   // clan palette refreshed
  void (*castle_redraw)() = nullptr;      // castle map redrawn
  // The player's yes/no question: 0 yes (" 決定 "), 1 no (" 中止 ").
  int (*ask)(const char* text) = nullptr;
};
// The hooks in use; the defaults forward to the main screen and select_yn.
RuleScreen& rule_screen();
// Restores the defaults.
void reset_rule_screen();

// ---- growth, income, upkeep and command points ---------------------------------------
// The command points a clan level adds each season.
extern const uint8_t LEVEL_VAL18[6];

void grow_lands();             // kokudaka, mines, towns and sentiment (every season)
void collect_income();         // money every season, rice in autumn
uint32_t clan_income(uint8_t clan);  // before difficulty: towns + 2 × mines + 2 × rice
void pay_upkeep();             // autumn only: court, stipends, soldiers, castles
uint32_t clan_upkeep(uint8_t clan);
void reset_harvest_and_control();  // harvest 100 in autumn; controlling clans every season
void grant_command_points();
void raise_northern_ceiling();     // kokudaka maximum of provinces 0..3 + 1 below 999

// ---- the generals' life --------------------------------------------------------------
// The region runs {first province, number of provinces} of regions 0..9.
extern const uint8_t CHIIKI_TBL2[10][2];

// Generals in all corps of the clan's corps list.
uint16_t daim_busyo_su(uint8_t clan);
void phase_161();  // aging and retirement of the very old (spring)
void phase_162();  // illness, death, successors; decline of the old
void phase_163();  // scheduled renamings
void phase_160();  // generals entering the game
void phase_164();  // scheduled castle rebuildings

// ---- succession, fall of clans and clan levels ------------------------------------------
void clan_levels();
// The successor the clan would take now, 0xFFFF none; `clear_mark` clears the
// submitted mark of the corps of one taken from a submitted corps.
uint16_t find_successor(uint8_t clan, bool clear_mark);
void succession();
// Ends a clan: head none, alliances cleared on both sides, vassals freed,
// its own overlord's bond cleared.
void fall_of_clan(uint8_t clan);

// ---- relations, followers, training and retainers ------------------------------------------
void relation_drift();
void followers_rise();
void train_independents();
void grow_unemployed();
void hereditary_retainers();
