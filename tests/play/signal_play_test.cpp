// The headless executable answers SIGTERM and SIGINT as the real game does: a
// script signals the game at each kind of window a player can leave it at (the
// clan choice and the level dialogs, which ignore closing, a question, the
// player's turn, the quit question and the save dialog with the help over them,
// and every wait of a field battle and of the player's own siege, which show no
// window of their own), and the game ends there with exit code 0, runs none of the
// script's later lines and leaves no half-made save folder behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// The first steps of a new game of the third scenario, as NewGameScript takes them.
const std::string kToClanChoice = "run\npress StartDlg 101\nrun\npress NewDataDlg 103\nrun\nclickin McMainMapClient 295 302\nrun\n";
const std::string kToLevel = kToClanChoice + "press SelDaimyou 101\nrun\npress McSelectYN 100\nrun\n";

// A place in the game where the end comes.
struct EndPlace {
  const char* where;
  std::string script;  // up to the window or wait the end finds
  const char* awaited;  // the window that must be up then
};

// The game run up to the case's place and ended there by the script line `end` (a signal or
// the program's own quit): it ends with exit code 0, nothing on standard error and no later
// line run, leaving no save or load unfinished. What the save folder holds then.
Files EndedAt(const EndPlace& c, const std::string& end) {
  const std::string name = std::string(c.where) + ", " + end;
  const TestFolder dir;
  const fs::path later = dir / "later.txt";
  const std::string script =
      c.script + "expect " + c.awaited + "\n" + end + "\nrun\nwindows " + later.string() + "\nrun\n";
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  EXPECT_EQ(r.code, EXIT_GAME_ENDED) << name << ": " << r.err;
  EXPECT_EQ(r.err, "") << name;
  EXPECT_FALSE(fs::exists(later)) << name << ": the script went on after the end";
  EXPECT_FALSE(fs::exists(WorkFolderIn(UserRootIn(dir)))) << name << ": a save or a load left unfinished";
  return ReadTree(UserRootIn(dir));
}

TEST(SignalPlay, TheGameEndsWhereverTheSignalFindsIt) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const std::string turn = NewGameScript(295, 302) + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n");
  const EndPlace cases[] = {
      {"the clan choice", kToClanChoice, "SelDaimyou"},
      {"the clan's question", kToClanChoice + "press SelDaimyou 101\nrun\n", "McSelectYN"},
      {"the level", kToLevel, "Level"},
      {"the player's first turn", turn, "McMainMapClient"},
      // The waits of the player's turn that a request to close does not reach, the help over them.
      {"the quit question under the help", turn + "key Alt+F\nrun\nkey X\nrun\nawait McSelectYN\nkey F1\nrun 200\n",
       "HelpWindow"},
      {"the save dialog under the help", turn + U8(u8"key Alt+F\nrun\nkey S\nrun\nawait 保存シナリオ\nkey F1\nrun 200\n"),
       "HelpWindow"},
  };
  for (const char* signal : {"signal TERM", "signal INT"})
    for (const EndPlace& c : cases) EndedAt(c, signal);
}

// In a battle the signal finds the waits of the battle window, which show nothing of their own
// and end only by the player's buttons and clicks: it ends the game as it does elsewhere, with
// exit code 0, and writes what the program's own quit at the same wait writes, nothing more.
TEST(SignalPlay, TheGameEndsInEveryWaitOfABattleAndASiege) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const std::string defender = ToDefendersTurnScript(), siege = ToSiegeCommandScript();
  const EndPlace cases[] = {
      {"the defender's turn", defender, "BattlePalette"},
      {"the defender's turn under the help", defender + "key F1\nrun 200\n", "HelpWindow"},
      {"the defender's turn under the force list", defender + "press BattlePalette 104\nrun 500\n", "ForcePalette"},
      {"the attacker's turn", ToAttackersTurnScript(), "BattlePalette"},
      {"a unit's choice of its target", ToTargetChoiceScript(), "BattleClient"},
      {"the siege's command", siege, "BattlePalette"},
      {"the order of the siege's assault", siege + "press BattlePalette 106\nrun\n", "BattleClient"},
  };
  for (const EndPlace& c : cases) {
    const Files quit = EndedAt(c, "quit");
    EXPECT_FALSE(quit.empty()) << c.where << ": the game saved nothing before the battle";
    for (const char* signal : {"signal TERM", "signal INT"})
      EXPECT_TRUE(EndedAt(c, signal) == quit)
          << c.where << ", " << signal << ": the save folder differs from the quit's";
  }
}

}  // namespace
