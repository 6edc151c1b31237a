// The computer clans' armament planning.
#include "season/season_flow.h"

void SeasonFlow::phase_220() {}
void SeasonFlow::phase_22() {}
