// The list windows of the player's commands: what a click on a row, the OK
// button or a castle on the castle map means for each command, the two-stage
// commands (a corps first, then its target in a second list), and the opener
// disp_list_wind.
//
// The commands' own operations (their rules) install themselves into
// list_ops(n); an operation left empty refuses (returns 1) or does nothing.
#pragma once
#include <cstdint>

#include "commands/list_window.h"

struct ListOps {
  // Left and right click on table row i (com_NN_inc / _left, com_NN_dec / _right); 0 accepted.
  uint16_t (*inc)(uint16_t row) = nullptr;
  uint16_t (*dec)(uint16_t row) = nullptr;
  // The command's end: com_12_end .. com_25_end on OK, com_16_end (opens the
  // organisation window), com_17/18/19_end after a click, com_28/29/30_end and
  // com_42_select_yn (ask and carry out; 0 carried out), com_33/36..39_select_daimyou
  // (opens the clan grid).
  uint16_t (*end)() = nullptr;
  // Commands 32 and 44: the castle step. com_44_select_siro when the corps is
  // accepted; the castle picked on the map (com_32_select_siro, com_44_siro_click,
  // 0 for an order issued); com_32_end + com_32_reset after the castle step;
  // com_32_exit / the clan grid's or organisation window's close as the list goes.
  void (*castle_step)() = nullptr;
  uint16_t (*castle)(int castle) = nullptr;
  void (*after_castle)() = nullptr;
  void (*on_close)() = nullptr;
  // Two-stage commands: the second stage's fill (com_40_select_busyou ..), its
  // left and right clicks (com_40b_left ..) and its question (com_40_select_yn ..;
  // 0 carried out).
  void (*second_fill)() = nullptr;
  uint16_t (*second_inc)(uint16_t row) = nullptr;
  uint16_t (*second_dec)(uint16_t row) = nullptr;
  uint16_t (*second_ask)() = nullptr;
  // True while the window this command opened over the list is open (command
  // 16's organisation window, the clan grid of 33 and 36 to 39).
  bool (*window_open)() = nullptr;
};
ListOps& list_ops(int command);

// The client of a command's list (first stage, or second stage when `second`).
class CommandListClient : public ListClient {
 public:
  CommandListClient(int command, bool second);
  ~CommandListClient() override;

  int Command() const { return command_; }
  bool Second() const { return second_; }
  void SetMediation(int32_t corps) { mediation_ = corps; }
  int32_t GetMediation() const { return mediation_; }
  bool AwaitingCorps() const { return awaitingCorps_; }

  void OkClickHandle() override;
  int SiroDataFromSenzyutu(int castle) override;
  int32_t IncHandle(int row) override;
  int32_t DecHandle(int row) override;
  void DispItemHandle() override;

 private:
  int32_t FirstStageInc(uint16_t row);
  int32_t SecondStageInc(uint16_t row);
  void OpenSecondStage();
  void ReturnToFirstStage();
  void ClosePalette();

  int command_;
  bool second_;
  bool confirmed_ = false;
  bool awaitingCorps_ = true;
  bool accepted_ = false;
  int32_t mediation_ = -1;
};

// Opens the list window of COMMAND (one-stage list commands), or refills and
// redraws the open one.
void open_list_wind();
// Whether the command has a list window built by open_list_wind, or a second stage.
bool has_list_window(int command);
bool has_second_stage(int command);
// The first stage of a two-stage command (40, 41, 42, 52, 53, 54): its
// palette on the corps list; the entry operations call it.
void open_first_stage_list(int command);

// Closes an open second stage (its first stage comes back).
void close_list_second_stage();

// Fills the dispatcher's and the castle map's ties to the list windows.
void install_list_windows();
