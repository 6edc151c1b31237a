#include <stdexcept>

#include "battle/battle.h"
#include "battle/battle_client.h"
#include "battle/battle_record.h"
#include "flow/main_steps.h"
#include "ui/ui_hooks.h"
#include "world/file_access.h"
#include "world/queries.h"

void BattleClient::phase_8c() {
  if (K_LEVEL == 0) return;
  SCREEN_MODE = 0;
  write_battle_record();
}

void battle_entry(uint16_t castle) {
  AppQuitFlag = 0;
  SIRO = castle;
  set_battle_error(nullptr);
  if (!valid_castle(castle)) {
    AppQuitFlag = 1;
    return;
  }
  delete BattlePal;
  BattlePal = nullptr;
  // The battle window for a battle the player fights; one he takes no part in
  // shows and asks nothing and runs whole in one go, so it needs no window.
  if (MainWin && MainWin->IsWindow() && player_part_in(castle) != 0) {
    BattlePal = new BattlePalette(MainWin, "合戦", nullptr, false);
    BattleClientPointer = static_cast<BattleClient*>(BattlePal->GetClientWindow());
    BattlePal->Execute();
    delete BattlePal;
    BattlePal = nullptr;
  } else {
    // No screen, or nobody to watch: the steps run one after the other
    // without a window, as the window's one idle call would run them.
    BattleClient client(nullptr, "合戦");
    BattleClientPointer = &client;
    for (int step = 0; step < 16 && !client.closed; ++step) client.BranchBattleCommand();
  }
  BattleClientPointer = nullptr;
  if (Error.flag) throw std::runtime_error(Error.text);
  AppQuitFlag = 1;
}
