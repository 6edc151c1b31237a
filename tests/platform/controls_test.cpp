// Push buttons, scroll bars, static text and tooltips on the headless machine.
#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/scrollbar.h"
#include "platform/static.h"
#include "platform/tooltip.h"
#include "window_probe.h"

namespace {

// A popup that writes down the commands, scroll notifications and draw
// requests of its controls.
class Owner : public TWindow {
 public:
  explicit Owner(TRect r) : TWindow(nullptr, "owner") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = r.left, Attr.Y = r.top, Attr.W = r.Width(), Attr.H = r.Height();
  }
  Log log;
  LRESULT EvCommand(UINT id, HWND, UINT notify) override {
    log.push_back("click " + std::to_string(id) + "/" + std::to_string(notify));
    return 0;
  }
  void EvVScroll(UINT code, UINT pos, HWND ctl) override {
    TWindow::EvVScroll(code, pos, ctl);  // the bar moves itself
    auto* bar = dynamic_cast<TScrollBar*>(TWindow::FromHandle(ctl));
    // Appended: GCC 12 warns falsely (-Wrestrict) of a literal put before a temporary string.
    log.push_back(std::string("v").append(std::to_string(code)) + " " + std::to_string(int16_t(pos)) + " at " +
                  std::to_string(bar ? bar->GetPosition() : -1));
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_DRAWITEM) {
      const auto& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      std::string s = "draw " + std::to_string(dis.CtlID) + (dis.itemAction == ODA_DRAWENTIRE ? " entire" : "") +
                      (dis.itemAction == ODA_SELECT ? " select" : "") + (dis.itemAction == ODA_FOCUS ? " focus" : "");
      if (dis.itemState & ODS_SELECTED) s += " selected";
      if (dis.itemState & ODS_DISABLED) s += " disabled";
      if (dis.itemState & ODS_FOCUS) s += " focused";
      log.push_back(s);
      return 1;
    }
    return TWindow::WindowProc(msg, wp, lp);
  }
};

InputEvent Mouse(InputEvent::Kind k, TPoint p) {
  InputEvent e;
  e.kind = k;
  e.point = p;
  return e;
}

TEST(PushButton, PressTrackAndRelease) {
  // The button sits at screen (110, 110)-(190, 140); (300, 300) is outside it.
  const TPoint in{150, 125}, out{300, 300};
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    bool disabled;
    Log expected;  // after the first full paint
  };
  const Case cases[] = {
      {"press and release inside",
       {Mouse(InputEvent::LButtonDown, in), Mouse(InputEvent::LButtonUp, in)},
       false,
       {"draw 7 select selected", "draw 7 select", "click 7/0"}},
      {"press, drag out, release outside",
       {Mouse(InputEvent::LButtonDown, in), Mouse(InputEvent::MouseMove, out), Mouse(InputEvent::LButtonUp, out)},
       false,
       {"draw 7 select selected", "draw 7 select"}},
      {"press, out and back in, release inside",
       {Mouse(InputEvent::LButtonDown, in), Mouse(InputEvent::MouseMove, out), Mouse(InputEvent::MouseMove, in),
        Mouse(InputEvent::LButtonUp, in)},
       false,
       {"draw 7 select selected", "draw 7 select", "draw 7 select selected", "draw 7 select", "click 7/0"}},
      {"press outside, release inside",
       {Mouse(InputEvent::LButtonDown, out), Mouse(InputEvent::MouseMove, in), Mouse(InputEvent::LButtonUp, in)},
       false,
       {}},
      {"a disabled button ignores the mouse",
       {Mouse(InputEvent::LButtonDown, in), Mouse(InputEvent::LButtonUp, in)},
       true,
       {}},
      {"a double click is two clicks",
       {Mouse(InputEvent::LButtonDown, in), Mouse(InputEvent::LButtonUp, in), Mouse(InputEvent::LButtonDown, in),
        Mouse(InputEvent::LButtonUp, in)},
       false,
       {"draw 7 select selected", "draw 7 select", "click 7/0", "draw 7 select selected", "draw 7 select",
        "click 7/0"}},
  };
  for (const Case& c : cases) {
    TestDriver d;
    Owner owner({100, 100, 400, 200});
    auto* b = new TButton(&owner, 7, "決定", 10, 10, 80, 30);
    b->Attr.Style |= BS_OWNERDRAW;
    owner.Create();
    if (c.disabled) b->EnableWindow(false);
    d.Run();
    ASSERT_FALSE(owner.log.empty()) << c.name;
    EXPECT_EQ(owner.log.back(), c.disabled ? "draw 7 entire disabled" : "draw 7 entire") << c.name;
    owner.log.clear();
    for (const InputEvent& e : c.events) PostInput(e);
    d.Run();
    EXPECT_EQ(owner.log, c.expected) << c.name;
    EXPECT_FALSE(b->IsPressed()) << c.name;
    EXPECT_EQ(TWindow::GetCapture(), nullptr) << c.name;
  }
}

TEST(PushButton, NeverDrawsTheFocus) {
  TestDriver d;
  Owner owner({100, 100, 400, 200});
  auto* b = new TButton(&owner, 7, "決定", 10, 10, 80, 30);
  b->Attr.Style |= BS_OWNERDRAW;
  owner.Create();
  b->SetFocus();
  d.Click({150, 125});
  for (const std::string& s : owner.log) {
    EXPECT_EQ(s.find("focus"), std::string::npos) << s;
  }
  // A plain button drawn while focused looks the same as without the focus.
  TButton* plain = new TButton(&owner, 8, "中止", 100, 10, 80, 30);
  plain->Create();
  d.Run();
  const Surface unfocused = plain->GetSurface();
  plain->SetFocus();
  plain->Invalidate();
  d.Run();
  EXPECT_EQ(plain->GetSurface().pixels, unfocused.pixels);
}

TEST(PushButton, LosingTheCaptureDropsThePress) {
  TestDriver d;
  Owner owner({100, 100, 400, 200});
  auto* b = new TButton(&owner, 7, "決定", 10, 10, 80, 30);
  owner.Create();
  PostInput(Mouse(InputEvent::LButtonDown, {150, 125}));
  d.Run();
  EXPECT_TRUE(b->IsPressed());
  owner.SetCapture();  // someone else takes the mouse
  EXPECT_FALSE(b->IsPressed());
  TWindow::ReleaseCapture();
  PostInput(Mouse(InputEvent::LButtonUp, {150, 125}));
  d.Run();
  EXPECT_TRUE(owner.log.empty() || owner.log.back().rfind("click", 0) != 0);
}

// A vertical bar at screen (300, 100), 16 x 200: arrows 16 high at each end.
struct BarFixture {
  TestDriver d;
  Owner owner{{100, 100, 400, 300}};
  TScrollBar* bar = new TScrollBar(&owner, 100, 200, 0, 16, 200, false);
  BarFixture() {
    owner.Create();
    bar->SetRange(0, 20);
    bar->LineMagnitude = 1;
    bar->PageMagnitude = 10;
    d.Run();
    owner.log.clear();
  }
  TPoint Screen(TPoint client) const { return bar->MapToScreen(client); }
};

TEST(ScrollBar, ArrowsAndPagesMoveTheBar) {
  struct Case {
    const char* name;
    int start;
    TPoint at;  // client point of the bar
    int end;
    const char* first;
  };
  const Case cases[] = {
      {"down arrow", 5, {8, 192}, 6, "v1 0 at 6"},
      {"up arrow", 5, {8, 8}, 4, "v0 0 at 4"},
      {"up arrow at the top", 0, {8, 8}, 0, "v0 0 at 0"},
      {"page below the thumb", 0, {8, 150}, 10, "v3 0 at 10"},
      {"page above the thumb", 20, {8, 40}, 10, "v2 0 at 10"},
  };
  for (const Case& c : cases) {
    BarFixture f;
    f.bar->SetPosition(c.start);
    f.d.Click(f.Screen(c.at));
    EXPECT_EQ(f.bar->GetPosition(), c.end) << c.name;
    ASSERT_EQ(f.owner.log.size(), 2u) << c.name;
    EXPECT_EQ(f.owner.log[0], c.first) << c.name;
    EXPECT_EQ(f.owner.log[1], "v8 0 at " + std::to_string(c.end)) << c.name;
  }
}

TEST(ScrollBar, ThumbDragGivesTrackPositionsAndTheFinalOne) {
  BarFixture f;
  // Track 168 px from y 16; the square thumb leaves 152 px for 20 steps.
  const TPoint grab = f.Screen({8, 24});
  PostInput(Mouse(InputEvent::LButtonDown, grab));
  PostInput(Mouse(InputEvent::MouseMove, grab + TPoint(0, 38)));   // a quarter: 5
  PostInput(Mouse(InputEvent::MouseMove, grab + TPoint(0, 76)));   // half: 10
  PostInput(Mouse(InputEvent::MouseMove, grab + TPoint(0, 400)));  // past the end: 20
  PostInput(Mouse(InputEvent::LButtonUp, grab + TPoint(0, 400)));
  f.d.Run();
  EXPECT_EQ(f.owner.log, (Log{"v5 5 at 5", "v5 10 at 10", "v5 20 at 20", "v4 20 at 20", "v8 0 at 20"}));
  EXPECT_EQ(f.bar->GetPosition(), 20);
}

TEST(ScrollBar, AnArrowHeldDownRepeats) {
  BarFixture f;
  const TPoint down = f.Screen({8, 192});
  PostInput(Mouse(InputEvent::LButtonDown, down));
  f.d.Advance(400 + 4 * 50);
  const int held = f.bar->GetPosition();
  EXPECT_EQ(held, 1 + 1 + 4);  // the press, the first repeat after the delay, then one each 50 ms
  // Off the arrow the repeat pauses; released, it stops.
  PostInput(Mouse(InputEvent::MouseMove, f.Screen({100, 192})));
  f.d.Advance(200);
  EXPECT_EQ(f.bar->GetPosition(), held);
  PostInput(Mouse(InputEvent::LButtonUp, f.Screen({100, 192})));
  f.d.Advance(1000);
  EXPECT_EQ(f.bar->GetPosition(), held);
  EXPECT_EQ(f.owner.log.back(), "v8 0 at " + std::to_string(held));
}

TEST(ScrollBar, RangeAndPageKeepThePositionInside) {
  BarFixture f;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0, si.nMax = 99, si.nPage = 10, si.nPos = 200;
  f.bar->SetScrollInfo(si);
  EXPECT_EQ(f.bar->GetPosition(), 90);  // the last page starts at 90
  f.bar->SetRange(0, 40);
  EXPECT_EQ(f.bar->GetPosition(), 31);
  f.bar->SetPosition(-5);
  EXPECT_EQ(f.bar->GetPosition(), 0);
}

// A press that moves nothing, on a bar with nothing to scroll (a list of one
// row) or on a bar that has a range, gives the mouse back when it is released:
// the next click reaches the window under it.
TEST(ScrollBar, APressThatMovesNothingLeavesTheMouseFree) {
  struct Case {
    const char* name;
    int max;     // the range's top; 0: nothing to scroll
    TPoint at;   // client point of the bar
  };
  const Case cases[] = {
      {"arrow of an empty bar", 0, {8, 192}},
      {"page area of an empty bar", 0, {8, 100}},
      {"thumb of a bar with a range", 20, {8, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarFixture f;
    auto* button = new TButton(&f.owner, 7, "b", 10, 10, 60, 20);
    button->Create();
    f.bar->SetRange(0, c.max);
    f.d.Run();
    f.d.Click(f.Screen(c.at));
    EXPECT_EQ(TWindow::GetCapture(), nullptr) << "the bar keeps the mouse";
    f.owner.log.clear();
    f.d.Click(button->MapToScreen({30, 10}));
    EXPECT_EQ(f.owner.log, (Log{"click 7/0"}));
  }
}

// A map with scroll bars of its own beside a list with a scroll bar control
// (the castle map and an open list): each bar's notification goes to its own
// window only, the window's own bar with no control handle, the control's
// to its parent with its handle. Pressing one never moves the other.
TEST(ScrollBar, EachBarScrollsOnlyItsOwnWindow) {
  // Writes down the vertical scroll notifications it gets: "own" for its own
  // bar, "bar" for its control.
  class Target : public Owner {
   public:
    using Owner::Owner;
    void EvVScroll(UINT code, UINT pos, HWND ctl) override {
      TWindow::EvVScroll(code, pos, ctl);
      log.push_back((ctl ? "bar " : "own ") + std::to_string(code));
    }
  };
  struct Case {
    const char* name;
    bool onMap;  // the map's own bar, else the list's control
    TPoint at;   // the point: in the map's window, or in the list's bar
    Log map, list;
  };
  // The map at screen (0, 0), 300 x 200, its own bar at x 284..300; the
  // list at (400, 0) with a bar control at (200, 0), 16 x 200 in its client.
  const Case cases[] = {
      {"the map's down arrow", true, {292, 192}, {"own 1", "own 8"}, {}},
      {"the map's page below its thumb", true, {292, 150}, {"own 3", "own 8"}, {}},
      {"the list's down arrow", false, {8, 192}, {}, {"bar 1", "bar 8"}},
      {"the list's page below its thumb", false, {8, 150}, {}, {"bar 3", "bar 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    Target map{{0, 0, 300, 200}}, list{{400, 0, 700, 200}};
    map.Attr.Style |= WS_VSCROLL;
    auto* bar = new TScrollBar(&list, 100, 200, 0, 16, 200, false);
    map.Create();
    list.Create();
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0, si.nMax = 999, si.nPage = 200, si.nPos = 0;
    map.SetScrollInfo(SB_VERT, si);
    bar->SetRange(0, 20);
    d.Run();
    map.log.clear(), list.log.clear();
    d.Click(c.onMap ? map.GetWindowRect().TopLeft() + c.at : bar->MapToScreen(c.at));
    EXPECT_EQ(map.log, c.map);
    EXPECT_EQ(list.log, c.list);
    EXPECT_EQ(bar->GetPosition() != 0, !c.onMap) << "the list's bar moved";
    EXPECT_EQ(TWindow::GetCapture(), nullptr) << "nobody keeps the mouse after the click";
  }
}

TEST(Tooltip, ShowsOverARegionAndOverAControlAfterTheDelay) {
  TestDriver d;
  Owner owner({100, 100, 400, 300});
  auto* b = new TButton(&owner, 7, "決定", 200, 10, 80, 30);
  auto* tip = new TTooltip(&owner);
  owner.Create();
  ASSERT_TRUE(tip->IsWindow());
  tip->SetDelayTime(TTDT_AUTOMATIC, 200);
  tip->AddTool(TToolInfo(owner.GetHandle(), TRect(0, 0, 50, 50), 100, "山城"));
  tip->AddTool(TToolInfo(owner.GetHandle(), b->GetHandle(), "決定する"));
  auto moveTo = [&](TWindow& w, TPoint client) {
    const TPoint s = w.MapToScreen(client);
    PostInput(Mouse(InputEvent::MouseMove, s));
    d.Run(0);
    MSG m{w.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y), GetTickCount(), s};
    tip->RelayEvent(m);
  };
  moveTo(owner, {10, 10});
  d.Advance(150);
  EXPECT_EQ(tip->ShownText(), "");
  d.Advance(100);
  EXPECT_EQ(tip->ShownText(), "山城");
  moveTo(owner, {100, 100});  // over no tool
  EXPECT_EQ(tip->ShownText(), "");
  moveTo(*b, {5, 5});
  d.Advance(250);
  EXPECT_EQ(tip->ShownText(), "決定する");
  // A press hides it; it does not come back until the pointer finds another tool.
  MSG press{b->GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5), GetTickCount(), {}};
  tip->RelayEvent(press);
  d.Advance(1000);
  EXPECT_EQ(tip->ShownText(), "");
  tip->DeleteTool(TToolInfo(owner.GetHandle(), TRect(), 100));
  EXPECT_EQ(tip->GetToolCount(), 1);
}

TEST(Static, DrawsItsTextInsideItsBox) {
  TestDriver d;
  Owner owner({100, 100, 300, 100});
  auto* s = new TStatic(&owner, 5, "国内地図", 10, 10, 200, 20);
  s->Attr.Style |= SS_CENTER;
  owner.Create();
  d.Run();
  const Surface& pic = s->GetSurface();
  int inkLeft = pic.width, inkRight = -1;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      if (pic.At(x, y) == 0) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
  ASSERT_GE(inkRight, 0);
  // Centred: as much room on the left as on the right, within a pixel or two.
  EXPECT_NEAR(inkLeft, pic.width - 1 - inkRight, 3);
}

}  // namespace
