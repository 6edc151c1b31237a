// The steps of the main table that belong to the main client: system start
// and end, the start dialog, the scenario check and the load, the
// consistency check.
#include <string>
#include <vector>

#include "app/main_client.h"
#include "app/start_dialog.h"
#include "flow/command.h"
#include "flow/data_check.h"
#include "platform/msgbox.h"
#include "ui/r7bitmap.h"
#include "ui/sound.h"
#include "world/game_folders.h"

void TR7MDIClient::scenario_check() { ::scenario_check(); }

int TR7MDIClient::load_data(int mode) { return ::load_data(mode); }

void TR7MDIClient::data_check() {
  const std::vector<std::string> findings = data_check_findings();
  if (findings.empty()) return;
  ::MessageBox(0, data_check_message(findings).c_str(), DATA_CHECK_CAPTION, MB_OK);
}

void TR7MDIClient::system_init() {
  MainFlow::system_init();
  music_init();
  LEVEL_TILE = 0;
  disp_amap_wind();  // every province plain
}

void TR7MDIClient::system_endinit() { CloseMain(); }

int TR7MDIClient::StartGame() {
  StartDlg dialog(nullptr, 7);
  const int answer = dialog.Execute();
  if (answer == START_ANSWER_NEW || answer == START_ANSWER_CONTINUE) return answer - START_ANSWER_NEW;
  // The quit button (or a dialog that could not run): the program ends
  // without the closing question.
  EnableMainCanClose = 0;
  CloseMain();
  return 2;
}
