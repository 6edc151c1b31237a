// The battle window: a frame without system menu around the battle client,
// whose idle processing walks the battle step table one step at a time (all
// steps in one call when the player takes no part).
//
// The siege's steps and screens (phase_880..phase_886 and their helpers) are
// members of BattleClient defined in the siege's own files.
#pragma once
#include <cstdint>

#include "battle/battle_state.h"
#include "battle/field_rules.h"
#include "flow/sequencer.h"
#include "platform/frame.h"
#include "ui/controls.h"
#include "ui/popup.h"

class McAfp;  // the field board renderer
class R7BitMap;

inline constexpr int BATTLE_CLIENT_W = 640;
inline constexpr int BATTLE_CLIENT_H = 440;

// Three lines and a colour of one unit panel.
struct MsButaiPanelText {
  char text[3][50];
  uint8_t color;
};

class BattlePalette : public TFrameWindow {
 public:
  BattlePalette(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = true,
                TModule* module = nullptr);
  ~BattlePalette() override;
  // The main frame's menu and palettes stay in use beside the battle while it is fought.
  bool ModalTakesAllInput() const override { return false; }
  void SetupWindow() override;
  void EvMove(const TPoint& clientOrigin) override;
};

class BattleClient : public GamePopup {
 public:
  BattleClient(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  ~BattleClient() override;

  // ---- window ------------------------------------------------------------------------
  bool Create() override;
  void Destroy(int retVal = 0) override;
  bool IdleAction(long idleCount) override;
  bool CanClose() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void SetupWindow() override;
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvRButtonUp(UINT modKeys, const TPoint& point) override;
  bool EvEraseBkgnd(TDC& dc) override;
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) override;

  // ---- the step machine ----------------------------------------------------------------
  void BranchBattleCommand();
  // Closes the battle window (the last step, or a failed step).
  void CloseBattle();
  bool closed = false;  // set once the battle has closed its window
  // Runs the step of one table code; false for a code that is no step.
  bool RunBattleStep(uint32_t code);
  void SetPaintMode(int mode);
  void SetButtonMode(int mode);
  int GetPaintMode() const { return paint_mode; }
  int GetButtonMode() const { return button_mode; }
  void EnableAllUnitCmdBtn();
  void DisableAllUnitCmdBtn();
  void BeginFieldOperations();
  void EndFieldOperations();
  void BeginCastleOperations();
  void EndCastleOperations();

  // ---- messages, pauses and sounds (nothing when K_LEVEL is 0) ------------------------
  void kmsg_wait();
  void kmsg_wait(int ticks);
  void kmsg_wait(const char* text);
  void play_vbeep_kas(int n);

  // ---- buttons -------------------------------------------------------------------------
  void AllForwardClicked();
  void AllBackwardClicked();
  void FRetreatClicked();
  void UnitClicked();
  void ForceClicked();
  void CmdEndClicked();
  // Buttons 100 and 101: every unit of the player's side that may, advances (or falls back).
  void all_units_move(int command);
  void AttackClicked() { kojo_com = 0; }
  void NaiouClicked() { kojo_com = 2; }
  void SiegeClicked() { kojo_com = 1; }
  void CRetreatClicked() { kojo_com = 3; }

  // ---- opening -------------------------------------------------------------------------
  void phase_80();
  void phase_81();
  void phase_82();
  void phase_83();
  void phase_84();
  void phase_840();
  void phase_841();
  void phase_85();
  void phase_850();
  void phase_851();
  void set_gun_name(char* text, uint8_t clan);
  // Free garrison slots of the linked castles the castle's corps may withdraw into.
  uint16_t free_room_around(uint16_t castle);

  // ---- field battle (rules in the field_*.cpp files) -----------------------------------
  void phase_86();
  void phase_860();
  void phase_861();
  void phase_862();
  void phase_8620(int side);
  void phase_863();
  void phase_8630(int side);
  void phase_8631(int side);
  void phase_864();
  void phase_8640(int side);
  void phase_8641(int side);
  void phase_8642(int side);
  void phase_865();
  void phase_8650(int side);
  void phase_866();
  void phase_867();
  void phase_868();
  void phase_8680(int side);
  void kassen_end_check();
  void bs_data_sort(int side);
  // Unit commands and combat.
  void check_butai_com(uint8_t code);
  void make_move_map(int row, int col);
  void run_but_com2(int side, int unit, int eside, uint16_t target, int command);
  FieldLoss calc_battle(int command, int side, int unit, int eside, int target) const;
  void fusyo_check(int side, int unit, uint32_t loss);
  // The player's commands for one unit: its command window, the target, the deed.
  void select_butai_com(uint8_t code);
  void open_butai_com_wind(uint8_t code);
  int run_butai_com(uint8_t code, int command);
  uint16_t select_attack_target(int unit, int command);
  // The unit a click of the player's turn picks: a piece on the board, else the
  // unit whose panel is drawn under the point; BT_NONE for none (and for the
  // enemy's detached unit).
  uint8_t clicked_unit(TPoint p) const;
  // The player's choice of a reserve general for a swap, BT_NONE when none.
  uint8_t choose_reserve();
  // The computer's tactics.
  uint64_t busyo_power(int side, int entry) const;
  uint64_t side_force(int side) const;  // the sum of busyo_power over the side
  int yuuretu(int a, int b) const;
  int yuuretu2(int a, int b) const;
  uint16_t max_bs(int side) const;
  uint8_t yobi(int side) const;
  int ene_seni_max(int side, int unit) const;
  int ene_seni_min(int side, int unit) const;
  uint8_t ene_min_butai(int side, int unit) const;
  uint8_t btchg_chk(int side, int unit) const;
  uint8_t btbak_chk(int side, int unit) const;
  uint8_t btlen_chk(int side, int unit) const;
  uint64_t zensin_chk(int side, int unit) const;
  void bttep_sub(int side, int unit, int& command, uint8_t& target) const;
  void sel_atkcom(int side, int unit, int& command, uint8_t& target);

  // ---- the field board and its panels (battle_board.cpp, field_pieces.cpp, field_panels.cpp)
  // One unit's piece from its state, on the given layer.
  void display_butai(int row, int col, uint8_t code, int layer);
  // A given picture for a unit, when the player may see it there.
  void display_butai(int layer, int row, int col, uint8_t code, int kind, int frame, int marker);
  void erase_butai(int row, int col, uint8_t code, int layer);
  uint8_t get_butai(int x, int y) const;
  void BattleAnima(int side, int unit, int tside, int tunit, int kind);
  void move_all_butai(int force);
  void erase_all_butai();
  void display_all_butai();
  void disp_butai_panel(int side, int unit);
  void xor_butai_panel(uint8_t code);
  void disp_battle_wind(int side, int unit, int eside, int eunit, int command);
  void disp_battle_sub(uint8_t entry0, uint8_t entry1);
  void erase_battle_wind();
  // Every piece and the ten unit panels drawn again.
  void draw_field();
  // The side's detached unit rides off the field after its charge: its piece
  // goes column by column to the side's own edge.
  void ride_off(int side);
  // Loads a field picture of the GF folder as the background; a file that
  // cannot be read is named in a message box and the battle goes on without.
  bool load_background(const char* file, const char* shown, const char* caption);
  // The panel strips of the background copied onto the canvas.
  void put_background_strips();
  // Invalidates a rectangle of the canvas when the window exists.
  void repaint(const TRect& r);

  // ---- siege (defined with the siege) --------------------------------------------------
  void phase_88();
  void phase_880();
  void phase_881();
  void phase_882();
  void phase_883();
  void phase_884();
  void phase_885();
  void phase_886();
  uint8_t select_kojo_com();
  uint16_t com_houi_check();
  void run_kojo_com(uint8_t code);
  void run_kojo_com0();
  void run_kojo_com1();
  void run_kojo_com2();
  void kojo_end_check(uint8_t code);
  uint8_t select_kojo_gundan();
  uint16_t kosyo_check();
  void disp_kojosiro_wind();
  void disp_kojosiro_sub();
  void disp_all_gundan_wind();
  void disp_gundan_sub(int x, int y, int side, int group);
  void disp_kojomsg_wind();
  void disp_kojopic_wind();

  // ---- conclusion ----------------------------------------------------------------------
  void phase_89();
  void phase_8a();
  void phase_8b();
  void phase_8c();
  uint16_t tairo_check(uint16_t from, uint16_t to);
  uint16_t egund_pos(uint16_t castle, uint16_t corps);
  uint16_t daim_siro_in_busyo(uint8_t clan);
  void send_home(uint16_t corps);            // an attacking corps back to its castle
  bool withdraw_garrison(uint16_t corps);    // a garrison corps to the refuge, false when none
  void capture_corps(uint16_t corps);        // the garrison corps taken with the castle
  void scatter_corps(uint16_t corps, uint8_t clan);
  uint16_t surrender_destination(uint16_t& freeSlot);
  void surrender_stage();
  void accept_surrender(uint16_t corps, uint16_t freeRecord, uint16_t dest, uint16_t freeSlot);
  void occupy_castle();

  // ---- texts the window paints ---------------------------------------------------------
  void SetButaiPanelText(int panel, const char* t1, const char* t2, const char* t3, uint8_t color);
  void SetBattleText(int panel, const char* t1, const char* t2, const char* t3);
  void SetKojoMsg(int line, const char* text);
  const char* GetKojoMsg(int line) const { return kojo_msg[line & 1]; }

  // ---- state ---------------------------------------------------------------------------
  MButton* buttons[10] = {};  // ids 100, 101, 105, 102, 103, 104, 106, 107, 109, 108
  uint8_t lclick_flag = 0;
  TPoint lclick_pos{};
  uint8_t rclick_flag = 0;
  TPoint rclick_pos{};
  bool choosing_target = false;  // a unit of the player waits for its target
  int32_t paint_mode = 0;   // 0 nothing, 1 field, 2 siege, 4 field opening
  int32_t button_mode = 0;  // 0 none, 1 field buttons, 2 siege buttons
  BattleCommand sequencer;
  MsButaiPanelText panel_text[10] = {};
  char side_text[2][3][50] = {};
  int32_t kojo_com = -1;    // siege command chosen with buttons 106..109, -1 none
  char kojo_msg[2][160] = {};
  R7BitMap* canvas = nullptr;     // the 640 x 440 drawing surface (siege screens draw here)
  BitMap8* background = nullptr;  // background picture of the field
  McAfp* board = nullptr;
  BitMap8* board_picture = nullptr;

  MButton* button(int id) const;  // by id 100..109, null otherwise
};
