// The diplomatic and covert policy commands as the player runs them: an envoy
// corps from the province's corps list, then (33, 36 to 39) the clan it is sent
// to in a clan grid of the command's own, or (40, 41) the general or province
// in a second list, or (42) the court at once; a question, then the mission.
#pragma once
#include <cstdint>

#include "commands/clan_grid.h"

// ---- the clan grids of 33 and 36 to 39 -----------------------------------------------
// A grid client keeps the envoy corps (its mediation) and hands a clicked clan
// to its command's question. Closed without a mission, it gives the corps list
// back to the player; after one, it takes the corps list along, which ends
// the command.
class PolicyDaimListClient : public DaimListClient {
 public:
  PolicyDaimListClient(int command);
  ~PolicyDaimListClient() override;
  void SetMediation(int32_t corps) { mediation_ = corps; }
  int32_t GetMediation() const { return mediation_; }
  int Command() const { return command_; }
  void ItemClickHandle(int32_t cell) override;

 private:
  int command_;
  int32_t mediation_ = 0;
};
using Com33DaimListClient = PolicyDaimListClient;
using Com36DaimListClient = PolicyDaimListClient;
using Com37DaimListClient = PolicyDaimListClient;
using Com38DaimListClient = PolicyDaimListClient;
using Com39DaimListClient = PolicyDaimListClient;
// The grid of command 36's outcome: nothing happens on a click.
using Com36InfoDaimListClient = DaimListClient;

// Opens the command's own clan grid for the envoy chosen in the corps list:
// 0, or 1 when a clan grid is open already.
uint16_t select_daimyou(int command);
// The question and the mission for the clan chosen in the grid: 0 carried
// out, 1 declined.
uint16_t com_33_select_yn();
uint16_t com_36_select_yn();
uint16_t com_37_select_yn();
uint16_t com_38_select_yn();
uint16_t com_39_select_yn();

// The clan and province palettes redrawn.
void refresh_clan_and_province();

// ---- 40, 41 and 42 ------------------------------------------------------------------
uint16_t com_40_select_yn();
uint16_t com_41_select_yn();
uint16_t com_42_select_yn();

// The entries and list operations of 40, 41 and 42 (install_policy_commands,
// commands.h, installs them with the others and the planner's calls).
void install_covert_commands();
