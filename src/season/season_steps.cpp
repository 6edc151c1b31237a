// The steps of the season update that change the world: growth, income,
// upkeep and command points; the generals' life; succession and the fall of
// clans; relations, followers, growth of abilities and retainers.
#include "season/season_flow.h"

void SeasonFlow::phase_13() {}
void SeasonFlow::phase_1d() {}
void SeasonFlow::phase_16() {}
void SeasonFlow::phase_1b() {}
void SeasonFlow::phase_14() {}
void SeasonFlow::phase_15() {}
void SeasonFlow::phase_1a() {}
void SeasonFlow::phase_18() {}
void SeasonFlow::phase_1f() {}
void SeasonFlow::phase_1g() {}
void SeasonFlow::phase_1h() {}
void SeasonFlow::phase_1j() {}
void SeasonFlow::phase_1k() {}
void SeasonFlow::phase_1m() {}
