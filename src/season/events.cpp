// The seasonal events.
#include "season/season_flow.h"

void SeasonFlow::phase_1c() {}
