// The command palettes over a stand-in main client, on a test world: their
// backgrounds and every face as solid pictures in a small data root, each face
// of its own colour, so the screen tells which face a button shows.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "flow/command.h"
#include "flow/main_steps.h"
#include "platform/files.h"
#include "platform/gfx/dib.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "screen/castle_report.h"
#include "screen/command_palette.h"
#include "screen/subcmd_palette.h"
#include "support/test_world.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"

// The colour face `id` is painted in.
inline TColor FaceColour(int id) { return TColor(id % 256, 40 + id / 256 * 100, 90); }

// The main client: it notes a close request from the system keys instead of
// closing.
class MainStub : public TWindow {
 public:
  MainStub() : TWindow(nullptr, "main client") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 20, Attr.Y = 30, Attr.W = 980, Attr.H = 700;
  }
  void EvSysCommand(UINT cmdType, const TPoint&) override {
    if ((cmdType & 0xFFF0) == SC_CLOSE) closeAsked = true;
  }
  bool closeAsked = false;
};

class CommandPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("orvane_cmdpal_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    SetFileRoots(root_, root_);
    tw::build_fixture();
    USR = DAIMYO = 1;
    KUNI_CSR0 = 0;
    PHASE = 2;
    PHASE_END = 1;
    reset_com_name();
    CommandScreen = CommandScreenHooks{};
    main_.Create();
    MainWin = &main_;
    WriteFaces();
  }
  void TearDown() override {
    EXPECT_TRUE(driver_.Failures().empty()) << driver_.Failures().front();
    for (int phase = 2; phase <= 4; ++phase) delete PhaseCmdPal(phase);
    delete SubCmdPal;
    if (SiroDataPalFlag) delete SiroDataPal;
    MainCmdPalPos = SubCmdPalPos = SiroDataPalPos = TPoint();
    MainWin = nullptr;
    std::filesystem::remove_all(root_);
  }

  // The backgrounds of the three phase palettes and of the intelligence
  // palette in both layouts, and the castle report's.
  void WriteBackgrounds() {
    for (const char* n : {"P2", "P3", "P4"}) {
      Solid(root_ / "GF" / (std::string(n) + "HBG.bmp"), kPhaseCmdClient[0], TColor(200, 190, 160));
      Solid(root_ / "GF" / (std::string(n) + "VBG.bmp"), kPhaseCmdClient[1], TColor(200, 190, 160));
    }
    Solid(root_ / "GF" / "SCmdHBG.bmp", kSubCmdClient[0], TColor(160, 190, 200));
    Solid(root_ / "GF" / "SCmdVBG.bmp", kSubCmdClient[1], TColor(160, 190, 200));
    Solid(root_ / "GF" / "SDataBg.bmp", {260, 131}, TColor(180, 180, 180));
  }

  // Opens a phase palette (PHASE follows) and lets it draw.
  PhaseCmdClient& OpenPhase(int phase, bool vertical) {
    PHASE = uint8_t(phase);
    PhaseCmdFrame* f = OpenPhaseCmdPalette(phase, vertical);
    driver_.Run();
    return *f->Client();
  }
  McSubCmdClient& OpenSub(bool vertical) {
    SubCmdPalViewMode = vertical ? 1 : 0;
    OpenSubCmdPalette();
    driver_.Run();
    return *SubCmdPal->Client();
  }

  // The colour on the screen at the middle of a button.
  TColor Shown(const TWindow& button) const {
    const TRect r = button.GetWindowRect();
    return TColor::FromPixel(driver_.Screen().At((r.left + r.right) / 2, (r.top + r.bottom) / 2) & 0xFFFFFF);
  }

  TestDriver driver_;
  MainStub main_;
  std::filesystem::path root_;

 private:
  static void Solid(const std::filesystem::path& file, TSize size, TColor colour) {
    TDib dib(size.cx, size.cy);
    dib.SetColor(1, colour);
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) dib.SetPixelAt(x, y, 1);
    std::filesystem::create_directories(file.parent_path());
    dib.WriteFile(file);
  }
  void Face(int id, TSize size) {
    char name[16];
    std::snprintf(name, sizeof name, "BMP%04d.BMP", id);
    Solid(root_ / "RES" / name, size, FaceColour(id));
  }
  void WriteFaces() {
    for (int id = 100; id <= 180; ++id) Face(id, {32, 32});
    for (int id : {181, 182, 185, 186}) Face(id, {22, 85});
    for (int id : {183, 184, 187, 188}) Face(id, {89, 21});
    for (int first = 189; first <= 231; first += 6)
      for (int k = 0; k < 3; ++k) Face(first + k, {22, 68}), Face(first + 3 + k, {65, 22});
    for (int k = 0; k < 3; ++k) Face(439 + k, {22, 68}), Face(442 + k, {65, 22});
  }
};
