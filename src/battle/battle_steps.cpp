// The battle's step table and its driver, the view set-up around the field and
// the siege, and the battle's pauses, notices and sounds.
#include <cstring>
#include <exception>
#include <stdexcept>

#include "battle/battle_board.h"
#include "battle/battle_client.h"
#include "battle/field_view.h"
#include "platform/msgbox.h"
#include "flow/command.h"
#include "ui/bitmap8.h"
#include "ui/r7bitmap.h"
#include "ui/sound.h"
#include "ui/ui_hooks.h"
#include "ui/wait.h"
#include "world/queries.h"
#include "world/text.h"

const CMD_TBL BattleCmdTbl[] = {
    {0x00000000u, 1},  // sides and declaration
    {0x02000000u, 0},  // screens and force collection
    {0x04000000u, 0},  // sally decision
    {0x05000000u, 0},  // can the attacker take the field
    {0x06000000u, 0},  // field battle
    {0x08000000u, 0},  // siege
    {0x09000000u, 0},  // write-back
    {0x0A000000u, 0},  // retreat, surrender and capture
    {0x0F000000u, 0},  // map refresh, history record, close
    {CMD_END, 1},
};

namespace {
constexpr uint32_t kLastStep = 0x0F000000u;

void stamp_province(int code) {
  if (CommandScreen.kuni_put && valid_province(KUNI)) CommandScreen.kuni_put(KUNI, code);
}

bool siege_status() { return K_STATUS == KS_SIEGE || K_STATUS == KS_DEF_WITHDRAW || K_STATUS == KS_DEF_BEATEN; }
}  // namespace

bool BattleClient::RunBattleStep(uint32_t code) {
  switch (code) {
    case 0x00000000u:
      if (!valid_castle(SIRO)) throw std::out_of_range("no castle to fight at");
      KUNI = siro_to_kuni(SIRO);
      stamp_province(COM_KUNI_CURSOR);
      phase_80();
      phase_81();
      return true;
    case 0x02000000u:
      phase_82();
      phase_83();
      return true;
    case 0x04000000u:
      phase_84();
      return true;
    case 0x05000000u:
      phase_85();
      return true;
    case 0x06000000u:
      BeginFieldOperations();
      phase_86();
      EndFieldOperations();
      return true;
    case 0x08000000u:
      BeginCastleOperations();
      phase_88();
      EndCastleOperations();
      return true;
    case 0x09000000u:
      phase_89();
      return true;
    case 0x0A000000u:
      phase_8a();
      return true;
    case kLastStep:
      phase_8b();
      phase_8c();
      stamp_province(COM_KUNI_PLAIN);
      return true;
    default:
      return false;
  }
}

void BattleClient::BranchBattleCommand() {
  uint32_t code = sequencer.GetMainCommand();
  sequencer.Stop();
  try {
    for (;;) {
      if (!RunBattleStep(code)) {
        // A fetch made while a step runs (from a popup's or a pause's message
        // loop): the step is not finished, so nothing moves on.
        sequencer.BranchCommand(code);
        return;
      }
      if (code == kLastStep) {
        CloseBattle();
        return;
      }
      if (K_LEVEL != 0) break;
      // Without the player every step follows at once.
      sequencer.Start();
      code = sequencer.GetMainCommand();
      sequencer.Stop();
    }
    sequencer.Start();
  } catch (const std::exception&) {
    set_battle_error("error in Battle timer message");
    CloseBattle();
  } catch (...) {
    set_battle_error("error in Battle timer message");
    CloseBattle();
  }
}

void BattleClient::CloseBattle() {
  closed = true;
  TWindow* frame = GetParent();
  if (frame && frame->IsWindow())
    frame->CloseWindow(0);
  else if (IsWindow())
    CloseWindow(0);
}

void BattleClient::phase_88() {
  if (!siege_status()) return;
  K_STATUS = KS_SIEGE;
  phase_880();
  phase_881();
  const auto garrisoned = [] { return group_present(DEF, 0) || group_present(DEF, 1) || group_present(DEF, 2); };
  const bool held = garrisoned();
  phase_882();
  // A garrison whose every group left before the rounds gives the castle up.
  // A castle that had nobody in it is besieged all the same.
  if (K_STATUS != KS_DEF_WITHDRAW && held && !garrisoned()) K_STATUS = KS_DEF_WITHDRAW;
  if (K_STATUS == KS_DEF_WITHDRAW) return;
  phase_883();
  phase_886();
  phase_884();
  phase_885();
}

void BattleClient::BeginFieldOperations() {
  if (K_LEVEL == 0) return;
  try {
    if (!canvas) {
      canvas = new R7BitMap(BATTLE_CLIENT_W, BATTLE_CLIENT_H);
      if (GlobalPalette) canvas->SetPalette(0, *GlobalPalette, 0, 256);
      canvas->EntryBasicPalette();
    }
  } catch (...) {
    ::MessageBox(GetHandle(), "BeginFieldOperations() No1", "構築ｴﾗｰ", MB_OK | MB_ICONINFORMATION);
  }
  if (K_STATUS != KS_FIELD) return;
  bool loaded = true;
  for (int i = 0; i < 6; ++i) {
    delete BPanel[i];
    BPanel[i] = kPanelPictures[i] ? LoadPattern(kPanelPictures[i], GlobalPalette) : nullptr;
    if (kPanelPictures[i] && !BPanel[i]) loaded = false;
  }
  try {
    delete board;
    board = nullptr;
    board = new McAfp(nullptr, canvas);
  } catch (...) {
    loaded = false;
  }
  delete board_picture;
  board_picture = LoadPattern(".\\GF\\BattleBd.bmp", GlobalPalette);
  if (!board_picture) loaded = false;
  if (!loaded) ::MessageBox(GetHandle(), "BeginFieldOperations() No2", "構築ｴﾗｰ", MB_OK | MB_ICONINFORMATION);
  SetPaintMode(4);
  SetButtonMode(0);
}

void BattleClient::EndFieldOperations() {
  if (K_LEVEL == 0) return;
  delete background;
  background = nullptr;
  if (board) board->AllEraseEntry(0, 3);
  delete board;
  board = nullptr;
}

void BattleClient::BeginCastleOperations() {
  if (K_LEVEL != 0 && siege_status()) {
    SetPaintMode(2);
    SetButtonMode(2);
  }
}

void BattleClient::EndCastleOperations() {}

// ---- pauses, notices and sounds --------------------------------------------------------

void BattleClient::kmsg_wait() { kmsg_wait(10); }

void BattleClient::kmsg_wait(int ticks) {
  if (K_LEVEL == 0) return;
  WaitWindow w(this, "", TColor::White, kWaitBack);
  w.Attr.Style &= ~WS_VISIBLE;
  w.SetWait(ticks);
  w.Execute();
}

void BattleClient::kmsg_wait(const char* text) {
  if (K_LEVEL == 0 || text == nullptr) return;
  char buf[kInformTitleBytes + 1];
  std::strncpy(buf, text, sizeof buf - 1);
  buf[sizeof buf - 1] = 0;
  if (CheckString(buf)) ConvertName(buf);
  const char* shown = buf;
  if (shown[0] == ' ' && shown[1] == ' ') shown += 2;
  const BattleRgb c = win_col_rgb(WIN_COL);
  Inform w(this, shown, TColor::White, TColor(c.r, c.g, c.b));
  w.SetWait(10);
  w.Execute();
}

void BattleClient::play_vbeep_kas(int n) {
  if (K_LEVEL != 0) play_vbeep(n);
}
