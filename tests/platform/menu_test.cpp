// Menu bars: popups from a template, enablers asked as a popup opens, check
// marks, mnemonics, Alt and F10, commands to the frame and its client,
// accelerators; and the check over templates.
#include <gtest/gtest.h>

#include "platform/mdi.h"
#include "platform/menu_loop.h"
#include "window_probe.h"

namespace {

// Drives a real frame menu with synthetic clicks and keys and reads the outcome from the open
// popups, the state bits of the menu items and the logs of Client and App. Commands reach Client,
// which logs them, except help, which it passes to its base class and which ends up in App's log.
// Choosing exit closes the frame and leaves no entry in Client's log. The MenuTemplates tests at
// the end need no window.
enum : UINT { kNew = 55530, kSave = 55532, kExitId = CM_EXIT, kWave = 40004, kMidi = 40002, kBattle = 2, kHelp = 55541 };

// A flat list that nests: MENU_POPUP opens a level and MENU_END closes it. Tests address titles
// and items by position from 0, so reordering rows breaks them as surely as changing ids.
const MenuEntry kMenu[] = {
    {MENU_POPUP, 0, "ﾌｧｲﾙ(&F)"},
    {MENU_ITEM, kNew, "新規開始(&N)"},
    {MENU_ITEM, kSave, "シナリオ保存(&S)"},
    {MENU_SEPARATOR},
    {MENU_ITEM, kExitId, "終了(&X)\tAlt+F4"},
    {MENU_END},
    {MENU_POPUP, 0, "オプション(&O)"},
    {MENU_POPUP, 0, "サウンド"},
    {MENU_ITEM, kWave, "効果音"},
    {MENU_ITEM, kMidi, "ＢＧＭ"},
    {MENU_END},
    {MENU_ITEM, kBattle, "野戦時の絵(&B)"},
    {MENU_END},
    {MENU_POPUP, 0, "ﾍﾙﾌﾟ(&H)"},
    {MENU_ITEM, kHelp, "ヘルプ(&H)"},
    {MENU_END},
};

const AccelEntry kAccel[] = {{'S', true, false, false, kSave}};

// The game's client: commands and enablers by id.
class Client : public TMDIClient {
 public:
  Log log;
  bool saveAllowed = true;
  bool battlePictures = false;
  int enablerCalls = 0;
  // Choosing kBattle flips the flag that EvCommandEnable turns into a check mark, so the change
  // shows at the next opening.
  LRESULT EvCommand(UINT id, HWND ctl, UINT code) override {
    if (id == kHelp) return TMDIClient::EvCommand(id, ctl, code);  // the application's
    log.push_back("command " + std::to_string(id));
    if (id == kBattle) battlePictures = !battlePictures;
    return 0;
  }
  // Asked again at each opening, so the item states follow the fields above instead of being set
  // by the tests.
  void EvCommandEnable(TCommandEnabler& ce) override {
    ++enablerCalls;
    if (ce.GetId() == kSave) ce.Enable(saveAllowed);
    else if (ce.GetId() == kBattle) {
      ce.Enable(true);
      ce.SetCheck(battlePictures ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
    } else TMDIClient::EvCommandEnable(ce);
  }
};

class App : public TApplication {
 public:
  Log log;
  LRESULT EvCommand(UINT id, HWND, UINT) override {
    log.push_back("app " + std::to_string(id));
    return 0;
  }
};

// Member order matters: the frame's initializer dereferences client, and the driver and
// application are built before the frame and destroyed after it.
struct MenuFixture {
  TestDriver d;
  App app;
  Client* client = new Client;
  TMDIFrame frame{"main", 100, *client};
  MenuFixture() {
    RegisterMenuResource(100, kMenu);
    RegisterAccelResource(100, kAccel);
    frame.AssignMenu(100);
    frame.Attr.AccelTable = 100;
    frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = 640, frame.Attr.H = 480;
    frame.Create();
    d.Run();
  }
  // The popups open now, bottom to top.
  std::vector<TWindow*> Popups() const {
    // Keeps the order of TopLevelWindows, so with a nested popup open, index 0 is its parent and
    // index 1 the nested one.
    std::vector<TWindow*> out;
    for (TWindow* w : TopLevelWindows())
      if (w->GetClassName().find("MenuPopupWindow") != std::string::npos) out.push_back(w);
    return out;
  }
  // The id must be in the menu, since the result is dereferenced unchecked. The search goes into
  // nested popups, and the reference shows the live state.
  TMenu::Item& Item(UINT id) { return *frame.GetMenu()->FindCommand(id); }
  TPoint Title(int i) const {
    // Title rectangles are relative to the window; adding the frame's position gives screen
    // coordinates for the click.
    const TRect r = menudraw::TitleRects(frame)[size_t(i)].OffsetBy(frame.Attr.X, frame.Attr.Y);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  TPoint ItemPoint(TWindow* popup, const TMenu& menu, int i) const {
    // The rectangle is relative to the popup, so menu must be the one that popup shows.
    const TRect r = menudraw::ItemRect(menu, i);
    return popup->MapToScreen({r.left + 20, (r.top + r.bottom) / 2});
  }
};

TEST(Menu, TheBarSitsBetweenCaptionAndClient) {
  MenuFixture f;
  const TRect c = f.frame.ClientRectInWindow();
  EXPECT_EQ(c.top, 4 + 20 + menudraw::kBarHeight);
  EXPECT_EQ(f.client->GetWindowRect().top, c.top);
  EXPECT_EQ(f.frame.GetMenu()->GetMenuItemCount(), 3);
  // Title 1 is オプション and its item 0 is サウンド, which holds 2 items.
  EXPECT_EQ(f.frame.GetMenu()->GetSubMenu(1)->GetSubMenu(0)->GetMenuItemCount(), 2);
}

TEST(Menu, AnEnablerGreysAnItemWhenItsPopupOpens) {
  MenuFixture f;
  f.client->saveAllowed = false;
  f.d.Click(f.Title(0));
  ASSERT_EQ(f.Popups().size(), 1u);
  EXPECT_TRUE(f.Item(kSave).state & MF_GRAYED);
  EXPECT_FALSE(f.Item(kNew).state & MF_GRAYED);
  // A greyed item gives nothing; an enabled one its command, and the menu closes.
  TWindow* popup = f.Popups()[0];
  const TMenu& file = *f.frame.GetMenu()->GetSubMenu(0);
  f.d.Click(f.ItemPoint(popup, file, 1));
  EXPECT_TRUE(f.client->log.empty());
  EXPECT_EQ(f.Popups().size(), 1u);
  f.d.Click(f.ItemPoint(popup, file, 0));
  EXPECT_EQ(f.client->log, (Log{"command 55530"}));
  EXPECT_TRUE(f.Popups().empty());
  // Allowed again, the next opening enables it.
  f.client->saveAllowed = true;
  f.d.Click(f.Title(0));
  EXPECT_FALSE(f.Item(kSave).state & MF_GRAYED);
}

TEST(Menu, ACheckMarkFollowsTheState) {
  MenuFixture f;
  // The mark is read before B toggles the flag: off at first, on after one choice, off again after
  // two.
  for (bool expected : {false, true, false}) {
    f.d.Key("Alt+O");
    ASSERT_EQ(f.Popups().size(), 1u);
    EXPECT_EQ((f.Item(kBattle).state & MF_CHECKED) != 0, expected);
    f.d.Key("B");  // the item's mnemonic chooses it
    EXPECT_TRUE(f.Popups().empty());
  }
  EXPECT_EQ(f.client->log, (Log{"command 2", "command 2", "command 2"}));
}

TEST(Menu, KeysOpenAndWalkTheMenu) {
  struct Case {
    std::vector<std::string> keys;
    Log commands;
    size_t popupsLeft;
  };
  // Traced, the longest row goes: F10 selects the bar, Right moves to オプション, Down opens it on
  // サウンド, Right opens the nested popup on 効果音, Down moves to ＢＧＭ and Return gives 40002.
  const Case cases[] = {
      {{"Alt+F"}, {}, 1},                               // a mnemonic opens its popup
      {{"Alt+F", "Return"}, {"command 55530"}, 0},      // the first item is highlighted
      {{"Alt+F", "Down", "Return"}, {"command 55532"}, 0},
      {{"Alt+F", "Up", "Return"}, {}, 0},               // wraps to "終了", which closes the frame
      {{"F10", "Right", "Down", "Return"}, {}, 2},      // opens the nested popup
      {{"F10", "Right", "Down", "Right", "Down", "Return"}, {"command 40002"}, 0},
      {{"Alt", "Return", "S"}, {"command 55532"}, 0},   // Alt alone selects the bar
      {{"Alt+F", "Escape"}, {}, 0},
      {{"Alt+F", "Right", "Right"}, {}, 2},             // Right on a nested popup's item opens it
      {{"Alt+F", "Left", "H"}, {}, 0},                  // wraps to the last title: the application's command
      {{"Alt+Q"}, {}, 0},                               // no such mnemonic
  };
  for (const Case& c : cases) {
    // A fresh frame for each row keeps highlights and log entries from carrying over.
    MenuFixture f;
    for (const std::string& k : c.keys) f.d.Key(k);
    EXPECT_EQ(f.client->log, c.commands) << c.keys.size() << " " << c.keys.back();
    EXPECT_EQ(f.Popups().size(), c.popupsLeft) << c.keys.back();
    // A row can leave two popups open above the selected bar, so three Escapes step back through
    // them all.
    f.d.Key("Escape"), f.d.Key("Escape"), f.d.Key("Escape");
  }
}

TEST(Menu, ExitClosesTheFrameAndHelpReachesTheApplication) {
  {
    MenuFixture f;
    f.d.Key("Alt+H");
    f.d.Key("H");
    EXPECT_EQ(f.app.log, (Log{"app 55541"}));
  }
  {
    MenuFixture f;
    f.d.Key("Alt+F");
    f.d.Key("X");
    // Closing destroys the window but not the frame object, a fixture member, so it can still be
    // asked.
    EXPECT_FALSE(f.frame.IsWindow());
  }
}

TEST(Menu, AcceleratorsGiveTheirCommand) {
  MenuFixture f;
  f.d.Key(UINT('S'), false);
  EXPECT_TRUE(f.client->log.empty());
  // The last flag is Ctrl, which the kAccel entry requires; the plain S above gave no command. The
  // stroke is only posted, so d.Run() must follow.
  PostKeyStroke('S', false, false, true);
  f.d.Run();
  EXPECT_EQ(f.client->log, (Log{"command 55532"}));
}

TEST(Menu, ThePointerWalksTitlesAndNestedPopups) {
  MenuFixture f;
  f.d.Click(f.Title(0));
  // With only its point set, the event acts as a pointer move with no button pressed. Over another
  // title it swaps the open popup, so the count stays 1.
  InputEvent move;
  move.point = f.Title(1);
  PostInput(move);
  f.d.Run();
  ASSERT_EQ(f.Popups().size(), 1u);
  TWindow* options = f.Popups()[0];
  const TMenu& menu = *f.frame.GetMenu()->GetSubMenu(1);
  move.point = f.ItemPoint(options, menu, 0);  // "サウンド" opens its popup
  PostInput(move);
  f.d.Run();
  ASSERT_EQ(f.Popups().size(), 2u);
  f.d.Click(f.ItemPoint(f.Popups()[1], *menu.ItemAt(0)->popup, 0));
  EXPECT_EQ(f.client->log, (Log{"command 40004"}));
  // A press outside every menu closes it and reaches nobody.
  f.d.Click(f.Title(0));
  f.d.Click({600, 400});
  EXPECT_TRUE(f.Popups().empty());
}

TEST(Menu, AWindowHoldingTheMouseKeepsIt) {
  MenuFixture f;
  Log log;
  // Placed to the right of the 640 wide frame, so it covers none of the menu.
  Probe wait(log, "wait", {700, 10, 710, 20}, &f.frame);  // owned by the frame, as the game's waits are
  wait.Create();
  wait.SetCapture();
  f.d.Key("Alt+F");
  EXPECT_EQ(f.Popups().size(), 1u);
  f.d.Key("Escape");
  // The first Escape shuts the popup, the second leaves the bar.
  f.d.Key("Escape");
  EXPECT_EQ(TWindow::GetCapture(), &wait);
}

TEST(MenuTemplates, TheCheckFindsWhatIsWrong) {
  const UINT handled[] = {kNew, kSave, kWave};
  // The check runs one way: the listed ids must occur in the template, while template ids absent
  // from the list, such as kHelp, are no complaint.
  EXPECT_TRUE(CheckMenuTemplate(kMenu, handled).empty());
  // Each broken template below has a single fault, so a size of 1 also shows that one fault is not
  // reported twice.
  const MenuEntry unclosed[] = {{MENU_POPUP, 0, "A"}, {MENU_ITEM, 1, "x"}};
  const MenuEntry twice[] = {{MENU_POPUP, 0, "A"}, {MENU_ITEM, 1, "x"}, {MENU_ITEM, 1, "y"}, {MENU_END}};
  const MenuEntry stray[] = {{MENU_ITEM, 1, "x"}, {MENU_END}};
  const MenuEntry noText[] = {{MENU_ITEM, 1, nullptr}};
  const UINT missing[] = {99};
  EXPECT_EQ(CheckMenuTemplate(unclosed).size(), 1u);
  EXPECT_EQ(CheckMenuTemplate(twice).size(), 1u);
  EXPECT_EQ(CheckMenuTemplate(stray).size(), 1u);
  EXPECT_EQ(CheckMenuTemplate(noText).size(), 1u);
  EXPECT_EQ(CheckMenuTemplate(kMenu, missing).size(), 1u);
}

TEST(MenuTemplates, MnemonicsSkipDoubleByteCharacters) {
  TMenu m;
  m.AppendMenu(0, 1, "ﾊﾟﾀｰﾝ1(&0)");
  m.AppendMenu(0, 2, "無地(&N)");
  // The literal is split because a hex escape takes every hex digit after it, and a and b are such
  // digits. Were the second byte read as a marker, 'A' would find this item.
  m.AppendMenu(0, 3, "\x83\x26" "ab");  // a double-byte character whose second byte is '&'
  EXPECT_EQ(m.FindMnemonic('0'), 0);
  EXPECT_EQ(m.FindMnemonic('N'), 1);
  EXPECT_EQ(m.FindMnemonic('A'), -1);
}

}  // namespace
