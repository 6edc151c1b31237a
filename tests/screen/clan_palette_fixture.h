// The clan, province and year palettes over a stand-in main client, on a test
// world: their backgrounds as solid pictures in a small data root, and a
// snapshot of every world table to show that nothing was written.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gfx/dib.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "screen/clan_palette.h"
#include "screen/province_palette.h"
#include "screen/year_palette.h"
#include "support/test_world.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"

// The bytes of every world table and of the game state the palettes read.
inline std::vector<unsigned char> WorldBytes() {
  std::vector<unsigned char> bytes;
  auto add = [&](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  add(K, sizeof K), add(S, sizeof S), add(D, sizeof D), add(G, sizeof G), add(B, sizeof B);
  add(RB_NAM, sizeof RB_NAM), add(RS_NAM, sizeof RS_NAM);
  add(&USR, sizeof USR), add(&DAIMYO, sizeof DAIMYO), add(&KUNI_CSR0, sizeof KUNI_CSR0);
  add(&NENDO, sizeof NENDO), add(&NENGO, sizeof NENGO), add(&NENGO_NENDO, sizeof NENGO_NENDO);
  add(&KISETU, sizeof KISETU), add(&PHASE, sizeof PHASE);
  return bytes;
}

// `width` bytes of a line from byte column `column` (one byte is one 8 px cell).
inline std::string Columns(const char* line, size_t column, size_t width) {
  const std::string s(line);
  return column < s.size() ? s.substr(column, width) : std::string();
}

class ParentStub : public TWindow {
 public:
  ParentStub() : TWindow(nullptr, "main client") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 20, Attr.Y = 30, Attr.W = 900, Attr.H = 700;
  }
};

class InfoPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("orvane_screen_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    SetFileRoots(root_, root_);
    fixture_ = tw::build_fixture();
    DAIMYO = USR;
    KUNI_CSR0 = 0;
    NENDO = 1560, NENGO = 7, NENGO_NENDO = 3, KISETU = 2, PHASE = 3;
    DaimPalPos = KuniPalPos = KuniInfoPalPos = YearPalPos = TPoint();
    main_.Create();
    MainWin = &main_;
  }
  void TearDown() override {
    EXPECT_TRUE(driver_.Failures().empty()) << driver_.Failures().front();
    if (DaimPalFlag) delete DaimPal;
    if (KuniPalFlag) delete KuniPal;
    if (KuniInfoPalFlag) delete KuniInfoPal;
    if (YearPalFlag) delete YearPal;
    DaimPalPos = KuniPalPos = KuniInfoPalPos = YearPalPos = TPoint();
    MainWin = nullptr;
    std::filesystem::remove_all(root_);
  }
  // The three backgrounds, each of one light colour.
  void WriteBackgrounds() {
    Solid("DaimBg.bmp", kDaimClientSize);
    Solid("KuniBg.bmp", kKuniClientSize);
    Solid("YearBg.bmp", kYearClientSize);
  }

  TestDriver driver_;
  ParentStub main_;
  tw::Fixture fixture_{};
  std::filesystem::path root_;

 private:
  void Solid(const char* name, TSize size) {
    TDib dib(size.cx, size.cy);
    dib.SetColor(1, TColor(230, 220, 190));
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) dib.SetPixelAt(x, y, 1);
    std::filesystem::create_directories(root_ / "GF");
    dib.WriteFile(root_ / "GF" / name);
  }
};
