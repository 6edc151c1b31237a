// Runs the real executable in a folder of its own, as a player's shell would,
// with standard error kept for the test.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/exit_status.h"
#include "world/castle_xy.h"
#include "world/country_boxes.h"
#include "pictures/palette.h"
#include "platform/geometry.h"
#include "platform/gfx/dib.h"
#include "support/test_folders.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/tables.h"

// A UTF-8 literal as the bytes a script or a window list holds.
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// How a program is started: its working folder, its environment ("NAME=value" to set,
// "NAME" to unset) and the file its standard error goes to; empty: the test's own. `before`,
// when set, runs in the new process just before the program starts (the system it sees).
struct Launch {
  std::filesystem::path dir;
  std::vector<std::string> env;
  std::filesystem::path err;
  void (*before)() = nullptr;
};

// Starts args[0] with args; returns its process id.
inline pid_t Spawn(std::vector<std::string> args, const Launch& how = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!how.err.empty() && !std::freopen(how.err.c_str(), "w", stderr)) _exit(120);
    if (!how.dir.empty() && chdir(how.dir.c_str()) != 0) _exit(120);
    for (const std::string& e : how.env) {
      const size_t eq = e.find('=');
      if (eq == std::string::npos ? unsetenv(e.c_str()) != 0
                                  : setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1) != 0)
        _exit(122);
    }
    if (how.before) how.before();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(121);
  }
  return pid;
}

// The exit code of a status, or 128 + the signal that ended the program.
inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Whether the program has not ended yet.
inline bool StillRunning(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// Waits at most `seconds` for the program to end: its exit code, or -1 when it had to be killed.
inline int WaitFor(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return ExitCode(status);
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Ends a program that is left running.
inline void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

struct GameRun {
  int code = -1;    // exit status (ExitStatus), or 128 + signal
  std::string err;  // what it wrote to standard error
};

// Starts ORVANE_BINARY with args in dir, waits for it to end. env holds "NAME=value" to set
// and "NAME" to unset.
inline GameRun RunGame(const std::filesystem::path& dir, std::vector<std::string> args,
                       const std::vector<std::string>& env = {}, void (*before)() = nullptr) {
  // Made in place: with the test headers precompiled, GCC 12 at -O3 reports a false
  // overread on insert of the literal here.
  args.emplace(args.begin(), ORVANE_BINARY);
  const std::filesystem::path errFile = dir / "stderr.txt";
  const pid_t pid = Spawn(std::move(args), {dir, env, errFile, before});
  int status = 0;
  waitpid(pid, &status, 0);
  GameRun r;
  r.code = ExitCode(status);
  std::stringstream ss;
  ss << std::ifstream(errFile).rdbuf();
  r.err = ss.str();
  return r;
}

// The save folder of a run in dir: never the player's own, never the data root.
inline std::filesystem::path UserRootIn(const std::filesystem::path& dir) { return dir / "user"; }

// The seed of every scripted game unless a test gives its own: a season's questions, events
// and battles then come out the same on every run.
inline constexpr const char* kScriptSeed = "1";

// The headless game on a script (UTF-8, as written by hand) over a data root, saving into
// UserRootIn(dir), from the fixed seed; an option in extra comes later and wins.
inline GameRun RunScript(const std::filesystem::path& dir, const std::string& script,
                         const std::filesystem::path& data, std::vector<std::string> extra = {}) {
  const std::filesystem::path file = dir / "test.script";
  std::ofstream(file, std::ios::binary) << script;
  std::vector<std::string> args{"--headless", "--script", file.string(), "--data",  data.string(),
                                "--user",     UserRootIn(dir).string(), "--seed", kScriptSeed};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGame(dir, args);
}

// Every file under a folder: its path inside the folder, and its bytes.
using Files = std::map<std::string, std::string>;
inline Files ReadTree(const std::filesystem::path& root) {
  Files out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[std::filesystem::relative(e.path(), root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

// A point in a window's client, as the script's clicks take it.
struct MapPoint {
  int x, y;
};

// The script line "clickin WINDOW X Y" at a point of the window's client.
inline std::string ClickIn(const std::string& window, MapPoint at) {
  return "clickin " + window + ' ' + std::to_string(at.x) + ' ' + std::to_string(at.y) + "\n";
}

// The middle of row r (0 the first shown) of a list window's client (CommandListClient and
// the lists of the diplomacy commands), x from its left edge: rows of 20 pixels from y 22.
inline MapPoint ListRow(int row, int x = 20) { return {x, 32 + 20 * row}; }

// The cell of a clan in the clan grid of the policy commands (大名一覧): four clans a row.
inline MapPoint ClanGridCell(int clan) { return {152 * (clan % 4) + 18, 20 * (clan / 4) + 4}; }

// The save into slot 1..8: the save dialog "保存シナリオ" from the menu ﾌｧｲﾙ → シナリオ保存, the
// slot's row, and the question asked about it.
inline std::string SaveToSlotScript(int slot) {
  return U8(u8"click 20 32\nrun\nclick 40 91\nrun\npress 保存シナリオ ") + std::to_string(100 + slot) +
         U8(u8"\nrun\npress McSelectYN 100\nrun\n");
}
inline std::string SaveToFirstSlotScript() { return SaveToSlotScript(1); }

// From the player's armament turn of a season to his operations turn, the armament and the
// policy turns ended as they come (computer clans, events and battles between them awaited).
inline std::string ToOperationsScript() {
  return U8(u8"await 軍備ｺﾏﾝﾄﾞ\npress 軍備ｺﾏﾝﾄﾞ 110\nrun\nawait 政略ｺﾏﾝﾄﾞ\n"
            u8"press 政略ｺﾏﾝﾄﾞ 112\nrun\nawait 作戦ｺﾏﾝﾄﾞ\n");
}

// From the start dialog to the player's first armament turn in a new game of the third
// scenario, at the first level, as the clan picked on the province map at (x, y).
inline std::string NewGameScript(int x, int y) {
  std::string s = "run\npress StartDlg 101\nrun\npress NewDataDlg 103\nrun\nclickin McMainMapClient ";
  s += std::to_string(x) + " " + std::to_string(y);
  return s + "\nrun\npress SelDaimyou 101\nrun\npress McSelectYN 100\nrun\npress Level 102\nrun\n";
}

// With the operations turn's list of corps open (作戦ｺﾏﾝﾄﾞ 100, field operations): the
// corps of the list row clicked at (rowX, rowY) is sent against the castle clicked on the
// castle map at (castleX, castleY), the turn ends, and the script waits for the siege.
inline std::string AttackScript(int rowX, int rowY, int castleX, int castleY) {
  auto click = [](const char* window, int x, int y) {
    return std::string("clickin ") + window + ' ' + std::to_string(x) + ' ' + std::to_string(y) + "\nrun\n";
  };
  return click("CommandListClient", rowX, rowY) + click("McSubMapClient", castleX, castleY) +
         U8(u8"press McSelectYN 100\nrun\npress 作戦行動 104\nrun\n"
            u8"press 作戦ｺﾏﾝﾄﾞ 105\nawait 合戦\n");
}

inline std::string AttackScript(MapPoint row, MapPoint castle) {
  return AttackScript(row.x, row.y, castle.x, castle.y);
}

// Whether the list written by a script's `windows` step holds a shown window whose line
// begins with `line` (depth, class, id and title).
inline bool ShowsWindow(const std::filesystem::path& list, const std::string& line) {
  std::ifstream in(list);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(line, 0) == 0 && !l.empty() && l.back() == '1') return true;
  return false;
}

// "visible enabled" (each 0 or 1) of the first window of a list written by a script's
// `windows` step whose line begins with `line`, "none" when there is none.
inline std::string VisibleEnabled(const std::filesystem::path& list, const std::string& line) {
  std::ifstream in(list);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(line, 0) == 0 && l.size() >= 3) return l.substr(l.size() - 3);
  return "none";
}

// The screen rectangle of the first window of the class in a list written by a script's
// `windows` step (a line ends in its x, y, width and height, then two flags).
inline std::optional<TRect> ListedRect(const std::filesystem::path& list, const std::string& cls) {
  std::ifstream in(list);
  for (std::string l; std::getline(in, l);) {
    if (l.find(" " + cls + " ") == std::string::npos) continue;
    std::istringstream fields(l.substr(l.rfind('"') + 1));
    int x = 0, y = 0, w = 0, h = 0;
    fields >> x >> y >> w >> h;
    return TRect(x, y, x + w, y + h);
  }
  return std::nullopt;
}

// ---- the world's tables in a scenario or save folder ------------------------------------

// The save folder's work folder, which the game leaves behind only when a save or a load
// was cut short.
inline std::filesystem::path WorkFolderIn(const std::filesystem::path& user) { return user / (WORK_FOLDER + 2); }

// The third scenario's folder in a data root: the scenario NewGameScript plays.
inline std::filesystem::path ThirdScenario(const std::filesystem::path& data = ORVANE_GAME_DIR) {
  return data / "DC";
}

// The records of a table file of a scenario or save folder (KUNI.BIN as KUNI_DATA, SIROB.BIN
// as SIRO_DATA, DAIMYO.BIN, GUNDAN.BIN, BUSYO.BIN), in the world's own layout: the files are
// the byte images of the tables. Empty when the file is missing.
template <class Record>
std::vector<Record> ReadTable(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Record> out(bytes.size() / sizeof(Record));
  if (!out.empty()) std::memcpy(static_cast<void*>(out.data()), bytes.data(), out.size() * sizeof(Record));
  return out;
}
template <class Record>
void WriteTable(const std::filesystem::path& file, const std::vector<Record>& records) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(records.data()), std::streamsize(records.size() * sizeof(Record)));
}

// The summary of a save folder (its SYSTEM.BIN): the year and the season (0 spring .. 3 winter).
inline std::pair<int, int> SavedDate(const std::filesystem::path& folder) {
  const std::vector<SYSTEM_DATA> summary = ReadTable<SYSTEM_DATA>(folder / "SYSTEM.BIN");
  if (summary.empty()) return {0xFFFF, 0xFF};
  return {summary[0].year, summary[0].season};
}

// The record of the name in a province or castle table, -1 for none. The name is Shift-JIS,
// as the table and this build's narrow literals hold it; the table's field is right-aligned
// in blanks.
template <class Record>
int RecordNamed(const std::vector<Record>& table, const char* name) {
  for (size_t r = 0; r < table.size(); ++r) {
    std::string field(table[r].name, strnlen(table[r].name, sizeof table[r].name));
    field.erase(0, field.find_first_not_of(' '));
    if (field == name) return int(r);
  }
  return -1;
}
inline int ProvinceNamed(const std::vector<KUNI_DATA>& k, const char* name) { return RecordNamed(k, name); }
inline int CastleNamed(const std::vector<SIRO_DATA>& s, const char* name) { return RecordNamed(s, name); }

// The province whose run of castles holds the castle, -1 for none.
inline int ProvinceOfCastle(const std::vector<KUNI_DATA>& k, int castle) {
  for (size_t p = 0; p < k.size(); ++p)
    if (castle >= k[p].castle_first && castle <= k[p].castle_last) return int(p);
  return -1;
}

// ---- points on the maps -----------------------------------------------------------------

// A point on the country map that a click picks the province by, as the map itself tests
// a click: inside the province's box where its outline picture (set 0) inks and no province
// before it claims the point. Of those, one deep inside the province, nearest its middle;
// at or below the map's row fromY where a window over the map covers the rows above.
inline MapPoint ProvincePoint(int province, const std::filesystem::path& data = ORVANE_GAME_DIR, int fromY = 0) {
  auto outline = [&](int p) {
    char file[32];
    std::snprintf(file, sizeof file, "MAP%d_%02d.BMP", 0, p);
    return TDib(data / "MAP" / file);
  };
  auto inks = [](const TDib& pic, const geo::Box& b, int x, int y) {
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h && pic.PixelAt(x - b.x, y - b.y) != content::kOverlayKey;
  };
  std::vector<std::pair<geo::Box, TDib>> before;
  const geo::Box& own = geo::kCountryBox[province];
  for (int q = 0; q < province; ++q) {
    const geo::Box& b = geo::kCountryBox[q];
    if (b.x < own.x + own.w && own.x < b.x + b.w && b.y < own.y + own.h && own.y < b.y + b.h)
      before.emplace_back(b, outline(q));
  }
  const TDib pic = outline(province);
  auto picks = [&](int x, int y) {
    if (!inks(pic, own, x, y)) return false;
    for (const auto& [b, other] : before)
      if (inks(other, b, x, y)) return false;
    return true;
  };
  // The square of half-width `depth` around the point is the province's: as deep as it goes.
  MapPoint best{-1, -1};
  for (int depth = 3; depth >= 0 && best.x < 0; --depth) {
    long bestDistance = 0;
    for (int y = std::max(own.y, fromY); y < own.y + own.h; ++y)
      for (int x = own.x; x < own.x + own.w; ++x) {
        bool deep = true;
        for (int dy = -depth; dy <= depth && deep; ++dy)
          for (int dx = -depth; dx <= depth && deep; ++dx) deep = picks(x + dx, y + dy);
        if (!deep) continue;
        const long ex = 2 * x - (2 * own.x + own.w), ey = 2 * y - (2 * own.y + own.h);
        if (best.x < 0 || ex * ex + ey * ey < bestDistance) best = {x, y}, bestDistance = ex * ex + ey * ey;
      }
  }
  if (best.x < 0) throw std::runtime_error("no point picks the province");
  return best;
}

// From the start dialog to the player's first armament turn in a new game of the third
// scenario, at the first level, as the first clan of the named province (Shift-JIS) in the
// clan choice; the country map stands at its corner then.
inline std::string NewGameScriptIn(const char* province, const std::filesystem::path& data = ORVANE_GAME_DIR) {
  const int p = ProvinceNamed(ReadTable<KUNI_DATA>(ThirdScenario(data) / "KUNI.BIN"), province);
  if (p < 0) throw std::runtime_error(std::string("no province ") + province);
  const MapPoint at = ProvincePoint(p, data);
  return NewGameScript(at.x, at.y);
}

// ---- points on the castle map -----------------------------------------------------------

// The castle map (McSubMapClient) as a script meets it: the size of its client, the scale of
// its picture (1: the half-size map the game opens with, 0: full size) and the picture's
// point at the client's top-left corner.
struct CastleMapView {
  int width, height;
  int halved;
  MapPoint scroll;
};

// The castle map's client in the game's own layout: the window a `windows` list gives, less
// its vertical scroll bar on the right and its horizontal one at the bottom, 16 pixels each.
inline constexpr int kCastleMapClientW = 241, kCastleMapClientH = 453, kScrollBar = 16;

// Whether the list written by a script's `windows` step shows the castle map's client window
// of the size the castle points are reckoned for, wherever it stands.
inline bool CastleMapAsReckoned(const std::filesystem::path& list) {
  const std::optional<TRect> r = ListedRect(list, "McSubMapClient");
  return r && r->Width() == kCastleMapClientW + kScrollBar && r->Height() == kCastleMapClientH + kScrollBar;
}

// The view of a castle map showing the province (the country map's province: at a turn's
// start the player's home, the province of his clan head's castle, else the one last clicked
// on the country map): centred on the box of the province's castle icons, and kept on the
// picture, as the castle map centres itself.
inline CastleMapView CastleMapOn(int province, int width = kCastleMapClientW, int height = kCastleMapClientH,
                                 int halved = 1) {
  const int cell = 24 >> halved, mapW = 4738 >> halved, mapH = 3522 >> halved;
  int left = mapW, top = mapH, right = 0, bottom = 0;
  for (int c = geo::kProvinceCastles[province][0]; c <= geo::kProvinceCastles[province][1]; ++c) {
    const int x = geo::kCastleXy[c][0] >> halved, y = geo::kCastleXy[c][1] >> halved;
    left = std::min(left, x), top = std::min(top, y);
    right = std::max(right, x + cell), bottom = std::max(bottom, y + cell);
  }
  auto centred = [](int start, int length, int client, int size) {
    return std::max(0, std::min(std::max(0, start + length / 2 - client / 2), size - client));
  };
  return {width, height, halved, {centred(left, right - left, width, mapW), centred(top, bottom - top, height, mapH)}};
}

// The middle of the castle's icon in the castle map's client, where a click picks it.
inline MapPoint CastlePoint(int castle, const CastleMapView& view) {
  const int half = (24 >> view.halved) / 2;
  return {(geo::kCastleXy[castle][0] >> view.halved) + half - view.scroll.x,
          (geo::kCastleXy[castle][1] >> view.halved) + half - view.scroll.y};
}

// The named castle's point (Shift-JIS) on the castle map while it shows the named province,
// in the third scenario.
inline MapPoint CastleOnMap(const char* castle, const char* shown, const std::filesystem::path& data = ORVANE_GAME_DIR) {
  const int s = CastleNamed(ReadTable<SIRO_DATA>(ThirdScenario(data) / "SIROB.BIN"), castle);
  const int p = ProvinceNamed(ReadTable<KUNI_DATA>(ThirdScenario(data) / "KUNI.BIN"), shown);
  if (s < 0 || p < 0) throw std::runtime_error(std::string("no castle ") + castle + " or province " + shown);
  return CastlePoint(s, CastleMapOn(p));
}

// ---- points in the battle window and the organisation window ----------------------------

// The middle of general panel `item` of the posting window (PostBClient), as its click
// finds it: three rows of four panels, 127 x 68 apart from (8, 33).
inline MapPoint PostingPanel(int item) { return {8 + 127 * (item % 4) + 63, 33 + 68 * (item / 4) + 34}; }

// The middle of the player's front unit's panel in the battle window's lower panel strip
// (BattleClient): panels 127 wide from the left edge, the strip 68 high from y 370.
inline MapPoint OwnUnitPanel(int unit) { return {127 * unit + 63, 370 + 34}; }

// The middle of row `row` (0..3) of corps `corps` (0..2) of the organisation window's client
// (OrganizeClient), x from its left edge: rows of 20 from y 28, the corps 120 apart.
inline MapPoint OrganiseRow(int corps, int row, int x = 48) { return {x, 28 + 120 * corps + 20 * row + 10}; }

// ---- the field battle's waits -------------------------------------------------------

// The posting window's first `generals` panels clicked in turn: each posts its general.
inline std::string PostGenerals(int generals) {
  std::string s;
  for (int g = 0; g < generals; ++g) s += ClickIn("PostBClient", PostingPanel(g)) + "run 500\n";
  return s;
}

// The attacker's battle up to his first turn: the first spring as the clan of 南信濃, the corps
// of 龍堂 sent against 杉館, whose garrison takes the field; the formation 横陣 chosen, two
// generals posted, the enemy's turn played.
inline std::string ToAttackersTurnScript() {
  return NewGameScriptIn("南信濃") + ToOperationsScript() + U8(u8"press 作戦ｺﾏﾝﾄﾞ 100\nrun\n") +
         AttackScript(ListRow(1, 100), CastleOnMap("杉館", "甲斐")) +
         U8(u8"await SelZin\npress SelZin 100\nrun 500\npress SelZin 105\nawait PostBClient\n") + PostGenerals(2) +
         "await BattlePalette 105\n";
}

// The defender's battle up to his first turn: the first spring as 勅使河原家, the armament,
// policy and operations ended as they come, the field taken, the formation 横陣 chosen and
// four generals posted: units 1, 3, 2 and 0 stand in column 6.
inline std::string ToDefendersTurnScript() {
  return NewGameScriptIn("下野") + ToOperationsScript() + U8(u8R"(press 作戦ｺﾏﾝﾄﾞ 105
await Phase840Win
screenshot sally.png
press Phase840Win 100
await SelZin
press SelZin 100
run 500
press SelZin 105
await PostBClient
)") + PostGenerals(4) + "await BattlePalette 105\n";
}

// The defender's battle up to his unit's target choice: his first turn (the forces looked
// at), three turns of advance, and at the fourth the third unit's 攻撃 with two enemies in
// front of it, each marked.
inline std::string ToTargetChoiceScript() {
  std::string script = ToDefendersTurnScript();
  // At his first turn he looks at both sides' forces (the army's orders wait
  // while the list is open) and closes the list by its caption.
  script += U8(u8R"(press BattlePalette 104
run 500
windows forces.txt
screenshot forces.png
click 584 43
run 500
windows forces_closed.txt
)");
  // Three turns the whole army advances and ends its turn; the enemy's turns
  // come between, and the armies meet.
  for (int turn = 0; turn < 3; ++turn)
    script += U8(u8R"(await BattlePalette 105
press BattlePalette 100
run 500
press BattlePalette 105
)");
  // At the fourth, the third unit attacks: two enemies stand in front of it,
  // each marked, and the unit waits for the player's click on one of them.
  script += U8(u8"await BattlePalette 105\nscreenshot turn.png\n") + ClickIn("BattleClient", OwnUnitPanel(2)) +
            U8(u8R"(run 500
screenshot command.png
press McComWinT1 100
run 500
windows targets.txt
screenshot markers.png
)");
  return script;
}

// ---- the monkey's closers and the player's own siege -------------------------------------

// The closers of every monkey script (monkey_script --closers), less the lines that begin
// with any of `without`.
inline std::string MonkeyClosers(const std::vector<std::string>& without = {}) {
  std::string out;
  FILE* p = popen(ORVANE_MONKEY_SCRIPT " --closers", "r");
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) {
    const std::string line = buf;
    bool kept = true;
    for (const std::string& w : without) kept = kept && line.rfind(w, 0) != 0;
    if (kept) out += line;
  }
  pclose(p);
  return out;
}

// The player's armament and policy turns ended, then field operations from 紫丘 against 小坂,
// up to the siege's first round, where 退却 (109) is enabled: the siege waits for the command.
inline std::string ToSiegeCommandScript() {
  return NewGameScriptIn("南信濃") + ToOperationsScript() + U8(u8"press 作戦ｺﾏﾝﾄﾞ 100\nrun\n") +
         AttackScript(ListRow(3, 100), CastleOnMap("小坂", "甲斐")) + "await BattlePalette 109\nwindows siege.txt\n";
}
