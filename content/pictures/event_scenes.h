// The scenes of the event pictures, each painted on a canvas of any width (the two picture sets
// differ in shape): the land's fortunes, the people's risings and the realm's affairs.
#pragma once
#include "scene_canvas.h"

namespace content::scene {

// The weather and the harvest (event_scenes_land.cpp).
void earthquake(Canvas& c);
void heavy_rain(Canvas& c);
void drought(Canvas& c);
void typhoon(Canvas& c);
void heavy_snow(Canvas& c);
void poor_harvest(Canvas& c);
void rich_harvest(Canvas& c);
void famine(Canvas& c);
void epidemic(Canvas& c);
// Risings, rebels and the clans' quarrels (event_scenes_strife.cpp).
void peasant_rising(Canvas& c);
void temple_rising(Canvas& c);
void general_revolt(Canvas& c);
void vassal_defects(Canvas& c);
void vassal_independent(Canvas& c);
void house_restored(Canvas& c);
void house_feud(Canvas& c);
// Works, trade, the court and visitors (event_scenes_affairs.cpp).
void mine_found(Canvas& c);
void mine_closed(Canvas& c);
void foreign_trade(Canvas& c);
void castle_works(Canvas& c);
void court_envoy(Canvas& c);
void wandering_shogun(Canvas& c);
void physician(Canvas& c);
void sword_master(Canvas& c);
void strategy_lecture(Canvas& c);
void new_learning(Canvas& c);

}  // namespace content::scene
