// The player's side of a field battle, until its windows exist (the formation
// window, the posting window and the player's command turn): his side is given
// the computer's choices. These two steps are the one place the field windows
// take over; nothing waits for a window here.
#include "battle/battle_client.h"

void BattleClient::phase_8630(int side) { phase_8631(side); }

void BattleClient::phase_8641(int side) { phase_8642(side); }
