/*
 * Fills the table of game file hooks with functions that open the dialogs and change the windows,
 * so code that works through the table needs no dialog of its own. The before and after steps of a
 * load are a pair: the first sets aside the country map's click modes and the second puts them
 * back. The new game's choices go through the same table.
 */
#include "app/file_dlg_hooks.h"

#include "app/clan_choice.h"
#include "app/level_dialog.h"
#include "app/load_dialog.h"
#include "app/map_steps.h"
#include "app/newdata_dialog.h"
#include "flow/main_steps.h"
#include "screen/castlemap.h"
#include "screen/countrymap.h"
#include "season/clan_services.h"
#include "ui/sound.h"
#include "ui/ui_hooks.h"
#include "world/game_folders.h"
#include "world/game_state.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {

// Written by before_load and read by after_load, so the two must be called in that order.
MapClickModes KeptAcrossLoad;
GAME_STATE(KeptAcrossLoad);

int run_load_dialog(const char* const* texts, const bool* enabled, int rows, bool saveMode) {
  LoadDlg dlg(MainWin, saveMode);
  for (int i = 0; i < rows; ++i) dlg.SetBCaption(i, texts[i], enabled[i]);
  return dlg.Execute();
}

int run_new_game_dialog(const char* const* texts, int rows) {
  NewDataDlg dlg(MainWin);
  for (int i = 0; i < rows; ++i) dlg.SetBCaption(i, texts[i], true);
  return dlg.Execute();
}

void before_load(bool newGame) {
  if (!MainMapC) return;
  // Kept before the reset below, or the empty modes would be what after_load puts back.
  KeptAcrossLoad = KeepMapClickModes();
  PutBackMapClickModes({});
  if (!newGame) return;
  if (MainWin && MainWin->GetParent()) MainWin->GetParent()->ShowWindow(SW_SHOW);
  // Moves the main map to the corner at its initial size and shows it, leaving window order and
  // focus as they are.
  if (MainMap)
    MainMap->SetWindowPos(0, 0, 0, MainMapInitSize.cx, MainMapInitSize.cy,
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void after_load() {
  PutBackMapClickModes(KeptAcrossLoad);
  CentreMapsForPlayer();
}

void end_running_game() {
  PHASE_END = 0;
  GAME_END = 0;
}

// The provinces are stamped with code 4 only once usr_set has returned; without a country map the
// stamping is skipped.
void choose_clan() {
  usr_set();
  if (MainMapC)
    for (int p = 0; p < KUNI_MAX; ++p) MainMapC->kuni_put(p, 4);
}

void shuffle_ambitions() {
  for (int clan = 0; clan < DAIMYO_MAX; ++clan) yabou_change(uint8_t(clan));
}

}  // namespace

void install_game_file_dialogs() {
  GameFileHooks& h = game_file_hooks();
  h.run_load_dialog = run_load_dialog;
  h.run_new_game_dialog = run_new_game_dialog;
  h.before_load = before_load;
  h.after_load = after_load;
  h.stop_music = stop_music;
  h.end_running_game = end_running_game;
  h.choose_clan = choose_clan;
  h.shuffle_ambitions = shuffle_ambitions;
  h.choose_level = level_select;
}
