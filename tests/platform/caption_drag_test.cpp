// A window dragged by its caption goes where the mouse takes it, but never so
// far that its caption bar leaves the screen: the whole height of the bar and
// at least 32 pixels of its width stay there, however far past an edge the
// pointer goes, so the window can always be taken by its caption again.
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

TRect WholeScreen() { return {TPoint(0, 0), ScreenSize()}; }

// A point of the caption bar on the screen that nothing covers, where a player
// can take the window by its caption.
std::optional<TPoint> CaptionPointOnScreen(const TWindow& w) {
  for (const TRect& part : ShownParts(w, drag::CaptionBar(w) & WholeScreen()))
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        if (chrome::HitTest(w, {x, y}) == chrome::Hit::Caption) return TPoint{x, y};
  return std::nullopt;
}

// Which of the caption bar's outermost pixels the drag presses.
enum class Edge { Near, Middle, Far };
int Pick(Edge e, int first, int last) { return e == Edge::Near ? first : e == Edge::Far ? last : (first + last) / 2; }

// A drag: the button pressed on a pixel of the caption bar (its first or last
// column and row), the pointer taken to a screen point (past an edge, or not).
struct DragRow {
  const char* name;
  Edge column, row;
  // Where the pointer goes, from the screen's size.
  std::function<TPoint(TSize screen)> to;
  int pushedX, pushedY;  // past the left (-1) or right (+1) edge, the top (-1) or bottom (+1); 0: not
};

const DragRow kDragRows[] = {
    {"past the left edge", Edge::Far, Edge::Middle, [](TSize) { return TPoint(-1, 300); }, -1, 0},
    {"past the right edge", Edge::Near, Edge::Middle, [](TSize s) { return TPoint(s.cx, 300); }, 1, 0},
    {"past the top edge", Edge::Middle, Edge::Far, [](TSize) { return TPoint(400, -1); }, 0, -1},
    {"past the bottom edge", Edge::Middle, Edge::Near, [](TSize s) { return TPoint(400, s.cy); }, 0, 1},
    {"past the top-left corner", Edge::Far, Edge::Far, [](TSize) { return TPoint(-1, -1); }, -1, -1},
    {"past the top-right corner", Edge::Near, Edge::Far, [](TSize s) { return TPoint(s.cx, -1); }, 1, -1},
    {"past the bottom-left corner", Edge::Far, Edge::Near, [](TSize s) { return TPoint(-1, s.cy); }, -1, 1},
    {"past the bottom-right corner", Edge::Near, Edge::Near, [](TSize s) { return TPoint(s.cx, s.cy); }, 1, 1},
    {"far past the top-left", Edge::Far, Edge::Far, [](TSize) { return TPoint(-5000, -5000); }, -1, -1},
    {"far past the bottom-right", Edge::Near, Edge::Near, [](TSize) { return TPoint(9000, 9000); }, 1, 1},
    // Within the bounds the drag is exact, the body hanging off the screen.
    {"the body off the bottom", Edge::Middle, Edge::Near, [](TSize s) { return TPoint(500, s.cy - 40); }, 0, 0},
    {"the body off the left, the caption's last 32 pixels shown", Edge::Far, Edge::Middle,
     [](TSize) { return TPoint(31, 200); }, 0, 0},
    {"the body off the right, the caption's first 32 pixels shown", Edge::Near, Edge::Middle,
     [](TSize s) { return TPoint(s.cx - 32, 200); }, 0, 0},
    {"the bar's last row on the screen's", Edge::Middle, Edge::Far, [](TSize s) { return TPoint(500, s.cy - 1); }, 0,
     0},
};

// The captioned windows of the kit, each made at a place on the screen. A kind
// without a maker is a question box, dragged inside its own modal loop.
struct DragKind {
  const char* name;
  std::function<std::unique_ptr<TWindow>()> make;
};

const DialogControl kDragDialogControls[] = {{2, DialogControlKind::Button, "ｷｬﾝｾﾙ", 0, 4, 40, 48, 12}};
const DialogTemplate kDragDialog{"部隊", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "FixedSys", 8, 150, 100,
                                 120, 60, kDragDialogControls};
constexpr int kDragDialogId = 9701;

template <class W>
std::unique_ptr<TWindow> Placed(std::unique_ptr<W> w, TRect r) {
  w->Attr.X = r.left, w->Attr.Y = r.top, w->Attr.W = r.Width(), w->Attr.H = r.Height();
  return w;
}

const DragKind kDragKinds[] = {
    {"a floating palette (small caption)",
     [] { return Placed(std::make_unique<TFloatingFrame>(nullptr, "メッセージ"), {300, 200, 540, 320}); }},
    {"a frame (normal caption)",
     [] { return Placed(std::make_unique<TFrameWindow>(nullptr, "城"), {250, 150, 650, 450}); }},
    {"a dialog from a template",
     [] {
       RegisterDialogResource(kDragDialogId, kDragDialog);
       return std::unique_ptr<TWindow>(std::make_unique<TDialog>(nullptr, kDragDialogId));
     }},
    {"an MDI frame", [] {
       auto* client = new TMDIClient;
       return Placed(std::make_unique<TDecoratedMDIFrame>("本陣", 0, *client), {100, 100, 700, 500});
     }},
    {"a question box", nullptr},
};

using DragStep = std::function<void(TWindow& w)>;

// Runs the steps on a window of the kind, the pump run after each: from the
// test for the windows it makes, inside its modal loop for a question box.
void RunDragSteps(TestDriver& d, const DragKind& kind, const std::vector<DragStep>& steps) {
  if (kind.make) {
    const std::unique_ptr<TWindow> w = kind.make();
    ASSERT_TRUE(w->Create());
    for (const DragStep& s : steps) {
      s(*w);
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

// The mouse onto a point, the button down, the mouse to another, the button up.
void PostCaptionDrag(TPoint from, TPoint to) {
  PostInput({InputEvent::MouseMove, from});
  PostInput({InputEvent::LButtonDown, from});
  PostInput({InputEvent::MouseMove, to});
  PostInput({InputEvent::LButtonUp, to});
}

// The pixel of w's caption bar a row presses, on the screen.
TPoint PressedPixel(const TWindow& w, const DragRow& row) {
  const TRect bar = drag::CaptionBar(w);
  return {Pick(row.column, bar.left, bar.right - 1), Pick(row.row, bar.top, bar.bottom - 1)};
}

// Checks the window after a row's drag: the whole bar height and at least 32
// pixels of its width on the screen; moved in only across the edges pushed
// past, and no further than that needs; exact elsewhere.
void ExpectCaptionKept(const TWindow& w, const DragRow& row, TPoint asked, const std::string& name) {
  const TSize screen = ScreenSize();
  const TRect bar = drag::CaptionBar(w), shown = bar & WholeScreen();
  const TPoint at = w.GetWindowRect().TopLeft();
  EXPECT_EQ(shown.Height(), bar.Height()) << name;
  EXPECT_GE(shown.Width(), 32) << name;
  switch (row.pushedX) {
    case -1: EXPECT_EQ(bar.right, 32) << name; break;
    case 1: EXPECT_EQ(bar.left, screen.cx - 32) << name; break;
    default: EXPECT_EQ(at.x, asked.x) << name;
  }
  switch (row.pushedY) {
    case -1: EXPECT_EQ(bar.top, 0) << name; break;
    case 1: EXPECT_EQ(bar.bottom, screen.cy) << name; break;
    default: EXPECT_EQ(at.y, asked.y) << name;
  }
}

// Takes the window again by a point of its caption on the screen, to bring it
// back to the middle of the screen; returns where it is to land.
TPoint TakeAgainToTheMiddle(const TWindow& w, const std::string& name) {
  const TRect r = w.GetWindowRect();
  const TSize screen = ScreenSize();
  const TPoint middle{(screen.cx - r.Width()) / 2, (screen.cy - r.Height()) / 2};
  const std::optional<TPoint> at = CaptionPointOnScreen(w);
  EXPECT_TRUE(at) << name << ": no caption to take";
  if (at) PostCaptionDrag(*at, *at + (middle - r.TopLeft()));
  return middle;
}

TEST(CaptionDrag, EveryCaptionedWindowKeepsItsCaptionOnTheScreenPastEachEdge) {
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
                        const TPoint to = row.to(screen);
                        asked = w.GetWindowRect().TopLeft() + (to - press);
                        PostCaptionDrag(press, to);
                      },
                      [&](TWindow& w) {
                        ExpectCaptionKept(w, row, asked, name);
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
