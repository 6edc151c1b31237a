// The whole program on the generated content, played into the player's first
// armament turn as a player would: a new game of the third scenario, a clan
// picked on the map, the confirmation and the difficulty. The season before
// the turn (events, computer clans) runs on the virtual clock until the
// armament palette is up; only then do the case's own actions, queued with
// Do(), begin. Each action is followed by a run of the pump, so the next one
// sees what the game made of it. The random numbers start from a fixed seed.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/app_fixture.h"
#include "app/main_client.h"
#include "app/r7app.h"
#include "app/start_dialog.h"
#include "flow/command.h"
#include "ui/question.h"
#include "world/game_folders.h"

inline constexpr const char* kArmamentCaption = "軍備ｺﾏﾝﾄﾞ";
inline constexpr const char* kPolicyCaption = "政略ｺﾏﾝﾄﾞ";
inline constexpr const char* kOperationsCaption = "作戦ｺﾏﾝﾄﾞ";

class PlayingApp : public AppTest {
 protected:
  void SetUp() override {
    MakeRoot({"RES", "GF", "SYS", "MAP", "SOUND", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "DP2", "DP3",
              "DP4", "DA", "DB", "DC", "DD", "DE", "DF", "DG"});
    EnableMainCanClose = 1;
    app_ = std::make_unique<TR7App>();
    Do([this] {
      game_file_hooks().clock_seconds = [] { return uint32_t(1553); };
      driver.Press("StartDlg", START_NEW);
    });
    Do([this] { driver.Press("NewDataDlg", 103); });
    Do([this] { driver.ClickIn("McMainMapClient", {420, 320}); });
    Do([this] { driver.Press("SelDaimyou", 101); });
    Do([this] { driver.Press("McSelectYN", kYnOkId); });
    Do([this] { driver.Press("Level", 102); });
    Await(kArmamentCaption, &inTurn_);
  }
  void TearDown() override {
    app_.reset();
    AppTest::TearDown();
  }

  // Queues an action of the player; the pump runs after it.
  void Do(std::function<void()> action) {
    driver.Then(std::move(action));
    driver.Then([this] { driver.Run(); });
  }
  // Queues a wait, on the running clock, for a window with the caption
  // (computer clans' turns and season events come first); *seen tells
  // whether it came. A game that never gets there ends.
  void Await(const char* caption, bool* seen) {
    driver.Then([this, caption, seen] { Look(caption, seen, 0); });
  }
  // Queues the end of the program (closing without the question), runs the
  // program and answers whether the armament turn was reached.
  bool Play() {
    driver.Then([] {
      EnableMainCanClose = 0;
      PostQuitMessage(0);
    });
    app_->Run();
    EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
    return inTurn_;
  }
  // A menu command as the frame receives it.
  void Menu(UINT id) { app_->Frame()->SendMessage(WM_COMMAND, id, 0); }
  // What the menu shows for an item now: enabled, checked.
  struct ItemState {
    bool enabled, checked;
  };
  ItemState Item(UINT id) {
    TCommandEnabler ce(id);
    app_->Frame()->EvCommandEnable(ce);
    return {ce.IsEnabled(), ce.IsChecked()};
  }
  TR7MDIClient& Client() { return *app_->Client(); }
  TWindow& Frame() { return *app_->Frame(); }

  std::unique_ptr<TR7App> app_;
  bool inTurn_ = false;

 private:
  void Look(const char* caption, bool* seen, int polls) {
    if (driver.Expect(caption)) {
      *seen = true;
      return;
    }
    if (polls >= kMaxPolls) {
      ADD_FAILURE() << "no window \"" << caption << "\" came:\n" << driver.WindowTree();
      EnableMainCanClose = 0;
      PostQuitMessage(0);
      return;
    }
    driver.ThenNext([this, caption, seen, polls] { Look(caption, seen, polls + 1); });
    driver.ThenNext([this] { driver.Run(); });
  }
  static constexpr int kMaxPolls = 200;
};
