// The computer clans' policy planning.
#include "season/season_flow.h"

void SeasonFlow::phase_32() {}
