// A window dragged by its caption goes where the mouse takes it, but never so
// far that its caption bar leaves the place where the player can take it (the
// screen for a top-level window, its parent's client area for a child): the
// whole height of the bar and at least 32 pixels of the bar beside its boxes
// stay there, however far past an edge the pointer goes, so the window can
// always be taken by its caption again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/mdi.h"
#include "platform/msgbox.h"
#include "platform/window_system.h"
#include "support/window_drag.h"
#include "window_probe.h"

namespace {

using drag::AreaOnScreen;
using drag::CaptionPointShown;
using drag::FreeBar;
using drag::PostCaptionDrag;

// Which of the free caption bar's outermost pixels the drag presses.
enum class Edge { Near, Middle, Far };
int Pick(Edge e, int first, int last) { return e == Edge::Near ? first : e == Edge::Far ? last : (first + last) / 2; }

// A drag: the button pressed on a pixel of the free caption bar (its first or
// last column and row), the pointer taken to a point (past an edge of the
// window's area, or not).
struct DragRow {
  const char* name;
  Edge column, row;
  // Where the pointer goes, from the window's area on the screen.
  std::function<TPoint(const TRect& area)> to;
  int pushedX, pushedY;  // past the left (-1) or right (+1) edge, the top (-1) or bottom (+1); 0: not
};

int MidX(const TRect& a) { return (a.left + a.right) / 2; }
int MidY(const TRect& a) { return (a.top + a.bottom) / 2; }

const DragRow kDragRows[] = {
    {"past the left edge", Edge::Far, Edge::Middle, [](const TRect& a) { return TPoint(a.left - 1, MidY(a)); }, -1, 0},
    {"past the right edge", Edge::Near, Edge::Middle, [](const TRect& a) { return TPoint(a.right, MidY(a)); }, 1, 0},
    {"past the top edge", Edge::Middle, Edge::Far, [](const TRect& a) { return TPoint(MidX(a), a.top - 1); }, 0, -1},
    {"past the bottom edge", Edge::Middle, Edge::Near, [](const TRect& a) { return TPoint(MidX(a), a.bottom); }, 0, 1},
    {"past the top-left corner", Edge::Far, Edge::Far, [](const TRect& a) { return TPoint(a.left - 1, a.top - 1); }, -1,
     -1},
    {"past the top-right corner", Edge::Near, Edge::Far, [](const TRect& a) { return TPoint(a.right, a.top - 1); }, 1,
     -1},
    {"past the bottom-left corner", Edge::Far, Edge::Near, [](const TRect& a) { return TPoint(a.left - 1, a.bottom); },
     -1, 1},
    {"past the bottom-right corner", Edge::Near, Edge::Near, [](const TRect& a) { return TPoint(a.right, a.bottom); }, 1,
     1},
    {"far past the top-left", Edge::Far, Edge::Far, [](const TRect& a) { return a.TopLeft() - TPoint(5000, 5000); }, -1,
     -1},
    {"far past the bottom-right", Edge::Near, Edge::Near,
     [](const TRect& a) { return TPoint(a.right + 9000, a.bottom + 9000); }, 1, 1},
    // Within the bounds the drag is exact, the body hanging off the area.
    {"the body off the bottom", Edge::Middle, Edge::Near, [](const TRect& a) { return TPoint(MidX(a), a.bottom - 40); },
     0, 0},
    {"the body off the left, the free bar's last 32 pixels in", Edge::Far, Edge::Middle,
     [](const TRect& a) { return TPoint(a.left + 31, MidY(a)); }, 0, 0},
    {"the body off the right, the free bar's first 32 pixels in", Edge::Near, Edge::Middle,
     [](const TRect& a) { return TPoint(a.right - 32, MidY(a)); }, 0, 0},
    {"the bar's last row on the area's", Edge::Middle, Edge::Far,
     [](const TRect& a) { return TPoint(MidX(a), a.bottom - 1); }, 0, 0},
};

// The captioned windows of the kit, each made at a place on the screen: the
// window that holds it (null for a question box, dragged inside its own modal
// loop), and the one dragged, itself or a child inside it.
struct Made {
  std::unique_ptr<TWindow> holder;
  TWindow* dragged = nullptr;
};
struct DragKind {
  const char* name;
  std::function<Made()> make;
};

const DialogControl kDragDialogControls[] = {{2, DialogControlKind::Button, "ｷｬﾝｾﾙ", 0, 4, 40, 48, 12}};
const DialogTemplate kDragDialog{"部隊", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "FixedSys", 8, 150, 100,
                                 120, 60, kDragDialogControls};
constexpr int kDragDialogId = 9701;

template <class W>
W* Placed(W* w, TRect r) {
  w->Attr.X = r.left, w->Attr.Y = r.top, w->Attr.W = r.Width(), w->Attr.H = r.Height();
  return w;
}
template <class W>
Made Alone(W* w, TRect r) {
  Made m{std::unique_ptr<TWindow>(Placed(w, r))};
  m.dragged = m.holder.get();
  return m;
}

const DragKind kDragKinds[] = {
    {"a floating palette (small caption, a close box)",
     [] { return Alone(new TFloatingFrame(nullptr, "メッセージ"), {300, 200, 540, 320}); }},
    {"a frame (normal caption, three boxes)", [] { return Alone(new TFrameWindow(nullptr, "城"), {250, 150, 650, 450}); }},
    {"a dialog from a template (a close box)",
     [] {
       RegisterDialogResource(kDragDialogId, kDragDialog);
       Made m{std::make_unique<TDialog>(nullptr, kDragDialogId)};
       m.dragged = m.holder.get();
       return m;
     }},
    {"an MDI frame (three boxes)",
     [] { return Alone(new TDecoratedMDIFrame("本陣", 0, *new TMDIClient), {100, 100, 700, 500}); }},
    {"a popup whose caption has no box",
     [] {
       auto* w = new TWindow(nullptr, "陣触れ");
       w->Attr.Style = WS_POPUP | WS_CAPTION | WS_BORDER | WS_VISIBLE;
       return Alone(w, {200, 300, 480, 420});
     }},
    {"a map sheet in an MDI frame's client (a minimise and a close box)",
     [] {
       auto* client = new TMDIClient;
       Made m{std::unique_ptr<TWindow>(Placed(new TDecoratedMDIFrame("本陣", 0, *client), {60, 40, 740, 560}))};
       auto* sheet = Placed(new TMDIChild(*client, "全国地図"), {120, 90, 420, 290});
       sheet->Attr.Style &= ~WS_MAXIMIZEBOX;
       m.dragged = sheet;
       return m;
     }},
    {"a child whose caption has no box, in a frame",
     [] {
       Made m{std::unique_ptr<TWindow>(Placed(new TFrameWindow(nullptr, "城"), {100, 80, 700, 540}))};
       auto* child = Placed(new TWindow(m.holder.get(), "国内地図"), {40, 30, 300, 200});
       child->Attr.Style = WS_CHILD | WS_CAPTION | WS_BORDER | WS_VISIBLE;
       m.dragged = child;
       return m;
     }},
    {"a question box", nullptr},
};

using DragStep = std::function<void(TWindow& w)>;

// Runs the steps on the window of the kind that is dragged, the pump run after
// each: from the test for the windows it makes, inside its modal loop for a
// question box.
void RunDragSteps(TestDriver& d, const DragKind& kind, const std::vector<DragStep>& steps) {
  if (kind.make) {
    const Made m = kind.make();
    ASSERT_TRUE(m.holder->Create());
    d.Run(0);
    ASSERT_TRUE(m.dragged->IsWindowVisible());
    for (const DragStep& s : steps) {
      s(*m.dragged);
      d.Run(0);
    }
    return;
  }
  Log log;
  Probe owner(log, "owner", {0, 0, 200, 100});
  owner.Create();
  owner.onUser = [&] { owner.MessageBox("続けますか？", "質問", MB_YESNO); };
  owner.PostMessage(WM_USER);
  d.AnswerByInput();
  for (const DragStep& s : steps)
    d.Then([&d, &s] {
      TWindow* box = d.Find("質問");
      ASSERT_NE(box, nullptr);
      s(*box);
    });
  d.Then([&d] { d.Key("Return"); });
  d.Run(0);
}

// The pixel of w's free caption bar a row presses, on the screen.
TPoint PressedPixel(const TWindow& w, const DragRow& row) {
  const TRect bar = FreeBar(w);
  return {Pick(row.column, bar.left, bar.right - 1), Pick(row.row, bar.top, bar.bottom - 1)};
}

// Takes the window again by the middle of what shows of its free caption bar,
// to bring it back to the middle of its area; returns where it is to land.
TPoint TakeAgainToTheMiddle(const TWindow& w, const std::string& name) {
  const TRect r = w.GetWindowRect(), area = AreaOnScreen(w);
  const TPoint middle{area.left + (area.Width() - r.Width()) / 2, area.top + (area.Height() - r.Height()) / 2};
  const std::optional<TPoint> at = CaptionPointShown(w);
  EXPECT_TRUE(at) << name << ": no caption to take";
  if (at) PostCaptionDrag(*at, *at + (middle - r.TopLeft()));
  return middle;
}

TEST(CaptionDrag, EveryCaptionedWindowKeepsItsCaptionInItsAreaPastEachEdge) {
  for (const TSize screen : {TSize{1024, 768}, TSize{800, 600}})
    for (const DragKind& kind : kDragKinds)
      for (const DragRow& row : kDragRows) {
        const std::string name = std::string(kind.name) + ", " + row.name + " of " + std::to_string(screen.cx);
        TestDriver d(screen);
        TPoint asked, middle;
        bool checked = false;
        RunDragSteps(d, kind,
                     {[&](TWindow& w) {
                        ASSERT_GT(w.CaptionHeight(), 0) << name;
                        const TPoint press = PressedPixel(w, row);
                        ASSERT_EQ(chrome::HitTest(w, press), chrome::Hit::Caption) << name;
                        ASSERT_EQ(WindowFromPoint(press), &w) << name;
                        const TPoint to = row.to(AreaOnScreen(w));
                        asked = w.GetWindowRect().TopLeft() + (to - press);
                        PostCaptionDrag(press, to);
                      },
                      [&](TWindow& w) {
                        SCOPED_TRACE(name);
                        drag::ExpectCaptionKept(w, row.pushedX, row.pushedY, asked);
                        middle = TakeAgainToTheMiddle(w, name);
                      },
                      [&](TWindow& w) {
                        EXPECT_EQ(w.GetWindowRect().TopLeft(), middle) << name << ": taken again";
                        checked = true;
                      }});
        EXPECT_TRUE(checked) << name;
        EXPECT_TRUE(d.Failures().empty()) << name << ": " << ::testing::PrintToString(d.Failures());
      }
}

// Where the free bar ends and where a far drag leaves each kind of window, in
// figures worked out by hand from the frame's measures: a normal caption is 20
// px high, its boxes 16 x 14, the close box 2 px from the frame's inner edge,
// the maximise box 2 px left of it and the minimise box against that; a small
// caption is 15 px high and its close box 13 x 11; a thick frame is 4 px, a
// dialog frame or a plain caption's border 3. The window is pressed on its free
// bar's pixel furthest from the edge it goes past and the pointer taken one
// pixel past the screen, as far as the player's pointer goes: it stops with
// the last 32 pixels of its free bar (all of a narrower one) on the screen
// past the left edge, the first 32 past the right, the caption's top row on
// the top edge and its bottom row on the bottom edge.
struct PinnedRow {
  const char* name;
  std::function<std::unique_ptr<TWindow>()> make;  // made visible at its place
  TRect freeBar;                  // window coordinates
  TRect left, right, up, down;    // the window rectangle after a drag past that edge
};

std::unique_ptr<TWindow> PinnedPalette(TRect r) {
  return std::unique_ptr<TWindow>(Placed(new TFloatingFrame(nullptr, "メッセージ"), r));
}

const PinnedRow kPinnedRows[] = {
    // 240 x 130, a dialog frame: the close box 219..234, the bar 3..219.
    {"a dialog (a close box)",
     [] {
       RegisterDialogResource(kDragDialogId, kDragDialog);
       auto d = std::make_unique<TDialog>(nullptr, kDragDialogId);
       EXPECT_TRUE(d->Create());
       d->MoveWindow(300, 200, 240, 130);
       return std::unique_ptr<TWindow>(std::move(d));
     },
     {3, 3, 219, 23}, {-187, 200, 53, 330}, {989, 200, 1229, 330}, {300, -3, 540, 127}, {300, 745, 540, 875}},
    // 400 x 300, a thick frame: the close box 378..394, maximise 360..376, minimise 344..360.
    {"a frame (minimise, maximise and close boxes)",
     [] { return std::unique_ptr<TWindow>(Placed(new TFrameWindow(nullptr, "城"), {250, 150, 650, 450})); },
     {4, 4, 344, 24}, {-312, 150, 88, 450}, {988, 150, 1388, 450}, {250, -4, 650, 296}, {250, 744, 650, 1044}},
    // 240 x 120, a thick frame, a small caption: the close box 221..234.
    {"a floating palette (a small caption, a close box)", [] { return PinnedPalette({300, 200, 540, 320}); },
     {4, 4, 221, 19}, {-189, 200, 51, 320}, {988, 200, 1228, 320}, {300, -4, 540, 116}, {300, 749, 540, 869}},
    // 50 wide: a free bar of 27 pixels, all of it kept.
    {"a narrow palette (a free bar under 32 pixels)", [] { return PinnedPalette({400, 300, 450, 360}); },
     {4, 4, 31, 19}, {-4, 300, 46, 360}, {993, 300, 1043, 360}, {400, -4, 450, 56}, {400, 749, 450, 809}},
    // 280 x 120, no box: the bar runs to the border's inner edge.
    {"a popup whose caption has no box",
     [] {
       auto* w = new TWindow(nullptr, "陣触れ");
       w->Attr.Style = WS_POPUP | WS_CAPTION | WS_BORDER | WS_VISIBLE;
       return std::unique_ptr<TWindow>(Placed(w, {200, 300, 480, 420}));
     },
     {3, 3, 277, 23}, {-245, 300, 35, 420}, {989, 300, 1269, 420}, {200, -3, 480, 117}, {200, 745, 480, 865}},
};

TEST(CaptionDrag, AFarDragLeavesEachKindOfWindowWhereItsFreeBarEndsByTheFigures) {
  struct Way {
    const char* name;
    TRect PinnedRow::*lands;
    // The pixel pressed (window coordinates, from the row's free bar) and where the pointer goes.
    std::function<TPoint(const TRect& bar)> press;
    std::function<TPoint(TPoint pressed)> to;
  };
  const Way ways[] = {
      {"past the left edge", &PinnedRow::left, [](const TRect& b) { return TPoint(b.right - 1, MidY(b)); },
       [](TPoint p) { return TPoint(-1, p.y); }},
      {"past the right edge", &PinnedRow::right, [](const TRect& b) { return TPoint(b.left, MidY(b)); },
       [](TPoint p) { return TPoint(1024, p.y); }},
      {"past the top edge", &PinnedRow::up, [](const TRect& b) { return TPoint(MidX(b), b.bottom - 1); },
       [](TPoint p) { return TPoint(p.x, -1); }},
      {"past the bottom edge", &PinnedRow::down, [](const TRect& b) { return TPoint(MidX(b), b.top); },
       [](TPoint p) { return TPoint(p.x, 768); }},
  };
  for (const PinnedRow& row : kPinnedRows)
    for (const Way& way : ways) {
      const std::string name = std::string(row.name) + ", " + way.name;
      TestDriver d;
      const std::unique_ptr<TWindow> w = row.make();
      ASSERT_TRUE(w->Create()) << name;
      d.Run(0);
      EXPECT_EQ(chrome::FreeCaptionRect(*w), row.freeBar) << name;
      const TPoint at = w->GetWindowRect().TopLeft();
      const TPoint press = at + way.press(row.freeBar);
      ASSERT_EQ(chrome::HitTest(*w, press), chrome::Hit::Caption) << name;
      ASSERT_EQ(WindowFromPoint(press), w.get()) << name;
      PostCaptionDrag(press, way.to(press));
      d.Run(0);
      EXPECT_EQ(w->GetWindowRect(), row.*way.lands) << name;
    }
}

// A press anywhere on the caption bar but its close box takes the window: the
// free bar, the minimise and maximise boxes (which do nothing) and the pixels
// beside the boxes; one on the close box does not, and let go off it closes
// nothing. The frame stands at 250, 150 (400 x 300), its boxes 6..20 down,
// the minimise box 344..360 across, the maximise box 360..376, the close box
// 378..394, the frame's inner edge at 396.
TEST(CaptionDrag, APressOnTheCaptionBarButItsCloseBoxTakesTheWindow) {
  struct Row {
    const char* name;
    TPoint pressed;  // window coordinates
    bool moves;
  };
  const Row rows[] = {
      {"the free bar", {200, 14}, true},
      {"the free bar's last pixel", {343, 14}, true},
      {"the minimise box", {352, 13}, true},
      {"the maximise box", {368, 13}, true},
      {"between the maximise and close boxes", {377, 13}, true},
      {"the close box", {386, 13}, false},
      {"right of the close box", {395, 13}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDriver d;
    TFrameWindow frame(nullptr, "城");
    Placed(&frame, {250, 150, 650, 450});
    ASSERT_TRUE(frame.Create());
    d.Run(0);
    const TPoint press = TPoint(250, 150) + row.pressed;
    PostCaptionDrag(press, press + TPoint(30, 20));
    d.Run(0);
    ASSERT_TRUE(frame.IsWindow()) << "closed";
    EXPECT_EQ(frame.GetWindowRect(), row.moves ? TRect(280, 170, 680, 470) : TRect(250, 150, 650, 450));
  }
}

// What may come while the left button holds a caption drag, the caption's
// close box or a window's scroll bar: a display that tells the buttons held
// with each move ends what the button held when it says the button is up,
// wherever it was let go; a right click, or a move from a producer that does
// not tell (the test driver, a script), changes nothing.
struct LetGoRow {
  const char* name;
  std::function<void(TPoint at)> post;
  bool stillHeld;
};

void PostMoveHeld(TPoint at, std::optional<uint8_t> held) {
  InputEvent e{InputEvent::MouseMove, at};
  e.held = held;
  PostInput(e);
}

const LetGoRow kLetGoRows[] = {
    {"a move with the left button held", [](TPoint at) { PostMoveHeld(at, InputEvent::kLeftHeld); }, true},
    {"a move with both buttons held",
     [](TPoint at) { PostMoveHeld(at, InputEvent::kLeftHeld | InputEvent::kRightHeld); }, true},
    {"a move that does not tell the buttons", [](TPoint at) { PostMoveHeld(at, std::nullopt); }, true},
    {"a right click",
     [](TPoint at) {
       PostInput({InputEvent::RButtonDown, at});
       PostInput({InputEvent::RButtonUp, at});
     },
     true},
    {"a move with no button held", [](TPoint at) { PostMoveHeld(at, 0); }, false},
    {"a move with only the right button held", [](TPoint at) { PostMoveHeld(at, InputEvent::kRightHeld); }, false},
};

TEST(CaptionDrag, WhatTheLeftButtonHoldsLetsGoWhenTheDisplaySaysTheButtonIsUp) {
  for (const LetGoRow& row : kLetGoRows) {
    SCOPED_TRACE(row.name);
    {
      // A caption drag: it follows a later move while it lasts, else the window stays.
      TestDriver d;
      TFloatingFrame palette(nullptr, "メッセージ");
      palette.Attr.X = 300, palette.Attr.Y = 200, palette.Attr.W = 240, palette.Attr.H = 120;
      palette.Create();
      const TPoint press = drag::Middle(drag::CaptionBar(palette)) - TPoint(40, 0);
      const TPoint start = palette.GetWindowRect().TopLeft();
      PostInput({InputEvent::MouseMove, press});
      PostInput({InputEvent::LButtonDown, press});
      row.post(press + TPoint(5, 5));
      d.Run(0);
      EXPECT_EQ(IsKeyDown(1), row.stillHeld) << "the left button";
      PostInput({InputEvent::MouseMove, press + TPoint(20, 30)});
      d.Run(0);
      EXPECT_EQ(palette.GetWindowRect().TopLeft(), start + (row.stillHeld ? TPoint(20, 30) : TPoint())) << "the drag";
      PostInput({InputEvent::LButtonUp, press + TPoint(20, 30)});
      d.Run(0);
      // Taken again, it moves as any window dragged.
      const TPoint before = palette.GetWindowRect().TopLeft();
      EXPECT_TRUE(d.Drag(palette, {-10, 15}));
      EXPECT_EQ(palette.GetWindowRect().TopLeft(), before + TPoint(-10, 15)) << "taken again";
    }
    {
      // The close box: let go on it, it closes the window while it is still held.
      TestDriver d;
      Log log;
      Probe w(log, "w", {300, 200, 500, 300}, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
      w.Create();
      const TPoint box = drag::Middle(chrome::CloseBoxRect(w).OffsetBy(300, 200));
      PostInput({InputEvent::MouseMove, box});
      PostInput({InputEvent::LButtonDown, box});
      row.post(box);
      PostInput({InputEvent::LButtonUp, box});
      d.Run(0);
      EXPECT_EQ(std::count(log.begin(), log.end(), "w:close"), row.stillHeld ? 1 : 0) << "the close box";
      EXPECT_EQ(w.IsWindow(), !row.stillHeld) << "the close box";
    }
    {
      // The down arrow of a window's own scroll bar: it repeats while held.
      TestDriver d;
      Log log;
      struct Map : Probe {
        using Probe::Probe;
        int linesDown = 0;
        void EvVScroll(UINT code, UINT, HWND) override { linesDown += code == SB_LINEDOWN; }
      } w(log, "map", {0, 0, 300, 200}, nullptr, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
      w.Create();
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMin = 0, si.nMax = 999, si.nPage = 100, si.nPos = 0;
      w.SetScrollInfo(SB_VERT, si);
      const TPoint arrow{292, 192};
      PostInput({InputEvent::MouseMove, arrow});
      PostInput({InputEvent::LButtonDown, arrow});
      row.post(arrow);
      d.Run(0);
      const int lines = w.linesDown;
      d.Advance(2000);
      EXPECT_EQ(w.linesDown > lines, row.stillHeld) << "the scroll bar";
      PostInput({InputEvent::LButtonUp, arrow});
      d.Run(0);
    }
  }
}

}  // namespace
