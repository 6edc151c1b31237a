// Field operations (44) and total mobilisation (48): the player orders his
// corps against neighbouring castles for the coming march, or calls up every
// soldier of his lands at a cost in harvest and goodwill.
#include <cstdio>

#include "commands/list_commands.h"
#include "commands/check_reasons.h"
#include "commands/operations.h"
#include "commands/operations_common.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "flow/main_steps.h"
#include "screen/castlemap.h"
#include "ui/message.h"
#include "ui/question.h"
#include "world/command_costs.h"
#include "world/game_state.h"
#include "world/queries.h"

// Carries out two field commands. In command 44 a corps is picked in the list by com_44_inc,
// com_44_select_siro marks the castles on the map and stores the order in these two variables, and
// com_44_siro_click checks the castle clicked and commits the order. The price waits in CST1 from
// the first step to the last. Command 48 runs from question to effect in a single call.
uint16_t Com44_s_siro = NONE16;
uint16_t Com44_gundan = NONE16;
GAME_STATE(Com44_s_siro, Com44_gundan);

// ---- castles next to castles ------------------------------------------------------------

namespace {

// The link word of castle a that leads to castle b, 0xFFFF none.
uint16_t link_to(uint16_t a, uint16_t b) {
  // Gives the whole link word, not just the castle number, because siro_kaido needs its sea mark.
  if (!valid_castle(a)) return NONE16;
  for (uint16_t link : S[a].links)
    if (link != NONE16 && (link & LINK_CASTLE_MASK) == b) return link;
  return NONE16;
}

}  // namespace

// The answer is reversed: 0 means the castles are neighbours, 1 that they are not.
uint16_t siro_neig(uint16_t a, uint16_t b) { return link_to(a, b) != NONE16 ? 0 : 1; }

// 0 is a sea route; 1 is a land route or no link at all, so ask siro_neig first where that
// matters.
uint16_t siro_kaido(uint16_t a, uint16_t b) {
  const uint16_t link = link_to(a, b);
  return link != NONE16 && link_sea(link) ? 0 : 1;
}

// Icon 0 marks the starting castle and its neighbours that are neither the player's nor already
// the target of three corps; the others get 1. Relations are not looked at here, so an allied
// castle can be marked and is refused only at the click. An invalid castle leaves all icons at 1.
void atk_siro_set(uint16_t castle) {
  for (SIRO_DATA& s : S) s.icon = 1;
  if (!valid_castle(castle)) return;
  for (uint16_t link : S[castle].links) {
    const uint16_t n = siro_numb(link);
    if (valid_castle(n) && S[n].owner != USR && S[n].phase_mark < 3) S[n].icon = 0;
  }
  S[castle].icon = 0;
}

void atk_siro_reset() {
  for (SIRO_DATA& s : S) s.icon = 0;
}

// ---- command 44 -------------------------------------------------------------------------

namespace {

const char kWhichCorps[] = "どの軍団に命令しますか";

void ask_for_castle(uint16_t corps) {
  char text[kMsgLineBytes];
  std::snprintf(text, sizeof text, "%12s軍団に、どの城を攻めさせますか", ops::corps_name(corps).c_str());
  disp_msg(text);
}

// The refusals of a castle picked for the corps at castle s, in their order;
// "" when the castle may be attacked. `cost` gets the march fatigue.
const char* castle_refusal(uint16_t s, uint16_t corps, uint16_t t, uint16_t& cost, char (&text)[kMsgLineBytes]) {
  // The result may point into the caller's buffer, so it has to be used before that buffer is
  // written again. The cost is set only once the castle has passed the checks on owner, link,
  // relation and typhoon.
  const std::string name = ops::castle_name(t);
  if (S[t].owner == USR) {
    std::snprintf(text, sizeof text, "%6s城は、我家の城です", name.c_str());
    return text;
  }
  if (siro_neig(s, t) == 1) {
    std::snprintf(text, sizeof text, "%6s城は、隣接している城ではありません", name.c_str());
    return text;
  }
  if (S[t].relation == REL_ALLIED || S[t].relation == REL_VASSAL) {
    std::snprintf(text, sizeof text,
                  S[t].relation == REL_ALLIED ? "%6s城は、同盟大名の城です" : "%6s城は、臣従大名の城です",
                  name.c_str());
    return text;
  }
  const bool sea = siro_kaido(s, t) == 0;
  if (sea && (SYS_EVENT & SYS_EVENT_TYPHOON) && S[s].struck == 1) return "台風の為、海上を通る事ができません";
  cost = sakusen_hirou(s, t, USR);
  // Doubled before the fatigue limit is tested: a march of 15 costs 30 by sea, so a corps at 70
  // may still go and one at 71 may not.
  if (sea) cost = uint16_t(cost * 2);
  // phase_mark counts the corps sent against this castle; com_44_siro_click adds one for each
  // order.
  if (S[t].phase_mark >= 3) {
    std::snprintf(text, sizeof text, "%6s城は、すでに３軍団の目標です", name.c_str());
    return text;
  }
  if (G[corps].fatigue + cost > 100) {
    std::snprintf(text, sizeof text, "疲労が多すぎます（行軍疲労%3d）", cost);
    return text;
  }
  return "";
}

}  // namespace

void op_com_44() {
  COMMAND = 44;
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "［作戦：作戦行動］");
  LST_PAGE = 0;
  SCREEN_MODE = 2;
  ops::refresh();
  CST1 = TNK1 = CST2 = TNK2 = 0;
  disp_list_wind();
  disp_msg(kWhichCorps);
}

// Returns 0 when the corps is chosen and 1 when it is refused. TNK1 is worked out before the
// checks, so it changes even on a refusal.
uint16_t com_44_inc(uint16_t row) {
  const uint16_t c = ops::row_id(row);
  if (!valid_corps(c) || !valid_clan(USR)) return 1;
  // Widened to 32 bits before multiplying: 3000 soldiers at a rate of 5 cost 150, though the
  // product is 15000 on the way.
  TNK1 = uint16_t(uint32_t(gundan_heisi(c)) * hiyou(C44_HIYOU, D[USR].level) / 100);
  if (G[c].flags & GF_ACTED) {
    disp_err_msg(err_text(7));
    return 1;
  }
  if (uint32_t(CST1) + TNK1 > D[USR].money) {
    disp_err_msg(err_text(2));
    return 1;
  }
  // Class 1 in the row state marks a corps with no castle to attack next to it.
  if ((LST[row].state & LST_CLASS_MASK) == 1) {
    disp_err_msg("攻撃可能な城に隣接していません");
    return 1;
  }
  CST1 = TNK1;
  ops::choose_row(row, disp_gundan_list_one);
  disp_gundan_sublist();
  return 0;
}

// The row passed in is ignored; the first chosen row is released, wherever it stands.
uint16_t com_44_dec(uint16_t) {
  for (LstEntry& e : LST)
    if (e.state & LST_CHOSEN) {
      e.state &= uint8_t(~LST_CHOSEN);
      break;
    }
  CST1 = 0;
  return 1;
}

// Does nothing unless a valid corps is chosen. The order is stored because the castle click
// arrives later, in a call that brings only the castle.
void com_44_select_siro() {
  const uint16_t c = ops::first_chosen();
  if (!valid_corps(c)) return;
  const uint16_t s = G[c].castle;
  atk_siro_set(s);
  if (SubMapC) SubMapC->put_siro();
  ask_for_castle(c);
  Com44_s_siro = s;
  Com44_gundan = c;
}

// Returns 0 only when the order is given. After a refusal or a no the stored order stays, so
// another castle can be clicked at once.
uint16_t com_44_siro_click(uint16_t castle) {
  const uint16_t s = Com44_s_siro, c = Com44_gundan;
  uint16_t result = 1;
  // A click beside every castle, or an order no longer in hand, is passed over.
  if (valid_castle(castle) && valid_castle(s) && valid_corps(c)) {
    uint16_t cost = 0;
    char text[kMsgLineBytes];
    const char* refusal = castle_refusal(s, c, castle, cost, text);
    if (*refusal) {
      disp_err_msg(refusal);
    } else {
      std::snprintf(text, sizeof text, "作戦行動時に、%3d疲労します", cost);
      disp_msg(text);
      std::snprintf(text, sizeof text, "%12s軍団に、\n%6s城を攻めさせます", ops::corps_name(c).c_str(),
                    ops::castle_name(castle).c_str());
      disp_msg("");
      if (select_yn(ListPal, text, YES_STR, NO_STR) != 0) {
        ask_for_castle(c);
      } else {
        // Everything is written together, after the yes. The money is taken without a check here
        // and relies on com_44_inc having let through only a price the clan can pay.
        G[c].flags |= GF_ACTED;
        G[c].target = castle;
        S[castle].phase_mark = uint8_t(S[castle].phase_mark + 1);
        D[USR].money = D[USR].money - CST1;
        CST1 = 0;
        result = 0;
      }
    }
  }
  ops::refresh();
  return result;
}

// ---- command 48 -------------------------------------------------------------------------

void op_com_48() {
  COMMAND = 48;
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "［作戦： 総動員 ］");
  disp_msg("");
  if (valid_clan(USR)) {
    DAIMYO_DATA& d = D[USR];
    const unsigned rate = d.mobil_rate;  // 0..100
    // Rounds up the missing rate in steps of 18: a rate of 100 costs 0 points, 99 costs 1, 50
    // costs 3 and 0 costs 6.
    const unsigned n = (117 - rate) / 18;
    char text[kMsgLineBytes];
    std::snprintf(text, sizeof text, "全兵力を動員しますか(CP%2d)", n);
    if (select_yn(text, YES_STR, NO_STR) == 0) {
      d.mobilised_done = 1;
      d.cp = uint8_t(d.cp - n);
      // Multiplied out before dividing so that little is lost to rounding: level 3 at a rate of 40
      // gives 8 * 60 * 40 / 1000 = 19.
      const unsigned loss = (d.level + 5u) * (100 - rate) * 40 / 1000;
      for (uint8_t p = 0; p < KUNI_MAX; ++p) {
        const uint8_t r = sihai_ritu(p, USR);
        if (r == 0) continue;
        KUNI_DATA& k = K[p];
        // From 80 up the province bears the full loss and 2 points of sentiment; below that half
        // the loss, rounded down, and 1 point. With a loss of 19 that is 19 or 9 off the harvest,
        // which stops at 1.
        if (r >= 80) {
          k.sentiment = k.sentiment > 2 ? uint8_t(k.sentiment - 2) : 1;
          k.harvest = k.harvest > loss ? uint8_t(k.harvest - loss) : 1;
        } else {
          if (k.sentiment > 1) k.sentiment = uint8_t(k.sentiment - 1);
          k.harvest = k.harvest > loss / 2 ? uint8_t(k.harvest - loss / 2) : 1;
        }
      }
    }
  }
  // Reached after a no as well, so the command ends whatever the answer.
  ops::refresh();
  EndCommand();
}
