// What the game's end asks of the main client: the ending window, the screen
// closed or hidden around it, the regent's question, and the season engine's
// remaining calls on the screen.
#include "app/ending_window.h"
#include "app/main_client.h"
#include "screen/palette_group.h"
#include "platform/app.h"
#include "ui/question.h"
#include "ui/wait.h"

namespace {
// The faces of the regent's question: go on (normal, pressed), stop (normal, pressed).
constexpr int kGoOnFace = 433, kGoOnPressedFace = 434, kStopFace = 435, kStopPressedFace = 436;
constexpr const char* kGoOnQuestion = "全国統一の野望を達成するため\nさらに続けますか？";
}  // namespace

void TR7MDIClient::RunEnding(int mode) { run_ending(this, mode); }

void TR7MDIClient::CloseGameScreen() {
  CloseAllPalette();
  if (TWindow* frame = GetParent()) frame->ShowWindow(SW_HIDE);
}

void TR7MDIClient::ShowGameScreen(bool show) {
  TWindow* frame = GetParent();
  if (show && frame) frame->ShowWindow(SW_SHOW);
  ShowAllPalette(show ? SW_SHOW : SW_HIDE);
  if (!show && frame) frame->ShowWindow(SW_HIDE);
}

bool TR7MDIClient::AskGoOn() {
  CancelOkFlag = 0;
  int answer;
  {
    McSelectYN box(this);
    box.Set(kGoOnQuestion, kGoOnFace, kGoOnPressedFace, kStopFace, kStopPressedFace);
    answer = box.Execute();
  }
  CancelOkFlag = 1;
  return answer == 1;
}

void TR7MDIClient::PumpMessages() {
  for (int i = 0; i < 1000 && PumpOnce(false) == PumpStep::Worked; ++i) {
  }
}

void connect_ending_screen() {
  SeasonHooks& h = season_hooks();
  // The pauses of the court's notices run on the clock; a click does not
  // shorten them.
  h.wait_ms = msg_wait_ms;
}
