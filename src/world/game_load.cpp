// Loading a folder into the world: everything is read and checked first, then copied
// into the tables and globals in one go.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/messages.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/queries.h"

SYSTEM_DATA FD[D_DIR_COUNT];
bool FD_DAMAGED[D_DIR_COUNT];
char MBUF1[80];
SYSCFG_DATA LastLayout = default_syscfg();

GameFileHooks& game_file_hooks() {
  static GameFileHooks hooks;
  return hooks;
}

namespace {
std::optional<uint16_t> fixed_seed;
// The summary rows, the title buffer and the kept layout go with the rest of the game.
const bool kResetRegistered = (add_state_reset([] {
                                 for (auto& row : FD) row = empty_summary();
                                 for (bool& d : FD_DAMAGED) d = false;
                                 MBUF1[0] = 0;
                                 LastLayout = default_syscfg();
                                 AppQuitFlag = 1;
                               }),
                               true);

const char kReadFailed[] = "%sの読込みに失敗しました(2)";
// Why a file is refused, as the player reads it.
const char kWrongSize[] = "ファイルの大きさが違います";
const char kNotAFile[] = "ファイルではありません";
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

// Something other than a file (a folder) under a file's name is refused as a damaged
// file; a missing one is left to the read and its prompt.
void require_file(const std::string& path) {
  std::error_code ec;
  if (auto host = FindGameFile(path); host && !std::filesystem::is_regular_file(*host, ec))
    refuse(path, kNotAFile, "not a regular file");
}

// Exactly `size` bytes of the file: a shorter or longer file is refused.
std::vector<uint8_t> load_exact(const std::string& path, int32_t size) {
  require_file(path);
  const int32_t n = get_file_size(path.c_str());
  if (n != size) refuse(path, kWrongSize, std::to_string(n) + " bytes, not " + std::to_string(size));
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

Staged stage_folder(int folder) {
  Staged st;
  auto files = table_files();
  for (size_t i = 0; i < files.size(); ++i) {
    std::string path = dir_path(folder, files[i].name);
    st.tables.push_back(load_exact(path, files[i].size));
  }
  std::string sysdat_path = dir_path(folder, SYSDAT_BIN);
  auto sysdat = load_exact(sysdat_path, SYSDAT_SIZE);

  // Tables whose fields are sound may still disagree with each other (a corps its
  // castle does not hold): such a world is refused as well. Named by the file of the
  // first table at fault.
  const TableImage image = image_of(st);
  Findings found = validate_tables(image);
  const char* reason = kDamaged;
  if (found.empty()) {
    found = check_world(image);
    reason = kInconsistent;
  }
  if (!found.empty()) {
    const char* file = files[0].name;
    for (const TableFile& t : files)
      if (found.front().table == t.table_name) file = t.name;
    refuse(dir_path(folder, file), reason, describe({found.front()}));
  }
  std::string why = check_sysdat(sysdat);
  if (!why.empty()) refuse(sysdat_path, kDamaged, why);
  st.state = *decode_sysdat(sysdat);
  // Only a scenario starts without the player's clan; a saved game always has one.
  if (folder < SCENARIO_FIRST && st.state.usr == NONE8) refuse(sysdat_path, kNoClan, "the game names no player clan");

  if (folder >= SCENARIO_FIRST) {
    uint16_t year = st.state.nendo;
    uint8_t season = st.state.kisetu;
    next_season(year, season);
    st.history = encode_history_header(year, season);
    st.layout = default_layout();
  } else {
    std::string log_path = dir_path(folder, KANIME_BIN);
    require_file(log_path);
    st.history = f_load_all(log_path.c_str(), FILE_COPY_LIMIT);
    why = check_history(st.history);
    if (!why.empty()) refuse(log_path, kDamaged, why);
    std::string cfg_path = dir_path(folder, SYSCFG_SCF);
    auto cfg = load_exact(cfg_path, sizeof(SYSCFG_DATA));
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

}  // namespace

void fix_new_game_seed(uint16_t seed) { fixed_seed = seed; }

void load_data_sub(int folder) {
  if (folder < 0 || folder >= D_DIR_COUNT) throw FILE_FAILED;
  GameFileHooks& h = game_file_hooks();
  if (h.stop_music) h.stop_music();

  Staged st = stage_folder(folder);
  // The log first: a game that cannot keep its history is not started.
  if (!f_save(KANIME_PATH, st.history.data(), static_cast<int32_t>(st.history.size()))) throw FILE_FAILED;

  if (h.end_running_game) h.end_running_game();
  DATA_LOAD = 0;
  commit(st);
  const bool new_game = USR == NONE8;
  if (new_game) set_up_new_game();
  LastLayout = st.layout;
  if (h.apply_layout) h.apply_layout(st.layout, new_game);

  DAIMYO = USR;
  KUNI_CSR0 = player_province();
  rnd_seed(R_SEED);
}

int scenario_check() {
  for (int s = 0; s < 4; ++s) f_check(dir_path(SCENARIO_FIRST + s, SYSTEM_BIN).c_str());
  return 0;
}

bool read_summary_row(int row) {
  if (row < 0 || row >= D_DIR_COUNT) return false;
  FD[row] = empty_summary();
  FD_DAMAGED[row] = false;
  std::string path = dir_path(row, SYSTEM_BIN);
  if (!file_exists(path.c_str())) return false;
  try {
    auto bytes = f_load_all(path.c_str(), 4096);
    if (auto sys = read_system(bytes)) {
      FD[row] = *sys;
      return sys->year != 0xFFFF;
    }
  } catch (int) {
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
    enabled[i] = disp_file_panel(first + i, texts[i]) == 1;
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
  if (h.before_load) h.before_load(new_game);
  if (h.close_all_palettes) h.close_all_palettes();
  try {
    load_data_sub(first + pick);
  } catch (int) {
    // The world is as it was: give the player his screen back before the step ends.
    if (h.open_option_palettes) h.open_option_palettes();
    if (h.after_load) h.after_load();
    throw;
  }
  if (h.open_option_palettes) h.open_option_palettes();
  if (h.after_load) h.after_load();
  return 0;
}
