// Dialogs from templates: the dialog-unit layout, Execute's answer, Escape and
// Enter, the owner waiting; and the check over templates.
#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/mdi.h"
#include "platform/static.h"
#include "platform/window_system.h"
#include "window_probe.h"

namespace {

// A start dialog: three owner-drawn buttons in a 12-point proportional face.
const DialogControl kStartControls[] = {
    {101, DialogControlKind::Button, "新規ゲームの開始", BS_OWNERDRAW, 2, 2, 120, 14},
    {102, DialogControlKind::Button, "保存シナリオの継続", BS_OWNERDRAW, 2, 18, 120, 14},
    {2, DialogControlKind::Button, "終了", BS_OWNERDRAW, 2, 40, 120, 14},
};
// Every control here shares the twelve-point face, whose base unit is 8 by 16, so the 124 by 56
// units become a client area of 248 by 112 pixels.
const DialogTemplate kStart{"ゲーム開始", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER, kFaceProportionalGothic,
                            12, 0, 0, 124, 56, kStartControls};

// A slot dialog in "FixedSys" 8 with a plain cancel button and a static line.
const DialogControl kSlotControls[] = {
    {101, DialogControlKind::Button, "スロット１", 0, 2, 2, 184, 12},
    {2, DialogControlKind::Button, "ｷｬﾝｾﾙ", 0, 138, 88, 48, 12},
    {-1, DialogControlKind::Static, "選んで下さい", SS_CENTER, 2, 60, 184, 10},
};
const DialogTemplate kSlots{"保存シナリオ", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "FixedSys",
                            8, 0, 0, 188, 102, kSlotControls};

// Stands for template 7 with its own answers for two of the buttons. CloseWindow takes the value
// that Execute then returns, so the tests can tell which button ended the dialog.
class StartDlg : public TDialog {
 public:
  // The button object is bound to the template's control by id 2, so quit_ must keep the same id
  // as the control in kStartControls.
  StartDlg(TWindow* parent) : TDialog(parent, 7), quit_(new TButton(this, 2)) {}
  void SetupWindow() override {
    // The base runs first, so that the controls are set up before one of them is given the focus.
    TDialog::SetupWindow();
    // This focus is why Enter on a fresh dialog ends in IDCANCEL: it presses id 2, which EvCommand
    // leaves to the base.
    quit_->SetFocus();
  }
  LRESULT EvCommand(UINT id, HWND ctl, UINT code) override {
    if (id == 101) CloseWindow(1000);
    else if (id == 102) CloseWindow(1001);
    else return TDialog::EvCommand(id, ctl, code);
    return 0;
  }

 private:
  TButton* quit_;
};

// Keeps the driver and registers both templates under the numbers the dialogs ask for: 7 in
// StartDlg, 1 in the plain TDialog tests. It must stand before any dialog is created.
struct DialogFixture {
  TestDriver d;
  DialogFixture() {
    RegisterDialogResource(7, kStart);
    RegisterDialogResource(1, kSlots);
  }
};

TEST(Dialog, ControlsStandAtTheirDialogUnitRectangles) {
  struct Case {
    const char* face;
    int points;
    TSize base;
  };
  const Case faces[] = {{"FixedSys", 8, {8, 16}}, {kFaceProportionalGothic, 12, {8, 16}},
                        {kFaceProportionalGothic, 9, {6, 12}}};
  for (const Case& c : faces) EXPECT_EQ(DialogBaseUnits(c.face, c.points), c.base) << c.face << c.points;
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height. With 8 by 16 both factors are 2, so 122 gives 244 and 54 gives 108.
  EXPECT_EQ(DialogUnitsToPixels({2, 40, 122, 54}, {8, 16}), TRect(4, 80, 244, 108));
  // With 6 by 12 both factors are 1.5: 4 gives 6, 52 gives 78 and 28 gives 42.
  EXPECT_EQ(DialogUnitsToPixels({4, 4, 52, 28}, {6, 12}), TRect(6, 6, 78, 42));

  DialogFixture f;
  StartDlg dlg(nullptr);
  dlg.Create();
  EXPECT_EQ(dlg.GetClientRect(), TRect(0, 0, 248, 112));
  struct Expect {
    int id;
    TRect rect;  // client pixels of the dialog
  };
  // The template gives position and size, while these are edges: for 101 the right edge is (2 +
  // 120) * 2 = 244 and the bottom (2 + 14) * 2 = 32.
  const Expect controls[] = {{101, {4, 4, 244, 32}}, {102, {4, 36, 244, 64}}, {2, {4, 80, 244, 108}}};
  for (const Expect& e : controls) {
    TWindow* c = dlg.ChildWithId(e.id);
    ASSERT_NE(c, nullptr) << e.id;
    const TPoint o = dlg.MapToScreen({0, 0});
    // The window rectangle is in screen pixels, so the screen position of the client origin is
    // taken off before comparing.
    EXPECT_EQ(c->GetWindowRect().OffsetBy(-o.x, -o.y), e.rect) << e.id;
    EXPECT_TRUE(static_cast<TButton*>(c)->IsOwnerDraw()) << e.id;
  }
  EXPECT_STREQ(dlg.ChildWithId(102)->GetCaption(), "保存シナリオの継続");
  // Centred on the screen.
  const TRect r = dlg.GetWindowRect();
  // The whole window is centred, caption and frame included, on a screen of 1024 by 768; the
  // template's own position of 0, 0 does not show.
  EXPECT_EQ(r.left, (1024 - r.Width()) / 2);
  EXPECT_EQ(r.top, (768 - r.Height()) / 2);
}

TEST(Dialog, ExecuteAnswersWithTheCloseValue) {
  struct Case {
    const char* name;
    std::function<void(TestDriver&, TDialog&)> act;
    int result;
  };
  const Case cases[] = {
      {"Escape is cancel", [](TestDriver& d, TDialog&) { d.Key("Escape"); }, IDCANCEL},
      {"Enter presses the focused button", [](TestDriver& d, TDialog&) { d.Key("Return"); }, IDCANCEL},
      {"a click on a button", [](TestDriver& d, TDialog&) { d.Press("ゲーム開始", 102); }, 1001},
      {"Enter after the focus moved",
       [](TestDriver& d, TDialog& dlg) {
         dlg.ChildWithId(101)->SetFocus();
         d.Key("Return");
       },
       1000},
  };
  for (const Case& c : cases) {
    DialogFixture f;
    StartDlg dlg(nullptr);
    // The action is queued before Execute, because Execute does not return until the dialog has
    // closed.
    f.d.Then([&] { c.act(f.d, dlg); });
    EXPECT_EQ(dlg.Execute(), c.result) << c.name;
    EXPECT_FALSE(dlg.IsWindow()) << c.name;
  }
}

TEST(Dialog, TheSystemMenuCloseIsCancelAndTheOwnerWaits) {
  DialogFixture f;
  Log log;
  Probe owner(log, "owner", {0, 0, 600, 400}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  owner.Create();
  TDialog dlg(&owner, 1);
  // Starts as true, so the test also fails if the queued step never runs.
  bool ownerEnabled = true;
  f.d.Then([&] {
    // Sampled while the dialog is up; after Execute the owner is enabled again and the waiting
    // could no longer be seen.
    ownerEnabled = owner.IsWindowEnabled();
    // The close box is given relative to the dialog's window corner; the extra 3 pixels put the
    // click inside the box instead of on its edge.
    f.d.Click(dlg.GetWindowRect().TopLeft() + chrome::CloseBoxRect(dlg).TopLeft() + TPoint(3, 3));
  });
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(TWindow::GetActiveWindow(), &owner);
}

TEST(Dialog, StaticTextAndPlainButtonsComeFromTheTemplate) {
  DialogFixture f;
  TDialog dlg(nullptr, 1);
  dlg.Create();
  EXPECT_EQ(dlg.GetClientRect(), TRect(0, 0, 376, 204));
  ASSERT_NE(dlg.ChildWithId(2), nullptr);
  // 48 by 12 units at a base of 8 by 16 make 96 by 24 pixels.
  EXPECT_EQ(dlg.ChildWithId(2)->GetWindowRect().Size(), TSize(96, 24));
  bool found = false;
  // Each static overwrites the answer, which is enough because the template has only one.
  for (TWindow* c : dlg.Children())
    if (auto* s = dynamic_cast<TStatic*>(c)) found = std::string(s->GetCaption()) == "選んで下さい";
  EXPECT_TRUE(found);
}

TEST(DialogTemplates, TheCheckFindsWhatIsWrong) {
  const int handled[] = {101, 102, 2};
  EXPECT_TRUE(CheckDialogTemplate(kStart, handled).empty());
  EXPECT_TRUE(CheckDialogTemplate(kSlots).empty());
  // The two rectangles lie apart, 0 to 10 and 20 to 30, so the shared id is the only thing to
  // find.
  const DialogControl twice[] = {{5, DialogControlKind::Button, "a", 0, 0, 0, 10, 10},
                                 {5, DialogControlKind::Button, "b", 0, 20, 0, 10, 10}};
  // Its right edge is 30 + 40 = 70 in a dialog 50 wide, while its bottom, 30 + 10 = 40, just fits.
  const DialogControl outside[] = {{5, DialogControlKind::Button, "a", 0, 30, 30, 40, 10}};
  const DialogControl empty[] = {{5, DialogControlKind::Button, "a", 0, 0, 0, 0, 10}};
  const auto check = [](std::span<const DialogControl> controls, std::span<const int> ids = {}) {
    // Wraps the controls in a 50 by 40 dialog and returns the number of findings, so each array
    // must hold exactly one fault.
    return CheckDialogTemplate({"t", WS_POPUP, "FixedSys", 8, 0, 0, 50, 40, controls}, ids).size();
  };
  EXPECT_EQ(check(twice), 1u);
  EXPECT_EQ(check(outside), 1u);
  EXPECT_EQ(check(empty), 1u);
  const int missing[] = {6};
  // The id list holds 6, which no control carries, and gives one finding more than the same
  // controls without a list.
  EXPECT_EQ(check(outside, missing), 2u);
}

// The MDI frame: client and children.
TEST(Mdi, ChildrenActivateAndMoveWithoutActivation) {
  TestDriver d;
  auto* client = new TMDIClient;
  TMDIFrame frame("main", 0, *client);
  frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = 800, frame.Attr.H = 600;
  auto* country = new TMDIChild(*client, "全国地図");
  auto* castle = new TMDIChild(*client, "国内地図");
  country->Attr.X = 10, country->Attr.Y = 10;
  castle->Attr.X = 200, castle->Attr.Y = 100;
  frame.Create();
  d.Run();
  // The list runs from bottom to top: the castle, made last, stands at the back of the vector,
  // which is the top of the stacking.
  EXPECT_EQ(client->GetMDIChildren(), (std::vector<TMDIChild*>{country, castle}));
  // A click on the country map activates and raises it.
  d.ClickIn("全国地図", {50, 150});
  EXPECT_EQ(client->GetActiveMDIChild(), country);
  EXPECT_TRUE(country->CaptionLooksActive());
  EXPECT_FALSE(castle->CaptionLooksActive());
  EXPECT_EQ(client->GetMDIChildren().back(), country);
  // Moving the castle map neither activates nor raises it; it reports its move.
  castle->MoveWindow(300, 120, castle->Attr.W, castle->Attr.H);
  EXPECT_EQ(client->GetActiveMDIChild(), country);
  EXPECT_EQ(client->GetMDIChildren().back(), country);
  // BringWindowToTop raises without the active look.
  castle->BringWindowToTop();
  EXPECT_EQ(client->GetMDIChildren().back(), castle);
  EXPECT_EQ(client->GetActiveMDIChild(), country);
}

// A child that keeps its place in the stacking when activated.
class KeepsPlace : public TMDIChild {
 public:
  using TMDIChild::TMDIChild;
  // Runs before a position change takes effect; the added flag drops the change of stacking order
  // and leaves the rest of the change alone.
  void EvWindowPosChanging(WINDOWPOS& p) override { p.flags |= SWP_NOZORDER; }
};

TEST(Mdi, AChildMayKeepItsPlaceWhenActivated) {
  TestDriver d;
  auto* client = new TMDIClient;
  TMDIFrame frame("main", 0, *client);
  frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = 800, frame.Attr.H = 600;
  auto* under = new KeepsPlace(*client, "国内地図");
  auto* over = new TMDIChild(*client, "全国地図");
  // The two are set apart so that the click reaches the lower child without the upper one covering
  // it.
  under->Attr.X = 0, over->Attr.X = 300;
  frame.Create();
  d.ClickIn("国内地図", {20, 20});
  EXPECT_EQ(client->GetActiveMDIChild(), under);
  EXPECT_EQ(client->GetMDIChildren().back(), over);
}

TEST(Mdi, WindowScrollBarsShrinkTheClientWhileTheyShow) {
  TestDriver d;
  Log log;
  Probe w(log, "map", {0, 0, 300, 200}, nullptr, WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
  w.Create();
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range 0 to 639 is 640 steps with 300 in view, so the bar is needed.
  si.nMin = 0, si.nMax = 639, si.nPage = 300, si.nPos = 0;
  w.SetScrollInfo(SB_HORZ, si);
  si.nMax = 199, si.nPage = 200;  // the whole height fits: no vertical bar
  w.SetScrollInfo(SB_VERT, si);
  EXPECT_TRUE(w.HasScrollBar(SB_HORZ));
  EXPECT_FALSE(w.HasScrollBar(SB_VERT));
  // The horizontal bar takes 16 pixels off the height, 200 - 16 = 184; the width stays whole
  // because the vertical bar is hidden.
  EXPECT_EQ(w.GetClientRect(), TRect(0, 0, 300, 184));
  // Its arrow gives a notification; the window moves the bar itself.
  d.Click({300 - 8, 200 - 8});
  EXPECT_EQ(w.GetScrollPos(SB_HORZ), 0);
  w.SetScrollPos(SB_HORZ, 1000);
  // The position is held to the last full page: 639 - 300 + 1 = 340.
  EXPECT_EQ(w.GetScrollPos(SB_HORZ), 340);
}

}  // namespace
