// Where the kit shows a window the program places: a top-level one where it
// was asked when the whole of it fits on the screen, else moved in by the least
// amount, however it came to be shown there (made visible, shown after being
// made hidden, moved while shown); a child with a caption the same way inside
// its parent's client area; other children where they are put.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/msgbox.h"
#include "platform/tooltip.h"
#include "platform/window_system.h"
#include "window_probe.h"

namespace {

// A popup that notes the client origins its moves report, and lets a test
// have its say in a move about to happen.
class PlacedWindow : public TWindow {
 public:
  PlacedWindow(TRect r, uint32_t style, TWindow* parent = nullptr) : TWindow(parent, "placed") {
    Attr.Style = style;
    Attr.X = r.left, Attr.Y = r.top, Attr.W = r.Width(), Attr.H = r.Height();
  }
  std::function<void(WINDOWPOS&)> onPosChanging;
  std::vector<TPoint> moves;
  void EvMove(const TPoint& p) override { moves.push_back(p); }
  void EvWindowPosChanging(WINDOWPOS& p) override {
    if (onPosChanging) onPosChanging(p);
  }
};

struct PlaceRow {
  const char* name;
  TSize screen;
  TRect asked;
  TPoint at;  // where its top-left corner lands
};

const PlaceRow kPlaceRows[] = {
    // Fits: exactly where asked, to the pixel, the screen's edges included.
    {"inside", {1024, 768}, {100, 50, 400, 250}, {100, 50}},
    {"at the top-left corner", {1024, 768}, {0, 0, 300, 200}, {0, 0}},
    {"touching the right and bottom edges", {1024, 768}, {724, 568, 1024, 768}, {724, 568}},
    {"the whole screen", {1024, 768}, {0, 0, 1024, 768}, {0, 0}},
    // Off one edge: moved in across that edge only, just far enough.
    {"off the left", {1024, 768}, {-30, 100, 270, 300}, {0, 100}},
    {"off the right", {1024, 768}, {800, 100, 1100, 300}, {724, 100}},
    {"off the top", {1024, 768}, {100, -5, 400, 195}, {100, 0}},
    {"off the bottom", {1024, 768}, {100, 700, 400, 900}, {100, 568}},
    {"a command window below the last row", {1024, 768}, {400, 740, 560, 800}, {400, 708}},
    // Off a corner: moved in across both edges.
    {"off the top-left", {1024, 768}, {-10, -10, 290, 190}, {0, 0}},
    {"off the top-right", {1024, 768}, {900, -20, 1200, 180}, {724, 0}},
    {"off the bottom-left", {1024, 768}, {-50, 700, 250, 900}, {0, 568}},
    {"off the bottom-right", {1024, 768}, {900, 700, 1200, 900}, {724, 568}},
    {"far off", {1024, 768}, {-5000, 9000, -4700, 9200}, {0, 568}},
    // Larger than the screen: its top-left corner on the screen's.
    {"larger, off the top-left", {1024, 768}, {-40, -30, 1060, 770}, {0, 0}},
    {"larger, on the screen", {1024, 768}, {10, 20, 1110, 820}, {0, 0}},
    {"wider only", {1024, 768}, {-40, 100, 1060, 300}, {0, 100}},
    {"taller only, off the bottom", {1024, 768}, {500, 50, 700, 950}, {500, 0}},
    // Another screen size: its own edges.
    {"800x600: fits at the corner", {800, 600}, {600, 450, 800, 600}, {600, 450}},
    {"800x600: off the bottom-right", {800, 600}, {700, 500, 900, 650}, {600, 450}},
    {"640x480: inside, off a 1024x768 one's too", {640, 480}, {100, 100, 400, 300}, {100, 100}},
    {"640x480: off the right", {640, 480}, {500, 100, 800, 300}, {340, 100}},
};

// The ways a top-level window comes to be shown at a place the program asks.
struct ShowWay {
  const char* name;
  uint32_t style;    // besides WS_VISIBLE
  bool owned;        // an owned popup (of a window in the middle of the screen)
  bool madeVisible;  // made with WS_VISIBLE
  bool madeAsked;    // made at the place asked, else at another and moved there
  // Brings w to the place asked and shows it.
  std::function<void(PlacedWindow& w, const TRect& asked)> show;
};

const ShowWay kShowWays[] = {
    {"made visible", WS_POPUP | WS_CAPTION, false, true, true, [](PlacedWindow&, const TRect&) {}},
    {"an owned palette made visible", WS_POPUP | WS_CAPTION, true, true, true, [](PlacedWindow&, const TRect&) {}},
    {"made hidden, then shown", WS_POPUP | WS_BORDER, false, false, true,
     [](PlacedWindow& w, const TRect& asked) {
       // While hidden it keeps the place it was asked for.
       EXPECT_EQ(w.GetWindowRect(), asked);
       w.ShowWindow(SW_SHOW);
     }},
    {"made hidden, moved, then shown by SetWindowPos", WS_POPUP, true, false, false,
     [](PlacedWindow& w, const TRect& asked) {
       w.MoveWindow(asked);
       EXPECT_EQ(w.GetWindowRect(), asked);
       w.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
     }},
    {"moved while shown", WS_POPUP | WS_CAPTION, false, true, false,
     [](PlacedWindow& w, const TRect& asked) { w.MoveWindow(asked); }},
    {"moved and sized by SetWindowPos while shown", WS_POPUP | WS_CAPTION, true, true, false,
     [](PlacedWindow& w, const TRect& asked) {
       w.SetWindowPos(0, asked.left, asked.top, asked.Width(), asked.Height(), SWP_NOZORDER);
     }},
};

TEST(WindowPlace, ATopLevelWindowShowsWhereAskedWhenItFitsElseMovedInByTheLeast) {
  for (const ShowWay& way : kShowWays)
    for (const PlaceRow& row : kPlaceRows) {
      const std::string name = std::string(way.name) + ", " + row.name;
      TestDriver d(row.screen);
      Log log;
      Probe owner(log, "owner", {200, 150, 400, 300}, nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE);
      owner.Create();
      const TRect made = way.madeAsked ? row.asked : TRect(50, 40, 60, 50);
      PlacedWindow w(made, way.style | (way.madeVisible ? WS_VISIBLE : 0), way.owned ? &owner : nullptr);
      ASSERT_TRUE(w.Create()) << name;
      way.show(w, row.asked);
      ASSERT_TRUE(w.IsWindowVisible()) << name;
      const TRect expected(row.at, row.asked.Size());
      EXPECT_EQ(w.GetWindowRect(), expected) << name;
      // Its moves report where it stands, and what is kept of it is that place.
      ASSERT_FALSE(w.moves.empty()) << name;
      EXPECT_EQ(w.moves.back(), w.MapToScreen({0, 0})) << name;
      EXPECT_EQ(TPoint(w.Attr.X, w.Attr.Y), row.at) << name;
      EXPECT_EQ(WindowFromPoint(row.at), &w) << name;
    }
}

// A move the window's own handler changes is kept on the screen as it comes
// out of the handler; within the screen, the handler's word stands.
TEST(WindowPlace, AWindowsOwnSayInItsMoveComesFirst) {
  struct Row {
    const char* name;
    TPoint handlerPuts;
    TPoint at;
  };
  const Row rows[] = {
      {"on the screen", {300, 200}, {300, 200}},
      {"off the bottom-right", {900, 700}, {824, 668}},
      {"off the top-left", {-20, -1}, {0, 0}},
  };
  for (const Row& r : rows) {
    TestDriver d;
    PlacedWindow w({10, 10, 210, 110}, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    w.Create();
    w.onPosChanging = [&](WINDOWPOS& p) { p.x = r.handlerPuts.x, p.y = r.handlerPuts.y; };
    w.MoveWindow(50, 50, 200, 100);
    EXPECT_EQ(w.GetWindowRect(), TRect(r.at, TSize(200, 100))) << r.name;
  }
}

// The kit's own moves are the window's to change as the program's are: made
// off the screen, shown after being made hidden off it, or kept in a client
// that shrinks past it, a window is told where the kit is about to put it
// (its size fixed: SWP_NOSIZE) and goes where its handler answers; it is told
// nothing when the kit has no move to make. The handler here snaps the left
// edge to a 16 px grid and asks for 8 px more width, which only the program's
// own move takes.
TEST(WindowPlace, AWindowHasItsSayInTheMovesTheKitMakesForIt) {
  struct Row {
    const char* name;
    bool sheet;      // a captioned child of a frame standing at 0, 0 (900 x 700, its client 892 x 672)
    uint32_t style;
    TRect made;      // on the screen, or in the frame's client for a sheet
    std::function<void(TFrameWindow& frame, TWindow& w)> then;
    std::vector<std::string> told;  // each move it was told of: where, and whether its size is fixed
    TRect lands;     // as it holds it: on the screen, or in the frame's client
  };
  const uint32_t popup = WS_POPUP | WS_CAPTION, sheet = WS_CHILD | WS_CAPTION | WS_BORDER | WS_VISIBLE;
  auto nothing = [](TFrameWindow&, TWindow&) {};
  auto shown = [](TFrameWindow&, TWindow& w) { w.ShowWindow(SW_SHOW); };
  const Row rows[] = {
      {"made off the right edge", false, popup | WS_VISIBLE, {900, 100, 1100, 250}, nothing,
       {"824,100 200x150 size fixed"}, {816, 100, 1016, 250}},
      {"made on the screen: no move", false, popup | WS_VISIBLE, {100, 100, 300, 250}, nothing, {},
       {100, 100, 300, 250}},
      {"made hidden off the bottom-right, then shown", false, popup, {900, 700, 1100, 850}, shown,
       {"824,618 200x150 size fixed"}, {816, 618, 1016, 768}},
      {"made hidden on the screen, then shown: no move", false, popup, {100, 100, 300, 250}, shown, {},
       {100, 100, 300, 250}},
      // The sheet's free bar runs 3..237 of its width, 3..23 of its height.
      {"a sheet in a client that shrinks past it", true, sheet, {600, 500, 840, 640},
       [](TFrameWindow& frame, TWindow&) { frame.MoveWindow(0, 0, 400, 300); }, {"357,249 240x140 size fixed"},
       {352, 249, 592, 389}},
      {"a sheet in a client that shrinks and still holds it", true, sheet, {600, 500, 840, 640},
       [](TFrameWindow& frame, TWindow&) { frame.MoveWindow(0, 0, 860, 680); }, {}, {600, 500, 840, 640}},
      // For comparison: told of the place asked, its size free, then kept on the screen.
      {"the program's move off the right edge", false, popup | WS_VISIBLE, {100, 100, 300, 250},
       [](TFrameWindow&, TWindow& w) { w.MoveWindow(900, 100, 200, 150); }, {"900,100 200x150"},
       {816, 100, 1024, 250}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDriver d;
    TFrameWindow frame(nullptr, "frame");
    frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = 900, frame.Attr.H = 700;
    std::unique_ptr<PlacedWindow> alone;
    PlacedWindow* w = row.sheet ? new PlacedWindow(row.made, row.style, &frame) : new PlacedWindow(row.made, row.style);
    if (!row.sheet) alone.reset(w);
    std::vector<std::string> told;
    w->onPosChanging = [&told](WINDOWPOS& p) {
      told.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.cx) + "x" +
                     std::to_string(p.cy) + ((p.flags & SWP_NOSIZE) ? " size fixed" : ""));
      p.x -= p.x % 16;
      p.cx += 8;
    };
    ASSERT_TRUE(row.sheet ? frame.Create() : w->Create());
    row.then(frame, *w);
    EXPECT_EQ(told, row.told);
    EXPECT_EQ(TRect(TPoint(w->Attr.X, w->Attr.Y), TSize(w->Attr.W, w->Attr.H)), row.lands);
  }
}

// The ways the program puts a window at a place, as for a map sheet in the
// main window's client: made there, made hidden and shown, moved while shown,
// moved while hidden and then shown.
struct PutWay {
  const char* name;
  bool madeVisible;
  bool madeAsked;
  std::function<void(TWindow& w, const TRect& asked)> put;
};

const PutWay kPutWays[] = {
    {"made visible", true, true, [](TWindow&, const TRect&) {}},
    {"made hidden, then shown", false, true, [](TWindow& w, const TRect&) { w.ShowWindow(SW_SHOW); }},
    {"moved while shown", true, false, [](TWindow& w, const TRect& asked) { w.MoveWindow(asked); }},
    {"moved while hidden, then shown by SetWindowPos", false, false,
     [](TWindow& w, const TRect& asked) {
       w.MoveWindow(asked);
       w.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
     }},
};

// A child with a caption (an MDI sheet, any captioned child) that the program
// puts somewhere lies inside its parent's client area: exactly where asked when
// it fits, else moved in by the least amount; its place is read back in the
// parent's client coordinates. The place rows stand for client areas here.
TEST(WindowPlace, ACaptionedChildLiesInsideItsParentsClientWhereverTheProgramPutsIt) {
  for (const PutWay& way : kPutWays)
    for (const PlaceRow& row : kPlaceRows) {
      const std::string name = std::string(way.name) + ", " + row.name;
      TestDriver d({1280, 1024});
      TFrameWindow frame(nullptr, "frame");
      const TSize size = frame.WindowSizeForClient(row.screen);
      frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = size.cx, frame.Attr.H = size.cy;
      const TRect made = way.madeAsked ? row.asked : TRect(5, 5, 15, 15);
      auto* sheet = new PlacedWindow(made, WS_CHILD | WS_CAPTION | WS_BORDER | (way.madeVisible ? WS_VISIBLE : 0), &frame);
      ASSERT_TRUE(frame.Create()) << name;
      ASSERT_EQ(frame.GetClientRect().Size(), row.screen) << name;
      way.put(*sheet, row.asked);
      ASSERT_TRUE(sheet->IsWindowVisible()) << name;
      EXPECT_EQ(TRect(TPoint(sheet->Attr.X, sheet->Attr.Y), sheet->GetWindowRect().Size()),
                TRect(row.at, row.asked.Size()))
          << name;
      ASSERT_FALSE(sheet->moves.empty()) << name;
      EXPECT_EQ(sheet->moves.back(), row.at + sheet->ClientRectInWindow().TopLeft()) << name;
    }
}

// Where the kit keeps no rule, a window stands where it is put: a child
// without a caption off its parent's client area, a hidden window off the
// screen (until it is shown).
TEST(WindowPlace, ChildrenWithoutACaptionAndHiddenWindowsStayWhereTheyArePut) {
  TestDriver d;
  TFrameWindow frame(nullptr, "frame");
  frame.Attr.X = 700, frame.Attr.Y = 500, frame.Attr.W = 300, frame.Attr.H = 200;
  PlacedWindow* child = new PlacedWindow({250, 150, 450, 350}, WS_CHILD | WS_VISIBLE | WS_BORDER, &frame);
  frame.Create();
  const TPoint o = frame.MapToScreen({0, 0});
  EXPECT_EQ(child->GetWindowRect(), TRect(250, 150, 450, 350).OffsetBy(o.x, o.y));
  child->MoveWindow(-80, 400, 200, 200);
  EXPECT_EQ(child->GetWindowRect(), TRect(-80, 400, 120, 600).OffsetBy(o.x, o.y));

  PlacedWindow hidden({10, 10, 110, 60}, WS_POPUP);
  hidden.Create();
  hidden.MoveWindow(2000, -300, 100, 50);
  EXPECT_EQ(hidden.GetWindowRect(), TRect(2000, -300, 2100, -250));
  hidden.ShowWindow(SW_SHOWNA);
  EXPECT_EQ(hidden.GetWindowRect(), TRect(924, 0, 1024, 50));
}

// A window the player dragged partly past the edge of its area, hidden by the
// game and shown again without being moved, comes back where it stood (its
// caption kept); one the game moved while it was hidden is placed whole.
TEST(WindowPlace, AWindowShownAgainWhereItStoodStaysThereAndOneMovedWhileHiddenComesWhole) {
  for (const bool child : {false, true})
    for (const bool movedWhileHidden : {false, true}) {
      SCOPED_TRACE(std::string(child ? "a sheet in a frame" : "a palette") +
                   (movedWhileHidden ? ", moved while hidden" : ", shown again as it stood"));
      TestDriver d;
      TFrameWindow frame(nullptr, "frame");
      frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = 1024, frame.Attr.H = 768;
      auto* sheet = new PlacedWindow({100, 100, 400, 300}, WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_VISIBLE,
                                     &frame);
      TFloatingFrame palette(nullptr, "年度");
      palette.Attr.X = 100, palette.Attr.Y = 100, palette.Attr.W = 200, palette.Attr.H = 80;
      TWindow& w = child ? static_cast<TWindow&>(*sheet) : palette;
      ASSERT_TRUE(child ? frame.Create() : palette.Create());
      d.Run(0);
      // Dragged by its caption far past the bottom-right corner.
      const TRect r = w.GetWindowRect();
      const TPoint press{r.left + 10, r.top + 5};
      PostInput({InputEvent::MouseMove, press});
      PostInput({InputEvent::LButtonDown, press});
      PostInput({InputEvent::MouseMove, {3000, 3000}});
      PostInput({InputEvent::LButtonUp, {3000, 3000}});
      d.Run(0);
      const TRect parked = w.GetWindowRect();
      ASSERT_NE(parked, r);
      const TRect area = child ? TRect(frame.MapToScreen({0, 0}), frame.GetClientRect().Size())
                               : TRect(TPoint(0, 0), ScreenSize());
      ASSERT_FALSE(area.Contains(parked.BottomRight())) << "partly past the edge";
      w.ShowWindow(SW_HIDE);
      if (movedWhileHidden) w.MoveWindow(w.Attr.X, w.Attr.Y, w.Attr.W, w.Attr.H + 1);
      w.ShowWindow(SW_SHOW);
      const TRect shown = w.GetWindowRect();
      if (movedWhileHidden) {
        EXPECT_EQ(shown.BottomRight(), area.BottomRight());
      } else {
        EXPECT_EQ(shown, parked);
      }
    }
}

// A sheet whose parent's client area shrinks under it keeps its caption in it.
TEST(WindowPlace, ASheetKeepsItsCaptionInAClientThatShrinks) {
  TestDriver d;
  TFrameWindow frame(nullptr, "frame");
  frame.Attr.X = 0, frame.Attr.Y = 0, frame.Attr.W = 900, frame.Attr.H = 700;
  auto* sheet = new PlacedWindow({600, 500, 840, 640}, WS_CHILD | WS_CAPTION | WS_BORDER | WS_VISIBLE, &frame);
  frame.Create();
  ASSERT_EQ(TPoint(sheet->Attr.X, sheet->Attr.Y), TPoint(600, 500));
  frame.MoveWindow(0, 0, 400, 300);
  const TRect client = frame.GetClientRect(), bar = chrome::FreeCaptionRect(*sheet);
  EXPECT_EQ(sheet->Attr.X, client.right - 32 - bar.left);
  EXPECT_EQ(sheet->Attr.Y, client.bottom - bar.bottom);
}

// What the kit places itself, each on the screen already, stands as it did: a
// question box in the middle of the screen, a tooltip at the bottom-right
// corner above and left of the pointer.
TEST(WindowPlace, TheKitsOwnBoxesAndTipsStandWhereTheyPutThemselves) {
  TestDriver d;
  Log log;
  Probe owner(log, "owner", {824, 668, 1024, 768});
  auto* tip = new TTooltip(&owner);
  owner.Create();
  tip->SetDelayTime(TTDT_AUTOMATIC, 100);
  tip->AddTool(TToolInfo(owner.GetHandle(), TRect(0, 0, 200, 100), 1, "山城国　二条城"));
  const TPoint pointer{1020, 760};
  PostInput({InputEvent::MouseMove, pointer});
  d.Run(0);
  MSG move{owner.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(196, 92), GetTickCount(), pointer};
  tip->RelayEvent(move);
  d.Advance(150);
  ASSERT_TRUE(tip->IsWindowVisible());
  const TRect shown = tip->GetWindowRect();
  EXPECT_EQ(shown.right, 1024);
  EXPECT_EQ(shown.bottom, pointer.y - 2);

  TRect box;
  owner.onUser = [&] { owner.MessageBox("続けますか？", "質問", MB_YESNO); };
  owner.PostMessage(WM_USER);
  d.AnswerByInput();
  d.Then([&] {
    box = d.Find("質問")->GetWindowRect();
    d.Key("Return");
  });
  d.Run(0);
  EXPECT_EQ(box.left, 512 - box.Width() / 2);
  EXPECT_EQ(box.top, 384 - box.Height() / 2);
}

}  // namespace
