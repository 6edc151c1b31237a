// The steps of the season update that change the world: growth, income,
// upkeep and command points; the generals' life; succession and the fall of
// clans; relations, followers, growth of abilities and retainers.
#include "season/season_flow.h"
#include "season/season_rules.h"

void SeasonFlow::phase_13() { grow_lands(); }
void SeasonFlow::phase_1d() { clan_levels(); }
void SeasonFlow::phase_16() {
  phase_161();
  phase_162();
  phase_163();
  phase_160();
  phase_164();
}
void SeasonFlow::phase_1b() { succession(); }
void SeasonFlow::phase_14() { collect_income(); }
void SeasonFlow::phase_15() { pay_upkeep(); }
void SeasonFlow::phase_1a() { reset_harvest_and_control(); }
void SeasonFlow::phase_18() { grant_command_points(); }
void SeasonFlow::phase_1f() { relation_drift(); }
void SeasonFlow::phase_1g() { followers_rise(); }
void SeasonFlow::phase_1h() { train_independents(); }
void SeasonFlow::phase_1j() { grow_unemployed(); }
void SeasonFlow::phase_1k() { hereditary_retainers(); }
void SeasonFlow::phase_1m() { raise_northern_ceiling(); }
