// The information commands: clan information (8), province information (9),
// the corps and general reports (10, 11) and the map colourings (56 to 59).
#include "commands/info_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "screen/palette_group.h"
#include "commands/clan_grid.h"
#include "commands/clan_info.h"
#include "commands/corps_report.h"
#include "commands/general_report.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "flow/main_steps.h"
#include "screen/countrymap.h"
#include "screen/kuni_color.h"
#include "screen/province_palette.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/ui_hooks.h"
#include "world/cached_values.h"
#include "world/command_costs.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"
#include "world/updates.h"

// Runs the information commands: each opens a report window or recolours the country map, and the
// end functions put map and click modes back. The window commands build the window object, fill
// its rows and only then create it on screen. Commands 10 and 11 share LST and LST_TOP, so filling
// one report overwrites the rows of the other. Command 9 moves the province cursor while KUNI_CSRB
// keeps the old one, and SaveKuni remembers the province last highlighted, so that its colour can
// be restored.
uint8_t KUNI_CSRB = 0;
int32_t SaveKuni = -1;
TRect DaimyoListPaleteRect;
GAME_STATE(KUNI_CSRB, SaveKuni, DaimyoListPaleteRect);

namespace {

// An unset hook is skipped. The two separate packs let an argument differ in type from the hook's
// parameter and be converted in the call; a single pack would have to match both exactly.
template <typename... A, typename... B>
void call(void (*hook)(A...), B... args) {
  if (hook) hook(args...);
}

std::string clan_family(uint8_t clan) {
  return valid_clan(clan) ? ConvertName(family_name(D[clan].head)) : std::string();
}

// The clan grid of command 8: a click asks for the clan's details; its end
// ends the command.
class Com08DaimListClient : public DaimListClient {
 public:
  using DaimListClient::DaimListClient;
  // Runs however the grid is closed, so the command cannot outlive its window.
  ~Com08DaimListClient() override { EndCommand(); }
  void ItemClickHandle(int32_t cell) override { com_08_click(cell); }
};

void put_province(int province, int code) { call(CommandScreen.kuni_put, province, code); }

void clear_lst() {
  // The whole table is emptied, or rows of a longer earlier list would follow the new ones and be
  // sorted and shown with them.
  for (LstEntry& e : LST) e = LstEntry{NONE16, 0, 0, 0, 0, 0};
}

// The map colourings: heading, colours, the prompt and the right click that ends them.
void map_colouring(const char* head, int32_t rightMode) {
  set_info_head(head);
  disp_msg(COM5X_PROMPT);
  call(CommandScreen.set_left_click, LCLICK_NONE);
  call(CommandScreen.set_right_click, rightMode);
}

}  // namespace

// The text is used as a format and must hold exactly one string conversion, which receives the
// phase name.
void set_info_head(const char* format) {
  // Copied out of its row so that the compiler sees the name end within the
  // row; read in place through a variable row, GCC let it run on into the rows
  // after it and warned of a heading longer than the buffer.
  char phase[sizeof PHASE_TBL[0]];
  std::memcpy(phase, PHASE_TBL[PHASE < 7 ? PHASE : 0], sizeof phase);
  std::snprintf(MSG_HEAD, sizeof MSG_HEAD, format, phase);
}

// ---- command 8 ------------------------------------------------------------------------

bool daim_info_lines(uint8_t clan, char (&lines)[4][DAIM_INFO_LINE_BYTES]) {
  // On false the lines are left untouched, so the caller must not show them.
  if (!clan_alive(clan)) return false;
  const DAIMYO_DATA& d = D[clan];
  long koku = 0, mine = 0;
  int provinces = 0;
  for (int p = 0; p < KUNI_MAX; ++p) {
    const unsigned share = sihai_ritu(uint8_t(p), clan);
    // Each province is rounded down by itself: 755 at a share of 33 adds 249. The clan's share
    // counts even where another clan controls the province.
    koku += uint16_t(unsigned(K[p].koku) * share / 100);
    mine += uint16_t(unsigned(K[p].mine) * share / 100);
    // Only the controlling clan counts the province, unlike the shares above.
    if (kuni_sihai(uint8_t(p)) == clan) ++provinces;
  }
  // Divided after the sum, so remainders add up: two provinces of 255 give 51, not 50.
  koku /= 10, mine /= 10;
  int castles = 0;
  long town = 0;
  for (const SIRO_DATA& s : S)
    if (s.owner == clan) ++castles, town += s.town;
  int corps = 0, generals = 0;
  unsigned long soldiers = 0, guns = 0;
  for (uint16_t c : d.corps) {
    if (!corps_filled(c)) continue;
    ++corps;
    for (uint16_t b : G[c].members)
      if (valid_general(b)) ++generals, soldiers += B[b].soldiers, guns += B[b].guns;
  }
  int allies = 0, vassals = 0;
  for (int i = 0; i < PARTNERS_MAX; ++i) {
    if (d.partners[i] == NONE8) continue;
    if (d.partner_kind[i] == PARTNER_ALLY) ++allies;
    if (d.partner_kind[i] == PARTNER_VASSAL) ++vassals;
  }
  int cp = d.cp;
  // Another clan's figure takes in its reserves and is then cut to four fifths: 10 with 5 in
  // reserve shows 12. The player's own is shown as it is.
  if (clan != USR) {
    for (uint8_t r : d.cp_reserve) cp += r;
    cp = cp * 4 / 5;
  }
  char title[32];
  // Titles above 40 count as none, which also keeps them from indexing KANI_NAME.
  if (d.title > 40) {
    std::snprintf(title, sizeof title, "なし");
  } else {
    const unsigned level = kani_level(d.title);
    // The mark appears when the title's level is above 15 and above the clan's prestige: level 20
    // with prestige 18 has it, level 12 never does. The name is padded to 10 bytes and cut at 12.
    std::snprintf(title, sizeof title, level > 15 && level > d.prestige ? "前%-10.12s" : "  %-10.12s",
                  KANI_NAME[d.title]);
  }
  const std::string family = clan_family(clan);
  const std::string head = ConvertName(busyo_name(d.head));
  const char* rank = LEVEL_TBL[d.level < 6 ? d.level : 5];
  std::snprintf(lines[0], DAIM_INFO_LINE_BYTES, "%8s家     :%14s       %4ld         %2d        %3d           %3d%%",
                family.c_str(), head.c_str(), koku, provinces, castles, d.mobil_rate);
  // Soldiers here and guns below are shown times ten.
  std::snprintf(lines[1], DAIM_INFO_LINE_BYTES, "    %8s     :%-12s       %4ld          %1d         %2d        %7lu",
                rank, title, mine, allies, corps, soldiers * 10);
  std::snprintf(lines[2], DAIM_INFO_LINE_BYTES,
                "        %2d      %2d      %6ld      %5ld          %1d        %3d        %7lu", d.prestige, cp,
                long(d.money), town, vassals, generals, guns * 10);
  std::snprintf(lines[3], DAIM_INFO_LINE_BYTES, "%s家の支配状況", family.c_str());
  return true;
}

void info_com_08() {
  // A second call while the grid is open must not replace DaimListPal.
  if (DaimListPalFlag) return;
  COMMAND = 8;
  set_info_head("［%4s：大名情報］");
  DaimListPal = new DaimListPalette(MainWin, COM08_GRID_TITLE, new Com08DaimListClient(nullptr, ""));
  disp_daimyo_rep(0, 0);
  disp_msg(COM08_PROMPT);
  DaimListPal->Create();
}

// The player's own clan is free to view; another costs 1 CP and a fee set by the player's level,
// not by that of the clan viewed.
void com_08_click(int clan) {
  if (!clan_alive(unsigned(clan)) || !valid_clan(USR) || !DaimListPal) return;
  // Kept to tell, after the question, whether the same grid is still there.
  DaimListPalette* grid = DaimListPal;
  if (clan == USR) {
    if (select_yn(grid, "よろしいですか？", YES_STR, NO_STR) != 0) return;
  } else {
    const uint16_t fee = hiyou(C00_HIYOU, D[USR].level);
    char text[160];
    if (D[USR].cp < 1) {
      disp_err_msg("ＣＰが足りません（必要ＣＰ  1）");
      return;
    }
    // This also keeps the subtraction below from going under zero.
    if (D[USR].money < fee) {
      std::snprintf(text, sizeof text, "費用が足りません（必要費用 %3d）", fee);
      disp_err_msg(text);
      return;
    }
    std::snprintf(text, sizeof text, "%8s家の情報を見るには、\nＣＰ(1)、費用(%3d)\nが必要です。よろしいですか？",
                  clan_family(uint8_t(clan)).c_str(), fee);
    if (select_yn(grid, text, YES_STR, NO_STR) != 0) return;
    // Charged only after the yes, so a refusal costs nothing.
    D[USR].cp -= 1;
    D[USR].money -= fee;
    call(CommandScreen.disp_daimyo_wind);
  }
  // The grid may have gone while the question was open.
  if (DaimListPal != grid || !grid->IsWindow()) return;
  // Read before the next call, which hides the grid and also sets its size to 0 by 0.
  DaimyoListPaleteRect = grid->GetWindowRect();
  grid->SetWindowPos(0, DaimyoListPaleteRect.left, DaimyoListPaleteRect.top, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  com_08_sub(clan);
}

void com_08_sub(int clan) {
  // A gone clan has nothing to show: no window is made for it.
  if (!clan_alive(unsigned(clan)) || !DaimListPal) return;
  char lines[4][DAIM_INFO_LINE_BYTES];
  // The result can be ignored because the clan was found alive just above.
  daim_info_lines(uint8_t(clan), lines);
  DaimInfoPal = new DaimInfoPalette(DaimListPal, COM08_INFO_TITLE);
  DaimInfoClient* c = DaimInfoPal->Client();
  for (int i = 0; i < 4; ++i) c->Line(i, lines[i]);
  c->SetSubordination(D[clan].overlord != clan);
  // Sets the castles' bonds from the shown clan's side, so it must come before the colouring. They
  // are not set back here; code that needs the player's view sets it again, as alliance_offered
  // does.
  siro_stat0_set(uint8_t(clan));
  kuni_color_set2(REL_OWN);
  DaimInfoPal->Create();
}

// ---- command 9 ------------------------------------------------------------------------

void info_com_09() {
  COMMAND = 9;
  set_info_head("［%4s： 国情報 ］");
  kuni_color_set(USR, COLOR_REACH);
  // Saved before any click can move the cursor; info_com_09_end restores it.
  KUNI_CSRB = KUNI_CSR0;
  disp_msg(COM09_PROMPT);
  call(CommandScreen.set_left_click, LCLICK_COM09);
  call(CommandScreen.set_right_click, RCLICK_COM09);
  // No province has been highlighted yet, so the first click has no colour to restore.
  SaveKuni = -1;
}

void info_com_09_click(TPoint mapPoint) {
  const int p = MainMapC ? MainMapC->kuni_get(mapPoint.x, mapPoint.y) : -1;
  // The -1 for no map or no province becomes a huge unsigned number here and is refused.
  if (!valid_province(unsigned(p))) return;
  KUNI_CSR1 = uint8_t(p);
  put_province(p, MAP_CONTROLLED);
  KUNI_CSR0 = uint8_t(p);
  info_com_09_sub();
  // A second click on the same province must skip this, or it would wipe the highlight just
  // painted.
  if (p != SaveKuni && valid_province(unsigned(SaveKuni))) put_province(SaveKuni, K[SaveKuni].map_color);
  SaveKuni = p;
}

void info_com_09_sub() {
  SCREEN_MODE = 1;
  OpenKuniInfoPalette();
  disp_smap();
}

void info_com_09_end() {
  KUNI_CSR0 = KUNI_CSR1 = KUNI_CSRB;
  call(CommandScreen.disp_kuni_wind);
  kuni_color_set(USR, COLOR_OWN_GARRISONS);
  // Painted after the recolouring, which would otherwise cover the cursor. The range test lets a
  // cursor on no province pass without painting.
  if (KUNI_CSR0 < KUNI_MAX) put_province(KUNI_CSR0, MAP_CONTROLLED);
  call(CommandScreen.set_left_click, LCLICK_PROVINCE);
  call(CommandScreen.set_right_click, RCLICK_NONE);
  if (KuniInfoPalFlag && KuniInfoPal) delete KuniInfoPal;
  EndCommand();
}

// ---- commands 10 and 11 ----------------------------------------------------------------

int fill_gundan_report_rows() {
  clear_lst();
  int n = 0;
  if (valid_clan(USR))
    for (uint16_t c : D[USR].corps)
      if (corps_filled(c) && n < LST_ROWS) LST[n++].id = c;
  // Stable, so corps in the same castle keep the order of the clan's list.
  std::stable_sort(LST, LST + n, [](const LstEntry& a, const LstEntry& b) { return G[a.id].castle < G[b.id].castle; });
  return n;
}

int fill_busyo_report_rows() {
  clear_lst();
  int n = 0;
  if (!valid_clan(USR)) return 0;
  for (uint16_t c : D[USR].corps) {
    if (!corps_filled(c)) continue;
    for (int slot = 0; slot < CORPS_MEMBERS; ++slot) {
      const uint16_t b = G[c].members[slot];
      // Generals beyond LST_ROWS are dropped and not counted, so the total always matches the rows
      // filled.
      if (!valid_general(b) || n >= LST_ROWS) continue;
      LST[n].id = b;
      // The slot decides the role shown and the corps sort: slot 0 is the commander.
      LST[n].aux = uint8_t(slot);
      ++n;
    }
  }
  return n;
}

void info_com_10() {
  if (GunListPalFlag) return;
  COMMAND = 10;
  GunListPal = new GunListPalette(MainWin, "軍団一覧");
  const int n = fill_gundan_report_rows();
  set_info_head("［%4s：軍団情報］");
  // Given before Create, as the window's setup is likely to need the length of the list.
  GunListPal->Client()->SetListMax(n);
  char text[160];
  std::snprintf(text, sizeof text, "%6s家  軍団総数 %2d軍団", clan_family(USR).c_str(), n);
  disp_msg(text);
  LST_TOP = 0;
  disp_gundan_rep();
  GunListPal->Create();
}

void info_com_11() {
  if (BListPalFlag) return;
  COMMAND = 11;
  BListPal = new BListPalette(MainWin, "武将一覧");
  const int n = fill_busyo_report_rows();
  set_info_head("［%4s：武将情報］");
  char text[160];
  std::snprintf(text, sizeof text, "%8s家　武将総数 %d人", clan_family(USR).c_str(), n);
  disp_msg(text);
  BListPal->Client()->SetListMax(n);
  LST_TOP = 0;
  // The last sort again; names, corps roles, standing and provinces keep the
  // order of the corps lists.
  const int code = SORT_TYPE & 0x0F;
  // These codes all have a sort in the table, so the pointer can be called without a test.
  // SORT_NONE is 15 and is skipped.
  if (code <= 7 || code == 9) busyo_sort_of(code)();
  uint8_t shown = 15;
  // 131 is 3 with bit 7 added for the reversed order; bit 1 is the one that has the lines written.
  disp_busyo_rep(n, &shown, (SORT_TYPE & SORT_REVERSED) ? 131 : 3);
  BListPal->Create();
}

// ---- commands 56 to 59 -----------------------------------------------------------------

void info_com_56() {
  kuni_color_set2(REL_OWN);
  map_colouring("［%4s： 自国領 ］", RCLICK_COM56);
}

void info_com_57() {
  kuni_color_set2(REL_ALLIED);
  map_colouring("［%4s： 同盟国 ］", RCLICK_COM57);
}

void info_com_58() {
  kuni_color_set2(REL_VASSAL);
  // A clan that is its own overlord is independent. Otherwise the same colouring gets the heading
  // for the overlord's house.
  const bool independent = valid_clan(USR) && D[USR].overlord == USR;
  map_colouring(independent ? "［%4s： 従属国 ］" : "［%4s：  主家  ］", RCLICK_COM58);
}

void info_com_59() {
  // Gun level 2 is the lowest that is highlighted; the others are painted plain, so no earlier
  // colour remains.
  for (int p = 0; p < KUNI_MAX; ++p) put_province(p, K[p].gun_level >= 2 ? MAP_CONTROLLED : MAP_PLAIN);
  map_colouring("［%4s： 鉄砲国 ］", RCLICK_COM59);
}

void info_com_5x_end() {
  kuni_color_set(USR, COLOR_OWN_GARRISONS);
  // After the recolouring, for the same reason as in info_com_09_end.
  if (KUNI_CSR0 < KUNI_MAX) put_province(KUNI_CSR0, MAP_CONTROLLED);
  call(CommandScreen.set_left_click, LCLICK_PROVINCE);
  call(CommandScreen.set_right_click, RCLICK_NONE);
  EndCommand();
}
