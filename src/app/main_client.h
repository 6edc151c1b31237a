// The main client window: the client of the main frame and the owner of the
// game loop. It builds what every window shares (the fonts, GlobalPalette,
// the wallpaper, CommonBg) and walks the main step table one step per idle
// pass.
#pragma once
#include <cstdint>

#include "platform/mdi.h"
#include "season/season_flow.h"

class TFont;
class BitMap8;

// The fixed-pitch faces of 20 and 12 px (GSFont, 16 px, is in ui/ui_hooks.h).
extern TFont* GBFont;
extern TFont* GAFont;
// 0..9: wallpaper bitmap resource 78 + n; -1: none. 0 at every start.
extern int32_t WallPaperNo;
inline constexpr int WALLPAPER_FIRST_RES = 78;
// 0 lets the main client close without the question (the start dialog's quit
// button, a failed step, a failed menu command); normally 1.
extern uint8_t EnableMainCanClose;

inline constexpr const char* COMMON_BG_FILE = ".\\GF\\CmnBg.bmp";
inline constexpr const char* STEP_FAILED_TEXT = "ゲーム中に問題が発生しました。終了します";
inline constexpr const char* STEP_FAILED_CAPTION = "エラー";
// "シナリオ終了": whether to save first; closing the program.
inline constexpr const char* SAVE_QUESTION_TEXT = "シナリオを保存しますか？";
inline constexpr const char* SAVE_QUESTION_CAPTION = "保存確認";
inline constexpr const char* QUIT_QUESTION_TEXT = "ゲームを終了してもよろしいですか？";

// The season engine's calls on the screen that the game's end adds.
void connect_ending_screen();

class TR7MDIClient : public TMDIClient, public SeasonFlow {
 public:
  // Builds the shared fonts, palette and pictures. A missing CommonBg is
  // reported and the game goes on without it; any other failure is reported
  // ("構築に失敗しました") and thrown.
  explicit TR7MDIClient(TModule* module = nullptr);
  ~TR7MDIClient() override;

  bool Create() override;
  void Destroy(int retVal = 0) override;
  bool IdleAction(long idleCount) override;
  // During play the program may close only in the player's turn with no
  // command running, after the closing question; outside it closing is
  // refused (with the error effect when a command runs). With
  // EnableMainCanClose 0 it closes without a question.
  bool CanClose() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Menu 100's commands (menu_commands.cpp); an item that is not offered
  // now is not carried out.
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  void EvCommandEnable(TCommandEnabler& ce) override;

  BitMap8* WallPaper() const { return wallpaper_; }
  bool Created() const { return created_ != 0; }

  // ---- The steps the main client has -----------------------------------------------
  void scenario_check() override;
  int load_data(int mode) override;
  void data_check() override;
  void system_init() override;
  void system_endinit() override;
  int StartGame() override;
  // The castle icons stamped into the castle map (map_steps.cpp).
  void InitGame() override;
  // Around the battle phase: the country map's click modes kept and put back,
  // then both maps brought back to the player's province (map_steps.cpp).
  void SaveMapModes() override;
  void RestoreMapModes() override;
  void RedrawMapsAfterBattles() override;
  void StepFailed() override;
  // The battle at the castle the march phase sent corps against.
  void phase_8(uint16_t castle) override;
  // The game's end (ending_window_client.cpp).
  void RunEnding(int mode) override;
  void CloseGameScreen() override;
  void ShowGameScreen(bool show) override;
  bool AskGoOn() override;
  void PumpMessages() override;

  // Closes the main frame, which ends the program.
  void CloseMain();

  // ---- Menu 100 ----------------------------------------------------------------------
  // New game, load, save (a file that fails is reported and the game goes on
  // as it stood); end of the game: the save question, then back to the start
  // dialog.
  void CmNew();
  void CmOpen();
  void CmSave();
  void CmEnd();
  // Options: music, effects, the maps' order, battle pictures, wallpapers,
  // event pictures, the palettes' layouts, the castle map's size.
  void CmMidi();
  void CmWave();
  void CmMap_pri();
  void CmBattle_pic();
  void CmWall0() { CmWall(0); }
  void CmWall1() { CmWall(1); }
  void CmWall2() { CmWall(2); }
  void CmWall3() { CmWall(3); }
  void CmWall4() { CmWall(4); }
  void CmWall5() { CmWall(5); }
  void CmWall6() { CmWall(6); }
  void CmWall7() { CmWall(7); }
  void CmWall8() { CmWall(8); }
  void CmWall9() { CmWall(9); }
  void CmNo_wall();
  void CmEv_pic_dunmarch();
  void CmEv_pic_harrowen();
  void CmEv_pic_none();
  void CmEvUpper();
  void CmEvLower();
  void CmHCmd() { CmCmdLayout(0); }
  void CmVCmd() { CmCmdLayout(1); }
  void CmHInfo() { CmInfoLayout(0); }
  void CmVInfo() { CmInfoLayout(1); }
  void CmStdmap();
  void CmMinmap();
  // The information palettes: closed when open, else opened.
  void CmDaim();
  void CmKuni();
  void CmMsg();
  void CmYear();
  void CmSubCmd();

 private:
  void FileCommand(int (*step)(int), int mode);
  void CmWall(int n);
  void CmCmdLayout(uint8_t mode);
  void CmInfoLayout(uint8_t mode);

  BitMap8* wallpaper_ = nullptr;
  uint8_t created_ = 0;
  uint8_t stepSwitch_ = 1;
};

// The tiles that cover a client of the given size with a picture of the given
// size at 1:1: columns 0..W/w and rows 0..H/h, both bounds included, so the
// last column and row are cut by the edge. Calls f(x, y) for each tile.
template <class F>
void for_each_tile(TSize client, TSize tile, F&& f) {
  if (tile.cx <= 0 || tile.cy <= 0) return;
  for (int r = 0; r <= client.cy / tile.cy; ++r)
    for (int c = 0; c <= client.cx / tile.cx; ++c) f(c * tile.cx, r * tile.cy);
}
