// The rules of setting up a new game once the player has chosen: the clans a
// province offers, the provinces that can be clicked, the clan's row in the
// clan dialog, the first season to be played, and the renumbering of the
// player's corps into the player's range.
#pragma once
#include <cstdint>

inline constexpr int PROVINCE_CLANS_MAX = 10;   // clans collected from one province
inline constexpr int CLAN_ROW_BYTES = 160;

// The distinct owners of the province's castles in castle order, at most
// PROVINCE_CLANS_MAX of them; returns how many.
int province_clans(uint8_t province, uint8_t (&clans)[PROVINCE_CLANS_MAX]);

// The map colour code that marks a province in the clan choice: 2 when one of
// its castles has an owner, else 4. Writes every province's code (K byte 39).
uint8_t clan_choice_code(uint8_t province);
void mark_clan_provinces();

// "%8s家 %6s %3d万%1d千石 %8s": family name, given name, kokudaka in units of
// 10,000 and the thousands, clan level name; the kokudaka is recomputed first.
void clan_row_text(uint8_t clan, char (&out)[CLAN_ROW_BYTES]);
// "%6s家で始めます" with the head's family name.
void clan_start_text(uint8_t clan, char (&out)[CLAN_ROW_BYTES]);

// The first season to be played after a scenario's date: the next season, or
// spring of the next year (era year + 1) after winter; when that is the date
// the era gives way (changeYear, changeSeason of the current era), the next era
// begins with era year 1.
struct GameDate {
  int year, era, eraYear, season;
  bool operator==(const GameDate&) const = default;
};
GameDate first_played_date(GameDate scenario, int changeYear, int changeSeason);

// The player's clan takes corps 0, 1, ... in the order of its corps list: each
// corps exchanges its record and every reference to it (members, garrison slot,
// corps lists) with the record it moves to. Returns how many corps moved.
int renumber_player_corps(uint8_t clan);
