// The MDI frame with its menu open over a child frame with scroll bars, and a
// dialog from a template, as the player sees them, against pictures kept in
// golden/ (ORVANE_UPDATE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dialog.h"
#include "platform/gfx/png.h"
#include "platform/mdi.h"
#include "platform/scrollbar.h"
#include "golden_check.h"
#include "window_probe.h"

namespace {


// Builds two scenes on a driver's screen and hands each to ExpectGolden. Menu and dialog resources
// are registered under a number before the window that names it is created, and the screen is
// taken last, after the clicks, keys or d.Run() that settle it.
const MenuEntry kBar[] = {
    {MENU_POPUP, 0, "ﾌｧｲﾙ(&F)"},
    {MENU_ITEM, 1, "新規開始(&N)"},
    {MENU_ITEM, 2, "シナリオ保存(&S)", MF_GRAYED},
    {MENU_SEPARATOR},
    {MENU_ITEM, 24310, "終了(&X)\tAlt+F4"},
    {MENU_END},
    {MENU_POPUP, 0, "オプション(&O)"},
    {MENU_POPUP, 0, "サウンド"},
    {MENU_ITEM, 3, "効果音", MF_CHECKED},
    {MENU_END},
    {MENU_ITEM, 4, "野戦時の絵(&B)", MF_CHECKED},
    {MENU_END},
};

TEST(MenuGolden, FrameMenuAndChildWithScrollBars) {
  TestDriver d(TSize{480, 320});
  RegisterMenuResource(900, kBar);
  auto* client = new TMDIClient;
  TMDIFrame frame("本陣", 900, *client);
  frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = 480, frame.Attr.H = 320;
  auto* map = new TWindow(nullptr);
  map->Attr.Style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;
  auto* child = new TMDIChild(*client, "全国地図", map);
  child->Attr.X = 150, child->Attr.Y = 20, child->Attr.W = 260, child->Attr.H = 200;
  frame.Create();
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  // By the Win32 rule the thumb reaches nMax - nPage + 1, here 639 - 240 + 1 = 400, so 100 puts it
  // part way along.
  si.nMax = 639, si.nPage = 240, si.nPos = 100;
  map->SetScrollInfo(SB_HORZ, si);
  si.nMax = 474, si.nPage = 150, si.nPos = 0;
  map->SetScrollInfo(SB_VERT, si);
  d.ClickIn("全国地図", {10, 10});
  // Opening by mnemonic highlights the first item, here サウンド, so Return opens a popup instead of
  // giving a command.
  d.Key("Alt+O");
  d.Key("Return");  // the nested popup
  ExpectGolden(d.Screen(), "mdi_menu.png");
}

// Controls 120 wide at x 2 leave 2 on either side of the 124 wide template.
const DialogControl kControls[] = {
    {101, DialogControlKind::Button, "新規ゲームの開始", 0, 2, 2, 120, 14},
    {2, DialogControlKind::Button, "終了", BS_DEFPUSHBUTTON, 2, 40, 120, 14},
    {-1, DialogControlKind::Static, "選んで下さい", SS_CENTER, 2, 20, 120, 10},
    {100, DialogControlKind::ScrollBar, nullptr, SBS_HORZ, 2, 30, 120, 8},
};
const DialogTemplate kDialog{"ゲーム開始", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
                             kFaceProportionalGothic, 12, 0, 0, 124, 56, kControls};

TEST(MenuGolden, DialogFromATemplate) {
  TestDriver d(TSize{300, 180});
  RegisterDialogResource(901, kDialog);
  TDialog dlg(nullptr, 901);
  dlg.Create();
  // The cast holds only while the row with id 100 in kControls is a ScrollBar.
  static_cast<TScrollBar*>(dlg.ChildWithId(100))->SetRange(0, 10);
  d.Run();
  ExpectGolden(d.Screen(), "dialog.png");
}

}  // namespace
