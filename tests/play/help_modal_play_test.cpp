// The help (F1) over every kind of wait the game has, on the real executable: a
// question, a message box, the save and load dialogs and the save's question, the
// start dialog, the clan choice of a new game, a picture of the season's update,
// the player's own siege, and a defence's question of taking the field, its
// formation and its posting of generals. Over each the help opens, takes its
// scrolling keys and Alt+F4 (no quit is asked over the wait), shuts by its close
// box, opens again by F1 (twice: the second brings it forward) and shuts by Escape,
// the wait still standing; then the wait is answered as a player answers it and
// the game goes on, with nothing left standing.
// The help left open over a field battle's orders under a palette clicked above it is
// shut by the script's unwind as a player shuts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "play/run_game.h"

namespace fs = std::filesystem;

namespace {

// From the start dialog to the first armament turn, as in NewGameScriptIn, cut where the
// clan choice waits on the country map.
std::string before_clan_choice() {
  const std::string all = NewGameScriptIn("南信濃");
  return all.substr(0, all.find("clickin McMainMapClient"));
}
std::string after_clan_choice() {
  const std::string all = NewGameScriptIn("南信濃");
  return all.substr(all.find("clickin McMainMapClient"));
}

// The player's first armament turn of a new game as the first clan of 南信濃; from there to his
// policy turn; and the policy turn's palette, which shows that the game went on.
const std::string& Turn() {
  static const std::string turn = NewGameScriptIn("南信濃") + U8(u8"await 軍備ｺﾏﾝﾄﾞ\n");
  return turn;
}
const std::string& NextTurn() {
  static const std::string next = U8(u8"press 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\n");
  return next;
}
const char* const kPolicyTurn = " McSeiryakuCmdPalette ";

// Whether a line of a window list written by a script holds the text.
bool listed(const fs::path& list, const std::string& text) {
  std::ifstream in(list);
  for (std::string l; std::getline(in, l);)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

struct Row {
  const char* name;
  std::string before;  // up to the wait, standing
  std::string wait;    // what names the wait in a window list
  std::string after;   // the wait answered, the game going on
  const char* goneOn;  // a line of the window list once the game has gone on
};

// The help's own steps over a wait, each followed by a window list: open, scrolled, asked to
// close the program by Alt+F4 (which asks nothing over a wait) and shut by its close box; open
// again and shut by Escape. Only a millisecond of the clock runs between them, so a wait that
// ends by its clock (the update's pictures) still stands.
std::string help_steps(const fs::path& dir) {
  const auto list = [&](const char* step) { return "windows " + (dir / step).string() + "\n"; };
  return "key F1\nadvance 1\n" + list("open1.txt") + "key Down\nkey Down\nadvance 1\nkey Alt+F4\nadvance 1\n" +
         list("closing.txt") + U8(u8"close ヘルプ\n") + "advance 1\n" + list("shut1.txt") +
         "key F1\nadvance 1\nkey F1\nadvance 1\n" + list("open2.txt") + "key Escape\nadvance 1\n" +
         list("shut2.txt");
}

// The yes/no questions standing in a window list (the quit question is one).
int questions(const fs::path& list) {
  std::ifstream in(list);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += l.rfind("0 McSelectYN ", 0) == 0;
  return n;
}

TEST(HelpOverWaits, TheHelpOpensAndShutsOverEveryWaitAndTheWaitIsAnsweredAfter) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  // The battle's waits are left as the monkey leaves them, up to the player's next turn.
  const std::string unwind = "boxes input\n" + MonkeyClosers() + "unwind 55532\n";
  const char* const frame = "0 TDecoratedMDIFrame ";
  // The first spring as the clan of 下野, whose castle is attacked: the field is offered.
  const std::string defence = NewGameScriptIn("下野") + ToOperationsScript() + U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\n");
  // The field taken and the first formation chosen; then his four generals posted.
  const std::string formed = U8(u8"await Phase840Win\npress Phase840Win 100\nawait SelZin\npress SelZin 100\n"
                                u8"run 500\npress SelZin 105\nawait PostBClient\n");
  std::string posted = formed;
  for (int g = 0; g < 4; ++g) posted += ClickIn("PostBClient", PostingPanel(g)) + "run 500\n";
  const Row rows[] = {
      {"the start dialog", "run\n", " StartDlg ", before_clan_choice().substr(4) + after_clan_choice(),
       " McGunbiCmdPalette "},
      {"the clan choice", before_clan_choice(), "clan choice", after_clan_choice(), " McGunbiCmdPalette "},
      {"the question of File > Exit", Turn() + "key Alt+F\nrun\nkey X\nrun\nawait McSelectYN\n", " McSelectYN ",
       "press McSelectYN 101\nrun\n" + NextTurn(), kPolicyTurn},
      {"the message box of File > End scenario", "boxes input\n" + Turn() + "key Alt+F\nrun\nkey E\nrun\n",
       U8(u8"\"保存確認\""), "key Escape\nrun\n" + NextTurn(), kPolicyTurn},
      {"the save dialog", Turn() + U8(u8"key Alt+F\nrun\nkey S\nrun\nawait 保存シナリオ\n"), U8(u8"\"保存シナリオ\""),
       U8(u8"press 保存シナリオ 101\nrun\nawait McSelectYN\npress McSelectYN 100\nrun\n") + NextTurn(), kPolicyTurn},
      {"the save question", Turn() + U8(u8"key Alt+F\nrun\nkey S\nrun\nawait 保存シナリオ\npress 保存シナリオ 101\nrun\n"),
       " McSelectYN ", "press McSelectYN 100\nrun\n" + NextTurn(), kPolicyTurn},
      {"the load dialog", Turn() + U8(u8"key Alt+F\nrun\nkey O\nrun\nawait 保存シナリオ\n"), U8(u8"\"保存シナリオ\""),
       "key Escape\nrun\n" + NextTurn(), kPolicyTurn},
      {"a picture of the season's update",
       NewGameScriptIn("南信濃") + ToOperationsScript() + U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\nawait EvPalette\n"),
       " EvPalette ", U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + NextTurn(), kPolicyTurn},
      {"the player's own siege", ToSiegeCommandScript(), "siege wait", unwind, frame},
      {"the battle's question of taking the field", defence + "await Phase840Win\n", " Phase840Win ", unwind, frame},
      {"the battle's formation", defence + "await Phase840Win\npress Phase840Win 100\nawait SelZin\n", " SelZin ",
       unwind, frame},
      {"the posting of generals", defence + formed, " PostBPalette ", unwind, frame},
      {"the battle's force list", defence + posted + U8(u8"await BattlePalette 105\npress BattlePalette 104\nrun 500\n"),
       " ForcePalette ", U8(u8"close 戦力一覧\nrun 500\n") + unwind, frame},
  };
  const std::string help = "0 HelpWindow ";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestFolder dir;
    const fs::path after = dir / "after.txt";
    const std::string script = row.before + help_steps(dir) + row.after + "windows " + after.string() + "\nquit\n";
    const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
    EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
    for (const char* step : {"open1.txt", "closing.txt", "shut1.txt", "open2.txt", "shut2.txt"}) {
      SCOPED_TRACE(step);
      EXPECT_TRUE(fs::exists(dir / step)) << "the script stopped: " << r.err;
      EXPECT_EQ(ShowsWindow(dir / step, help), step[0] != 's') << "the help";
      EXPECT_TRUE(listed(dir / step, row.wait)) << "the wait";
    }
    // Alt+F4 in the help asked nothing over the wait (whose own question is the one standing).
    EXPECT_EQ(questions(dir / "closing.txt"), questions(dir / "open1.txt")) << "the quit was asked over the wait";
    if (!fs::exists(after)) {
      ADD_FAILURE() << "the wait was never answered: " << r.err;
      continue;
    }
    EXPECT_FALSE(ShowsWindow(after, help));
    EXPECT_FALSE(listed(after, row.wait)) << "the wait still stands";
    EXPECT_TRUE(listed(after, row.goneOn)) << "the game did not go on";
  }
}

}  // namespace

namespace {

// The line of a window list (0 the first, at the bottom of the windows' order) that holds the
// text, or -1.
int line_of(const fs::path& list, const std::string& text) {
  std::ifstream in(list);
  int n = 0;
  for (std::string l; std::getline(in, l); ++n)
    if (l.find(text) != std::string::npos) return n;
  return -1;
}

// The help left open over a field battle's orders, and the palette 諜報･状況 clicked on its
// caption, which brings it above the help's close box: a click there reaches the palette and
// Escape goes to it, and the help covers the battle's buttons. A player clicks the help to
// bring it forward; so does the script's unwind, and with the monkey's closers it brings the
// game back through the rest of the battle to the player's turn.
TEST(HelpOverWaits, TheHelpUnderAPaletteOverTheBattlesOrdersIsShutByTheUnwind) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  TestFolder dir;
  const fs::path covered = dir / "covered.txt", after = dir / "after.txt";
  std::string script = NewGameScriptIn("下野") + ToOperationsScript() +
                       U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\nawait Phase840Win\npress Phase840Win 100\nawait SelZin\n"
                          u8"press SelZin 100\nrun 500\npress SelZin 105\nawait PostBClient\n");
  for (int g = 0; g < 4; ++g) script += ClickIn("PostBClient", PostingPanel(g)) + "run 500\n";
  // The palette stands at (755, 128) on the 1024 x 768 screen, its caption along its top; the
  // help's close box, at (821, 183), is beneath it once it is clicked.
  script += U8(u8"await BattlePalette 105\nkey F1\nrun 200\nclick 800 135\nrun 200\nclick 821 183\nrun 200\n"
               u8"key Escape\nrun 200\nwindows ") +
            covered.string() + "\nboxes input\n" + MonkeyClosers() + "unwind 55532\nwindows " + after.string() +
            "\nquit\n";
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  const int help = line_of(covered, "0 HelpWindow "), palette = line_of(covered, U8(u8"0 McSubCmdPalette "));
  ASSERT_GE(help, 0) << "the help was shut before the unwind";
  EXPECT_GT(palette, help) << "the palette is not above the help";
  EXPECT_TRUE(listed(covered, "0 BattlePalette ")) << "the battle's orders";
  ASSERT_TRUE(fs::exists(after)) << "the unwind did not end";
  EXPECT_FALSE(ShowsWindow(after, "0 HelpWindow "));
  EXPECT_FALSE(ShowsWindow(after, "0 BattlePalette ")) << "the battle is over";
  EXPECT_TRUE(ShowsWindow(after, "0 TDecoratedMDIFrame ")) << "the game goes on";
}

}  // namespace

namespace {

// The help opened before a wait comes and shut while the wait stands, then the wait answered
// as a player answers it: the game ends with status 0 or goes on, and nothing that was shut
// is read. The help is shut by its close box, or by F1 (which brings it forward) and Escape.
// Only a millisecond of the clock runs between the steps, so a picture of the update still
// stands.
struct Under {
  const char* name;
  std::string before;   // up to the player's turn, the help opened in it
  std::string toWait;   // from there to the wait, standing over the help
  std::string wait;     // what names the wait in a window list
  std::string after;    // the wait answered
  const char* goneOn;   // a line of the window list once the game has gone on; null: it ended
};

void PlayUnder(const Under& row, bool byKeys) {
  SCOPED_TRACE(std::string(row.name) + (byKeys ? ", shut by F1 and Escape" : ", shut by its close box"));
  const std::string shut = byKeys ? "key F1\nadvance 1\nkey Escape\nadvance 1\n" : U8(u8"close ヘルプ\nadvance 1\n");
  TestFolder dir;
  const fs::path under = dir / "under.txt", shutList = dir / "shut.txt", after = dir / "after.txt";
  const std::string script = std::string(row.goneOn ? "" : "mayend\n") + row.before + "key F1\nrun 200\n" +
                             row.toWait + "windows " + under.string() + "\n" + shut + "windows " +
                             shutList.string() + "\n" + row.after + "windows " + after.string() + "\nquit\n";
  const GameRun r = RunScript(dir, script, ORVANE_GAME_DIR);
  EXPECT_EQ(r.code, EXIT_GAME_ENDED) << r.err;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  ASSERT_TRUE(fs::exists(shutList)) << "the script stopped: " << r.err;
  EXPECT_TRUE(listed(under, "0 HelpWindow ")) << "the help was not open under the wait";
  EXPECT_GT(line_of(under, row.wait), line_of(under, "0 HelpWindow ")) << "the wait does not stand over the help";
  EXPECT_FALSE(listed(shutList, "0 HelpWindow ")) << "the help was not shut";
  EXPECT_TRUE(listed(shutList, row.wait)) << "the wait went with the help";
  if (!row.goneOn) {
    EXPECT_FALSE(fs::exists(after)) << "the game did not end";
    return;
  }
  ASSERT_TRUE(fs::exists(after)) << "the wait was never answered: " << r.err;
  EXPECT_FALSE(listed(after, row.wait)) << "the wait still stands";
  EXPECT_TRUE(listed(after, row.goneOn)) << "the game did not go on";
}

// ファイル on the menu bar and its items, as the mouse finds them (the frame never moves).
const std::string kFileMenu = "click 20 32\nrun 200\n";
std::string FileItem(int y) { return kFileMenu + "click 40 " + std::to_string(y) + "\nrun\n"; }
constexpr int kOpenItem = 73, kSaveItem = 91, kEndItem = 117, kExitItem = 143;

TEST(HelpShutUnderAWait, TheQuitAskedByEachWayInIsAnsweredEitherWayAfterTheHelpWasShutUnderIt) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const std::string asked = U8(u8"await McSelectYN\n");
  const std::string yes = "press McSelectYN 100\nrun\n", no = "press McSelectYN 101\nrun\n" + NextTurn();
  const Under rows[] = {
      {"File > Exit, answered yes", Turn(), FileItem(kExitItem) + asked, " McSelectYN ", yes, nullptr},
      {"File > Exit, answered no", Turn(), FileItem(kExitItem) + asked, " McSelectYN ", no, kPolicyTurn},
      {"the frame's close box, answered yes", Turn(), U8(u8"close TDecoratedMDIFrame\nrun 200\n") + asked,
       " McSelectYN ", yes, nullptr},
      {"the frame's close box, answered no", Turn(), U8(u8"close TDecoratedMDIFrame\nrun 200\n") + asked,
       " McSelectYN ", no, kPolicyTurn},
      {"Alt+F4, answered yes", Turn(), "key Alt+F4\nrun 200\n" + asked, " McSelectYN ", yes, nullptr},
      {"Alt+F4, answered no", Turn(), "key Alt+F4\nrun 200\n" + asked, " McSelectYN ", no, kPolicyTurn},
  };
  for (const Under& row : rows)
    for (const bool byKeys : {false, true}) PlayUnder(row, byKeys);
}

TEST(HelpShutUnderAWait, EveryOtherWaitIsAnsweredAfterTheHelpWasShutUnderIt) {
  ASSERT_TRUE(fs::is_directory(fs::path(ORVANE_GAME_DIR) / "RES")) << "no generated content";
  const std::string saveDialog = FileItem(kSaveItem) + U8(u8"await 保存シナリオ\n");
  const std::string operations = NewGameScriptIn("南信濃") + ToOperationsScript();
  const std::string defence = NewGameScriptIn("下野") + ToOperationsScript();
  const std::string unwind = "boxes input\n" + MonkeyClosers() + "unwind 55532\n";
  const char* const frame = "0 TDecoratedMDIFrame ";
  const Under rows[] = {
      {"the save dialog", Turn(), saveDialog, U8(u8"\"保存シナリオ\""),
       U8(u8"press 保存シナリオ 101\nrun\nawait McSelectYN\npress McSelectYN 100\nrun\n") + NextTurn(), kPolicyTurn},
      {"the save question", Turn(), saveDialog + U8(u8"press 保存シナリオ 101\nrun\nawait McSelectYN\n"), " McSelectYN ",
       "press McSelectYN 100\nrun\n" + NextTurn(), kPolicyTurn},
      {"the load dialog", Turn(), FileItem(kOpenItem) + U8(u8"await 保存シナリオ\n"), U8(u8"\"保存シナリオ\""),
       "key Escape\nrun\n" + NextTurn(), kPolicyTurn},
      {"the message box of File > End scenario", "boxes input\n" + Turn(), FileItem(kEndItem),
       U8(u8"\"保存確認\""), "key Escape\nrun\n" + NextTurn(), kPolicyTurn},
      {"a picture of the season's update", operations, U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\nawait EvPalette\n"), " EvPalette ",
       U8(u8"await 軍備ｺﾏﾝﾄﾞ\n") + NextTurn(), kPolicyTurn},
      {"the battle's question of taking the field", defence, U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\nawait Phase840Win\n"),
       " Phase840Win ", unwind, frame},
      {"the battle's formation", defence,
       U8(u8"press 作戦ｺﾏﾝﾄﾞ 105\nawait Phase840Win\npress Phase840Win 100\nawait SelZin\n"), " SelZin ", unwind,
       frame},
  };
  bool byKeys = false;
  for (const Under& row : rows) {
    PlayUnder(row, byKeys);
    byKeys = !byKeys;
  }
}

}  // namespace
