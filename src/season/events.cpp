// The seasonal events in their order, and the resets at the end of the run.
#include "season/events.h"

#include "season/event_window.h"
#include "season/season_flow.h"
#include "world/tables.h"

EventHooks& event_hooks() {
  static EventHooks hooks{ev_window_build, ev_window_show, ev_window_destroy};
  return hooks;
}

void run_season_events() {
  for (SIRO_DATA& s : S) s.struck = 0;
  static void (*const kEvents[EV_COUNT])() = {
      event_earthquake,   event_heavy_rain,    event_drought,       event_typhoon,         event_heavy_snow,
      event_poor_harvest, event_good_harvest,  event_famine,        event_epidemic,        event_peasants,
      event_sect,         event_mine_found,    event_foreign_ships, event_castle_art,      event_court_envoy,
      event_shogun,       event_rebellion,     event_physician,     event_defection,       event_vassal_free,
      event_restoration,  event_family_feud,   event_sword_master,  event_strategy_lecture, event_new_books,
      event_mine_exhausted,
  };
  for (auto* event : kEvents) event();
  // The weather of the year is forgotten after the autumn, the famine marks after the winter.
  if (KISETU == 2) SYS_EVENT = 0;
  if (KISETU == 3)
    for (KUNI_DATA& k : K) k.event_mark = 0;
}

void SeasonFlow::phase_1c() { run_season_events(); }
