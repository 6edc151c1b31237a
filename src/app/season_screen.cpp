/*
 * Fills the season loop's hook table with functions that draw the main screen's palettes and
 * colour its map, and installs a source for the event position, read afresh at each call.
 */
#include "app/season_screen.h"

#include "app/palette_layout.h"
#include "screen/clan_palette.h"
#include "screen/kuni_color.h"
#include "screen/province_palette.h"
#include "screen/year_palette.h"
#include "season/event_window.h"
#include "season/season_flow.h"

void connect_season_screen() {
  SeasonHooks& h = season_hooks();
  h.disp_nendo_wind = [] { disp_nendo_wind(); };
  // The year, clan and province palettes together.
  h.disp_senryaku = [] {
    disp_nendo_wind();
    disp_daimyo_wind();
    disp_kuni_wind();
  };
  h.kuni_color_set = kuni_color_set;
  EvPositionSource = [] { return EvPositionNo; };
}
