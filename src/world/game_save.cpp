// Saving the running game into a slot or an automatic-save folder, the slot row texts
// and the seasonal snapshot of the history log.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/text.h"

namespace {

const char kCannotOpen[] = "%sはオープン出来ません";
const char kWriteFailed[] = "%sの書込みに失敗しました(1)";
const char kDamaged[] = "データが壊れています";

std::string slot_folder(int folder) {
  std::string dir = D_DIR[folder];
  dir.pop_back();  // the trailing backslash
  return dir;
}

// The folder a slot is written into before it takes the slot's place.
std::string fresh_folder(int folder) { return work_path(slot_folder(folder).substr(2).c_str()); }

// The log to keep with the slot: the game's own, refused (with its box) when its load would
// refuse it; a fresh header of the date when no load gave the game a log.
bool history_bytes(int folder, std::vector<uint8_t>& out) {
  out = history_log();
  if (out.empty()) out = encode_history_header(NENDO, KISETU);
  if (out.size() > size_t(FILE_COPY_LIMIT)) {
    file_box("KANIME.BINが大きすぎです", FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  std::string why = check_history(out);
  if (why.empty()) why = check_history_of(out, capture_game_state());
  if (why.empty()) return true;
  const std::string path = dir_path(folder, KANIME_BIN);
  std::fprintf(stderr, "orvane: save refused: %s: %s\n", path.c_str(), why.c_str());
  file_box((file_message(kWriteFailed, path.c_str()) + "\n" + kDamaged).c_str(), FILE_WARNING_CAPTION,
           MB_OK | MB_ICONINFORMATION);
  return false;
}

struct FolderFile {
  const char* name;
  std::vector<uint8_t> bytes;
};

// Every file of the folder, SYSTEM.BIN last.
std::vector<FolderFile> folder_contents(const SYSTEM_DATA& summary, std::vector<uint8_t> history) {
  std::vector<FolderFile> files;
  files.push_back({KANIME_BIN, std::move(history)});
  // A fresh seed, so the game that goes on and a game loaded from the save draw alike.
  R_SEED = rnd_raw();
  files.push_back({SYSDAT_BIN, encode_sysdat(capture_game_state())});
  for (const TableFile& t : table_files()) {
    const auto* p = static_cast<const uint8_t*>(t.table);
    files.push_back({t.name, std::vector<uint8_t>(p, p + t.size)});
  }
  SYSCFG_DATA layout = LastLayout;
  GameFileHooks& h = game_file_hooks();
  if (h.current_layout && h.current_layout(layout)) LastLayout = layout;
  files.push_back({SYSCFG_SCF, encode_syscfg(layout)});
  files.push_back({SYSTEM_BIN, encode_system(summary)});
  return files;
}

// The work folder for one save: opened, and closed however the save ends.
class WorkFolder {
 public:
  explicit WorkFolder(const char* shown) : open_(open_work_folder(shown, &made_)) {}
  ~WorkFolder() {
    if (open_) close_work_folder();
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  bool open() const { return open_; }
  bool made() const { return made_; }  // now, and so empty

 private:
  bool made_ = false;
  bool open_;
};

bool write_folder(int folder, const std::vector<FolderFile>& files) {
  FileCalls& calls = file_calls();
  const std::string fresh = fresh_folder(folder), slot = slot_folder(folder);
  const WorkFolder work(D_DIR[folder]);
  if (!work.open()) return false;
  // A folder left there that will not go (an earlier save's old contents that root cannot
  // remove either) is not written into: nothing moves, and the player is told what is in
  // the way; the save folder of another running copy is not his to remove.
  if (!work.made() && !calls.remove_folder(fresh.c_str())) {
    tell_in_the_way(fresh);
    return false;
  }
  if (!calls.create_folder(fresh.c_str())) {
    file_box(write_failure(kCannotOpen, D_DIR[folder]).c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  for (const FolderFile& f : files) {
    std::string path = fresh + "\\" + f.name, shown = dir_path(folder, f.name);
    if (!f_save(path.c_str(), f.bytes.data(), static_cast<int32_t>(f.bytes.size()), shown.c_str())) {
      calls.remove_folder(fresh.c_str());
      return false;
    }
  }
  if (!calls.replace_folder(fresh.c_str(), slot.c_str())) {
    const std::string text = write_failure(kWriteFailed, D_DIR[folder]);
    calls.remove_folder(fresh.c_str());
    file_box(text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  return true;
}

// True when the folder written beside a slot was finished: its SYSTEM.BIN, written last,
// reads whole.
bool fresh_is_whole(int folder) {
  const std::string path = fresh_folder(folder) + "\\" + SYSTEM_BIN;
  if (!file_exists(path.c_str())) return false;
  try {
    return read_system(f_load_all(path.c_str(), 4096)).has_value();
  } catch (int) {
    return false;
  }
}

// Whether two names are alike without regard to the case of their letters.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool is_save_slot_name(std::string_view name) {
  for (int folder = 0; folder < SAVE_FOLDER_COUNT; ++folder) {
    const std::string slot = slot_folder(folder).substr(2);  // without ".\"
    if (same_name(name, slot)) return true;
  }
  return same_name(name, std::string_view(WORK_FOLDER).substr(2));
}

void recover_save_folders() {
  remove_history_leftover();
  if (is_work_folder_ours()) {
    for (int folder = 0; folder < SAVE_FOLDER_COUNT; ++folder)
      RecoverGameFolder(fresh_folder(folder).c_str(), slot_folder(folder).c_str(), fresh_is_whole(folder));
  }
  close_work_folder();  // also one left empty, between its making and its mark
}

bool save_data_sub(int folder) {
  if (folder == 0xFFFF) return true;
  if (folder < 0 || folder >= SAVE_FOLDER_COUNT) return false;
  // The summary is assembled in the place of row 7.
  FD[7] = summary_of_world();
  const SYSTEM_DATA summary = FD[7];
  std::vector<uint8_t> history;
  if (!history_bytes(folder, history)) return false;
  bool ok = write_folder(folder, folder_contents(summary, std::move(history)));
  rnd_seed(R_SEED);
  return ok;
}

int save_data() {
  GameFileHooks& h = game_file_hooks();
  if (h.show_all_palettes) h.show_all_palettes(0);
  char texts[SAVE_FOLDER_COUNT][ROW_TEXT_SIZE];
  const char* text_ptrs[SAVE_FOLDER_COUNT];
  bool enabled[SAVE_FOLDER_COUNT];
  for (int i = 0; i < SAVE_FOLDER_COUNT; ++i) {
    read_summary_row(i);
    disp_file_panel(i, texts[i]);
    text_ptrs[i] = texts[i];
    enabled[i] = true;
  }
  int result = h.run_load_dialog ? h.run_load_dialog(text_ptrs, enabled, SAVE_FOLDER_COUNT, true) : 0;
  if (h.show_all_palettes) h.show_all_palettes(5);
  const int slot = result - 1000;
  if (slot < 0 || slot >= SLOT_COUNT) return -1;
  return save_data_sub(slot) ? 0 : SAVE_FAILED;
}

int disp_file_panel(int row, char* out) {
  out[0] = 0;
  if (row < 0 || row >= D_DIR_COUNT) return 0;
  const SYSTEM_DATA& fd = FD[row];
  const bool usable = fd.year != 0xFFFF && fd.season <= 3 && fd.phase <= 6 && fd.level <= 5;
  if (row >= SCENARIO_FIRST) {
    if (!usable) return 0;
    MBUF1[0] = 0;
    std::string path = dir_path(row, TITLE_BIN);
    if (file_exists(path.c_str())) {
      try {
        auto bytes = f_load_all(path.c_str(), sizeof MBUF1);
        if (auto title = read_title(bytes)) std::snprintf(MBUF1, sizeof MBUF1, "%s", title->c_str());
      } catch (int) {
      }
    }
    std::snprintf(out, ROW_TEXT_SIZE, "%4d年 %2s  シナリオ名 [%14s]", fd.year, KISETU_TBL[fd.season], MBUF1);
    return 1;
  }
  if (!usable) {
    const bool damaged = FD_DAMAGED[row] || fd.year != 0xFFFF;
    std::snprintf(out, ROW_TEXT_SIZE, "%s",
                  damaged ? "----年 -- ---- 破損データ -------- ----万石" : "----年 -- ---- --------家 -------- ----万石");
    return 0;
  }
  char family[16] = {};
  std::memcpy(family, fd.family, 6);
  ConvertName(family);
  std::snprintf(out, ROW_TEXT_SIZE, "%4d年 %2s %4s %8s家 %8s %4d万石", fd.year, KISETU_TBL[fd.season],
                PHASE_TBL[fd.phase], family, LEVEL_TBL[fd.level], fd.koku);
  return 1;
}

HistorySnapshot kanime_snapshot() {
  HistorySnapshot snap{};
  for (int p = 0; p < KUNI_MAX; ++p) {
    const uint8_t pct = sihai_ritu(static_cast<uint8_t>(p), USR);
    const uint8_t v = pct == 0 ? 0 : pct > 79 ? 2 : 1;
    snap.bytes[p / 4] = static_cast<uint8_t>(snap.bytes[p / 4] | (v << (6 - 2 * (p % 4))));
  }
  return snap;
}

void create_kanime() {
  const HistorySnapshot snap = kanime_snapshot();
  add_history(snap.bytes);
}
