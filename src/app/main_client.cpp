#include "app/main_client.h"
#include "app/season_screen.h"
#include "commands/command_screen.h"

#include <array>
#include <memory>

#include "app/exit_status.h"
#include "app/file_dlg_hooks.h"
#include "app/global_palette.h"
#include "app/palette_layout.h"
#include "battle/battle.h"
#include "commands/commands.h"
#include "platform/app.h"
#include "platform/gfx/gdi.h"
#include "platform/msgbox.h"
#include "platform/sound.h"
#include "screen/countrymap.h"
#include "ui/bitmap8.h"
#include "ui/palette.h"
#include "ui/sound.h"
#include "ui/ui_hooks.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/game_state.h"

TFont* GBFont = nullptr;
TFont* GAFont = nullptr;
int32_t WallPaperNo = 0;
uint8_t EnableMainCanClose = 1;
GAME_STATE(WallPaperNo, EnableMainCanClose);

namespace {
constexpr int kPaletteResource = 1;
constexpr const char* kBuildFailedText = "構築に失敗しました";
constexpr const char* kBuildFailedCaption = "R7MDICLIENTｺﾝｽﾄﾗｸﾀ";
constexpr const char* kCommonBgCaption = "Error!!(R7MDICLIENTｺﾝｽﾄﾗｸﾀ)";

// The file layer pauses the main sequencer and asks through boxes owned by
// the main client.
std::unique_ptr<FileSequencerOf<R7Command>> g_fileSequencer;
int FileBox(const char* text, const char* caption, unsigned type) {
  return ::MessageBox(MainWin ? MainWin->GetHandle() : 0, text, caption, type);
}

void DeleteShared() {
  delete GlobalPalette;
  delete GAFont;
  delete GSFont;
  delete GBFont;
  delete CommonBg;
  GlobalPalette = nullptr;
  GAFont = GSFont = GBFont = nullptr;
  CommonBg = nullptr;
}
}  // namespace

TR7MDIClient::TR7MDIClient(TModule* module) : TMDIClient(module) {
  try {
    GBFont = new TFont(kFaceFixedGothic, 20);
    GSFont = new TFont(kFaceFixedGothic, 16);
    GAFont = new TFont(kFaceFixedGothic, 12);
    const std::array<PALETTEENTRY, 256> entries = global_palette_entries(LoadResourceDib(kPaletteResource));
    GlobalPalette = new TPalette(entries.data(), int(entries.size()));
    WallPaperNo = 0;
    wallpaper_ = LoadPattern(WALLPAPER_FIRST_RES + WallPaperNo, GlobalPalette);
    if (!wallpaper_) throw 0;
  } catch (...) {
    ::MessageBox(0, kBuildFailedText, kBuildFailedCaption, MB_OK);
    DeleteShared();
    throw;
  }
  CommonBg = LoadPattern(COMMON_BG_FILE, GlobalPalette);
  if (!CommonBg) ::MessageBox(0, COMMON_BG_FILE, kCommonBgCaption, MB_OK);

  MainSequencer = &MainCmd;
  connect_season_screen();
  connect_ending_screen();
  connect_command_screen();
  install_commands();
  g_fileSequencer = std::make_unique<FileSequencerOf<R7Command>>(MainCmd);
  set_file_sequencer(g_fileSequencer.get());
  set_file_box(FileBox);
  // The load, new-game and save flows ask through the game's dialogs, and
  // the country map is the client's first child.
  install_game_file_dialogs();
  install_palette_group();
  new McMainMap(*this);
}

TR7MDIClient::~TR7MDIClient() {
  EndMusic();
  Destroy(0);
  game_file_hooks() = GameFileHooks{};
  set_file_sequencer(nullptr);
  set_file_box(nullptr);
  g_fileSequencer.reset();
  if (MainSequencer == &MainCmd) MainSequencer = nullptr;
  if (MainWin == this) MainWin = nullptr;
  delete wallpaper_;
  DeleteShared();
}

bool TR7MDIClient::Create() {
  const bool ok = TMDIClient::Create();
  if (ok) created_ = 1;
  return ok;
}

void TR7MDIClient::Destroy(int retVal) {
  TMDIClient::Destroy(retVal);
  created_ = 0;
}

bool TR7MDIClient::IdleAction(long idleCount) {
  const bool children = TMDIClient::IdleAction(idleCount);
  if (!created_ || !stepSwitch_) return children;
  // A step ran: more idle time at once. The player's turn holds its step
  // (locked), which lets the loop wait for input meanwhile.
  const bool ran = BranchMainCommand();
  if (ran && MainCmd.GetStatus(6)) IdleWaitsForPlayer();
  return ran || children;
}

void TR7MDIClient::Paint(TDC& dc, bool erase, TRect& rect) {
  TMDIClient::Paint(dc, erase, rect);
  if (WallPaperNo == -1 || !wallpaper_) return;
  RealizeGlobalPalette(dc);
  const TRect client = GetClientRect();
  for_each_tile({client.Width(), client.Height()}, {wallpaper_->GetWidth(), wallpaper_->GetHeight()},
                [&](int x, int y) {
                  dc.StretchDIBits(x, y, wallpaper_->GetWidth(), wallpaper_->GetHeight(), 0, 0,
                                   wallpaper_->GetWidth(), wallpaper_->GetHeight(), *wallpaper_, DIB_RGB_COLORS,
                                   SRCCOPY);
                });
}

bool TR7MDIClient::EvEraseBkgnd(TDC& dc) {
  if (WallPaperNo == -1) return TMDIClient::EvEraseBkgnd(dc);
  return false;  // the wallpaper covers the client
}

void TR7MDIClient::EvPaletteChanged(HWND changer) {
  TMDIClient::EvPaletteChanged(changer);
  RepaintOnPaletteChanged(*this, changer);
}

bool TR7MDIClient::EvQueryNewPalette() {
  TMDIClient::EvQueryNewPalette();
  return RepaintOnQueryNewPalette(*this);
}

LRESULT TR7MDIClient::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Music and effects report their ends to the main client.
  if (msg == MM_MCINOTIFY) {
    SendNotify(uint32_t(wp), int32_t(lp));
    return 0;
  }
  return TMDIClient::WindowProc(msg, wp, lp);
}

void TR7MDIClient::phase_8(uint16_t castle) { battle_entry(castle); }

void TR7MDIClient::CloseMain() {
  TWindow* frame = GetParent();
  (frame ? frame : static_cast<TWindow*>(this))->CloseWindow(0);
}

void TR7MDIClient::StepFailed() {
  // A wait unwound by the program's ending (the player quit in a battle, say) ends its
  // step too; that is no failure of the game.
  const bool ending = IsQuitting();
  EnableMainCanClose = 0;
  MessageBox(STEP_FAILED_TEXT, STEP_FAILED_CAPTION, MB_ICONINFORMATION);
  CloseMain();
  // Otherwise the game did not end as played: the program says so in its status.
  if (!ending) PostQuitMessage(EXIT_FAILED);
}
