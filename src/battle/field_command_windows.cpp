// The player's turn in a field round: he clicks his units (on the board or
// in the panel strip), picks a command in the unit's command window and, for
// a combat, the target among the marked enemy units; the turn ends with
// 命令終了, the withdrawal of the whole army or the end of the battle.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "battle/battle_client.h"
#include "battle/battle_board.h"
#include "battle/field_view.h"
#include "battle/field_windows.h"
#include "battle/siege_screen.h"
#include "flow/command.h"
#include "ui/controls.h"
#include "world/queries.h"

namespace {
// Runs the player's side of a round. phase_8641 waits for a click, clicked_unit turns it into a
// unit code, and select_butai_com opens the unit's command window until a command is carried out
// or none is chosen. The window returns its choice through GlobalVariable, with -1 for none;
// combat commands then pass through select_attack_target before run_but_com2 acts. The waits are
// driven by fields the window's handlers set: lclick_pos and rclick_pos, where (0, 0) means no
// click, and COM_END, where 0 ends the turn.
struct ComButton {
  const char* caption;
  int x, y, w, h, faces[3];
};
// The order is binding: button i gets id 100 + i, and the first six indices are used directly as
// command numbers and as indices into BCOM_FLG. The seventh closes the window without a command.
constexpr ComButton kComButtons[7] = {
    {"攻撃", 5, 5, 44, 28, {327, 328, 329}},  {"突撃", 50, 5, 44, 28, {330, 331, 332}},
    {"鉄砲", 95, 5, 44, 28, {333, 334, 335}}, {"前進", 5, 34, 44, 28, {336, 337, 338}},
    {"後退", 50, 34, 44, 28, {339, 340, 341}}, {"交替", 95, 34, 44, 28, {342, 343, 344}},
    {"終了", 5, 63, 134, 27, {345, 0, 346}},
};
// The detached unit's window is taller to hold its general's panel, which is 68 high and starts at
// 94, ending at 162 of 164.
constexpr TSize kComT1Size{144, 95}, kComT2Size{144, 164};
constexpr TPoint kComT2Panel{8, 94};
constexpr TPoint kComWinOffset{20, 50};
constexpr int kEndId = 106;

// Where the panel strips lie in the field view.
constexpr int kTopStripBottom = 44, kBottomStripTop = 352;

// Target marks, one per cell of rows 0..5.
enum : uint8_t { kEmpty = 0, kActing = 1, kOwn = 3, kTarget = 4, kEnemy = 6, kActingDetached = 7, kOwnRow0 = 9,
                 kFogTarget = 10 };

bool targetable(uint8_t mark) { return mark == kTarget || mark == kFogTarget; }
}  // namespace

// ---- the command windows --------------------------------------------------------------------

McComWin::McComWin(TWindow* parent, bool detached, TModule* module)
    : FieldWindow(parent, nullptr, module), detached_(detached) {
  Attr.Style = WS_POPUP | WS_VISIBLE | WS_DLGFRAME;
  const TSize size = WindowSizeForClient(detached ? kComT2Size : kComT1Size);
  Attr.W = size.cx, Attr.H = size.cy;
  for (int i = 0; i < 7; ++i) {
    const ComButton& b = kComButtons[i];
    AddButton(100 + i, b.caption, b.x, b.y, b.w, b.h, b.faces[0], b.faces[1], b.faces[2]);
  }
  if (detached)
    LoadBackground(".\\GF\\FComBg2.bmp", "GF\\FComBg2.bmp", "No file find!!");
  else
    LoadBackground(".\\GF\\FComBg1.bmp", "GF\\FComBg1.bmp", "No file find!!");
}

void McComWin::EnableButton(int index, bool enable) {
  // Only remembers the state, so it has to be called before Execute; SetupWindow applies it.
  if (index >= 0 && index < 6) enabled_[index] = enable;
}

void McComWin::SetupWindow() {
  // The base class comes first, as the button windows must exist before they can be enabled or
  // greyed. The closing button is left out of the loop and stays usable.
  FieldWindow::SetupWindow();
  for (int i = 0; i < 6; ++i) Button(100 + i)->EnableWindow(enabled_[i]);
}

void McComWin::Paint(TDC& dc, bool erase, TRect& rect) {
  // The base paints first so that the background does not cover the panel.
  FieldWindow::Paint(dc, erase, rect);
  if (detached_ && unit_exists(0, UNIT_DETACHED))
    disp_busyo_panel(dc, kComT2Panel.x, kComT2Panel.y, 0, BT[0][UNIT_DETACHED].entry, 1);
}

LRESULT McComWin::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED && id >= 100 && id <= 105) {
    // Id 103 becomes command 3. The value must be stored before the window closes, because the
    // caller reads it as soon as Execute returns.
    GlobalVariable = int32_t(id) - 100;
    CloseWindow(0);
    return 0;
  }
  // GlobalVariable keeps the -1 set by select_butai_com, which ends the dialogue with the unit.
  if (notifyCode == BN_CLICKED && id == kEndId) {
    CloseWindow(0);
    return 0;
  }
  return FieldWindow::EvCommand(id, ctl, notifyCode);
}

// ---- one unit's commands --------------------------------------------------------------------

void BattleClient::open_butai_com_wind(uint8_t code) {
  const int s = code / 128, k = code % 128;
  if (k >= BT_MAX || !unit_exists(s, k)) return;
  xor_butai_panel(code);
  if (s != 0) return;  // the enemy's units open nothing
  int x = 0, y = 0;
  if (board) board->GetXyPos(BT[s][k].row, BT[s][k].col, x, y);
  TPoint at{x + kComWinOffset.x, y + kComWinOffset.y};
  // The window is a popup and is placed in screen coordinates, while the board works in those of
  // the client area.
  ClientToScreen(at);
  // Fills BCOM_FLG afresh for this unit; the loop below turns it into the buttons' states.
  check_butai_com(code);
  std::unique_ptr<McComWin> w;
  if (k == UNIT_DETACHED)
    w = std::make_unique<McComWinT2>(this);
  else
    w = std::make_unique<McComWinT1>(this);
  w->Attr.X = at.x, w->Attr.Y = at.y;
  for (int i = 0; i < 6; ++i) w->EnableButton(i, BCOM_FLG[i] == 0);
  w->Execute();
}

void BattleClient::select_butai_com(uint8_t code) {
  const int s = code / 128, k = code % 128;
  if (k >= BT_MAX || !unit_exists(s, k)) return;
  for (;;) {
    // Reset on every pass, or the command of a cancelled target choice would be taken for a new
    // one.
    GlobalVariable = -1;
    open_butai_com_wind(code);
    if (GlobalVariable == -1) return;
    const int command = GlobalVariable;
    // Nothing has been carried out at this point, so the command window opens again for another
    // choice.
    if (run_butai_com(code, command) != 0) continue;  // the target choice was cancelled
    // Looked up after the command, since a change of general puts another man at the head of the
    // unit.
    BS_DATA* g = unit_leader(s, k);
    if (k < FRONT_UNITS) {
      xor_butai_panel(code);
      if (g != nullptr) {
        const BUSYO_DATA& b = B[g->general];
        // War 80 adds 4 spirit. For a fall-back, recovery 60 and a roll of 50 add 100 * 60 / 200 +
        // 1 = 31. The cap follows for both.
        if (command == UC_ADVANCE) g->spirit = int16_t(g->spirit + b.war / 20);
        if (command == UC_BACK) g->spirit = int16_t(g->spirit + (rnd(100) + 50) * g->recovery / 200 + 1);
        g->spirit = std::min(g->spirit, g->spirit_max);
      }
      disp_butai_panel(s, k);
    } else if (command == UC_CHARGE && g != nullptr) {
      // The detached unit rides through to the own edge of the board and
      // goes back into the reserve.
      ride_off(s);
      // g still points to the general in BS although this call cuts the unit's link to him.
      remove_unit(s, k);
      g->unit = UNIT_RESERVE;
      g->acted = 1;
    }
    // Forced, because the acted look must change even when no unit has moved.
    move_all_butai(1);
    return;
  }
}

// Returns 1 only when no target was chosen. Commands without a target pass NO_TARGET on and return
// 0.
int BattleClient::run_butai_com(uint8_t code, int command) {
  const int s = code / 128, k = code % 128;
  uint16_t target = NO_TARGET;
  if (command == UC_ATTACK || command == UC_CHARGE || command == UC_GUNS) {
    target = select_attack_target(k, command);
    if (target == NO_TARGET) return 1;
  }
  run_but_com2(s, k, 1 - s, target, command);
  return 0;
}

uint16_t BattleClient::select_attack_target(int k, int command) {
  if (!unit_exists(0, k)) return NO_TARGET;
  // The marks are the choice's own: the board may be drawn again meanwhile
  // (the force list), and nothing of it may turn a cell into a target.
  uint8_t mark[SJM_ROWS][SJM_COLS];
  std::memset(mark, kEmpty, sizeof mark);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < SJM_COLS; ++c) {
      const uint8_t code = SJM[r][c];
      mark[r][c] = code == BT_NONE ? kEmpty : code >= 128 ? kEnemy : r == 0 ? kOwnRow0 : kOwn;
    }
  // Applies the fog rule of the board's drawing to the marks, so that an enemy the player cannot
  // see is not offered as a target. Columns stop at 6 because the test looks one column further.
  if (TENKI == TENKI_FOG)
    for (int r = 1; r <= 5; ++r)
      for (int c = 0; c <= 6; ++c) {
        if (mark[r][c] != kEnemy) continue;
        const bool seen = mark[r][c + 1] == kOwn || (r >= 2 && mark[r - 1][c + 1] == kOwn) ||
                          (r <= 4 && mark[r + 1][c + 1] == kOwn);
        if (!seen) mark[r][c] = kEmpty;
      }
  const int r0 = BT[0][k].row, c0 = BT[0][k].col;
  auto front = [&] {
    if (c0 - 1 < 0) return;
    // Covers the cell ahead and both diagonals, cut off at rows 0 and 5.
    for (int r = std::max(r0 - 1, 0); r <= std::min(r0 + 1, 5); ++r)
      if (mark[r][c0 - 1] == kEnemy) mark[r][c0 - 1] = kTarget;
  };
  if (k == UNIT_DETACHED) {
    mark[r0][c0] = kActingDetached;
    // Matches check_butai_com: the detached unit may pick any enemy in its column.
    for (int r = 1; r <= 5; ++r)
      if (mark[r][c0] == kEnemy) mark[r][c0] = kTarget;
  } else {
    mark[r0][c0] = kActing;
    if (command == UC_ATTACK) front();
    if (command == UC_CHARGE && c0 - 1 >= 0 && mark[r0][c0 - 1] == kEnemy) mark[r0][c0 - 1] = kTarget;
    if (command == UC_GUNS) {
      // Guns reach along the whole row ahead, so the true grid is searched here, including enemies
      // the fog has taken out of the marks.
      for (int c = 0; c < c0; ++c) {
        if (SJM[r0][c] == BT_NONE || SJM[r0][c] < 128) continue;
        if (mark[r0][c] == kEnemy)
          mark[r0][c] = kTarget;
        else if (c0 - 1 >= 0 && mark[r0][c0 - 1] != kTarget)
          mark[r0][c0 - 1] = kFogTarget;  // hidden in the fog: fired at through the cell ahead
      }
      // Adds the diagonal neighbours after the row, giving guns the reach of an attack as well.
      front();
    }
  }
  int count = 0, onlyRow = -1;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < SJM_COLS; ++c) {
      if (board) {
        if (mark[r][c] == kActing) board->EntryMarker(0, r, c, 0);
        if (mark[r][c] == kTarget) board->EntryMarker(0, r, c, 1);
        if (mark[r][c] == kFogTarget) board->EntryMarker(0, r, c, 2);
      }
      if (targetable(mark[r][c])) ++count, onlyRow = r;
    }
  // A single target is taken without asking. Rows 1 to 5 belong to units 0 to 4, so a mark in row
  // 3 returns unit 2; a fog mark works the same way, since only its row counts.
  if (count == 1) {
    if (board) board->AllEraseEntry(0, 2);
    return uint16_t(onlyRow - 1);
  }
  if (IsWindow()) Invalidate(false);
  // Must be set before the next call, which then leaves only button 104 usable.
  choosing_target = true;
  EnableAllUnitCmdBtn();
  // Drops clicks made earlier, which would otherwise choose or cancel at once.
  lclick_pos = rclick_pos = {0, 0};
  lclick_flag = rclick_flag = 1;
  int chosen = -1;
  bool cancelled = false;
  siege_wait(*this, [&] {
    if (cancelled || chosen >= 0) return true;
    if (rclick_pos != TPoint{0, 0}) {
      cancelled = true;
      return true;
    }
    if (lclick_pos != TPoint{0, 0}) {
      int r = -1, c = -1;
      if (board) board->GetPieceXyNum(lclick_pos.x, lclick_pos.y, r, c);
      // The click is used up even if it misses, so the wait goes on until a new one.
      lclick_pos = {0, 0};
      if (r >= 0 && r < 6 && c >= 0 && c < SJM_COLS && targetable(mark[r][c])) {
        chosen = r;
        return true;
      }
    }
    return false;
  });
  choosing_target = false;
  DisableAllUnitCmdBtn();
  lclick_flag = rclick_flag = 0;
  if (board) board->AllEraseEntry(0, 2);
  if (IsWindow()) Invalidate(false);
  // A wait that ends without a choice counts as cancelled too.
  if (cancelled || chosen < 0) return NO_TARGET;
  return uint16_t(chosen - 1);
}

// ---- the player's turn ----------------------------------------------------------------------

uint8_t BattleClient::clicked_unit(TPoint p) const {
  uint8_t code = get_butai(p.x, p.y);
  // The strips are tried only when the board has no unit at the point: above y 44 the enemy's,
  // below 352 the player's.
  if (code == BT_NONE && (p.y < kTopStripBottom || p.y > kBottomStripTop)) {
    const int side = p.y < kTopStripBottom ? 1 : 0, k = unit_panel_at(p.x);
    if (k >= 0 && unit_exists(side, k)) code = unit_code(side, k);
  }
  // A click on the enemy's detached unit is answered as if nothing were there, so it does not give
  // away the unit.
  return code == unit_code(1, UNIT_DETACHED) ? BT_NONE : code;
}

void BattleClient::phase_8641(int side) {
  char text[160];
  std::snprintf(text, sizeof text, "%6sの攻撃", DW[side].name);
  kmsg_wait(text);
  // Both sides are reset before the forced redraw, which takes each unit's look from these two
  // fields.
  for (int s = 0; s < 2; ++s) {
    for (BS_DATA& e : BS[s]) e.acted = 0;
    for (int32_t& x : ExOption[s]) x = -1;
  }
  move_all_butai(1);
  for (int k = 0; k < FRONT_UNITS; ++k) {
    disp_butai_panel(0, k);
    disp_butai_panel(1, k);
  }
  EnableAllUnitCmdBtn();
  lclick_pos = {0, 0};
  lclick_flag = 1;
  // Set before the loop; the end button and the confirmed withdrawal set it to 0.
  COM_END = 1;
  while (COM_END != 0) {
    siege_wait(*this, [&] { return COM_END == 0 || lclick_pos != TPoint{0, 0}; });

    // The end of the turn takes precedence over a click still waiting.
    if (COM_END == 0) break;
    const uint8_t code = clicked_unit(lclick_pos);
    if (code != BT_NONE) {
      DisableAllUnitCmdBtn();
      // Click recording is switched off during the unit's commands, and the position is cleared
      // again afterwards, so that a click meant for them does not select another unit.
      lclick_flag = 0;
      lclick_pos = {0, 0};
      select_butai_com(code);
      lclick_pos = {0, 0};
      lclick_flag = 1;
      if (code % 128 < UNIT_DETACHED) disp_butai_panel(code / 128, code % 128);
      move_all_butai(1);
      // Skipped once the turn has already been ended.
      if (COM_END != 0) kassen_end_check();
      EnableAllUnitCmdBtn();
    }
    // Clears clicks on empty ground as well, or the wait would return at once with the same point.
    lclick_pos = {0, 0};
  }
  DisableAllUnitCmdBtn();
  lclick_flag = 0;
  for (BS_DATA& e : BS[side]) {
    // Resting is what restores spirit: generals who acted get nothing, and one whose spirit is at
    // 0 does not recover here.
    if (e.general == BS_NONE || e.acted != 0 || e.spirit == 0) continue;
    // The reserve recovers about three times as fast: recovery 60 and a roll of 50 give 61,
    // against 21 at a post.
    const int gain = e.unit == UNIT_RESERVE ? (rnd(100) + 50) * e.recovery / 100 + 1
                                            : (rnd(100) + 50) * e.recovery / 300 + 1;
    e.spirit = int16_t(std::min<int>(e.spirit + gain, e.spirit_max));
    disp_butai_panel(side, e.unit);
  }
}
