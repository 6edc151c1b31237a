// The siege screen's services to the siege's rules: the two message lines with
// their pause, and the player's choices, which wait in the battle window
// while the rest of the program goes on.
#pragma once
#include <cstdint>
#include <functional>

class BattleClient;

// Messages cleared, the lines shown, a pause; nothing when the player takes no part.
void kojo_say(BattleClient& client, const char* line0, const char* line1 = nullptr);
// The castle values box repainted in the colour of the defender's side.
void kojo_castle_changed(BattleClient& client);
// The siege command the player chooses with buttons 106..109 (the flags of
// GCOM_FLG decide which he may press).
uint8_t player_kojo_com(BattleClient& client);
// The siege command flags of this round for the player: GCOM_FLG.
void set_kojo_flags();
// Pumps the program's messages until done() holds. The wait ends with an
// error when the program quits or the battle window goes meanwhile, or when
// nothing is left that could ever end it (no input will come). A request to
// close it (the program asked to end) is not taken: the quit that follows ends it.
void siege_wait(BattleClient& client, const std::function<bool()>& done);
