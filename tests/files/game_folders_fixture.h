// Whole games in throw-away folders: the test world saved as scenarios and slots, the
// flows' screen steps and dialogs recorded, and the reasons a refused load gives.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "support/test_world.h"

class GameFoldersTest : public FilesTest {
 protected:
  tw::Fixture fx;

  void SetUp() override {
    FilesTest::SetUp();
    fresh_world();
  }

  // The standard fixture in the summer of 1560.
  void fresh_world() {
    fx = tw::build_fixture();
    NENDO = 1560;
    KISETU = 1;
    PHASE = 6;
    NENGO = 7;
    NENGO_NENDO = 3;
    R_SEED = 777;
  }

  // A scenario folder of the live world in the data root.
  void put_scenario(const std::string& dir, const char* title = "テスト") {
    for (const TableFile& t : table_files()) {
      const auto* p = static_cast<const uint8_t*>(t.table);
      Put(data / dir / t.name, std::vector<uint8_t>(p, p + t.size));
    }
    Put(data / dir / SYSDAT_BIN, encode_scenario_sysdat());
    Put(data / dir / SYSTEM_BIN, encode_system(scenario_summary()));
    Put(data / dir / TITLE_BIN, encode_title(title));
  }

  void put_empty_slots() {
    for (int f = 0; f < SAVE_FOLDER_COUNT; ++f) {
      std::string dir = std::string(D_DIR[f]).substr(2);
      dir.pop_back();
      Put(data / dir / SYSTEM_BIN, encode_system(empty_summary()));
    }
  }

  std::filesystem::path slot_dir(int f) {
    std::string dir = std::string(D_DIR[f]).substr(2);
    dir.pop_back();
    return user / dir;
  }
};

// The folder's files as bytes, for "unchanged" checks.
inline std::string folder_bytes(const std::filesystem::path& dir) {
  std::string out;
  for (const char* name : {"SYSTEM.BIN", "SYSDAT.BIN", "BUSYO.BIN", "GUNDAN.BIN", "DAIMYO.BIN", "KUNI.BIN",
                           "SIROB.BIN", "RBNAM.BIN", "RSNAM.BIN", "KANIME.BIN", "SYSCFG.SCF"}) {
    std::ifstream in(dir / name, std::ios::binary);
    out += std::string(name) + ":" +
           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + ";";
  }
  return out;
}

// The screen steps and the dialog as the flows call them.
inline std::vector<std::string> flow;
inline int dialog_answer = 0;
inline std::vector<std::string> dialog_rows;
inline std::vector<bool> dialog_enabled;

inline void record_flow_hooks() {
  flow.clear();
  dialog_rows.clear();
  dialog_enabled.clear();
  GameFileHooks& h = game_file_hooks();
  h.show_all_palettes = [](int cmd) { flow.push_back("show " + std::to_string(cmd)); };
  h.close_all_palettes = [] { flow.push_back("close"); };
  h.open_option_palettes = [] { flow.push_back("open"); };
  h.before_load = [](bool new_game) { flow.push_back(new_game ? "before new" : "before"); };
  h.after_load = [] { flow.push_back("after"); };
  h.run_load_dialog = [](const char* const* texts, const bool* enabled, int rows, bool save) {
    flow.push_back(save ? "save dialog" : "load dialog");
    for (int i = 0; i < rows; ++i) dialog_rows.emplace_back(texts[i]), dialog_enabled.push_back(enabled[i]);
    return dialog_answer;
  };
  h.run_new_game_dialog = [](const char* const* texts, int rows) {
    flow.push_back("new dialog");
    for (int i = 0; i < rows; ++i) dialog_rows.emplace_back(texts[i]);
    return dialog_answer;
  };
}

// The reasons a load gives the player, after the read failure of the file.
inline constexpr char kWrongSize[] = "ファイルの大きさが違います";
inline constexpr char kNotAFile[] = "ファイルではありません";
inline constexpr char kDamaged[] = "データが壊れています";
inline constexpr char kInconsistent[] = "データに不整合があります";
inline constexpr char kNoClan[] = "プレイヤーの大名家がありません";
inline constexpr char kNotAFolder[] = "フォルダではありません";
inline constexpr char kMissingFile[] = "ファイルがありません";
inline constexpr char kOutside[] = "フォルダの外を指しています";
inline constexpr char kUnreadable[] = "ファイルを開けません";

