// The seasonal events: 26 chances tried in a fixed order every season
// (weather, harvests, disease, uprisings, mines, trade, the court, the clans
// and famous visitors), each announced in the message line with its picture.
#pragma once
#include <cstdint>

// The events by number; the number is also the picture's.
enum SeasonEvent : int {
  EV_EARTHQUAKE, EV_HEAVY_RAIN, EV_DROUGHT, EV_TYPHOON, EV_HEAVY_SNOW, EV_POOR_HARVEST, EV_GOOD_HARVEST,
  EV_FAMINE, EV_EPIDEMIC, EV_PEASANTS, EV_SECT, EV_MINE_FOUND, EV_FOREIGN_SHIPS, EV_CASTLE_ART, EV_COURT_ENVOY,
  EV_SHOGUN, EV_REBELLION, EV_PHYSICIAN, EV_DEFECTION, EV_VASSAL_FREE, EV_RESTORATION, EV_FAMILY_FEUD,
  EV_SWORD_MASTER, EV_STRATEGY_LECTURE, EV_NEW_BOOKS, EV_MINE_EXHAUSTED, EV_COUNT
};

inline constexpr int EVENT_MUSIC_GOOD = 12;  // "SOUND\GOOD.MID"
inline constexpr int EVENT_MUSIC_BAD = 13;   // "SOUND\BAD.MID"

// The event picture window as the events see it. Each hook is a service of
// the main screen; a null hook does nothing. By default the game's own
// picture window (season/event_window.h) stands behind them.
struct EventHooks {
  void (*build)(int event) = nullptr;  // the window of the event made, not yet visible
  void (*show)() = nullptr;            // the window appears
  void (*destroy)() = nullptr;         // the window goes (also when it never appeared)
};
EventHooks& event_hooks();

// Every seasonal event in order, then the end-of-season resets.
void run_season_events();

// Province and castle values scaled by percentages (the kokudaka and the mine
// level at least 1 and at most their maxima, the sentiment may reach 0; the
// castle level at least 1 and at most its maximum, provisions at least 1, the
// town at least 1 and at most its maximum).
void kuni_stat_change(uint8_t province, uint16_t koku, uint16_t mine, uint16_t mood);
void siro_stat_change(uint16_t castle, uint16_t level, uint16_t food, uint16_t town);

// One province's sect uprising of the given kind (0 or 1); `first` is 1 until
// an uprising of this season has struck. Returns the updated flag.
uint8_t ev10_sub(uint8_t province, uint8_t first, int kind);

// The single events, each with its own condition and draws.
void event_earthquake();
void event_heavy_rain();
void event_drought();
void event_typhoon();
void event_heavy_snow();
void event_poor_harvest();
void event_good_harvest();
void event_famine();
void event_epidemic();
void event_peasants();
void event_sect();
void event_mine_found();
void event_foreign_ships();
void event_castle_art();
void event_court_envoy();
void event_shogun();
void event_rebellion();
void event_physician();
void event_defection();
void event_vassal_free();
void event_restoration();
void event_family_feud();
void event_sword_master();
void event_strategy_lecture();
void event_new_books();
void event_mine_exhausted();

// The provinces of the two kinds of sect uprising, and their strength 0..4 by
// five-year period from 1546.
extern const uint8_t EV10A_TBL[5];
extern const uint8_t EV10B_TBL[8];
extern const uint8_t HASSEI[2][9];
// The 12-byte name of the generals who lead sect uprisings.
extern const char IKKI_NAME[13];
// The ports of the foreign ships, most visited first.
extern const uint8_t EV12_TBL[21];
