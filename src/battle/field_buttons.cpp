// The field battle's buttons in the player's command turn: which of them he may
// press, and the orders to the whole army (advance, fall back, withdraw, end of
// the orders).
#include <algorithm>
#include <cstring>

#include "battle/battle_client.h"
#include "ui/question.h"
#include "world/queries.h"

namespace {
constexpr int kFieldButtons[6] = {100, 101, 102, 103, 104, 105};
}  // namespace

void BattleClient::DisableAllUnitCmdBtn() {
  for (int id : kFieldButtons) button(id)->EnableWindow(false);
}

void BattleClient::EnableAllUnitCmdBtn() {
  if (choosing_target) {
    // The army waits while a unit chooses its target: its orders could move
    // the target away or end the turn under the choice. The forces may be
    // looked at.
    DisableAllUnitCmdBtn();
    button(104)->EnableWindow(true);
    return;
  }
  int advance = 0, back = 0;
  for (int k = 0; k < BT_MAX; ++k) {
    if (!unit_exists(0, k)) continue;
    check_butai_com(unit_code(0, k));
    advance += BCOM_FLG[UC_ADVANCE] == 0;
    back += BCOM_FLG[UC_BACK] == 0;
  }
  button(100)->EnableWindow(advance != 0);
  button(101)->EnableWindow(back != 0);

  std::memset(GCOM_FLG, 0, sizeof GCOM_FLG);
  bool reserve = false;
  for (const BS_DATA& e : BS[0])
    if (e.general != BS_NONE && e.unit == UNIT_RESERVE && e.spirit != 0 && e.acted == 0) reserve = true;
  if (!reserve) GCOM_FLG[2] = 1;
  // A reserve goes out into an empty front post whose way is not barred by an
  // enemy standing at the edge of the field.
  bool slot = false;
  for (int m = 0; m < FRONT_UNITS && !slot; ++m) {
    if (unit_exists(0, m)) continue;
    bool blocked = false;
    for (int k = m - 1; k <= m + 1; ++k)
      if (k >= 0 && k < FRONT_UNITS && unit_exists(1, k) && BT[1][k].col == 6) blocked = true;
    slot = !blocked;
  }
  if (!slot && (unit_exists(0, UNIT_DETACHED) || TENKI == TENKI_FOG)) GCOM_FLG[2] = 1;
  button(102)->EnableWindow(true);
  button(104)->EnableWindow(true);
  button(105)->EnableWindow(true);
  button(103)->EnableWindow(GCOM_FLG[2] != 1);
}

// Every unit of the player's side that may move does so; the front units'
// leaders take heart (an advance by their military ability, a fall-back by
// their recovery), and the board is redrawn once with one sound.
void BattleClient::all_units_move(int command) {
  DisableAllUnitCmdBtn();
  RunButaiCmdSoundFlag = 0;
  for (int k = 0; k < BT_MAX; ++k) {
    if (!unit_exists(0, k)) continue;
    check_butai_com(unit_code(0, k));
    if (BCOM_FLG[command] != 0) continue;
    run_but_com2(0, k, 1, NO_TARGET, command);
    BS_DATA* g = unit_leader(0, k);
    if (k >= FRONT_UNITS || g == nullptr) continue;
    const int gain = command == UC_ADVANCE ? (valid_general(g->general) ? B[g->general].war / 20 : 0)
                                           : (rnd(100) + 50) * g->recovery / 200 + 1;
    g->spirit = int16_t(std::min<int>(g->spirit + gain, g->spirit_max));
    disp_butai_panel(0, k);
  }
  RunButaiCmdSoundFlag = 1;
  move_all_butai(1);
  play_vbeep_kas(6);
  if (COM_END == 1) kassen_end_check();
  EnableAllUnitCmdBtn();
}

void BattleClient::AllForwardClicked() { all_units_move(UC_ADVANCE); }

void BattleClient::AllBackwardClicked() { all_units_move(UC_BACK); }

void BattleClient::FRetreatClicked() {
  DisableAllUnitCmdBtn();
  McSelectYN box(this, nullptr, nullptr);
  box.Set("全軍退却します", 309, 310, 311, 312);
  if (box.Execute() == 1) {
    COM_END = 0;
    K_STATUS = ATK == 1 ? KS_DEF_WITHDRAW : KS_ATK_WITHDRAW;
  }
  EnableAllUnitCmdBtn();
}

void BattleClient::CmdEndClicked() { COM_END = 0; }
