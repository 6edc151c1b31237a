// What the computer clans' armament and policy planners share: the calls
// into the player's diplomatic commands, the one ordering rule of every
// planner list, relations that fall both ways, moves within the territory and
// the announcements of treaties.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/tables.h"

// Calls out of the planner. A null entry is skipped (the command behind it is
// not there); a null question counts as the player's refusal.
struct PlannerHooks {
  // The yes/no question to the player: 0 yes, anything else no.
  int (*select_yn)(const char* text) = nullptr;
  // Clan `absorber` takes over clan `absorbed` entirely (its corps and castles).
  void (*sinju_sub)(uint8_t absorber, uint8_t absorbed) = nullptr;
  // After a subversion: the relation of the agent's clan and the province's
  // controlling clan falls.
  void (*DownKanjo)(uint16_t corps, uint8_t province) = nullptr;
};
// Starts with the real yes/no question of the game.
PlannerHooks& planner_hooks();

namespace planner {

// The clan now planning, and its record.
inline uint8_t acting_clan() { return uint8_t(DAIMYO); }
inline DAIMYO_DATA& acting() { return D[DAIMYO]; }

// Every castle of the province, in order.
template <typename F>
void for_castles(uint8_t province, F f) {
  if (province >= KUNI_MAX) return;
  for (unsigned s = K[province].castle_first; s <= K[province].castle_last && s < SIRO_MAX; ++s) f(uint16_t(s));
}

// The ordering rule of every planner list: for each position i and each later
// position j, the entries are exchanged when j is filled and i is empty or j
// ranks strictly before i. Equal keys stay where the exchanges leave them.
//
// One pass settles position i for good (later passes touch only later
// positions), so a planner that needs only the head of the list runs the
// passes up to it and no further.
template <typename T, typename Before>
void exchange_sort_pass(std::vector<T>& list, T none, Before before, size_t i) {
  for (size_t j = i + 1; j < list.size(); ++j)
    if (list[j] != none && (list[i] == none || before(list[j], list[i]))) std::swap(list[i], list[j]);
}

// The passes for the first `count` positions only.
template <typename T, typename Before>
void exchange_sort_head(std::vector<T>& list, T none, Before before, size_t count) {
  for (size_t i = 0; i < count && i + 1 < list.size(); ++i) exchange_sort_pass(list, none, before, i);
}

template <typename T, typename Before>
void exchange_sort(std::vector<T>& list, T none, Before before) {
  exchange_sort_head(list, none, before, list.size());
}

// The first castle with the highest plot score; NONE16 when none is scored.
// A planner that takes the best scored castle again and again, unscoring only
// the one it takes, scores no castle anew: it looks only among the castles it
// scored, `scored` in ascending order (sort_castles), as a walk over all
// castles would meet them.
uint16_t best_scored(const std::vector<uint16_t>& scored);
// Ascending and each castle once.
void sort_castles(std::vector<uint16_t>& castles);

// The relation of a towards b falls by x (to 1 when it is not larger); the
// reverse relation is set equal.
void relation_fall(uint8_t a, uint8_t b, unsigned x);
// The same both ways for a rise, at most 100.
void relation_rise(uint8_t a, uint8_t b, unsigned x);

// A clan's family name as shown in messages (its head's 6 bytes, ConvertName).
std::string clan_name(uint8_t clan);
// A general's full name as shown in messages.
std::string general_name(uint16_t general);

// The screen's parts of the planner, each skipped while its hook is empty.
void show(const char* text);                 // the message line
void highlight(uint8_t clan);                // clan's provinces in the marked colour
void put_province(uint8_t province, int code);
// The text on the message line, the notice wait, an empty line, and the
// acting clan's control on the map again.
void announce(const char* text);
// "%8s家の政略思考中" for the acting clan, and its control on the map.
void thinking_again();

// The uprising level of a province of the temple followers' groups this year
// (0 outside them and outside 1550..1585), and whether the province is one of them.
unsigned uprising_level(uint8_t province);
bool uprising_province(uint8_t province);

// Whether one of the clan's castles in the province has a garrison.
bool has_garrison_in(uint8_t province, uint8_t clan);
// The free entry of the clan's corps list, or -1.
int free_corps_entry(uint8_t clan);
// Generals in a corps (0 for none).
unsigned member_count(uint16_t corps);

// Money of one move within the territory for the clan.
uint16_t move_money(uint8_t clan);
// Moves a corps of the acting clan to castle `to`: fatigue + the march cost
// left in S[to].move_cost (at most 100), into the third garrison slot, acted
// mark; then one CP from `cp` when there is one and the move's money when the
// clan has it. False, changing nothing, when the castle has no free slot.
bool move_corps(uint16_t corps, uint16_t to, uint8_t& cp);

// Seasonal command point grant by clan level.
inline constexpr uint8_t LEVEL_VAL18[6] = {1, 2, 5, 8, 11, 15};

}  // namespace planner

namespace planner {
// The attackable marks (S byte 45) as the acting clan sees the castles: other
// clans' and ownerless castles, except dormant bands, courted clans and clans
// whose relation reaches the season's threshold (in the armament phase only
// until the last stage of the age; always when `threshold_always`).
void mark_attackable(bool threshold_always);
// Whether each clan stands in the clan's courted list.
std::array<bool, DAIMYO_MAX> courted_clans(const DAIMYO_DATA& d);
}  // namespace planner
