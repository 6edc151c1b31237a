// A small game folder and a main client for the windows-kit tests: the message
// background, the confirm box faces and the shared background, each a solid
// colour so a test can tell which one is on the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gfx/dib.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "ui/bitmap8.h"
#include "ui/message.h"
#include "ui/question.h"
#include "ui/ui_hooks.h"

// Colours of the fixture pictures.
inline constexpr TColor kMsgBgColor{0, 0, 96};
inline constexpr TColor kCommonBgColor{40, 40, 40};
inline constexpr TColor kFaceColor[4] = {{0, 160, 0}, {0, 80, 0}, {160, 0, 0}, {80, 0, 0}};

// A picture of one colour (index 1) in a table that also holds it at 1.
inline void WriteSolid(const std::filesystem::path& file, int w, int h, TColor c) {
  TDib d(w, h);
  d.SetColor(1, c);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d.SetPixelAt(x, y, 1);
  std::filesystem::create_directories(file.parent_path());
  d.WriteFile(file);
}

// The main client stand-in: counts its idle calls.
class MainClientStub : public TWindow {
 public:
  MainClientStub() : TWindow(nullptr, "main client") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 50, Attr.Y = 40, Attr.W = 800, Attr.H = 600;
  }
  bool IdleAction(long n) override {
    ++idle;
    if (onIdle) onIdle();
    return TWindow::IdleAction(n);
  }
  int idle = 0;
  std::function<void()> onIdle;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("orvane_ui_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    SetFileRoots(root_, root_);
    main.Create();
    MainWin = &main;
    PlayVbeep = [](int n) { Effects().push_back(n); };
    Effects().clear();
    ResetMessageLine();
  }
  void TearDown() override {
    EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
    delete MsgPal;
    MainWin = nullptr;
    CommonBg = nullptr;
    MainSequencer = nullptr;
    PlayVbeep = nullptr;
    std::filesystem::remove_all(root_);
  }
  static std::vector<int>& Effects() {
    static std::vector<int> e;
    return e;
  }
  static void ResetMessageLine() {
    MSG_HEAD[0] = HMsg[0] = Msg[0] = '\0';
    MsgColor = kMsgWhite;
    MsgPalPos = {};
    MsgPal = nullptr;
    MsgPalFlag = 0;
  }
  void WriteGamePictures() {
    WriteSolid(root_ / "GF" / "MSGBG.BMP", 634, 20, kMsgBgColor);
    for (int i = 0; i < 4; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "BMP%04d.BMP", kYnFaces[i]);
      WriteSolid(root_ / "RES" / name, 88, 24, kFaceColor[i]);
    }
    WriteSolid(root_ / "GF" / "CMNBG.BMP", 640, 480, kCommonBgColor);
  }
  // The colour at a client point of a window, as its retained picture holds it.
  static TColor ClientPixel(const TWindow& w, TPoint p) {
    const TRect c = w.ClientRectInWindow();
    return TColor::FromPixel(w.GetSurface().At(c.left + p.x, c.top + p.y));
  }
  // Whether any pixel of the client area has colour c.
  static bool ClientShows(const TWindow& w, TColor c) {
    const TRect r = w.ClientRectInWindow();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (w.GetSurface().At(x, y) == c.Pixel()) return true;
    return false;
  }

  TestDriver d;
  MainClientStub main;
  std::filesystem::path root_;
};
