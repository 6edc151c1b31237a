// The mouse of the SDL window as the kit sees it: SDL's pointer, which goes one
// pixel past each edge of the screen while a button is held, drags a window by
// its caption no further than keeps the caption on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "platform/frame.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_event_queue.h"
#include "platform/window_probe.h"
#include "support/window_drag.h"

namespace {

// The SDL window on SDL's dummy display, its events translated into the input
// of the kit, which runs on the test driver's machine.
class SdlMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!display_.Open(ScreenSize(), "orvane")) GTEST_SKIP() << "no SDL display: " << display_.Error();
    display_.Poll();  // the window's own first events
  }
  // The display's next events taken and translated, then the kit's turn.
  void Deliver() {
    display_.Poll();
    d_.Run(0);
  }
  void Button(bool down, TPoint at, bool right = false) {
    sdlqueue::PushButton(at, down, right);
    Deliver();
  }
  void Motion(TPoint to, bool leftHeld, bool rightHeld = false) {
    sdlqueue::PushMotion(to, leftHeld, rightHeld);
    Deliver();
  }

  TestDriver d_;
  SdlBackend display_;
};

TEST_F(SdlMouse, AWindowDraggedPastAnEdgeKeepsItsCaptionOnTheScreen) {
  struct Row {
    const char* name;
    bool lastColumn, lastRow;  // the caption bar's pixel pressed
    TPoint to;                 // where SDL's pointer goes in the window
    TPoint seen;               // where the kit sees it
  };
  const Row rows[] = {
      {"past the left edge", true, false, {-300, 250}, {-1, 250}},
      {"past the right edge", false, false, {5000, 250}, {1024, 250}},
      {"past the top edge", false, true, {400, -300}, {400, -1}},
      {"past the bottom edge", false, false, {400, 5000}, {400, 768}},
      {"past the top-left corner", true, true, {-300, -300}, {-1, -1}},
      {"past the bottom-right corner", false, false, {5000, 5000}, {1024, 768}},
  };
  for (const Row& row : rows) {
    TFloatingFrame palette(nullptr, "メッセージ");
    palette.Attr.X = 300, palette.Attr.Y = 200, palette.Attr.W = 240, palette.Attr.H = 120;
    ASSERT_TRUE(palette.Create());
    const TRect bar = drag::CaptionBar(palette);
    const TPoint press{row.lastColumn ? bar.right - 1 : bar.left, row.lastRow ? bar.bottom - 1 : bar.top};
    Motion(press, false);
    Button(true, press);
    Motion(row.to, true);
    EXPECT_EQ(GetCursorPos(), row.seen) << row.name;
    Button(false, row.to);
    const TRect kept = drag::CaptionBar(palette);
    const TRect shown = kept & TRect(TPoint(0, 0), ScreenSize());
    EXPECT_EQ(shown.Height(), kept.Height()) << row.name;
    EXPECT_GE(shown.Width(), 32) << row.name;
    // Taken again by the first pixel of its caption that shows, it comes a pixel back in.
    const TPoint again{shown.left, shown.top};
    const TPoint in{shown.left < 512 ? 1 : -1, shown.top < 384 ? 1 : -1};
    const TPoint before = palette.GetWindowRect().TopLeft();
    Motion(again, false);
    Button(true, again);
    Motion(again + in, true);
    Button(false, again + in);
    EXPECT_EQ(palette.GetWindowRect().TopLeft(), before + in) << row.name << ": taken again";
  }
}

// A sheet of an MDI frame (a map with its minimise and close boxes) dragged
// by SDL's pointer past the edges of the frame's client, which lies inside the
// screen: the whole height of its caption bar and 32 pixels of the bar beside
// its boxes stay in the client; taken again by what shows of its caption, it
// comes back where it stood.
TEST_F(SdlMouse, ASheetDraggedPastItsClientsEdgesKeepsItsCaptionInTheClient) {
  struct Row {
    const char* name;
    int pushedX, pushedY;  // past the left (-1) or right (+1) edge, the top (-1) or bottom (+1); 0: not
  };
  const Row rows[] = {
      {"past the left edge", -1, 0},          {"past the right edge", 1, 0},
      {"past the top edge", 0, -1},           {"past the bottom edge", 0, 1},
      {"past the top-left corner", -1, -1},   {"past the top-right corner", 1, -1},
      {"past the bottom-left corner", -1, 1}, {"past the bottom-right corner", 1, 1},
  };
  auto* client = new TMDIClient;
  TDecoratedMDIFrame frame("本陣", 0, *client);
  frame.Attr.X = 60, frame.Attr.Y = 40, frame.Attr.W = 680, frame.Attr.H = 520;
  auto* sheet = new TMDIChild(*client, "全国地図");
  sheet->Attr.X = 120, sheet->Attr.Y = 90, sheet->Attr.W = 300, sheet->Attr.H = 200;
  sheet->Attr.Style &= ~WS_MAXIMIZEBOX;
  ASSERT_TRUE(frame.Create());
  Deliver();
  ASSERT_TRUE(sheet->IsWindowVisible());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TPoint start = sheet->GetWindowRect().TopLeft();
    // Pressed on the free bar's pixel furthest from the edges pushed past, the
    // pointer as far past them as SDL takes it.
    const TRect bar = drag::FreeBar(*sheet);
    const TPoint press{row.pushedX < 0 ? bar.right - 1 : bar.left, row.pushedY < 0 ? bar.bottom - 1 : bar.top};
    const TPoint to{row.pushedX < 0 ? -300 : row.pushedX > 0 ? 5000 : press.x,
                    row.pushedY < 0 ? -300 : row.pushedY > 0 ? 5000 : press.y};
    Motion(press, false);
    Button(true, press);
    Motion(to, true);
    Button(false, to);
    // Along an axis not pushed past, it stays where it stood.
    drag::ExpectCaptionKept(*sheet, row.pushedX, row.pushedY, start);
    // Taken again by the middle of what shows of its free caption, back where it stood.
    const std::optional<TPoint> again = drag::CaptionPointShown(*sheet);
    ASSERT_TRUE(again) << "no caption to take";
    const TPoint back = *again + (start - sheet->GetWindowRect().TopLeft());
    Motion(*again, false);
    Button(true, *again);
    Motion(back, true);
    Button(false, back);
    EXPECT_EQ(sheet->GetWindowRect().TopLeft(), start) << "taken again";
  }
}

// A drag ends once SDL says its button is up, whether or not the window saw
// the release: a motion with the left button up, or the window back from the
// desktop (its focus regained, restored from its icon) with the button let go
// meanwhile. A right click in the middle changes nothing.
TEST_F(SdlMouse, ADragEndsOnceSdlSaysItsButtonIsUp) {
  struct Row {
    const char* name;
    std::function<void(TPoint at)> happens;
    bool stillHeld;
  };
  const Row rows[] = {
      {"a motion with the left button held", [](TPoint at) { sdlqueue::PushMotion(at, true, false); }, true},
      {"a right click",
       [](TPoint at) {
         sdlqueue::PushButton(at, true, true);
         sdlqueue::PushButton(at, false, true);
       },
       true},
      {"a motion with no button held", [](TPoint at) { sdlqueue::PushMotion(at, false, false); }, false},
      {"a motion with only the right button held", [](TPoint at) { sdlqueue::PushMotion(at, false, true); }, false},
      {"the focus regained, the button let go meanwhile",
       [](TPoint) { sdlqueue::PushWindowReturn(sdlqueue::Return::FocusGained); }, false},
      {"restored from its icon, the button let go meanwhile",
       [](TPoint) { sdlqueue::PushWindowReturn(sdlqueue::Return::Restored); }, false},
  };
  for (const Row& row : rows) {
    TFloatingFrame palette(nullptr, "メッセージ");
    palette.Attr.X = 300, palette.Attr.Y = 200, palette.Attr.W = 240, palette.Attr.H = 120;
    ASSERT_TRUE(palette.Create());
    const TPoint press{drag::CaptionBar(palette).left + 10, drag::CaptionBar(palette).top + 2};
    const TPoint start = palette.GetWindowRect().TopLeft();
    Motion(press, false);
    Button(true, press);
    row.happens(press);
    Deliver();
    EXPECT_EQ(IsKeyDown(1), row.stillHeld) << row.name;
    // A later motion that says the button is held (SDL's record of a release it
    // never saw) moves the window only while the drag lasts.
    Motion(press + TPoint(20, 30), true);
    EXPECT_EQ(palette.GetWindowRect().TopLeft(), start + (row.stillHeld ? TPoint(20, 30) : TPoint())) << row.name;
    Button(false, press + TPoint(20, 30));
  }
}

// A window that writes down the presses and releases reaching it, and keeps
// the buttons its last mouse move said were held.
struct Target : Probe {
  explicit Target(Log& log) : Probe(log, "target", {600, 400, 900, 600}) {}
  UINT moveKeys = 0;
  void EvMouseMove(UINT keys, const TPoint&) override { moveKeys = keys; }
  void EvRButtonDown(UINT, const TPoint& p) override {
    Note("right down " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
};

// A button let go where the window did not see it (minimised, or in the
// background) is up once SDL says so, and the player's next click acts as any
// other: SDL, whose record still holds a button let go while the window was
// away, drops that click's press and passes on only its release. The left
// button holds a caption drag, the right one was pressed on a window.
TEST_F(SdlMouse, AButtonLetGoUnseenIsUpAndTheNextClickActs) {
  struct Row {
    const char* name;
    std::function<void(TPoint pressed, TPoint target, bool right)> happens;
    bool stillHeld;
    bool pressDropped;  // SDL's record keeps the button down and drops its next press
  };
  const Row rows[] = {
      {"a motion with the button held",
       [](TPoint pressed, TPoint, bool right) { sdlqueue::PushMotion(pressed, !right, right); }, true, false},
      {"a motion with no button held",
       [](TPoint pressed, TPoint, bool) { sdlqueue::PushMotion(pressed, false, false); }, false, false},
      {"the focus regained, the button let go meanwhile",
       [](TPoint, TPoint, bool) { sdlqueue::PushWindowReturn(sdlqueue::Return::FocusGained); }, false, true},
      {"restored from its icon, the button let go meanwhile",
       [](TPoint, TPoint, bool) { sdlqueue::PushWindowReturn(sdlqueue::Return::Restored); }, false, true},
      {"restored from its icon, SDL's release of the button coming after",
       [](TPoint, TPoint target, bool right) {
         sdlqueue::PushWindowReturn(sdlqueue::Return::Restored);
         sdlqueue::PushButton(target, false, right);
       },
       false, false},
  };
  for (const bool right : {false, true})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(right ? "the right button, " : "a caption drag, ") + row.name);
      Log log;
      Target target(log);
      target.Create();
      TFloatingFrame palette(nullptr, "メッセージ");
      palette.Attr.X = 300, palette.Attr.Y = 200, palette.Attr.W = 240, palette.Attr.H = 120;
      ASSERT_TRUE(palette.Create());
      const TPoint at = drag::Middle(target.GetWindowRect());
      const TPoint caption = drag::CaptionBar(palette).TopLeft() + TPoint(10, 2);
      const TPoint pressed = right ? at : caption;
      Motion(pressed, false);
      Button(true, pressed, right);
      const size_t before = log.size();
      row.happens(pressed, at, right);
      Deliver();
      EXPECT_EQ(IsKeyDown(right ? 2 : 1), row.stillHeld) << "held";
      if (right) {
        // A later move tells the window the button is held only while the kit
        // holds it, whatever SDL's motion says from its record.
        Motion(at, false, row.stillHeld || row.pressDropped);
        EXPECT_EQ((target.moveKeys & MK_RBUTTON) != 0, row.stillHeld) << "a move's keys";
      }
      if (row.stillHeld) Button(false, pressed, right);
      Motion(at, !right && row.pressDropped, right && row.pressDropped);
      if (!row.pressDropped) Button(true, at, right);
      Button(false, at, right);
      const Log after(log.begin() + long(before), log.end());
      const std::string press = right ? "target:right down 150,100" : "target:down 150,100";
      EXPECT_EQ(std::count(after.begin(), after.end(), press), 1) << ::testing::PrintToString(after);
      if (!right) {
        const auto down = std::find(after.begin(), after.end(), press);
        EXPECT_TRUE(std::find(down, after.end(), "target:up 150,100") != after.end()) << "released";
      }
      // Taken again, the palette moves as any window dragged.
      const TPoint start = palette.GetWindowRect().TopLeft();
      Motion(caption, false);
      Button(true, caption);
      Motion(caption + TPoint(20, 30), true);
      Button(false, caption + TPoint(20, 30));
      EXPECT_EQ(palette.GetWindowRect().TopLeft(), start + TPoint(20, 30)) << "taken again";
    }
}

// The press SDL drops (its record still holding a button let go unseen) is
// given back where the pointer was as the button went down, at the first
// motion that finds the pointer's button down, before the window sees the
// pointer move on; a motion with the pointer's button up gives nothing. The
// pointer's buttons as the desktop tells them, which SDL's dummy display
// cannot, stand in from the test. Where SDL's release of the button let go
// comes after the window is back, SDL's record has it up and SDL passes the
// next press on itself: none is given.
TEST_F(SdlMouse, APressSdlDroppedIsGivenBackWhereTheButtonWentDown) {
  struct Row {
    const char* name;
    sdlqueue::Return how;
    bool releaseQueued;  // SDL's release of the button let go comes after the window's return
  };
  const Row rows[] = {
      {"the focus regained", sdlqueue::Return::FocusGained, false},
      {"restored from its icon", sdlqueue::Return::Restored, false},
      {"the focus regained, SDL's release coming after", sdlqueue::Return::FocusGained, true},
      {"restored from its icon, SDL's release coming after", sdlqueue::Return::Restored, true},
  };
  for (const bool right : {false, true})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(right ? "the right button, " : "the left button, ") + row.name);
      const uint8_t button = right ? InputEvent::kRightHeld : InputEvent::kLeftHeld;
      Log log;
      Target target(log);
      target.Create();
      const TPoint first{750, 500};  // the target's 150,100
      const TPoint at{720, 480};     // the target's 120,80
      const TPoint on{790, 530};     // the target's 190,130
      const std::string pressedAt = right ? "target:right down 120,80" : "target:down 120,80";
      // Pressed on the target; let go while the window is away from the desktop.
      Motion(first, false);
      display_.SetPointerButtonsForTest(button);
      Button(true, first, right);
      log.clear();  // from here on, what the mouse gives the target
      display_.SetPointerButtonsForTest(0);
      sdlqueue::PushWindowReturn(row.how);
      if (row.releaseQueued) sdlqueue::PushButton(first, false, right);
      Deliver();
      ASSERT_FALSE(IsKeyDown(right ? 2 : 1)) << "held";
      const Log released = !right && row.releaseQueued ? Log{"target:up 150,100"} : Log{};
      EXPECT_EQ(log, released) << "the window back";
      log.clear();
      const bool recordHeld = !row.releaseQueued;  // what SDL's motions say of the button
      // Moved over the target with the button up: no press.
      Motion(at, !right && recordHeld, right && recordHeld);
      EXPECT_EQ(log, Log{}) << "a motion with the button up";
      // Pressed there (SDL passing the press on only when its record has the button
      // up) and moved on with it down.
      display_.SetPointerButtonsForTest(button);
      if (row.releaseQueued) Button(true, at, right);
      Motion(on, !right, right);
      EXPECT_EQ(log, Log{pressedAt}) << "a motion with the button down";
      display_.SetPointerButtonsForTest(0);
      Button(false, on, right);
      const Log pressAndRelease = right ? Log{pressedAt} : Log{pressedAt, "target:up 190,130"};
      EXPECT_EQ(log, pressAndRelease) << "let go";
    }
}

}  // namespace
