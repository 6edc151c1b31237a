// A throw-away game folder with the file layer's hooks in test hands: every box shown
// is recorded and answered from a list, the sequencer is a fake whose state the
// platform calls can look at, and platform calls can be made to fail.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files_fixture.h"
#include "platform/messages.h"
#include "support/test_world.h"
#include "world/file_access.h"
#include "world/game_files.h"
#include "world/game_folders.h"

struct FakeSequencer final : FileSequencer {
  bool on = true;
  int stops = 0, starts = 0;
  bool running() override { return on; }
  void stop() override {
    on = false;
    ++stops;
  }
  void start() override {
    on = true;
    ++starts;
  }
};

// What the boxes said, and what they answer (IDCANCEL once the answers run out).
struct BoxLog {
  std::vector<std::string> texts;
  std::vector<std::string> captions;
  std::vector<int> answers;
  void (*on_box)() = nullptr;
  std::string all() const {
    std::string out;
    for (const auto& t : texts) out += t + "|";
    return out;
  }
};
inline BoxLog& boxes() {
  static BoxLog log;
  return log;
}
inline int record_box(const char* text, const char* caption, unsigned) {
  BoxLog& log = boxes();
  log.texts.emplace_back(text);
  log.captions.emplace_back(caption ? caption : "");
  if (log.on_box) log.on_box();
  if (log.answers.empty()) return IDCANCEL;
  int a = log.answers.front();
  log.answers.erase(log.answers.begin());
  return a;
}

// A game folder of its own for each test (data and user roots), with the layer's hooks
// in the test's hands.
class FilesTest : public GameFolderTest {
 protected:
  FakeSequencer seq;
  // The work folder a save and a load write in before their files take their places.
  std::filesystem::path work = user / (WORK_FOLDER + 2);

  void SetUp() override {
    GameFolderTest::SetUp();
    boxes() = BoxLog{};
    reset_game_state();
    set_file_box(record_box);
    set_file_sequencer(&seq);
    game_file_hooks() = GameFileHooks{};
    AppQuitFlag = 1;
  }

  void TearDown() override {
    set_file_sequencer(nullptr);
    set_file_box(nullptr);
    reset_game_state();
    game_file_hooks() = GameFileHooks{};
    GameFolderTest::TearDown();
  }

  using GameFolderTest::Put;
  static void Put(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    Put(p, std::string(bytes.begin(), bytes.end()));
  }
  static std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
    std::string s = Get(p);
    return {s.begin(), s.end()};
  }
};

// The whole world as bytes: the seven tables and the saved game state.
inline std::string world_bytes() {
  std::string out;
  for (const TableFile& t : table_files()) out.append(static_cast<const char*>(t.table), static_cast<size_t>(t.size));
  auto st = encode_sysdat(capture_game_state());
  out.append(st.begin(), st.end());
  return out;
}

// The automatic save at the end of the next turn, loaded through the game's own
// load into a blank world: it must give back the world as it was saved.
inline ::testing::AssertionResult saves_and_loads() {
  const int folder = AUTO_SAVE_FIRST;
  const uint8_t phase = PHASE;
  boxes() = BoxLog{};
  if (!save_data_sub(folder)) return ::testing::AssertionFailure() << "the save failed: " << boxes().all();
  const std::string saved = world_bytes();
  tw::blank_world();
  try {
    load_data_sub(folder);
  } catch (int) {
    return ::testing::AssertionFailure() << "the load refused the save: " << boxes().all();
  }
  if (!boxes().texts.empty()) return ::testing::AssertionFailure() << "the load said " << boxes().all();
  // The game-state block keeps the phase one lower, as the load reads it.
  if (PHASE + 1 != phase) return ::testing::AssertionFailure() << "loaded in phase " << int(PHASE);
  PHASE = phase;
  if (world_bytes() != saved) return ::testing::AssertionFailure() << "the load gave another world";
  return ::testing::AssertionSuccess();
}
