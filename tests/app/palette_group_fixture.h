// The main frame with its client and the country map on the generated
// pictures, for the window group and its layout file. The group's outside
// members and the command palettes start as recording fakes.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/palette_layout.h"
#include "platform/mdi.h"
#include "screen/castlemap.h"
#include "screen/countrymap.h"
#include "support/kept_palette_wiring.h"
#include "ui/ui_hooks.h"
#include "world/game_folders.h"

// What the fakes saw, in order.
inline std::vector<std::string> GroupCalls;
// Fake command palette: the phase open (0 none).
inline int FakeCmdPhase = 0;
// Fake intelligence palette and list window: open, and shown.
inline bool FakeSubCmdOpen = false, FakeSubCmdShown = false;
inline bool FakeListOpen = false;

class PaletteGroupTest : public AppTest {
 protected:
  void SetUp() override {
    MakeRoot({"RES", "GF", "MAP", "SYS", "D3"});
    GroupCalls.clear();
    FakeCmdPhase = 0, FakeSubCmdOpen = FakeSubCmdShown = FakeListOpen = false;
    InstallFakes();
    game_file_hooks() = GameFileHooks{};
    install_palette_group();
    OpenMainScreen();
    ASSERT_NE(MainMap, nullptr);
  }
  void TearDown() override {
    CloseAllPalette();
    EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
    game_file_hooks() = GameFileHooks{};
    wiring_.GiveBack();
    CloseMainScreen();
    AppTest::TearDown();
  }

  static void InstallFakes() {
    CommandPalettes& c = command_palettes();
    c.exists = [](int phase) { return FakeCmdPhase == phase; };
    c.open = [](int phase, uint8_t view) {
      GroupCalls.push_back("open " + std::to_string(phase) + " view " + std::to_string(view));
      FakeCmdPhase = phase;
    };
    c.renew = [](int phase) { GroupCalls.push_back("renew " + std::to_string(phase)); };
    c.show = [](int phase, int cmd) {
      GroupCalls.push_back("show " + std::to_string(phase) + " " + std::to_string(cmd));
    };
    c.close = [](int phase) {
      GroupCalls.push_back("close " + std::to_string(phase));
      FakeCmdPhase = 0;
    };
    GroupWindow& sub = group_window(Group::SubCmd);
    sub.exists = [] { return FakeSubCmdOpen; };
    sub.open = [] { FakeSubCmdOpen = FakeSubCmdShown = true; };
    sub.show = [](int cmd) { FakeSubCmdShown = cmd != SW_HIDE; };
    sub.close = [] { FakeSubCmdOpen = FakeSubCmdShown = false, SubCmdPalFlag = 0; };
    // The list window marks the castle map as it closes.
    GroupWindow& list = group_window(Group::List);
    list.exists = [] { return FakeListOpen; };
    list.close = [] {
      // Made in place: with the test headers precompiled, GCC 12 at -O3 reports a false
      // overread on push_back here.
      GroupCalls.emplace_back(SubMapC ? "list closed on the castle map" : "list closed without the castle map");
      FakeListOpen = false, ListPalFlag = 0;
    };
  }

  // The program's own palettes and members, as the case found them, given back
  // after it.
  const KeptPaletteWiring wiring_;

  TWindow& Frame() { return *frame_; }
  // A map's place in the main client.
  static TRect InClient(const TWindow& w) {
    const TRect r = w.GetWindowRect();
    return TRect(MainWin->MapToClient(r.TopLeft()), TSize(r.Width(), r.Height()));
  }

};
