// Commands 33 and 36 to 39: the envoy corps from the corps list, the clan in
// the command's clan grid, the question, and the mission.
#include <algorithm>
#include <cstdio>
#include <string>

#include "screen/palette_group.h"
#include "commands/check_reasons.h"
#include "commands/list_commands.h"
#include "commands/policy_commands.h"
#include "commands/policy_rules.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "platform/messages.h"
#include "screen/kuni_color.h"
#include "season/planner_common.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/ui_hooks.h"
#include "ui/wait.h"
#include "world/command_costs.h"
#include "world/queries.h"
#include "world/text.h"
#include "world/updates.h"

using planner::relation_fall;
using planner::relation_rise;

namespace {

// Takes five diplomatic commands from the choice of an envoy to the outcome. The entry opens the
// corps list, whose end operation calls select_daimyou to open a clan grid over it; a click there
// runs the mission's select_yn function, which goes through accepted, its own rules and finish.
// LST holds first corps and then clans, so the envoy is kept on the grid's client as its mediation
// value. GlobalVariable tells the grid's destructor whether the mission is done, and with it
// whether the corps list closes too or becomes usable again. A result of 0 means done, 1 refused.
constexpr int kNoticeWait = 20;
constexpr const char* kDecide = " 決定 ";
constexpr const char* kStop = " 中止 ";

// Everything that differs between the commands before the mission itself: heading, command points,
// grid title and question.
struct Envoy {
  int command;
  const char* heading;
  uint8_t cp;
  const char* grid;
  const char* question;
};
constexpr Envoy kEnvoys[] = {
    {33, "［政略：援軍要請］", 1, "大名一覧(援軍要請)", "%8s家に使者を送ります"},
    {36, "［政略：使者派遣］", 1, "大名一覧(使者派遣)", "%8s家に使者を送ります(費用%4d)"},
    {37, "［政略：大名従属］", 1, "大名一覧(大名従属)", "%8s家に使者を送ります(費用%4d)"},
    {38, "［政略：大名臣従］", 1, "大名一覧(大名臣従)", "%8s家に使者を送ります(費用%4d)"},
    {39, "［政略：同盟破棄］", 2, "大名一覧(同盟破棄)", "%8s家との同盟を破棄します(費用%4d)"},
};
constexpr const char* kResultGrid = "大名一覧(使者派遣結果)";

// Null for a number outside the table. entry and accepted use the result untested, so they may be
// called only with the five commands listed.
const Envoy* envoy_of(int command) {
  for (const Envoy& e : kEnvoys)
    if (e.command == command) return &e;
  return nullptr;
}

void say(const char* text, bool wait) {
  disp_msg(text);
  if (wait) msg_wait(kNoticeWait);
}

std::string clan_shown(uint8_t clan) { return valid_clan(clan) ? ConvertName(family_name(D[clan].head)) : ""; }

// ---- the entries and the envoy's corps ----------------------------------------------

void entry(int command) {
  const Envoy* e = envoy_of(command);
  COMMAND = uint8_t(command);
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, "%s", e->heading);
  LST_PAGE = 0;
  // The money price stays 0 here, as it depends on the clan chosen later; the command points are
  // already known.
  CST1 = TNK1 = 0;
  CST2 = TNK2 = e->cp;
  refresh_clan_and_province();
  disp_list_wind();
  disp_msg("どの軍団を使者にしますか");
}

// Marks a corps as envoy unless it has acted or the clan head leads it. A refusal returns 1 and
// leaves the row alone.
uint16_t envoy_inc(uint16_t row) {
  if (row >= LST_ROWS || !valid_corps(LST[row].id)) return 1;
  const GUNDAN_DATA& g = G[LST[row].id];
  if (g.flags & GF_ACTED) {
    disp_err_msg(ERRMSG[7]);
    return 1;
  }
  if (g.members[0] == D[USR].head) {
    disp_err_msg(ERRMSG[41]);
    return 1;
  }
  LST[row].state |= LST_CHOSEN;
  if (row >= LST_TOP && row < LST_TOP + LST_VISIBLE) disp_gundan_list_one(uint16_t(row - LST_TOP));
  return 0;
}

// Returns 1 and does not unchoose the row.
uint16_t envoy_dec(uint16_t) { return 1; }

// Null when no grid is open or when its client is of another type, such as the one that shows
// command 36's result.
PolicyDaimListClient* open_grid() {
  if (!DaimListPalFlag || !DaimListPal) return nullptr;
  return dynamic_cast<PolicyDaimListClient*>(DaimListPal->Client());
}

// ---- the common steps of every mission -----------------------------------------------

struct Mission {
  int command = 0;
  // Kept so that later steps can tell whether DaimListPal is still the grid the mission began in.
  DaimListPalette* grid = nullptr;
  uint16_t envoy = NONE16;
  // Must start as NONE8: the search in accepted runs only while no clan has been found.
  uint8_t t = NONE8;
  uint32_t cost = 0;
  std::string name;  // the target clan as messages name it
};

// Missions 36 to 38 add the table price for both clans' levels, 39 takes the player's alone, and
// 33 is free. Both clans index D, so they have to be valid.
uint32_t mission_cost(int command, uint8_t t) {
  const unsigned mine = D[USR].level, theirs = D[t].level;
  switch (command) {
    case 36: return uint32_t(hiyou(C36_HIYOU, mine)) + hiyou(C36_HIYOU, theirs);
    case 37: return uint32_t(hiyou(C37_HIYOU, mine)) + hiyou(C37_HIYOU, theirs);
    case 38: return uint32_t(hiyou(C38_HIYOU, mine)) + hiyou(C38_HIYOU, theirs);
    case 39: return hiyou(C39_HIYOU, mine);
    default: return 0;
  }
}

// The envoy, the chosen clan, its cost and the question. True when the player
// accepts: the clan is dealt with for this season and the cost is paid.
bool accepted(int command, Mission& m) {
  PolicyDaimListClient* client = open_grid();
  if (!client || !valid_clan(USR)) return false;
  m.command = command;
  m.grid = DaimListPal;
  m.envoy = uint16_t(client->GetMediation());
  // In the clan grid the row number is itself the clan number, so n is stored instead of the row's
  // id.
  for (uint8_t n = 0; n < DAIMYO_MAX && m.t == NONE8; ++n)
    if (LST[n].state & LST_CHOSEN) m.t = n;
  if (!valid_clan(m.t)) return false;
  if (command == 36 || command == 37 || command == 38) disp_senryaku();
  m.cost = mission_cost(command, m.t);
  m.name = clan_shown(m.t);
  // Marks the target on the map until finish gives the colour back to the player's clan; that is
  // why a refused mission also returns through finish.
  kuni_color_set(m.t, 1);
  char text[160];
  // The cost is passed to every question; the text of 33 has no place for it, and printf
  // formatting ignores surplus arguments.
  std::snprintf(text, sizeof text, envoy_of(command)->question, m.name.c_str(), int(m.cost));
  if (select_yn(m.grid, text, kDecide, kStop) != 0) {
    // Nothing has been paid or marked yet, so dropping the choice is enough to let the player pick
    // another clan.
    LST[m.t].state &= uint8_t(~LST_CHOSEN);
    return false;
  }
  DAIMYO_DATA& me = D[USR];
  // Set before the mission's outcome is known, so the clan counts as dealt with even if it
  // refuses.
  D[m.t].diplomacy_mark = 1;
  pay_money(USR, m.cost);
  // Never takes more than is left, so the byte cannot wrap below 0.
  me.cp = uint8_t(me.cp - std::min<unsigned>(me.cp, envoy_of(command)->cp));
  return true;
}

// The grid keeps its place but takes no room; the corps list is put away.
void collapse(const Mission& m) {
  // The grid is shrunk to nothing instead of closed, because command 36 still uses it as parent of
  // the result grid and ItemClickHandle closes it at the end.
  if (DaimListPal == m.grid && m.grid->IsWindow())
    m.grid->SetWindowPos(0, DaimListPalPos.x, DaimListPalPos.y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  if (ListPalFlag && ListPal) ListPal->ShowWindow(SW_HIDE);
}

// The common way out of every mission, accepted or not: it restores the map colour and cursor,
// redraws both windows and hands the result through unchanged.
uint16_t finish(uint16_t result) {
  kuni_color_set(USR, 0);
  if (auto f = CommandScreen.kuni_put; f && valid_province(KUNI_CSR0)) f(KUNI_CSR0, COM_KUNI_CURSOR);
  refresh_clan_and_province();
  return result;
}

// Command 36's outcome, shown for a moment over the collapsed grid.
void show_result_grid(DaimListPalette* grid) {
  auto* result = new DaimListPalette(grid, kResultGrid, new Com36InfoDaimListClient(nullptr, ""));
  // Without the system menu the window has no close button, so the player cannot remove it during
  // the timed wait.
  result->Attr.Style &= ~WS_SYSMENU;
  // The global is pointed at the temporary grid while the list is filled and drawn.
  DaimListPal = result;
  set_daimyo_list();
  disp_daimyo_list();
  result->Client()->HideLevelBtn(true);
  result->Create();
  msg_wait(kNoticeWait);
  delete result;
  // After the delete the globals are set back to the mission's own grid, which ItemClickHandle
  // compares and closes afterwards.
  DaimListPal = grid;
  DaimListPalFlag = 1;
  if (grid) ClanGridNow = grid->Client();
}

}  // namespace

void refresh_clan_and_province() {
  // The screen hooks may be unset, so each is tested before the call.
  if (auto f = CommandScreen.disp_daimyo_wind) f();
  if (auto f = CommandScreen.disp_kuni_wind) f();
}

// ---- the grid ---------------------------------------------------------------------------

PolicyDaimListClient::PolicyDaimListClient(int command) : DaimListClient(nullptr, ""), command_(command) {}

PolicyDaimListClient::~PolicyDaimListClient() {
  if (!ListPalFlag || !ListPal) return;
  // 0 is set by ItemClickHandle after a finished mission, and the corps list goes with the grid.
  // Otherwise the grid was closed without one, and the list takes input again so that another
  // envoy can be chosen.
  if (GlobalVariable == 0) {
    delete ListPal;  // the mission is done: the command ends with its list
  } else {
    ListPal->EnableWindow(true);
    disp_list_wind();
  }
}

void PolicyDaimListClient::ItemClickHandle(int32_t cell) {
  if (cell < 0 || cell >= DAIMYO_MAX || sel_daimyo_list(uint8_t(cell)) != 0) return;
  DaimListPalette* frame = DaimListPal;
  if (!frame) return;
  // Keeps further clicks out while the mission asks its questions and waits; it is lifted again
  // only after a refusal.
  frame->EnableWindow(false);
  // A command without a case counts as refused.
  uint16_t r = 1;
  switch (command_) {
    case 33: r = com_33_select_yn(); break;
    case 36: r = com_36_select_yn(); break;
    case 37: r = com_37_select_yn(); break;
    case 38: r = com_38_select_yn(); break;
    case 39: r = com_39_select_yn(); break;
  }
  // Compares pointers only and does not touch the old frame, which may no longer exist.
  if (DaimListPal != frame) return;  // gone with a cancelled command meanwhile
  if (r != 0) {
    frame->EnableWindow(true);
    return;
  }
  // Must come before close_report, since the destructor run by closing reads it.
  GlobalVariable = 0;
  close_report(frame);
}

uint16_t select_daimyou(int command) {
  // One grid at a time: a second request is refused while the first is open.
  if (DaimListPalFlag) return 1;
  const Envoy* e = envoy_of(command);
  if (!e) return 1;
  auto* client = new PolicyDaimListClient(command);
  DaimListPal = new DaimListPalette(MainWin, e->grid, client);
  uint16_t envoy = NONE16;
  // The envoy has to be found before set_daimyo_list replaces the corps rows with clans.
  for (int i = 0; i < LST_ROWS && envoy == NONE16; ++i)
    if (valid_corps(LST[i].id) && (LST[i].state & LST_CHOSEN)) envoy = LST[i].id;
  set_daimyo_list();
  disp_daimyo_list();
  disp_msg(command == 39 ? "どの大名家との同盟を破棄しますか" : "どの大名家に使者を送りますか");
  client->SetMediation(envoy);
  client->HideLevelBtn(true);
  // From here on closing the grid counts as a cancellation until a mission sets this to 0.
  GlobalVariable = 1;
  DaimListPal->Create();
  return 0;
}

// ---- the missions ------------------------------------------------------------------------

uint16_t com_33_select_yn() {
  Mission m;
  if (!accepted(33, m)) return finish(1);
  char text[160];
  // NONE16 means the request was turned down; otherwise it is the general named as the corps'
  // commander.
  const uint16_t commander = lend_corps(m.t);
  if (commander == NONE16)
    std::snprintf(text, sizeof text, "%8s家は、援軍要請を断わりました", m.name.c_str());
  else
    std::snprintf(text, sizeof text, "%8s家は、%14s軍団を援軍として送りました", m.name.c_str(),
                  ConvertName(busyo_name(commander)).c_str());
  // Shown without a wait so that the windows are put away first and the pause comes with the
  // message in plain view.
  say(text, false);
  collapse(m);
  msg_wait(kNoticeWait);
  // Asking for help strains relations whether or not a corps was sent.
  relation_fall(USR, m.t, rnd(5) + 5u);
  // This mission only marks the envoy as having acted and does not call envoy_trained.
  if (valid_corps(m.envoy)) G[m.envoy].flags |= GF_ACTED;
  return finish(0);
}

uint16_t com_36_select_yn() {
  Mission m;
  if (!accepted(36, m)) return finish(1);
  char text[160];
  // Applied before alliance_offered is asked, so the improvement already counts towards an offer.
  relation_rise(USR, m.t, envoy_gain(m.envoy));
  std::snprintf(text, sizeof text, "%8s家との関係が、改善されました", m.name.c_str());
  say(text, false);
  if (alliance_offered(m.t)) {
    std::snprintf(text, sizeof text, "%8s家が、不戦同盟を求めてきました\n不戦同盟を結びますか？", m.name.c_str());
    if (select_yn(m.grid, text, kDecide, kStop) == 0) {
      // The alliance is made before the fee is looked at. The fee equals the mission's cost, so an
      // accepted offer costs that sum twice in all.
      make_alliance(m.t);
      char allied[160], fee[160];
      std::snprintf(allied, sizeof allied, "当家は、%8s家と不戦同盟を結びました", m.name.c_str());
      say(allied, true);
      DAIMYO_DATA& me = D[USR];
      // Remembers which text is shown once more at the end: the fee message when it was paid,
      // otherwise the alliance message. Both buffers live outside the inner blocks so the pointer
      // stays valid.
      const char* last = allied;
      if (me.money >= m.cost) {
        pay_money(USR, m.cost);
        if (auto f = CommandScreen.disp_daimyo_wind) f();
        std::snprintf(fee, sizeof fee, "同盟締結費用、%4dを払いました", int(m.cost));
        say(fee, true);
        last = fee;
      } else {
        say("同盟締結費用が払えませんでした", true);
        // Failing to pay does not undo the alliance but costs more goodwill than declining it,
        // which takes rnd(10) + 5.
        relation_fall(USR, m.t, rnd(15) + 15u);
      }
      say(last, true);
    } else {
      relation_fall(USR, m.t, rnd(10) + 5u);
      std::snprintf(text, sizeof text, "%8s家との関係が、悪化しました", m.name.c_str());
      say(text, true);
    }
  }
  envoy_trained(m.envoy);
  collapse(m);
  // Skipped if the grid was replaced or closed during the questions and waits.
  if (DaimListPal == m.grid) show_result_grid(m.grid);
  return finish(0);
}

namespace {

// Missions 37 and 38 share this course: the windows are put away, the outcome is rolled and told,
// and only then are clans and relations changed.
uint16_t submission(int command) {
  Mission m;
  if (!accepted(command, m)) return finish(1);
  collapse(m);
  const bool success = submission_succeeds(command, m.envoy, m.t);
  char text[160];
  const char* format = command == 37 ? (success ? "%8s家は、当家に従属しました" : "%8s家は、従属しませんでした")
                                     : (success ? "%8s家は、臣従しました" : "%8s家は、臣従しませんでした");
  std::snprintf(text, sizeof text, format, m.name.c_str());
  say(text, true);
  DAIMYO_DATA& me = D[USR];
  if (command == 37) {
    if (success) juzok_sub(USR, m.t);
    // The demand costs goodwill even when the clan submits.
    relation_fall(USR, m.t, rnd(10) + 10u);
    // Prestige may grow on failure too, but not from 15 upward, as the sum can then no longer be
    // below 15.
    if (rnd(9) + me.prestige < 15) ++me.prestige;
  } else if (success) {
    sinju_sub(USR, m.t);
    // Taking a clan in alarms all the others, so relations with every clan but the player's own
    // fall by a separate roll.
    for (uint8_t j = 0; j < DAIMYO_MAX; ++j)
      if (j != USR) relation_fall(USR, j, rnd(4) + 1u);
    // Reachable only on success, with a higher limit than 37: from prestige 19 on nothing is
    // added.
    if (rnd(14) + me.prestige + 1 < 20) ++me.prestige;
  } else {
    // A refused 38 hurts relations more than 37 does, with rnd(15) + 15 against rnd(10) + 10.
    relation_fall(USR, m.t, rnd(15) + 15u);
  }
  envoy_trained(m.envoy);
  return finish(0);
}

}  // namespace

uint16_t com_37_select_yn() { return submission(37); }
uint16_t com_38_select_yn() { return submission(38); }

uint16_t com_39_select_yn() {
  Mission m;
  if (!accepted(39, m)) return finish(1);
  // There is no roll here: once the player accepts, the alliance is broken.
  break_bond(m.envoy, m.t);
  collapse(m);
  return finish(0);
}

// ---- installation -----------------------------------------------------------------------

void install_policy_commands() {
  install_covert_commands();
  CommandSet& set = command_set();
  set.entry[33] = [] { entry(33); };
  set.entry[36] = [] { entry(36); };
  set.entry[37] = [] { entry(37); };
  set.entry[38] = [] { entry(38); };
  set.entry[39] = [] { entry(39); };
  // The five commands choose their envoy in the same way, so they share these operations and
  // differ only in end.
  for (const Envoy& e : kEnvoys) {
    ListOps& ops = list_ops(e.command);
    ops.inc = envoy_inc;
    ops.dec = envoy_dec;
    ops.window_open = [] { return DaimListPalFlag == 1; };
    // Closing the corps list must not leave its clan grid behind.
    ops.on_close = [] {
      if (DaimListPalFlag && DaimListPal) delete DaimListPal;
    };
  }
  // end takes no argument, so each command's number is written into its own lambda.
  list_ops(33).end = [] { return select_daimyou(33); };
  list_ops(36).end = [] { return select_daimyou(36); };
  list_ops(37).end = [] { return select_daimyou(37); };
  list_ops(38).end = [] { return select_daimyou(38); };
  list_ops(39).end = [] { return select_daimyou(39); };
  // Gives the season planner access to the same rules the player's commands use.
  PlannerHooks& hooks = planner_hooks();
  hooks.sinju_sub = sinju_sub;
  hooks.DownKanjo = DownKanjo;
}
