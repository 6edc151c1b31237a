// The main frame's menu as the main client answers it: the game commands
// (new, open, save, end), the options (sound, battle pictures, map order,
// wallpaper, event pictures, palette layouts, castle map size) and the window
// toggles, with the enabling and the check marks of every item.
#include <iterator>

#include "app/main_client.h"
#include "app/menu100.h"
#include "app/palette_layout.h"
#include "flow/command.h"
#include "platform/msgbox.h"
#include "screen/castlemap.h"
#include "screen/clan_palette.h"
#include "screen/countrymap.h"
#include "screen/province_palette.h"
#include "screen/year_palette.h"
#include "ui/bitmap8.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/sound.h"
#include "ui/ui_hooks.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/tables.h"

namespace {

constexpr uint8_t kMusicOn = 0x01, kEffectsOff = 0x02, kCastleMapRises = 0x04;
constexpr int kMusicOfLevel0 = 2;  // the clan-level pieces start at music 2

int EvPictureSet() { return (EvPositionNo >> 4) & 0x0F; }
int EvPlace() { return EvPositionNo & 0x0F; }
void SetEvPictureSet(int set) { EvPositionNo = (EvPositionNo & 0x0F) | (set << 4); }
void SetEvPlace(int place) { EvPositionNo = (EvPositionNo & ~0x0F) | place; }

// The castle map first, then the country map on top of it.
void RaiseMaps() {
  if (SubMap) SubMap->BringWindowToTop();
  if (MainMap) MainMap->BringWindowToTop();
}

// An information palette from the window menu: closed when open, else made
// at its saved place (its constructor sets its flag).
template <class Pal, class Open>
void TogglePalette(Pal*& pal, uint8_t flag, Open open) {
  if (flag) {
    delete pal;
    pal = nullptr;
  } else {
    open();
  }
}

GroupWindow& SubCmdWindow() { return group_window(Group::SubCmd); }
bool SubCmdExists() {
  const GroupWindow& w = SubCmdWindow();
  return w.exists && w.exists();
}

struct MenuHandler {
  UINT id;
  void (TR7MDIClient::*handler)();
  bool (*checked)();  // nullptr: the item carries no check mark
};

const MenuHandler kHandlers[] = {
    {CM_NEW, &TR7MDIClient::CmNew, nullptr},
    {CM_OPEN, &TR7MDIClient::CmOpen, nullptr},
    {CM_SAVE, &TR7MDIClient::CmSave, nullptr},
    {CM_END, &TR7MDIClient::CmEnd, nullptr},
    {CM_EXIT, nullptr, nullptr},  // the frame closes itself
    {CM_WAVE, &TR7MDIClient::CmWave, [] { return (SOUND & kEffectsOff) == 0; }},
    {CM_MIDI, &TR7MDIClient::CmMidi, [] { return (SOUND & kMusicOn) != 0; }},
    {CM_BATTLE_PIC, &TR7MDIClient::CmBattle_pic, [] { return BATTLE_WIND == 1; }},
    {CM_MAP_PRI, &TR7MDIClient::CmMap_pri, [] { return (SOUND & kCastleMapRises) == 0; }},
    {CM_WALL0, &TR7MDIClient::CmWall0, [] { return WallPaperNo == 0; }},
    {CM_WALL1, &TR7MDIClient::CmWall1, [] { return WallPaperNo == 1; }},
    {CM_WALL2, &TR7MDIClient::CmWall2, [] { return WallPaperNo == 2; }},
    {CM_WALL3, &TR7MDIClient::CmWall3, [] { return WallPaperNo == 3; }},
    {CM_WALL4, &TR7MDIClient::CmWall4, [] { return WallPaperNo == 4; }},
    {CM_WALL5, &TR7MDIClient::CmWall5, [] { return WallPaperNo == 5; }},
    {CM_WALL6, &TR7MDIClient::CmWall6, [] { return WallPaperNo == 6; }},
    {CM_WALL7, &TR7MDIClient::CmWall7, [] { return WallPaperNo == 7; }},
    {CM_WALL8, &TR7MDIClient::CmWall8, [] { return WallPaperNo == 8; }},
    {CM_WALL9, &TR7MDIClient::CmWall9, [] { return WallPaperNo == 9; }},
    {CM_NO_WALL, &TR7MDIClient::CmNo_wall, [] { return WallPaperNo == -1; }},
    {CM_EV_PIC_DUNMARCH, &TR7MDIClient::CmEv_pic_dunmarch, [] { return EvPictureSet() == 0; }},
    {CM_EV_PIC_HARROWEN, &TR7MDIClient::CmEv_pic_harrowen, [] { return EvPictureSet() == 1; }},
    {CM_EV_PIC_NONE, &TR7MDIClient::CmEv_pic_none, [] { return EvPictureSet() == 2; }},
    {CM_EV_UPPER, &TR7MDIClient::CmEvUpper, [] { return EvPlace() == 1; }},
    {CM_EV_LOWER, &TR7MDIClient::CmEvLower, [] { return EvPlace() == 0; }},
    {CM_H_CMD, &TR7MDIClient::CmHCmd, [] { return MainCmdPalViewMode == 0; }},
    {CM_V_CMD, &TR7MDIClient::CmVCmd, [] { return MainCmdPalViewMode == 1; }},
    {CM_H_INFO, &TR7MDIClient::CmHInfo, [] { return SubCmdPalViewMode == 0; }},
    {CM_V_INFO, &TR7MDIClient::CmVInfo, [] { return SubCmdPalViewMode == 1; }},
    {CM_STDMAP, &TR7MDIClient::CmStdmap, [] { return SubMapViewMode == 0; }},
    {CM_MINMAP, &TR7MDIClient::CmMinmap, [] { return SubMapViewMode == 1; }},
    {CM_DAIM, &TR7MDIClient::CmDaim, [] { return DaimPalFlag != 0; }},
    {CM_KUNI, &TR7MDIClient::CmKuni, [] { return KuniPalFlag != 0; }},
    {CM_MSG, &TR7MDIClient::CmMsg, [] { return MsgPalFlag != 0; }},
    {CM_YEAR, &TR7MDIClient::CmYear, [] { return YearPalFlag != 0; }},
    {CM_SUBCMD, &TR7MDIClient::CmSubCmd, [] { return SubCmdPalFlag == 1; }},
};

const MenuHandler* HandlerOf(UINT id) {
  for (const MenuHandler& h : kHandlers)
    if (h.id == id) return &h;
  return nullptr;
}

bool EnabledNow(UINT id) {
  for (const MenuCommand& c : menu100_commands())
    if (c.id == id) return menu_item_enabled(c.enabling, MainCmdPalFlag != 0, RunCommandNo != -1);
  return false;
}

}  // namespace

LRESULT TR7MDIClient::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  const MenuHandler* h = ctl == 0 ? HandlerOf(id) : nullptr;
  // A disabled item cannot be chosen; an accelerator is held to the same rule.
  if (!h || !h->handler || !EnabledNow(id)) return TMDIClient::EvCommand(id, ctl, notifyCode);
  (this->*h->handler)();
  return 0;
}

void TR7MDIClient::EvCommandEnable(TCommandEnabler& ce) {
  const MenuHandler* h = HandlerOf(ce.GetId());
  if (!h) {
    TMDIClient::EvCommandEnable(ce);
    return;
  }
  ce.Enable(EnabledNow(h->id));
  if (h->checked) ce.SetCheck(h->checked() ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
}

// ---- game commands ----------------------------------------------------------------------

void TR7MDIClient::FileCommand(int (*step)(int), int mode) {
  try {
    step(mode);
  } catch (int) {
    // The file layer has said what failed and the world is as it was: the
    // game goes on where it stood, its command palette back.
    EndCommand();
  }
}

void TR7MDIClient::CmNew() {
  run_command(0);
  FileCommand(::load_data, 0);
}

void TR7MDIClient::CmOpen() {
  run_command(0);
  FileCommand(::load_data, 1);
}

void TR7MDIClient::CmSave() {
  run_command(1);
  DisableCommandFlag = 1;
  ::save_data();
  DisableCommandFlag = 0;
}

void TR7MDIClient::CmEnd() {
  run_command(0);
  DisableCommandFlag = 1;
  ShowAllPalette(SW_HIDE);
  const int answer = MessageBox(SAVE_QUESTION_TEXT, SAVE_QUESTION_CAPTION, MB_YESNOCANCEL);
  // A save that was cancelled or could not be written keeps the game.
  if (answer == IDCANCEL || (answer == IDYES && ::save_data() != 0)) {
    ShowAllPalette(SW_SHOW);
    DisableCommandFlag = 0;
    return;
  }
  CloseAllPalette();
  if (TWindow* frame = GetParent()) frame->ShowWindow(SW_HIDE);
  MainCmd.Reset();
  PHASE_END = 0;
  DisableCommandFlag = 0;
}

// ---- options ----------------------------------------------------------------------------

void TR7MDIClient::CmMidi() {
  if (SOUND & kMusicOn) {
    SOUND &= uint8_t(~kMusicOn);
    stop_music();
    return;
  }
  SOUND |= kMusicOn;
  if (USR < DAIMYO_MAX) play_music(D[USR].level + kMusicOfLevel0);
}

void TR7MDIClient::CmWave() {
  SOUND ^= kEffectsOff;
  RaiseMaps();
}

void TR7MDIClient::CmMap_pri() {
  SOUND ^= kCastleMapRises;
  RaiseMaps();
}

void TR7MDIClient::CmBattle_pic() { BATTLE_WIND = BATTLE_WIND == 1 ? 0 : 1; }

void TR7MDIClient::CmWall(int n) {
  if (WallPaperNo == n) return;
  // A wallpaper that cannot be read leaves the one shown (the load said why).
  BitMap8* next = LoadPattern(WALLPAPER_FIRST_RES + n, GlobalPalette);
  if (!next) return;
  delete wallpaper_;
  wallpaper_ = next;
  WallPaperNo = n;
  Invalidate(true);
}

void TR7MDIClient::CmNo_wall() {
  if (WallPaperNo == -1) return;
  delete wallpaper_;
  wallpaper_ = nullptr;
  WallPaperNo = -1;
  Invalidate(true);
}

void TR7MDIClient::CmEv_pic_dunmarch() { SetEvPictureSet(0); }
void TR7MDIClient::CmEv_pic_harrowen() { SetEvPictureSet(1); }
void TR7MDIClient::CmEv_pic_none() { SetEvPictureSet(2); }
void TR7MDIClient::CmEvUpper() { SetEvPlace(1); }
void TR7MDIClient::CmEvLower() { SetEvPlace(0); }

void TR7MDIClient::CmCmdLayout(uint8_t mode) {
  if (MainCmdPalViewMode == mode) return;
  MainCmdPalViewMode = mode;
  if (MainCmdPalFlag == 0) return;
  MainCmdOff(PHASE);
  MainCmdOn(PHASE);
}

void TR7MDIClient::CmInfoLayout(uint8_t mode) {
  if (SubCmdPalViewMode == mode) return;
  SubCmdPalViewMode = mode;
  if (SubCmdPalFlag == 0 || !SubCmdExists()) return;
  GroupWindow& w = SubCmdWindow();
  if (w.close) w.close();
  if (w.open) w.open();
}

void TR7MDIClient::CmStdmap() { ::CmStdmap(); }
void TR7MDIClient::CmMinmap() { ::CmMinmap(); }

// ---- window toggles ---------------------------------------------------------------------

void TR7MDIClient::CmDaim() { TogglePalette(DaimPal, DaimPalFlag, OpenDaimPalette); }
void TR7MDIClient::CmKuni() { TogglePalette(KuniPal, KuniPalFlag, OpenKuniPalette); }
void TR7MDIClient::CmMsg() { TogglePalette(MsgPal, MsgPalFlag, OpenMsgPalette); }
void TR7MDIClient::CmYear() { TogglePalette(YearPal, YearPalFlag, OpenYearPalette); }

void TR7MDIClient::CmSubCmd() {
  GroupWindow& w = SubCmdWindow();
  if (SubCmdPalFlag && SubCmdExists()) {
    if (w.close) w.close();
  } else if (w.open) {
    w.open();
  }
}

// ---- closing ----------------------------------------------------------------------------

bool TR7MDIClient::CanClose() {
  const bool children = TMDIClient::CanClose();
  if (EnableMainCanClose == 0) return children;
  const bool running = RunCommandNo != -1;
  if (!children || AppQuitFlag != 1 || running || MainCmdPalFlag == 0) {
    if (running) play_vbeep(0);
    return false;
  }
  run_command(3);
  // The question stops the main sequencer while it is up.
  if (select_yn(this, QUIT_QUESTION_TEXT, YES_STR, NO_STR) != 0) return false;
  CloseAllPalette();
  for (int phase = 2; phase <= 4; ++phase) MainCmdOff(phase);
  MainCmd.Reset();
  PHASE_END = 0;
  return true;
}
