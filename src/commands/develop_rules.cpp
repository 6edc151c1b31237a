// Development of the land (28, 29, 30): the entries, the row checks and the
// carrying out of one chosen corps.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/check_reasons.h"
#include "commands/develop_commands.h"
#include "commands/list_rows.h"
#include "commands/list_window.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "flow/main_steps.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/wait.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

namespace {

// Carries out three development commands that share one path and differ in their Effect. start
// sets the unit prices TNK1 and TNK2 and clears the totals CST1 and CST2, the inc functions mark a
// row and add its cost, and the end functions hand their Effect to carry_out, which asks, deducts
// the totals and applies it. The corps' politics comes from extra2 of its list row, and gains go
// to the cursor province or the corps' castle. Screen hooks are called through this helper because
// they may be unset.
void refresh(void (*hook)()) {
  if (hook) hook();
}

// The length is limited to 6 because a name may fill its field without a terminator. The castle
// must be valid.
std::string castle_name(uint16_t castle) { return std::string(S[castle].name, strnlen(S[castle].name, 6)); }

void start(uint8_t command, const char* head, uint16_t tnk1, uint16_t tnk2, bool screenMode) {
  COMMAND = command;
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", head);
  LST_PAGE = 0;
  // TNK holds the price per corps, CST the running total of the chosen rows; old totals must be
  // gone before the first choice.
  TNK1 = tnk1, CST1 = 0, TNK2 = tnk2, CST2 = 0;
  // carry_out sets the mode back to 1 when it is done.
  if (screenMode) SCREEN_MODE = 2;
  refresh(CommandScreen.disp_daimyo_wind);
  refresh(CommandScreen.disp_kuni_wind);
  disp_list_wind();
  disp_msg(DEVELOP_PROMPT);
}

bool acted(uint16_t corps) { return (G[corps].flags & GF_ACTED) != 0; }

// The only place that adds to the totals, so a row has to pass its checks first; a second call for
// the same row would charge it twice.
void choose(uint16_t row, uint16_t money) {
  LST[row].state |= LST_CHOSEN;
  CST1 = uint16_t(CST1 + money);
  CST2 = uint16_t(CST2 + TNK2);
  if (row >= LST_TOP && row < LST_TOP + LST_VISIBLE) disp_gundan_list_one(uint16_t(row - LST_TOP));
  disp_gundan_sublist();
}

// The check for 28 and 30, whose money price is the same for every corps. A refusal leaves row and
// totals unchanged.
uint16_t choose_plain(uint16_t row) {
  if (row >= LST_ROWS || !valid_corps(LST[row].id)) return 1;
  if (acted(LST[row].id)) {
    disp_err_msg(err_text(7));
    return 1;
  }
  choose(row, TNK1);
  return 0;
}

// The cost of command 29 for a row: the more the town outgrows the corps' politics, the dearer.
uint16_t town_cost(uint16_t row) {
  const uint16_t castle = G[LST[row].id].castle;
  const unsigned town = valid_castle(castle) ? S[castle].town : 0, politics = 5u * LST[row].extra2;
  // Town 60 against politics 6 gives (60 - 30) / 3 = 10. A town that does not exceed five times
  // the politics costs 1, and the comparison keeps the unsigned subtraction from wrapping.
  const unsigned cost = town > politics ? (town - politics) / 3 : 1;
  // A lead of 1 or 2 divides down to 0 and is raised to 1.
  return uint16_t(std::max(cost, 1u));
}

// A development factor: full while the value is at most half its ceiling,
// then shrinking with what is left to gain.
int room(unsigned value, unsigned max) {
  // With a ceiling of 100, a value of 50 gives 50, 51 gives 49 and 80 gives 20. A ceiling of 0
  // with value 0 also ends here.
  if (value <= max / 2) return 50;
  // The test of max prevents a division by zero.
  return max ? int((int(max) - int(value)) * 100 / int(max)) : 0;
}

// What sets one command apart. apply changes the data and replaces the question in text with the
// result; after runs once the player has had time to read it and may be null.
struct Effect {
  // The change itself, its message into `text`; the steps after the wait.
  void (*apply)(uint16_t corps, unsigned politics, char* text, size_t n);
  void (*after)(uint16_t corps);
  int abilityChance;
};

// Shared walk of 28, 29 and 30 over the chosen rows.
uint16_t carry_out(const char* ask, const Effect& effect) {
  // Stays 1 until at least one row has been carried out, so refusing every question counts as
  // nothing done.
  uint16_t result = 1;
  for (uint16_t row = 0; row < LST_ROWS; ++row) {
    const uint16_t k = LST[row].id;
    if (!valid_corps(k) || !(LST[row].state & LST_CHOSEN)) continue;
    char text[kMsgLineBytes];
    const std::string name = busyo_name(G[k].members[0]);
    // Only the question of 29 has places for the castle, its town and the town's ceiling, so the
    // arguments have to match the command.
    if (COMMAND == 29) {
      const uint16_t c = G[k].castle;
      std::snprintf(text, sizeof text, ask, name.c_str(), castle_name(c).c_str(), S[c].town, S[c].town_max);
    } else {
      std::snprintf(text, sizeof text, ask, name.c_str());
    }
    ConvertName(text);
    if (select_yn(ListPal, text, " 決定 ", " 中止 ") != 0) {
      // A refusal drops the totals along with the row's choice and goes on to the next row.
      CST1 = CST2 = 0;
      LST[row].state &= uint8_t(~LST_CHOSEN);
      disp_gundan_list();
      continue;
    }
    G[k].flags |= GF_ACTED;
    D[USR].cp = uint8_t(D[USR].cp - uint8_t(CST2 & 0xFF));
    D[USR].money -= CST1;
    // Comes after the question is answered, as the same buffer is reused for the result text.
    effect.apply(k, LST[row].extra2, text, sizeof text);
    disp_msg(text);
    // The list is hidden before the wait so that it does not cover the screen while the result is
    // shown.
    if (ListPal) ListPal->ShowWindow(SW_HIDE);
    msg_wait(20);
    if (effect.after) effect.after(k);
    ability_up(k, 1, effect.abilityChance);
    ability_down(k, 3);
    result = 0;
  }
  // Restored even if every row was refused.
  SCREEN_MODE = 1;
  refresh(CommandScreen.disp_daimyo_wind);
  refresh(CommandScreen.disp_kuni_wind);
  return result;
}

uint16_t g_koku_gain = 0;  // of the command 28 just carried out, for the sentiment after it
GAME_STATE(g_koku_gain);

void raise_sentiment(uint8_t province, unsigned by) {
  K[province].sentiment = uint8_t(std::min(100u, K[province].sentiment + by));
}

}  // namespace

// The numbers are money and command points per corps. Command 29 starts with 0 money because
// town_cost prices each row separately.
void dev_com_28() { start(28, COM28_HEAD, 50, 2, true); }
void dev_com_29() { start(29, COM29_HEAD, 0, 1, true); }
void dev_com_30() { start(30, COM30_HEAD, 20, 1, false); }

uint16_t com_28_inc(uint16_t row) { return choose_plain(row); }
uint16_t com_30_inc(uint16_t row) { return choose_plain(row); }
uint16_t com_dev_dec(uint16_t) { return 1; }

uint16_t com_29_inc(uint16_t row) {
  if (row >= LST_ROWS || !valid_corps(LST[row].id) || !valid_clan(USR)) return 1;
  const uint16_t cost = town_cost(row);
  const uint16_t castle = G[LST[row].id].castle;
  char text[kMsgLineBytes];
  const std::string name = valid_castle(castle) ? castle_name(castle) : std::string();
  const uint8_t cls = LST[row].state & LST_CLASS_MASK;
  if (acted(LST[row].id)) {
    disp_err_msg(err_text(7));
    return 1;
  }
  // Tests the total including this row, so rows chosen earlier count against the same treasury.
  if (uint32_t(CST1) + cost > D[USR].money) {
    disp_err_msg(err_text(2));
    return 1;
  }
  // Class 1 marks a castle where the work was already done, class 2 one that cannot grow; for
  // class 2 a ceiling of 0 means there is no town at all.
  if (cls == 1 || cls == 2) {
    const char* f = cls == 1 ? "%s城の楽市楽座は、実行済みです"
                    : valid_castle(castle) && S[castle].town_max == 0 ? "%s城には、城下町がありません"
                                                                      : "%s城の町規模は、すでに最大です";
    std::snprintf(text, sizeof text, f, name.c_str());
    disp_err_msg(text);
    return 1;
  }
  choose(row, cost);
  return 0;
}

uint16_t com_28_end() {
  static const Effect e{
      [](uint16_t, unsigned politics, char* text, size_t n) {
        KUNI_DATA& p = K[KUNI_CSR0];
        p.koku_dev_done = 1;
        const int c = room(p.koku, p.koku_max);
        // A roll of 10 with politics 8 and a factor of 50 gives 20 * 8 * 50 * 2 / 1000 = 16. The
        // product is formed before the division so that small values are not lost.
        const int g = (rnd(20) + 10) * int(politics) * c * 2 / 1000;
        // Keeps the gain as rolled, not as cut off by the ceiling below, for the sentiment step
        // after the wait. Negative values are stored as 0.
        g_koku_gain = uint16_t(std::max(g, 0));
        p.koku = uint16_t(std::min<int>(p.koku + g, p.koku_max));
        std::snprintf(text, n, "%6s国の石高は、%2d万%1d千石になりました", p.name, p.koku / 10, p.koku % 10);
      },
      [](uint16_t) { raise_sentiment(KUNI_CSR0, (rnd(20) + 10u) * g_koku_gain / 100 + 1); }, 50};
  // Tested first, because the effects and carry_out index K and D with these values directly.
  if (!valid_province(KUNI_CSR0) || !valid_clan(USR)) return 1;
  return carry_out("%12s軍団に、実行させます", e);
}

uint16_t com_29_end() {
  static const Effect e{
      [](uint16_t corps, unsigned politics, char* text, size_t n) {
        SIRO_DATA& c = S[G[corps].castle];
        c.phase_mark = 1;
        // A roll of 5 with politics 10 gives 15 * 10 / 50 = 3; weak corps still gain at least 1.
        const unsigned gain = std::max((rnd(10) + 10u) * politics / 50, 1u);
        c.town = uint8_t(std::min<unsigned>(c.town + gain, c.town_max));
        std::snprintf(text, n, "%6s城の町規模は、%3dになりました", castle_name(G[corps].castle).c_str(), c.town);
      },
      [](uint16_t) { raise_sentiment(KUNI_CSR0, rnd(2) + 1u); }, 50};
  if (!valid_province(KUNI_CSR0) || !valid_clan(USR)) return 1;
  return carry_out("%12s軍団に%6s城(%2d/%2d)で、\n実行させます", e);
}

uint16_t com_30_end() {
  static const Effect e{
      [](uint16_t, unsigned politics, char* text, size_t n) {
        KUNI_DATA& p = K[KUNI_CSR0];
        p.mine_dev_done = 1;
        const int c = room(p.mine, p.mine_max);
        // A roll of 5 with politics 6 and a factor of 50 gives 4500 / 1000 = 4. At least 1 is
        // gained, but never past the ceiling.
        const int gain = std::max((rnd(20) + 10) * int(politics) * c / 1000, 1);
        p.mine = uint8_t(std::min<int>(p.mine + gain, p.mine_max));
        std::snprintf(text, n, "%6s国の鉱山は、%2d万%1d千になりました", p.name, p.mine / 10, p.mine % 10);
      },
      nullptr, 100};
  // The Effect above has no after step, so mining leaves the people's sentiment alone, and it
  // passes 100 instead of 50 to ability_up.
  if (!valid_province(KUNI_CSR0) || !valid_clan(USR)) return 1;
  return carry_out("%12s軍団に、実行させます", e);
}
