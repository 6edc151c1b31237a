#include "app/clan_choice.h"

#include <cstring>

#include "flow/main_steps.h"
#include "flow/new_game.h"
#include "platform/app.h"
#include "screen/countrymap.h"
#include "screen/kuni_color.h"
#include "screen/year_palette.h"
#include "season/season_tables.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/ui_hooks.h"
#include "world/file_access.h"
#include "world/queries.h"
#include "world/tables.h"

namespace {
constexpr auto kControls = RowControls<SEL_DAIMYO_ROWS>(
    2, 12, 160, 12, {IDCANCEL, DialogControlKind::Button, "Cancel", BS_OWNERDRAW, 57, 62, 48, 12});
const DialogTemplate kTemplate{"大名家の選択", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, "FixedSys", 8,
                               0, 0, 164, 76, kControls};
constexpr TPoint kNoClick{-1, -1};

// The map's click modes, kept while the choice runs.
struct ClickModes {
  int32_t left = LCLICK_NONE, right = RCLICK_NONE;
};

// Waits for the choice inside the pump: each idle pass is one turn of the
// choice loop, and the clicks reach the map, the palettes and the boxes as
// they come.
class ClanChoiceWatch : public TWindow {
 public:
  ClanChoiceWatch() : TWindow(nullptr, "clan choice") { Attr.Style = WS_POPUP; }
  // The choice is a click on the map, and the palettes and the menu work meanwhile.
  bool ModalTakesAllInput() const override { return false; }
  bool IdleAction(long n) override {
    TWindow::IdleAction(n);
    if (!busy_) Step();
    IdleWaitsForPlayer();
    return true;
  }

 private:
  void Step();
  bool busy_ = false;
};

void show_prompt() {
  disp_daimyo_koku();
  MSG_HEAD[0] = '\0';
  disp_msg(CLAN_PROMPT);
}

void ClanChoiceWatch::Step() {
  busy_ = true;
  if (!MsgPal) OpenMsgPalette();
  uint16_t clan = NONE16;
  if (MainMapC && MainMapC->LeftClickPoint.x >= 0) {
    const TPoint at = MainMapC->LeftClickPoint;
    MainMapC->LeftClickPoint = kNoClick;
    const int p = MainMapC->kuni_get(at.x, at.y);
    if (p >= 0 && p < KUNI_MAX) {
      KUNI_CSR0 = uint8_t(p);
      if (K[p].map_color == MAP_CONTROLLED) {
        delete MsgPal;
        clan = sel_daimyo(uint8_t(p));
      }
    }
  }
  if (clan != NONE16) {
    char text[CLAN_ROW_BYTES];
    clan_start_text(uint8_t(clan), text);
    kuni_color_set(uint8_t(clan), COLOR_CONTROL);
    if (select_yn(text, YES_STR, NO_STR) == 0) {
      CloseWindow(clan);
      busy_ = false;
      return;
    }
    show_prompt();
  }
  busy_ = false;
}

}  // namespace

const DialogTemplate& SelDaimyouTemplate() { return kTemplate; }

SelDaimyou::SelDaimyou(TWindow* parent, int resId)
    : RowsDlg(parent, RegisteredDialog(resId, kTemplate), SEL_DAIMYO_BG, true, SEL_DAIMYO_ROWS, CLAN_FACES) {}

void disp_daimyo_koku() {
  mark_clan_provinces();
  if (!MainMapC) return;
  for (int p = 0; p < KUNI_MAX; ++p) MainMapC->kuni_put(p, K[p].map_color == MAP_CONTROLLED ? MAP_PARTLY : MAP_PLAIN);
}

uint16_t sel_daimyo(uint8_t province) {
  uint8_t clans[PROVINCE_CLANS_MAX];
  const int n = province_clans(province, clans);
  int answer;
  {
    SelDaimyou dlg(MainWin, SEL_DAIMYO_DIALOG);
    for (int r = 0; r < n && r < SEL_DAIMYO_ROWS; ++r) {
      char row[CLAN_ROW_BYTES];
      clan_row_text(clans[r], row);
      dlg.SetDaimyouStr(r, row);
    }
    answer = dlg.Execute();
  }
  const int r = answer - 1000;
  if (r < 0 || r >= n || r >= SEL_DAIMYO_ROWS) return NONE16;
  return clans[r];
}

uint8_t usr_set_sub() {
  // The choice is made on the country map; without it there is nothing to click.
  if (!MainMapC) return NONE8;
  // The first season to be played, in the year palette.
  const NengoChange change = NENGO < NENGO_COUNT ? NENGO_TABL[NENGO] : NengoChange{-1, -1};
  const GameDate next = first_played_date({NENDO, NENGO, NENGO_NENDO, KISETU}, change.year, change.season);
  disp_nendo_wind(next.year, next.era, next.eraYear, next.season, -1);

  SCREEN_MODE = 0;
  if (MainWin) {
    const TRect r = MainWin->GetWindowRect();
    MsgPalPos = {r.left, r.top};
  }
  MainMapC->Invalidate(true);
  show_prompt();

  const ClickModes kept{MainMapC->LeftClickMode, MainMapC->RightClickMode};
  MainMapC->LeftClickMode = LCLICK_POLL;
  MainMapC->RightClickMode = RCLICK_NONE;
  MainMapC->LeftClickPoint = kNoClick;
  AppQuitFlag = 0;
  int chosen;
  {
    ClanChoiceWatch watch;
    chosen = watch.Execute();
  }
  AppQuitFlag = 1;
  MainMapC->LeftClickMode = kept.left;
  MainMapC->RightClickMode = kept.right;
  disp_msg_wind();
  // A choice that could not finish (the program is ending) leaves no clan.
  return chosen >= 0 && chosen < DAIMYO_MAX ? uint8_t(chosen) : NONE8;
}

void usr_set() {
  const uint8_t clan = usr_set_sub();
  if (clan == NONE8) return;
  USR = clan;
  renumber_player_corps(clan);
  const uint16_t head = D[clan].head;
  const uint16_t corps = head < BUSYO_MAX ? B[head].corps : NONE16;
  KUNI_CSR0 = corps < GUNDAN_MAX ? siro_to_kuni(G[corps].castle) : NONE8;
  KUNI_CSR1 = NONE8;
}
