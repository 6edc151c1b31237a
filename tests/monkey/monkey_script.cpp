// monkey_script: writes the script of one random-input run of the game.
//
//   monkey_script SEED [STEPS] [SLOT]
//   monkey_script --closers
//   monkey_script --quit-row ROW [STEPS]
//
// From the seed alone (the same seed writes the same script): a new game of one
// of the seven scenarios (seed % 7) as a clan picked on the map, then STEPS
// random clicks, right clicks, presses of the controls a player could reach and
// keys over the whole screen, with now and then a window dragged by its caption and
// the clock running between them; then the
// game is brought back to the player's turn (questions answered cautiously,
// windows shut) and saved through the menu into slot SLOT, and that save is
// opened again through the menu. Now and then the player quits on the way
// (through the menu, the frame's close box or Alt+F4, the question answered
// either way), and a quit he confirms ends the run there. The files the runner
// looks at: quit-yes.txt and quit-no.txt (the window list as a quit question is
// answered 決定 or 中止),
// before-save.txt (written as the save starts) and after-load.txt (the window
// list after the load). With --closers it writes only
// the closers its scripts declare, for a script of a test to shut what stands open
// as the monkey does. With --quit-row it writes a run of the runner's own test, one
// way for a run to end (STEPS left aside), as the monkey's scripts would meet it:
//   0  a quit confirmed: the quit question listed in quit-yes.txt, then its 決定;
//   1  the quit question listed in quit-no.txt and answered 中止, then the save
//      and the load: a run that passes, with no quit;
//   2  a list quit-yes.txt taken at the start dialog, which shows no quit question,
//      then Escape, which ends the game there;
//   3  the quit question listed in quit-yes.txt, the answer after the list (Escape)
//      ending nothing, and the game ended later by a 決定 with no list before it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// The menu command ファイル → シナリオ保存, which needs the player's turn with no
// command running.
constexpr int kSaveCommand = 55532;

// A province each scenario has a clan in, as a client point of the country map.
struct ScenarioStart {
  int row;  // the scenario's row in the new-game dialog (101..107)
  int x, y;
};
constexpr ScenarioStart kStarts[7] = {
    {101, 420, 320}, {102, 420, 320}, {103, 420, 320}, {104, 420, 320},
    {105, 420, 320}, {106, 420, 320}, {107, 420, 320},
};

// Keys a player's fingers find: the ones windows and boxes answer to, arrows,
// letters, digits, function keys and the menus' mnemonics. Left out: Alt+F4,
// Alt alone and Alt+F, which lead to the ends of the game: the monkey quits
// only now and then, by a step of its own.
constexpr const char* kKeys[] = {
    "Return", "Escape", "Space", "Tab", "Up", "Down", "Left", "Right", "Y", "N", "F1", "F2",
    "F5", "F10", "Alt+O", "Alt+W", "Alt+H", "A", "B", "C", "E", "H", "S", "X", "Z",
    "0", "1", "2", "3", "4", "5", "9",
};

// Parts of the screen no random click goes to: the frame's system menu and its
// caption buttons (the close box ends the game), and the menu bar's ファイル.
struct Zone {
  int left, top, right, bottom;
};
constexpr Zone kOutOfBounds[] = {
    {0, 0, 28, 22},       // system menu
    {960, 0, 1024, 22},   // minimise, maximise, close
    {0, 22, 60, 42},      // ﾌｧｲﾙ(&F)
};

// The ways to quit: ファイル on the menu bar and its last item 終了, and the
// frame's close box.
struct Point {
  int x, y;
};
constexpr Point kFileMenu{20, 32}, kExitItem{40, 143}, kFrameClose{1010, 13};

// The help's close box and the quit question's 決定 and 中止, each taken where it
// shows (the help shut first when it stands over the question), wherever the
// windows were dragged; nothing when the window is not there.
constexpr const char* kHelpClose = "tap HelpWindow 0";
constexpr const char* kQuitYes = "tap McSelectYN 100";
constexpr const char* kQuitNo = "tap McSelectYN 101";

bool OutOfBounds(int x, int y) {
  for (const Zone& z : kOutOfBounds)
    if (x >= z.left && x < z.right && y >= z.top && y < z.bottom) return true;
  return false;
}

std::string ClickAt(Point p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y); }

class Writer {
 public:
  explicit Writer(uint32_t seed) : rng_(seed), drags_(seed ^ 0x5EEDD7A6u) {}
  int Below(int n) { return int(rng_() % uint32_t(n)); }
  // The drags' draws come from a generator of their own, so that the other steps
  // of a seed stay what they were before the monkey dragged windows.
  int DragBelow(int n) { return int(drags_() % uint32_t(n)); }
  void Line(const std::string& s) { out_ += s + '\n'; }
  const std::string& Text() const { return out_; }

 private:
  std::mt19937 rng_, drags_;
  std::string out_;
};

void NewGame(Writer& w, const ScenarioStart& s, int level) {
  w.Line("run");
  w.Line("press StartDlg 101");
  w.Line("run");
  w.Line("press NewDataDlg " + std::to_string(s.row));
  w.Line("run");
  w.Line("clickin McMainMapClient " + std::to_string(s.x) + " " + std::to_string(s.y));
  w.Line("run");
  w.Line("press SelDaimyou 101");
  w.Line("run");
  w.Line("press McSelectYN 100");
  w.Line("run");
  w.Line("press Level " + std::to_string(101 + level));
  w.Line("run");
}

// The help over whatever stands (a question, a dialog, a picture of the
// update, a battle's wait), then its close box, Escape, or left open.
void Help(Writer& w) {
  w.Line("key F1");
  w.Line("run 200");
  const int shut = w.Below(3);
  if (shut == 0) w.Line(kHelpClose);
  if (shut == 1) w.Line("key Escape");
}

// The player quits: through the menu, the frame's close box or Alt+F4. While
// the question stands (it comes only in his turn) he may open the help, shut it
// by its close box or Escape, then he answers 決定 or 中止 (where it shows: the help
// over it shut first); an answer meant for a question that never came does nothing.
void Quit(Writer& w) {
  const int way = w.Below(3);
  if (way == 0) {
    w.Line(ClickAt(kFileMenu));
    w.Line("run 200");
    w.Line(ClickAt(kExitItem));
  } else {
    w.Line(way == 1 ? ClickAt(kFrameClose) : "key Alt+F4");
  }
  w.Line("run 200");
  for (int moves = w.Below(4); moves > 0; --moves) {
    const int move = w.Below(3);
    w.Line(move == 0 ? "key F1" : move == 1 ? kHelpClose : "key Escape");
    w.Line("run 200");
  }
  // The window list just before the answer, named after it: the runner tells a quit
  // confirmed by the question it shows and the line the game ended on.
  const bool confirm = w.Below(2) == 0;
  w.Line(confirm ? "windows quit-yes.txt" : "windows quit-no.txt");
  w.Line(confirm ? kQuitYes : kQuitNo);
}

// One thing the monkey does, and the clock it lets run after it.
void RandomStep(Writer& w) {
  const int kind = w.Below(200);
  if (kind < 90) {
    int x, y;
    do x = w.Below(1024), y = w.Below(768);
    while (OutOfBounds(x, y));
    w.Line(std::string(kind < 70 ? "click " : "rclick ") + std::to_string(x) + " " + std::to_string(y));
  } else if (kind < 148) {
    w.Line("poke " + std::to_string(w.Below(1 << 20)));
  } else if (kind < 184) {
    w.Line(std::string("key ") + kKeys[w.Below(int(std::size(kKeys)))]);
  } else if (kind < 194) {
    Help(w);
  } else if (kind == 199) {
    Quit(w);
  } else {
    // Now and then the player shuts what stands open, as the save does, and plays
    // on from his turn: no run stays shut in a window a random click seldom
    // leaves (the help, a report).
    w.Line("unwind " + std::to_string(kSaveCommand));
  }
  constexpr int kRuns[] = {200, 1000, 1000, 5000, 60000};
  w.Line("run " + std::to_string(kRuns[w.Below(int(std::size(kRuns)))]));
}

// Now and then, between the other steps, the player drags a window aside by its
// caption: one of those whose caption shows, by up to 320 pixels each way, kept on the
// screen (a window a modal one stands over stays where it is).
void MaybeDrag(Writer& w) {
  if (w.DragBelow(16) != 0) return;
  const int n = w.DragBelow(1 << 20), dx = w.DragBelow(641) - 320, dy = w.DragBelow(641) - 320;
  w.Line("dragany " + std::to_string(n) + " " + std::to_string(dx) + " " + std::to_string(dy));
  w.Line("run 200");
}

// Windows that shut only by a control of their own, in the order they are tried.
void Closers(Writer& w) {
  w.Line("closer McSelectYN 101");  // a question of the game: 中止
  w.Line("closer ListPalette 103");  // a command's list: 中止
  w.Line("closer ListPalette 104");  // a command's list with only its end button: 終了
  w.Line("closer Phase840Win 101");  // take the field? いいえ
  w.Line("closer Phase840Win 102");  // no field battle possible: 確認
  w.Line("closer Phase850Win 100");  // too few to take the field: 確認
  w.Line("closer Retreat 103");      // the retreat from a siege: 決定
  w.Line("closer Retreat 104");      // 確認
  w.Line("closer 合戦 105");         // the field battle: the player's orders for the round are ended
  w.Line("closer ForcePalette 0");   // the battle's forces list, by its close box
  w.Line("closer McComWinT1 106");   // a unit's commands: 終了
  w.Line("closer McComWinT2 106");   // the detached unit's commands: 終了
  w.Line("closer SelBPalette 0");    // the choice of a reserve general, by its close box
  // The sortie of a reserve: the first unit it may go out as (then the general's choice above).
  for (int unit = 100; unit <= 105; ++unit) w.Line("closer SelUnit " + std::to_string(unit));
  // The field battle's formation: one chosen (横陣), then 決定; the closers
  // are taken in turn, so the two come one after the other.
  w.Line("closer SelZin 100");
  w.Line("closer SelZin 105");
  // The posting of generals ends when every post is manned: the generals'
  // panels (3 rows of 4) are clicked in turn until it shuts by itself.
  for (int panel = 0; panel < 12; ++panel)
    w.Line("lcloser PostBPalette " + std::to_string(8 + 127 * (panel % 4) + 63) + " " +
           std::to_string(33 + 68 * (panel / 4) + 34));
  w.Line("closer OrganizePalette 101");  // the corps' organisation: 中止
  w.Line("closer DaimListPalette 0");  // the clan grid, by its close box
  w.Line("closer DaimInfoPalette 0");  // a clan's information
  w.Line("closer BListPalette 0");     // the generals' report
  w.Line("closer GunListPalette 0");   // the corps' report
  w.Line("closer HelpWindow 0");
  // The clan choice of a new game waits, unseen, on the country map: a province
  // is clicked (points across the map in turn, until one holds a clan), its
  // first clan taken, the choice confirmed (its own 決定, not the cautious
  // answer of other questions), then the first level.
  for (int y = 60; y < 475; y += 120)
    for (int x = 80; x < 640; x += 160)
      w.Line("lcloser \"clan choice>McMainMapClient\" " + std::to_string(x) + " " + std::to_string(y));
  w.Line("closer SelDaimyou 101");
  w.Line("closer \"clan choice>McSelectYN\" 100");
  w.Line("closer Level 101");
  w.Line("rcloser McMainMapClient 300 200");  // a command waiting for a province: cancelled
  // The player's own siege waits, unseen, for the round's command: 退却, always
  // there, ends the siege as a cautious player ends it.
  w.Line("closer 合戦 109");
  // A unit's 攻撃 with more than one target waits, unseen, for a click on one of
  // them: a right click on the board gives the choice up. After 強襲 the siege
  // waits for a click on each attacking corps' panel for the order of the
  // assault: the three panels clicked in turn, a chosen one or one that cannot
  // be chosen passed over by the game. The right click comes first, so that a
  // field battle's target choice is given up before any panel's point is clicked.
  w.Line("rcloser \"siege wait>BattleClient\" 300 200");
  for (int panel = 0; panel < 3; ++panel)
    w.Line("lcloser \"siege wait>BattleClient\" 188 " + std::to_string(217 + 60 * panel + 26));
}

void SaveAndLoad(Writer& w, int slot) {
  w.Line("unwind " + std::to_string(kSaveCommand));
  w.Line("boxes strict");
  w.Line("windows before-save.txt");
  // ﾌｧｲﾙ → シナリオ保存 by the menu's keys: a palette dragged over the menu bar
  // covers the points a click would take.
  w.Line("key Alt+F");
  w.Line("run");
  w.Line("key S");
  w.Line("run");
  w.Line("await 保存シナリオ");
  w.Line("press 保存シナリオ " + std::to_string(101 + slot));
  w.Line("run");
  w.Line("press McSelectYN 100");
  w.Line("run");
  w.Line("unwind " + std::to_string(kSaveCommand));
  w.Line("key Alt+F");  // ﾌｧｲﾙ → シナリオを開く
  w.Line("run");
  w.Line("key O");
  w.Line("run");
  w.Line("await 保存シナリオ");
  w.Line("press 保存シナリオ " + std::to_string(101 + slot));
  w.Line("run");
  w.Line("unwind " + std::to_string(kSaveCommand));
  w.Line("windows after-load.txt");
  w.Line("quit");
}

// The rows of --quit-row, in the first scenario, from its first turn on.
void QuitRow(Writer& w, int row) {
  w.Line("# the runner's row " + std::to_string(row));
  w.Line("mayend");
  if (row == 2) {  // the lines after it are never reached
    w.Line("run");
    w.Line("windows quit-yes.txt");
    w.Line("key Escape");
  }
  NewGame(w, kStarts[0], 0);
  w.Line("boxes input");
  Closers(w);
  w.Line("unwind " + std::to_string(kSaveCommand));
  w.Line("close TDecoratedMDIFrame");
  w.Line("run 200");
  w.Line(row == 1 ? "windows quit-no.txt" : "windows quit-yes.txt");
  w.Line(row == 0 ? kQuitYes : row == 1 ? kQuitNo : "key Escape");
  w.Line("run 200");
  if (row == 3) {
    w.Line("close TDecoratedMDIFrame");
    w.Line("run 200");
    w.Line(kQuitYes);
  }
  SaveAndLoad(w, 7);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--closers") {
    Writer w(0);
    Closers(w);
    std::fputs(w.Text().c_str(), stdout);
    return 0;
  }
  if (argc >= 3 && argc <= 4 && std::string(argv[1]) == "--quit-row") {
    const int row = std::atoi(argv[2]);
    if (row < 0 || row > 3) {
      std::fputs("monkey_script: ROW is 0 to 3\n", stderr);
      return 2;
    }
    Writer w(0);
    QuitRow(w, row);
    std::fputs(w.Text().c_str(), stdout);
    return 0;
  }
  if (argc < 2 || argc > 4) {
    std::fputs("usage: monkey_script SEED [STEPS] [SLOT] | --closers | --quit-row ROW [STEPS]\n", stderr);
    return 2;
  }
  const uint32_t seed = uint32_t(std::strtoul(argv[1], nullptr, 10));
  const int steps = argc > 2 ? std::atoi(argv[2]) : 200;
  const int slot = argc > 3 ? std::atoi(argv[3]) : 7;
  if (steps < 0 || slot < 0 || slot > 7) {
    std::fputs("monkey_script: STEPS is 0 or more, SLOT 0 to 7\n", stderr);
    return 2;
  }
  Writer w(seed);
  const ScenarioStart& start = kStarts[seed % 7];
  w.Line("# monkey seed " + std::to_string(seed) + ", scenario " + std::to_string(seed % 7 + 1) + ", " +
         std::to_string(steps) + " steps, slot " + std::to_string(slot));
  // The game may end before the save: by a quit the monkey confirms, or by its
  // own end. The runner tells such a run by the save it never made, and a quit
  // confirmed by the line the game ended on: the 決定 just after the window list
  // quit-yes.txt, which shows the quit question.
  w.Line("mayend");
  NewGame(w, start, w.Below(3));
  // The questions of the first season's update (a general who arrives) are
  // answered cautiously up to the player's first turn.
  w.Line("boxes input");
  Closers(w);
  w.Line("unwind " + std::to_string(kSaveCommand));
  for (int i = 0; i < steps; ++i) {
    MaybeDrag(w);
    RandomStep(w);
  }
  SaveAndLoad(w, slot);
  std::fputs(w.Text().c_str(), stdout);
  return 0;
}
