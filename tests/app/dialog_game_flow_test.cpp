// The player's way into a game on the generated content: the start dialog, the
// scenario dialog, a click on the country map, the clan dialog, the
// confirmation and the difficulty; then saving into a slot and continuing from
// it. Set ORVANE_SCREENSHOT_DIR to keep pictures of the dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/app_fixture.h"
#include "app/clan_choice.h"
#include "app/file_dlg_hooks.h"
#include "app/load_dialog.h"
#include "app/start_dialog.h"
#include "flow/new_game.h"
#include "platform/mdi.h"
#include "screen/countrymap.h"
#include "support/test_world.h"
#include "ui/question.h"
#include "ui/ui_hooks.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {

// Everything a save keeps: the five tables, the name schedules and the game state.
struct WorldImage {
  std::vector<uint8_t> bytes;
  static WorldImage Take() {
    WorldImage w;
    auto add = [&](const void* p, size_t n) {
      auto* b = static_cast<const uint8_t*>(p);
      w.bytes.insert(w.bytes.end(), b, b + n);
    };
    add(K, sizeof K), add(S, sizeof S), add(D, sizeof D), add(G, sizeof G), add(B, sizeof B);
    add(RB_NAM, sizeof RB_NAM), add(RS_NAM, sizeof RS_NAM);
    const std::vector<uint8_t> state = encode_sysdat(capture_game_state());
    add(state.data(), state.size());
    return w;
  }
};

class GameFlow : public AppTest {
 protected:
  void SetUp() override {
    MakeRoot({"RES", "GF", "SYS", "MAP", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "DP2", "DP3", "DP4", "DA",
              "DB", "DC", "DD", "DE", "DF", "DG"});
    game_file_hooks() = GameFileHooks{};
    install_game_file_dialogs();
    OpenMainScreen();
    ASSERT_NE(MainMapC, nullptr);
  }
  void TearDown() override {
    EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
    game_file_hooks() = GameFileHooks{};
    CloseMainScreen();
    AppTest::TearDown();
  }
  void Shot(const char* name) {
    if (const char* dir = std::getenv("ORVANE_SCREENSHOT_DIR")) driver.Screenshot(std::filesystem::path(dir) / name);
  }
  // The start dialog's answer, pressing the button once it is up.
  int Start(int button) {
    driver.Then([=, this] {
      Shot("start_dialog.png");
      driver.Press("StartDlg", button);
    });
    StartDlg dlg(nullptr, 7);
    return dlg.Execute();
  }
  // A map point inside the province's own shape.
  static TPoint PointIn(int p) {
    const int32_t* b = McMainMapClient::cOuntryXy[p];
    for (int y = b[1] + b[3] / 2; y < b[1] + b[3]; ++y)
      for (int x = b[0]; x < b[0] + b[2]; ++x)
        if (MainMapC->kuni_get(x, y) == p) return {x, y};
    return {-1, -1};
  }
  void ClickProvince(int p) {
    const TPoint at = PointIn(p);
    ASSERT_GE(at.x, 0) << "province " << p << " cannot be hit";
    driver.Click(MainMapC->MapToScreen(at - MainMapC->ScrollPos()));
  }

};

TEST_F(GameFlow, NewGameFromTheThirdScenario) {
  const uint8_t scenarioPhase = [&] {
    const std::string sysdat = [&] {
      std::ifstream in(Data() / "DC" / "SYSDAT.BIN", std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return uint8_t(sysdat.at(7));
  }();
  ASSERT_EQ(Start(START_NEW), START_ANSWER_NEW);

  int province = -1;
  uint8_t offered[PROVINCE_CLANS_MAX] = {};
  std::vector<uint16_t> listBefore;
  bool checkedDialog = false, markedAgain = false;
  driver.Then([&] {
    Shot("scenario_dialog.png");
    driver.Press("NewDataDlg", 103);  // the third scenario
  });
  driver.Then([&] {
    // The choice waits on the map: a province with two clans.
    EXPECT_EQ(USR, NONE8);
    for (int p = 0; p < KUNI_MAX && province < 0; ++p)
      if (province_clans(uint8_t(p), offered) == 2 && PointIn(p).x >= 0) province = p;
    ASSERT_GE(province, 0) << "no province of the scenario has two clans";
    EXPECT_EQ(K[province].map_color, 2);
    EXPECT_EQ(MainMapC->LeftClickMode, LCLICK_POLL);
    ClickProvince(province);
  });
  driver.Then([&] {
    checkedDialog = true;
    TWindow* dlg = driver.Find("SelDaimyou");
    ASSERT_NE(dlg, nullptr);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(dlg->ChildWithId(101 + r)->IsWindowEnabled(), r < 2) << r;
    Shot("clan_choice.png");
    driver.Press("SelDaimyou", 102);  // the second clan
  });
  driver.Then([&] {
    // Answering " 中止 " first: the choice goes on with the provinces marked again.
    EXPECT_TRUE(driver.Expect("McSelectYN"));
    driver.Press("McSelectYN", kYnCancelId);
  });
  driver.Then([&] {
    markedAgain = K[province].map_color == 2;
    ClickProvince(province);
  });
  driver.Then([&] { driver.Press("SelDaimyou", 102); });
  driver.Then([&] {
    for (uint16_t c : D[offered[1]].corps) listBefore.push_back(c);
    driver.Press("McSelectYN", kYnOkId);
  });
  driver.Then([&] {
    EXPECT_TRUE(driver.Expect("Level"));
    driver.Key("Escape");  // picks nothing
  });
  driver.Then([&] {
    EXPECT_TRUE(driver.Expect("Level"));
    driver.Press("Level", 102);
  });
  ASSERT_EQ(load_data(0), 0);
  EXPECT_TRUE(checkedDialog);
  EXPECT_TRUE(markedAgain);

  const uint8_t clan = offered[1];
  EXPECT_EQ(USR, clan);
  EXPECT_EQ(DAIMYO, clan);
  EXPECT_EQ(GAME_LEVEL, 1);
  EXPECT_EQ(PHASE, scenarioPhase);
  uint16_t n = 0;
  for (size_t i = 0; i < listBefore.size(); ++i) {
    if (listBefore[i] == NONE16) {
      EXPECT_EQ(D[clan].corps[i], NONE16);
      continue;
    }
    EXPECT_EQ(D[clan].corps[i], n++) << "entry " << i;
  }
  EXPECT_GT(n, 0);
  const uint16_t headCorps = B[D[clan].head].corps;
  ASSERT_LT(headCorps, 64);
  EXPECT_EQ(KUNI_CSR0, siro_to_kuni(G[headCorps].castle));
  EXPECT_EQ(KUNI_CSR1, NONE8);
  EXPECT_EQ(MainMapC->LeftClickMode, LCLICK_NONE);  // as before the load
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(GameFlow, SaveIntoSlotTwoAndContinueFromIt) {
  // A game in progress: the first scenario with its first clan, chosen in the dialogs.
  GameFileHooks& h = game_file_hooks();
  h.choose_clan = [] {
    USR = 0;
    while (D[USR].head == NONE16) ++USR;
    renumber_player_corps(USR);
  };
  h.choose_level = [] { GAME_LEVEL = 2; };
  load_data_sub(SCENARIO_FIRST);
  ASSERT_NE(USR, NONE8);
  siro_stat0_set(USR);  // as every load through the dialogs leaves the castles
  PHASE = 4;

  bool slotsChecked = false;
  driver.Then([&] { driver.Press("LoadDlg", 102); });
  driver.Then([&] {
    // While the question is up no slot can be pressed.
    TWindow* dlg = driver.Find("LoadDlg");
    ASSERT_NE(dlg, nullptr);
    for (int id : {101, 102, 103, 108, 2}) EXPECT_FALSE(dlg->ChildWithId(id)->IsWindowEnabled()) << id;
    driver.Press("McSelectYN", kYnOkId);
  });
  ASSERT_EQ(save_data(), 0);
  const WorldImage saved = WorldImage::Take();

  // Another world meanwhile.
  reset_game_state();
  driver.Then([&] {
    TWindow* dlg = driver.Find("LoadDlg");
    ASSERT_NE(dlg, nullptr);
    slotsChecked = true;
    EXPECT_TRUE(dlg->ChildWithId(102)->IsWindowEnabled());
    EXPECT_FALSE(dlg->ChildWithId(103)->IsWindowEnabled());  // an empty slot
    Shot("load_dialog.png");
    driver.Press("LoadDlg", 102);
  });
  ASSERT_EQ(load_data(1), 0);
  EXPECT_TRUE(slotsChecked);
  // The phase is stored one lower, so the phase that was running runs again.
  EXPECT_EQ(PHASE, 3);
  PHASE = 4;
  EXPECT_TRUE(WorldImage::Take().bytes == saved.bytes);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(GameFlow, StartDialogContinueAndCancelLeavesTheWorld) {
  ASSERT_EQ(Start(START_CONTINUE), START_ANSWER_CONTINUE);
  const WorldImage before = WorldImage::Take();
  driver.Then([&] { driver.Key("Escape"); });
  EXPECT_EQ(load_data(1), 1);
  EXPECT_TRUE(WorldImage::Take().bytes == before.bytes);
}

}  // namespace
