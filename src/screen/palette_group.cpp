// Opening, showing, hiding and closing the main screen's group of windows.
#include "screen/palette_group.h"

#include "platform/mdi.h"
#include "screen/castle_report.h"
#include "screen/castlemap.h"
#include "screen/clan_palette.h"
#include "screen/command_palette.h"
#include "screen/corps_report.h"
#include "screen/countrymap.h"
#include "screen/province_palette.h"
#include "screen/subcmd_palette.h"
#include "screen/year_palette.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/tables.h"

TRect MainWindowRect, MainMapRect, SubMapRect;
uint8_t ListPalFlag = 0;
TPoint ListPalPos;
uint8_t ListPalFlag2 = 0;
uint8_t DaimListPalFlag = 0;
TPoint DaimListPalPos;
uint8_t DaimInfoPalFlag = 0;
TPoint DaimInfoPalPos;
uint8_t GunListPalFlag = 0;
TPoint GunListPalPos;
uint8_t BListPalFlag = 0;
TPoint BListPalPos;
GAME_STATE(MainWindowRect, MainMapRect, SubMapRect, ListPalFlag, ListPalPos, ListPalFlag2, DaimListPalFlag,
           DaimListPalPos, DaimInfoPalFlag, DaimInfoPalPos, GunListPalFlag, GunListPalPos, BListPalFlag, BListPalPos);

namespace {

// Where the castle map goes when the layout has no place for it.
constexpr TPoint kSubMapDefaultAt{16, 16};

constexpr bool IsCommandPhase(int phase) { return phase >= 2 && phase <= 4; }

// The phase palettes of screen/command_palette.h.
CommandPalettes PhasePalettes() {
  // Each hook looks its palette up when called, so the table can be built once and stays right
  // while palettes come and go.
  CommandPalettes c;
  c.exists = [](int phase) { return PhaseCmdPal(phase) != nullptr; };
  c.open = [](int phase, uint8_t viewMode) { OpenPhaseCmdPalette(phase, viewMode != 0); };
  c.renew = [](int phase) {
    if (PhaseCmdFrame* f = PhaseCmdPal(phase); f && f->Client()) f->Client()->ReNew();
  };
  c.show = [](int phase, int cmdShow) {
    if (PhaseCmdFrame* f = PhaseCmdPal(phase)) f->ShowWindow(cmdShow);
  };
  // Deleting a null pointer does nothing, so no test for an open palette is needed here.
  c.close = [](int phase) { delete PhaseCmdPal(phase); };
  return c;
}

GroupWindow IntelligencePalette() {
  GroupWindow w;
  w.exists = [] { return SubCmdPal != nullptr; };
  w.open = [] { OpenSubCmdPalette(); };
  w.show = [](int cmdShow) {
    if (SubCmdPal) SubCmdPal->ShowWindow(cmdShow);
  };
  w.close = [] { delete SubCmdPal; };
  return w;
}

// The command palette's flag follows whether one is open.
void SyncMainCmdFlag() {
  // Callers run this before they read MainCmdPalFlag, and MainCmdOn and MainCmdOff again after
  // they open or close. With no exists hook the flag keeps its last value.
  const CommandPalettes& c = command_palettes();
  if (!c.exists) return;
  MainCmdPalFlag = (c.exists(2) || c.exists(3) || c.exists(4)) ? 1 : 0;
}

bool Exists(Group g) {
  const GroupWindow& w = group_window(g);
  return w.exists && w.exists();
}

// A group window by its flag: shown, hidden or closed only while open.
void ShowMember(Group g, uint8_t flag, int cmdShow) {
  const GroupWindow& w = group_window(g);
  // The flag alone is not enough: a flag still set for a window that is gone, or a hook nobody
  // filled in, must lead to no call.
  if (flag && w.show && Exists(g)) w.show(cmdShow);
}
void CloseMember(Group g, uint8_t flag) {
  const GroupWindow& w = group_window(g);
  if (flag && w.close && Exists(g)) w.close();
}

template <class Pal>
void ShowPal(Pal* pal, uint8_t flag, int cmdShow) {
  if (flag && pal) pal->ShowWindow(cmdShow);
}
// The palette's destructor clears its flag and its pointer.
template <class Pal>
void ClosePal(Pal*& pal, uint8_t flag) {
  if (flag && pal) delete pal;
}

TWindow* MainFrame() { return MainWin ? MainWin->GetParent() : nullptr; }

// The rectangle is in the client coordinates of the parent. SWP_NOZORDER makes the first argument
// meaningless, and SWP_NOACTIVATE leaves the active window as it was.
void MoveInClient(TWindow& w, const TRect& r) {
  w.SetWindowPos(0, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void MakeCastleMap() {
  auto* mdi = dynamic_cast<TMDIClient*>(MainWin);
  if (!mdi) return;
  auto* frame = new McSubMap(*mdi, SubMapViewMode);
  // The window must exist before its rectangle can be read or moved.
  frame->Create();
  if (!RectValid(SubMapRect)) {
    // Only the size is taken from the window, because its position is in screen coordinates. A
    // window of 400 by 300 gives the rectangle 16, 16, 416, 316, which is kept in SubMapRect as
    // the castle map's place from now on.
    const TRect r = frame->GetWindowRect();
    SubMapRect = TRect(kSubMapDefaultAt, TSize(r.Width(), r.Height()));
  }
  MoveInClient(*frame, SubMapRect);
  // A new window comes up on top; the country map stays above the castle map.
  if (MainMap) MainMap->BringWindowToTop();
}

}  // namespace

GroupWindow& group_window(Group member) {
  static_assert(static_cast<int>(Group::SubCmd) == 0, "the intelligence palette comes first");
  // Indexed by the value of Group, so the order of the enum matters. Only the first slot has hooks
  // at the start; the other four stay empty until their owners fill them in through the returned
  // reference.
  static GroupWindow windows[5] = {IntelligencePalette()};
  return windows[static_cast<int>(member)];
}

CommandPalettes& command_palettes() {
  // Built at the first call and shared afterwards, so a hook replaced through the reference holds
  // for the whole group.
  static CommandPalettes palettes = PhasePalettes();
  return palettes;
}

void OpenOptionPalette() {
  TWindow* frame = MainFrame();
  if (frame) {
    frame->ShowWindow(SW_HIDE);
    // Hidden, the frame takes its laid-out place before the maps take theirs,
    // so that they are placed in the client they come up in.
    if (RectValid(MainWindowRect)) frame->MoveWindow(MainWindowRect);
  }
  if (MainMap) {
    // Placed while the frame is still hidden, so the move is not seen.
    if (RectValid(MainMapRect)) MoveInClient(*MainMap, MainMapRect);
    MainMap->ShowWindow(SW_SHOW);
  }
  if (!SubMap) MakeCastleMap();
  if (frame) frame->ShowWindow(SW_SHOWNORMAL);
  // This and the tests below need both a flag of 1 and no window yet, so a second call does not
  // open a palette twice.
  if (SubCmdPalFlag == 1 && !Exists(Group::SubCmd) && group_window(Group::SubCmd).open)
    group_window(Group::SubCmd).open();
  if (KuniPalFlag == 1 && !KuniPal) OpenKuniPalette();
  if (DaimPalFlag == 1 && !DaimPal) OpenDaimPalette();
  if (YearPalFlag == 1 && !YearPal) OpenYearPalette();
  if (MsgPalFlag == 1 && !MsgPal) OpenMsgPalette();
}

void ShowAllPalette(int cmdShow) {
  if (MainMap) MainMap->ShowWindow(cmdShow);
  if (SubMap) SubMap->ShowWindow(cmdShow);
  // The flag may be out of date, so it is set from the real windows before it decides anything.
  SyncMainCmdFlag();
  // Only the palette of the current PHASE is reached; outside phases 2 to 4 ShowMainCmd returns at
  // once.
  if (MainCmdPalFlag) ShowMainCmd(PHASE, cmdShow);
  ShowMember(Group::SubCmd, SubCmdPalFlag, cmdShow);
  ShowPal(MsgPal, MsgPalFlag, cmdShow);
  ShowPal(KuniPal, KuniPalFlag, cmdShow);
  ShowPal(DaimPal, DaimPalFlag, cmdShow);
  ShowPal(YearPal, YearPalFlag, cmdShow);
  ShowMember(Group::List, ListPalFlag, cmdShow);
  ShowMember(Group::DaimList, DaimListPalFlag, cmdShow);
  ShowMember(Group::GunList, GunListPalFlag, cmdShow);
  ShowMember(Group::BList, BListPalFlag, cmdShow);
  ShowPal(SiroDataPal, SiroDataPalFlag, cmdShow);
  ShowPal(GunDataPal, GunDataPalFlag, cmdShow);
}

void CloseAllPalette() {
  // The lists and reports mark and redraw the castle map as they close.
  CloseMember(Group::List, ListPalFlag);
  CloseMember(Group::DaimList, DaimListPalFlag);
  CloseMember(Group::GunList, GunListPalFlag);
  CloseMember(Group::BList, BListPalFlag);
  ClosePal(SiroDataPal, SiroDataPalFlag);
  ClosePal(GunDataPal, GunDataPalFlag);
  // Must come after the lists and reports above, which still use the castle map. With no castle
  // map the pointer is null and nothing happens.
  delete SubMap;
  ClosePal(MsgPal, MsgPalFlag);
  ClosePal(KuniPal, KuniPalFlag);
  ClosePal(DaimPal, DaimPalFlag);
  ClosePal(YearPal, YearPalFlag);
  CloseMember(Group::SubCmd, SubCmdPalFlag);
  SyncMainCmdFlag();
  // MainCmdOff tests the phase and the palette again, so a palette belonging to another phase
  // stays open.
  if (MainCmdPalFlag) MainCmdOff(PHASE);
}

void MainCmdOn(int phase) {
  if (!IsCommandPhase(phase)) return;
  const CommandPalettes& c = command_palettes();
  SyncMainCmdFlag();
  const bool open = c.exists && c.exists(phase);
  // The flag covers all three phases, while open is about this one. With the palette of phase 3
  // up, MainCmdOn(2) finds the flag at 1 and open false, and returns without opening a second
  // palette.
  if (MainCmdPalFlag) {
    // A palette of another phase is left alone.
    if (open && c.renew) c.renew(phase);
    return;
  }
  if (!open && c.open) c.open(phase, MainCmdPalViewMode);
  SyncMainCmdFlag();
}

void MainCmdOff(int phase) {
  if (!IsCommandPhase(phase)) return;
  const CommandPalettes& c = command_palettes();
  SyncMainCmdFlag();
  // The flag is no proof that this phase's palette is the open one, hence the exists test with the
  // phase.
  if (MainCmdPalFlag && c.exists && c.exists(phase) && c.close) c.close(phase);
  // Drops the flag to 0 unless the palette of another phase is still open.
  SyncMainCmdFlag();
}

void ShowMainCmd(int phase, int cmdShow) {
  if (!IsCommandPhase(phase)) return;
  const CommandPalettes& c = command_palettes();
  SyncMainCmdFlag();
  // Showing or hiding leaves the palette in existence, so the flag needs no second update here.
  if (MainCmdPalFlag && c.exists && c.exists(phase) && c.show) c.show(phase, cmdShow);
}
