// The game's focusless buttons: their owner paints them, told what changed.
#include "ui/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/input.h"

namespace {

using Log = std::vector<std::string>;

// Posts mouse input to MButton and MScrollBar on the headless desktop and checks what their parent
// hears. Owner turns WM_DRAWITEM and commands into strings in a log that the test holds, so a
// single list shows draws and clicks in order. The child is attached before Owner is created, and
// d.Run() lets the first paint through before any input is sent. The scroll bar test reads the
// bar's position instead of the log.
class Owner : public TWindow {
 public:
  explicit Owner(Log& log) : TWindow(nullptr, "owner"), log_(log) {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 100, Attr.Y = 100, Attr.W = 300, Attr.H = 200;
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_DRAWITEM) {
      const auto& d = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      std::string s = std::string(d.itemAction == ODA_SELECT ? "select" : "entire") +
                      (d.itemState & ODS_SELECTED ? " down" : "") + (d.itemState & ODS_DISABLED ? " disabled" : "");
      if (d.CtlID != wp || d.CtlType != ODT_BUTTON || d.rcItem != TRect(0, 0, 88, 24)) s += " (bad item)";
      log_.push_back(s);
      return 1;
    }
    return TWindow::WindowProc(msg, wp, lp);
  }
  LRESULT EvCommand(UINT id, HWND, UINT code) override {
    log_.push_back("clicked " + std::to_string(id) + "/" + std::to_string(code));
    return 0;
  }

 private:
  Log& log_;
};

TEST(MButton, TheOwnerIsToldEachChangeOfThePressedState) {
  TestDriver d;
  Log log;
  Owner owner(log);
  auto* b = new MButton(&owner, 100, "決定", 10, 10, 88, 24);
  // Set before owner.Create(), because the button has no Create call of its own and comes up with
  // its owner.
  b->Attr.Style |= BS_OWNERDRAW;
  owner.Create();
  d.Run();
  EXPECT_EQ(log, Log{"entire"});
  log.clear();

  const TRect r = b->GetWindowRect();
  const TPoint in{r.left + 5, r.top + 5}, out{r.left - 30, r.top};
  // Pumps after each event, so that its redraw is in the log before the next event is posted.
  auto step = [&](InputEvent::Kind k, TPoint p) {
    PostInput({k, p});
    d.Run(0);
  };
  step(InputEvent::LButtonDown, in);
  step(InputEvent::MouseMove, out);
  step(InputEvent::MouseMove, in);
  step(InputEvent::LButtonUp, in);
  // Four events make five entries: each one flips the pressed state and draws once, and the click
  // follows the draw of the release.
  EXPECT_EQ(log, (Log{"select down", "select", "select down", "select", "clicked 100/0"}));
  EXPECT_NE(TWindow::GetFocus(), b) << "the button never takes the focus";
  log.clear();

  // Released outside: no click.
  step(InputEvent::LButtonDown, in);
  step(InputEvent::MouseMove, out);
  step(InputEvent::LButtonUp, out);
  // Leaving has already drawn the button up, so the release outside adds neither a draw nor a
  // command.
  EXPECT_EQ(log, (Log{"select down", "select"}));
  log.clear();

  // Disabled: a full draw marked disabled, and clicks do nothing.
  b->EnableWindow(false);
  d.Run();
  d.Click(in);
  EXPECT_EQ(log, Log{"entire disabled"});
}

TEST(MButton, WithoutTheOwnerDrawStyleItPaintsItself) {
  TestDriver d;
  Log log;
  Owner owner(log);
  auto* b = new MButton(&owner, 7, "中止", 10, 10, 88, 24);
  owner.Create();
  d.Run();
  d.Click(b->GetWindowRect().TopLeft() + TPoint(4, 4));
  // The log was not cleared after the first paint, so this single entry also shows that no
  // WM_DRAWITEM reached the owner.
  EXPECT_EQ(log, Log{"clicked 7/0"});
}

TEST(MScrollBar, ScrollsAsUsual) {
  TestDriver d;
  Log log;
  Owner owner(log);
  auto* bar = new MScrollBar(&owner, 9, 250, 10, 16, 150, false);
  owner.Create();
  bar->SetRange(0, 20);
  d.Run();
  const TRect r = bar->GetWindowRect();
  d.Click({r.left + 8, r.bottom - 4});  // the lower arrow
  EXPECT_EQ(bar->GetPosition(), 1);
  d.Click({r.left + 8, r.bottom - 40});  // the page area below the thumb
  EXPECT_EQ(bar->GetPosition(), 1 + bar->PageMagnitude);
  EXPECT_NE(TWindow::GetFocus(), bar);
}

}  // namespace
