// The plots of the operations phase: a corps of the player works against a
// neighbouring enemy castle, wrecking its walls (52), burning its provisions
// (53) or wearing out the corps inside (54). A corps is picked in the first
// list, the castle in the second; the plot costs its points and money whether
// it works or not.
#include <algorithm>
#include <cstdio>

#include "screen/palette_group.h"
#include "commands/check_reasons.h"
#include "commands/list_commands.h"
#include "commands/operations.h"
#include "commands/operations_common.h"
#include "platform/messages.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/sound.h"
#include "ui/wait.h"
#include "world/queries.h"
#include "world/updates.h"

// Index 0 is the word for success and 1 the word for failure, which is why plot_sub indexes with
// success ? 0 : 1.
const char SEIHI_STR[2][6] = {"成功", "失敗"};

namespace {

struct Plot {
  int command;
  const char* head;
  const char* result;  // with the castle's name and "成功" or "失敗"
};
constexpr Plot kPlots[] = {
    {52, "［作戦：城の破壊］", "%6s城の破壊に %4s しました"},
    {53, "［作戦：兵糧減少］", "%6s城の兵糧減少に %4s しました"},
    {54, "［作戦：敵の混乱］", "%6s城の兵の混乱に %4s しました"},
};
// Any number other than 53 or 54 falls back to the first entry, so the result is a valid reference
// even for an unknown command; a further plot needs its own branch here as well as a table row.
const Plot& plot_of(int command) { return kPlots[command == 53 ? 1 : command == 54 ? 2 : 0]; }

constexpr int kPlotCp = 3;
constexpr int kSuccessSound = 1, kFailureSound = 2;

// The price grows with the clan's level: level 0 pays 20, level 4 pays (4 + 1) * 20 = 100. USR
// must be a valid clan, which entry checks before calling.
uint16_t plot_money() { return uint16_t((unsigned(D[USR].level) + 1) * 20); }

CommandListClient* second_stage() {
  return ListPalFlag2 && ListPal ? static_cast<CommandListClient*>(ListPal->Client()) : nullptr;
}

void say(const char* format, const std::string& name, unsigned value) {
  char text[kMsgLineBytes];
  std::snprintf(text, sizeof text, format, name.c_str(), value);
  disp_msg(text);
  msg_wait(20);
}

// Does nothing while a list is already open. COMMAND, the price in CST1 and CST2, and the page are
// set before the list opens; b_left and plot_sub later rely on COMMAND and CST1.
void entry(int command) {
  if (ListPalFlag) return;
  COMMAND = uint8_t(command);
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", plot_of(command).head);
  ops::refresh();
  CST1 = valid_clan(USR) ? plot_money() : 0;
  CST2 = kPlotCp;
  LST_PAGE = 0;
  open_first_stage_list(command);
  disp_msg("どの軍団に実行させますか");
}

// Returns 0 when the corps is chosen and 1 when the row is refused. A corps that has acted is
// turned away before the row's class is looked at, so its message wins when both apply.
uint16_t left(uint16_t row) {
  const uint16_t c = ops::row_id(row);
  if (!valid_corps(c)) return 1;
  if (G[c].flags & GF_ACTED) {
    disp_err_msg(err_text(7));
    return 1;
  }
  if ((LST[row].state & LST_CLASS_MASK) == 2) {
    disp_err_msg(err_text(43));
    return 1;
  }
  ops::choose_row(row, disp_gundan_list_one);
  return 0;
}

// The chosen corps is read first, because the row table is then refilled with castles and no
// longer holds it. Its number travels on in the second window's mediation value, where select_yn
// picks it up.
void select_siro() {
  const uint16_t c = ops::first_chosen();
  if (!valid_corps(c)) return;
  set_siro_list2(G[c].castle);
  LST_PAGE = 0;
  CST1 = plot_money();
  CST2 = kPlotCp;
  disp_siro_list();
  char text[kMsgLineBytes];
  std::snprintf(text, sizeof text, "%12s軍団に、どの城を工作させますか", ops::corps_name(c).c_str());
  disp_msg(text);
  if (CommandListClient* second = second_stage()) second->SetMediation(c);
}

// Checks the castle in order: already marked by a plot, then its relation to the player, then its
// corps. The first failing check gives the message and returns 1. Only 54 needs an enemy corps
// inside, so class 1 rows stay open to 52 and 53.
uint16_t b_left(uint16_t row) {
  const uint16_t t = ops::row_id(row);
  if (!valid_castle(t)) return 1;
  if (S[t].covert_mark) {
    disp_err_msg(err_text(42));
    return 1;
  }
  if (S[t].relation != REL_OTHER) {
    disp_err_msg(S[t].relation == REL_ALLIED ? "この城は同盟大名の城です" : "この城は従属大名の城です");
    return 1;
  }
  if (COMMAND == 54 && (LST[row].state & LST_CLASS_MASK) == 1) {
    disp_err_msg("敵軍団がいません");
    return 1;
  }
  ops::choose_row(row, disp_siro_list_one);
  return 0;
}

// The plot itself: its price, the rolls in their order, what it did.
void plot_sub(int command, uint16_t c, uint16_t t) {
  DAIMYO_DATA& d = D[USR];
  d.cp = uint8_t(d.cp - kPlotCp);
  // The money comes from CST1, not from plot_money, so CST1 must hold the price before plot_sub
  // runs.
  d.money = d.money - CST1;
  const int wit = gund_chibou(c);
  SIRO_DATA& s = S[t];
  int amount = 0;
  bool success = false;
  switch (command) {
    case 52:
      // The cap leaves the castle at level 1 or higher: wit 60 and a draw of 12 give 72 / 6 = 12,
      // but a level 8 castle loses only 7. At level 1 the cap is 0 and the plot fails.
      amount = std::min((wit + rnd(20)) / 6, int(s.level) - 1);
      success = rnd(50) < wit + 20 && amount > 0 && s.level != 0;
      break;
    case 53:
      // Here the success roll is drawn before the amount, the reverse of 52. Both draws are made
      // even if the first already failed, so reordering them or returning early would change the
      // sequence of random numbers.
      success = rnd(50) < wit + 20;
      amount = std::min((wit + rnd(20)) / 2, int(s.provisions) - 1);
      success = success && amount > 0 && s.provisions != 0;
      break;
    default:
      success = rnd(50) < wit + 20;
      break;
  }
  const std::string name = ops::castle_name(t);
  char text[kMsgLineBytes];
  std::snprintf(text, sizeof text, plot_of(command).result, name.c_str(), SEIHI_STR[success ? 0 : 1]);
  disp_msg(text);
  if (ListPal) ListPal->ShowWindow(SW_HIDE);
  play_vbeep(success ? kSuccessSound : kFailureSound);
  msg_wait(20);
  if (!success) return;
  switch (command) {
    case 52:
      s.level = uint8_t(s.level - amount);
      say("%6s城のレベルは、%2d になりました", name, s.level);
      break;
    case 53:
      s.provisions = uint8_t(s.provisions - amount);
      say("%6s城の兵糧は、%3d になりました", name, s.provisions);
      break;
    default:
      // Each valid corps inside gets its own draw, and fatigue stops at 99: 50 + wit 40 + a draw
      // of 15 makes 105, stored as 99.
      for (uint16_t e : s.garrison) {
        if (!valid_corps(e)) continue;
        G[e].fatigue = uint8_t(std::min(99, G[e].fatigue + wit + rnd(20)));
        say("%12s軍団の疲労度が、%3d になりました", ops::corps_name(e), G[e].fatigue);
      }
      break;
  }
}

// Returns 0 once the plot has been carried out, whether it succeeded or failed, and 1 when the
// player declines or the corps or castle is invalid. A missing second window gives -1, which the
// corps check must reject.
uint16_t select_yn(int command) {
  const CommandListClient* second = second_stage();
  const int32_t c = second ? second->GetMediation() : -1;
  uint16_t t = ops::first_chosen();
  if (!valid_corps(uint32_t(c)) || !valid_castle(t)) return 1;
  char text[kMsgLineBytes];
  std::snprintf(text, sizeof text, "%6s城に工作します", ops::castle_name(t).c_str());
  uint16_t result = 1;
  // The leading :: is needed, since the function of the same name in this namespace hides the
  // global question box. A nonzero answer means the player declined.
  if (::select_yn(ListPal, text, YES_STR, NO_STR) != 0) {
    // Declining takes the mark off the castle so that another can be picked; nothing has been
    // charged yet.
    for (LstEntry& e : LST)
      if (e.id == t) e.state &= uint8_t(~LST_CHOSEN);
    disp_siro_list_sub();
  } else {
    const uint16_t corps = uint16_t(c);
    plot_sub(command, corps, t);
    ability_up(corps, 2, 50);
    ability_down(corps, 3);
    // The acted flag and the castle's mark are set after a failed plot too; left and b_left refuse
    // that corps and castle from then on.
    G[corps].flags |= GF_ACTED;
    S[t].covert_mark = 1;
    result = 0;
  }
  ops::refresh();
  return result;
}

}  // namespace

void op_com_52() { entry(52); }
void op_com_53() { entry(53); }
void op_com_54() { entry(54); }
uint16_t com_52_left(uint16_t row) { return left(row); }
uint16_t com_53_left(uint16_t row) { return left(row); }
uint16_t com_54_left(uint16_t row) { return left(row); }
void com_52_select_siro() { select_siro(); }
void com_53_select_siro() { select_siro(); }
void com_54_select_siro() { select_siro(); }
uint16_t com_52b_left(uint16_t row) { return b_left(row); }
uint16_t com_53b_left(uint16_t row) { return b_left(row); }
uint16_t com_54b_left(uint16_t row) { return b_left(row); }
uint16_t com_52_select_yn() { return select_yn(52); }
uint16_t com_53_select_yn() { return select_yn(53); }
uint16_t com_54_select_yn() { return select_yn(54); }
// These run a plot directly, without the question, the ability changes, the acted flag or the
// castle's mark, all of which select_yn handles.
void com_52_sub(uint16_t c, uint16_t t) { plot_sub(52, c, t); }
void com_53_sub(uint16_t c, uint16_t t) { plot_sub(53, c, t); }
void com_54_sub(uint16_t c, uint16_t t) { plot_sub(54, c, t); }
