// The information commands and reports on the standard test world, over a
// stand-in main client, reading the generated pictures and faces. The map
// hooks record what the commands draw on the country map.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "commands/command_screen.h"
#include "screen/palette_group.h"
#include "commands/clan_grid.h"
#include "commands/commands.h"
#include "commands/clan_info.h"
#include "commands/corps_report.h"
#include "commands/general_report.h"
#include "commands/info_commands.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "screen/province_palette.h"
#include "support/test_world.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

class InfoMainStub : public TWindow {
 public:
  InfoMainStub() : TWindow(nullptr, "main client") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 10, Attr.Y = 20, Attr.W = 1000, Attr.H = 740;
  }
};

// What the commands did to the country map and its click modes.
struct MapRecord {
  std::map<int, int> put;  // province -> last code drawn
  int32_t left = -99, right = -99;
  int castleRedraws = 0;
};
inline MapRecord Map;

// Columns [from, from + n) of a report line.
inline std::string Col(const char* line, size_t from, size_t n) { return std::string(line).substr(from, n); }

class InfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path game = ORVANE_GAME_DIR;
    ASSERT_TRUE(fs::exists(game / "GF" / "DListC.bmp")) << "no generated content in " << game;
    user_ = fs::temp_directory_path() / ("orvane_info_" + std::to_string(::getpid()));
    fs::create_directories(user_);
    SetFileRoots(game, user_);
    NewWorld();
    install_info_commands();
    DaimListPalPos = DaimInfoPalPos = BListPalPos = GunListPalPos = TPoint();
    SORT_TYPE = SORT_NONE;
    Map = {};
    CommandScreen = {};
    connect_command_screen();  // the windows a cancelled command closes, as in the game
    CommandScreen.kuni_put = [](int p, int code) { Map.put[p] = code; };
    CommandScreen.set_left_click = [](int32_t m) { Map.left = m; };
    CommandScreen.set_right_click = [](int32_t m) { Map.right = m; };
    CommandScreen.castle_redraw_k = [](int) { ++Map.castleRedraws; };
    main_.Create();
    MainWin = &main_;
  }
  void TearDown() override {
    if (!user_.empty()) {
      EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
      if (DaimListPalFlag && DaimListPal) delete DaimListPal;
      if (DaimInfoPalFlag && DaimInfoPal) delete DaimInfoPal;
      if (BListPalFlag && BListPal) delete BListPal;
      if (GunListPalFlag && GunListPal) delete GunListPal;
      if (KuniInfoPalFlag && KuniInfoPal) delete KuniInfoPal;
      driver.Run();
      std::filesystem::remove_all(user_);
    }
    CommandScreen = {};
    MainWin = nullptr;
    SORT_TYPE = SORT_NONE;
    rnd_force({});
  }
  // The standard world in the player's armament turn on province 0.
  void NewWorld() {
    fx = tw::build_fixture();
    PHASE = 2;
    DAIMYO = USR;
    KUNI_CSR0 = 0;
    siro_stat0_set(USR);
  }
  // Starts a command through the dispatcher, as the intelligence palette does.
  void Start(uint8_t n) {
    run_command(n);
    driver.Run();
  }

  TestDriver driver;
  InfoMainStub main_;
  tw::Fixture fx{};
  std::filesystem::path user_;
};
