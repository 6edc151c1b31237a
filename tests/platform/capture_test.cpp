// Input routing: the capture takes every mouse event of the program; keys
// go to the focus window; Alt+F4 asks the main frame to close.
#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "window_probe.h"

namespace {

// Sends simulated input through the test driver and checks which window's log receives it. Scene
// sets a holder and a panel with one button apart on the screen; both probes write to one log, so
// an entry's prefix names its receiver. The log is declared before the probes and so outlives
// them, and it is cleared once creation is done.
struct Scene {
  TestDriver d;
  Log log;
  Probe holder{log, "holder", {600, 400, 700, 450}};
  Probe panel{log, "panel", {100, 100, 400, 300}};
  // The button covers screen (120, 120)-(208, 144), centre (164, 132); less the holder's corner
  // (600, 400), that is -436,-268.
  TButton* button = new TButton(&panel, 5, "決定", 20, 20, 88, 24);
  Scene() {
    holder.Create();
    panel.Create();
    d.Run();
    log.clear();
  }
};

TEST(Capture, TheHolderTakesAClickMeantForAnotherWindowsButton) {
  Scene s;
  s.holder.SetCapture();
  EXPECT_TRUE(s.d.Press("panel", 5));
  // The holder sees the click in its own client coordinates; the button and
  // its parent see nothing.
  EXPECT_EQ(s.log, (Log{"holder:down -436,-268", "holder:up -436,-268"}));
  EXPECT_FALSE(s.button->IsPressed());

  TWindow::ReleaseCapture();
  s.log.clear();
  EXPECT_TRUE(s.d.Press("panel", 5));
  EXPECT_EQ(s.log, (Log{"panel:command 5/0"}));
}

TEST(Capture, HeldCaptureAlsoStopsCaptionDrags) {
  TestDriver d;
  Log log;
  Probe holder(log, "holder", {0, 0, 10, 10});
  TFrameWindow frame(nullptr, "frame");
  frame.Attr.X = 100, frame.Attr.Y = 100, frame.Attr.W = 300, frame.Attr.H = 200;
  holder.Create();
  frame.Create();
  holder.SetCapture();
  // The press lands on the caption, 10 pixels below the frame's top, and the pointer moves by
  // (100, 100). While the capture holds the frame still, the same points remain good for the
  // second drag.
  auto drag = [&] {
    PostInput({InputEvent::LButtonDown, {150, 110}});
    PostInput({InputEvent::MouseMove, {250, 210}});
    PostInput({InputEvent::LButtonUp, {250, 210}});
    d.Run(0);
  };
  drag();
  EXPECT_EQ(frame.GetWindowRect().TopLeft(), TPoint(100, 100));
  TWindow::ReleaseCapture();
  drag();
  EXPECT_EQ(frame.GetWindowRect().TopLeft(), TPoint(200, 200));
}

TEST(Capture, AButtonReleasedOutsideClicksNothing) {
  Scene s;
  const TPoint c = Centre(*s.button);
  PostInput({InputEvent::LButtonDown, c});
  s.d.Run(0);
  EXPECT_TRUE(s.button->IsPressed());
  // 164 + 200 = 364 is past the button's right edge at 208 but still inside the panel, so the
  // empty log also shows that the panel got no mouse message.
  PostInput({InputEvent::MouseMove, {c.x + 200, c.y}});
  PostInput({InputEvent::LButtonUp, {c.x + 200, c.y}});
  s.d.Run(0);
  EXPECT_FALSE(s.button->IsPressed());
  EXPECT_TRUE(s.log.empty());
  EXPECT_EQ(TWindow::GetCapture(), nullptr);
}

TEST(Capture, DisabledWindowsTakeNoClicks) {
  Scene s;
  s.button->EnableWindow(false);
  s.d.Press("panel", 5);
  EXPECT_TRUE(s.log.empty());
  EXPECT_EQ(s.d.Machine().Beeps(), 1);
}

class KeyProbe : public Probe {
 public:
  using Probe::Probe;
  void EvKeyDown(UINT key, UINT, UINT) override { Note("key " + std::to_string(key)); }
  void EvChar(UINT ch, UINT, UINT) override { Note("char " + std::to_string(ch)); }
};

TEST(Keys, GoToTheFocusWindowAndAltF4ClosesTheMainFrame) {
  TestDriver d;
  Log log;
  TApplication app;
  Probe main(log, "main", {0, 0, 500, 400}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  KeyProbe palette(log, "palette", {50, 50, 150, 100}, &main, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  app.SetMainWindow(&main);
  main.Create();
  palette.Create();
  d.Run();
  log.clear();
  palette.SetFocus();
  d.Key("Return");
  // One press gives two calls: the key code, 65 for the A key, then the character, 97 for a
  // lower-case a.
  d.Key("a");
  EXPECT_EQ(log, (Log{"palette:key 13", "palette:char 13", "palette:key 65", "palette:char 97"}));
  log.clear();
  d.Key("Alt+F4");
  // The request reaches the close path of the owner at the top, never the palette.
  EXPECT_EQ(log, (Log{"main:close"}));
  EXPECT_FALSE(main.IsWindow());
  EXPECT_TRUE(IsQuitting());
}

}  // namespace
