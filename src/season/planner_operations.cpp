// The computer clans' operations planning.
#include "season/season_flow.h"

void SeasonFlow::phase_42() {}
