// Loading a folder into the world: everything is read and checked first, then copied
// into the tables and globals in one go.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/messages.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/game_state.h"
#include "world/queries.h"

SYSTEM_DATA FD[D_DIR_COUNT];
bool FD_DAMAGED[D_DIR_COUNT];
char MBUF1[80];
SYSCFG_DATA LastLayout = default_syscfg();
GAME_STATE(FD, FD_DAMAGED, MBUF1, LastLayout);

GameFileHooks& game_file_hooks() {
  static GameFileHooks hooks;
  return hooks;
}

namespace {
std::optional<uint16_t> fixed_seed;  // the program's --seed, for every new game

const char kReadFailed[] = "%sの読込みに失敗しました(2)";
// Why a file is refused, as the player reads it.
const char kWrongSize[] = "ファイルの大きさが違います";
const char kNotAFile[] = "ファイルではありません";
const char kNotAFolder[] = "フォルダではありません";
const char kMissingFile[] = "ファイルがありません";
const char kUnreadable[] = "ファイルを開けません";
const char kOutside[] = "フォルダの外を指しています";
const char kDamaged[] = "データが壊れています";
const char kInconsistent[] = "データに不整合があります";
const char kNoClan[] = "プレイヤーの大名家がありません";

// Refuses a file that failed its check: the read failure and the reason in the box, the
// details in the log, then the exception.
[[noreturn]] void refuse(const std::string& path, const char* reason, const std::string& detail) {
  std::fprintf(stderr, "orvane: load refused: %s: %s\n", path.c_str(), detail.c_str());
  std::string text = file_message(kReadFailed, path.c_str()) + "\n" + reason;
  file_box(text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
  throw FILE_FAILED;
}

bool is_save_folder(int folder) { return folder >= 0 && folder < SCENARIO_FIRST; }

// What a read of the folder's file finds, without opening it. A save folder that the save
// folder holds is the slot, whole: none of its files is taken from the game folder's copy
// of the empty slot.
GameFileInfo folder_file(int folder, const char* name) {
  const GameFileInfo info = InspectGameFile(dir_path(folder, name));
  if (!info.inUserRoot && is_save_folder(folder) && InspectGameFile(D_DIR[folder]).inUserRoot) return {};
  return info;
}

// The folder itself must be a folder of the game's; a missing one is left to its files.
void require_folder(int folder) {
  const GameFileInfo dir = InspectGameFile(D_DIR[folder]);
  if (dir.kind == GameFileKind::Outside) refuse(D_DIR[folder], kOutside, "a link out of the game's folders");
  if (dir.kind == GameFileKind::File || dir.kind == GameFileKind::Other) refuse(D_DIR[folder], kNotAFolder, "not a folder");
}

// The folder's file, looked at before it is read: a regular file inside the game's
// folders that opens for reading, whose size comes back. A missing one is asked for (the
// prompt to put it back); anything else under its name is refused.
uint64_t require_file(int folder, const char* name) {
  const std::string path = dir_path(folder, name);
  GameFileInfo info = folder_file(folder, name);
  if (info.kind == GameFileKind::Missing) {
    f_check(path.c_str());  // raises when the player gives up
    info = folder_file(folder, name);
  }
  switch (info.kind) {
    case GameFileKind::File:
      // One the player may not read (its permissions) opens nothing.
      if (const uint16_t error = f_open_error(path.c_str()))
        refuse(path, kUnreadable, "does not open for reading (error " + std::to_string(error) + ")");
      return info.size;
    case GameFileKind::Missing: refuse(path, kMissingFile, "missing from the slot");
    case GameFileKind::Outside: refuse(path, kOutside, "a link out of the game's folders");
    case GameFileKind::Folder:
    case GameFileKind::Other: break;
  }
  refuse(path, kNotAFile, "not a regular file");
}

// Exactly `size` bytes of the file: a shorter or longer file is refused.
std::vector<uint8_t> load_exact(int folder, const char* name, int32_t size) {
  const std::string path = dir_path(folder, name);
  const uint64_t n = require_file(folder, name);
  if (n != uint64_t(size)) refuse(path, kWrongSize, std::to_string(n) + " bytes, not " + std::to_string(size));
  std::vector<uint8_t> buf(static_cast<size_t>(size));
  f_load(path.c_str(), buf.data(), size);
  return buf;
}

// Everything a folder holds, read and checked, not yet in the world.
struct Staged {
  std::vector<std::vector<uint8_t>> tables;
  GameState state{};
  std::vector<uint8_t> history;   // the log the game goes on with
  SYSCFG_DATA layout{};
};

TableImage image_of(const Staged& st) {
  auto p = [&](int i) { return st.tables[static_cast<size_t>(i)].data(); };
  return {reinterpret_cast<const KUNI_DATA*>(p(3)),
          reinterpret_cast<const SIRO_DATA*>(p(4)),   reinterpret_cast<const DAIMYO_DATA*>(p(2)),
          reinterpret_cast<const GUNDAN_DATA*>(p(1)), reinterpret_cast<const BUSYO_DATA*>(p(0)),
          reinterpret_cast<const RB_NAM_DATA*>(p(5)), reinterpret_cast<const RS_NAM_DATA*>(p(6))};
}

// The default layout from ".\SYS\"; a missing or damaged one gives way to the defaults.
SYSCFG_DATA default_layout() {
  if (file_exists(SYS_CONFIG_PATH)) {
    try {
      auto bytes = f_load_all(SYS_CONFIG_PATH, sizeof(SYSCFG_DATA) + 1);
      if (auto cfg = read_syscfg(bytes)) return *cfg;
    } catch (int) {
    }
  }
  return default_syscfg();
}

// The file a table is read from, by the name the checks give the table.
const char* file_of(const std::string& table) {
  for (const TableFile& t : table_files())
    if (table == t.table_name) return t.name;
  return table_files()[0].name;
}

Staged stage_folder(int folder) {
  Staged st;
  require_folder(folder);
  const std::string summary_path = dir_path(folder, SYSTEM_BIN);
  std::optional<SYSTEM_DATA> summary;
  if (is_save_folder(folder)) {
    // The summary the slot row is made of comes first, as the dialog reads it: a slot
    // whose summary is damaged was not written whole.
    auto bytes = load_exact(folder, SYSTEM_BIN, sizeof(SYSTEM_DATA));
    std::string why = check_system(bytes);
    summary = read_system(bytes);
    if (why.empty() && summary->year == 0xFFFF) why = "the summary of an empty slot";
    if (!why.empty()) refuse(summary_path, kDamaged, why);
  }
  auto files = table_files();
  for (size_t i = 0; i < files.size(); ++i) st.tables.push_back(load_exact(folder, files[i].name, files[i].size));
  std::string sysdat_path = dir_path(folder, SYSDAT_BIN);
  auto sysdat = load_exact(folder, SYSDAT_BIN, SYSDAT_SIZE);

  // Every field of every table in its range, and the game-state block sound.
  const TableImage image = image_of(st);
  Findings found = validate_tables(image);
  if (!found.empty()) refuse(dir_path(folder, file_of(found.front().table)), kDamaged, describe({found.front()}));
  // The same for the game state: a field out of its range, or fields at odds (a last
  // year before the year).
  st.state = *decode_sysdat(sysdat);
  found = validate_game_state(st.state);
  const char* reason = kDamaged;
  if (found.empty()) {
    found = check_game_state(st.state);
    reason = kInconsistent;
  }
  if (!found.empty()) refuse(sysdat_path, reason, describe({found.front()}));
  // Only a scenario starts without the player's clan; a saved game always has one, and
  // it still stands (a game without the player would play on by itself).
  if (is_save_folder(folder)) {
    if (st.state.usr == NONE8) refuse(sysdat_path, kNoClan, "the game names no player clan");
    if (image.d[st.state.usr].head == NONE16)
      refuse(dir_path(folder, file_of("D")), kNoClan, "the player's clan " + std::to_string(st.state.usr) + " has no head");
  }
  // Tables whose fields are sound may still disagree with each other (a corps its
  // castle does not hold): such a world is refused as well. Named by the file of the
  // first table at fault.
  found = check_world(image);
  if (!found.empty()) refuse(dir_path(folder, file_of(found.front().table)), kInconsistent, describe({found.front()}));
  // Files each sound may still be of different games (a summary, a game-state block or a
  // history log from another slot): what tells them apart is refused as the tables are.
  if (summary) {
    const std::string why = check_summary_of(*summary, image, st.state);
    if (!why.empty()) refuse(summary_path, kInconsistent, why);
  }

  if (folder >= SCENARIO_FIRST) {
    uint16_t year = st.state.nendo;
    uint8_t season = st.state.kisetu;
    next_season(year, season);
    st.history = encode_history_header(year, season);
    st.layout = default_layout();
  } else {
    std::string log_path = dir_path(folder, KANIME_BIN);
    const uint64_t log_size = require_file(folder, KANIME_BIN);
    if (log_size > uint64_t(FILE_COPY_LIMIT))
      refuse(log_path, kWrongSize, std::to_string(log_size) + " bytes, more than " + std::to_string(FILE_COPY_LIMIT));
    st.history = f_load_all(log_path.c_str(), FILE_COPY_LIMIT);
    std::string why = check_history(st.history);
    if (!why.empty()) refuse(log_path, kDamaged, why);
    why = check_history_of(st.history, st.state);
    if (!why.empty()) refuse(log_path, kInconsistent, why);
    std::string cfg_path = dir_path(folder, SYSCFG_SCF);
    auto cfg = load_exact(folder, SYSCFG_SCF, sizeof(SYSCFG_DATA));
    why = check_syscfg(cfg);
    if (!why.empty()) refuse(cfg_path, kDamaged, why);
    st.layout = *read_syscfg(cfg);
  }
  return st;
}

void commit(const Staged& st) {
  auto files = table_files();
  for (size_t i = 0; i < files.size(); ++i)
    std::memcpy(files[i].table, st.tables[i].data(), static_cast<size_t>(files[i].size));
  apply_game_state(st.state);
}

// The player's province: where the corps of his clan head stands, else the clan's first
// castle, else province 0.
uint8_t player_province() {
  if (!clan_alive(USR)) return 0;
  uint16_t head = D[USR].head;
  if (valid_general(head) && valid_corps(B[head].corps)) {
    uint8_t p = siro_to_kuni(G[B[head].corps].castle);
    if (valid_province(p)) return p;
  }
  for (uint16_t s = 0; s < SIRO_MAX; ++s)
    if (S[s].owner == USR && valid_province(siro_to_kuni(s))) return siro_to_kuni(s);
  return 0;
}

void set_up_new_game() {
  GameFileHooks& h = game_file_hooks();
  {
    SequencerPause pause;
    if (h.choose_clan) h.choose_clan();
    for (int i = 0; i < DAIMYO_MAX; ++i) DAIM_JUN[i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 256; ++i) DOKU_JUN[i] = static_cast<uint16_t>(INDEP_CORPS_FIRST + i);
    if (fixed_seed) {
      R_SEED = *fixed_seed;
    } else {
      const uint32_t now = h.clock_seconds ? h.clock_seconds() : static_cast<uint32_t>(std::time(nullptr));
      R_SEED = static_cast<uint16_t>(now);
    }
    // Seeded before the ambitions are shuffled, so that no two new games share them.
    rnd_seed(R_SEED);
    if (h.shuffle_ambitions) h.shuffle_ambitions();
    if (h.choose_level) h.choose_level();
  }
}

// Everything a load reads, checks and writes before the running game gives way to it:
// the folder staged, the history log it goes on with in place. Raises after its
// message with the world and the screen untouched.
Staged prepare_load(int folder) {
  if (folder < 0 || folder >= D_DIR_COUNT) throw FILE_FAILED;
  Staged st = stage_folder(folder);
  // The log first: a game that cannot keep its history is not started.
  if (!write_history_log(st.history)) throw FILE_FAILED;
  return st;
}

// The staged folder becomes the game.
void take_over(const Staged& st) {
  GameFileHooks& h = game_file_hooks();
  if (h.stop_music) h.stop_music();
  if (h.end_running_game) h.end_running_game();
  DATA_LOAD = 0;
  commit(st);
  keep_history_log(st.history);
  const bool new_game = USR == NONE8;
  if (new_game) set_up_new_game();
  LastLayout = st.layout;
  if (h.apply_layout) h.apply_layout(st.layout, new_game);

  DAIMYO = USR;
  KUNI_CSR0 = player_province();
  rnd_seed(R_SEED);
}

}  // namespace

void fix_new_game_seed(uint16_t seed) { fixed_seed = seed; }

void load_data_sub(int folder) { take_over(prepare_load(folder)); }

int scenario_check() {
  for (int s = 0; s < 4; ++s) f_check(dir_path(SCENARIO_FIRST + s, SYSTEM_BIN).c_str());
  return 0;
}

bool read_summary_row(int row) {
  if (row < 0 || row >= D_DIR_COUNT) return false;
  FD[row] = empty_summary();
  FD_DAMAGED[row] = false;
  const GameFileInfo file = folder_file(row, SYSTEM_BIN);
  // A folder with nothing there is an empty slot; a slot of the save folder without its
  // summary, or with anything but a summary in its place, is a damaged one. Nothing but
  // a file of the summary's size is opened.
  if (file.kind == GameFileKind::Missing && !(is_save_folder(row) && InspectGameFile(D_DIR[row]).inUserRoot))
    return false;
  if (file.kind == GameFileKind::File && file.size == sizeof(SYSTEM_DATA)) {
    try {
      std::vector<uint8_t> bytes(sizeof(SYSTEM_DATA));
      f_load(dir_path(row, SYSTEM_BIN).c_str(), bytes.data(), int32_t(bytes.size()));
      if (auto sys = read_system(bytes)) {
        FD[row] = *sys;
        return sys->year != 0xFFFF;
      }
    } catch (int) {
    }
  }
  FD_DAMAGED[row] = true;
  return false;
}

int load_data(int mode) {
  GameFileHooks& h = game_file_hooks();
  if (h.show_all_palettes) h.show_all_palettes(0);
  const bool new_game = mode == 0;
  const int first = new_game ? SCENARIO_FIRST : 0;
  const int rows = new_game ? SCENARIO_COUNT : SAVE_FOLDER_COUNT;
  char texts[SAVE_FOLDER_COUNT][ROW_TEXT_SIZE];
  const char* text_ptrs[SAVE_FOLDER_COUNT];
  bool enabled[SAVE_FOLDER_COUNT];
  for (int i = 0; i < rows; ++i) {
    read_summary_row(first + i);
    // A damaged slot can be chosen too: its load tells the player what is wrong with it.
    enabled[i] = disp_file_panel(first + i, texts[i]) == 1 || (!new_game && FD_DAMAGED[first + i]);
    text_ptrs[i] = texts[i];
  }
  int result = 0;
  if (new_game && h.run_new_game_dialog) result = h.run_new_game_dialog(text_ptrs, rows);
  if (!new_game && h.run_load_dialog) result = h.run_load_dialog(text_ptrs, enabled, rows, false);
  const int pick = result - 1000;
  const int limit = new_game ? SCENARIO_COUNT : SLOT_COUNT;
  if (pick < 0 || pick >= limit || (!new_game && !enabled[pick])) {
    if (h.show_all_palettes) h.show_all_palettes(5);
    return 1;
  }
  // The folder is read and checked while the running game's palettes are only hidden:
  // a refused one gives the player his screen back as it was.
  Staged st;
  try {
    st = prepare_load(first + pick);
  } catch (int) {
    if (h.show_all_palettes) h.show_all_palettes(5);
    throw;
  }
  if (h.before_load) h.before_load(new_game);
  if (h.close_all_palettes) h.close_all_palettes();
  try {
    take_over(st);
  } catch (int) {
    // What raises once the folder has taken over (a new game's choices): the player
    // still gets his screen back before the step ends.
    if (h.open_option_palettes) h.open_option_palettes();
    if (h.after_load) h.after_load();
    throw;
  }
  if (h.open_option_palettes) h.open_option_palettes();
  if (h.after_load) h.after_load();
  return 0;
}
